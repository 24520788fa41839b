#include "commands/pcb/PcbDeletionCommands.hpp"

#include "core/Notifications.hpp"
#include "documents/CommandJournal.hpp"
#include "pcb/LibraryLookup.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "pcb/zones/ConnectivityRequests.hpp"
#include "pcb/zones/ZoneListEdits.hpp"
#include "schematic/CanvasEditor.hpp"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

using namespace CommandJournal;

namespace {

// The net of a pad as the connectivity records it, else as the pad carries it.
std::string padNetOf(const BoardConnectivity* connectivity, const PlacedFootprint& fp, const FootprintPad& pad) {
    std::string net = connectivity ? connectivity->padNet(fp.name, pad.number) : std::string();
    return net.empty() ? pad.net : net;
}

} // namespace

// ---- DeletePcbItemsCommand ----

DeletePcbItemsCommand::DeletePcbItemsCommand(FootprintStore* footprints, TraceStore* traces, GraphicItems* graphics,
                                             const std::set<std::string>& footprintNames,
                                             const std::set<int32_t>& trackIds, const std::set<int32_t>& viaIds,
                                             const std::set<int32_t>& holeIds, const std::set<int32_t>& drawingIds,
                                             PcbZoneList* zones, const std::set<int32_t>& zoneIds,
                                             BoardConnectivity* connectivity)
    : footprints_(footprints), traces_(traces), graphics_(graphics), zones_(zones), connectivity_(connectivity) {
    if (footprints_) {
        std::lock_guard<std::recursive_mutex> lock(footprints_->mutex());
        for (const auto& name : footprintNames)
            if (const PlacedFootprint* fp = footprints_->find(name)) removedFootprints_.push_back(*fp);
    }
    if (traces_) {
        std::shared_lock<std::shared_mutex> lock(traces_->mutex());
        for (int32_t id : trackIds)
            if (const Trace* t = traces_->findTrace(id)) removedTracks_.push_back(*t);
        for (int32_t id : viaIds)
            if (const PcbVia* v = traces_->findVia(id)) removedVias_.push_back(*v);
        for (int32_t id : holeIds)
            if (const PcbHole* h = traces_->findHole(id)) removedHoles_.push_back(*h);
    }
    if (graphics_)
        for (int32_t id : drawingIds)
            if (auto copy = DrawingItemCopy::find(*graphics_, id)) removedDrawings_.push_back(std::move(*copy));
    if (zones_) {
        for (std::size_t i = 0; i < zones_->zones.size(); ++i) {
            if (!zoneIds.count(zones_->zones[i].id)) continue;
            removedZones_.push_back(zones_->zones[i]);
            zonePositions_.push_back(i);
        }
    }
}

std::unordered_set<std::string> DeletePcbItemsCommand::netsConcerned() const {
    std::unordered_set<std::string> nets;
    for (const auto& fp : removedFootprints_)
        for (const auto& pad : fp.pads) nets.insert(padNetOf(connectivity_, fp, pad));
    for (const auto& t : removedTracks_) nets.insert(t.net);
    for (const auto& v : removedVias_) nets.insert(v.net);
    nets.erase(std::string());
    return nets;
}

void DeletePcbItemsCommand::refreshNets() {
    if (!connectivity_ || !footprints_ || !traces_ || !zones_) return;
    requestNetUpdate(*connectivity_, netsConcerned(), *footprints_, *traces_, *zones_);
}

void DeletePcbItemsCommand::execute() {
    if (footprints_)
        for (const auto& fp : removedFootprints_) footprints_->remove(fp.name);
    if (traces_) {
        std::unique_lock<std::shared_mutex> lock(traces_->mutex());
        for (const auto& t : removedTracks_) traces_->removeTrace(t.id);
        for (const auto& v : removedVias_) traces_->removeVia(v.id);
        for (const auto& h : removedHoles_) traces_->removeHole(h.id);
    }
    if (graphics_)
        for (const auto& d : removedDrawings_) graphics_->remove(d.id());
    if (zones_)
        for (const auto& z : removedZones_) removeZonesWithId(*zones_, z.id);
    if (!removedFootprints_.empty() || !removedTracks_.empty() || !removedVias_.empty() || !removedHoles_.empty())
        refreshNets();
}

void DeletePcbItemsCommand::undo() {
    if (footprints_)
        for (const auto& fp : removedFootprints_) footprints_->put(fp);
    if (traces_) {
        std::unique_lock<std::shared_mutex> lock(traces_->mutex());
        for (const auto& t : removedTracks_) traces_->putTrace(t);
        for (const auto& v : removedVias_) traces_->putVia(v);
        for (const auto& h : removedHoles_) traces_->putHole(h);
    }
    if (graphics_)
        for (const auto& d : removedDrawings_) d.storeInto(*graphics_, d.id());
    if (zones_)
        for (std::size_t i = 0; i < removedZones_.size(); ++i)
            insertZoneAt(*zones_, removedZones_[i], zonePositions_[i]);
    refreshNets();
}

void DeletePcbItemsCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& fp : removedFootprints_) ids.push_back(footprintRef(fp.name));
    for (const auto& t : removedTracks_) {
        ids.push_back(traceRef(t.id));
        ids.push_back(netRef(t.net));
    }
    for (const auto& v : removedVias_) {
        ids.push_back(viaRef(v.id));
        ids.push_back(netRef(v.net));
    }
    for (const auto& z : removedZones_) {
        ids.push_back(zoneRef(z.id));
        ids.push_back(netRef(z.net));
    }
}

