#pragma once
// The geometry of the library preview: the box a footprint is drawn into,
// its content bounds and scale, the outlines of its pad shapes and the
// colours by layer. Pure; the drawing is in ui/LibraryPreview.
#include "core/PlaneGeometry.hpp"
#include "library/KicadFootprintData.hpp"

#include <array>
#include <cstdint>
#include <vector>

// Colours of the footprint preview (packed, red in the lowest byte).
uint32_t footprintPreviewBackground();  // 30, 30, 35
uint32_t footprintPreviewBorder();      // 80, 80, 80
uint32_t footprintPreviewCross();       // 100, 100, 100, alpha 100
uint32_t footprintPreviewPadColour();   // 180, 40, 40
// A drawing item's colour by its layer: front copper (0), back copper (31),
// silkscreen (35, 36), fabrication (39, 40), board edge (44), anything else.
uint32_t footprintLayerColour(int layer);

// The side of the symbol preview square for an available width: at least 150.
float symbolPreviewSide(float availableWidth);
// The height of the footprint preview box for its width: 0.75 w, at least 200.
float footprintPreviewHeight(float width);

struct FootprintBounds {
    Vec2f min;
    Vec2f max;
};
// The drawn content in footprint units: pads by their centre +- half their
// diagonal, lines by their ends, circles and arcs by centre +- radius,
// polygons by their points, texts by their position; (-2, -2)..(2, 2) for a
// footprint with neither pads nor graphics.
FootprintBounds footprintPreviewBounds(const KicadData::FootprintData& footprint);

// Footprint units to the screen inside a box: the content's middle at the box
// centre, filling 70 % of the box (extents below 0.1 count as 1).
struct FootprintPreviewFrame {
    Vec2f boxCentre;
    Vec2f contentCentre;
    float scale = 1.f;  // pixels per footprint unit

    Vec2f map(Vec2f q) const { return boxCentre + (q - contentCentre) * scale; }
};
FootprintPreviewFrame footprintPreviewFrame(const FootprintBounds& bounds, Vec2f boxMin, Vec2f boxMax);

// The outline of a rounded-rectangle pad around its own centre, before its
// rotation: four quarter arcs of 9 points each (36 points) with corner
// radius min(w, h) * ratio; the four corners of the w x h rectangle when
// that radius is below 0.01.
std::vector<Vec2f> roundedRectPadOutline(float w, float h, float cornerRatio);

// The two centres of an oval pad's end caps around its own centre, before
// its rotation, on its long axis: ((w - h) / 2, 0) either side when w > h,
// else (0, (h - w) / 2) either side.
std::array<Vec2f, 2> ovalPadEnds(float w, float h);

// The path of an arc about `centre` starting at the direction of `start`,
// with radius |start - centre|, sweeping `sweepDeg` degrees (clockwise on a
// y-down screen for positive sweeps): segments + 1 points.
std::vector<Vec2f> footprintArcPath(Vec2f centre, Vec2f start, float sweepDeg, int segments = 64);

// A point of a pad's shape given relative to the pad's centre, placed and
// turned with the pad (rotatePointAround by the pad rotation).
Vec2f padShapePoint(const KicadData::PadData& pad, Vec2f local);
