#include "commands/pcb/PcbRotateAlignCommands.hpp"

#include "documents/CommandJournal.hpp"
#include "schematic/CanvasEditor.hpp"

#include <cmath>
#include <mutex>
#include <set>
#include <utility>
#include <shared_mutex>

using namespace CommandJournal;

float normalizedAngleSum(float angle, float turn) {
    float r = std::fmod(angle + turn, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r = 0.f;  // a tiny negative remainder can round up to 360
    return r;
}

namespace {

float dist2(Vec2f a, Vec2f b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

// ---- PcbRotateCommand ----

PcbRotateCommand::PcbRotateCommand(FootprintStore& footprints, TraceStore& traces, std::set<std::string> names,
                                   float angle)
    : footprints_(footprints), traces_(traces), names_(std::move(names)) {
    std::lock_guard<std::recursive_mutex> fpLock(footprints_.mutex());
    std::shared_lock<std::shared_mutex> trLock(traces_.mutex());
    for (const auto& name : names_) {
        const PlacedFootprint* fp = footprints_.find(name);
        if (!fp) continue;
        before_[name] = fp->rotation;
        after_[name] = normalizedAngleSum(fp->rotation, angle);
        for (int32_t id : traces_.tracksAtPads(*fp))
            if (const Trace* t = traces_.findTrace(id)) attachedTracks_.emplace(id, t->points);
    }
}

void PcbRotateCommand::execute() {
    std::lock_guard<std::recursive_mutex> fpLock(footprints_.mutex());
    std::unique_lock<std::shared_mutex> trLock(traces_.mutex());
    // Each track end moves at most once: after a half turn one pad stands
    // where another was, and an end already moved there must not be taken
    // along a second time.
    std::set<std::pair<int32_t, int>> movedEnds;
    for (const auto& [name, rotation] : after_) {
        PlacedFootprint* fp = footprints_.find(name);
        if (!fp) continue;
        const float old = fp->rotation;
        fp->rotation = rotation;
        fp->designatorStale = true;
        const Vec2f at{fp->x, fp->y};
        for (const auto& pad : fp->pads) {
            const Vec2f oldPoint = at + rotatePointAround({pad.x, pad.y}, old, {0, 0});
            const Vec2f newPoint = at + rotatePointAround({pad.x, pad.y}, rotation, {0, 0});
            for (const auto& [id, pts] : attachedTracks_) {
                Trace* t = traces_.findTrace(id);
                if (!t || t->points.empty()) continue;
                bool moved = false;
                if (!movedEnds.count({id, 0}) && dist2(t->points.front(), oldPoint) < 0.001f) {
                    t->points.front() = newPoint;
                    movedEnds.insert({id, 0});
                    moved = true;
                }
                if (t->points.size() > 1 && !movedEnds.count({id, 1}) &&
                    dist2(t->points.back(), oldPoint) < 0.001f) {
                    t->points.back() = newPoint;
                    movedEnds.insert({id, 1});
                    moved = true;
                }
                if (moved) t->markStale();
            }
        }
    }
}

void PcbRotateCommand::undo() {
    std::lock_guard<std::recursive_mutex> fpLock(footprints_.mutex());
    std::unique_lock<std::shared_mutex> trLock(traces_.mutex());
    for (const auto& [name, rotation] : before_) {
        if (PlacedFootprint* fp = footprints_.find(name)) {
            fp->rotation = rotation;
            fp->designatorStale = true;
        }
    }
    for (const auto& [id, pts] : attachedTracks_) {
        if (Trace* t = traces_.findTrace(id)) {
            t->points = pts;
            t->markStale();
        }
    }
}

void PcbRotateCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& name : names_) ids.push_back(footprintRef(name));
    for (const auto& [id, pts] : attachedTracks_) ids.push_back(traceRef(id));
}

// ---- PcbRotateGraphicCommand ----

PcbRotateGraphicCommand::PcbRotateGraphicCommand(GraphicItems& graphics, std::set<int32_t> ids, float angle)
    : graphics_(graphics), ids_(std::move(ids)) {
    for (int32_t id : ids_) {
        GraphicItems::ItemRef r = graphics_.find(id);
        if (auto* t = r.as<GraphicItems::Text>()) {
            before_[id] = t->angle;
            after_[id] = normalizedAngleSum(t->angle, angle);
        } else if (auto* im = r.as<GraphicItems::Image>()) {
            before_[id] = im->angle;
            after_[id] = normalizedAngleSum(im->angle, angle);
        }
    }
}

void PcbRotateGraphicCommand::apply(const std::map<int32_t, float>& angles) {
    for (const auto& [id, a] : angles) {
        GraphicItems::ItemRef r = graphics_.find(id);
        if (auto* t = r.as<GraphicItems::Text>()) t->angle = a;
        else if (auto* im = r.as<GraphicItems::Image>()) im->angle = a;
    }
}

void PcbRotateGraphicCommand::execute() { apply(after_); }
void PcbRotateGraphicCommand::undo() { apply(before_); }

// ---- PcbAlignCommand ----

PcbAlignCommand::PcbAlignCommand(FootprintStore& footprints, TraceStore& traces, const CanvasEditor& editor,
                                 int32_t mode)
    : footprints_(footprints), traces_(traces) {
    std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
    double sum = 0;
    int count = 0;
    for (const auto& name : editor.selectedFootprints) {
        const PlacedFootprint* fp = footprints_.find(name);
        if (!fp) continue;
        before_[name] = {fp->x, fp->y};
        sum += mode == 0 ? fp->y : fp->x;
        ++count;
    }
    if (count == 0) return;
    const float target = static_cast<float>(sum / count);
    for (const auto& [name, p] : before_) after_[name] = mode == 0 ? Vec2f{p.x, target} : Vec2f{target, p.y};
}

void PcbAlignCommand::apply(const std::map<std::string, Vec2f>& positions) {
    std::lock_guard<std::recursive_mutex> fpLock(footprints_.mutex());
    std::unique_lock<std::shared_mutex> trLock(traces_.mutex());
    std::set<std::pair<int32_t, int>> movedEnds;
    for (const auto& [name, p] : positions) {
        PlacedFootprint* fp = footprints_.find(name);
        if (!fp) continue;
        const Vec2f shift = p - Vec2f{fp->x, fp->y};
        fp->x = p.x;
        fp->y = p.y;
        fp->designatorStale = true;
        traces_.dragPadTrackEnds(*fp, p - shift, shift, {}, &movedEnds);
    }
}

void PcbAlignCommand::execute() { apply(after_); }
void PcbAlignCommand::undo() { apply(before_); }

void PcbAlignCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& [name, p] : after_) ids.push_back(footprintRef(name));
}
