// The GUI manager's frame pass in a window under Xvfb, driven by input events
// (pointer moves, button and key presses, typed characters) as a person uses
// it on the example project: every menu entry,
// rail button and shortcut that leads to a part not built yet opens a window
// or gives a message saying so; Escape closes a menu so that the next click
// opens another one; Save and Save As ask with the in-program path prompt
// where no native file dialog exists; and a document's status text starts
// below its tab bar.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "account/Toasts.hpp"
#include "app/MenuModel.hpp"
#include "app/ui/AppEntry.hpp"
#include "app/ui/CommandLine.hpp"
#include "app/ui/DockLayout.hpp"
#include "app/ui/EditorArea.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/MainMenuBar.hpp"
#include "app/ui/MenuActions.hpp"
#include "app/ui/PanelRailsView.hpp"
#include "app/ui/WorkspaceLayout.hpp"
#include "core/KeyBindings.hpp"
#include "core/Notifications.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// The GUI manager's whole frame pass drawn in a test window of its own, whose
// input the test sets (pointer, buttons, keys, typed characters), with the
// example project open: its sheet and its board. One for the test program.
struct Shell {
    dvtest::TempDir home;
    std::unique_ptr<dvtest::GuiTestWindow> win;
    std::set<int> keysHeld;
    bool ctrlHeld = false;

    Shell() {
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        win = std::make_unique<dvtest::GuiTestWindow>(1600, 1000);
        if (!win->ok()) return;
        fs::copy(fs::path(DV_SOURCE_DIR) / "examples" / "Blinky", home / "Blinky", fs::copy_options::recursive);
        GUIManager& gui = GUIManager::instance();
        gui.skipSessionRestore = true;
        gui.loading = false;
        installPlannedWindowDocking();
        KeyBindings::instance().resetToDefaults();
        const std::string project = (home / "Blinky" / "Blinky.prjxml").string();
        const std::string board = (home / "Blinky" / "Blinky.pcbxml").string();
        FrameLoopState unused;
        openNamedFiles(AppCommandLine::parseStartupOptions({project, "--open-sheets", "--pcb", board}), unused);
        frames(5);
    }
    // Left to the end of the process, as the shell's own window is.

    void frames(int n) {
        ImGuiIO& io = ImGui::GetIO();
        for (int i = 0; i < n; ++i) {
            for (bool& down : io.KeysDown) down = false;
            for (int k : keysHeld) io.KeysDown[k] = true;
            io.KeyCtrl = ctrlHeld;
            win->beginFrame();
            GUIManager::instance().drawFrame();
            win->endFrame();
        }
    }
    void moveTo(float x, float y) {
        win->setMouse(x, y, false);
        frames(2);
    }
    void click(float x, float y) {
        win->setMouse(x, y, false);
        frames(1);
        win->setMouse(x, y, true);
        frames(1);
        win->setMouse(x, y, false);
        frames(2);
    }
    void key(int glfwKey, bool ctrl = false) {
        ctrlHeld = ctrl;
        if (ctrl) keysHeld.insert(GLFW_KEY_LEFT_CONTROL);
        keysHeld.insert(glfwKey);
        frames(1);
        keysHeld.clear();
        ctrlHeld = false;
        frames(2);
    }
    void type(const std::string& text) {
        for (const char c : text) ImGui::GetIO().AddInputCharacter(static_cast<unsigned char>(c));
        frames(2);
    }

    // Clicks a menu's title (0 File .. 6 Help) and then its item whose label
    // ends with `text`; false when the menu showed no such item.
    bool chooseMenuItem(int menu, const std::string& text) {
        const MenuBarFrame bar = lastMenuBarFrame();
        click(bar.barX + bar.menuX[static_cast<std::size_t>(menu)] + 20.0f, bar.barY + bar.barHeight * 0.5f);
        for (const MenuBarFrame::Item& item : lastMenuBarFrame().items) {
            if (item.label.size() < text.size() || item.label.compare(item.label.size() - text.size(), text.size(), text) != 0)
                continue;
            click(item.x + item.w * 0.5f, item.y + item.h * 0.5f);
            moveTo(900.0f, 700.0f);  // rest in the editor area, away from menus and rails
            return true;
        }
        key(GLFW_KEY_ESCAPE);
        return false;
    }
    bool clickRailButton(const std::string& name) {
        for (const RailButton& b : lastRailButtons()) {
            if (b.name != name) continue;
            click(b.x + b.w * 0.5f, b.y + b.h * 0.5f);
            moveTo(900.0f, 700.0f);
            return true;
        }
        return false;
    }
};

