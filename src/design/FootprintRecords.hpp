#pragma once
// Pads, drawing items and 3-D model references of a footprint. The library
// footprints of the part libraries use the same records.
#include "core/PlaneGeometry.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One drawing item of a footprint: line, circle, arc, text or polygon. Also a
// custom pad's primitive and the designator and value texts. Local coordinates.
struct FootprintGraphic {
    enum Type : int32_t { Line = 0, Circle = 1, Arc = 2, Text = 3, Polygon = 4 };
    enum Role : int32_t { NoRole = 0, Reference = 1, Value = 2, UserText = 3 };

    int32_t type = Line;
    int32_t role = NoRole;
    Vec2f start;
    Vec2f end;
    Vec2f center;
    Vec2f pos;
    std::vector<Vec2f> points;
    bool filled = false;
    bool closed = true; // a polygon's last point joins its first (false for a curve)
    bool stroked = true; // carried from the library; not stored in the board file
    float radius = 0;
    float angle = 0;
    float thickness = 0.2f;
    float w = 1.0f;
    float h = 1.0f;
    int32_t layer = 0;
    std::string text;
    bool hide = false;
};

struct FootprintModel {
    std::string path;
    std::array<float, 3> offset{0, 0, 0};
    std::array<float, 3> scale{1, 1, 1};
    std::array<float, 3> rotation{0, 0, 0};
    bool show = true;
};

// One pad of a footprint, local coordinates. A library footprint's pads
// leave `net` empty.
struct FootprintPad {
    enum Shape : int32_t { Circle = 0, Rect = 1, Oval = 2, Trapezoid = 3, RoundRect = 4, Custom = 5 };

    std::string number;
    float x = 0, y = 0;
    float w = 0, h = 0;
    float rot = 0;
    std::string net;
    std::vector<int32_t> layers;
    int32_t shape = Rect;
    float rratio = 0.25f;
    float drill = 0;
    int32_t drillShape = 0;
    float drillSizeX = 0, drillSizeY = 0;
    float drillOffsetX = 0, drillOffsetY = 0;
    bool plated = true;
    std::vector<Vec2f> outline;
    std::vector<std::vector<Vec2f>> polygons;
    std::vector<FootprintGraphic> primitives;
    bool anchorRect = false;
    std::map<int32_t, std::pair<float, float>> sizeByLayer;
    std::map<int32_t, int32_t> shapeByLayer;
    std::optional<float> maskMargin;
    std::optional<float> pasteMargin;
    std::optional<float> clearance;
    std::optional<int32_t> zoneConnect;
};

inline bool operator==(const FootprintGraphic& a, const FootprintGraphic& b) {
    auto same = [](Vec2f p, Vec2f q) { return p.x == q.x && p.y == q.y; };
    if (a.points.size() != b.points.size()) return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (!same(a.points[i], b.points[i])) return false;
    return a.type == b.type && a.role == b.role && same(a.start, b.start) && same(a.end, b.end) &&
           same(a.center, b.center) && same(a.pos, b.pos) && a.filled == b.filled && a.closed == b.closed &&
           a.stroked == b.stroked &&
           a.radius == b.radius && a.angle == b.angle && a.thickness == b.thickness && a.w == b.w && a.h == b.h &&
           a.layer == b.layer && a.text == b.text && a.hide == b.hide;
}

inline bool operator==(const FootprintModel& a, const FootprintModel& b) {
    return a.path == b.path && a.offset == b.offset && a.scale == b.scale && a.rotation == b.rotation &&
           a.show == b.show;
}
