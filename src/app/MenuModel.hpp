#pragma once
// The main menu bar's menus as data: every title and item with its icon,
// text, shortcut text, check mark and enable rule, built each frame by plain
// functions from a MenuState (what the rules read) and the key bindings
// (what the shortcut column shows). The interface draws the result and runs
// the chosen entry's command; tests walk it without a window.
//
// Shortcut texts follow one rule: a menu shows a chord only when pressing it
// reaches the item's operation. Items bound to a key-binding action show
// that action's current chord ("None" when unbound); a few items have a
// fixed chord that the global shortcut handler serves, shown only while no
// key-binding action has taken that chord.
#include <string>
#include <vector>

#include "core/KeyBindings.hpp"

enum class MenuCommand {
    None,
    // File
    NewProject, NewAssembly, NewSchematic, NewPcb, NewSimulation,
    OpenFile, OpenProject, OpenAssembly,
    ImportKicad, ImportAltium, ImportOutline,
    Save, SaveAs,
    ExportSchematicPdf, PrintPcbPdf, FabricationOutputs, ExportKicad, ExportAltium, ExportEasyEda,
    PageSettings, CloseDocument, CloseProject, CloseAssembly, Exit,
    // Edit
    Undo, Redo, Cut, Copy, Paste, Delete,
    // View
    ToggleProjectStructure, ToggleEditorPanel, ToggleComponentLibrary, ToggleProperties, ToggleLibraryManager,
    ToggleCopilot, ToggleLayers, ToggleZoneManager, ToggleDesignRules, ToggleHighSpeedWorkbench,
    TogglePowerAnalyzer, ToggleLiveChecks, Toggle3DViewer, ToggleAssemblyView, ViewsSideBySide, ViewsAsTabs,
    TogglePerformance,
    // Tools
    SymbolLibraryEditor, FootprintEditor, ToggleDesignVariants, ToggleRepeatChannelLayout, ToggleDesignBlocks,
    SaveSelectionAsBlock, AutoWire, UpdateSchematicToPcb, ShowErc, ShowDfmPanel, FabricationOutput, GerberViewer,
};

struct MenuEntry {
    enum class Kind { Item, Submenu, Separator, SeparatorText, Status };
    Kind kind = Kind::Item;
    std::string icon;      // UTF-8 of one icon-font character; empty for none
    std::string text;      // begins with a space after an icon
    std::string shortcut;  // empty: nothing in the shortcut column
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    MenuCommand command = MenuCommand::None;
    std::string argument;  // e.g. the board of an Update Schematic to PCB item
    std::string tooltip;
    std::vector<MenuEntry> children;  // Submenu only

    // What the interface shows: icon then text.
    std::string label() const { return icon + text; }
};

struct MenuDef {
    std::string icon;
    std::string title;  // begins with a space
    std::vector<MenuEntry> entries;
    std::string label() const { return icon + title; }
};

// What the enable rules and check marks read, gathered once per frame.
struct MenuState {
    // Document kinds of the active document (none active: all false).
    bool documentActive = false;
    bool schematicActive = false;
    bool pcbActive = false;
    bool simulationActive = false;
    int openDocuments = 0;
    bool assemblyOpen = false;
    bool projectOpen = false;      // the shell has an open project path
    bool undoAvailable = false;    // of the Edit target (schematic, else board)
    bool redoAvailable = false;
    bool autoWireRunning = false;
    bool boardFor3dView = false;   // a board the 3-D view can show
    // Boards offered by Update Schematic to PCB (see updateTargets in
    // SheetProjects.hpp).
    std::vector<std::string> updateBoards;
    // Check marks.
    bool projectStructureShown = false, editorPanelShown = false, componentLibraryShown = false,
         propertiesShown = false, libraryManagerShown = false, copilotShown = false;
    bool layersShown = false, zoneManagerShown = false, designRulesShown = false, highSpeedWorkbenchShown = false,
         powerAnalyzerShown = false, liveChecksShown = false;
    bool viewer3dShown = false, assemblyViewShown = false, performanceShown = false;
    bool designVariantsShown = false, repeatChannelLayoutShown = false, designBlocksShown = false;
};

// The icon character of a code point as UTF-8 (U+E000..U+F8FF and below).
std::string iconUtf8(unsigned int codePoint);

// The key-binding action of that display name; 0 when none has it.
KeyAction keyActionNamed(const std::string& name);
// The shortcut column text of a key-binding action: its current chord's
// text, "None" when it has no key.
std::string bindingShortcutText(const KeyBindings& bindings, const std::string& actionName);

// Chords served by the global shortcut handler without a key-binding action.
struct FixedShortcut {
    MenuCommand command;
    KeyChord chord;
};
const std::vector<FixedShortcut>& fixedShortcuts();
// The fixed chord of a command (unbound when it has none).
KeyChord fixedChordOf(MenuCommand command);
// True while some key-binding action has taken the chord; the fixed
// shortcut then yields to it and its text is not shown.
bool chordTakenByBinding(const KeyBindings& bindings, const KeyChord& chord);
// The text shown for a fixed shortcut: the chord's text, or empty while the
// chord is taken by a binding.
std::string fixedShortcutText(const KeyBindings& bindings, MenuCommand command);
// Whether a fixed shortcut was pressed (and not yielded to a binding).
bool fixedShortcutPressed(const KeyBindings& bindings, MenuCommand command, const KeyInput& input);

// The menus, left to right. Titles only (no entries) for the menus that
// other code draws (Simulation, Preferences, Help), for tests and layout.
MenuDef buildFileMenu(const MenuState& state, const KeyBindings& bindings);
MenuDef buildEditMenu(const MenuState& state, const KeyBindings& bindings);
MenuDef buildViewMenu(const MenuState& state, const KeyBindings& bindings);
MenuDef buildToolsMenu(const MenuState& state, const KeyBindings& bindings);

struct MenuTitle {
    std::string icon;
    std::string title;
};
// The seven menu titles in bar order (File .. Help).
const std::vector<MenuTitle>& menuTitles();

// The tooltip of View > Schematic | PCB | 3D.
const char* sideBySideTooltip();

// Every entry of a menu, depth first (submenus' children after them).
std::vector<const MenuEntry*> flattenMenu(const MenuDef& menu);
// The first entry whose label text (without icon) equals `text`; null when none.
const MenuEntry* findMenuEntry(const MenuDef& menu, const std::string& text);
// The first item carrying that command; null when none.
const MenuEntry* findMenuCommand(const MenuDef& menu, MenuCommand command);
