// The menus' operations and the keyboard's road to them, on the real GUI
// manager's documents without drawing: the same key presses and menu
// commands reach the same documents, files, dialogs and panels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "account/UserConfig.hpp"
#include "uikit/ui/ToastsView.hpp"
#include "core/KeyCodes.hpp"
#include "app/MenuModel.hpp"
#include "core/Notifications.hpp"
#include "app/ui/FabricationGate.hpp"
#include "uikit/ui/FileChooser.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/GlobalShortcuts.hpp"
#include "app/ui/MenuActions.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/dfm/DfmRunner.hpp"
#include "schematic/SchematicDocument.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using namespace keycode;

namespace {

// One frame's keyboard: the keys that went down and the modifiers held.
struct Press : KeyInput {
    std::set<int> keys;
    bool c = false, s = false, a = false;
    Press(std::initializer_list<int> k, bool ctrl = false, bool shift = false) : keys(k), c(ctrl), s(shift) {}
    bool pressed(int key, bool) const override { return keys.count(key) > 0; }
    bool ctrl() const override { return c; }
    bool shift() const override { return s; }
    bool alt() const override { return a; }
};

bool notified(const std::string& text) {
    for (const auto& e : Notifications::instance().entries())
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

class MenuActions : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (config_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (config_ / "config").c_str(), 1);
        KeyBindings::instance().resetToDefaults();
        clearDocuments();
        Notifications::instance().clear();
        Toasts::clear();
        FileChooser::setAnswererForTests([this](const FileChooser::Request& r) {
            asked.push_back(r);
            return answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{answer};
        });
        gui().documents().saveDialog = [this](const DocumentManager::SaveDialogRequest& r) {
            saveTitles.push_back(r.title);
            return savePath;
        };
    }
    void TearDown() override {
        FileChooser::setAnswererForTests({});
        clearDocuments();
        gui().documents().saveDialog = nativeSaveDialog;
        setDfmChecker({});
        menuShellState() = MenuShellState{};
        ProjectManager::instance().clear();
        gui().setOpenProjectPath("");
        while (gui().tasks().hasPendingWork() && gui().runOnePostedTask()) {
        }
    }
    static GUIManager& gui() { return GUIManager::instance(); }
    static void clearDocuments() {
        DocumentManager& d = gui().documents();
        d.closeWorkspace(true);
        d.openQueue.clear();
        for (auto& f : d.pendingReleases) f.wait();
        d.pendingReleases.clear();
    }
    void keys(const KeyInput& in, bool captured = false) { runGlobalShortcuts(gui(), in, captured); }
    std::shared_ptr<SchematicDocument> newSheet() {
        gui().documents().newSchematic();
        return std::dynamic_pointer_cast<SchematicDocument>(gui().documents().activeDocument());
    }
    std::shared_ptr<PcbDocument> newBoard() {
        gui().documents().newPcb();
        return gui().documents().activePcb<PcbDocument>();
    }

    dvtest::TempDir config_;
    dvtest::TempDir files_;
    std::vector<FileChooser::Request> asked;
    std::string answer;
    std::vector<std::string> saveTitles;
    std::string savePath;
};

} // namespace

TEST_F(MenuActions, FileNewByKeyAndMenuWithNothingElseActingOnTheNewSheet) {
    const bool copilotBefore = gui().showCopilot;
    // Ctrl+N and Ctrl+Space (copilot) in one frame with no document open: the
    // sheet is made, the later actions see no document.
    keys(Press({letter('N'), Space}, true));
    ASSERT_EQ(gui().documents().documents.size(), 1u);
    EXPECT_EQ(gui().documents().activeDocument()->name().rfind("Untitled-SCH-", 0), 0u);
    EXPECT_EQ(gui().showCopilot, copilotBefore);
    EXPECT_TRUE(notified("Created new schematic file"));
    // The menu's New Schematic makes the same kind of document.
    performMenuCommand(gui(), MenuCommand::NewSchematic);
    ASSERT_EQ(gui().documents().documents.size(), 2u);
    EXPECT_EQ(gui().documents().activeDocument()->documentType(), 1);
    // With a document, Ctrl+Space now flips the copilot.
    keys(Press({Space}, true));
    EXPECT_NE(gui().showCopilot, copilotBefore);
    gui().showCopilot = copilotBefore;
}

