// The board editor's operations on the document: view boxes, route snapping
// and legs, layer stepping, vias with the microvia rule, and pours.
#include "pcb/PcbDocument.hpp"
#include "design/BoardLayerId.hpp"
#include "pcb/TrackGeometry.hpp"
#include "core/Units.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kBig = std::numeric_limits<float>::max();

// Adds the square of half-size m around p. An item whose square is not
// finite adds nothing; the rest is clamped to the board's range, so that a
// box of items near the float range stays finite and usable for the view.
void include(BoardBox& b, Vec2f p, float m) {
    const double x0 = double(p.x) - m, y0 = double(p.y) - m, x1 = double(p.x) + m, y1 = double(p.y) + m;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    auto onBoard = [](double v) {
        return static_cast<float>(std::clamp(v, -double(kBoardLengthLimit), double(kBoardLengthLimit)));
    };
    b[0] = std::min(b[0], onBoard(std::min(x0, x1)));
    b[1] = std::min(b[1], onBoard(std::min(y0, y1)));
    b[2] = std::max(b[2], onBoard(std::max(x0, x1)));
    b[3] = std::max(b[3], onBoard(std::max(y0, y1)));
}

void includeFootprint(BoardBox& b, const PlacedFootprint& fp) {
    if (!fp.hasBounds()) {
        include(b, Vec2f{fp.x, fp.y}, 0);
        return;
    }
    const auto& lb = fp.localBounds;
    const Vec2f corners[4] = {{lb[0], lb[1]}, {lb[2], lb[1]}, {lb[2], lb[3]}, {lb[0], lb[3]}};
    for (Vec2f c : corners) include(b, fp.toBoard(c), 0);
}

float dist2(Vec2f a, Vec2f b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool viaSpans(const PcbVia& v, int32_t layer) {
    if (layer < 0) return true;
    int32_t lo = std::min(v.start_layer, v.end_layer), hi = std::max(v.start_layer, v.end_layer);
    return layer >= lo && layer <= hi;
}

} // namespace

BoardBox emptyBoardBox() { return {kBig, kBig, -kBig, -kBig}; }

std::set<int32_t> selectedTraceIds(const CanvasEditor& editor) {
    std::set<int32_t> ids = editor.selectedTracks;
    for (const auto& [id, pts] : editor.selectedTrackPoints) ids.insert(id);
    return ids;
}

BoardBox PcbDocument::selectionBox() const {
    BoardBox b = emptyBoardBox();
    for (const std::string& name : editor.selectedFootprints) {
        auto it = footprints.footprints.find(name);
        if (it != footprints.footprints.end()) includeFootprint(b, it->second);
    }
    for (int32_t id : selectedTraceIds(editor))
        if (const Trace* t = traces.findTrace(id))
            for (Vec2f p : t->points) include(b, p, t->width / 2);
    for (int32_t id : editor.selectedVias)
        if (const PcbVia* v = traces.findVia(id)) include(b, Vec2f{v->x, v->y}, v->diameter / 2);
    return b;
}

