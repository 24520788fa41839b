#include "app/ui/GUIManager.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "AI/ui/AI_Copilot_Panel.hpp"
#include "account/Telemetry.hpp"
#include "account/UserConfig.hpp"
#include "core/BackgroundWork.hpp"
#include "core/NetShutdown.hpp"
#include "core/Notifications.hpp"
#include "app/OutlineText.hpp"
#include "app/PreferencePages.hpp"
#include "app/ShutdownWorkers.hpp"
#include "app/ui/AppCallbacks.hpp"
#include "app/ui/AssetPaths.hpp"
#include "uikit/ui/ImageTextures.hpp"
#include "uikit/ui/PictureTextureCache.hpp"
#include "uikit/ui/CanvasTextFont.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/SessionLifecycle.hpp"
#include "app/ui/ThemePalettes.hpp"
#include "app/ui/WindowEvents.hpp"
#include "app/ui/WorkspaceLayout.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "library/KicadLibraryStore.hpp"
#include "pcb/PcbDocumentKind.hpp"
#include "schematic/SchematicDocumentKind.hpp"

namespace fs = std::filesystem;

namespace {

std::mutex g_glfwErrorMutex;
std::string g_lastGlfwError;

void glfwErrorCallback(int code, const char* description) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "GLFW error %d: ", code);
    std::lock_guard<std::mutex> lock(g_glfwErrorMutex);
    g_lastGlfwError = std::string(buf) + (description ? description : "(null)");
}

// The interface library keeps a pointer to the settings file name, so the
// text lives as long as the process.
std::string& imguiIniFileName() {
    static std::string name;
    return name;
}

void setWindowIcon(GLFWwindow* window, const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return;
    GLFWimage image{w, h, pixels};
    glfwSetWindowIcon(window, 1, &image);
    stbi_image_free(pixels);
}

} // namespace

bool detachableWindowsWantedFor(const char* singleViewportEnv, bool multiMonitor) {
    if (singleViewportEnv && singleViewportEnv[0] != '\0' && singleViewportEnv[0] != '0') return false;
    return multiMonitor;
}

bool savedWindowFits(int x, int y, int w, int h, const std::vector<MonitorArea>& monitors) {
    if (x == -100000 || w <= 200 || h <= 200) return false;
    for (const MonitorArea& m : monitors) {
        if (m.width <= 0 || m.height <= 0) continue;
        if (x + w > m.x && x < m.x + m.width && y + 40 > m.y && y < m.y + m.height) return true;
    }
    return false;
}

std::string GUIManager::lastGlfwError() {
    std::lock_guard<std::mutex> lock(g_glfwErrorMutex);
    return g_lastGlfwError;
}

GUIManager& GUIManager::instance() {
    static GUIManager manager;
    return manager;
}

GUIManager::GUIManager()
    : documents_(std::make_unique<DocumentManager>()), copilot_(std::make_unique<AI_Copilot_Panel>()) {
    // The documents core reports through the shell's notification queue.
    DocumentNotices::setSink(
        [](const std::string& message, int level) { Notifications::instance().push(message, level); });
    // How schematic and board files become documents.
    registerSchematicDocumentKind();
    registerPcbDocumentKind();
    // Callbacks of the simulation window, projects, ERC and design ledger.
    installStartupCallbacks(*this);
    // The part library store: its remembered folders are scanned now, and
    // its loader thread is stopped with the other workers at exit.
    KicadLibraryStore::instance();
    ShutdownWorkers::add("library loader", [] { KicadLibraryStore::instance().stopBackgroundLoading(); });
}

GUIManager::~GUIManager() = default;

