#pragma once
// Geometric questions about free drawing items (GraphicItems): which item
// lies under the pointer, whether a shape lies in or touches a selection
// band, and arcs flattened into point lists. Shared by the schematic, symbol,
// footprint and board canvases; nothing here changes the design.
//
// Coordinates are world units unless a name says screen. Pointer tolerances
// are given in screen pixels and divided by the view's zoom.
#include "design/GraphicItems.hpp"
#include "design/SheetMath.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CanvasView;

// A box selection's rectangle; its edges belong to it.
struct SelectionBand {
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
};

// Band tests. `crossing` true is the crossing rule (touching selects), false
// the window rule (only enclosed shapes are selected).
SelectionBand bandFromCorners(PointF a, PointF b);
bool pointInBand(const SelectionBand& band, PointF p);
// False for an empty list.
bool allPointsInBand(const SelectionBand& band, const std::vector<PointF>& points);
// Liang-Barsky clipping of the segment a-b against the band.
bool segmentMeetsBand(const SelectionBand& band, PointF a, PointF b);
// The closing segment counts only when `closed` and there are 3 points or more.
bool polylineMeetsBand(const SelectionBand& band, const std::vector<PointF>& points, bool closed);
bool polylineMatchesBand(bool crossing, const SelectionBand& band, const std::vector<PointF>& points, bool closed);
// Crossing: an edge meets the band, or the band's minimum corner lies inside.
bool polygonMatchesBand(bool crossing, const SelectionBand& band, const std::vector<PointF>& points);
// Crossing, outline only: the band must reach the circle's line, not lie
// wholly inside the circle.
bool circleMatchesBand(bool crossing, const SelectionBand& band, PointF centre, float radius, bool filled);
bool pointInPolygonEvenOdd(PointF p, const std::vector<PointF>& points);
// (a.x, a.y), (b.x, a.y), (b.x, b.y), (a.x, b.y).
std::array<PointF, 4> rectangleCornersOf(PointF a, PointF b);
inline bool floatGreater(float a, float b) { return a > b; }

// Inside when the cross products of every edge with the vector to the point
// are all negative or all not negative.
bool pointInQuad(PointF p, const std::array<PointF, 4>& corners);

// The circle through start, middle and end, with the sweep from the start
// that passes the middle point (radians, negative when it runs the other
// way). Nothing when twice the signed area of the three points is at most
// minDoubleArea in magnitude.
struct ArcCircle {
    PointF centre;
    float radius = 0.f;
    float startAngle = 0.f;
    float sweep = 0.f;
};
std::optional<ArcCircle> arcCircleThrough(PointF start, PointF middle, PointF end, float minDoubleArea);

// segments + 1 points from start through middle to end; nearly collinear
// points (twice the area below 1e-6) give the three points themselves.
std::vector<PointF> arcThroughPoints(PointF start, PointF middle, PointF end, int segments);
// segments + 1 points from the start point around the centre by sweepDeg.
std::vector<PointF> arcFromCentre(PointF centre, PointF start, float sweepDeg, int segments);

// The state of one board layer as the picks see it.
struct PickLayerState {
    bool visible = true;
    bool locked = false;
};
// A board's layer table: the state of a layer id, or nothing when the board
// has no such layer.
using PickLayerTable = std::function<std::optional<PickLayerState>(int32_t layer)>;

// Without a table every layer is allowed. Layer -2 always is; -1 when layer
// 0 or 31 exists, is visible and not locked; any other layer must exist, be
// visible and not be locked.
bool layerAllowsPick(const PickLayerTable* table, int32_t layer);

// What a board adds to a pick: its layer table, its active layer and whether
// its drawing items are shown at all.
struct GraphicPickBoard {
    PickLayerTable layers;
    int32_t activeLayer = -1;
    bool drawingItemsShown = true;
};

// The size in pixels of a text drawn at a pixel size, without wrapping.
using MeasureTextAt = std::function<PointF(const std::string& text, float pixelSize)>;

// The size of the interface font the schematic text boxes are scaled against.
inline constexpr float kInterfaceFontBaseSize = 13.f;
// Pointer tolerance of the picks, in pixels.
inline constexpr float kGraphicPickTolerancePx = 10.f;

// The screen box a text item is picked by (grown and justified on a board,
// at the anchor on a schematic), turned about its centre. Nothing when the
// text is drawn below 4 pixels.
std::optional<std::array<PointF, 4>> textPickQuad(const GraphicItems::Text& text, const CanvasView& view,
                                                  const MeasureTextAt& measure, bool board);

// The id of the drawing item under the pointer (world position), or -1.
// Kinds are tried texts, junctions, rectangles, polygons, circles, arcs,
// harnesses, lines, images, each in ascending id; dimensions never. With a
// board whose active layer is 0 or more, items on that layer (or -2) are
// tried first.
int32_t pickGraphic(PointF pointer, const GraphicItems& items, const CanvasView& view, const MeasureTextAt& measure,
                    const GraphicPickBoard* board = nullptr);
// The id of the dimension under the pointer (its offset line or midpoint), or -1.
int32_t pickDimension(PointF pointer, const GraphicItems& items, const CanvasView& view,
                      const GraphicPickBoard* board = nullptr);

// Whether the pointer (world) lies on the item within the tolerance (world).
bool pointHitsArc(PointF p, const GraphicItems::Arc& arc, float tolerance);
bool pointHitsImage(PointF p, const GraphicItems::Image& image, float tolerance);