TEST_F(MenuActions, SaveByKeyAndMenuWriteTheDocumentButNotWhileTypingInAField) {
    auto sheet = newSheet();
    savePath = (files_ / "a.schxml").string();
    keys(Press({letter('S')}, true), /*captured=*/true);
    EXPECT_TRUE(saveTitles.empty()) << "a focused text field keeps Ctrl+S";
    keys(Press({letter('S')}, true));
    ASSERT_EQ(saveTitles.size(), 1u);
    EXPECT_TRUE(fs::exists(savePath));
    EXPECT_TRUE(notified("Document saved successfully"));
    // Save As from the menu asks again, with its own title.
    savePath = (files_ / "b.schxml").string();
    performMenuCommand(gui(), MenuCommand::SaveAs);
    ASSERT_EQ(saveTitles.size(), 2u);
    EXPECT_EQ(saveTitles[1], "Save As...");
    EXPECT_TRUE(fs::exists(savePath));
    EXPECT_EQ(sheet->path, savePath);
    // A cancelled dialog posts no success.
    Notifications::instance().clear();
    savePath.clear();
    keys(Press({letter('S')}, true, true));
    EXPECT_FALSE(notified("Document saved successfully"));
}

TEST_F(MenuActions, EditCommandsByKeyAndMenuShareTheSheetHistory) {
    auto sheet = newSheet();
    PlacedComponent r1;
    r1.id = "R1";
    r1.x = 10;
    sheet->sheet.components.push_back(r1);
    sheet->editor.selectedComponents = {"R1"};
    MenuState state = gatherMenuState(gui());
    EXPECT_FALSE(state.undoAvailable);

    keys(Press({Delete}));  // Edit: Delete
    EXPECT_TRUE(sheet->sheet.components.empty());
    EXPECT_TRUE(gatherMenuState(gui()).undoAvailable);
    sheet->refreshPending = false;
    keys(Press({letter('Z')}, true));  // Edit: Undo
    ASSERT_EQ(sheet->sheet.components.size(), 1u);
    EXPECT_TRUE(sheet->refreshPending);
    performMenuCommand(gui(), MenuCommand::Redo);
    EXPECT_TRUE(sheet->sheet.components.empty());
    performMenuCommand(gui(), MenuCommand::Undo);
    ASSERT_EQ(sheet->sheet.components.size(), 1u);

    // Copy by key, paste from the menu: a second part under a new
    // designator, one undo step; the selection stays as it was.
    sheet->editor.selectedComponents = {"R1"};
    keys(Press({letter('C')}, true));
    ASSERT_EQ(sheet->editor.clipboardComponents.size(), 1u);
    performMenuCommand(gui(), MenuCommand::Paste);
    ASSERT_EQ(sheet->sheet.components.size(), 2u);
    EXPECT_NE(sheet->sheet.components[1].id, "R1");
    EXPECT_EQ(sheet->editor.selectedComponents, std::set<std::string>{"R1"});
    keys(Press({letter('Z')}, true));
    EXPECT_EQ(sheet->sheet.components.size(), 1u);
    // Cut from the menu removes and keeps it for pasting.
    sheet->editor.selectedComponents = {"R1"};
    sheet->editor.clipboardComponents.clear();
    performMenuCommand(gui(), MenuCommand::Cut);
    EXPECT_TRUE(sheet->sheet.components.empty());
    ASSERT_EQ(sheet->editor.clipboardComponents.size(), 1u);
    EXPECT_EQ(sheet->editor.clipboardComponents[0].id, "R1");
}