BoardBox PcbDocument::contentBox() const {
    BoardBox b = emptyBoardBox();
    if (boardDefinition.hasShape()) {
        include(b, outlineMin, 0);
        include(b, outlineMax, 0);
    }
    for (const auto& [name, fp] : footprints.footprints) includeFootprint(b, fp);
    for (const auto& [id, t] : traces.traces)
        for (Vec2f p : t.points) include(b, p, t.width / 2);
    for (const auto& [id, v] : traces.vias) include(b, Vec2f{v.x, v.y}, v.diameter / 2);
    for (const auto& [id, l] : graphics.lines) {
        include(b, Vec2f{l.x1, l.y1}, l.thickness / 2);
        include(b, Vec2f{l.x2, l.y2}, l.thickness / 2);
    }
    for (const auto& [id, r] : graphics.rects) {
        include(b, Vec2f{r.x1, r.y1}, r.thickness / 2);
        include(b, Vec2f{r.x2, r.y2}, r.thickness / 2);
    }
    for (const auto& [id, c] : graphics.circles) include(b, Vec2f{c.x, c.y}, c.r + c.thickness / 2);
    for (const auto& [id, a] : graphics.arcs) {
        include(b, Vec2f{a.x1, a.y1}, a.thickness / 2);
        include(b, Vec2f{a.x2, a.y2}, a.thickness / 2);
        include(b, Vec2f{a.x3, a.y3}, a.thickness / 2);
    }
    for (const auto& [id, p] : graphics.polygons)
        for (const PointF& q : p.points) include(b, Vec2f{q.x, q.y}, p.thickness / 2);
    for (const auto& [id, t] : graphics.texts)
        include(b, Vec2f{t.x, t.y}, (0.6f * static_cast<float>(t.content.size()) + 1) * t.size);
    for (const PcbZone& z : zones.zones)
        for (Vec2f p : z.outline) include(b, p, 0);
    if (b[0] > b[2]) {
        include(b, outlineMin, 0);
        include(b, outlineMax, 0);
    }
    return b;
}

Vec2f PcbDocument::routeSnapPoint(Vec2f c, bool snap) const {
    auto grid = [&](Vec2f p) {
        if (!snap) return p;
        PointF s = snapToGrid(PointF{p.x, p.y});
        return Vec2f{s.x, s.y};
    };
    const Trace* t = traces.findTrace(routedTrackId);
    if (!t) return grid(c);
    Vec2f a = routeAnchor;
    auto acceptable = [&](Vec2f p) { return dist2(p, a) > 1; };
    if (!t->net.empty()) {
        auto net = connectivity.findNet(t->net);
        float best = 1e30f;
        std::optional<Vec2f> pick;
        auto padCentres = [&](auto&& visit) {
            if (!net) return;
            for (const auto& [ref, number] : net->members) {
                auto it = footprints.footprints.find(ref);
                if (it == footprints.footprints.end()) continue;
                const PlacedFootprint& fp = it->second;
                for (const FootprintPad& pad : fp.pads)
                    if (pad.number == number) visit(fp, pad, fp.toBoard(Vec2f{pad.x, pad.y}));
            }
        };
        padCentres([&](const PlacedFootprint& fp, const FootprintPad& pad, Vec2f p) {
            bool onLayer = pad.drill > 0 || pad.layers.empty() ||
                           std::find(pad.layers.begin(), pad.layers.end(), t->layer) != pad.layers.end() ||
                           std::find(pad.layers.begin(), pad.layers.end(), -1) != pad.layers.end();
            if (!onLayer || !acceptable(p)) return;
            Vec2f local = rotatePointAround(c, -(pad.rot + fp.rotation), p) - p;
            if (std::fabs(local.x) <= pad.w / 2 && std::fabs(local.y) <= pad.h / 2) {
                float d = dist2(c, p);
                if (d < best) {
                    best = d;
                    pick = p;
                }
            }
        });
        for (const auto& [id, v] : traces.vias) {
            Vec2f p{v.x, v.y};
            if (v.net != t->net || !viaSpans(v, t->layer) || !acceptable(p)) continue;
            float d = dist2(c, p);
            if (d <= v.diameter * v.diameter / 4 && d < best) {
                best = d;
                pick = p;
            }
        }
        if (pick) return *pick;
        best = 225;
        auto consider = [&](Vec2f p) {
            if (!acceptable(p)) return;
            float d = dist2(c, p);
            if (d < best) {
                best = d;
                pick = p;
            }
        };
        padCentres([&](const PlacedFootprint&, const FootprintPad&, Vec2f p) { consider(p); });
        for (const auto& [id, v] : traces.vias)
            if (v.net == t->net && viaSpans(v, t->layer)) consider(Vec2f{v.x, v.y});
        for (const auto& [id, other] : traces.traces) {
            if (id == routedTrackId || other.net != t->net || other.points.empty()) continue;
            consider(other.points.front());
            consider(other.points.back());
        }
        if (pick) return *pick;
    }
    Vec2f g = grid(c);
    float dx = std::fabs(g.x - a.x), dy = std::fabs(g.y - a.y);
    if (dx < 8 && dy > 8) {
        g.x = a.x;
    } else if (dy < 8 && dx > 8) {
        g.y = a.y;
    } else if (std::fabs(dx - dy) < 8) {
        float s = (dx + dy) / 2;
        g = {a.x + (g.x >= a.x ? s : -s), a.y + (g.y >= a.y ? s : -s)};
    }
    return g;
}

