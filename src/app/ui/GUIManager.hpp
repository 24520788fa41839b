#pragma once
// The process-wide owner of the main window, the immediate-mode interface,
// the panels' state and the queue through which other threads hand work to
// the user-interface thread. Created on first use; init() brings up the
// window; the frame loop calls pollEvents() and drawFrame() once per frame.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/DockTree.hpp"
#include "core/MainThreadTasks.hpp"
#include "mechanical/AssemblyActions.hpp"
#include "documents/ProjectOpening.hpp"

struct GLFWwindow;
struct ImFont;
struct ImGuiContext;
class AI_Copilot_Panel;
class Document;
class DocumentManager;

class GUIManager {
public:
    static GUIManager& instance();

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Brings up GLFW, the frameless main window with an OpenGL 3.3 core
    // context, Dear ImGui with its back-ends, the fonts and the user's
    // settings. Throws std::runtime_error (or a file-system error) when the
    // window system cannot be brought up. Main thread, once.
    void init();
    bool initialised() const { return window_ != nullptr; }

    // True while the main window exists and its close flag is not set.
    bool isRunning() const;
    // Sets the main window's close flag; the frame loop ends after the frame.
    void requestClose();

    // The input phase of a frame: polls the window system's events.
    void pollEvents();
    // The "panels (CPU)" phase: the per-frame upkeep and every window.
    void drawFrame();
    // Tears the interface and the window down (after the frame loop).
    void shutdown();

    // Main-thread tasks (see MainThreadTasks). runOnePostedTask is guarded
    // here: a task that throws becomes an error notification.
    void postToMainThread(std::function<void()> task) { tasks_.postToMainThread(std::move(task)); }
    void queueBackgroundJob(const std::string& title, const std::function<void()>& job) {
        tasks_.queueBackgroundJob(title, job);
    }
    void setWaitingTitle(const std::string& title) { tasks_.setWaitingTitle(title); }
    bool runOnePostedTask();
    bool hasPendingWork() const { return tasks_.hasPendingWork(); }
    bool isWaiting() const { return tasks_.isWaiting(); }
    // The frame pass's timers without drawing: finished background opens,
    // auto-save, the file watch, the open assembly and the remembered
    // projects. The frame loop runs it while the window rests.
    void runUpkeep();
    void runInBackgroundThread(const std::string& title, std::function<void()> job) {
        tasks_.runInBackgroundThread(title, std::move(job));
    }
    MainThreadTasks& tasks() { return tasks_; }
    // True (once) when a posted task threw since the last call; the frame
    // loop then recovers the interface's window stack.
    bool takeFrameFailure() { return std::exchange(frameFailure_, false); }
    // The dimmed full-window overlay with a spinner and the job's title.
    void drawWaitingOverlay();

    // The project file the interface considers open; any thread.
    std::string openProjectPath() const;
    void setOpenProjectPath(const std::string& path);

    // The signed-in e-mail, or "Guest".
    std::string accountEmail() const;
    // The signed-in person's name for the account menu, or "Engineer".
    std::string accountDisplayName() const;
    // Signs the person out on this device and reports "Signed out.".
    void signOut();

    // Frame-pass step: the key-binding actions pressed this frame, turned
    // into commands (GlobalShortcuts.cpp).
    void handleGlobalShortcuts();

    // Editor area and companion panels.
    void drawEditorArea();
    void drawCompanionPanels(const std::shared_ptr<Document>& doc);
    bool companionsShownFor(const Document* doc) const;
    std::shared_ptr<Document> mainDockDocument() const;
    std::shared_ptr<Document> libraryPanelOwner(int kind) const;
    void applyFullEditorFocus();
    void restoreFocusedPanels();

    // Frame-pass step: when the active document changed, make the open
    // project that lists its file the active project.
    void followActiveDocumentProject();

    // At most once a second, records the last-write time of every open,
    // unmodified, titled document whose file exists.
    void watchOpenFiles();