Shell* g_shell = nullptr;

Shell& shell() {
    if (!g_shell) g_shell = new Shell;
    return *g_shell;
}

// The shell for a test, or the reason there is none.
#define NEED_SHELL()                                                          \
    do {                                                                      \
        if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display: run under xvfb-run"); \
        if (!shell().win->ok()) DV_NO_DISPLAY(shell().win->error());          \
    } while (0)

GUIManager& gui() { return GUIManager::instance(); }

std::shared_ptr<Document> document(int type) {
    for (const auto& d : gui().documents().documents)
        if (d && d->documentType() == type) return d;
    return {};
}

void activate(int type) {
    DocumentManager& dm = gui().documents();
    for (std::size_t i = 0; i < dm.documents.size(); ++i)
        if (dm.documents[i]->documentType() == type) {
            dm.activeIndex = static_cast<int>(i);
            dm.bringToFront = true;
        }
    shell().frames(4);
}

// Shown: drawn in the last frame, with something in it, inside the main
// window, and, when docked, the tab in front.
::testing::AssertionResult windowShown(const std::string& name) {
    const ImGuiWindow* w = ImGui::FindWindowByName(name.c_str());
    if (!w) return ::testing::AssertionFailure() << name << " was never drawn";
    if (!w->Active || w->Hidden) return ::testing::AssertionFailure() << name << " is not drawn now";
    if (w->DrawList->VtxBuffer.Size == 0) return ::testing::AssertionFailure() << name << " is empty";
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    if (w->Pos.x < vp->Pos.x || w->Pos.y < vp->Pos.y || w->Pos.x + w->Size.x > vp->Pos.x + vp->Size.x + 1 ||
        w->Pos.y + w->Size.y > vp->Pos.y + vp->Size.y + 1)
        return ::testing::AssertionFailure() << name << " lies outside the main window";
    if (Dock::isWindowDocked(name) && !Dock::isWindowShown(name))
        return ::testing::AssertionFailure() << name << " is a tab behind another";
    return ::testing::AssertionSuccess();
}

bool toldSomewhere(const std::string& text) {
    for (const Toasts::Entry& t : Toasts::entries())
        if ((t.title + "\n" + t.text).find(text) != std::string::npos) return true;
    for (const auto& n : Notifications::instance().entries())
        if (n.message.find(text) != std::string::npos) return true;
    return false;
}

// Every window a case below may have opened, closed again.
void closePlannedWindows() {
    GUIManager& g = gui();
    g.showSimulation = g.showErc = g.showCopilot = false;
    menuShellState().autoWireShown = false;
    for (const auto& d : g.documents().documents) d->showChecks = d->showLibrary = d->showProperties = d->showLayers = false;
    Toasts::clear();
    Notifications::instance().clear();
    shell().frames(3);
}

std::string boardCompanion(const char* title, const char* prefix) {
    return companionWindowName(title, prefix, *document(2));
}

} // namespace

