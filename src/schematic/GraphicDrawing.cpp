#include "schematic/GraphicDrawing.hpp"

#include "schematic/CanvasView.hpp"
#include "schematic/GraphicHitTest.hpp"

#include <algorithm>
#include <cmath>

std::optional<uint32_t> graphicStrokeColour(uint32_t own, const LayerLook* look, bool selected) {
    uint32_t colour = own;
    if (look) {
        if (!look->present)
            colour = kGraphicDefaultColour;
        else if (!look->visible)
            return std::nullopt;
        else
            colour = look->colour;
    }
    return selected ? kGraphicSelectionColour : colour;
}

float graphicLineWidth(float thickness, float zoom, bool selected) {
    const float w = thickness * zoom + (selected ? 2.f : 0.f);
    return w >= 1.f ? w : 1.f;  // also catches a width that is not a number
}

uint32_t graphicFillColour(uint32_t fillColor, uint32_t stroke, bool layerTable) {
    if (layerTable) return stroke;
    return (fillColor >> 24) != 0u ? fillColor : stroke;
}

bool fillStyleZeroFills(uint32_t fillColor, bool layerTable) { return !layerTable && (fillColor >> 24) != 0u; }

bool isRatsnestLineName(const std::string& name) { return name.rfind("AI Ratsnest|", 0) == 0; }

std::vector<ScreenSegment> dashPieces(PointF a, PointF b, float dash, float gap) {
    std::vector<ScreenSegment> out;
    const float step = dash + gap;
    if (!(step > 0.f) || !(dash > 0.f)) return out;
    const PointF d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 0.f) || !std::isfinite(length)) return out;
    const PointF u = d * (1.f / length);
    for (float s = 0.f; s < length; s += step) out.push_back({a + u * s, a + u * std::min(s + dash, length)});
    return out;
}

std::optional<ScreenSegment> clipSegmentToBox(PointF a, PointF b, PointF lo, PointF hi) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
    float t0 = 0.f, t1 = 1.f;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.f) {
            if (q[i] < 0.f) return std::nullopt;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0.f)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (t0 > t1) return std::nullopt;
    return ScreenSegment{{a.x + dx * t0, a.y + dy * t0}, {a.x + dx * t1, a.y + dy * t1}};
}

std::vector<ScreenSegment> rectangleHatch(PointF lo, PointF hi, float spacing, const ScreenClip* clip) {
    std::vector<ScreenSegment> out;
    if (!(spacing > 0.f) || !(hi.x > lo.x) || !(hi.y > lo.y)) return out;
    // Lines y - x = c; the first starts at (lo.x - height, lo.y), the others
    // follow every `spacing` along x.
    const float c0 = lo.y - (lo.x - (hi.y - lo.y));
    PointF vlo = lo, vhi = hi;
    if (clip) {
        vlo = {std::max(lo.x, clip->min.x), std::max(lo.y, clip->min.y)};
        vhi = {std::min(hi.x, clip->max.x), std::min(hi.y, clip->max.y)};
        if (!(vhi.x >= vlo.x) || !(vhi.y >= vlo.y)) return out;
    }
    // Lines that cross the visible box have c in [vlo.y - vhi.x, vhi.y - vlo.x].
    const double kFirst = std::ceil((static_cast<double>(c0) - (vhi.y - vlo.x)) / spacing);
    const double kLast = std::floor((static_cast<double>(c0) - (vlo.y - vhi.x)) / spacing);
    for (double k = std::max(0.0, kFirst); k <= kLast; k += 1.0) {
        const float c = c0 - static_cast<float>(k) * spacing;
        // A stretch of the line long enough to cross the whole visible box.
        const PointF from{vlo.x, vlo.x + c};
        const PointF to{vhi.x, vhi.x + c};
        if (auto seg = clipSegmentToBox(from, to, vlo, vhi)) {
            if (seg->a.x != seg->b.x || seg->a.y != seg->b.y) out.push_back(*seg);
        }
    }
    return out;
}

std::vector<ScreenSegment> circleHatch(PointF c, float r, float spacing, const ScreenClip* clip) {
    std::vector<ScreenSegment> out;
    if (!(spacing > 0.f) || !(r > 0.f) || !std::isfinite(r)) return out;
    const float k = 0.70710678f;
    const PointF u{k, k};    // along the chords
    const PointF n{-k, k};   // across them
    double lo = -r, hi = r;  // offsets along n that are wanted
    if (clip) {
        double pmin = 1e300, pmax = -1e300;
        for (PointF q : {clip->min, PointF{clip->max.x, clip->min.y}, clip->max, PointF{clip->min.x, clip->max.y}}) {
            const double proj = static_cast<double>(q.x - c.x) * n.x + static_cast<double>(q.y - c.y) * n.y;
            pmin = std::min(pmin, proj);
            pmax = std::max(pmax, proj);
        }
        lo = std::max(lo, pmin);
        hi = std::min(hi, pmax);
    }
    for (double i = std::ceil(lo / spacing); i * spacing <= hi; i += 1.0) {
        const float off = static_cast<float>(i * spacing);
        if (std::abs(off) >= r) continue;
        const float half = std::sqrt(r * r - off * off);
        const PointF m = c + n * off;
        out.push_back({m - u * half, m + u * half});
    }
    return out;
}

