#include "pcb/zones/ZoneFill.hpp"

#include "pcb/FootprintStore.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/TrackGeometry.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "platform/Polygon.hpp"
#include "core/Units.hpp"
#include "design/GraphicItems.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

using namespace Clipper2Lib;

namespace {

PathD toPath(const std::vector<Vec2f>& pts) {
    PathD p;
    for (Vec2f q : pts) p.push_back({q.x, q.y});
    return p;
}

std::string numberText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Refuses a coordinate or size the fill cannot work with: the polygon
// library's integer range would overflow, or offsets would need points
// without bound.
void requireOnBoard(float v, const std::string& item, const char* what) {
    if (std::isfinite(v) && std::fabs(v) <= kBoardLengthLimit) return;
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.0f", static_cast<double>(kBoardLengthLimit));
    throw std::runtime_error(item + ": " + what + " " + numberText(v) + " is beyond the board's range of +-" + limit +
                             " mils");
}

void requirePointsOnBoard(const std::vector<Vec2f>& pts, const std::string& item) {
    for (Vec2f p : pts) {
        requireOnBoard(p.x, item, "x");
        requireOnBoard(p.y, item, "y");
    }
}

} // namespace

std::vector<Vec2f> cutoutRing(const ZoneCutout& c) {
    std::vector<Vec2f> ring;
    if (c.type == 0) {
        for (int i = 0; i < 32; ++i) {
            double a = i * 6.28318530717958 / 32;
            ring.push_back({static_cast<float>(c.cx + c.sx * std::cos(a)), static_cast<float>(c.cy + c.sx * std::sin(a))});
        }
    } else if (c.type == 1) {
        const Vec2f corners[4] = {{-c.sx / 2, -c.sy / 2}, {c.sx / 2, -c.sy / 2}, {c.sx / 2, c.sy / 2}, {-c.sx / 2, c.sy / 2}};
        for (Vec2f q : corners) ring.push_back(Vec2f{c.cx, c.cy} + rotatePointAround(q, c.rot, Vec2f{0, 0}));
    } else if (c.type == 3) {
        ring = c.points;
    }
    return ring;
}

std::vector<PcbZone> fillZones(const std::vector<PcbZone>& zones, const std::map<std::string, PlacedFootprint>& footprints,
                               const TraceStore& traces, const std::set<int32_t>& ids, const std::atomic<bool>& cancel) {
    std::vector<PcbZone> out;
    for (const PcbZone& zone : zones) {
        if (cancel.load()) break;
        if (!ids.empty() && !ids.count(zone.id)) continue;
        if (zone.keepout || zone.outline.size() < 3) continue;
        PcbZone result = zone;
        result.fillPolygons.clear();
        result.fillProblem.clear();
        result.bounds = {1e30f, 1e30f, -1e30f, -1e30f};
        try {
            requirePointsOnBoard(zone.outline, "the zone's outline");
            requireOnBoard(zone.minClearance, "the zone", "clearance");
            PathsD subject{toPath(zone.outline)};
            PathsD holes;
            for (const ZoneCutout& c : zone.cutouts) {
                requireOnBoard(c.cx, "a cut-out", "centre x");
                requireOnBoard(c.cy, "a cut-out", "centre y");
                requireOnBoard(c.sx, "a cut-out", "width");
                requireOnBoard(c.sy, "a cut-out", "height");
                auto ring = cutoutRing(c);
                requirePointsOnBoard(ring, "a cut-out");
                if (ring.size() >= 3) holes.push_back(toPath(ring));
            }
            for (const PcbZone& other : zones)
                if (other.keepout && other.copperpour && other.layer == zone.layer && other.outline.size() >= 3) {
                    requirePointsOnBoard(other.outline, "keep-out zone " + std::to_string(other.id));
                    holes.push_back(toPath(other.outline));
                }
            double gap = zone.minClearance;
            // Copper of other nets on the layer, grown by the clearance.
            PathsD copper;
            for (const auto& [id, t] : traces.traces) {
                if (t.layer != zone.layer || t.net == zone.net || t.points.size() < 2) continue;
                const std::string item = "track " + std::to_string(id);
                requireOnBoard(t.width, item, "width");
                const std::vector<Vec2f> flat = flattenBulgePath(t.points, t.bulges, 0.5f);
                requirePointsOnBoard(flat, item);
                PathD line = toPath(flat);
                PathsD grown = InflatePaths(PathsD{line}, t.width / 2 + gap, JoinType::Round, EndType::Round);
                copper.insert(copper.end(), grown.begin(), grown.end());
            }
            for (const auto& [id, v] : traces.vias) {
                if (v.net == zone.net) continue;
                int32_t lo = std::min(v.start_layer, v.end_layer), hi = std::max(v.start_layer, v.end_layer);
                if (zone.layer < lo || zone.layer > hi) continue;
                const std::string item = "via " + std::to_string(id);
                requireOnBoard(v.x, item, "x");
                requireOnBoard(v.y, item, "y");
                requireOnBoard(v.diameter, item, "diameter");
                PathD dot{{v.x, v.y}};
                PathsD grown = InflatePaths(PathsD{dot}, v.diameter / 2 + gap, JoinType::Round, EndType::Round);
                copper.insert(copper.end(), grown.begin(), grown.end());
            }
            for (const auto& [name, fp] : footprints) {
                for (const FootprintPad& pad : fp.pads) {
                    if (!pad.net.empty() && pad.net == zone.net) continue;
                    bool on = pad.layers.empty() || pad.drill > 0;
                    for (int32_t l : pad.layers) on = on || l == zone.layer || l == -1;
                    if (!on) continue;
                    const std::string item = "pad " + pad.number + " of " + name;
                    requireOnBoard(fp.x, item, "footprint x");
                    requireOnBoard(fp.y, item, "footprint y");
                    requireOnBoard(pad.x, item, "x");
                    requireOnBoard(pad.y, item, "y");
                    requireOnBoard(pad.w, item, "width");
                    requireOnBoard(pad.h, item, "height");
                    PathD rect;
                    const Vec2f local[4] = {{-pad.w / 2, -pad.h / 2}, {pad.w / 2, -pad.h / 2}, {pad.w / 2, pad.h / 2}, {-pad.w / 2, pad.h / 2}};
                    Vec2f c = Vec2f{fp.x, fp.y} + rotatePointAround(Vec2f{pad.x, pad.y}, fp.rotation, Vec2f{0, 0});
                    for (Vec2f q : local) {
                        Vec2f p = c + rotatePointAround(q, pad.rot + fp.rotation, Vec2f{0, 0});
                        rect.push_back({p.x, p.y});
                    }
                    PathsD grown = InflatePaths(PathsD{rect}, gap, JoinType::Miter, EndType::Polygon);
                    copper.insert(copper.end(), grown.begin(), grown.end());
                }
            }
            holes.insert(holes.end(), copper.begin(), copper.end());
            PathsD fill = holes.empty() ? Union(subject, FillRule::NonZero) : Difference(subject, holes, FillRule::NonZero);
            for (const PathD& path : fill) {
                FillPolygon poly;
                for (const PointD& p : path) {
                    Vec2f q{static_cast<float>(p.x), static_cast<float>(p.y)};
                    poly.push_back(q);
                    result.bounds[0] = std::min(result.bounds[0], q.x);
                    result.bounds[1] = std::min(result.bounds[1], q.y);
                    result.bounds[2] = std::max(result.bounds[2], q.x);
                    result.bounds[3] = std::max(result.bounds[3], q.y);
                }
                result.fillPolygons.push_back(std::move(poly));
            }
        } catch (const std::exception& e) {
            result.fillPolygons.clear();
            result.bounds = {1e30f, 1e30f, -1e30f, -1e30f};
            result.fillProblem = e.what();
            if (result.fillProblem.empty()) result.fillProblem = "the fill failed";
        }
        out.push_back(std::move(result));
    }
    return out;
}

