// The menus as data: every entry with its icon and text, the enable rules,
// and shortcut texts that only show chords which reach the entry.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/KeyCodes.hpp"
#include "app/MenuBarLayout.hpp"
#include "app/MenuModel.hpp"

namespace {

KeyBindings defaults() {
    KeyBindings kb;
    kb.resetToDefaults();
    return kb;
}

struct Expected {
    unsigned icon;  // 0: no icon
    const char* text;
};

void expectEntries(const MenuDef& menu, const std::vector<Expected>& expected) {
    std::vector<const MenuEntry*> items;
    for (const MenuEntry* e : flattenMenu(menu))
        if (e->kind == MenuEntry::Kind::Item || e->kind == MenuEntry::Kind::Submenu) items.push_back(e);
    ASSERT_EQ(items.size(), expected.size()) << menu.title;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items[i]->text, expected[i].text) << menu.title << " #" << i;
        EXPECT_EQ(items[i]->icon, expected[i].icon ? iconUtf8(expected[i].icon) : std::string()) << expected[i].text;
    }
}

MenuState allOn() {
    MenuState s;
    s.documentActive = s.schematicActive = true;
    s.openDocuments = 2;
    s.assemblyOpen = s.projectOpen = s.undoAvailable = s.redoAvailable = true;
    s.boardFor3dView = true;
    return s;
}

} // namespace

TEST(MenuModel, TitlesAndEveryEntryWithItsIconInOrder) {
    const KeyBindings kb = defaults();
    const std::vector<std::pair<unsigned, const char*>> titles = {
        {0xF15B, " File"}, {0xF044, " Edit"}, {0xF2D2, " View"}, {0xF7D9, " Tools"},
        {0xF201, " Simulation"}, {0xF013, " Preferences"}, {0xF059, " Help"}};
    ASSERT_EQ(menuTitles().size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(menuTitles()[i].icon, iconUtf8(titles[i].first));
        EXPECT_EQ(menuTitles()[i].title, titles[i].second);
    }
    const MenuState s = allOn();
    expectEntries(buildFileMenu(s, kb),
                  {{0xF067, " New"},
                   {0xF65E, " New Project (.prjxml)..."},
                   {0xF0E8, " New Assembly (.asmxml)..."},
                   {0xF477, " New Schematic (.schxml)"},
                   {0xF2DB, " New PCB (.pcbxml)"},
                   {0xF201, " New Simulation (.simxml)"},
                   {0xF07C, " Open File..."},
                   {0xF542, " Open Project (.prjxml)..."},
                   {0xF0E8, " Open Assembly (.asmxml)..."},
                   {0xF56F, " Import"},
                   {0, "KiCad Project (.kicad_pro, .pro)..."},
                   {0, "Altium Project (.PrjPcb, .SchDoc, .PcbDoc, .zip)..."},
                   {0, "CAD Outline (.svg / .dxf)..."},
                   {0xF0C7, " Save"},
                   {0xF0C7, " Save As..."},
                   {0xF56E, " Export"},
                   {0xF1C1, " Export Schematic to PDF..."},
                   {0xF02F, " Print PCB to PDF (1:1)..."},
                   {0xF275, " Fabrication Outputs (Gerber/Drill/BOM)..."},
                   {0xF56E, " KiCad Project..."},
                   {0xF56E, " Altium Designer Project..."},
                   {0xF56E, " EasyEDA Project (Standard)..."},
                   {0xF15C, " Page Settings..."},
                   {0xF00D, " Close Document"},
                   {0xF52A, " Close Project"},
                   {0xF52A, " Close Assembly"},
                   {0xF011, " Exit"}});
    expectEntries(buildEditMenu(s, kb), {{0xF0E2, " Undo"},
                                         {0xF01E, " Redo"},
                                         {0xF0C4, " Cut"},
                                         {0xF0C5, " Copy"},
                                         {0xF0EA, " Paste"},
                                         {0xF1F8, " Delete"}});
    expectEntries(buildViewMenu(s, kb), {{0xF07B, " Project Structure"},
                                         {0xF0DB, " Editor Panel"},
                                         {0xF02D, " Component Library"},
                                         {0xF1DE, " Properties"},
                                         {0xF468, " Local Library Manager"},
                                         {0xE000, " AI Copilot Chat"},
                                         {0xF5FD, " PCB Layers"},
                                         {0xF5FD, " Zone Manager"},
                                         {0xF546, " Design Rules"},
                                         {0xF0E7, " High-Speed Workbench"},
                                         {0xF5DF, " Power Analyzer (DC IR drop)"},
                                         {0xF21E, " Live Checks"},
                                         {0xF1B2, " 3D Viewer"},
                                         {0xF0E8, " Assembly View"},
                                         {0xF0DB, " Schematic | PCB | 3D"},
                                         {0xF2D2, " Views as Tabs"},
                                         {0xF3FD, " Performance HUD"}});
    expectEntries(buildToolsMenu(s, kb), {{0xF14B, " Symbol Library Editor"},
                                          {0xF2DB, " PCB Footprint Editor"},
                                          {0xF24D, " Design Variants"},
                                          {0xF24D, " Repeat Channel Layout"},
                                          {0xF1B3, " Design Blocks"},
                                          {0xF0C7, " Save Selection as Design Block..."},
                                          {0xF542, " Auto Wire"},
                                          {0xF074, " Update Schematic to PCB"},
                                          {0xF46C, " Electrical Rules Check (ERC)"},
                                          {0xF560, " DFM & DRC Check Panel..."},
                                          {0xF560, " Fabrication Output..."},
                                          {0xF06E, " Gerber Viewer..."}});
    // Section headings of View and Tools.
    const MenuDef view = buildViewMenu(s, kb);
    ASSERT_NE(findMenuEntry(view, "PCB"), nullptr);
    EXPECT_EQ(findMenuEntry(view, "PCB")->kind, MenuEntry::Kind::SeparatorText);
    EXPECT_EQ(findMenuEntry(buildToolsMenu(s, kb), "Checks & Output")->kind, MenuEntry::Kind::SeparatorText);
    EXPECT_EQ(findMenuEntry(view, " Schematic | PCB | 3D")->tooltip, sideBySideTooltip());
}

