#include "schematic/GraphicHitTest.hpp"

#include "schematic/CanvasView.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kTwoPi = 6.2831855f;

// An angle brought into [0, 2π).
float wrapTwoPi(float a) {
    float r = std::fmod(a, kTwoPi);
    if (r < 0.f) r += kTwoPi;
    if (r >= kTwoPi) r = 0.f;
    return r;
}

float lengthOf(PointF v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Twice the signed area of the triangle start, middle, end.
float doubleArea(PointF s, PointF m, PointF e) {
    return 2.f * ((e.y - s.y) * m.x + (m.y - e.y) * s.x + (s.y - m.y) * e.x);
}

bool nearSegment(PointF p, PointF a, PointF b, float t) { return distancePointToSegment(p, a, b) <= t; }

// Near an edge i -> i + 1; with `wrap`, the closing edge too.
bool nearPolyline(PointF p, const std::vector<PointF>& pts, float t, bool wrap) {
    const size_t n = pts.size();
    if (n < 2) return false;
    const size_t edges = wrap ? n : n - 1;
    for (size_t i = 0; i < edges; ++i)
        if (nearSegment(p, pts[i], pts[(i + 1) % n], t)) return true;
    return false;
}

std::array<PointF, 4> turnedBox(float left, float top, float w, float h, double angleDeg) {
    const PointF c{left + w / 2.f, top + h / 2.f};
    std::array<PointF, 4> q{PointF{left, top}, PointF{left + w, top}, PointF{left + w, top + h},
                            PointF{left, top + h}};
    const double th = angleDeg * kPi / 180.0;
    const float cs = static_cast<float>(std::cos(th));
    const float sn = static_cast<float>(std::sin(th));
    for (PointF& p : q) {
        const PointF d = p - c;
        p = {c.x + d.x * cs - d.y * sn, c.y + d.y * cs + d.x * sn};
    }
    return q;
}

} // namespace

SelectionBand bandFromCorners(PointF a, PointF b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool pointInBand(const SelectionBand& band, PointF p) {
    return p.x >= band.minX && p.x <= band.maxX && p.y >= band.minY && p.y <= band.maxY;
}

bool allPointsInBand(const SelectionBand& band, const std::vector<PointF>& points) {
    if (points.empty()) return false;
    return std::all_of(points.begin(), points.end(), [&](PointF p) { return pointInBand(band, p); });
}

bool segmentMeetsBand(const SelectionBand& band, PointF a, PointF b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - band.minX, band.maxX - a.x, a.y - band.minY, band.maxY - a.y};
    float tmin = 0.f, tmax = 1.f;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.f) {
            if (q[i] < 0.f) return false;  // parallel to this side and outside it
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0.f)
            tmin = std::max(tmin, r);
        else
            tmax = std::min(tmax, r);
    }
    return tmin <= tmax;
}

bool polylineMeetsBand(const SelectionBand& band, const std::vector<PointF>& points, bool closed) {
    if (points.empty()) return false;
    if (points.size() == 1) return pointInBand(band, points[0]);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (segmentMeetsBand(band, points[i], points[i + 1])) return true;
    return closed && points.size() >= 3 && segmentMeetsBand(band, points.back(), points.front());
}

bool polylineMatchesBand(bool crossing, const SelectionBand& band, const std::vector<PointF>& points, bool closed) {
    return crossing ? polylineMeetsBand(band, points, closed) : allPointsInBand(band, points);
}

bool polygonMatchesBand(bool crossing, const SelectionBand& band, const std::vector<PointF>& points) {
    if (!crossing) return allPointsInBand(band, points);
    if (polylineMeetsBand(band, points, true)) return true;
    return points.size() >= 3 && pointInPolygonEvenOdd({band.minX, band.minY}, points);
}

bool circleMatchesBand(bool crossing, const SelectionBand& band, PointF centre, float radius, bool filled) {
    if (!crossing)
        return pointInBand(band, {centre.x - radius, centre.y - radius}) &&
               pointInBand(band, {centre.x + radius, centre.y + radius});
    const PointF nearest{std::clamp(centre.x, band.minX, band.maxX), std::clamp(centre.y, band.minY, band.maxY)};
    if (lengthOf(nearest - centre) > radius) return false;
    if (filled) return true;
    const PointF farthest{std::abs(band.minX - centre.x) > std::abs(band.maxX - centre.x) ? band.minX : band.maxX,
                          std::abs(band.minY - centre.y) > std::abs(band.maxY - centre.y) ? band.minY : band.maxY};
    return lengthOf(farthest - centre) >= radius;
}

