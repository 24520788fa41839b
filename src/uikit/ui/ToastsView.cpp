#include "uikit/ui/ToastsView.hpp"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <vector>

#include <imgui.h>

#include "uikit/ui/ThemeWidgets.hpp"

namespace Toasts {

namespace {

constexpr float kWidth = 340.0f;
constexpr float kMargin = 16.0f;
constexpr float kGap = 8.0f;
constexpr float kCloseX = 306.0f;  // the close button's left edge in the card

ImVec4 accentVec(int kind) {
    const Accent a = accentColour(kind);
    return ImVec4(a.r / 255.0f, a.g / 255.0f, a.b / 255.0f, 1.0f);
}

} // namespace

void draw() {
    const std::vector<Entry> shown = takeForDrawing();
    if (shown.empty()) return;

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const double at = now();
    float top = vp->WorkPos.y + 12.0f;
    std::vector<std::size_t> marked;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav;

    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Entry& e = shown[i];
        char name[64];
        std::snprintf(name, sizeof name, "##toast_%zu_%d", i, static_cast<int>(e.created * 1000.0));
        ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x - kWidth - kMargin, top), ImGuiCond_Always,
                                ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSizeConstraints(ImVec2(kWidth, 0.0f), ImVec2(kWidth, FLT_MAX));
        ImGui::SetNextWindowBgAlpha(0.96f);
        if (ImGui::Begin(name, nullptr, flags)) {
            ImDrawList* dl = ImGui::GetWindowDrawList();
            const ImVec2 pos = ImGui::GetWindowPos();
            const ImVec2 size = ImGui::GetWindowSize();
            dl->AddRectFilled(pos, ImVec2(pos.x + 3.0f, pos.y + size.y), ImGui::GetColorU32(accentVec(e.kind)));

            const float titleY = ImGui::GetCursorPosY();
            ImGui::Dummy(ImVec2(4.0f, 0.0f));
            ImGui::SameLine();
            ImGui::TextColored(ensureTextContrast(accentVec(e.kind), 4.5f), "%s", icon(e.kind));
            ImGui::SameLine();
            // A long title wraps short of the close button.
            ImGui::PushTextWrapPos(kCloseX - 6.0f);
            ImGui::TextUnformatted(e.title.c_str());
            ImGui::PopTextWrapPos();
            const float textY = ImGui::GetCursorPosY();
            ImGui::SetCursorPos(ImVec2(kCloseX, titleY));
            ImGui::PushID(static_cast<int>(i));
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0.0f));
            if (ImGui::SmallButton("x")) marked.push_back(i);
            ImGui::PopStyleVar();
            ImGui::PopID();
            ImGui::SetCursorPosY(std::max(textY, ImGui::GetCursorPosY()));
            if (!e.text.empty()) {
                ImGui::Dummy(ImVec2(4.0f, 0.0f));
                ImGui::SameLine();
                ImGui::PushTextWrapPos(324.0f);
                ImGui::TextUnformatted(e.text.c_str());
                ImGui::PopTextWrapPos();
            }
            top += ImGui::GetWindowHeight() + kGap;
            const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
            if (expired(e, at, hovered)) marked.push_back(i);
        }
        ImGui::End();
    }
    if (!marked.empty()) eraseMarked(std::move(marked));
}

} // namespace Toasts