TEST(ShellMenus, EveryEntryToAPartNotBuiltOpensAWindowOrSaysSo) {
    NEED_SHELL();
    Shell& s = shell();
    ASSERT_TRUE(document(1) && document(2)) << "the example project's sheet and board did not open";

    struct Case {
        const char* entry;                        // what the person uses
        int active;                               // 1 the sheet, 2 the board in front
        std::function<bool()> use;                // false: the entry could not be reached
        std::function<std::string()> window;      // the window that must show; empty: none
        const char* told;                         // what a toast or notification must say; null: nothing
        std::function<bool()> marked;             // the flag or check mark that must be on; null: none
    };
    auto menu = [&s](int m, const char* text) { return [&s, m, text] { return s.chooseMenuItem(m, text); }; };
    auto name = [](const char* n) { return [n] { return std::string(n); }; };
    const Case cases[] = {
        {"Simulation > SPICE Simulation Panel", 1, menu(4, " SPICE Simulation Panel"), name("###SimulationPanel"),
         nullptr, [] { return gui().showSimulation; }},
        {"F5", 2, [&s] { s.key(GLFW_KEY_F5); return true; }, name("###SimulationPanel"), nullptr,
         [] { return gui().showSimulation; }},
        {"Tools > Electrical Rules Check (ERC)", 1, menu(3, " Electrical Rules Check (ERC)"), name("###ErcPanel"),
         nullptr, [] { return gui().showErc; }},
        {"Tools > DFM & DRC Check Panel", 2, menu(3, " DFM & DRC Check Panel..."),
         [] { return boardCompanion("DFM & DRC Check", "DFM"); }, nullptr, [] { return document(2)->showChecks; }},
        {"board rail: Show DFM Check", 2, [&s] { return s.clickRailButton("DFM Check"); },
         [] { return boardCompanion("DFM & DRC Check", "DFM"); }, nullptr, [] { return document(2)->showChecks; }},
        {"Tools > Auto Wire", 1, menu(3, " Auto Wire"), name("###AutoWire"), nullptr,
         [] { return menuShellState().autoWireShown; }},
        {"View > Component Library", 1, menu(2, " Component Library"), name("###Library_Sch"), nullptr,
         [] { return gatherMenuState(gui()).componentLibraryShown; }},
        {"View > Properties", 2, menu(2, " Properties"), [] { return boardCompanion("Properties", "Properties"); },
         nullptr, [] { return gatherMenuState(gui()).propertiesShown; }},
        {"View > PCB Layers", 2, menu(2, " PCB Layers"), [] { return boardCompanion("Layers", "Layers"); }, nullptr,
         [] { return gatherMenuState(gui()).layersShown; }},
        {"View > AI Copilot Chat", 1, menu(2, " AI Copilot Chat"), name("AI Copilot Panel"), nullptr,
         [] { return gatherMenuState(gui()).copilotShown; }},
        {"Tools > Update Schematic to PCB, board already in step", 1,
         [&s, menu] {
             // A first update brings the board in step; the second has nothing to do.
             performMenuCommand(gui(), MenuCommand::UpdateSchematicToPcb,
                                gatherMenuState(gui(), true).updateBoards.at(0));
             s.frames(3);
             activate(1);
             Toasts::clear();
             return menu(3, " Update Schematic to PCB")();
         },
         name(""), "already in step with the schematic", nullptr},
        {"Tools > Fabrication Output, no checks built", 2, menu(3, " Fabrication Output..."),
         [] { return boardCompanion("DFM & DRC Check", "DFM"); }, "DFM checks are not built",
         [] { return document(2)->showChecks; }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        closePlannedWindows();
        activate(c.active);
        ASSERT_TRUE(c.use()) << "the entry was not on screen";
        s.frames(6);
        const std::string window = c.window();
        if (!window.empty()) {
            EXPECT_TRUE(windowShown(window));
        }
        if (c.told) {
            EXPECT_TRUE(toldSomewhere(c.told));
        }
        if (c.marked) {
            EXPECT_TRUE(c.marked()) << "the check mark does not say the window is open";
        }
        // Something shows for every entry.
        EXPECT_TRUE(!window.empty() || c.told);
    }

    // The floating ones opened at different places inside the editor area,
    // not over the project tree.
    const Dock::Rect editor = Dock::tree().nodeRect(gui().editorDockNode());
    std::vector<ImVec2> places;
    for (const char* n : {"###SimulationPanel", "###ErcPanel", "###AutoWire"}) {
        const ImGuiWindow* w = ImGui::FindWindowByName(n);
        ASSERT_NE(w, nullptr) << n;
        EXPECT_GE(w->Pos.x, editor.x) << n;
        EXPECT_GE(w->Pos.y, editor.y) << n;
        EXPECT_LE(w->Pos.x, editor.x + editor.w) << n;
        EXPECT_LE(w->Pos.y, editor.y + editor.h) << n;
        for (const ImVec2& p : places) EXPECT_FALSE(p.x == w->Pos.x && p.y == w->Pos.y) << n << " opened over another";
        places.push_back(w->Pos);
    }
    closePlannedWindows();
}

TEST(ShellMenus, EscapeClosesTheMenuAndTheNextClickOpensAnother) {
    NEED_SHELL();
    Shell& s = shell();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const MenuBarFrame bar = lastMenuBarFrame();
    const float y = bar.barY + bar.barHeight * 0.5f;
    auto menuShowing = [](const char* itemText) {
        for (const MenuBarFrame::Item& item : lastMenuBarFrame().items)
            if (item.label.find(itemText) != std::string::npos) return true;
        return false;
    };
    // For each pair: open the first menu with a click, close it with Escape,
    // then one click on the second menu's title opens it.
    struct Pair {
        int first, second;
        const char* secondItem;  // an item only the second menu has
    };
    for (const Pair p : {Pair{0, 1, " Undo"}, Pair{2, 3, " Auto Wire"}, Pair{3, 0, " Save As..."}}) {
        SCOPED_TRACE(p.secondItem);
        s.click(bar.barX + bar.menuX[static_cast<std::size_t>(p.first)] + 20.0f, y);
        ASSERT_EQ(g.OpenPopupStack.Size, 1) << "the first menu did not open";
        s.key(GLFW_KEY_ESCAPE);
        EXPECT_EQ(g.OpenPopupStack.Size, 0) << "Escape left the menu open";
        s.click(bar.barX + bar.menuX[static_cast<std::size_t>(p.second)] + 20.0f, y);
        EXPECT_EQ(g.OpenPopupStack.Size, 1) << "the click did not open the second menu";
        EXPECT_TRUE(menuShowing(p.secondItem));
        s.key(GLFW_KEY_ESCAPE);
        EXPECT_EQ(g.OpenPopupStack.Size, 0);
    }
    s.moveTo(900.0f, 700.0f);
}

TEST(ShellMenus, SaveAndSaveAsAskWithThePathPromptWithoutANativeDialog) {
    NEED_SHELL();
    Shell& s = shell();
    ::setenv("DV_NO_NATIVE_DIALOGS", "1", 1);
    DocumentManager& dm = gui().documents();
    dm.saveDialog = nativeSaveDialog;
    dm.newSchematic();
    s.frames(4);
    const std::shared_ptr<Document> sheet = dm.activeDocument();
    ASSERT_TRUE(sheet && sheet->untitled);
    dvtest::TempDir target;

    struct Case {
        const char* how;
        std::function<void()> ask;
        std::string typed;   // the path typed into the prompt
        std::string saved;   // where the file must land
    };
    const Case cases[] = {
        {"Ctrl+S on an untitled sheet", [&s] { s.key(GLFW_KEY_S, true); }, (target / "typed").string(),
         (target / "typed.schxml").string()},
        {"File > Save As...", [&s] { s.chooseMenuItem(0, " Save As..."); }, (target / "again.schxml").string(),
         (target / "again.schxml").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Notifications::instance().clear();
        c.ask();
        s.frames(3);
        const ImGuiWindow* prompt = ImGui::FindWindowByName("###PathPrompt");
        ASSERT_NE(prompt, nullptr) << "no path prompt was drawn";
        ASSERT_TRUE(prompt->Active) << "the path prompt is not open";
        EXPECT_FALSE(toldSomewhere("No file dialog is available"));
        // Replace the suggested path with the typed one and press Enter.
        s.key(GLFW_KEY_A, true);
        s.type(c.typed);
        s.key(GLFW_KEY_ENTER);
        s.frames(3);
        EXPECT_FALSE(ImGui::FindWindowByName("###PathPrompt")->Active) << "the prompt stayed open";
        EXPECT_TRUE(fs::is_regular_file(c.saved)) << c.saved;
        EXPECT_EQ(sheet->path, c.saved);
        EXPECT_FALSE(sheet->untitled);
        EXPECT_FALSE(sheet->modified);
        EXPECT_TRUE(toldSomewhere("Document saved successfully"));
    }
    dm.close(dm.activeIndex);
    ::unsetenv("DV_NO_NATIVE_DIALOGS");
    s.frames(2);
}

TEST(ShellMenus, DocumentStatusTextStartsBelowTheTabBar) {
    NEED_SHELL();
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        activate(type);
        const ImGuiWindow* doc = ImGui::FindWindowByName(documentWindowName(*document(type)).c_str());
        ASSERT_NE(doc, nullptr);
        const ImGuiTabBar* tabs = ImGui::GetCurrentContext()->TabBars.GetByKey(ImHashStr("##dock_tabs", 0, doc->ID));
        ASSERT_NE(tabs, nullptr) << "the document has no tab bar";
        // The canvas region, which holds the status text, is the document
        // window's child and begins under the tabs.
        const ImGuiWindow* canvas = nullptr;
        for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->ParentWindow == doc && (w->Flags & ImGuiWindowFlags_ChildWindow) && w->Active) canvas = w;
        ASSERT_NE(canvas, nullptr);
        EXPECT_GE(canvas->Pos.y, tabs->BarRect.Max.y);
        EXPECT_GT(canvas->DrawList->VtxBuffer.Size, 0) << "the status text is not drawn";
    }
}