std::vector<Vec2f> PcbDocument::routeLegPoints(Vec2f from, Vec2f to, float width, int32_t layer, const std::string& net) {
    std::vector<Vec2f> pts = route45Leg(from, to, straightFirst);
    if (routeMode != 1) return pts;
    Vec2f prev = from;
    for (Vec2f p : pts) {
        if (findSegmentClashes(prev, p, width, layer, net, footprints, traces, &connectivity, settings)) {
            std::vector<Vec2f> around =
                routeLegAvoiding(traces, from, to, width, layer, net, footprints, &connectivity, settings);
            return around.empty() ? pts : around;
        }
        prev = p;
    }
    return pts;
}

int32_t PcbDocument::stepCopperLayer(int32_t layer, int32_t k) const {
    std::vector<int32_t> ids = layers.copperLayerIds();
    auto it = std::find(ids.begin(), ids.end(), layer);
    if (it == ids.end()) return 0;
    long long idx = (it - ids.begin()) + static_cast<long long>(k);
    idx = std::clamp<long long>(idx, 0, static_cast<long long>(ids.size()) - 1);
    return ids[static_cast<size_t>(idx)];
}

int32_t PcbDocument::viaPairLayer(int32_t layer) const {
    std::vector<int32_t> ids = layers.copperLayerIds();
    auto has = [&](int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    int32_t first = has(settings.route_vias.pair_top) ? settings.route_vias.pair_top : 0;
    int32_t second = has(settings.route_vias.pair_bottom) ? settings.route_vias.pair_bottom : 31;
    if (first == second) second = first == 31 ? 0 : 31;
    if (layer == first) return second;
    if (layer == second) return first;
    long long df = std::llabs(static_cast<long long>(first) - layer);
    long long ds = std::llabs(static_cast<long long>(second) - layer);
    return ds > df ? second : first;
}

PcbVia PcbDocument::makeVia(int32_t a, int32_t b, const std::string& net, std::string* note) const {
    const NetClass& cls = settings.netClassByName(settings.netClassOf(net));
    PcbVia v;
    v.id = -1;
    v.net = net;
    v.start_layer = std::min(a, b);
    v.end_layer = std::max(a, b);
    enum { Through = 1, BlindBuried = 2, Micro = 3 };
    int kind = settings.route_vias.mode;
    if (kind == 0) {
        if (cls.via_type == 1 || cls.via_type == 2) kind = BlindBuried;
        else if (cls.via_type == 3) kind = Micro;
        else kind = Through;
    }
    if (kind == Micro) {
        std::vector<int32_t> ids = layers.copperLayerIds();
        auto ia = std::find(ids.begin(), ids.end(), v.start_layer);
        auto ib = std::find(ids.begin(), ids.end(), v.end_layer);
        bool adjacent = ia != ids.end() && ib != ids.end() && std::abs(static_cast<int>(ib - ia)) == 1;
        if (!adjacent) {
            kind = BlindBuried;
            if (note) *note = "A microvia joins two adjacent layers only; placed a blind/buried via instead.";
        }
    }
    if (kind == BlindBuried) v.type = 1;
    else if (kind == Micro) v.type = 2;
    else {
        v.type = 0;
        v.start_layer = LayerFCu;
        v.end_layer = LayerBCu;
    }
    if (v.start_layer == LayerFCu && v.end_layer == LayerBCu) v.type = 0;
    if (v.type == 2) {
        v.diameter = cls.uvia_dia;
        v.drill = cls.uvia_drill;
    } else {
        v.diameter = cls.via_dia;
        v.drill = cls.via_drill;
    }
    if (v.diameter <= 5 || v.drill <= 0.5f) {
        v.diameter = v.type == 2 ? 12 : 24;
        v.drill = v.type == 2 ? 4 : 12;
    }
    return v;
}

namespace {

std::vector<Vec2f> rectCorners(const GraphicItems::Rectangle& r) {
    float x0 = std::min(r.x1, r.x2), x1 = std::max(r.x1, r.x2);
    float y0 = std::min(r.y1, r.y2), y1 = std::max(r.y1, r.y2);
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Vec2f> polygonPoints(const GraphicItems::Polygon& p) {
    std::vector<Vec2f> out;
    for (const PointF& q : p.points) out.push_back({q.x, q.y});
    return out;
}

} // namespace

bool PcbDocument::pourShapesAsGnd(int32_t layer) {
    bool added = false;
    for (const auto& [id, p] : graphics.polygons) {
        if (p.layer != layer || p.points.size() < 3) continue;
        zones.addPour(polygonPoints(p), layer, "GND");
        added = true;
    }
    for (const auto& [id, r] : graphics.rects) {
        if (r.layer != layer) continue;
        zones.addPour(rectCorners(r), layer, "GND");
        added = true;
    }
    return added;
}

std::vector<Vec2f> PcbDocument::boardOutlineForPours() const {
    for (const auto& [id, p] : graphics.polygons)
        if (p.layer == LayerEdgeCuts && p.points.size() >= 3) return polygonPoints(p);
    for (const auto& [id, r] : graphics.rects)
        if (r.layer == LayerEdgeCuts) return rectCorners(r);
    if (footprints.footprints.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& [name, fp] : footprints.footprints) {
        x0 = std::min(x0, fp.x);
        y0 = std::min(y0, fp.y);
        x1 = std::max(x1, fp.x);
        y1 = std::max(y1, fp.y);
    }
    return {{x0 - 200, y0 - 200}, {x1 + 200, y0 - 200}, {x1 + 200, y1 + 200}, {x0 - 200, y1 + 200}};
}

void PcbDocument::addGndPlane(int32_t side) {
    if (side != -1 && side != LayerFCu && side != LayerBCu) return;
    bool added = false;
    if (side == -1 || side == LayerFCu) added = pourShapesAsGnd(LayerFCu) || added;
    if (side == -1 || side == LayerBCu) added = pourShapesAsGnd(LayerBCu) || added;
    if (added) return;
    std::vector<Vec2f> outline = boardOutlineForPours();
    if (outline.empty()) return;
    if (side == -1 || side == LayerFCu) zones.addPour(outline, LayerFCu, "GND");
    if (side == -1 || side == LayerBCu) zones.addPour(outline, LayerBCu, "GND");
}

void PcbDocument::addBoardPour(const std::string& net, int32_t layer) {
    if (net.empty()) return;
    bool added = false;
    for (const auto& [id, p] : graphics.polygons) {
        if (p.layer != layer || p.points.size() < 3) continue;
        zones.addPour(polygonPoints(p), layer, net);
        added = true;
    }
    for (const auto& [id, r] : graphics.rects) {
        if (r.layer != layer) continue;
        zones.addPour(rectCorners(r), layer, net);
        added = true;
    }
    if (added) return;
    std::vector<Vec2f> outline = boardOutlineForPours();
    if (!outline.empty()) zones.addPour(outline, layer, net);
}
