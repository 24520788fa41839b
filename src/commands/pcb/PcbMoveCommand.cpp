#include "commands/pcb/PcbMoveCommand.hpp"

#include "documents/CommandJournal.hpp"
#include "pcb/zones/ConnectivityRequests.hpp"
#include "pcb/zones/ZoneListEdits.hpp"

#include <mutex>
#include <shared_mutex>

using namespace CommandJournal;

namespace {

std::vector<FillPolygon> shiftedFill(const std::vector<FillPolygon>& fill, Vec2f d) {
    std::vector<FillPolygon> out = fill;
    for (auto& ring : out)
        for (auto& p : ring) p = p + d;
    return out;
}

} // namespace

PcbMoveCommand::PcbMoveCommand(FootprintStore& footprints, TraceStore& traces, GraphicItems& graphics,
                               PcbMoveState before, PcbMoveState after, PcbZoneList* zones,
                               BoardConnectivity* connectivity)
    : footprints_(footprints), traces_(traces), graphics_(graphics), zones_(zones), connectivity_(connectivity),
      before_(std::move(before)), after_(std::move(after)) {
    // 1. Tracks at the moved footprints, when the caller gave no track states.
    if (before_.tracks.empty()) {
        std::lock_guard<std::recursive_mutex> fpLock(footprints_.mutex());
        std::shared_lock<std::shared_mutex> trLock(traces_.mutex());
        for (const auto& [name, p] : before_.footprints) {
            const PlacedFootprint* fp = footprints_.find(name);
            if (!fp) continue;
            for (int32_t id : traces_.tracksAtPads(*fp))
                if (const Trace* t = traces_.findTrace(id)) before_.tracks.emplace(id, t->points);
        }
    }
    // 2. Zone fills of both states, shifted now so that applying only swaps.
    if (zones_) {
        for (const PcbZone& z : zones_->zones) {
            auto b = before_.zoneOutlines.find(z.id);
            auto a = after_.zoneOutlines.find(z.id);
            if (b == before_.zoneOutlines.end() || a == after_.zoneOutlines.end() || z.outline.empty()) continue;
            if (b->second.size() != z.outline.size() || a->second.size() != z.outline.size()) continue;
            fillsBefore_[z.id] = shiftedFill(z.fillPolygons, b->second.front() - z.outline.front());
            fillsAfter_[z.id] = shiftedFill(z.fillPolygons, a->second.front() - z.outline.front());
        }
    }
    // 3. The nets of the tracks and vias the move holds (not of the whole
    //    board: undo must not touch what the move did not change).
    std::shared_lock<std::shared_mutex> trLock(traces_.mutex());
    auto noteTrack = [&](int32_t id) {
        if (const Trace* t = traces_.findTrace(id)) trackNets_.emplace(id, t->net);
    };
    for (const auto* state : {&before_, &after_}) {
        for (const auto& [id, pts] : state->tracks) noteTrack(id);
        for (const auto& [id, p] : state->vias)
            if (const PcbVia* v = traces_.findVia(id)) viaNets_.emplace(id, v->net);
    }
}

