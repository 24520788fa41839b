// The Project Structure panel drawn in real frames under Xvfb for a
// temporary project: its rows in drawing order, the keys, the Confirm Delete
// dialog, the assembly node, and a screenshot.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/ui/DockLayout.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/ProjectTreePanel.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectTree.hpp"
#include "mechanical/OpenAssembly.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::string>;

class ProjectTreePanelTest : public testing::Test {
protected:
    void SetUp() override {
        if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display");
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DRAVOLENT_LIBRARY_CACHE"}) {
            const char* v = std::getenv(name);
            savedEnv_.push_back({name, v ? v : "", v != nullptr});
        }
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("DRAVOLENT_LIBRARY_CACHE", (home / "cache").c_str(), 1);
        ProjectManager::instance().clear();
        OpenAssembly::instance().close();
        projectTreeState() = ProjectTreeState{};
        GUIManager::instance().showProjectStructure = true;
        // The panel floats at a known place while these tests draw it; the
        // shell's layout gets it back afterwards.
        savedNode_ = Dock::tree().windowNode(kPanel);
        Dock::tree().undockWindow(kPanel, {0, 0, 700, 760});
    }
    void TearDown() override {
        ProjectManager::instance().clear();
        OpenAssembly::instance().close();
        projectTreeState() = ProjectTreeState{};
        if (savedNode_ && Dock::tree().getNode(savedNode_)) Dock::tree().dockWindow(kPanel, savedNode_);
        for (const auto& e : savedEnv_) {
            if (e.set)
                ::setenv(e.name, e.value.c_str(), 1);
            else
                ::unsetenv(e.name);
        }
    }

    static constexpr const char* kPanel = "Project Structure";
    struct SavedEnv {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<SavedEnv> savedEnv_;
    Dock::NodeId savedNode_ = 0;

    std::string put(const std::string& relative, const std::string& text) {
        dvtest::writeFile(dir / relative, text);
        return (dir.path() / relative).lexically_normal().string();
    }

    // One frame of the panel, with these keys held down in it.
    void frame(dvtest::GuiTestWindow& win, std::vector<ImGuiKey> keys = {}, bool focus = false) {
        ImGuiIO& io = ImGui::GetIO();
        for (bool& down : io.KeysDown) down = false;
        for (ImGuiKey k : keys) io.KeysDown[ImGui::GetKeyIndex(k)] = true;
        win.beginFrame();
        if (focus) ImGui::SetNextWindowFocus();
        drawProjectStructurePanel(documents, GUIManager::instance());
        win.endFrame();
    }

    dvtest::TempDir home;
    dvtest::TempDir dir;
    DocumentManager documents;
};

} // namespace

TEST_F(ProjectTreePanelTest, DrawsTheProjectAndActsOnItsKeys) {
    const std::string project =
        put("amp/amp.prjxml", "<DravolentProject version=\"1.2\"><Settings><LibFolder>lib</LibFolder></Settings>"
                              "<Schematics><File>amp.schxml</File><File>gone.schxml</File></Schematics>"
                              "<PCBs><File root=\"amp.schxml\">amp.pcbxml</File></PCBs></DravolentProject>");
    const std::string sch = put("amp/amp.schxml", "<schematic/>");
    const std::string pcb = put("amp/amp.pcbxml", "<pcb_design/>");
    const std::string extra = put("amp/extra.schxml", "<schematic/>");
    const std::string loose = put("loose/loose.simxml", "<Schematic/>");
    ASSERT_TRUE(ProjectManager::instance().loadProject(project));
    ProjectManager::instance().addStandaloneFile(loose);
    ProjectManager::instance().addStandaloneFile(put("loose/gone.schxml", "") + ".missing");
    // An open assembly of separate projects shows at the top of the tree.
    const std::string assembly = put("product.asmxml", "<DravolentAssembly name=\"Amp\"><Boards>"
                                                       "<Board id=\"B1\" project=\"amp/amp.prjxml\"/>"
                                                       "<Board id=\"B2\" what=\"Pi\" pinout=\"rpi-40\"/>"
                                                       "<Board id=\"B3\" project=\"nowhere/x.prjxml\"/>"
                                                       "</Boards></DravolentAssembly>");
    std::string message;
    ASSERT_TRUE(OpenAssembly::instance().open(assembly, message)) << message;

    dvtest::GuiTestWindow win(800, 800);
    if (!win.ok()) DV_NO_DISPLAY(win.error());

    frame(win, {}, true);
    frame(win);
    ProjectTreeState& state = projectTreeState();
    EXPECT_EQ(state.rowsLastFrame, (Rows{sch, extra, pcb, loose}));
    ImGuiWindow* panel = ImGui::FindWindowByName("Project Structure");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->WasActive);

    // The panel shows text over its background: more than one colour.
    const std::vector<uint8_t> px = win.readPixels();
    std::set<uint32_t> colours;
    for (int y = 30; y < 300; ++y)
        for (int x = 5; x < 400; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * win.width() + x) * 4;
            colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        }
    EXPECT_GT(colours.size(), 4u);
    win.savePng((home / "project-structure.png").string());
    if (const char* keep = std::getenv("DV_KEEP_SCREENSHOTS")) win.savePng(std::string(keep) + "/project-structure.png");

    // Down selects the first row; Shift+End extends to the last; Enter opens
    // the cursor's file.
    frame(win, {ImGuiKey_DownArrow});
    frame(win);
    EXPECT_EQ(state.selection, (std::set<std::string>{sch}));
    ImGui::GetIO().KeyShift = true;
    frame(win, {ImGuiKey_End});
    ImGui::GetIO().KeyShift = false;
    frame(win);
    EXPECT_EQ(state.selection.size(), 4u);
    EXPECT_EQ(state.cursor, loose);
    frame(win, {ImGuiKey_Enter});
    frame(win);
    EXPECT_EQ(documents.openQueue, std::deque<std::string>{loose});

    // Delete asks first: the Confirm Delete dialog opens, nothing is deleted.
    frame(win, {ImGuiKey_Delete});
    frame(win);
    frame(win);
    EXPECT_EQ(state.pendingDeletions.size(), 4u);
    ImGuiWindow* dialog = ImGui::FindWindowByName("Confirm Delete");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->WasActive);
    EXPECT_TRUE(fs::exists(sch));
    EXPECT_TRUE(fs::exists(loose));
}

