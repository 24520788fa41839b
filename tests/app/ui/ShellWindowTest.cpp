// The real GUI manager in a window under Xvfb: the frame pass, its guards, the
// editor area and a screenshot of the shell.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "AI/DesignLedger.hpp"
#include "AI/ui/AI_Copilot_Panel.hpp"
#include "core/Notifications.hpp"
#include "app/PerfMonitor.hpp"
#include "app/ui/AppEntry.hpp"
#include "app/ui/CommandLine.hpp"
#include "app/ui/DockLayout.hpp"
#include "app/ui/EditorArea.hpp"
#include "app/ui/GUIManager.hpp"
#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/ErcBridge.hpp"
#include "simulation/SimEngines.hpp"
#include "simulation/SimulationControls.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

class FakeSchematic : public Document {
public:
    explicit FakeSchematic(const std::string& path) : Document(path, false) {}
    bool load() override { return true; }
    bool save() override { return false; }
    int documentType() const override { return 1; }
};

// One window for the whole test program; its settings go to a fresh folder.
struct Shell {
    dvtest::TempDir config;
    FrameLoopState state;

    Shell() {
        ::setenv("XDG_DATA_HOME", (config / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (config / "config").c_str(), 1);
        GUIManager& gui = GUIManager::instance();
        // The tests need the full interface from the first frame, not the
        // loading screen of a session restore.
        gui.skipSessionRestore = true;
        if (!gui.initialised()) gui.init();  // another test of this program may have brought it up
        state.window = gui.mainWindow();
    }
    // The window stays up until the process ends: closing the display would
    // unload the GL driver, whose own allocations then show as leaks of an
    // unknown module.

    void frames(int n) {
        for (int i = 0; i < n; ++i) runFrame(state, false);
    }
};

Shell* g_shell = nullptr;

Shell& shell() {
    if (!g_shell) g_shell = new Shell;
    return *g_shell;
}

struct Rgb {
    unsigned char r, g, b;
};

// The back buffer of the next frame, top row first.
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Frame captureFrame() {
    Frame f;
    Shell& s = shell();
    s.state.beforeSwap = [&] {
        glfwGetFramebufferSize(s.state.window, &f.width, &f.height);
        f.rgba.resize(static_cast<std::size_t>(f.width) * f.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    };
    runFrame(s.state, false);
    s.state.beforeSwap = nullptr;
    return f;
}

bool isClearGrey(Rgb c) { return c.r == 38 && c.g == 38 && c.b == 38; }

void closeAllDocuments() {
    DocumentManager& dm = GUIManager::instance().documents();
    while (!dm.documents.empty()) dm.close(static_cast<int>(dm.documents.size()) - 1);
    shell().frames(1);
}

} // namespace

TEST(ShellWindow, PostedTasksRunOnePerFrameInOrder) {
    GUIManager& gui = GUIManager::instance();
    shell().frames(1);
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) gui.postToMainThread([&ran, i] { ran.push_back(i); });
    gui.postToMainThread([&ran, &gui] {
        ran.push_back(4);
        gui.postToMainThread([&ran] { ran.push_back(5); });
    });
    shell().frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    shell().frames(3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));  // the task posted by task 4 waits a frame
    shell().frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(gui.hasPendingWork());
}

TEST(ShellWindow, ThrowingTaskBecomesAnErrorNotification) {
    GUIManager& gui = GUIManager::instance();
    Notifications::instance().clear();
    bool after = false;
    gui.postToMainThread([] { throw std::runtime_error("boom"); });
    gui.postToMainThread([] { throw 42; });
    gui.postToMainThread([&after] { after = true; });
    shell().frames(3);
    EXPECT_TRUE(after);
    EXPECT_TRUE(gui.isRunning());
    // Start-up work of the first frames may post messages of its own; only
    // the task failures are looked at.
    std::vector<Notifications::Entry> entries;
    for (const auto& e : Notifications::instance().entries())
        if (e.message.rfind("A task failed", 0) == 0) entries.push_back(e);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "A task failed: boom");
    EXPECT_EQ(entries[0].level, 3);
    EXPECT_EQ(entries[1].message, "A task failed");
    Notifications::instance().clear();
}

