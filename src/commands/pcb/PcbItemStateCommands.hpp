#pragma once
// Undoable changes of items already on a board: property edits (whole
// copies before and after), flips to the other side, and the replacement of
// the whole zone list. PcbItemsSnapshot keeps the state of a set of board
// items for undo.
#include "commands/DrawingItemCommands.hpp"
#include "documents/ICommand.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

struct PcbItemsSnapshot {
    std::map<std::string, PlacedFootprint> footprints;
    std::map<int32_t, Trace> tracks;
    std::map<int32_t, PcbVia> vias;
    std::map<int32_t, PcbHole> holes;
    std::map<int32_t, DrawingItemCopy> drawings;

    // Sets the drawing entry of `id` to a copy of that item (when found).
    static void addDrawing(PcbItemsSnapshot& snapshot, GraphicItems& graphics, int32_t id);
    // The present state of every item the key snapshot names; items that
    // have gone are left out.
    static PcbItemsSnapshot capture(const PcbItemsSnapshot& keys, FootprintStore& footprints, TraceStore& traces,
                                    GraphicItems& graphics);
};

// A property edit: the creator changed the live items; the first execute
// puts the same after-state in place again, undo the before-state.
class PcbEditItemsCommand : public ICommand {
public:
    PcbEditItemsCommand(FootprintStore& footprints, TraceStore& traces, GraphicItems& graphics,
                        PcbItemsSnapshot before, PcbItemsSnapshot after);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const PcbItemsSnapshot& state);
    FootprintStore& footprints_;
    TraceStore& traces_;
    GraphicItems& graphics_;
    PcbItemsSnapshot before_, after_;
};

// Moves footprints to the other side and mirrors vias, holes and drawing
// items about the board's x axis; undo flips again.
class PcbFlipItemsCommand : public ICommand {
public:
    PcbFlipItemsCommand(FootprintStore* footprints, TraceStore* traces, GraphicItems* graphics,
                        std::set<std::string> footprintNames, std::set<int32_t> viaIds, std::set<int32_t> holeIds,
                        std::set<int32_t> drawingIds);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void flip();
    FootprintStore* footprints_;
    TraceStore* traces_;
    GraphicItems* graphics_;
    std::set<std::string> footprintNames_;
    std::set<int32_t> viaIds_, holeIds_, drawingIds_;
};

// The whole zone list before and after a change the creator already made.
class PcbSetZonesCommand : public ICommand {
public:
    PcbSetZonesCommand(std::vector<PcbZone>& target, std::vector<PcbZone> before, std::vector<PcbZone> after);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    bool applied() const { return applied_; }

private:
    std::vector<PcbZone>& target_;
    std::vector<PcbZone> before_, after_;
    bool applied_ = true;
};
