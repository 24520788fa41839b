#include "commands/pcb/PcbItemStateCommands.hpp"

#include "documents/CommandJournal.hpp"

#include <mutex>
#include <shared_mutex>

using namespace CommandJournal;

void PcbItemsSnapshot::addDrawing(PcbItemsSnapshot& snapshot, GraphicItems& graphics, int32_t id) {
    if (auto copy = DrawingItemCopy::find(graphics, id)) snapshot.drawings.insert_or_assign(id, std::move(*copy));
}

PcbItemsSnapshot PcbItemsSnapshot::capture(const PcbItemsSnapshot& keys, FootprintStore& footprints,
                                           TraceStore& traces, GraphicItems& graphics) {
    PcbItemsSnapshot out;
    {
        std::lock_guard<std::recursive_mutex> lock(footprints.mutex());
        for (const auto& [name, fp] : keys.footprints)
            if (const PlacedFootprint* found = footprints.find(name)) out.footprints.emplace(name, *found);
    }
    {
        std::shared_lock<std::shared_mutex> lock(traces.mutex());
        for (const auto& [id, t] : keys.tracks)
            if (const Trace* found = traces.findTrace(id)) out.tracks.emplace(id, *found);
        for (const auto& [id, v] : keys.vias)
            if (const PcbVia* found = traces.findVia(id)) out.vias.emplace(id, *found);
        for (const auto& [id, h] : keys.holes)
            if (const PcbHole* found = traces.findHole(id)) out.holes.emplace(id, *found);
    }
    for (const auto& [id, d] : keys.drawings) addDrawing(out, graphics, id);
    return out;
}

// ---- PcbEditItemsCommand ----

PcbEditItemsCommand::PcbEditItemsCommand(FootprintStore& footprints, TraceStore& traces, GraphicItems& graphics,
                                         PcbItemsSnapshot before, PcbItemsSnapshot after)
    : footprints_(footprints), traces_(traces), graphics_(graphics), before_(std::move(before)),
      after_(std::move(after)) {}

void PcbEditItemsCommand::apply(const PcbItemsSnapshot& s) {
    {
        std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
        // A footprint that has left the board is not brought back.
        for (const auto& [name, fp] : s.footprints)
            if (footprints_.find(name)) footprints_.put(fp);
    }
    {
        std::unique_lock<std::shared_mutex> lock(traces_.mutex());
        for (const auto& [id, t] : s.tracks) traces_.putTrace(t);
        for (const auto& [id, v] : s.vias) traces_.putVia(v);
        for (const auto& [id, h] : s.holes) traces_.putHole(h);
    }
    for (const auto& [id, d] : s.drawings) d.storeInto(graphics_, id);
}

void PcbEditItemsCommand::execute() { apply(after_); }
void PcbEditItemsCommand::undo() { apply(before_); }

void PcbEditItemsCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const PcbItemsSnapshot* s : {&before_, &after_}) {
        for (const auto& [name, fp] : s->footprints) ids.push_back(footprintRef(name));
        for (const auto& [id, t] : s->tracks) {
            ids.push_back(traceRef(id));
            ids.push_back(netRef(t.net));
        }
        for (const auto& [id, v] : s->vias) {
            ids.push_back(viaRef(id));
            ids.push_back(netRef(v.net));
        }
    }
}

// ---- PcbFlipItemsCommand ----

PcbFlipItemsCommand::PcbFlipItemsCommand(FootprintStore* footprints, TraceStore* traces, GraphicItems* graphics,
                                         std::set<std::string> footprintNames, std::set<int32_t> viaIds,
                                         std::set<int32_t> holeIds, std::set<int32_t> drawingIds)
    : footprints_(footprints), traces_(traces), graphics_(graphics), footprintNames_(std::move(footprintNames)),
      viaIds_(std::move(viaIds)), holeIds_(std::move(holeIds)), drawingIds_(std::move(drawingIds)) {}

void PcbFlipItemsCommand::flip() {
    if (footprints_ && !footprintNames_.empty()) footprints_->flipFootprints(footprintNames_);
    if (traces_ && (!viaIds_.empty() || !holeIds_.empty())) {
        std::unique_lock<std::shared_mutex> lock(traces_->mutex());
        if (!viaIds_.empty()) traces_->mirrorViasY(viaIds_);
        if (!holeIds_.empty()) traces_->mirrorHolesY(holeIds_);
    }
    if (graphics_ && !drawingIds_.empty()) graphics_->flipToOtherSide(drawingIds_);
}

void PcbFlipItemsCommand::execute() { flip(); }
void PcbFlipItemsCommand::undo() { flip(); }

void PcbFlipItemsCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& name : footprintNames_) ids.push_back(footprintRef(name));
    for (int32_t id : viaIds_) ids.push_back(viaRef(id));
}

// ---- PcbSetZonesCommand ----

PcbSetZonesCommand::PcbSetZonesCommand(std::vector<PcbZone>& target, std::vector<PcbZone> before,
                                       std::vector<PcbZone> after)
    : target_(target), before_(std::move(before)), after_(std::move(after)) {}

void PcbSetZonesCommand::execute() {
    if (applied_) return;
    target_ = after_;
    applied_ = true;
}

void PcbSetZonesCommand::undo() {
    if (!applied_) return;
    target_ = before_;
    applied_ = false;
}

void PcbSetZonesCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto* list : {&before_, &after_})
        for (const auto& z : *list) {
            ids.push_back(zoneRef(z.id));
            ids.push_back(netRef(z.net));
        }
}