TEST(MenuModel, EnableRulesFollowTheDocumentKind) {
    const KeyBindings kb = defaults();
    struct Case {
        const char* name;
        MenuState state;
    };
    MenuState none;
    MenuState sheet;
    sheet.documentActive = sheet.schematicActive = true;
    sheet.openDocuments = 1;
    MenuState board;
    board.documentActive = board.pcbActive = board.boardFor3dView = true;
    board.openDocuments = 1;
    board.undoAvailable = true;

    // command -> enabled with {no document, schematic, board}
    const std::vector<std::tuple<MenuCommand, bool, bool, bool>> rules = {
        {MenuCommand::NewSchematic, true, true, true},        {MenuCommand::OpenFile, true, true, true},
        {MenuCommand::Save, false, true, true},               {MenuCommand::SaveAs, false, true, true},
        {MenuCommand::ImportOutline, false, false, true},     {MenuCommand::ExportSchematicPdf, false, true, false},
        {MenuCommand::PrintPcbPdf, false, false, true},       {MenuCommand::FabricationOutputs, false, false, true},
        {MenuCommand::PageSettings, false, true, false},      {MenuCommand::CloseDocument, false, true, true},
        {MenuCommand::CloseProject, true, true, true},        {MenuCommand::CloseAssembly, false, false, false},
        {MenuCommand::ExportKicad, false, false, false},      {MenuCommand::Exit, true, true, true},
        {MenuCommand::Undo, false, false, true},              {MenuCommand::Redo, false, false, false},
        {MenuCommand::Cut, false, true, false},               {MenuCommand::Paste, false, true, false},
        {MenuCommand::Delete, false, true, false},            {MenuCommand::ToggleLayers, false, false, true},
        {MenuCommand::ToggleZoneManager, false, false, true}, {MenuCommand::ToggleLiveChecks, true, true, true},
        {MenuCommand::Toggle3DViewer, false, false, true},    {MenuCommand::ToggleAssemblyView, false, false, false},
        {MenuCommand::ViewsSideBySide, false, true, true},    {MenuCommand::AutoWire, false, true, false},
        {MenuCommand::UpdateSchematicToPcb, false, true, false}, {MenuCommand::ShowErc, false, true, false},
        {MenuCommand::ShowDfmPanel, false, false, true},      {MenuCommand::FabricationOutput, false, false, true},
        {MenuCommand::GerberViewer, true, true, true},        {MenuCommand::SymbolLibraryEditor, true, true, true},
    };
    const MenuState* states[3] = {&none, &sheet, &board};
    for (int k = 0; k < 3; ++k) {
        std::vector<MenuDef> menus = {buildFileMenu(*states[k], kb), buildEditMenu(*states[k], kb),
                                      buildViewMenu(*states[k], kb), buildToolsMenu(*states[k], kb)};
        for (const auto& [command, a, b, c] : rules) {
            const bool want[3] = {a, b, c};
            const MenuEntry* found = nullptr;
            for (const MenuDef& m : menus)
                if (!found) found = findMenuCommand(m, command);
            ASSERT_NE(found, nullptr) << static_cast<int>(command);
            EXPECT_EQ(found->enabled, want[k]) << found->text << " in state " << k;
        }
    }
    // A project or an assembly enables their items.
    MenuState withProject = none;
    withProject.projectOpen = withProject.assemblyOpen = true;
    EXPECT_TRUE(findMenuCommand(buildFileMenu(withProject, kb), MenuCommand::ExportEasyEda)->enabled);
    EXPECT_TRUE(findMenuCommand(buildFileMenu(withProject, kb), MenuCommand::CloseAssembly)->enabled);
    EXPECT_TRUE(findMenuCommand(buildViewMenu(withProject, kb), MenuCommand::ToggleAssemblyView)->enabled);
    // Board check marks read as unticked while no board is active.
    MenuState flagsWithoutBoard = sheet;
    flagsWithoutBoard.zoneManagerShown = flagsWithoutBoard.designRulesShown = true;
    EXPECT_FALSE(findMenuCommand(buildViewMenu(flagsWithoutBoard, kb), MenuCommand::ToggleZoneManager)->checked);
    EXPECT_FALSE(findMenuCommand(buildViewMenu(flagsWithoutBoard, kb), MenuCommand::ToggleDesignRules)->checked);
}

