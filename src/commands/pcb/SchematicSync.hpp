#pragma once
// The board side of "Update PCB from schematic": a snapshot of what the
// update may change, the application of the schematic's nets to the board,
// the project's board fit, and SchematicSyncCommand, which makes the whole
// update one undo step.
#include "design/AIBoardDefinition.hpp"
#include "documents/ICommand.hpp"
#include "pcb/PlacedFootprint.hpp"
#include "pcb/zones/BoardConnectivity.hpp"

#include <map>
#include <string>
#include <vector>

class PcbDocument;

struct BoardSyncSnapshot {
    std::map<std::string, PlacedFootprint> footprints;
    std::map<std::string, BoardNetRecord> boardNets;
    std::map<int32_t, std::string> trackNets;
    std::map<int32_t, std::string> viaNets;
    std::map<int32_t, std::string> zoneNets;
    int32_t copperLayers = 0;
    AIBoardDefinition::Definition boardShape;
    Vec2f outlineMin{0, 0};
    Vec2f outlineMax{2000, 2000};
    bool outlineEnabled = true;
};

// Waits for a running connectivity task, then copies the board's footprints,
// net table, the nets of every track, via and zone, the copper layer count
// and the board shape and outline.
BoardSyncSnapshot captureSyncSnapshot(PcbDocument& board);

// Gives the board the schematic's nets: the connectivity's net table, each
// pad's net (a pad the schematic does not connect loses its net), zones on a
// net that disappeared follow the name most of its pads took, and tracks and
// vias take the nets of the pads they touch. Starts a background rebuild.
void applySchematicNetsToBoard(PcbDocument& board, const std::vector<BoardNetRecord>& nets);

// The project's copper layer count and board fit, reported as notifications
// and toasts (through the documents' notice sinks).
void applyBoardFitOnUpdate(PcbDocument& board);

// Equal for the update: library name, value, side, position, rotation, and
// pad by pad number, net, position and size, model by model path, offset,
// scale, rotation and visibility. The board-cut footprint never compares
// equal when the shape changed.
bool sameFootprintForSync(const PlacedFootprint& a, const PlacedFootprint& b, bool shapeChanged);

// Compares the board now with `before`; when anything differs, executes one
// SchematicSyncCommand on the board's history. True when a step was recorded.
bool recordSchematicSync(PcbDocument& board, BoardSyncSnapshot before);

// Puts `state` on the board relative to `previous` (footprints that only
// `previous` has are removed), with the board shape when `withShape`.
void applySyncState(PcbDocument& board, const BoardSyncSnapshot& state, const BoardSyncSnapshot& previous,
                    bool withShape);

class SchematicSyncCommand : public ICommand {
public:
    SchematicSyncCommand(PcbDocument& board, BoardSyncSnapshot before, BoardSyncSnapshot after,
                         std::vector<std::string> changedNets, bool shapeChanged);
    void execute() override;
    void undo() override;
    std::string name() const override { return "Update PCB from schematic"; }
    void affectedIds(std::vector<std::string>& ids) const override;

    const BoardSyncSnapshot& before() const { return before_; }
    const BoardSyncSnapshot& after() const { return after_; }
    const std::vector<std::string>& changedNets() const { return changedNets_; }

private:
    PcbDocument& board_;
    BoardSyncSnapshot before_, after_;
    std::vector<std::string> changedNets_;
    bool shapeChanged_ = false;
    bool firstRun_ = true;
};