TEST_F(ProjectTreePanelTest, WithNothingOpenOnlyTheHintsShow) {
    dvtest::GuiTestWindow win(600, 400);
    if (!win.ok()) DV_NO_DISPLAY(win.error());
    frame(win);
    frame(win);
    EXPECT_TRUE(projectTreeState().rowsLastFrame.empty());
    // Hidden: nothing is drawn and the row lists stay as they are.
    projectTreeState().rowsLastFrame = {"kept"};
    GUIManager::instance().showProjectStructure = false;
    frame(win);
    EXPECT_EQ(projectTreeState().rowsLastFrame, (Rows{"kept"}));
    GUIManager::instance().showProjectStructure = true;
}

TEST_F(ProjectTreePanelTest, PanelsReturnToTheirDockNode) {
    dvtest::GuiTestWindow win(600, 400);
    if (!win.ok()) DV_NO_DISPLAY(win.error());
    Dock::Tree& tree = Dock::tree();
    const Dock::NodeId left = tree.addNode(0, Dock::NodeFlags_DockSpace);
    frame(win);  // the window is known to the dock tree now
    win.beginFrame();
    // Floating with its centre inside the main window: docked.
    tree.setFloatingRect("Project Structure", {10, 10, 100, 100});
    dockWindowIntoNode("Project Structure", left);
    EXPECT_EQ(tree.windowNode("Project Structure"), left);
    // Floating far outside (another monitor): left where it is.
    tree.undockWindow("Project Structure", {5000, 10, 100, 100});
    dockWindowIntoNode("Project Structure", left);
    EXPECT_EQ(tree.windowNode("Project Structure"), 0u);
    // No such node, or an unknown window: nothing.
    dockWindowIntoNode("Project Structure", 987654u);
    dockWindowIntoNode("No Such Window", left);
    EXPECT_FALSE(tree.hasWindow("No Such Window"));
    win.endFrame();
    tree.undockWindow("Project Structure", {0, 0, 700, 760});
    tree.removeNode(left);
}

TEST_F(ProjectTreePanelTest, AssemblyOperationsShareTheViewFlag) {
    GUIManager& gui = GUIManager::instance();
    DocumentManager& docs = gui.documents();
    const auto savedDialog = docs.saveDialog;
    const std::string file = (dir.path() / "rack.asmxml").string();
    docs.saveDialog = [&file](const DocumentManager::SaveDialogRequest&) { return file; };
    gui.assemblyViewOpen = false;
    gui.newAssembly();  // no project active: a stand-alone assembly
    docs.saveDialog = savedDialog;
    EXPECT_EQ(OpenAssembly::instance().filePath(), file);
    EXPECT_TRUE(gui.assemblyViewOpen);

    gui.assemblyViewOpen = false;  // the person closed the view
    gui.closeAssembly();
    EXPECT_FALSE(OpenAssembly::instance().isOpen());
    EXPECT_FALSE(gui.assemblyViewOpen);

    // Opening is a job on the interface thread's queue.
    gui.openFileInBackground(file);
    while (gui.runOnePostedTask()) {
    }
    EXPECT_EQ(OpenAssembly::instance().filePath(), file);
    EXPECT_TRUE(gui.assemblyViewOpen);
    gui.closeAssembly();
}
