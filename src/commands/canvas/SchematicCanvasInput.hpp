#pragma once
// The input handler of the schematic canvas: keys and presses become
// selection changes, gestures (the editor's edit modes) and undo steps, and
// every gesture under way is handed to the handler of its mode. The canvas
// window calls the pointer part each frame while it is hovered or focused
// and no pan drag runs; the shell's shortcut pass calls the key part with
// the key-binding actions it resolved, while no text field takes the keys.
#include <functional>

#include "commands/canvas/CanvasPointerInput.hpp"
#include "design/SheetMath.hpp"
#include "schematic/GraphicHitTest.hpp"

class SchematicDocument;

// The canvas actions of one frame's keys.
struct SchematicCanvasKeys {
    bool escape = false;           // Escape went down (key repeat counts)
    bool copy = false, cut = false, paste = false;
    bool erase = false;            // "Edit: Delete", Delete or Backspace
    bool rotate = false;           // "View/Transform: Rotate" or the plain R of a rotatable selection
    bool alignHorizontal = false;  // "Edit: Align Horizontal"
    bool alignVertical = false;    // "Edit: Align Vertical"
    PointF nudge{};                // arrow keys of this frame: (0, -5) Up, (0, 5) Down, (-5, 0) Left, (5, 0) Right
    float rotationStepPreference = 90.f;
};

// Returns whether the keys did something (the shell then takes no other
// action of the same keys).
bool handleSchematicCanvasKeys(SchematicDocument& doc, const SchematicCanvasKeys& keys);

// What the canvas window does after the pointer part ran.
struct SchematicCanvasOutcome {
    bool openContextMenu = false;  // open "ComponentContextMenu"
    bool takeFocus = false;        // the canvas window takes the keyboard focus
    bool handCursor = false;
};

SchematicCanvasOutcome handleSchematicCanvasPointer(SchematicDocument& doc, const CanvasPointerInput& in,
                                                    const MeasureTextAt& measure, float gridStep);