TEST(ShellWindow, TaskThatThrowsInsideAWindowLeavesTheFrameDrawable) {
    GUIManager& gui = GUIManager::instance();
    gui.postToMainThread([] {
        ImGui::Begin("Half drawn");
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.5f);
        ImGui::PushID("lost");
        throw std::runtime_error("mid-window");
    });
    shell().frames(3);  // would abort on the unbalanced window stack without recovery
    EXPECT_TRUE(gui.isRunning());
    EXPECT_EQ(ImGui::GetStyle().Alpha, 1.0f);
    Notifications::instance().clear();
}

TEST(ShellWindow, WaitingOverlayClearsWhenTheJobHasRun) {
    GUIManager& gui = GUIManager::instance();
    bool ran = false;
    gui.queueBackgroundJob("Opening Project: x", [&ran] { ran = true; });
    EXPECT_TRUE(gui.tasks().isWaiting());
    shell().frames(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(gui.tasks().isWaiting());
}

TEST(ShellWindow, ActiveDocumentMakesItsProjectActive) {
    shell().frames(1);  // the shell's start-up installs its own project listener
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "a.prjxml",
                      "<DravolentProject version=\"1.2\"><Schematics><File>sheets/top.schxml</File></Schematics>"
                      "<PCBs/></DravolentProject>");
    dvtest::writeFile(dir / "b.prjxml", "<DravolentProject version=\"1.2\"><Schematics/><PCBs/></DravolentProject>");
    ProjectManager& pm = ProjectManager::instance();
    pm.clear();
    ASSERT_TRUE(pm.loadProject((dir / "a.prjxml").string()));
    ASSERT_TRUE(pm.loadProject((dir / "b.prjxml").string()));
    EXPECT_EQ(pm.activeKey, (dir / "b.prjxml").string());
    std::vector<std::string> changes;
    const auto installed = pm.changeListener;
    pm.changeListener = [&](const std::string& key) { changes.push_back(key); };

    GUIManager& gui = GUIManager::instance();
    auto doc = std::make_shared<FakeSchematic>((dir / "sheets" / "top.schxml").string());
    gui.documents().addDocument(doc);
    shell().frames(2);
    EXPECT_EQ(pm.activeKey, (dir / "a.prjxml").string());
    EXPECT_EQ(gui.openProjectPath(), (dir / "a.prjxml").string());
    EXPECT_EQ(changes.size(), 1u);  // once, not every frame

    // The document's window and its companion names.
    EXPECT_TRUE(documentWindowShown(*doc));
    EXPECT_TRUE(gui.companionsShownFor(doc.get()));
    EXPECT_EQ(gui.mainDockDocument(), doc);
    EXPECT_EQ(gui.libraryPanelOwner(1), doc);
    EXPECT_EQ(gui.libraryPanelOwner(2), nullptr);
    EXPECT_NE(ImGui::FindWindowByName(documentWindowName(*doc).c_str()), nullptr);

    pm.changeListener = installed;
    pm.clear();
    closeAllDocuments();
    gui.setOpenProjectPath("");
}

TEST(ShellWindow, DocumentWindowNamesKeepTheirIdentity) {
    auto doc = std::make_shared<FakeSchematic>("/p/sheet.schxml");
    const std::string id = documentWindowId(*doc);
    EXPECT_EQ(documentWindowName(*doc), "sheet.schxml" + id);
    doc->modified = true;
    EXPECT_EQ(documentWindowName(*doc), "sheet.schxml *" + id);
    doc->displayName = std::string(400, 'x');
    EXPECT_EQ(documentWindowName(*doc).size(), 255u);
    EXPECT_EQ(documentWindowName(*doc).substr(255 - id.size()), id);
    // FNV-1a of the path from the program's own start value.
    auto untitled = std::make_shared<FakeSchematic>("");
    untitled->displayName = "Untitled-SCH-1";
    EXPECT_EQ(companionWindowName("Properties", "Properties", *untitled).rfind("Properties###Properties_", 0), 0u);
    EXPECT_NE(companionWindowName("Properties", "Properties", *untitled),
              companionWindowName("Properties", "Properties", *doc));
}