bool pointInPolygonEvenOdd(PointF p, const std::vector<PointF>& points) {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const PointF a = points[i], b = points[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

std::array<PointF, 4> rectangleCornersOf(PointF a, PointF b) {
    return {PointF{a.x, a.y}, PointF{b.x, a.y}, PointF{b.x, b.y}, PointF{a.x, b.y}};
}

bool pointInQuad(PointF p, const std::array<PointF, 4>& c) {
    int negative = 0;
    for (int i = 0; i < 4; ++i) {
        const PointF e = c[(i + 1) % 4] - c[i];
        const PointF v = p - c[i];
        if (e.x * v.y - e.y * v.x < 0.f) ++negative;
    }
    return negative == 0 || negative == 4;
}

std::optional<ArcCircle> arcCircleThrough(PointF s, PointF m, PointF e, float minDoubleArea) {
    const float d = doubleArea(s, m, e);
    if (!(std::abs(d) > minDoubleArea)) return std::nullopt;
    const float s2 = s.x * s.x + s.y * s.y, m2 = m.x * m.x + m.y * m.y, e2 = e.x * e.x + e.y * e.y;
    const float ux = (s2 * (m.y - e.y) + m2 * (e.y - s.y) + e2 * (s.y - m.y)) / d;
    const float uy = (s2 * (e.x - m.x) + m2 * (s.x - e.x) + e2 * (m.x - s.x)) / d;
    ArcCircle c;
    c.centre = {ux, uy};
    c.radius = lengthOf(s - c.centre);
    if (!std::isfinite(c.radius)) return std::nullopt;
    c.startAngle = std::atan2(s.y - uy, s.x - ux);
    const float v = wrapTwoPi(std::atan2(m.y - uy, m.x - ux) - c.startAngle);
    const float a = wrapTwoPi(std::atan2(e.y - uy, e.x - ux) - c.startAngle);
    c.sweep = a >= v ? a : a - kTwoPi;
    return c;
}

std::vector<PointF> arcThroughPoints(PointF start, PointF middle, PointF end, int segments) {
    const auto c = arcCircleThrough(start, middle, end, 1e-6f);
    if (!c || segments < 1) return {start, middle, end};
    std::vector<PointF> out;
    out.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = c->startAngle + c->sweep * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c->centre.x + c->radius * std::cos(t), c->centre.y + c->radius * std::sin(t)});
    }
    return out;
}

std::vector<PointF> arcFromCentre(PointF centre, PointF start, float sweepDeg, int segments) {
    if (segments < 1) segments = 1;
    const float r = lengthOf(start - centre);
    const float t0 = std::atan2(start.y - centre.y, start.x - centre.x);
    std::vector<PointF> out;
    out.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = t0 + sweepDeg * (3.1415927f / 180.f) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
    return out;
}

bool layerAllowsPick(const PickLayerTable* table, int32_t layer) {
    if (!table || !*table) return true;
    if (layer == -2) return true;
    auto usable = [&](int32_t id) {
        const auto s = (*table)(id);
        return s && s->visible && !s->locked;
    };
    if (layer == -1) return usable(0) || usable(31);
    return usable(layer);
}

std::optional<std::array<PointF, 4>> textPickQuad(const GraphicItems::Text& text, const CanvasView& view,
                                                  const MeasureTextAt& measure, bool board) {
    const float s = view.zoom * text.size;
    if (!(s >= 4.f)) return std::nullopt;
    const PointF anchor = view.worldToScreen({text.x, text.y});
    if (board) {
        const std::string shown = text.content.empty() ? "[EMPTY]" : text.content;
        const PointF size = measure ? measure(shown, s) : PointF{};
        float left = anchor.x, top = anchor.y;
        if (text.justifyH == 1) left -= size.x / 2.f;
        if (text.justifyH == 2) left -= size.x;
        if (text.justifyV == 1) top -= size.y / 2.f;
        if (text.justifyV == 2) top -= size.y;
        const float g = kGraphicPickTolerancePx;
        return turnedBox(left - g, top - g, size.x + 2.f * g, size.y + 2.f * g, text.angle);
    }
    const PointF base = measure ? measure(text.content, kInterfaceFontBaseSize) : PointF{};
    const float k = s / kInterfaceFontBaseSize;
    return turnedBox(anchor.x, anchor.y, base.x * k, base.y * k, text.angle);
}

bool pointHitsArc(PointF p, const GraphicItems::Arc& arc, float t) {
    const PointF s{arc.x1, arc.y1}, m{arc.x2, arc.y2}, e{arc.x3, arc.y3};
    if (const auto c = arcCircleThrough(s, m, e, 0.01f)) {
        if (std::abs(lengthOf(p - c->centre) - c->radius) <= t) {
            const float a1 = c->startAngle;
            const float v = wrapTwoPi(std::atan2(m.y - c->centre.y, m.x - c->centre.x) - a1);
            const float w = wrapTwoPi(std::atan2(e.y - c->centre.y, e.x - c->centre.x) - a1);
            const float d = wrapTwoPi(std::atan2(p.y - c->centre.y, p.x - c->centre.x) - a1);
            if ((w > v && d <= w) || (w <= v && (d >= w || d == 0.f))) return true;
        }
    }
    // Off the arc, or too straight for a circle: the two chords.
    return nearSegment(p, s, m, t) || nearSegment(p, m, e, t);
}