void GUIManager::init() {
    if (!glfwInit()) throw std::runtime_error("GLFW init failed");

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);  // the interface draws its own frame

    {
        std::lock_guard<std::mutex> lock(g_glfwErrorMutex);
        g_lastGlfwError.clear();
    }
    glfwSetErrorCallback(glfwErrorCallback);

    window_ = glfwCreateWindow(1920, 1080, "Dravolent EDA", nullptr, nullptr);
    if (!window_) {
        std::string message = "Window creation failed";
        const std::string glfwError = lastGlfwError();
        if (!glfwError.empty()) message += " \xE2\x80\x94 " + glfwError;
        throw std::runtime_error(message);
    }

    assetsFolder_ = findAssetsFolder().string();
    setWindowIcon(window_, fs::path(assetsFolder_) / "icon.png");

    glfwMakeContextCurrent(window_);
    glfwSwapInterval(0);  // the frame limiter paces the loop
    glewExperimental = GL_TRUE;
    if (const GLenum err = glewInit(); err != GLEW_OK)
        std::fprintf(stderr, "[GL] GLEW could not load the OpenGL entry points: %s\n",
                     reinterpret_cast<const char*>(glewGetErrorString(err)));

    IMGUI_CHECKVERSION();
    imguiContext_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    if (imguiIniFileName().empty()) imguiIniFileName() = UserConfig::imguiIniPath();
    io.IniFilename = imguiIniFileName().empty() ? nullptr : imguiIniFileName().c_str();
    installDockLayoutSettings();  // before the first frame reads the settings file
    installPlannedWindowDocking();

    loadFonts();

    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    ImGui_ImplOpenGL3_Init("#version 330");
    imguiReady_ = true;
    installWindowCallbacks(window_);

    ImGui::StyleColorsDark();
    {
        int w = 0, h = 0;
        appIconTexture_ = loadImageTexture((fs::path(assetsFolder_) / "icon.png").string(), w, h);
    }
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;
    style.CircleTessellationMaxError = 0.75f;

    UserConfig& config = UserConfig::instance();
    config.load();

    detachableWindowsWanted_ = detachableWindowsWantedFor(std::getenv("DV_SINGLE_VIEWPORT"), config.multiMonitor);

    applyAppTheme();
    initInterfaceFonts(assetsFolder_);

    applySavedWindowGeometry();

    documents_->autosaveEnabled = config.autoSaveEnabled;
    documents_->autosaveIntervalSeconds = config.autoSaveIntervalSec;
    prefs::applySimulationSettings(config);
    // After the engines hold the saved settings, so that loading them saves nothing.
    installInitCallbacks(*this);

    Telemetry::startSession();
    {
        std::lock_guard<std::mutex> lock(accountMutex_);
        accountEmail_ = config.email;
        accountName_ = config.username.empty() ? std::string("Engineer") : config.username;
    }
    Telemetry::track("app.start", nlohmann::json{{"signed_in", !config.token.empty()}});

    startSessionRestore();
    if (skipSessionRestore)
        Notifications::instance().push("[STARTUP] Session restore skipped: a project was named", 0);
}

void GUIManager::loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const fs::path assets(assetsFolder_);
    const fs::path regular = robotoRegularFont(assets);
    const fs::path bold = robotoBoldFont(assets);

    // The regular face, with the icon font and the program's own glyph merged
    // in. Without it the interface library's built-in font serves.
    if (regular.empty() || !io.Fonts->AddFontFromFileTTF(regular.string().c_str(), 18.0f, nullptr,
                                                         interfaceGlyphRanges())) {
        std::fprintf(stderr, "[Fonts] Roboto-Regular.ttf not found; using the built-in font\n");
        io.Fonts->AddFontDefault();
    }
    mergeInterfaceIcons(io.Fonts, assetsFolder_);
    if (iconFont(assets).empty()) std::fprintf(stderr, "[Fonts] fa-solid-900.ttf not found; icons are not shown\n");

    const std::string times = findTimesNewRoman();
    if (!times.empty() && io.Fonts->AddFontFromFileTTF(times.c_str(), 18.0f, nullptr, interfaceGlyphRanges()))
        mergeInterfaceIcons(io.Fonts, assetsFolder_);

    if (!bold.empty()) {
        boldFont_ = io.Fonts->AddFontFromFileTTF(bold.string().c_str(), 18.0f, nullptr, interfaceGlyphRanges());
        if (boldFont_) mergeInterfaceIcons(io.Fonts, assetsFolder_);
    }

    // One large face that canvas texts are scaled down from, so they stay
    // sharp at every zoom; no icons, one sample across (it is large enough).
    if (!regular.empty()) {
        ImFontConfig canvasFace;
        canvasFace.OversampleH = 1;
        canvasFace.OversampleV = 1;
        setCanvasTextFont(io.Fonts->AddFontFromFileTTF(regular.string().c_str(), kCanvasTextBakedSize, &canvasFace,
                                                       canvasTextGlyphRanges()));
    }

    const std::string regularPath = regular.string();
    loadOutlineFont(0, regularPath);
    loadOutlineFont(1, times.empty() ? regularPath : times);
}

