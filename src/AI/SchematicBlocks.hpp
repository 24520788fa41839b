#pragma once
// The agent's logical blocks on a schematic sheet, as far as the canvas and
// the block stream use them: matching a block's components on the sheet,
// what a new arrangement of a block replaces, placing the arrangement as one
// undo step, and tidying the agent's ratsnest marks.
//
// A block payload is a JSON object:
//   "id", "title"   the block's name (the title is shown when not empty)
//   "components"    [{"id": "R1"}, ...]: designators or shown references
//   "arrange"       [{"id": "R1", "dx": 20, "dy": 0, "rotation": 90}, ...]
//                   offsets from the block's anchor, or
//                   [{"id": "C1", "side": -1, "at": 10}, ...]: a place in the
//                   left (-1) or right (+1) column beside the main part
//   "nets"          [{"name": "VOUT", "pins": ["U1.1", "R1.2"]}, ...]
// A component without a directive keeps its place and rotation.
#include "design/SheetMath.hpp"
#include "documents/ICommand.hpp"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class CommandHistory;
class GraphicItems;
class SchematicDocument;
class SchematicSheet;
class WireList;
struct SchematicNetTable;

// One component of a block found on the sheet.
struct BlockPlacement {
    std::string designator;       // the component's id on the sheet
    std::string secondReference;  // its shown designator text
    PointF current, target;
    float currentRotation = 0.f, targetRotation = 0.f;
};

// Column layout of "side" directives (sheet units).
inline constexpr float kBlockColumnGap = 60.f;
inline constexpr float kBlockColumnPitch = 20.f;
// Margin of the "AI Block: " frame around the placed parts.
inline constexpr float kBlockFrameMargin = 20.f;

// The payload parsed without throwing; null when it is not an object with a
// "components" array.
nlohmann::json parseBlockPayload(const std::string& text);
// The block's label: its "title" when not empty, else its "id".
std::string blockLabel(const nlohmann::json& payload);

// False when the payload has no "components" array or none of them is on the
// sheet. Otherwise one placement per found component and the anchor: the
// position of the found component with the most pins when that one has more
// than 2, else the mean position of the found components.
bool matchBlockComponents(const nlohmann::json& payload, SchematicDocument& document,
                          std::vector<BlockPlacement>& placements, PointF& anchor);
// The placements of the found components for a given anchor.
std::vector<BlockPlacement> blockPlacements(const nlohmann::json& payload, SchematicSheet& sheet, PointF anchor);

// What a new arrangement of the block replaces: the wires attached to its
// components and the net labels on those wires, and the agent's marks of the
// block (its "AI Block: " frame, ratsnest lines naming its components).
struct BlockClearing {
    std::vector<std::string> components;  // labels to delete
    std::vector<int32_t> wires;
    std::set<int32_t> drawingItems;
    bool empty() const { return components.empty() && wires.empty() && drawingItems.empty(); }
};
BlockClearing collectBlockClearing(const nlohmann::json& payload, SchematicSheet& sheet, WireList& wires,
                                   GraphicItems& drawing);
// The DeleteCommand (wires and labels) and DeleteGraphicsCommand (marks) of a
// clearing, each only when it has something to delete; none is performed.
std::vector<std::shared_ptr<ICommand>> blockClearingCommands(const BlockClearing& clearing, SchematicSheet& sheet,
                                                             WireList& wires, GraphicItems& drawing);

// Places the block as one step of `history`: the given commands first, then
// the moves and turns of its parts, its nets wired shortest first with
// orthogonal wires, and its "AI Block: " frame. Returns the box of the placed
// block. False (history and sheet unchanged) when the payload is invalid,
// none of its parts is on the sheet, or a command fails.
bool placeAiBlockOnSheet(const std::string& payloadText, SchematicSheet& sheet, WireList& wires,
                         GraphicItems& drawing, SchematicNetTable& nets, CommandHistory& history, PointF anchor,
                         SchematicDocument& document, PointF& boxMin, PointF& boxMax,
                         const std::vector<std::shared_ptr<ICommand>>& madeCommands);

// Removes the ratsnest lines ("AI Ratsnest|") whose two ends sit on pins that
// now share a net. Returns how many went.
int pruneAiRatsnest(GraphicItems& drawing, const SchematicSheet& sheet, const WireList& wires,
                    const SchematicNetTable& nets);