TEST_F(MenuActions, OpenFileRoutesProjectsAssembliesAndDocumentsByExactExtension) {
    // Menu and Ctrl+O ask the same question.
    answer.clear();
    performMenuCommand(gui(), MenuCommand::OpenFile);
    keys(Press({letter('O')}, true));
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& r : asked) {
        EXPECT_EQ(r.title, "Open File");
        EXPECT_EQ(r.patterns, (std::vector<std::string>{"*.schxml", "*.pcbxml", "*.simxml", "*.prjxml", "*.asmxml"}));
        EXPECT_EQ(r.slot, FileChooser::SlotOpen);
    }
    EXPECT_TRUE(gui().documents().openQueue.empty());

    ProjectManager& projects = ProjectManager::instance();
    answer = (files_ / "board.pcbxml").string();
    keys(Press({letter('O')}, true));
    ASSERT_EQ(gui().documents().openQueue.size(), 1u);
    EXPECT_EQ(gui().documents().openQueue.back(), answer);
    EXPECT_EQ(projects.standaloneFiles.back(), answer);
    EXPECT_EQ(UserConfig::instance().lastOpenDir, files_.path().string());

    // An upper-case .PRJXML is not a project: it joins the open queue.
    answer = (files_ / "Upper.PRJXML").string();
    performMenuCommand(gui(), MenuCommand::OpenFile);
    EXPECT_EQ(gui().documents().openQueue.back(), answer);

    // A project opens in the background and is not a stand-alone file.
    const std::size_t standalone = projects.standaloneFiles.size();
    answer = (files_ / "p.prjxml").string();
    performMenuCommand(gui(), MenuCommand::OpenFile);
    EXPECT_EQ(projects.standaloneFiles.size(), standalone);
    EXPECT_TRUE(gui().tasks().hasPendingWork());

    // Ctrl+P opens the project dialog of File > Open Project.
    asked.clear();
    answer.clear();
    keys(Press({letter('P')}, true));
    performMenuCommand(gui(), MenuCommand::OpenProject);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, asked[1].title);
    EXPECT_EQ(asked[0].patterns, std::vector<std::string>{"*.prjxml"});
}

TEST_F(MenuActions, BoardLayerKeysWaitForTheRouteAndNameTheLayer) {
    auto board = newBoard();
    board->activeLayer = 31;
    board->tool = 2;
    board->routedTrackId = 7;  // a track is being routed
    keys(Press({PageUp}));
    EXPECT_EQ(board->activeLayer, 31);
    board->routedTrackId = -1;
    keys(Press({PageUp}));
    EXPECT_EQ(board->activeLayer, 0);
    EXPECT_EQ(board->statusText, "Active layer: F.Cu");
    keys(Press({Minus}));  // previous copper layer: the top stays
    EXPECT_EQ(board->activeLayer, 0);
    keys(Press({Tab}));  // the outer layer across
    EXPECT_EQ(board->activeLayer, 31);
    keys(Press({letter('V')}, false, true));
    EXPECT_TRUE(board->viaToLayerRequest);
}

TEST_F(MenuActions, ToolKeysTakeTheFirstRowAndRespectRotateAndProbeRules) {
    auto sheet = newSheet();
    keys(Press({letter('W'), letter('N')}));  // wire is listed before net label
    EXPECT_EQ(sheet->tool, 1);
    sheet->tool = 0;
    sheet->editor.selectedComponents = {"X"};
    keys(Press({letter('R')}));  // R rotates the selection
    EXPECT_EQ(sheet->tool, 0);
    EXPECT_FALSE(sheet->editor.selectedComponents.empty());
    sheet->editor.selectedComponents.clear();
    keys(Press({letter('R')}));
    EXPECT_EQ(sheet->tool, 5);
    sheet->tool = 0;
    keys(Press({letter('V')}));  // add probe: simulations only
    EXPECT_EQ(sheet->tool, 0);
    sheet->simulationMode = true;
    keys(Press({letter('V')}));
    EXPECT_EQ(sheet->tool, 13);

    auto board = newBoard();
    keys(Press({letter('X')}));
    EXPECT_EQ(board->tool, 2);
    board->routedTrackId = 3;
    keys(Press({letter('V')}));  // the router places its own via
    EXPECT_EQ(board->tool, 2);
    board->routedTrackId = -1;
    keys(Press({letter('V')}));
    EXPECT_EQ(board->tool, 3);
}