    GLFWwindow* mainWindow() const { return window_; }
    // Makes the main window's GL context and the interface context current
    // (another window or context may have taken them).
    void makeCurrent();
    DocumentManager& documents() { return *documents_; }
    const DocumentManager& documents() const { return *documents_; }
    AI_Copilot_Panel& copilotPanel() { return *copilot_; }
    ImFont* boldFont() const { return boldFont_; }
    unsigned mainDockSpaceId() const { return mainDockSpaceId_; }
    unsigned editorDockNode() const { return editorDockNode_; }
    // The folder of the program's assets as found by init().
    const std::string& assetsFolder() const { return assetsFolder_; }
    // True when detachable platform windows are wanted (settings and
    // DV_SINGLE_VIEWPORT); this interface library has none, so they stay off.
    bool detachableWindowsWanted() const { return detachableWindowsWanted_; }

    // Start-up requests.
    bool skipSessionRestore = false;
    bool resetLayout = false;

    // Loading state of the session restore.
    std::atomic<bool> loading{true};
    std::atomic<float> progress{0.0f};
    std::string statusText() const;
    void setStatusText(const std::string& text);

    // Open flags of the panels and windows.
    bool showEditor = true;
    bool showLibraryPanel = true;      // fallback while no document is active
    bool showPropertiesPanel = true;   // fallback while no document is active
    bool showProjectStructure = true;
    bool showDfmPanel = false;
    bool showLayersPanel = true;
    bool showCopilot = true;
    bool showErc = false;
    bool showSimulation = false;

    // ---- Shell dialogs (MenusExtra.cpp, FeedbackDialog.cpp, PageSettingsDialog.cpp) ----
    // Help > Report a Bug (0) / Request a Feature (1); returns the send state before.
    int openFeedbackDialog(int mode);
    // The newer release found by the update check ("" and false without one).
    std::string latestVersion() const;
    bool hasNewerRelease() const;
    // Simulation > Simulate a Block of This Sheet.
    void startSimulateBlock();
    // The Page Settings modal, open while the flag is set; once per frame.
    void drawPageSettings();
    bool showPageSettings = false;

    // Editor-area state.
    const Document* lastFocusedMainDockDocument = nullptr;  // compared only, never dereferenced
    std::string lastActiveDocumentPath;

    // ---- Projects and assemblies (GUIManagerProjects.cpp) ----
    // Jobs queued on the interface thread's task queue: opening a project, a
    // design file (an ".asmxml" goes to the assembly) or an assembly.
    void openProjectInBackground(const std::string& projectFile);
    void openFileInBackground(const std::string& path);
    void openAssemblyInBackground(const std::string& assemblyFile);
    // File > New Assembly: the active project's, or a stand-alone one.
    void newAssembly();
    // Closes the open assembly; its projects stay open.
    void closeAssembly();
    // Frame-pass step: opens the assembly that a newly active project names.
    void followProjectAssembly();
    // The followed project key. The Assembly view's shown flag is
    // assemblyViewOpen; these operations carry it in and out.
    AssemblyFollowState assembly;

    // Last GLFW error text ("GLFW error <code>: <description>").
    static std::string lastGlfwError();

    // ---- Unsaved changes and closing (ClosingDialog.cpp) ----
    // Every way of closing something that may hold unsaved edits comes here;
    // with nothing modified it closes at once, else "Unsaved Changes?" asks.
    // Quitting the program (title-bar close, File > Exit, the window system's
    // close request).
    void requestQuit();
    void requestExit() { requestQuit(); }
    // Closing one document (its tab, or File > Close for the active one).
    void requestCloseDocument(const std::shared_ptr<Document>& doc);
    void closeActiveDocument();
    // Closing the project workspace, or one named project (project tree, MCP).
    void closeProject();
    void closeProjectFile(const std::string& projectFile);
    // Tab indices of the open documents that belong to the project file.
    std::vector<int> documentsOfProject(const std::string& projectFile) const;
    // Forgets the interface's project: path, project libraries, copilot binding.
    void detachProject();
    // The modal dialog; once per frame.
    void drawUnsavedChangesDialog();

