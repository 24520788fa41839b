#pragma once
// Undoable placement of footprints on a board: computed poses for
// footprints already there, a footprint placed from the unplaced list, and a
// footprint the program built itself.
#include "documents/CommandHistory.hpp"
#include "documents/ICommand.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/TraceStore.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct FootprintPose {
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    int32_t side = -1;  // 0 front, 31 back, -1 keep the footprint's side
};

struct FootprintPlacement {
    std::string name;
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    int32_t side = -1;
};

// Applies poses; tracks that end on the pads follow. Placements of
// footprints that are not on the board are dropped when the command is built.
class PcbAutoPlaceCommand : public ICommand {
public:
    PcbAutoPlaceCommand(FootprintStore& footprints, TraceStore& traces, const std::vector<FootprintPlacement>& poses);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    // Called after every apply when set (the creator assigns it once).
    std::function<void()> followUp;

    const std::map<std::string, FootprintPose>& before() const { return before_; }
    const std::map<std::string, FootprintPose>& after() const { return after_; }

private:
    void apply(const std::map<std::string, FootprintPose>& poses);
    FootprintStore& footprints_;
    TraceStore& traces_;
    std::map<std::string, FootprintPose> before_;
    std::map<std::string, FootprintPose> after_;
};

// Places one footprint of the unplaced list from its library footprint. A
// footprint whose library footprint cannot be found is not placed and stays
// in the unplaced list (the person is told); a name that is already on the
// board is left to the footprint there.
class PlaceFootprintCommand : public ICommand {
public:
    PlaceFootprintCommand(FootprintStore& footprints, std::map<std::string, std::string>& unplaced,
                          std::string footprintName, std::string libraryName, float x, float y, float rotation);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    // Whether the footprint can be placed; the message says why not.
    static CommandResult check(FootprintStore& footprints, const std::string& footprintName,
                               const std::string& libraryName);

    bool placed() const { return placed_; }

private:
    FootprintStore& footprints_;
    std::map<std::string, std::string>& unplaced_;
    std::string name_;
    std::string libraryName_;
    float x_ = 0.f, y_ = 0.f, rotation_ = 0.f;
    bool placed_ = false;      // the last execute put a footprint on the board
    bool wasListed_ = false;   // the name was in the unplaced list before that execute
    std::string listedAs_;     // its library name there
};

// Adds a footprint the program built. When its name is taken, the footprint
// there is kept by the command and put back on undo.
class AddCustomFootprintCommand : public ICommand {
public:
    AddCustomFootprintCommand(FootprintStore& footprints, const PlacedFootprint& footprint);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    bool added() const { return added_; }

private:
    FootprintStore& footprints_;
    PlacedFootprint footprint_;
    bool added_ = false;
    std::optional<PlacedFootprint> replaced_;
};