TEST(ShellWindow, ScreenshotShowsMenuBarPlaceholderAndNotifications) {
    GUIManager& gui = GUIManager::instance();
    closeAllDocuments();
    Notifications::instance().clear();
    shell().frames(2);
    Notifications::instance().pushAt("Older information", 0,
                                     Notifications::Clock::now() - std::chrono::milliseconds(1000));
    Notifications::instance().push("Document saved successfully", 1);
    shell().frames(20);  // let the newest message finish fading in
    const Frame f = captureFrame();
    ASSERT_GT(f.width, 0);

    const fs::path out = fs::path(DV_BIN_DIR).parent_path() / "test-output" / "app_ui_shell.png";
    fs::create_directories(out.parent_path());
    EXPECT_NE(stbi_write_png(out.c_str(), f.width, f.height, 4, f.rgba.data() + (f.height - 1) * f.width * 4,
                             -f.width * 4),
              0);

    // The menu bar band holds bright text ("File", "View").
    int bright = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 120; ++x)
            if (f.at(x, y).r > 150) ++bright;
    EXPECT_GT(bright, 20);

    // The editor placeholder covers the work area: hardly any clear grey left.
    int grey = 0, total = 0;
    for (int y = 100; y < 900; y += 7)
        for (int x = 100; x < 1500; x += 7, ++total)
            if (isClearGrey(f.at(x, y))) ++grey;
    EXPECT_LT(grey, total / 10);

    // The placeholder text: grey glyph pixels in the first lines of the window.
    const ImGuiWindow* editor = ImGui::FindWindowByName("Editor");
    ASSERT_NE(editor, nullptr);
    const int top = static_cast<int>(editor->Pos.y);
    const int left = static_cast<int>(editor->Pos.x);
    int glyph = 0;
    for (int y = top + 20; y < top + 90; ++y)
        for (int x = left; x < left + 500; ++x)
            if (f.at(x, y).r > 90) ++glyph;
    EXPECT_GT(glyph, 50);

    // The notification box at the bottom left: its accent bar takes the newest
    // message's colour (success green), and the rows' text is light.
    const int boxBottom = static_cast<int>(editor->Pos.y + editor->Size.y) - 45;
    int green = 0;
    for (int y = boxBottom - 80; y < boxBottom; ++y)
        for (int x = left + 25; x < left + 29; ++x) {
            const Rgb c = f.at(x, y);
            if (c.g > 150 && c.r < 100 && c.b < 130) ++green;
        }
    EXPECT_GT(green, 40);
    EXPECT_TRUE(gui.isRunning());
}

TEST(ShellWindow, MessagesShowOverTheEditorAreaWhileADocumentIsOpen) {
    GUIManager& gui = GUIManager::instance();
    closeAllDocuments();
    Notifications::instance().clear();
    auto doc = std::make_shared<FakeSchematic>("/p/open-sheet.schxml");
    gui.documents().addDocument(doc);
    shell().frames(3);
    ASSERT_NE(ImGui::FindWindowByName(documentWindowName(*doc).c_str()), nullptr);

    Notifications::instance().push("No file dialog is available to choose where to save", 2);
    // Fully faded in: the fade takes 0.3 s, however fast the frames run.
    const auto pushed = std::chrono::steady_clock::now();
    for (int i = 0; i < 400 && std::chrono::steady_clock::now() - pushed < std::chrono::milliseconds(450); ++i)
        shell().frames(1);
    const Frame f = captureFrame();
    ASSERT_GT(f.width, 0);

    // The warning's amber accent bar stands at the bottom left of the editor
    // area, in front of the sheet's window.
    const Dock::Rect editor = Dock::tree().nodeRect(gui.editorDockNode());
    ASSERT_GT(editor.w, 100.0f);
    int amberInside = 0, amberOutside = 0;
    for (int y = 0; y < f.height; y += 2)
        for (int x = 0; x < f.width; x += 2) {
            const Rgb c = f.at(x, y);
            if (!(c.r > 220 && c.g > 140 && c.g < 200 && c.b < 60)) continue;
            const bool inside = x >= editor.x && x < editor.x + editor.w / 2 && y >= editor.y + editor.h / 2 &&
                                y < editor.y + editor.h;
            (inside ? amberInside : amberOutside)++;
        }
    EXPECT_GT(amberInside, 20);
    EXPECT_EQ(amberOutside, 0);

    Notifications::instance().clear();
    closeAllDocuments();
}

