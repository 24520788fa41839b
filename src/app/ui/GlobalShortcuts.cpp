#include "app/ui/GlobalShortcuts.hpp"

#include <imgui.h>

#include "account/UserConfig.hpp"
#include "core/KeyCodes.hpp"
#include "app/MenuModel.hpp"
#include "core/Notifications.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/KeyMappingsView.hpp"
#include "app/ui/MenuActions.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"
#include "mechanical/ui/View3DWindow.hpp"
#include "pcb/PcbDocument.hpp"
#include "commands/canvas/ClipboardOperations.hpp"
#include "schematic/SchematicDocument.hpp"
#include "commands/canvas/SchematicCanvasInput.hpp"

namespace {

struct Keys {
    const KeyBindings& bindings;
    const KeyInput& input;
    bool operator()(const char* action) const {
        const KeyAction a = keyActionNamed(action);
        return a != 0 && bindings.isPressed(a, false, input);
    }
};

BoxF toBox(const BoardBox& b) { return BoxF{b[0], b[1], b[2], b[3]}; }

// A tool change drops every selection of the canvas (the board's older
// selection sets too) and its drag state.
void clearToolSelection(CanvasEditor& editor) {
    editor.clearSelection();
    editor.selectedFootprints.clear();
    editor.selectedTracks.clear();
    editor.selectedTrackPoints.clear();
    editor.dragState = CanvasEditor::DragNone;
}

// R alone with something rotatable selected rotates the selection (the
// canvas does that), so it is not the rectangle tool's key then. (This pass
// does not run while a text field takes the keys.)
bool rotateKeyPressed(const CanvasEditor& editor, const KeyInput& in) { return editor.rotateKeyPressed(in, false); }

// The first pressed row of a tool table that `skip` lets through, or -1.
template <typename Skip>
int chooseTool(const ToolTable& table, const Keys& pressed, Skip&& skip) {
    for (const auto& [action, tool] : table) {
        if (skip(action, tool)) continue;
        if (pressed(action.c_str())) return tool;
    }
    return -1;
}

void handleSchematicKeys(GUIManager& gui, SchematicDocument& sheet, const Keys& pressed) {
    using namespace ShellCommands;
    if (pressed("Edit: Undo")) undo(gui);
    if (pressed("Edit: Redo")) redo(gui);
    // The canvas's keys: clipboard, delete, rotate, align, nudge, Escape.
    const KeyInput& in = pressed.input;
    SchematicCanvasKeys keys;
    keys.escape = in.pressed(keycode::Escape, true);
    keys.cut = pressed("Edit: Cut");
    keys.copy = pressed("Edit: Copy");
    keys.paste = pressed("Edit: Paste");
    keys.erase = pressed("Edit: Delete") || in.pressed(keycode::Delete, false) || in.pressed(keycode::Backspace, false);
    keys.rotate = pressed("View/Transform: Rotate") || rotateKeyPressed(sheet.editor, in);
    keys.alignHorizontal = pressed("Edit: Align Horizontal");
    keys.alignVertical = pressed("Edit: Align Vertical");
    if (!in.ctrl() && !in.alt() && !in.super()) {
        if (in.pressed(keycode::UpArrow, true)) keys.nudge.y -= 5.f;
        if (in.pressed(keycode::DownArrow, true)) keys.nudge.y += 5.f;
        if (in.pressed(keycode::LeftArrow, true)) keys.nudge.x -= 5.f;
        if (in.pressed(keycode::RightArrow, true)) keys.nudge.x += 5.f;
    }
    keys.rotationStepPreference = UserConfig::instance().rotationStepDeg;
    handleSchematicCanvasKeys(sheet, keys);
    if (pressed("View: Fit to Screen")) sheet.view.fitSheet(sheet.sheet, sheet.wires);
    if (pressed("View: Zoom to Selection")) sheet.view.zoomToSelection(sheet.editor, sheet.sheet, sheet.wires);
    if (pressed("Simulation: Run") && sheet.isSimulation())
        Notifications::instance().push("Simulation runs are not built into this version yet", 2);

    const bool rotate = rotateKeyPressed(sheet.editor, pressed.input);
    const int tool = chooseTool(schematicToolTable(), pressed, [&](const std::string& action, int t) {
        if (action == "Schematic: Place Rectangle" && rotate) return true;
        return t == 13 && !sheet.isSimulation();
    });
    if (tool >= 0) {
        sheet.tool = tool;
        clearToolSelection(sheet.editor);
    }
}

void handleBoardKeys(GUIManager& gui, PcbDocument& board, const Keys& pressed) {
    using namespace ShellCommands;
    if (pressed("Edit: Undo")) board.undo();
    if (pressed("Edit: Redo")) board.redo();
    if (pressed("PCB: Toggle DRC")) board.showChecks = !board.showChecks;
    if (pressed("View: Zoom to Selection")) {
        const BoardBox box = board.selectionBox();
        if (box[2] >= box[0]) board.view.fitRect(toBox(box), 0.25f);
    }
    if (fixedShortcutPressed(pressed.bindings, MenuCommand::ToggleZoneManager, pressed.input))
        board.showZoneManager = !board.showZoneManager;
    if (pressed("File: Export")) requestFabricationOutputs(menuShellState().fabricationGate, gui.documents().activeDocument());

    const bool routing = board.tool == 2 && board.routedTrackId != -1;
    if (!routing) {
        int layer = -1;
        bool chosen = true;
        if (pressed("PCB: Switch Layer"))
            layer = board.oppositeOuterLayer(board.activeLayer);
        else if (pressed("PCB: Next Copper Layer"))
            layer = board.stepCopperLayer(board.activeLayer, 1);
        else if (pressed("PCB: Previous Copper Layer"))
            layer = board.stepCopperLayer(board.activeLayer, -1);
        else if (pressed("PCB: Top Layer (F.Cu)"))
            layer = 0;
        else if (pressed("PCB: Bottom Layer (B.Cu)"))
            layer = 31;
        else
            chosen = false;
        if (!chosen && pressed("PCB: Via to Layer...")) board.viaToLayerRequest = true;
        if (chosen && layer >= 0) {
            board.activeLayer = layer;
            if (const BoardLayer* l = board.layers.find(layer)) board.setStatusMessage("Active layer: " + l->name);
        }
    }

    const bool rotate = rotateKeyPressed(board.editor, pressed.input);
    const int tool = chooseTool(boardToolTable(), pressed, [&](const std::string& action, int t) {
        if (action == "Schematic: Place Rectangle" && rotate) return true;
        return t == 3 && routing;  // the router places its own via
    });
    if (tool >= 0) {
        board.tool = tool;
        clearToolSelection(board.editor);
    }
}

} // namespace