TEST(MenuModel, DefaultShortcutTexts) {
    const KeyBindings kb = defaults();
    const MenuState s = allOn();
    const std::vector<MenuDef> menus = {buildFileMenu(s, kb), buildEditMenu(s, kb), buildViewMenu(s, kb),
                                        buildToolsMenu(s, kb)};
    const std::vector<std::pair<MenuCommand, std::string>> expected = {
        {MenuCommand::NewSchematic, "Ctrl+N"},
        {MenuCommand::OpenFile, "Ctrl+O"},
        {MenuCommand::OpenProject, "Ctrl+P"},
        {MenuCommand::Save, "Ctrl+S"},
        {MenuCommand::SaveAs, "Ctrl+Shift+S"},
        {MenuCommand::FabricationOutputs, "Ctrl+Shift+E"},
        {MenuCommand::PageSettings, ""},  // Ctrl+P opens projects
        {MenuCommand::CloseDocument, "Ctrl+W"},
        {MenuCommand::CloseProject, "None"},
        {MenuCommand::Exit, ""},
        {MenuCommand::Undo, "Ctrl+Z"},
        {MenuCommand::Redo, "Ctrl+Y"},
        {MenuCommand::Cut, "Ctrl+X"},
        {MenuCommand::Copy, "Ctrl+C"},
        {MenuCommand::Paste, "Ctrl+V"},
        {MenuCommand::Delete, "Delete"},
        {MenuCommand::ToggleZoneManager, "Shift+B"},
        {MenuCommand::Toggle3DViewer, "3"},
        {MenuCommand::ShowErc, ""},  // no key opens the ERC panel
        {MenuCommand::FabricationOutput, ""},
    };
    for (const auto& [command, text] : expected) {
        const MenuEntry* e = nullptr;
        for (const MenuDef& m : menus)
            if (!e) e = findMenuCommand(m, command);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->shortcut, text) << e->text;
    }
}

// Every chord a menu shows belongs to exactly one key-binding action (the
// one whose key reaches the item) or is a fixed chord no action holds.
TEST(MenuModel, NoShownChordIsHeldByAnotherAction) {
    const KeyBindings kb = defaults();
    const MenuState s = allOn();
    for (const MenuDef& m : {buildFileMenu(s, kb), buildEditMenu(s, kb), buildViewMenu(s, kb), buildToolsMenu(s, kb)})
        for (const MenuEntry* e : flattenMenu(m)) {
            if (e->shortcut.empty() || e->shortcut == "None") continue;
            int holders = 0;
            for (KeyAction a = 1; a <= kKeyActionCount; ++a)
                if (chordText(kb.binding(a)) == e->shortcut) ++holders;
            const bool fixed = !fixedShortcutText(kb, e->command).empty();
            EXPECT_EQ(holders, fixed ? 0 : 1) << e->text << " shows " << e->shortcut;
        }
}

