#pragma once
// The handles of a selected drawing item and reshaping by dragging one (edit
// mode 8). Handle numbers by kind: line 0, 1 (end points); rectangle 0..3
// ((minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY)); circle 4 (the
// radius point right of the centre); text 5 (its size corner); arc 6, 7, 8
// (start, middle, end); polygon and harness 1000 + vertex index; dimension
// 2000, 2001 (its points) and 2002 (its dimension line); image 9..12 (its
// turned corners). Junctions have none.
//
// The drag reshapes the live item frame by frame; the release records the
// whole reshaping as one undo step (an image only when its size changed by
// more than 0.1), and a release that changed nothing records nothing.
#include "commands/DrawingItemCommands.hpp"
#include "commands/canvas/CanvasPointerInput.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/GraphicHitTest.hpp"

#include <cstdint>
#include <optional>

class CanvasView;
class CommandHistory;
class PcbDocument;

inline constexpr int32_t kHandleCircleRadius = 4;
inline constexpr int32_t kHandleTextSize = 5;
inline constexpr int32_t kHandleArcStart = 6;
inline constexpr int32_t kHandleImageFirst = 9;
inline constexpr int32_t kHandleImageLast = 12;
inline constexpr int32_t kHandleVertexBase = 1000;
inline constexpr int32_t kHandleDimensionFirst = 2000;
inline constexpr int32_t kHandleDimensionSecond = 2001;
inline constexpr int32_t kHandleDimensionLine = 2002;
// Screen radius of a handle, in pixels.
inline constexpr float kHandlePickPx = 6.f;

// (-(b.y - a.y), b.x - a.x) / |b - a|, or (0, 1) when |b - a| < 0.001.
PointF unitNormal(PointF a, PointF b);

// The handle of the item under the pointer (world units, tolerance in world
// units), or none. An item on a layer the table does not allow has none;
// `layers` null allows every layer. The text handle needs `measure` (the
// interface font's size of a text at a pixel size).
std::optional<int32_t> graphicHandleAt(const GraphicItems::ItemRef& item, PointF pointer, float tolerance,
                                       const PickLayerTable* layers, const MeasureTextAt& measure);

// The handle under the pointer among the selected drawing items (ascending
// id, the first hit wins; 6 pixels), with its item written to `itemId`; -1
// when none. With a board whose drawing items are hidden, -1 at once.
int32_t pickGraphicHandle(const CanvasEditor& editor, PointF pointer, GraphicItems& items, const CanvasView& view,
                          int32_t& itemId, const MeasureTextAt& measure, const GraphicPickBoard* board = nullptr);
// The same on a board's drawing items with the board's layer rule; without a
// document as on a sheet.
int32_t pickGraphicHandle(const CanvasEditor& editor, PointF pointer, GraphicItems& items, const CanvasView& view,
                          int32_t& itemId, const MeasureTextAt& measure, const PcbDocument* document);

// Reshapes the live item for the pointer by the editor's shapeHandle,
// against the copy taken at the press (shapeItemCopy) and dragStart.
void applyShapeHandle(const CanvasEditor& editor, PointF pointer, const GraphicItems::ItemRef& live);
// An image corner (handles 9..12): the opposite corner stays, each side at
// least 5, the rotation unchanged.
void resizeImageByCorner(const CanvasEditor& editor, PointF pointer, GraphicItems::Image& live);
// Records an image resize (ScaleGraphicsCommand) when the width or the
// height differs from the copy by more than 0.1; otherwise nothing.
void commitImageResize(const CanvasEditor& editor, GraphicItems& items, CommandHistory& history,
                       const GraphicItems::Image& live);
// Records the reshaping of any other kind as one step (ScaleGraphicsCommand
// from the copy to the live item) when the item's shape differs from the
// copy; returns whether a step was recorded.
bool commitShapeReshape(const CanvasEditor& editor, GraphicItems& items, CommandHistory& history);

// One frame of edit mode 8: the pointer is the unsnapped world position.
// While the left button is held the live item follows; on its release the
// step is recorded and the mode, shapeHandle and shapeItemId are reset.
void dragShapeHandle(CanvasEditor& editor, GraphicItems& items, CommandHistory& history,
                     const CanvasPointerInput& input);
