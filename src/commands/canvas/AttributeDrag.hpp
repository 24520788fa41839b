#pragma once
// Dragging the selected attribute texts (designator, value, pin names) of
// the component in attribute edit mode (edit mode 6). The texts follow the
// pointer in the component's own frame, so the labels of a turned component
// go where the pointer goes on the screen. The whole drag is one undo step.
#include "commands/canvas/CanvasPointerInput.hpp"
#include "design/SheetMath.hpp"

struct CanvasEditor;
class CommandHistory;
class SchematicSheet;

// The press that starts the drag: `dragStart` is the pointer, the origins
// are the offsets of the selected attribute texts that exist, and mode 6
// begins.
void beginAttributeDrag(CanvasEditor& editor, SchematicSheet& sheet, PointF pointer);

// One frame. Once the button has moved past the drag threshold every
// selected text with an origin sits at its origin plus the grid-snapped
// pointer offset, turned into its component's frame. At the release the
// texts that moved (squared distance above 0.000001) are one undo step of
// ModifyAttributeCommands whose after state marks them placed by hand; texts
// back at their origin are left exactly as they were and nothing is
// recorded for them. The mode returns to 0 and the origins are emptied.
void dragAttributeTexts(CanvasEditor& editor, SchematicSheet& sheet, CommandHistory& history,
                        const CanvasPointerInput& input);
