#include "commands/pcb/PcbPlacementCommands.hpp"

#include "core/Notifications.hpp"
#include "documents/CommandJournal.hpp"
#include "pcb/LibraryLookup.hpp"

#include <cmath>
#include <mutex>
#include <shared_mutex>

using CommandJournal::footprintRef;

// ---- PcbAutoPlaceCommand ----

PcbAutoPlaceCommand::PcbAutoPlaceCommand(FootprintStore& footprints, TraceStore& traces,
                                         const std::vector<FootprintPlacement>& poses)
    : footprints_(footprints), traces_(traces) {
    std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
    for (const auto& p : poses) {
        const PlacedFootprint* fp = footprints_.find(p.name);
        if (!fp) continue;
        before_[p.name] = FootprintPose{fp->x, fp->y, fp->rotation, fp->layer};
        after_[p.name] = FootprintPose{p.x, p.y, p.rotation, p.side >= 0 ? p.side : fp->layer};
    }
}

void PcbAutoPlaceCommand::apply(const std::map<std::string, FootprintPose>& poses) {
    // The footprint's own lock covers the direct writes below, so that a copy
    // taken by background work never sees half a pose; the track store's
    // lock covers the drags.
    std::lock_guard<std::recursive_mutex> fpLock(footprints_.mutex());
    std::unique_lock<std::shared_mutex> trLock(traces_.mutex());
    std::set<std::pair<int32_t, int>> movedEnds;
    for (const auto& [name, pose] : poses) {
        PlacedFootprint* fp = footprints_.find(name);
        if (!fp) continue;
        if (pose.side >= 0 && pose.side != fp->layer) footprints_.flipFootprints({name});
        const Vec2f delta{pose.x - fp->x, pose.y - fp->y};
        fp->x = pose.x;
        fp->y = pose.y;
        // A comparison that involves a NaN counts as different.
        if (!(pose.rotation == fp->rotation)) {
            fp->rotation = pose.rotation;
            fp->updateBounds();
        }
        fp->designatorStale = true;
        traces_.dragPadTrackEnds(*fp, Vec2f{fp->x, fp->y} - delta, delta, {}, &movedEnds);
    }
}

void PcbAutoPlaceCommand::execute() {
    apply(after_);
    if (followUp) followUp();
}

void PcbAutoPlaceCommand::undo() {
    apply(before_);
    if (followUp) followUp();
}

void PcbAutoPlaceCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& [name, pose] : before_) ids.push_back(footprintRef(name));
    for (const auto& [name, pose] : after_) ids.push_back(footprintRef(name));
}

// ---- PlaceFootprintCommand ----

PlaceFootprintCommand::PlaceFootprintCommand(FootprintStore& footprints, std::map<std::string, std::string>& unplaced,
                                             std::string footprintName, std::string libraryName, float x, float y,
                                             float rotation)
    : footprints_(footprints), unplaced_(unplaced), name_(std::move(footprintName)),
      libraryName_(std::move(libraryName)), x_(x), y_(y), rotation_(rotation) {}

CommandResult PlaceFootprintCommand::check(FootprintStore& footprints, const std::string& footprintName,
                                           const std::string& libraryName) {
    if (footprintName.empty()) return CommandResult::failure("The footprint has no name.");
    if (libraryName.empty())
        return CommandResult::failure("Cannot place " + footprintName + ": it names no library footprint.");
    if (!findLibraryFootprint(libraryName))
        return CommandResult::failure("Cannot place " + footprintName + ": the library footprint " + libraryName +
                                      " was not found. It stays in the unplaced list.");
    if (footprints.find(footprintName))
        return CommandResult::failure("Cannot place " + footprintName + ": a footprint of that name is on the board.");
    return CommandResult::success();
}

void PlaceFootprintCommand::execute() {
    placed_ = false;
    auto listed = unplaced_.find(name_);
    wasListed_ = listed != unplaced_.end();
    listedAs_ = wasListed_ ? listed->second : std::string();
    CommandResult ok = check(footprints_, name_, libraryName_);
    if (!ok) {
        // Nothing is placed and nothing leaves the unplaced list: the
        // footprint is not lost.
        Notifications::instance().push(ok.message, 2);
        return;
    }
    PlacedFootprint* fp = footprints_.placeFromLibrary(libraryName_, name_, Vec2f{x_, y_});
    if (!fp) {
        Notifications::instance().push("Cannot place " + name_ + ": the library footprint " + libraryName_ +
                                           " was not found. It stays in the unplaced list.",
                                       2);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
        fp->rotation = rotation_;
    }
    placed_ = true;
    unplaced_.erase(name_);
}

void PlaceFootprintCommand::undo() {
    if (!placed_) return;
    footprints_.remove(name_);
    unplaced_[name_] = wasListed_ && !listedAs_.empty() ? listedAs_ : libraryName_;
    placed_ = false;
}

void PlaceFootprintCommand::affectedIds(std::vector<std::string>& ids) const { ids.push_back(footprintRef(name_)); }

// ---- AddCustomFootprintCommand ----

AddCustomFootprintCommand::AddCustomFootprintCommand(FootprintStore& footprints, const PlacedFootprint& footprint)
    : footprints_(footprints), footprint_(footprint) {}

void AddCustomFootprintCommand::execute() {
    std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
    if (const PlacedFootprint* there = footprints_.find(footprint_.name)) replaced_ = *there;
    else replaced_.reset();
    footprints_.put(footprint_);
    added_ = true;
}

void AddCustomFootprintCommand::undo() {
    if (!added_) return;
    std::lock_guard<std::recursive_mutex> lock(footprints_.mutex());
    footprints_.remove(footprint_.name);
    if (replaced_) footprints_.put(*replaced_);
    added_ = false;
}

void AddCustomFootprintCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(footprintRef(footprint_.name));
}
