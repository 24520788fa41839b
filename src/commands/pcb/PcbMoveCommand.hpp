#pragma once
// Makes a move of board items undoable: footprints, tracks, vias, holes,
// drawing items (lines, rectangles, circles, texts, arcs, polygons) and
// copper zones with their filled areas, each held before and after the move.
// The canvas has already moved the items live; the first execute puts the
// same after-state in place again.
#include "documents/ICommand.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"
#include "design/GraphicItems.hpp"

#include <array>
#include <map>
#include <string>
#include <vector>

class BoardConnectivity;

// The positions of one state of the moved items.
struct PcbMoveState {
    std::map<std::string, Vec2f> footprints;
    std::map<int32_t, std::vector<Vec2f>> tracks;
    std::map<int32_t, Vec2f> vias;
    std::map<int32_t, Vec2f> holes;
    std::map<int32_t, std::array<Vec2f, 2>> lines;
    std::map<int32_t, std::array<Vec2f, 2>> rectangles;
    std::map<int32_t, Vec2f> circles;
    std::map<int32_t, Vec2f> texts;
    std::map<int32_t, std::array<Vec2f, 3>> arcs;
    std::map<int32_t, std::vector<Vec2f>> polygons;
    std::map<int32_t, std::vector<Vec2f>> zoneOutlines;
};

class PcbMoveCommand : public ICommand {
public:
    // Either state may leave a kind empty. Without track states the tracks
    // that end on the moved footprints' pads are captured as they are now:
    // execute leaves them alone and undo puts their points back (a nudge
    // moves the footprint alone).
    PcbMoveCommand(FootprintStore& footprints, TraceStore& traces, GraphicItems& graphics, PcbMoveState before,
                   PcbMoveState after, PcbZoneList* zones, BoardConnectivity* connectivity);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const PcbMoveState& before() const { return before_; }
    const std::map<int32_t, std::string>& trackNets() const { return trackNets_; }
    const std::map<int32_t, std::string>& viaNets() const { return viaNets_; }

private:
    void apply(const PcbMoveState& state, const std::map<int32_t, std::vector<FillPolygon>>& fills);
    void applyZones(const std::map<int32_t, std::vector<Vec2f>>& outlines,
                    const std::map<int32_t, std::vector<FillPolygon>>& fills);
    void requestRebuild();

    FootprintStore& footprints_;
    TraceStore& traces_;
    GraphicItems& graphics_;
    PcbZoneList* zones_;
    BoardConnectivity* connectivity_;
    PcbMoveState before_, after_;
    std::map<int32_t, std::vector<FillPolygon>> fillsBefore_, fillsAfter_;
    // The nets of the tracks and vias this move touches, as they were when
    // it was built; undo puts them back.
    std::map<int32_t, std::string> trackNets_;
    std::map<int32_t, std::string> viaNets_;
};