    // ---- Dock space layout (WorkspaceLayout.cpp) ----
    // Once per frame right after the dock space: the four steps below, then
    // the editor slot for editor windows.
    void updateDockLayout();
    void buildDefaultDockLayout();
    void trackDockSlots();
    void assignCompanionSlots();
    void keepPanelsDocked();

    // ---- Panel rails (PanelRailsView.cpp) ----
    // The dock space's rectangle at the host's cursor, leaving the rails room.
    Dock::Rect dockSpaceArea() const;
    // Inside the dock-space host, after every panel of the frame.
    void drawPanelRails();
    // View menu: schematic, board and 3-D view side by side (true) or as tabs.
    void requestViewArrangement(bool sideBySide);

    // ---- Views side by side and auxiliary windows (WorkspaceViews.cpp) ----
    int viewsRequest = 0;        // 0 none, 1 side by side, 2 as tabs
    int viewsRequestFrames = 0;  // frames the request has been worked on
    bool assemblyViewOpen = false;
    bool assemblyViewDrawn = false;  // rewritten every frame
    // Before the dock space each frame: carries out the views request.
    void arrangeViews();
    // The board the 3-D view shows: the active board, else the one shown
    // before while it is open, else the first open board.
    std::shared_ptr<Document> boardFor3dView();
    void drawAssemblyView();

    // ---- Session restore and shutdown (SessionRestore.cpp) ----
    // Starts the restore thread (init), or clears the loading flag at once
    // when the session is not to be restored.
    void startSessionRestore();
    // The restore itself (on the restore thread).
    void restoreSession();
    void drawLoadingScreen();
    // Writes the session (projects, assembly, documents, stand-alone files,
    // window geometry) to the user configuration.
    void storeSession();

    // ---- Recovery of unsaved work (RecoveryDialogs.cpp) ----
    void drawRecoveryDialogs();

private:
    GUIManager();
    ~GUIManager();

    void loadFonts();
    void applySavedWindowGeometry();
    void drawDockSpaceHost();
    void drawErcPanelIfOpen();
    void drawEditorNotifications();

    GLFWwindow* window_ = nullptr;
    ImGuiContext* imguiContext_ = nullptr;
    ImFont* boldFont_ = nullptr;
    unsigned appIconTexture_ = 0;
    std::string assetsFolder_;
    bool detachableWindowsWanted_ = false;
    bool imguiReady_ = false;
    bool frameFailure_ = false;

    mutable std::mutex statusMutex_;
    std::string statusText_ = "Initializing...";

    mutable std::mutex projectPathMutex_;
    std::string openProjectPath_;

    mutable std::mutex accountMutex_;
    std::string accountEmail_ = "Unknown";
    std::string accountName_;

    MainThreadTasks tasks_;
    std::unique_ptr<DocumentManager> documents_;
    std::unique_ptr<AI_Copilot_Panel> copilot_;

    unsigned mainDockSpaceId_ = 0;
    unsigned editorDockNode_ = 0;

    // Focus mode of the full-size editors.
    struct FocusRecord {
        bool saved = false;
        bool savedWithoutDocument = false;
        bool library = true;
        bool properties = true;
        std::weak_ptr<Document> document;
    } focus_;

    ProjectOpening::OpenProjectsMemory openProjectsMemory_;
    std::chrono::steady_clock::time_point lastFileWatch_{};
    std::map<std::string, std::filesystem::file_time_type> watchedFiles_;
};

// Whether detachable platform windows are wanted: off when DV_SINGLE_VIEWPORT
// is set with a first character other than '0' (an empty value does not
// count), otherwise as the multiMonitor setting says.
bool detachableWindowsWantedFor(const char* singleViewportEnv, bool multiMonitor);

// A monitor's position and current video mode size.
struct MonitorArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// True when a saved window geometry should be used: a position was saved
// (x is not -100000), the size is above 200 x 200, and the window's top 40
// pixels overlap one of the monitors.
bool savedWindowFits(int x, int y, int w, int h, const std::vector<MonitorArea>& monitors);