TEST(ShellWindow, NamedFilesThatCannotOpenEndTheWaitsAtOnce) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "p.prjxml",
                      "<DravolentProject version=\"1.2\"><Schematics><File>missing.schxml</File></Schematics>"
                      "<PCBs/></DravolentProject>");
    ProjectManager::instance().clear();
    GUIManager& gui = GUIManager::instance();
    shell().frames(1);

    AppCommandLine::StartupOptions options;
    options.projectPath = (dir / "p.prjxml").string();
    options.openSheets = true;
    options.pcbPath = (dir / "missing.pcbxml").string();
    FrameLoopState state = shell().state;
    const auto start = std::chrono::steady_clock::now();
    openNamedFiles(options, state);
    // Neither wait sits out its minute for files that failed to load.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(ProjectManager::instance().activeKey, options.projectPath);
    EXPECT_EQ(gui.openProjectPath(), options.projectPath);
    EXPECT_TRUE(gui.documents().documents.empty());
    EXPECT_EQ(state.boardFramesLeft, 300);

    // The failures were reported to the person.
    int failures = 0;
    for (const auto& e : Notifications::instance().entries())
        if (e.level == 3 && e.message.rfind("Failed to load file: ", 0) == 0) ++failures;
    EXPECT_EQ(failures, 2);

    // Keeping the board in front gives up after its frames when none opened.
    for (int i = 0; i < 300; ++i) runFrame(state, false);
    EXPECT_EQ(state.boardFramesLeft, 0);
    EXPECT_TRUE(gui.isRunning());

    Notifications::instance().clear();
    ProjectManager::instance().clear();
    gui.setOpenProjectPath("");
}

TEST(ShellWindow, PerformanceWindowShowsTheTimedPhasesOfTheFrame) {
    shell().frames(2);  // the menu bar has taken its band of the work area
    bool* open = performanceWindowFlag();
    *open = true;
    shell().frames(5);
    const ImGuiWindow* w = ImGui::FindWindowByName("Performance");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->WasActive);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // At the top right of the work area, 16 pixels down, and inside it even
    // after its table grew wider than its first size.
    const float right = w->Pos.x + w->Size.x;
    const float workRight = vp->WorkPos.x + vp->WorkSize.x;
    EXPECT_LE(right, workRight);
    EXPECT_GE(right, workRight - 17.0f);
    EXPECT_NEAR(w->Pos.y, vp->WorkPos.y + 16.0f, 1.0f);

    std::vector<std::string> labels;
    for (const PhaseStats& p : perfMonitor().phases()) labels.push_back(p.label);
    for (const char* expected :
         {"input (poll events)", "panels (CPU)", "ImGui::Render (draw lists)", "upload + draw (GL)",
          "swap (main window)", "\xC2\xB7 menu bar", "\xC2\xB7 editor (documents + companions)",
          "\xC2\xB7 async tasks + autosave + file watch", "\xC2\xB7 AI copilot panel"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), expected), labels.end()) << expected;
    EXPECT_GT(perfMonitor().workRing().count, 0);
    EXPECT_GT(perfMonitor().drawData().vertices, 0);

    const Frame f = captureFrame();
    const fs::path out = fs::path(DV_BIN_DIR).parent_path() / "test-output" / "app_ui_performance.png";
    fs::create_directories(out.parent_path());
    EXPECT_NE(stbi_write_png(out.c_str(), f.width, f.height, 4, f.rgba.data() + (f.height - 1) * f.width * 4,
                             -f.width * 4),
              0);

    *open = false;
    shell().frames(1);
    EXPECT_FALSE(ImGui::FindWindowByName("Performance")->Active);
}

TEST(ShellWindow, CommandLineProjectSheetsAndBoardOpenWithTheBoardInFront) {
    const fs::path blinky = fs::path(DV_SOURCE_DIR) / "examples" / "Blinky";
    ProjectManager::instance().clear();
    closeAllDocuments();
    GUIManager& gui = GUIManager::instance();

    AppCommandLine::StartupOptions options;
    options.projectPath = (blinky / "Blinky.prjxml").string();
    options.openSheets = true;
    options.pcbPath = (blinky / "Blinky.pcbxml").string();
    FrameLoopState state = shell().state;
    openNamedFiles(options, state);

    DocumentManager& dm = gui.documents();
    ASSERT_EQ(dm.documents.size(), 2u);
    EXPECT_EQ(dm.documents[0]->documentType(), 1);
    EXPECT_EQ(dm.documents[1]->documentType(), 2);
    ASSERT_NE(dm.activeDocument(), nullptr);
    EXPECT_EQ(dm.activeDocument()->documentType(), 2);
    EXPECT_EQ(state.boardFramesLeft, 300);

    // Someone makes the schematic active in the first frames: the board is
    // brought back until it has stayed in front for 30 frames.
    runFrame(state, false);
    dm.activeIndex = 0;
    dm.bringToFront = true;
    runFrame(state, false);
    EXPECT_EQ(dm.activeDocument()->documentType(), 2);
    for (int i = 0; i < 30; ++i) runFrame(state, false);
    EXPECT_EQ(state.boardFramesLeft, 0);
    dm.activeIndex = 0;
    dm.bringToFront = true;
    runFrame(state, false);
    runFrame(state, false);
    EXPECT_EQ(dm.activeDocument()->documentType(), 1);  // left alone from now on

    // Both documents have had their tab windows; only the tab in front is
    // shown, and the companions follow it.
    EXPECT_NE(ImGui::FindWindowByName(documentWindowName(*dm.documents[0]).c_str()), nullptr);
    EXPECT_NE(ImGui::FindWindowByName(documentWindowName(*dm.documents[1]).c_str()), nullptr);
    EXPECT_TRUE(documentWindowShown(*dm.documents[0]));
    EXPECT_FALSE(documentWindowShown(*dm.documents[1]));
    EXPECT_EQ(gui.mainDockDocument(), dm.documents[0]);
    EXPECT_TRUE(gui.companionsShownFor(dm.documents[0].get()));
    EXPECT_EQ(gui.libraryPanelOwner(2), dm.documents[1]);

    ProjectManager::instance().clear();
    closeAllDocuments();
    gui.setOpenProjectPath("");
    Notifications::instance().clear();
}