TEST(MenuModel, ShortcutTextsFollowRebindingAndFixedChordsYield) {
    KeyBindings kb = defaults();
    kb.setBinding(keyActionNamed("File: Save"), KeyChord{keycode::letter('S'), true, false, true});
    kb.setBinding(keyActionNamed("File: Close Project"), KeyChord{keycode::letter('Q'), true, true, false});
    MenuState s = allOn();
    EXPECT_EQ(findMenuCommand(buildFileMenu(s, kb), MenuCommand::Save)->shortcut, "Ctrl+Alt+S");
    EXPECT_EQ(findMenuCommand(buildFileMenu(s, kb), MenuCommand::CloseProject)->shortcut, "Ctrl+Shift+Q");

    // An action bound to Ctrl+W takes the chord: Close Document shows nothing
    // and the fixed shortcut no longer fires.
    struct CtrlW : KeyInput {
        bool pressed(int key, bool) const override { return key == keycode::letter('W'); }
        bool ctrl() const override { return true; }
        bool shift() const override { return false; }
        bool alt() const override { return false; }
    } ctrlW;
    EXPECT_TRUE(fixedShortcutPressed(kb, MenuCommand::CloseDocument, ctrlW));
    kb.setBinding(keyActionNamed("Edit: Move"), KeyChord{keycode::letter('W'), true, false, false});
    EXPECT_EQ(findMenuCommand(buildFileMenu(s, kb), MenuCommand::CloseDocument)->shortcut, "");
    EXPECT_FALSE(fixedShortcutPressed(kb, MenuCommand::CloseDocument, ctrlW));
}

TEST(MenuModel, ToolsMenuAutoWireStatusAndUpdateTargets) {
    const KeyBindings kb = defaults();
    MenuState s;
    s.documentActive = s.schematicActive = true;
    s.autoWireRunning = true;
    MenuDef tools = buildToolsMenu(s, kb);
    EXPECT_FALSE(findMenuCommand(tools, MenuCommand::AutoWire)->enabled);
    const MenuEntry* status = findMenuEntry(tools, " Auto Wire working...");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->kind, MenuEntry::Kind::Status);
    EXPECT_EQ(status->icon, iconUtf8(0xF110));

    s.autoWireRunning = false;
    s.updateBoards = {"/p/a/main.pcbxml", "/p/a/aux.pcbxml"};
    tools = buildToolsMenu(s, kb);
    EXPECT_EQ(findMenuEntry(tools, " Auto Wire working..."), nullptr);
    const MenuEntry* sub = findMenuEntry(tools, " Update Schematic to PCB...");
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->kind, MenuEntry::Kind::Submenu);
    ASSERT_EQ(sub->children.size(), 2u);
    EXPECT_EQ(sub->children[1].text, "aux.pcbxml");
    EXPECT_EQ(sub->children[1].argument, "/p/a/aux.pcbxml");
    EXPECT_EQ(sub->children[1].icon, "");

    // One board: the plain item carries it; without a schematic two boards
    // still give the plain, disabled item.
    s.updateBoards = {"/p/a/main.pcbxml"};
    EXPECT_EQ(findMenuCommand(buildToolsMenu(s, kb), MenuCommand::UpdateSchematicToPcb)->argument, "/p/a/main.pcbxml");
    s.schematicActive = false;
    s.updateBoards = {"/x.pcbxml", "/y.pcbxml"};
    const MenuDef plainTools = buildToolsMenu(s, kb);
    const MenuEntry* plain = findMenuEntry(plainTools, " Update Schematic to PCB");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->enabled);
    EXPECT_EQ(plain->argument, "");
}

TEST(MenuBarLayout, CaptionGivesWayInANarrowBar) {
    // Wide bar: product centred, document after the menus.
    CaptionLayout wide = captionLayout(1600, 500, 1300, 100, 40, 120);
    EXPECT_TRUE(wide.productShown);
    EXPECT_FLOAT_EQ(wide.productX, (1600 - 150) / 2.0f);
    EXPECT_FLOAT_EQ(wide.versionX, wide.productX + 110);
    EXPECT_TRUE(wide.documentShown);
    EXPECT_FLOAT_EQ(wide.documentX, 500);
    // The product would touch the menus: hidden; the document then may use
    // the space up to the account menu.
    CaptionLayout narrow = captionLayout(1000, 500, 700, 100, 40, 150);
    EXPECT_FALSE(narrow.productShown);
    EXPECT_TRUE(narrow.documentShown);
    // A document name that does not fit is not drawn.
    EXPECT_FALSE(captionLayout(1000, 500, 700, 100, 40, 200).documentShown);
    // The account menu sits right-aligned before the window buttons, never
    // over the menus.
    EXPECT_FLOAT_EQ(accountMenuX(1600, 100, 600), 1600 - 100 - 138 - 30);
    EXPECT_FLOAT_EQ(accountMenuX(700, 100, 600), 600);
}
