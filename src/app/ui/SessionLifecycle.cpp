#include "app/ui/SessionLifecycle.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "account/UserConfig.hpp"
#include "core/Notifications.hpp"
#include "app/SessionRestore.hpp"
#include "app/ui/GUIManager.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectOpening.hpp"
#include "mechanical/OpenAssembly.hpp"

namespace fs = std::filesystem;

namespace {

struct RestoreThread {
    std::thread thread;
    std::atomic<bool> stop{false};
    // Shared with the thread, so a thread left behind at exit never touches
    // a flag that is gone.
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(true);
};

RestoreThread& restoreThread() {
    static RestoreThread* r = new RestoreThread;  // may outlive static destruction
    return *r;
}

std::chrono::steady_clock::time_point& startTime() {
    static std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now();
    return t;
}

// Present on disk; an unreadable path counts as absent.
bool present(const std::string& path) { return SessionRestore::pathPresent(path); }

} // namespace

long minutesSinceStart() {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::minutes>(std::chrono::steady_clock::now() - startTime()).count());
}

bool sessionRestoreRunning() { return !restoreThread().done->load(); }

namespace {

// The job that opens a saved document on the interface thread (an assembly
// file goes to the assembly opener).
void queueOpenFile(GUIManager& gui, const std::string& path) {
    gui.queueBackgroundJob(ProjectOpening::openFileTitle(path), [&gui, path] {
        if (fs::path(path).extension() == ".asmxml") {
            std::string error;
            if (!OpenAssembly::instance().open(path, error))
                Notifications::instance().push("Could not open the assembly " + path + ": " + error, 3);
            return;
        }
        ProjectOpening::openFile(gui.documents(), path, [&gui](const std::string& p) { gui.setOpenProjectPath(p); });
    });
}

} // namespace

void GUIManager::startSessionRestore() {
    (void)startTime();
    if (skipSessionRestore) {
        loading = false;
        progress = 100.0f;
        setStatusText("Ready!");
        return;
    }
    RestoreThread& r = restoreThread();
    if (!r.done->load()) return;  // once per run
    loading = true;
    progress = 0.0f;
    r.stop = false;
    r.done = std::make_shared<std::atomic<bool>>(false);
    try {
        r.thread = std::thread([this, done = r.done] {
            restoreSession();
            done->store(true);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Session] the restore thread could not start: %s\n", e.what());
        r.done->store(true);
        loading = false;
    }
}

void GUIManager::restoreSession() {
    RestoreThread& r = restoreThread();
    const UserConfig& config = UserConfig::instance();
    // The lists are read here once; nothing else writes them while loading.
    SessionRestore::Lists lists{config.openProjects, config.openAssembly, config.standaloneFiles, config.openDocs};

    SessionRestore::Steps steps;
    steps.stopRequested = [&r] { return r.stop.load(); };
    // The project manager belongs to the interface thread: each project is
    // loaded there, one per frame, while this thread waits for it.
    steps.loadProject = [this, &r](const std::string& path) {
        for (int attempt = 0; attempt < 240 && !r.stop.load(); ++attempt) {
            const std::optional<bool> loaded = tasks_.callOnUiThread(
                [path] { return ProjectManager::instance().loadProject(path); }, std::chrono::milliseconds(250));
            if (loaded) {
                if (*loaded) setOpenProjectPath(path);
                return *loaded;
            }
        }
        return false;
    };
    steps.openAssembly = [](const std::string& path, std::string& error) {
        return OpenAssembly::instance().open(path, error);
    };
    steps.addStandaloneFile = [this](const std::string& path) {
        postToMainThread([path] { ProjectManager::instance().addStandaloneFile(path); });
    };
    steps.openDocument = [this](const std::string& path) { queueOpenFile(*this, path); };
    steps.setStatus = [this](const std::string& text) { setStatusText(text); };
    steps.setProgress = [this](float p) { progress.store(p); };
    steps.notify = [](const std::string& message, int level) { Notifications::instance().push(message, level); };
    steps.pause = [&r](std::chrono::milliseconds ms) {
        const auto until = std::chrono::steady_clock::now() + ms;
        while (std::chrono::steady_clock::now() < until && !r.stop.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };

    SessionRestore::Result result;
    try {
        result = SessionRestore::run(lists, steps);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Session] restore failed: %s\n", e.what());
        result.finished = true;
    }
    if (!result.finished) return;  // stopped: the program is closing
    if (result.standaloneFiles != lists.standaloneFiles) {
        std::vector<std::string> kept = result.standaloneFiles;
        postToMainThread([kept] { UserConfig::instance().standaloneFiles = kept; });
    }
    std::fprintf(stderr, "[Session] restored %zu project(s), %zu document(s) queued\n", result.loadedProjects.size(),
                 lists.documents.size());
    loading.exchange(false);
}

void GUIManager::drawLoadingScreen() {
    const ImGuiIO& io = ImGui::GetIO();
    const float cx = io.DisplaySize.x * 0.5f, cy = io.DisplaySize.y * 0.5f;
    const float t = static_cast<float>(ImGui::GetTime());

    ImVec4 bg(0.08f, 0.08f, 0.10f, 1.0f);
    if (isLightBackground()) {
        ImVec4 base = themeBackground.x >= 0.0f ? themeBackground : ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        bg = ImVec4(clamp01(base.x + 0.009824f - 0.00114f), clamp01(base.y + 0.009824f - 0.00114f),
                    clamp01(base.z + 0.009824f + 0.00886f), 1.0f);
    }
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, bg);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                   ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##LoadingScreen", nullptr, flags)) {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        ImFont* font = ImGui::GetFont();
        const float size = ImGui::GetFontSize();

        const char* title = "Dravolent EDA";
        const float titleW = ImGui::CalcTextSize(title).x * 2.5f;
        dl->AddText(font, size * 2.5f, ImVec2(cx - titleW / 2.0f, cy - 120.0f), IM_COL32(100, 180, 255, 255), title);

        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 2.0f * 3.14159f / 12.0f + 3.0f * t;
            const float fade = 1.0f - static_cast<float>(i) / 12.0f;
            dl->AddCircleFilled(ImVec2(cx + 30.0f * std::cos(a), cy + 30.0f * std::sin(a)), (fade * 0.5f + 0.5f) * 4.0f,
                                IM_COL32(100, 180, 255, static_cast<int>(fade * 255.0f)));
        }

        dl->AddRectFilled(ImVec2(cx - 200, cy + 60), ImVec2(cx + 200, cy + 66), IM_COL32(40, 40, 50, 255), 3.0f);
        const float p = progress.load();
        const float w = p / 100.0f * 400.0f;
        if (w > 0) {
            dl->AddRectFilled(ImVec2(cx - 200, cy + 60), ImVec2(cx - 200 + w, cy + 66), IM_COL32(80, 160, 255, 255), 3.0f);
            if (w > 20) {
                const float s = std::fmod(t * 100.0f, w + 50.0f) + (cx - 200.0f) - 25.0f;
                if (s >= cx - 200.0f && s <= cx - 200.0f + w - 25.0f)
                    dl->AddRectFilledMultiColor(ImVec2(s, cy + 60), ImVec2(s + 50, cy + 66), IM_COL32(255, 255, 255, 0),
                                                IM_COL32(255, 255, 255, 60), IM_COL32(255, 255, 255, 60),
                                                IM_COL32(255, 255, 255, 0));
            }
        }

        const std::string status = statusText();
        const float statusW = ImGui::CalcTextSize(status.c_str()).x;
        dl->AddText(ImVec2(cx - statusW / 2.0f, cy + 90.0f), IM_COL32(180, 180, 180, 255), status.c_str());

        char percent[16];
        std::snprintf(percent, sizeof percent, "%.0f%%", p);
        const float percentW = ImGui::CalcTextSize(percent).x;
        dl->AddText(ImVec2(cx - percentW / 2.0f, cy + 115.0f), IM_COL32(120, 120, 140, 255), percent);

        const char* version = "v2.0.4";
        const float versionW = ImGui::CalcTextSize(version).x;
        dl->AddText(ImVec2(io.DisplaySize.x - versionW - 20.0f, io.DisplaySize.y - 30.0f), IM_COL32(80, 80, 100, 255),
                    version);
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

