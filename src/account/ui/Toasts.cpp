#include "account/ui/Toasts.hpp"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include <imgui.h>

namespace Toasts {

namespace {

struct Toast {
    int id = 0;
    int kind = 0;
    std::string title;
    std::string text;
    std::chrono::steady_clock::time_point posted;
};

std::mutex g_mutex;
std::vector<Toast> g_toasts;
int g_nextId = 1;

const char* kindMark(int kind) {
    switch (kind) {
    case 0: return "i";
    case 1: return "\xE2\x9C\x93";  // check mark
    default: return "!";
    }
}

ImVec4 kindColour(int kind) {
    switch (kind) {
    case 0: return ImVec4(0.2f, 0.6f, 1.0f, 1.0f);
    case 1: return ImVec4(0.2f, 0.8f, 0.4f, 1.0f);
    case 2: return ImVec4(1.0f, 0.7f, 0.0f, 1.0f);
    default: return ImVec4(0.9f, 0.3f, 0.3f, 1.0f);
    }
}

} // namespace

float lifetimeSeconds(int kind) {
    switch (kind) {
    case 0: return 5.5f;
    case 1: return 4.0f;
    case 2: return 9.0f;
    default: return -1.0f;
    }
}

void push(int kind, const std::string& title, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_toasts.push_back({g_nextId++, kind, title, text, std::chrono::steady_clock::now()});
}

int count() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_toasts.size());
}

void clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_toasts.clear();
}

void draw() {
    std::vector<Toast> shown;
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::vector<Toast> kept;
        for (Toast& t : g_toasts) {
            const float life = lifetimeSeconds(t.kind);
            const float age = std::chrono::duration<float>(now - t.posted).count();
            if (life >= 0.0f && age > life) continue;
            kept.push_back(t);
        }
        g_toasts.swap(kept);
        shown = g_toasts;
    }
    if (shown.empty()) return;

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    float bottom = vp->WorkPos.y + vp->WorkSize.y - 16.0f;
    std::vector<int> closed;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        char name[32];
        std::snprintf(name, sizeof name, "##toast%d", it->id);
        ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x - 16.0f, bottom), ImGuiCond_Always,
                                ImVec2(1.0f, 1.0f));
        ImGui::SetNextWindowBgAlpha(0.95f);
        ImGui::SetNextWindowSizeConstraints(ImVec2(260.0f, 0.0f), ImVec2(420.0f, FLT_MAX));
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoNav;
        if (ImGui::Begin(name, nullptr, flags)) {
            ImGui::TextColored(kindColour(it->kind), "%s", kindMark(it->kind));
            ImGui::SameLine();
            ImGui::TextUnformatted(it->title.c_str());
            if (it->kind >= 3) {
                ImGui::SameLine();
                if (ImGui::SmallButton("x")) closed.push_back(it->id);
            }
            if (!it->text.empty()) {
                ImGui::PushTextWrapPos(400.0f);
                ImGui::TextUnformatted(it->text.c_str());
                ImGui::PopTextWrapPos();
            }
            bottom -= ImGui::GetWindowHeight() + 8.0f;
        }
        ImGui::End();
    }
    if (!closed.empty()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (int id : closed)
            for (auto it = g_toasts.begin(); it != g_toasts.end(); ++it)
                if (it->id == id) {
                    g_toasts.erase(it);
                    break;
                }
    }
}

} // namespace Toasts