PcbZoneList::PcbZoneList(const PcbZoneList& other) : zones(other.zones), nextZoneId(other.nextZoneId) {}

PcbZoneList::~PcbZoneList() { cancelAndWait(); }

void PcbZoneList::add(PcbZone zone) {
    if (nextZoneId < 1) nextZoneId = 1;
    if (nextZoneId < std::numeric_limits<int32_t>::max()) {
        zone.id = nextZoneId++;
    } else {
        // The counter has reached the top of its range: the smallest free id.
        std::set<int32_t> used;
        for (const PcbZone& z : zones) used.insert(z.id);
        zone.id = 1;
        while (used.count(zone.id)) ++zone.id;
    }
    zones.push_back(std::move(zone));
}

PcbZone& PcbZoneList::addPour(const std::vector<Vec2f>& outline, int32_t layer, const std::string& net) {
    PcbZone z;
    z.net = net;
    z.layer = layer;
    z.outline = outline;
    z.minClearance = 10;
    z.spokeWidth = 15;
    z.minThickness = 10;
    z.useThermal = net == "GND";
    add(std::move(z));
    return zones.back();
}

PcbZone* PcbZoneList::find(int32_t id) {
    for (PcbZone& z : zones)
        if (z.id == id) return &z;
    return nullptr;
}

void PcbZoneList::startRebuild(const FootprintStore& footprints, const TraceStore& traces,
                               const BoardConnectivity& connectivity, const GraphicItems& graphics,
                               const std::set<int32_t>& ids) {
    (void)connectivity;
    (void)graphics;
    if (busy.load()) return;
    busy = true;
    cancel->store(false);
    // Copies are taken here, on the owner's thread, each under its store's lock.
    auto fps = std::make_shared<std::map<std::string, PlacedFootprint>>(footprints.snapshot());
    auto ts = std::make_shared<TraceStore>(traces);
    auto zs = std::make_shared<std::vector<PcbZone>>(zones);
    auto stop = cancel;
    refill = std::async(std::launch::async, [fps, ts, zs, ids, stop]() {
        return fillZones(*zs, *fps, *ts, ids, *stop);
    });
}

bool PcbZoneList::pollRebuild() {
    if (!busy.load() || !refill.valid()) return false;
    if (refill.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    try {
        std::vector<PcbZone> result = refill.get();
        for (PcbZone& r : result) {
            PcbZone* z = find(r.id);
            if (!z || z->layer != r.layer || z->outline.size() != r.outline.size()) continue;
            bool same = true;
            for (size_t i = 0; i < r.outline.size() && same; ++i)
                same = z->outline[i].x == r.outline[i].x && z->outline[i].y == r.outline[i].y;
            if (!same) continue;
            z->fillPolygons = std::move(r.fillPolygons);
            z->bounds = r.bounds;
            z->fillProblem = r.fillProblem;
            if (!r.fillProblem.empty())
                fillFailures.push_back({r.id, r.name, r.net, r.layer, r.fillProblem});
        }
    } catch (const std::exception& e) {
        fillFailures.push_back({0, {}, {}, 0, e.what()});
    }
    busy = false;
    return true;
}

void PcbZoneList::cancelAndWait() {
    if (!refill.valid()) return;
    cancel->store(true);
    refill.wait();
}
