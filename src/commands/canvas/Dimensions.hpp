#pragma once
// The board's measure tool: two clicks fix the measured points, a third sets
// the dimension line's offset and adds a dimension item (one undo step). Also
// the length texts that dimensions and the measure preview show.
#include "commands/canvas/CanvasPointerInput.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/CanvasEditor.hpp"

#include <cstdint>
#include <string>

class CommandHistory;

inline constexpr uint32_t kDimensionItemColour = 0xFFF5F0F0u;

// A board length (mils) as millimetres: "%.2f mm".
std::string millimetreLabel(float mils);
// A dimension's length text in the display units: "%.1f mil" with mil units,
// otherwise the millimetres.
std::string dimensionLengthLabel(float mils, bool useMilUnit);

// The signed distance of `p` from the line through first and second (world
// units; positive on the side of unitNormal(first, second)).
float dimensionOffsetAt(PointF first, PointF second, PointF p);

// Starts the measure tool (board edit mode 10) with its first point placed.
void beginDimension(CanvasEditor& editor, PointF first);

// One frame of the measure tool. `point` is the candidate point (the board
// canvas snaps it to a pad centre or a via). On a click: step 0 takes the
// first point, step 1 the second (a second point on top of the first is not
// taken), step 2 adds the dimension item with the click's offset and returns
// to step 0, and ends edit mode 10.
void placeDimension(CanvasEditor& editor, GraphicItems& items, CommandHistory& history, PointF point, bool clicked);
