#include "app/MenuModel.hpp"

#include "core/KeyCodes.hpp"

namespace {

using Kind = MenuEntry::Kind;

MenuEntry item(unsigned icon, const char* text, MenuCommand command, bool enabled = true, std::string shortcut = {}) {
    MenuEntry e;
    e.kind = Kind::Item;
    e.icon = icon ? iconUtf8(icon) : std::string();
    e.text = text;
    e.command = command;
    e.enabled = enabled;
    e.shortcut = std::move(shortcut);
    return e;
}

MenuEntry check(unsigned icon, const char* text, MenuCommand command, bool checked, bool enabled = true,
                std::string shortcut = {}) {
    MenuEntry e = item(icon, text, command, enabled, std::move(shortcut));
    e.checkable = true;
    e.checked = checked;
    return e;
}

MenuEntry submenu(unsigned icon, const char* text, std::vector<MenuEntry> children, bool enabled = true) {
    MenuEntry e;
    e.kind = Kind::Submenu;
    e.icon = icon ? iconUtf8(icon) : std::string();
    e.text = text;
    e.enabled = enabled;
    e.children = std::move(children);
    return e;
}

MenuEntry separator() {
    MenuEntry e;
    e.kind = Kind::Separator;
    return e;
}

MenuEntry separatorText(const char* text) {
    MenuEntry e;
    e.kind = Kind::SeparatorText;
    e.text = text;
    return e;
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void flattenInto(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>& out) {
    for (const MenuEntry& e : entries) {
        out.push_back(&e);
        if (e.kind == Kind::Submenu) flattenInto(e.children, out);
    }
}

} // namespace

std::string iconUtf8(unsigned int c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

KeyAction keyActionNamed(const std::string& name) {
    for (KeyAction a = 1; a <= kKeyActionCount; ++a)
        if (actionName(a) == name) return a;
    return 0;
}

std::string bindingShortcutText(const KeyBindings& bindings, const std::string& name) {
    const KeyAction action = keyActionNamed(name);
    if (action == 0) return {};
    return chordText(bindings.binding(action));
}

const std::vector<FixedShortcut>& fixedShortcuts() {
    // Ctrl+W closes the active document; Shift+B shows or hides the board's
    // zone manager. Neither has a key-binding action of its own.
    static const std::vector<FixedShortcut> table = {
        {MenuCommand::CloseDocument, KeyChord{keycode::letter('W'), true, false, false}},
        {MenuCommand::ToggleZoneManager, KeyChord{keycode::letter('B'), false, true, false}},
    };
    return table;
}

KeyChord fixedChordOf(MenuCommand command) {
    for (const FixedShortcut& f : fixedShortcuts())
        if (f.command == command) return f.chord;
    return {};
}

bool chordTakenByBinding(const KeyBindings& bindings, const KeyChord& chord) {
    if (chord.key == 0) return false;
    for (KeyAction a = 1; a <= kKeyActionCount; ++a)
        if (bindings.binding(a) == chord) return true;
    return false;
}

std::string fixedShortcutText(const KeyBindings& bindings, MenuCommand command) {
    const KeyChord chord = fixedChordOf(command);
    if (chord.key == 0 || chordTakenByBinding(bindings, chord)) return {};
    return chordText(chord);
}

bool fixedShortcutPressed(const KeyBindings& bindings, MenuCommand command, const KeyInput& in) {
    const KeyChord chord = fixedChordOf(command);
    if (chord.key == 0 || chordTakenByBinding(bindings, chord)) return false;
    const bool ctrl = in.ctrl() || (in.macBehaviour() && in.super());
    if (ctrl != chord.ctrl || in.shift() != chord.shift || in.alt() != chord.alt) return false;
    return in.pressed(chord.key, false);
}

const std::vector<MenuTitle>& menuTitles() {
    static const std::vector<MenuTitle> titles = {
        {iconUtf8(0xF15B), " File"},        {iconUtf8(0xF044), " Edit"},
        {iconUtf8(0xF2D2), " View"},        {iconUtf8(0xF7D9), " Tools"},
        {iconUtf8(0xF201), " Simulation"},  {iconUtf8(0xF013), " Preferences"},
        {iconUtf8(0xF059), " Help"},
    };
    return titles;
}

const char* sideBySideTooltip() {
    return "The sheet, the board and its 3D view side by side. A part picked in any of\n"
           "them is highlighted in the other two (Preferences > Workspace).";
}

MenuDef buildFileMenu(const MenuState& s, const KeyBindings& kb) {
    MenuDef m;
    m.icon = menuTitles()[0].icon;
    m.title = menuTitles()[0].title;
    auto bind = [&](const char* action) { return bindingShortcutText(kb, action); };

    m.entries.push_back(submenu(0xF067, " New",
                                {
                                    item(0xF65E, " New Project (.prjxml)...", MenuCommand::NewProject),
                                    item(0xF0E8, " New Assembly (.asmxml)...", MenuCommand::NewAssembly),
                                    separator(),
                                    item(0xF477, " New Schematic (.schxml)", MenuCommand::NewSchematic, true,
                                         bind("File: New")),
                                    item(0xF2DB, " New PCB (.pcbxml)", MenuCommand::NewPcb),
                                    item(0xF201, " New Simulation (.simxml)", MenuCommand::NewSimulation),
                                }));
    m.entries.push_back(separator());
    m.entries.push_back(item(0xF07C, " Open File...", MenuCommand::OpenFile, true, bind("File: Open File")));
    // The keyboard's "File: Open Project" opens the same project dialog.
    m.entries.push_back(
        item(0xF542, " Open Project (.prjxml)...", MenuCommand::OpenProject, true, bind("File: Open Project")));
    m.entries.push_back(item(0xF0E8, " Open Assembly (.asmxml)...", MenuCommand::OpenAssembly));
    m.entries.push_back(separator());
    {
        MenuEntry kicad = item(0, "KiCad Project (.kicad_pro, .pro)...", MenuCommand::ImportKicad);
        MenuEntry altium = item(0, "Altium Project (.PrjPcb, .SchDoc, .PcbDoc, .zip)...", MenuCommand::ImportAltium);
        MenuEntry outline = item(0, "CAD Outline (.svg / .dxf)...", MenuCommand::ImportOutline, s.pcbActive);
        m.entries.push_back(submenu(0xF56F, " Import", {kicad, altium, outline}));
    }
    m.entries.push_back(separator());
    m.entries.push_back(item(0xF0C7, " Save", MenuCommand::Save, s.documentActive, bind("File: Save")));
    m.entries.push_back(item(0xF0C7, " Save As...", MenuCommand::SaveAs, s.documentActive, bind("File: Save As")));
    m.entries.push_back(submenu(
        0xF56E, " Export",
        {
            item(0xF1C1, " Export Schematic to PDF...", MenuCommand::ExportSchematicPdf, s.schematicActive),
            item(0xF02F, " Print PCB to PDF (1:1)...", MenuCommand::PrintPcbPdf, s.pcbActive),
            // "File: Export" reaches the fabrication outputs from the keyboard.
            item(0xF275, " Fabrication Outputs (Gerber/Drill/BOM)...", MenuCommand::FabricationOutputs, s.pcbActive,
                 bind("File: Export")),
            separator(),
            item(0xF56E, " KiCad Project...", MenuCommand::ExportKicad, s.projectOpen),
            item(0xF56E, " Altium Designer Project...", MenuCommand::ExportAltium, s.projectOpen),
            item(0xF56E, " EasyEDA Project (Standard)...", MenuCommand::ExportEasyEda, s.projectOpen),
        }));
    m.entries.push_back(separator());
    // Ctrl+P belongs to "File: Open Project", so Page Settings shows no chord.
    m.entries.push_back(item(0xF15C, " Page Settings...", MenuCommand::PageSettings, s.schematicActive));
    m.entries.push_back(separator());
    m.entries.push_back(item(0xF00D, " Close Document", MenuCommand::CloseDocument, s.documentActive,
                             fixedShortcutText(kb, MenuCommand::CloseDocument)));
    m.entries.push_back(item(0xF52A, " Close Project", MenuCommand::CloseProject, true, bind("File: Close Project")));
    m.entries.push_back(item(0xF52A, " Close Assembly", MenuCommand::CloseAssembly, s.assemblyOpen));
    m.entries.push_back(separator());
    m.entries.push_back(item(0xF011, " Exit", MenuCommand::Exit));
    return m;
}

MenuDef buildEditMenu(const MenuState& s, const KeyBindings& kb) {
    MenuDef m;
    m.icon = menuTitles()[1].icon;
    m.title = menuTitles()[1].title;
    auto bind = [&](const char* action) { return bindingShortcutText(kb, action); };
    m.entries = {
        item(0xF0E2, " Undo", MenuCommand::Undo, s.undoAvailable, bind("Edit: Undo")),
        item(0xF01E, " Redo", MenuCommand::Redo, s.redoAvailable, bind("Edit: Redo")),
        separator(),
        item(0xF0C4, " Cut", MenuCommand::Cut, s.schematicActive, bind("Edit: Cut")),
        item(0xF0C5, " Copy", MenuCommand::Copy, s.schematicActive, bind("Edit: Copy")),
        item(0xF0EA, " Paste", MenuCommand::Paste, s.schematicActive, bind("Edit: Paste")),
        item(0xF1F8, " Delete", MenuCommand::Delete, s.schematicActive, bind("Edit: Delete")),
    };
    return m;
}

MenuDef buildViewMenu(const MenuState& s, const KeyBindings& kb) {
    MenuDef m;
    m.icon = menuTitles()[2].icon;
    m.title = menuTitles()[2].title;
    const bool anyDocument = s.openDocuments > 0;
    MenuEntry sideBySide = item(0xF0DB, " Schematic | PCB | 3D", MenuCommand::ViewsSideBySide, anyDocument);
    sideBySide.tooltip = sideBySideTooltip();
    m.entries = {
        check(0xF07B, " Project Structure", MenuCommand::ToggleProjectStructure, s.projectStructureShown),
        check(0xF0DB, " Editor Panel", MenuCommand::ToggleEditorPanel, s.editorPanelShown),
        check(0xF02D, " Component Library", MenuCommand::ToggleComponentLibrary, s.componentLibraryShown),
        check(0xF1DE, " Properties", MenuCommand::ToggleProperties, s.propertiesShown),
        check(0xF468, " Local Library Manager", MenuCommand::ToggleLibraryManager, s.libraryManagerShown),
        check(0xE000, " AI Copilot Chat", MenuCommand::ToggleCopilot, s.copilotShown),
        separatorText("PCB"),
        check(0xF5FD, " PCB Layers", MenuCommand::ToggleLayers, s.layersShown, s.pcbActive),
        check(0xF5FD, " Zone Manager", MenuCommand::ToggleZoneManager, s.pcbActive && s.zoneManagerShown, s.pcbActive,
              fixedShortcutText(kb, MenuCommand::ToggleZoneManager)),
        check(0xF546, " Design Rules", MenuCommand::ToggleDesignRules, s.pcbActive && s.designRulesShown, s.pcbActive),
        check(0xF0E7, " High-Speed Workbench", MenuCommand::ToggleHighSpeedWorkbench,
              s.pcbActive && s.highSpeedWorkbenchShown, s.pcbActive),
        check(0xF5DF, " Power Analyzer (DC IR drop)", MenuCommand::TogglePowerAnalyzer,
              s.pcbActive && s.powerAnalyzerShown, s.pcbActive),
        check(0xF21E, " Live Checks", MenuCommand::ToggleLiveChecks, s.liveChecksShown),
        separator(),
        check(0xF1B2, " 3D Viewer", MenuCommand::Toggle3DViewer, s.viewer3dShown, s.boardFor3dView,
              bindingShortcutText(kb, "3D View: Toggle 3D Viewer")),
        check(0xF0E8, " Assembly View", MenuCommand::ToggleAssemblyView, s.assemblyViewShown, s.assemblyOpen),
        sideBySide,
        item(0xF2D2, " Views as Tabs", MenuCommand::ViewsAsTabs, anyDocument),
        separator(),
        check(0xF3FD, " Performance HUD", MenuCommand::TogglePerformance, s.performanceShown),
    };
    return m;
}

MenuDef buildToolsMenu(const MenuState& s, const KeyBindings&) {
    MenuDef m;
    m.icon = menuTitles()[3].icon;
    m.title = menuTitles()[3].title;
    m.entries = {
        item(0xF14B, " Symbol Library Editor", MenuCommand::SymbolLibraryEditor),
        item(0xF2DB, " PCB Footprint Editor", MenuCommand::FootprintEditor),
        check(0xF24D, " Design Variants", MenuCommand::ToggleDesignVariants, s.designVariantsShown),
        check(0xF24D, " Repeat Channel Layout", MenuCommand::ToggleRepeatChannelLayout, s.repeatChannelLayoutShown),
        check(0xF1B3, " Design Blocks", MenuCommand::ToggleDesignBlocks, s.designBlocksShown),
        item(0xF0C7, " Save Selection as Design Block...", MenuCommand::SaveSelectionAsBlock),
        separator(),
        item(0xF542, " Auto Wire", MenuCommand::AutoWire, s.schematicActive && !s.autoWireRunning),
        separator(),
    };
    if (s.autoWireRunning) {
        MenuEntry status;
        status.kind = Kind::Status;
        status.icon = iconUtf8(0xF110);
        status.text = " Auto Wire working...";
        m.entries.push_back(status);
        m.entries.push_back(separator());
    }
    if (s.updateBoards.size() >= 2 && s.schematicActive) {
        std::vector<MenuEntry> boards;
        for (const std::string& board : s.updateBoards) {
            MenuEntry b;
            b.text = fileNameOf(board);
            b.command = MenuCommand::UpdateSchematicToPcb;
            b.argument = board;
            boards.push_back(b);
        }
        m.entries.push_back(submenu(0xF074, " Update Schematic to PCB...", std::move(boards)));
    } else {
        MenuEntry update = item(0xF074, " Update Schematic to PCB", MenuCommand::UpdateSchematicToPcb, s.schematicActive);
        if (s.updateBoards.size() == 1) update.argument = s.updateBoards.front();
        m.entries.push_back(update);
    }
    m.entries.push_back(separatorText("Checks & Output"));
    // No key opens the ERC panel, so its shortcut column stays empty.
    m.entries.push_back(item(0xF46C, " Electrical Rules Check (ERC)", MenuCommand::ShowErc, s.schematicActive));
    m.entries.push_back(item(0xF560, " DFM & DRC Check Panel...", MenuCommand::ShowDfmPanel, s.pcbActive));
    m.entries.push_back(item(0xF560, " Fabrication Output...", MenuCommand::FabricationOutput, s.pcbActive));
    m.entries.push_back(item(0xF06E, " Gerber Viewer...", MenuCommand::GerberViewer));
    return m;
}

std::vector<const MenuEntry*> flattenMenu(const MenuDef& menu) {
    std::vector<const MenuEntry*> out;
    flattenInto(menu.entries, out);
    return out;
}

const MenuEntry* findMenuEntry(const MenuDef& menu, const std::string& text) {
    for (const MenuEntry* e : flattenMenu(menu))
        if (e->text == text) return e;
    return nullptr;
}

const MenuEntry* findMenuCommand(const MenuDef& menu, MenuCommand command) {
    for (const MenuEntry* e : flattenMenu(menu))
        if (e->command == command && e->kind == Kind::Item) return e;
    return nullptr;
}
