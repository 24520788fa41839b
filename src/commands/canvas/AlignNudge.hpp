#pragma once
// Aligning and nudging the schematic selection: the align shortcuts, the
// arrow keys and the context menu's "Move" submenu. Each call that changes
// the sheet records exactly one undo step (components and attribute texts
// alike); one that changes nothing records none.
#include "design/SheetMath.hpp"

#include <cstdint>
#include <string>

struct AttributeKey;
struct CanvasEditor;
struct PlacedComponent;
class CommandHistory;
class SchematicSheet;
class WireList;

// Component align modes.
enum ComponentAlignMode : int32_t {
    AlignLeft = 2,     // x = minimum x
    AlignRight = 3,    // x = maximum x
    AlignCentreX = 4,  // x = mean x ("Edit: Align Vertical")
    AlignTop = 5,      // y = minimum y
    AlignBottom = 6,   // y = maximum y
    AlignCentreY = 7,  // y = mean y ("Edit: Align Horizontal")
};

// The sheet point an attribute text's offset is measured from: for a
// "PinName" of an existing pin the point (length - 5) along the pin (length
// 2.54 when unset), otherwise the component's position.
PointF attributeAnchor(const AttributeKey& key, const PlacedComponent& component);

// Lines up two or more selected components (one MoveCommand; attached wire
// ends follow). Returns whether a step was recorded.
bool alignComponents(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, CommandHistory& history,
                     int32_t mode);
// Lines up two or more selected attribute texts on their sheet positions:
// side "Left", "Right", "Top" or "Bottom". One undo step for all.
bool alignAttributes(CanvasEditor& editor, SchematicSheet& sheet, CommandHistory& history, const std::string& side);
// Moves the selected attribute texts (attribute edit mode) or else the
// selected components by (dx, dy), as one undo step.
bool nudgeSelection(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, CommandHistory& history, float dx,
                    float dy);

// The arrow keys' step, world units.
inline constexpr float kNudgeStep = 5.f;
