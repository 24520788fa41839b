#pragma once
// Polygon filling: splits contours (outer outlines, holes, crossing outlines)
// into triangles under a winding rule, with the GLU tessellator underneath.
// Needs no graphics context; safe on any thread (each call has its own
// tessellator).
#include <string>
#include <vector>

namespace platform {

struct TessPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Which areas are inside: Odd fills where a ray crosses an odd number of
// contours (a second contour inside the first is a hole, whatever its
// direction); NonZero fills where the signed crossings do not cancel (a
// contour inside another running the same way fills it).
enum class WindingRule { Odd, NonZero };

struct Tessellation {
    std::vector<TessPoint> triangles;  // three points per triangle, counter-clockwise
    std::string error;                 // empty on success
};

// Triangles covering the inside of the contours. Where contours cross, new
// points are made at the crossings. Contours of fewer than three points are
// left out; no contours (or only degenerate ones) give no triangles and no
// error. Triangles of zero area are left out; the others run
// counter-clockwise with y pointing up. Non-finite coordinates or a
// tessellator failure give no triangles and a message.
Tessellation tessellate(const std::vector<std::vector<TessPoint>>& contours, WindingRule rule);

} // namespace platform