void GUIManager::applySavedWindowGeometry() {
    const UserConfig& config = UserConfig::instance();
    std::vector<MonitorArea> monitors;
    int count = 0;
    GLFWmonitor** list = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(list[i]);
        if (!mode) continue;
        MonitorArea area;
        glfwGetMonitorPos(list[i], &area.x, &area.y);
        area.width = mode->width;
        area.height = mode->height;
        monitors.push_back(area);
    }
    if (savedWindowFits(config.windowX, config.windowY, config.windowW, config.windowH, monitors)) {
        glfwSetWindowSize(window_, config.windowW, config.windowH);
        glfwSetWindowPos(window_, config.windowX, config.windowY);
    }
    if (config.windowMaximized) glfwMaximizeWindow(window_);
}

void GUIManager::makeCurrent() {
    if (window_ && glfwGetCurrentContext() != window_) glfwMakeContextCurrent(window_);
    if (imguiContext_ && ImGui::GetCurrentContext() != imguiContext_) ImGui::SetCurrentContext(imguiContext_);
}

bool GUIManager::isRunning() const { return window_ && !glfwWindowShouldClose(window_); }

void GUIManager::requestClose() {
    if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

void GUIManager::pollEvents() { glfwPollEvents(); }

bool GUIManager::runOnePostedTask() {
    try {
        return tasks_.runOnePostedTask();
    } catch (const std::exception& e) {
        Notifications::instance().push(std::string("A task failed: ") + e.what(), 3);
    } catch (...) {
        Notifications::instance().push("A task failed", 3);
    }
    frameFailure_ = true;
    return true;
}

void GUIManager::shutdown() {
    finishSessionForShutdown(std::chrono::milliseconds(1500));
    Telemetry::track("app.exit", nlohmann::json{{"minutes", minutesSinceStart()}});
    Telemetry::flushAndWait(1500);
    NetShutdown::stopping = true;
    ShutdownWorkers::stopAll(std::chrono::milliseconds(1500));
    if (!BackgroundWork::waitIdle(1500))
        Notifications::instance().push(
            "Quit did not wait out every background request; some were abandoned mid-flight.", 2);
    if (imguiReady_) {
        if (appIconTexture_) deleteTexture(appIconTexture_);
        pictureTextures().clear();
        appIconTexture_ = 0;
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext(imguiContext_);
        imguiContext_ = nullptr;
        imguiReady_ = false;
    }
    if (window_) {
        glfwDestroyWindow(window_);
        window_ = nullptr;
    }
    glfwTerminate();
}

std::string GUIManager::openProjectPath() const {
    std::lock_guard<std::mutex> lock(projectPathMutex_);
    return openProjectPath_;
}

void GUIManager::setOpenProjectPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(projectPathMutex_);
    openProjectPath_ = path;
}

std::string GUIManager::accountEmail() const {
    std::lock_guard<std::mutex> lock(accountMutex_);
    return accountEmail_.empty() ? std::string("Guest") : accountEmail_;
}

std::string GUIManager::statusText() const {
    std::lock_guard<std::mutex> lock(statusMutex_);
    return statusText_;
}

void GUIManager::setStatusText(const std::string& text) {
    std::lock_guard<std::mutex> lock(statusMutex_);
    statusText_ = text;
}

void GUIManager::followActiveDocumentProject() {
    const std::shared_ptr<Document> doc = documents_->activeDocument();
    if (!doc || doc->path == lastActiveDocumentPath) return;
    lastActiveDocumentPath = doc->path;
    ProjectManager& projects = ProjectManager::instance();
    const std::string key = projects.projectOfFile(doc->path);
    if (key.empty() || key == openProjectPath()) return;
    projects.setActiveProject(key);
    setOpenProjectPath(key);
}

void GUIManager::watchOpenFiles() {
    const auto now = std::chrono::steady_clock::now();
    if (lastFileWatch_.time_since_epoch().count() != 0 && now - lastFileWatch_ < std::chrono::seconds(1)) return;
    lastFileWatch_ = now;
    for (const std::shared_ptr<Document>& doc : documents_->documents) {
        if (!doc || doc->path.empty() || doc->modified || doc->untitled) continue;
        std::error_code ec;
        const auto time = fs::last_write_time(fs::path(doc->path), ec);
        if (!ec) watchedFiles_[doc->path] = time;
    }
}
