#pragma once
// Canvas overlays drawn every frame over the design: the dimension items of a
// board, the preview of the shape being placed, the measure tool's preview,
// the rubber band of a box selection and the preview of traced outline
// polygons. They only draw. Screen = origin + pan + world × zoom of the view;
// colours are 0xAABBGGRR words.
#include "design/SheetMath.hpp"

#include <cstdint>
#include <set>
#include <vector>

struct ImDrawList;
struct CanvasEditor;
class CanvasView;
class GraphicItems;

// Every dimension item in ascending id: extension lines, the dimension line
// with arrow heads, its length (in mils with `useMilUnit`, else millimetres)
// on a dark box, and handles at the measured points when selected.
void drawDimensionItems(ImDrawList* drawList, const CanvasView& view, const GraphicItems& items,
                        const std::set<int32_t>& selected, bool useMilUnit);
// The same in the user's display units.
void drawDimensionItems(ImDrawList* drawList, const CanvasView& view, const GraphicItems& items,
                        const std::set<int32_t>& selected);

// The shape being placed (edit mode 7) from its start to the mouse; nothing
// in any other mode. `layer` 44 (Edge.Cuts) fills a polygon preview lightly.
void drawShapePreview(ImDrawList* drawList, const CanvasView& view, const CanvasEditor& editor, int32_t layer,
                      uint32_t colour);

// The measure tool's preview for the candidate point (world): a snap marker
// when it snapped to a pad or via, the line from the first point, and once
// both points are placed the dimension as the mouse would set it with its
// length in millimetres.
void drawMeasurePreview(ImDrawList* drawList, const CanvasView& view, const CanvasEditor& editor, PointF point,
                        bool snapped);

// The rubber band while a box selection (edit mode 2) is dragged: from the
// press (dragStart) to the mouse. `leftDragging` is whether the left button
// is held and has moved at all since its press.
void drawSelectionBandOverlay(ImDrawList* drawList, const CanvasView& view, const CanvasEditor& editor,
                              bool leftDragging);
// The same, asking the interface whether the left button is being dragged.
void drawSelectionBandOverlay(ImDrawList* drawList, const CanvasView& view, const CanvasEditor& editor);

// One polygon of an outline preview and how it is filled (0 none, 1 solid,
// 2 hatched).
struct OutlinePreviewPolygon {
    std::vector<PointF> points;
    int32_t fillStyle = 0;
};
// Polygons in their own units drawn at point × scale + offset on the screen.
void drawOutlinePreview(ImDrawList* drawList, const std::vector<OutlinePreviewPolygon>& polygons, PointF offset,
                        float scale);