const ToolTable& schematicToolTable() {
    static const ToolTable table = {
        {"Schematic: Place Wire", 1},      {"Schematic: Place Net Label", 2}, {"Schematic: Place No-Connect Flag", 15},
        {"Simulation: Add Probe", 13},     {"Schematic: Place GND", 11},      {"Schematic: Place Power Port", 12},
        {"Schematic: Place Line", 4},      {"Schematic: Place Rectangle", 5}, {"Schematic: Place Circle", 6},
        {"Schematic: Place Arc", 7},       {"Schematic: Place Polygon", 8},   {"Schematic: Place Junction", 9},
        {"Schematic: Place Net Harness", 10}, {"Schematic: Place Text", 3},
    };
    return table;
}

const ToolTable& boardToolTable() {
    static const ToolTable table = {
        {"PCB: Place Footprint", 1},       {"PCB: Place Track", 2},          {"PCB: Place Via", 3},
        {"PCB: Place Mounting Hole", 4},   {"Schematic: Place Line", 5},     {"Schematic: Place Rectangle", 6},
        {"Schematic: Place Circle", 7},    {"Schematic: Place Arc", 8},      {"PCB: Draw Polygon", 9},
        {"Schematic: Place Text", 10},     {"PCB: Measure", 11},
    };
    return table;
}

void runGlobalShortcuts(GUIManager& gui, const KeyInput& input, bool keyboardCaptured) {
    using namespace ShellCommands;
    if (keyboardCaptured) return;
    const KeyBindings& bindings = KeyBindings::instance();
    const Keys pressed{bindings, input};
    DocumentManager& docs = gui.documents();
    const std::shared_ptr<Document> doc = docs.activeDocument();

    if (pressed("File: New")) {
        docs.newSchematic();
        Notifications::instance().push("Created new schematic file", 1);
    }
    if (pressed("File: Open File")) openFile(gui);
    if (pressed("File: Open Project")) openProject(gui);
    if (pressed("File: Close Project")) closeProject(gui);
    // The simulation panel opens whatever is active, as its menu entry does.
    if (pressed("Simulation: Run") || pressed("Simulation: Setup Profile")) gui.showSimulation = true;
    if (!doc) return;

    if (pressed("File: Save")) save(gui, false);
    if (pressed("File: Save As")) save(gui, true);
    if (fixedShortcutPressed(bindings, MenuCommand::CloseDocument, input)) closeDocument(gui);
    if (pressed("View: Toggle Unit (mm/mil)")) {
        UserConfig& config = UserConfig::instance();
        config.useMilUnit = !config.useMilUnit;
        config.save();
    }
    if (pressed("AI: Toggle Copilot Panel")) gui.showCopilot = !gui.showCopilot;
    if (pressed("Edit: Properties")) doc->showProperties = true;
    if (pressed("View: Toggle Grid")) setGridShown(!isGridShown());
    if (pressed("View: Toggle Crosshair")) setCrosshairShown(!isCrosshairShown());

    auto board = std::dynamic_pointer_cast<PcbDocument>(doc);
    auto sheet = std::dynamic_pointer_cast<SchematicDocument>(doc);
    if (pressed("View: Fit to Screen") && board) board->view.fitRect(toBox(board->contentBox()), 0.05f);
    if (pressed("View: Zoom 100%")) {
        if (sheet)
            sheet->view.setZoom(1.0f);
        else if (board)
            board->view.setZoom(1.0f);
    }
    if (pressed("3D View: Toggle 3D Viewer") && boardFor3dView(gui)) {
        bool* shown = viewer3DOpenFlag();
        *shown = !*shown;
    }
    if (pressed("3D View: Reset Camera")) request3dCameraReset();

    if (sheet && doc->documentType() == 1)
        handleSchematicKeys(gui, *sheet, pressed);
    else if (board && doc->documentType() == 2)
        handleBoardKeys(gui, *board, pressed);
}

void GUIManager::handleGlobalShortcuts() {
    if (!ImGui::GetCurrentContext()) return;
    runGlobalShortcuts(*this, ImGuiKeyInput(), ImGui::GetIO().WantCaptureKeyboard);
}