TEST(ShellWindow, StartupCallbacksAreInstalledAndReachTheInterface) {
    GUIManager& gui = GUIManager::instance();
    shell().frames(1);

    EXPECT_TRUE(Simulation_Controls::hasAskCopilotHandler());
    EXPECT_TRUE(Simulation_Controls::hasModelRequestHandler());
    EXPECT_TRUE(Simulation_Controls::hasRunStartedHandler());
    EXPECT_TRUE(Simulation_Controls::hasNewSimulationHandler());
    EXPECT_TRUE(Simulation_Controls::hasSimulateBlockHandler());
    EXPECT_TRUE(Simulation_Controls::hasShowCopilotHandler());
    const ErcBridge::Callbacks erc = ErcBridge::instance().callbacks();
    EXPECT_TRUE(erc.currentReport && erc.applyFixes && erc.previewFixes && erc.rememberDecision && erc.askCopilot);
    EXPECT_TRUE(AIDesignLedger::Ledger::instance().hasNotifier());
    EXPECT_TRUE(AIDesignLedger::Ledger::instance().journalAttached());
    EXPECT_TRUE(SimEngines::hasOnSettingsChanged());
    AI_Copilot_Panel& copilot = gui.copilotPanel();
    EXPECT_TRUE(copilot.onGeneratedProject && copilot.onReloadAfterLayout && copilot.projectFolderProvider &&
                copilot.onRebuildDesignGraph && copilot.onRunSuggestedAction);

    // The simulation window's question opens the copilot and submits it.
    gui.showCopilot = false;
    copilot.submittedMessages.clear();
    Simulation_Controls::askCopilot("Why does the output ring?");
    EXPECT_TRUE(gui.showCopilot);
    EXPECT_TRUE(copilot.focusRequested);
    EXPECT_EQ(copilot.submittedMessages, std::vector<std::string>{"Why does the output ring?"});

    // New Simulation adds an untitled simulation tab.
    const std::size_t before = gui.documents().documents.size();
    Simulation_Controls::newSimulation();
    ASSERT_EQ(gui.documents().documents.size(), before + 1);
    EXPECT_TRUE(gui.documents().activeDocument()->isSimulation());
    closeAllDocuments();

    // A project made active on a worker thread becomes the interface's open
    // project, and the library store takes its library folder.
    dvtest::TempDir dir;
    fs::create_directories(dir / "lib_p");
    dvtest::writeFile(dir / "p.prjxml", "<DravolentProject version=\"1.2\"><Schematics/><PCBs/></DravolentProject>");
    ProjectManager& pm = ProjectManager::instance();
    pm.clear();
    ASSERT_TRUE(pm.loadProject((dir / "p.prjxml").string()));
    const std::string key = (dir / "p.prjxml").string();
    std::thread([&] { pm.setActiveProject(key); }).join();
    EXPECT_EQ(gui.openProjectPath(), key);
    EXPECT_EQ(KicadLibraryStore::instance().projectLibraryFolders(), std::vector<fs::path>{dir / "lib_p"});
    EXPECT_EQ(copilot.projectFolder(), key);

    pm.clear();
    gui.setOpenProjectPath("");
    KicadLibraryStore::instance().loadProjectLibraries("");
}
