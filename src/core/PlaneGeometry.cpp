#include "core/PlaneGeometry.hpp"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

float toRadians(float deg) { return deg * kPi / 180.0f; }

} // namespace

Vec2f rotatePointAround(Vec2f point, float angleDeg, Vec2f centre) {
    const float theta = toRadians(angleDeg);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const Vec2f d = point - centre;
    return {centre.x + d.x * c - d.y * s, centre.y + d.y * c + d.x * s};
}

Vec2f rotateVector(Vec2f v, float angleDeg) {
    const float theta = toRadians(angleDeg);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return {c * v.x - s * v.y, c * v.y + s * v.x};
}

float distancePointToSegment(Vec2f point, Vec2f a, Vec2f b, Vec2f* closest) {
    const Vec2f d = b - a;
    const float lenSq = d.x * d.x + d.y * d.y;
    Vec2f nearest = a;
    if (lenSq != 0.0f) {
        const Vec2f ap = point - a;
        float t = (ap.x * d.x + ap.y * d.y) / lenSq;
        if (t < 0.0f) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
        nearest = a + d * t;
    }
    if (closest) *closest = nearest;
    const Vec2f diff = point - nearest;
    return std::sqrt(diff.x * diff.x + diff.y * diff.y);
}

bool intersectLines(Vec2f p, Vec2f u, Vec2f q, Vec2f v, Vec2f& out) {
    const float k = u.x * v.y - u.y * v.x;
    if (std::fabs(k) < 0.0001f) return false;
    const float t = ((q.x - p.x) * v.y - (q.y - p.y) * v.x) / k;
    out = p + u * t;
    return true;
}

bool samePolyline(const std::vector<Vec2f>& a, const std::vector<Vec2f>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Written as "not within" so that a NaN coordinate never matches.
        if (!(std::fabs(a[i].x - b[i].x) <= 0.001f)) return false;
        if (!(std::fabs(a[i].y - b[i].y) <= 0.001f)) return false;
    }
    return true;
}
