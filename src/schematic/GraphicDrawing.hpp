#pragma once
// The geometry and colour rules behind drawing the free drawing items of a
// sheet, board or footprint (GraphicItems) on a canvas: colours by layer and
// selection, widths, hatch lines, dashes, arcs, turned text and image boxes,
// and the cache of triangles that fill polygons. Screen units are pixels;
// colours are packed 0xAABBGGRR words (packColor).
#include "design/GraphicItems.hpp"
#include "design/SheetMath.hpp"
#include "platform/Tessellator.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CanvasView;

inline constexpr uint32_t kGraphicDefaultColour = 0xffc8c8c8u;   // a layer missing from the table
inline constexpr uint32_t kGraphicSelectionColour = 0xff00ff00u;
inline constexpr uint32_t kGraphicHandleFill = 0xffffffffu;
inline constexpr uint32_t kGraphicHandleBorder = 0xff000000u;
// Images carry no colour of their own: drawn untinted, their box in white.
inline constexpr uint32_t kGraphicImageColour = 0xffffffffu;
inline constexpr uint32_t kImageSelectionOutline = 0xffffc800u;
inline constexpr uint32_t kImageSelectionFill = 0x1cffc800u;
inline constexpr float kGraphicHatchSpacing = 8.f;
inline constexpr float kGraphicMinTextPixels = 4.f;
inline constexpr int32_t kBoardFrontCopper = 0;

struct ScreenSegment {
    PointF a, b;
};

// How a board layer shows: whether the table has it, whether it is visible,
// and its display colour.
struct LayerLook {
    bool present = false;
    bool visible = true;
    uint32_t colour = 0;
};

// The colour an item is drawn in, or nothing when it is not drawn. `look` is
// the look of the item's layer when a layer table applies (not for layer -2),
// null otherwise (then the item's own colour). A missing layer draws in the
// default grey, a hidden one not at all, even when selected.
std::optional<uint32_t> graphicStrokeColour(uint32_t own, const LayerLook* look, bool selected);
// thickness × zoom, 2 pixels more when selected, at least 1 pixel.
float graphicLineWidth(float thickness, float zoom, bool selected);
// With a layer table always the stroke colour; otherwise the own fill colour
// when its alpha is not 0, else the stroke colour.
uint32_t graphicFillColour(uint32_t fillColor, uint32_t stroke, bool layerTable);
// Whether fill style 0 still fills: only without a layer table and with a
// visible fill colour.
bool fillStyleZeroFills(uint32_t fillColor, bool layerTable);
// A line drawn dashed: its name begins with "AI Ratsnest|".
bool isRatsnestLineName(const std::string& name);

// Dashes from distance s to min(s + dash, length) for s = 0, dash + gap, ...
// Nothing when dash + gap is not positive.
std::vector<ScreenSegment> dashPieces(PointF a, PointF b, float dash, float gap);

// The part of the segment inside the box, or nothing.
std::optional<ScreenSegment> clipSegmentToBox(PointF a, PointF b, PointF boxMin, PointF boxMax);
// The part of the screen that is shown (the draw list's clip rectangle):
// hatch lines outside it are not made, so a hatched shape zoomed far beyond
// the window costs no more than one that fits.
struct ScreenClip {
    PointF min, max;
};

// 45-degree lines (down to the right) every `spacing` pixels across the box,
// clipped to it (and to `clip` when given).
std::vector<ScreenSegment> rectangleHatch(PointF boxMin, PointF boxMax, float spacing,
                                          const ScreenClip* clip = nullptr);
// 45-degree chords every `spacing` pixels across the disc; only those that
// pass through `clip` when given.
std::vector<ScreenSegment> circleHatch(PointF centre, float radius, float spacing, const ScreenClip* clip = nullptr);
// Horizontal lines every `spacing` pixels from the top of the polygon to its
// bottom, cut at its edges (crossings sorted, taken in pairs); only the rows
// within `clip` when given.
std::vector<ScreenSegment> polygonHatch(const std::vector<PointF>& points, float spacing,
                                        const ScreenClip* clip = nullptr);

// The screen polyline of an arc item: the arc through its three points with
// radius × zoom × |sweep| / 5 segments (16..200), or the straight line from
// start to end when the points are nearly collinear or the radius exceeds
// 10000.
std::vector<PointF> arcItemScreenPoints(const GraphicItems::Arc& arc, const CanvasView& view);

// The corners of a box of that size with its top-left corner at `topLeft`,
// turned by angleDeg about `pivot` (top-left, top-right, bottom-right,
// bottom-left).
std::array<PointF, 4> turnedBoxCorners(PointF topLeft, PointF size, float angleDeg, PointF pivot);
// The top-left corner of a text of that size justified about its anchor
// (0 start, 1 centre, 2 end on each axis).
PointF justifiedTextCorner(PointF anchor, PointF size, int32_t justifyH, int32_t justifyV);

// The screen corners of an image item: centre ± (w / 2, h / 2) turned by its
// angle (top-left, top-right, bottom-right, bottom-left); `turned` false
// gives the unturned box.
std::array<PointF, 4> imageScreenCorners(const GraphicItems::Image& image, const CanvasView& view, bool turned);

// Triangles (three points each, in the units of the points) filling one
// contour under the winding rule; `ok` false when the tessellator failed.
std::vector<PointF> tessellateFill(const std::vector<PointF>& points, platform::WindingRule rule, bool* ok = nullptr);

// What fills drawing polygons (their triangles, in whatever form the drawing
// wants them), kept between frames: a polygon's value is made again only when
// its points or winding rule change. Keyed by the store (or its owner) and
// the item id; interface thread only.
template <class Value>
class PolygonFillCache {
public:
    using Build = std::function<Value(const std::vector<PointF>& points, platform::WindingRule rule)>;

    explicit PolygonFillCache(Build build) : build_(std::move(build)) {}

    const Value& get(const void* owner, int32_t id, const std::vector<PointF>& points, platform::WindingRule rule,
                     uint64_t frame) {
        auto [it, inserted] = entries_.try_emplace(Key{owner, id});
        Entry& e = it->second;
        if (inserted || e.rule != rule || !samePoints(e.points, points)) {
            e.value = build_(points, rule);
            e.points = points;
            e.rule = rule;
            ++builds_;
        }
        e.lastUsed = frame;
        return e.value;
    }
    // Forgets the entries last asked for before frame - maxAge.
    void prune(uint64_t frame, uint64_t maxAge) {
        if (frame <= maxAge) return;
        std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed < frame - maxAge; });
    }
    // Forgets every entry of the owner (a store that goes away).
    void forget(const void* owner) {
        std::erase_if(entries_, [&](const auto& kv) { return kv.first.first == owner; });
    }
    size_t size() const { return entries_.size(); }
    // How many values the cache has made.
    uint64_t builds() const { return builds_; }

private:
    using Key = std::pair<const void*, int32_t>;
    struct Entry {
        std::vector<PointF> points;
        platform::WindingRule rule = platform::WindingRule::Odd;
        Value value{};
        uint64_t lastUsed = 0;
    };
    // Exactly equal, so a moved point always rebuilds.
    static bool samePoints(const std::vector<PointF>& a, const std::vector<PointF>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

    Build build_;
    std::map<Key, Entry> entries_;
    uint64_t builds_ = 0;
};
