#include "schematic/FootprintPreview.hpp"

#include "design/GraphicItems.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float distance(Vec2f a, Vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

uint32_t footprintPreviewBackground() { return packColor(30, 30, 35, 255); }
uint32_t footprintPreviewBorder() { return packColor(80, 80, 80, 255); }
uint32_t footprintPreviewCross() { return packColor(100, 100, 100, 100); }
uint32_t footprintPreviewPadColour() { return packColor(180, 40, 40, 255); }

uint32_t footprintLayerColour(int layer) {
    switch (layer) {
    case 0:
        return packColor(200, 50, 50, 255);
    case 31:
        return packColor(50, 50, 200, 255);
    case 35:
    case 36:
        return packColor(255, 255, 120, 255);
    case 39:
    case 40:
        return packColor(255, 255, 50, 255);
    case 44:
        return packColor(100, 100, 100, 255);
    default:
        return packColor(200, 200, 200, 255);
    }
}

float symbolPreviewSide(float availableWidth) { return std::max(availableWidth, 150.f); }

float footprintPreviewHeight(float width) { return std::max(0.75f * width, 200.f); }

FootprintBounds footprintPreviewBounds(const KicadData::FootprintData& footprint) {
    Vec2f lo{1e30f, 1e30f};
    Vec2f hi{-1e30f, -1e30f};
    bool any = false;
    const auto take = [&](Vec2f p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        any = true;
    };
    const auto takeDisc = [&](Vec2f c, float r) {
        take({c.x - r, c.y - r});
        take({c.x + r, c.y + r});
    };
    for (const KicadData::PadData& pad : footprint.pads) {
        const float half = std::sqrt(pad.w * pad.w + pad.h * pad.h) / 2.f;
        takeDisc({pad.x, pad.y}, half);
    }
    for (const KicadData::GraphicData& g : footprint.graphics) {
        switch (g.type) {
        case FootprintGraphic::Line:
            take(g.start);
            take(g.end);
            break;
        case FootprintGraphic::Circle:
            takeDisc(g.center, g.radius > 0.001f ? g.radius : distance(g.center, g.end));
            break;
        case FootprintGraphic::Arc:
            takeDisc(g.center, g.radius > 0.001f ? g.radius : distance(g.center, g.start));
            break;
        case FootprintGraphic::Polygon:
            for (const Vec2f& p : g.points) take(p);
            break;
        case FootprintGraphic::Text:
            take(g.pos);
            break;
        default:
            break;
        }
    }
    if (footprint.pads.empty() && footprint.graphics.empty()) return {{-2.f, -2.f}, {2.f, 2.f}};
    if (!any) return {{0.f, 0.f}, {0.f, 0.f}};
    return {lo, hi};
}

FootprintPreviewFrame footprintPreviewFrame(const FootprintBounds& bounds, Vec2f boxMin, Vec2f boxMax) {
    FootprintPreviewFrame frame;
    frame.boxCentre = {(boxMin.x + boxMax.x) / 2.f, (boxMin.y + boxMax.y) / 2.f};
    frame.contentCentre = {(bounds.min.x + bounds.max.x) / 2.f, (bounds.min.y + bounds.max.y) / 2.f};
    float ex = bounds.max.x - bounds.min.x;
    float ey = bounds.max.y - bounds.min.y;
    if (!(ex >= 0.1f)) ex = 1.f;
    if (!(ey >= 0.1f)) ey = 1.f;
    const float usableW = std::max(0.7f * (boxMax.x - boxMin.x), 1.f);
    const float usableH = std::max(0.7f * (boxMax.y - boxMin.y), 1.f);
    frame.scale = std::min(usableH / ey, usableW / ex);
    return frame;
}

std::vector<Vec2f> roundedRectPadOutline(float w, float h, float cornerRatio) {
    const float r = std::min(w, h) * cornerRatio;
    if (!(r >= 0.01f))
        return {Vec2f{-w / 2.f, -h / 2.f}, Vec2f{w / 2.f, -h / 2.f}, Vec2f{w / 2.f, h / 2.f}, Vec2f{-w / 2.f, h / 2.f}};
    const Vec2f centres[4] = {{w / 2.f - r, h / 2.f - r}, {r - w / 2.f, h / 2.f - r}, {r - w / 2.f, r - h / 2.f},
                              {w / 2.f - r, r - h / 2.f}};
    std::vector<Vec2f> out;
    out.reserve(36);
    for (int corner = 0; corner < 4; ++corner) {
        const float a0 = corner * kPi / 2.f;
        for (int i = 0; i <= 8; ++i) {
            const float a = a0 + i * kPi / 16.f;
            out.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
    return out;
}

std::array<Vec2f, 2> ovalPadEnds(float w, float h) {
    if (w > h) return {Vec2f{-(w - h) / 2.f, 0.f}, Vec2f{(w - h) / 2.f, 0.f}};
    return {Vec2f{0.f, -(h - w) / 2.f}, Vec2f{0.f, (h - w) / 2.f}};
}

std::vector<Vec2f> footprintArcPath(Vec2f centre, Vec2f start, float sweepDeg, int segments) {
    segments = std::max(segments, 1);
    const float r = distance(centre, start);
    const float a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    const float sweep = sweepDeg * kPi / 180.f;
    std::vector<Vec2f> out;
    out.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = a0 + sweep * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
    return out;
}

Vec2f padShapePoint(const KicadData::PadData& pad, Vec2f local) {
    const Vec2f centre{pad.x, pad.y};
    return rotatePointAround(centre + local, pad.rot, centre);
}