// ---- DeleteTraceCommand ----

DeleteTraceCommand::DeleteTraceCommand(TraceStore& traces, PcbDocument* document, std::vector<int32_t> wholeTracks,
                                       std::vector<std::pair<int32_t, int32_t>> segments)
    : traces_(traces), document_(document), wholeTracks_(std::move(wholeTracks)), segments_(std::move(segments)) {}

void DeleteTraceCommand::execute() {
    {
        std::unique_lock<std::shared_mutex> lock(traces_.mutex());
        saved_.clear();
        splitOff_.clear();
        for (int32_t id : wholeTracks_) {
            if (const Trace* t = traces_.findTrace(id)) {
                saved_.push_back(*t);
                traces_.removeTrace(id);
            }
        }
        // Highest segment of a track first, so that a removal never shifts
        // a segment of the same track that is still to be removed.
        std::vector<std::pair<int32_t, int32_t>> sorted = segments_;
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        for (const auto& [id, segment] : sorted) {
            if (std::find(wholeTracks_.begin(), wholeTracks_.end(), id) != wholeTracks_.end()) continue;
            const Trace* t = traces_.findTrace(id);
            if (!t) continue;
            if (std::none_of(saved_.begin(), saved_.end(), [id = id](const Trace& s) { return s.id == id; }))
                saved_.push_back(*t);
            // A redo cuts the track into the same pieces under the same ids
            // as the first run, so that later steps find the split-off track.
            const std::pair<int32_t, int32_t> key{id, segment};
            const int32_t counter = traces_.nextTrackId;
            auto remembered = firstSplit_.find(key);
            if (remembered != firstSplit_.end() && !traces_.findTrace(remembered->second))
                traces_.nextTrackId = remembered->second;
            const int32_t next = traces_.nextTrackId;
            traces_.deleteSegment(id, segment);
            if (traces_.findTrace(next)) {
                splitOff_.push_back(next);
                firstSplit_.emplace(key, next);
            }
            traces_.nextTrackId = std::max(counter, traces_.nextTrackId);
        }
    }
    refreshNets();
}

void DeleteTraceCommand::undo() {
    {
        std::unique_lock<std::shared_mutex> lock(traces_.mutex());
        for (const auto& t : saved_) traces_.putTrace(t);
        for (int32_t id : splitOff_) traces_.removeTrace(id);
    }
    refreshNets();
}

void DeleteTraceCommand::refreshNets() {
    if (!document_) return;
    std::unordered_set<std::string> nets;
    for (const auto& t : saved_)
        if (!t.net.empty()) nets.insert(t.net);
    requestNetUpdate(document_->connectivity, nets, document_->footprints, traces_, document_->zones);
}

void DeleteTraceCommand::affectedIds(std::vector<std::string>& ids) const {
    for (int32_t id : wholeTracks_) ids.push_back(traceRef(id));
    for (const auto& t : saved_) {
        ids.push_back(traceRef(t.id));
        ids.push_back(netRef(t.net));
    }
}

// ---- Unplace_Footprint_Command ----

Unplace_Footprint_Command::Unplace_Footprint_Command(FootprintStore& footprints, TraceStore& traces,
                                                     PcbDocument& document, const CanvasEditor& editor)
    : footprints_(footprints), traces_(traces), document_(document) {
    std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
    for (const auto& name : editor.selectedFootprints) {
        const PlacedFootprint* fp = footprints_.find(name);
        if (!fp) continue;
        // Only what can be placed again leaves the board: a footprint without
        // a library footprint would be lost once unplaced.
        if (fp->libName.empty() || !findLibraryFootprint(fp->libName)) {
            refused_.push_back(name);
            continue;
        }
        unplaced_.emplace(name, *fp);
    }
}

std::string Unplace_Footprint_Command::refusalMessage() const {
    if (refused_.empty()) return {};
    std::string names;
    for (const auto& n : refused_) names += (names.empty() ? "" : ", ") + n;
    return "Not unplaced (no library footprint to place it from again): " + names;
}

void Unplace_Footprint_Command::execute() {
    if (!told_ && !refused_.empty()) {
        Notifications::instance().push(refusalMessage(), 2);
        told_ = true;
    }
    for (const auto& [name, fp] : unplaced_) {
        document_.unplaced[name] = fp.libName;
        footprints_.remove(name);
    }
    if (!unplaced_.empty()) refreshNets();
}

void Unplace_Footprint_Command::undo() {
    for (const auto& [name, fp] : unplaced_) {
        document_.unplaced.erase(name);
        footprints_.put(fp);
    }
    if (!unplaced_.empty()) refreshNets();
}

void Unplace_Footprint_Command::refreshNets() {
    std::unordered_set<std::string> nets;
    for (const auto& [name, fp] : unplaced_)
        for (const auto& pad : fp.pads) nets.insert(padNetOf(&document_.connectivity, fp, pad));
    nets.erase(std::string());
    requestNetUpdate(document_.connectivity, nets, footprints_, traces_, document_.zones);
}

void Unplace_Footprint_Command::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& [name, fp] : unplaced_) ids.push_back(footprintRef(name));
}