void PcbMoveCommand::apply(const PcbMoveState& s, const std::map<int32_t, std::vector<FillPolygon>>& fills) {
    {
        std::lock_guard<std::recursive_mutex> fpLock(footprints_.mutex());
        for (const auto& [name, p] : s.footprints) {
            if (PlacedFootprint* fp = footprints_.find(name)) {
                fp->x = p.x;
                fp->y = p.y;
                fp->designatorStale = true;
            }
        }
    }
    {
        std::unique_lock<std::shared_mutex> trLock(traces_.mutex());
        for (const auto& [id, pts] : s.tracks) {
            if (Trace* t = traces_.findTrace(id)) {
                t->points = pts;
                t->markStale();
            }
        }
        for (const auto& [id, p] : s.vias) {
            if (PcbVia* v = traces_.findVia(id)) {
                const Vec2f old{v->x, v->y};
                v->x = p.x;
                v->y = p.y;
                traces_.dragTrackEnds(old, p - old);
            }
        }
        for (const auto& [id, p] : s.holes) {
            if (PcbHole* h = traces_.findHole(id)) {
                h->x = p.x;
                h->y = p.y;
            }
        }
    }
    for (const auto& [id, e] : s.lines)
        if (auto* l = graphics_.find(id).as<GraphicItems::Line>()) {
            l->x1 = e[0].x, l->y1 = e[0].y, l->x2 = e[1].x, l->y2 = e[1].y;
        }
    for (const auto& [id, e] : s.rectangles)
        if (auto* r = graphics_.find(id).as<GraphicItems::Rectangle>()) {
            r->x1 = e[0].x, r->y1 = e[0].y, r->x2 = e[1].x, r->y2 = e[1].y;
        }
    for (const auto& [id, p] : s.circles)
        if (auto* c = graphics_.find(id).as<GraphicItems::Circle>()) c->x = p.x, c->y = p.y;
    for (const auto& [id, p] : s.texts)
        if (auto* t = graphics_.find(id).as<GraphicItems::Text>()) t->x = p.x, t->y = p.y;
    for (const auto& [id, e] : s.arcs)
        if (auto* a = graphics_.find(id).as<GraphicItems::Arc>()) {
            a->x1 = e[0].x, a->y1 = e[0].y, a->x2 = e[1].x, a->y2 = e[1].y, a->x3 = e[2].x, a->y3 = e[2].y;
        }
    for (const auto& [id, pts] : s.polygons)
        if (auto* p = graphics_.find(id).as<GraphicItems::Polygon>()) p->points = pts;
    applyZones(s.zoneOutlines, fills);
}

void PcbMoveCommand::applyZones(const std::map<int32_t, std::vector<Vec2f>>& outlines,
                                const std::map<int32_t, std::vector<FillPolygon>>& fills) {
    if (!zones_) return;
    for (const auto& [id, pts] : outlines) {
        PcbZone* z = zones_->find(id);
        if (!z) continue;
        const bool sameShape = !z->outline.empty() && !pts.empty() && z->outline.size() == pts.size();
        if (!sameShape) {
            // Edited to another outline since: no fill computed for the old
            // one fits it; the next refill fills it.
            z->fillPolygons.clear();
        } else {
            const Vec2f d = pts.front() - z->outline.front();
            for (auto& p : z->outline) p = p + d;
            for (auto& c : z->cutouts) {
                c.cx += d.x;
                c.cy += d.y;
                for (auto& p : c.points) p = p + d;
            }
            for (auto& ring : z->fillPolygons)
                for (auto& p : ring) p = p + d;
            updateZoneBounds(*z);
        }
        z->outline = pts;
        auto f = fills.find(id);
        if (sameShape && f != fills.end()) z->fillPolygons = f->second;
        updateZoneBounds(*z);
    }
}

void PcbMoveCommand::requestRebuild() {
    // In the background on copies of the stores: a move never blocks the
    // interface thread on a whole-board rebuild.
    if (connectivity_ && zones_)
        requestConnectivityRebuild(*connectivity_, footprints_, traces_, *zones_, "PcbMoveCommand");
}

void PcbMoveCommand::execute() {
    apply(after_, fillsAfter_);
    requestRebuild();
}

void PcbMoveCommand::undo() {
    apply(before_, fillsBefore_);
    {
        std::unique_lock<std::shared_mutex> trLock(traces_.mutex());
        for (const auto& [id, net] : trackNets_)
            if (Trace* t = traces_.findTrace(id)) t->net = net;
        for (const auto& [id, net] : viaNets_)
            if (PcbVia* v = traces_.findVia(id)) v->net = net;
    }
    requestRebuild();
}

void PcbMoveCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto* s : {&before_, &after_})
        for (const auto& [name, p] : s->footprints) ids.push_back(footprintRef(name));
    for (const auto* s : {&before_, &after_})
        for (const auto& [id, pts] : s->tracks) ids.push_back(traceRef(id));
    for (const auto& [id, net] : trackNets_) ids.push_back(netRef(net));
    for (const auto* s : {&before_, &after_})
        for (const auto& [id, p] : s->vias) ids.push_back(viaRef(id));
    for (const auto& [id, net] : viaNets_) ids.push_back(netRef(net));
    for (const auto* s : {&before_, &after_})
        for (const auto& [id, pts] : s->zoneOutlines) ids.push_back(zoneRef(id));
}
