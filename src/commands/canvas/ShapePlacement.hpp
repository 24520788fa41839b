#pragma once
// Placing free drawing shapes with the drawing tools (edit mode 7) on a
// schematic sheet, a board or a library item: a press fixes the first point,
// further clicks complete the shape, and each finished shape becomes one
// drawing item added by one AddGraphicsCommand (one undo step).
#include "commands/DrawingItemCommands.hpp"
#include "commands/canvas/CanvasPointerInput.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/CanvasEditor.hpp"

#include <cstdint>
#include <memory>

class CanvasView;
class CommandHistory;
class PcbDocument;

// Width of every line-like shape the tools draw.
inline constexpr float kDrawnShapeWidth = 3.f;
// Screen radius within which a polygon click lands on a vertex already placed.
inline constexpr float kPolygonVertexSnapPx = 15.f;

// The colour a tool draws in: the given colour with full alpha when its alpha is 0.
uint32_t opaqueShapeColour(uint32_t colour);

// Where a click of a drawing tool lands: with a grid step above 0 the
// pointer rounded to the nearest multiple of the step on each axis (halves
// away from zero); otherwise the preference-snapped pointer.
PointF shapePointer(const CanvasPointerInput& input, float gridStep);

// Starts placing a shape of `shapeTool` (3 text .. 10 harness) at `start`:
// mode 7, vertices of an earlier, abandoned shape dropped.
void beginShapePlacement(CanvasEditor& editor, int32_t shapeTool, PointF start);
// Abandons the shape in progress (Escape): nothing is added, the mode and
// `tool` go back to 0.
void cancelShapePlacement(CanvasEditor& editor, int32_t& tool);

// An AddGraphicsCommand that adds the one polygon.
std::shared_ptr<AddGraphicsCommand> makeAddGraphicsCommand(GraphicItems& store, const GraphicItems::Polygon& polygon);

// The item a completing click at `pointer` makes for the shape in progress
// (not for the polygon, which is built from its vertices, nor for the arc's
// first click); none for codes outside 3..10.
std::optional<DrawingItemCopy> shapeItemFor(const CanvasEditor& editor, PointF pointer, int32_t layer,
                                            uint32_t colour);

// One frame of edit mode 7. `tool` is the caller's tool variable (the
// schematic's tool, the board's shapeTool); it becomes 0 when the gesture
// ends. The schematic passes layer 0, colour 0xFFFFFFFF and its grid step;
// a board its active layer, that layer's colour and grid step 0.
void placeShape(CanvasEditor& editor, GraphicItems& items, const CanvasView& view, CommandHistory& history,
                int32_t& tool, int32_t layer, uint32_t colour, float gridStep, const CanvasPointerInput& input);

// The board's drawing tools: the shape kind of a board tool (5 line, 6
// rectangle, 7 circle, 8 arc, 9 polygon, 10 text), or 0 for any other tool.
int32_t boardToolShape(int32_t boardTool);
// One frame of edit mode 7 on a board: the shape goes on the active layer in
// that layer's colour, without the tool's own grid; when the gesture ends the
// board's tool returns to select.
void placeBoardShape(CanvasEditor& editor, PcbDocument& board, const CanvasView& view,
                     const CanvasPointerInput& input);