std::vector<ScreenSegment> polygonHatch(const std::vector<PointF>& pts, float spacing, const ScreenClip* clip) {
    std::vector<ScreenSegment> out;
    if (pts.size() < 3 || !(spacing > 0.f)) return out;
    float top = pts[0].y, bottom = pts[0].y;
    for (PointF p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (!std::isfinite(top) || !std::isfinite(bottom)) return out;
    double first = 0.0, last = std::floor((static_cast<double>(bottom) - top) / spacing);
    if (clip) {
        first = std::max(first, std::ceil((static_cast<double>(clip->min.y) - top) / spacing));
        last = std::min(last, std::floor((static_cast<double>(clip->max.y) - top) / spacing));
    }
    std::vector<float> xs;
    for (double k = first; k <= last; k += 1.0) {
        const float y = top + static_cast<float>(k) * spacing;
        xs.clear();
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const PointF a = pts[j], b = pts[i];
            // Half-open in y, so a vertex on the line counts once.
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) out.push_back({{xs[i], y}, {xs[i + 1], y}});
    }
    return out;
}

std::vector<PointF> arcItemScreenPoints(const GraphicItems::Arc& arc, const CanvasView& view) {
    const PointF s{arc.x1, arc.y1}, m{arc.x2, arc.y2}, e{arc.x3, arc.y3};
    const auto c = arcCircleThrough(s, m, e, 0.01f);
    if (!c || c->radius > 10000.f) return {view.worldToScreen(s), view.worldToScreen(e)};
    float segs = c->radius * view.zoom * std::abs(c->sweep) / 5.f;
    if (!std::isfinite(segs)) segs = 16.f;
    const int n = std::clamp(static_cast<int>(segs), 16, 200);
    std::vector<PointF> out;
    out.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = c->startAngle + c->sweep * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(view.worldToScreen({c->centre.x + c->radius * std::cos(t), c->centre.y + c->radius * std::sin(t)}));
    }
    return out;
}

std::array<PointF, 4> turnedBoxCorners(PointF tl, PointF size, float angleDeg, PointF pivot) {
    std::array<PointF, 4> q{tl, PointF{tl.x + size.x, tl.y}, PointF{tl.x + size.x, tl.y + size.y},
                            PointF{tl.x, tl.y + size.y}};
    if (std::abs(angleDeg) >= 0.01f)
        for (PointF& p : q) p = rotatePointAround(p, angleDeg, pivot);
    return q;
}

PointF justifiedTextCorner(PointF anchor, PointF size, int32_t justifyH, int32_t justifyV) {
    PointF p = anchor;
    if (justifyH == 1) p.x -= size.x / 2.f;
    if (justifyH == 2) p.x -= size.x;
    if (justifyV == 1) p.y -= size.y / 2.f;
    if (justifyV == 2) p.y -= size.y;
    return p;
}

std::array<PointF, 4> imageScreenCorners(const GraphicItems::Image& im, const CanvasView& view, bool turned) {
    const PointF c{im.x, im.y};
    const PointF h{im.w / 2.f, im.h / 2.f};
    std::array<PointF, 4> q{PointF{c.x - h.x, c.y - h.y}, PointF{c.x + h.x, c.y - h.y}, PointF{c.x + h.x, c.y + h.y},
                            PointF{c.x - h.x, c.y + h.y}};
    for (PointF& p : q) p = view.worldToScreen(turned ? rotatePointAround(p, im.angle, c) : p);
    return q;
}

std::vector<PointF> tessellateFill(const std::vector<PointF>& points, platform::WindingRule rule, bool* ok) {
    std::vector<platform::TessPoint> contour;
    contour.reserve(points.size());
    for (PointF p : points) contour.push_back({p.x, p.y});
    const platform::Tessellation t = platform::tessellate({contour}, rule);
    if (ok) *ok = t.error.empty();
    std::vector<PointF> out;
    out.reserve(t.triangles.size() / 3 * 3);
    for (size_t i = 0; i + 2 < t.triangles.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) out.push_back({t.triangles[i + k].x, t.triangles[i + k].y});
    return out;
}
