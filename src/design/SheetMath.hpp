#pragma once
// Plane geometry of the sheet model: points are the shared Vec2f, in sheet
// units; angles in degrees.
#include "core/PlaneGeometry.hpp"

#include <cmath>

using PointF = Vec2f;

// An angle brought into [0, 360) in bounded time, whatever its size; a value
// that is not finite becomes 0.
inline float normalizeAngle360(float a) {
    if (!std::isfinite(a)) return 0.f;
    float r = std::fmod(a, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r = 0.f;
    return r;
}

// rotatePointAround with the origin as centre.
inline PointF rotateAboutOrigin(PointF p, float angleDeg) { return rotatePointAround(p, angleDeg, PointF{}); }
