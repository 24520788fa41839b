#pragma once
// Undoable removals from a board: any mix of footprints, tracks, vias,
// holes, drawing items and zones; whole tracks and single track segments;
// and footprints taken off the board into the unplaced list. After changing
// copper each command asks the connectivity to refresh the nets concerned,
// in the background.
#include "commands/DrawingItemCommands.hpp"
#include "documents/ICommand.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class BoardConnectivity;
class PcbDocument;
struct CanvasEditor;

class DeletePcbItemsCommand : public ICommand {
public:
    DeletePcbItemsCommand(FootprintStore* footprints, TraceStore* traces, GraphicItems* graphics,
                          const std::set<std::string>& footprintNames, const std::set<int32_t>& trackIds,
                          const std::set<int32_t>& viaIds, const std::set<int32_t>& holeIds,
                          const std::set<int32_t>& drawingIds, PcbZoneList* zones, const std::set<int32_t>& zoneIds,
                          BoardConnectivity* connectivity);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    std::unordered_set<std::string> netsConcerned() const;
    void refreshNets();
    FootprintStore* footprints_;
    TraceStore* traces_;
    GraphicItems* graphics_;
    PcbZoneList* zones_;
    BoardConnectivity* connectivity_;
    std::vector<PlacedFootprint> removedFootprints_;
    std::vector<Trace> removedTracks_;
    std::vector<PcbVia> removedVias_;
    std::vector<PcbHole> removedHoles_;
    std::vector<DrawingItemCopy> removedDrawings_;
    std::vector<PcbZone> removedZones_;
    std::vector<std::size_t> zonePositions_;
};

// Removes whole tracks and single segments (segment i runs from point i to
// point i + 1); a segment in the middle splits its track in two.
class DeleteTraceCommand : public ICommand {
public:
    DeleteTraceCommand(TraceStore& traces, PcbDocument* document, std::vector<int32_t> wholeTracks,
                       std::vector<std::pair<int32_t, int32_t>> segments);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const std::vector<int32_t>& splitOffIds() const { return splitOff_; }

private:
    void refreshNets();
    TraceStore& traces_;
    PcbDocument* document_;
    std::vector<int32_t> wholeTracks_;
    std::vector<std::pair<int32_t, int32_t>> segments_;
    std::vector<Trace> saved_;
    std::vector<int32_t> splitOff_;
    std::map<std::pair<int32_t, int32_t>, int32_t> firstSplit_;  // (track, segment) -> id of the cut-off part
};

// Takes the selected footprints off the board into the document's unplaced
// list, from which they can be placed again. A footprint that could never be
// placed again (no library footprint name, or its library footprint is not
// found) is not taken off: it stays on the board and the person is told.
class Unplace_Footprint_Command : public ICommand {
public:
    Unplace_Footprint_Command(FootprintStore& footprints, TraceStore& traces, PcbDocument& document,
                              const CanvasEditor& editor);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const std::map<std::string, PlacedFootprint>& unplaced() const { return unplaced_; }
    const std::vector<std::string>& refused() const { return refused_; }
    // The message telling which footprints stay on the board; empty when none.
    std::string refusalMessage() const;

private:
    void refreshNets();
    FootprintStore& footprints_;
    TraceStore& traces_;
    PcbDocument& document_;
    std::map<std::string, PlacedFootprint> unplaced_;
    std::vector<std::string> refused_;
    bool told_ = false;
};
