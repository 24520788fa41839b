#include "app/RobotGlyph.hpp"

#include <algorithm>
#include <cmath>

namespace {

float length(float x, float y) { return std::sqrt(x * x + y * y); }

float roundedBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(px - cx) - (hx - r);
    const float qy = std::fabs(py - cy) - (hy - r);
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float disc(float px, float py, float cx, float cy, float r) { return length(px - cx, py - cy) - r; }

float roundHalfAway(float v) { return v < 0.0f ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

} // namespace

float capsuleDistance(float px, float py, float ax, float ay, float bx, float by, float radius) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return length(px - (ax + t * dx), py - (ay + t * dy)) - radius;
}

float robotGlyphDistance(float x, float y) {
    float solid = roundedBox(x, y, 0.5f, 0.645f, 0.42f, 0.295f, 0.16f);
    solid = std::min(solid, roundedBox(x, y, 0.055f, 0.645f, 0.055f, 0.115f, 0.045f));
    solid = std::min(solid, roundedBox(x, y, 0.945f, 0.645f, 0.055f, 0.115f, 0.045f));
    solid = std::min(solid, capsuleDistance(x, y, 0.5f, 0.4f, 0.5f, 0.215f, 0.042f));
    solid = std::min(solid, capsuleDistance(x, y, 0.5f, 0.215f, 0.585f, 0.13f, 0.042f));
    solid = std::min(solid, disc(x, y, 0.645f, 0.09f, 0.09f));
    const float eyes = std::min(capsuleDistance(x, y, 0.335f, 0.585f, 0.335f, 0.705f, 0.072f),
                                capsuleDistance(x, y, 0.665f, 0.585f, 0.665f, 0.705f, 0.072f));
    return std::max(-eyes, solid);
}

RobotGlyphBake planRobotGlyph(float bakedSize, float sourceSize, float firstSourceSize, float density,
                              float bakedAscent, float offsetX, float offsetY) {
    RobotGlyphBake b;
    b.size = (sourceSize > 0.0f && firstSourceSize > 0.0f) ? bakedSize * (sourceSize / firstSourceSize) : bakedSize;
    b.advance = b.size;
    b.density = std::max(0.01f, density);
    b.bitmapSize = std::max(1, static_cast<int>(std::ceil(b.density * b.size)));
    const float k = firstSourceSize > 0.0f ? bakedSize / firstSourceSize : 1.0f;
    const float ox = std::floor(k * offsetX + 0.5f);
    const float oy = std::floor(k * offsetY + 0.5f);
    const float ascent = static_cast<float>(static_cast<int>(bakedAscent + 0.5f));
    const float top = roundHalfAway((ascent - 0.875f * b.size) * b.density) / b.density;
    const float span = static_cast<float>(b.bitmapSize) / b.density;
    b.x0 = ox;
    b.y0 = oy + top;
    b.x1 = ox + span;
    b.y1 = oy + top + span;
    return b;
}

std::vector<unsigned char> renderRobotGlyph(const RobotGlyphBake& bake) {
    const int n = std::max(1, bake.bitmapSize);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(n) * n);
    const float u = 1.0f / (std::max(0.01f, bake.density) * std::max(bake.size, 1e-6f));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float d = robotGlyphDistance((j + 0.5f) * u, (i + 0.5f) * u);
            const float coverage = std::clamp(0.5f - d / std::max(0.000001f, u), 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(i) * n + j] = static_cast<unsigned char>(coverage * 255.0f + 0.5f);
        }
    }
    return pixels;
}