void GUIManager::storeSession() {
    UserConfig& config = UserConfig::instance();
    if (window_) {
        config.windowMaximized = glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) != 0;
        if (!config.windowMaximized) {
            glfwGetWindowPos(window_, &config.windowX, &config.windowY);
            glfwGetWindowSize(window_, &config.windowW, &config.windowH);
        }
    }
    const ProjectManager& projects = ProjectManager::instance();
    config.openProjects.clear();
    for (const std::string& key : projects.openOrder) {
        const ProjectManager::Project* p = projects.findProject(key);
        const std::string file = p && !p->file.empty() ? p->file : key;
        if (present(file) && std::find(config.openProjects.begin(), config.openProjects.end(), file) ==
                                 config.openProjects.end())
            config.openProjects.push_back(file);
    }
    config.openAssembly = OpenAssembly::instance().filePath();
    config.openDocs.clear();
    for (const auto& doc : documents_->documents)
        if (doc && !doc->path.empty() && present(doc->path)) config.openDocs.push_back(doc->path);
    config.standaloneFiles.clear();
    for (const std::string& file : projects.standaloneFiles) {
        if (!present(file)) continue;
        config.standaloneFiles.erase(std::remove(config.standaloneFiles.begin(), config.standaloneFiles.end(), file),
                                     config.standaloneFiles.end());
        config.standaloneFiles.push_back(file);
    }
    config.save();
}

void finishSessionForShutdown(std::chrono::milliseconds wait) {
    GUIManager& gui = GUIManager::instance();
    RestoreThread& r = restoreThread();
    if (r.thread.joinable()) {
        r.stop = true;
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!r.done->load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (r.done->load()) {
            r.thread.join();
        } else {
            std::fprintf(stderr, "[Session] the restore did not stop in time; left to end on its own\n");
            r.thread.detach();
        }
    }
    if (gui.loading.load()) {
        // The restore had not finished: what it had not reopened yet is still
        // in the saved lists, which are kept as they are. Only the window's
        // place is stored.
        UserConfig& config = UserConfig::instance();
        if (GLFWwindow* w = gui.mainWindow()) {
            config.windowMaximized = glfwGetWindowAttrib(w, GLFW_MAXIMIZED) != 0;
            if (!config.windowMaximized) {
                glfwGetWindowPos(w, &config.windowX, &config.windowY);
                glfwGetWindowSize(w, &config.windowW, &config.windowH);
            }
        }
        config.save();
        return;
    }
    gui.storeSession();
}