TEST_F(MenuActions, FixedAndAddedChordsReachTheMenuOperations) {
    auto board = newBoard();
    // Shift+B and View > Zone Manager flip the same flag.
    keys(Press({letter('B')}, false, true));
    EXPECT_TRUE(board->showZoneManager);
    performMenuCommand(gui(), MenuCommand::ToggleZoneManager);
    EXPECT_FALSE(board->showZoneManager);
    // Ctrl+Shift+E ("File: Export") asks for the fabrication outputs.
    keys(Press({letter('E')}, true, true));
    EXPECT_TRUE(menuShellState().fabricationGate.armed);
    // Ctrl+W closes the active document (unmodified: at once).
    keys(Press({letter('W')}, true));
    EXPECT_TRUE(gui().documents().documents.empty());
}

TEST_F(MenuActions, FabricationGateOpensOutputsOnlyAfterACleanRun) {
    auto runGate = [&]() {
        bool outputs = false, panel = false;
        GateStep step = GateStep::Waiting;
        for (int frame = 0; frame < 400 && step == GateStep::Waiting; ++frame) {
            step = stepFabricationGate(menuShellState().fabricationGate, gui().documents().activeDocument(),
                                       frame * 10, outputs, panel);
            if (step == GateStep::Waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::make_tuple(step, outputs, panel);
    };
    auto board = newBoard();
    // No checks built in: the run fails and the person is sent to the panel.
    performMenuCommand(gui(), MenuCommand::FabricationOutputs);
    auto [failed, out1, panel1] = runGate();
    EXPECT_EQ(failed, GateStep::RunFailed);
    EXPECT_FALSE(out1);
    EXPECT_TRUE(panel1);

    // Warnings only: the output window opens.
    setDfmChecker([](const PcbDocument&) { return DfmWork([] { return std::vector<DFMViolation>{{"w", "warn", 1}}; }); });
    performMenuCommand(gui(), MenuCommand::FabricationOutput);
    auto [clean, out2, panel2] = runGate();
    EXPECT_EQ(clean, GateStep::OpenOutputs);
    EXPECT_TRUE(out2);
    EXPECT_FALSE(panel2);

    // An error finding: no outputs.
    setDfmChecker([](const PcbDocument&) { return DfmWork([] { return std::vector<DFMViolation>{{"e", "err", 2}}; }); });
    const int toastsBefore = Toasts::count();
    performMenuCommand(gui(), MenuCommand::FabricationOutputs);
    auto [errors, out3, panel3] = runGate();
    EXPECT_EQ(errors, GateStep::ErrorsFound);
    EXPECT_FALSE(out3);
    EXPECT_TRUE(panel3);
    EXPECT_EQ(Toasts::count(), toastsBefore + 1);

    // Another tab becoming active cancels the request silently.
    performMenuCommand(gui(), MenuCommand::FabricationOutputs);
    newSheet();
    bool outputs = false, panel = false;
    EXPECT_EQ(stepFabricationGate(menuShellState().fabricationGate, gui().documents().activeDocument(), 99999,
                                  outputs, panel),
              GateStep::Cancelled);
    EXPECT_FALSE(menuShellState().fabricationGate.armed);
    board->dfmRun.waitForCheck();
}

TEST_F(MenuActions, UpdateSchematicToPcbRefusesAStandaloneSheet) {
    auto sheet = newSheet();
    savePath.clear();  // the save of the sheet is cancelled
    const int toastsBefore = Toasts::count();
    performMenuCommand(gui(), MenuCommand::UpdateSchematicToPcb);
    EXPECT_EQ(saveTitles.size(), 1u) << "the sheet is saved first";
    EXPECT_EQ(Toasts::count(), toastsBefore + 1) << "Project Required";
}

TEST_F(MenuActions, ViewTogglesFlipTheFlagsInForce) {
    const bool before = gui().showPropertiesPanel;
    performMenuCommand(gui(), MenuCommand::ToggleProperties);  // no document: the fallback
    EXPECT_NE(gui().showPropertiesPanel, before);
    gui().showPropertiesPanel = before;
    auto sheet = newSheet();
    sheet->showProperties = false;
    performMenuCommand(gui(), MenuCommand::ToggleProperties);
    EXPECT_TRUE(sheet->showProperties);
    // "Edit: Properties" opens the panel and never closes it.
    keys(Press({letter('E')}, true));
    keys(Press({letter('E')}, true));
    EXPECT_TRUE(sheet->showProperties);
    EXPECT_TRUE(gatherMenuState(gui()).propertiesShown);
    // The 3-D viewer needs a board.
    performMenuCommand(gui(), MenuCommand::Toggle3DViewer);
    EXPECT_FALSE(*viewer3DOpenFlag());
    newBoard();
    keys(Press({digit(3)}));
    EXPECT_TRUE(*viewer3DOpenFlag());
    performMenuCommand(gui(), MenuCommand::Toggle3DViewer);
    EXPECT_FALSE(*viewer3DOpenFlag());
}

TEST(FileChooserRules, StartFolderAndOneQuestionAtATime) {
    FileChooser::Request r;
    // Empty start: the slot's folder, else the last used one.
    EXPECT_EQ(FileChooser::startPathFor(r, "/slot", "/used"), "/slot");
    EXPECT_EQ(FileChooser::startPathFor(r, "", "/used"), "/used");
    // A bare file name goes into the slot's folder; other paths stay.
    r.start = "schematic.pdf";
    EXPECT_EQ(FileChooser::startPathFor(r, "/exports", "/used"), "/exports/schematic.pdf");
    r.start = "/else/where";
    EXPECT_EQ(FileChooser::startPathFor(r, "/exports", "/used"), "/else/where");
    r.start = "/exports";
    EXPECT_EQ(FileChooser::startPathFor(r, "/exports", "/used"), "/exports");

    // Without native dialogs the in-program prompt asks; a second question
    // waits its turn (refused at once), and dropping the first ends it empty.
    ::setenv("DV_NO_NATIVE_DIALOGS", "1", 1);
    int firstCalls = 0, secondCalls = 0;
    std::vector<std::string> firstAnswer{"x"}, secondAnswer{"y"};
    r.kind = FileChooser::Kind::OpenFile;
    EXPECT_TRUE(FileChooser::ask(r, [&](const std::vector<std::string>& p) { ++firstCalls; firstAnswer = p; }));
    EXPECT_TRUE(FileChooser::busy());
    EXPECT_FALSE(FileChooser::ask(r, [&](const std::vector<std::string>& p) { ++secondCalls; secondAnswer = p; }));
    EXPECT_EQ(secondCalls, 1);
    EXPECT_TRUE(secondAnswer.empty());
    FileChooser::cancelPending();
    EXPECT_FALSE(FileChooser::busy());
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(firstAnswer.empty());
    ::unsetenv("DV_NO_NATIVE_DIALOGS");
    Notifications::instance().clear();
}

TEST_F(MenuActions, SignOutForgetsTheAccountOnThisDevice) {
    UserConfig& config = UserConfig::instance();
    config.email = "ada@example.com";
    config.username = "Ada";
    config.signedIn = true;
    gui().signOut();
    EXPECT_FALSE(config.signedIn);
    EXPECT_TRUE(config.token.empty());
    EXPECT_TRUE(config.email.empty());
    EXPECT_EQ(gui().accountDisplayName(), "Engineer");
    EXPECT_TRUE(notified("Signed out."));
}