bool pointHitsImage(PointF p, const GraphicItems::Image& im, float t) {
    const double th = im.angle * kPi / 180.0;
    const float cs = static_cast<float>(std::cos(th)), sn = static_cast<float>(std::sin(th));
    const float dx = p.x - im.x, dy = p.y - im.y;
    const float lx = dx * cs + dy * sn;
    const float ly = dy * cs - dx * sn;
    return std::abs(lx) <= std::abs(im.w) / 2.f + t && std::abs(ly) <= std::abs(im.h) / 2.f + t;
}

namespace {

// One pass of pickGraphic over the items whose layer `wanted` accepts.
template <class Wanted>
int32_t pickPass(PointF p, PointF screen, float t, const GraphicItems& items, const CanvasView& view,
                 const MeasureTextAt& measure, bool board, Wanted wanted) {
    for (const auto& [id, x] : items.texts) {
        if (!wanted(x.layer)) continue;
        const auto q = textPickQuad(x, view, measure, board);
        if (q && pointInQuad(screen, *q)) return id;
    }
    for (const auto& [id, x] : items.junctions)
        if (wanted(x.layer) && lengthOf(p - PointF{x.x, x.y}) <= t + x.size) return id;
    for (const auto& [id, x] : items.rects) {
        if (!wanted(x.layer)) continue;
        const auto c = rectangleCornersOf({std::min(x.x1, x.x2), std::min(x.y1, x.y2)},
                                          {std::max(x.x1, x.x2), std::max(x.y1, x.y2)});
        if (nearPolyline(p, {c.begin(), c.end()}, t, true)) return id;
    }
    for (const auto& [id, x] : items.polygons)
        if (wanted(x.layer) && nearPolyline(p, x.points, t, true)) return id;
    for (const auto& [id, x] : items.circles)
        if (wanted(x.layer) && std::abs(lengthOf(p - PointF{x.x, x.y}) - x.r) <= t) return id;
    for (const auto& [id, x] : items.arcs)
        if (wanted(x.layer) && pointHitsArc(p, x, t)) return id;
    for (const auto& [id, x] : items.harnesses)
        if (wanted(x.layer) && nearPolyline(p, x.points, t, false)) return id;
    for (const auto& [id, x] : items.lines)
        if (wanted(x.layer) && nearSegment(p, {x.x1, x.y1}, {x.x2, x.y2}, t)) return id;
    for (const auto& [id, x] : items.images)
        if (wanted(x.layer) && pointHitsImage(p, x, t)) return id;
    return -1;
}

} // namespace

int32_t pickGraphic(PointF pointer, const GraphicItems& items, const CanvasView& view, const MeasureTextAt& measure,
                    const GraphicPickBoard* board) {
    if (board && !board->drawingItemsShown) return -1;
    if (!(view.zoom > 0.f)) return -1;
    const float t = kGraphicPickTolerancePx / view.zoom;
    const PointF screen = view.worldToScreen(pointer);
    const PickLayerTable* table = board ? &board->layers : nullptr;
    const bool onBoard = board != nullptr;
    if (board && board->activeLayer >= 0) {
        const int32_t active = board->activeLayer;
        const int32_t id = pickPass(pointer, screen, t, items, view, measure, onBoard, [&](int32_t layer) {
            return (layer == active || layer == -2) && layerAllowsPick(table, layer);
        });
        if (id >= 0) return id;
    }
    return pickPass(pointer, screen, t, items, view, measure, onBoard,
                    [&](int32_t layer) { return layerAllowsPick(table, layer); });
}

int32_t pickDimension(PointF pointer, const GraphicItems& items, const CanvasView& view,
                      const GraphicPickBoard* board) {
    if (board && !board->drawingItemsShown) return -1;
    if (!(view.zoom > 0.f)) return -1;
    const float t = kGraphicPickTolerancePx / view.zoom;
    const PickLayerTable* table = board ? &board->layers : nullptr;
    for (const auto& [id, d] : items.dimensions) {
        if (board && !layerAllowsPick(table, d.layer)) continue;
        const PointF a{d.x1, d.y1}, b{d.x2, d.y2};
        const PointF v = b - a;
        const float len = lengthOf(v);
        const PointF n = len < 0.001f ? PointF{0.f, 1.f} : PointF{-v.y / len, v.x / len};
        const PointF a2 = a + n * d.offset, b2 = b + n * d.offset;
        const PointF mid = (a2 + b2) * 0.5f;
        if (nearSegment(pointer, a2, b2, t) || lengthOf(pointer - mid) <= t) return id;
    }
    return -1;
}
