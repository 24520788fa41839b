#pragma once
// Dragging the selection. beginMove records where every moving item starts
// (and which unselected items move along: wires held only by moving pins,
// and the contents of an "AI Block: " frame); every later frame of a
// schematic move puts the items at their start plus the snapped pointer
// offset, and the release records the whole move as one undo step.
#include "design/SheetMath.hpp"

#include <cstdint>
#include <vector>

struct CanvasEditor;
class CanvasView;
class CommandHistory;
class FootprintStore;
class GraphicItems;
class PcbZoneList;
class SchematicSheet;
class TraceStore;
class WireList;

// The stores a move acts on; absent ones are left out of the move. The
// schematic canvas gives the sheet, wires and drawing items; the board
// canvas the footprints, tracks, drawing items and zones (the board part
// needs both footprints and tracks).
struct MoveStores {
    SchematicSheet* sheet = nullptr;
    WireList* wires = nullptr;
    FootprintStore* footprints = nullptr;
    TraceStore* traces = nullptr;
    GraphicItems* graphics = nullptr;
    PcbZoneList* zones = nullptr;
};

// One frame of the left button during a move.
struct MovePointerInput {
    PointF world;               // the pointer in world units, not snapped
    bool dragging = false;      // held, and moved 2 pixels or more since the press
    bool released = false;      // let go this frame
    bool travelled = false;     // at the release: the pointer went 2 pixels or more from the press
};

// The label prefix of a rectangle that frames one logical block of the agent.
inline constexpr const char* kAiBlockFramePrefix = "AI Block: ";

// The selected drawing items (set order), then the following ones.
std::vector<int32_t> collectMovedGraphicIds(const CanvasEditor& editor);

// Enters edit mode 1 with dragStart = `pointer` and fills the move tables.
void beginMove(CanvasEditor& editor, PointF pointer, const MoveStores& stores);

// One frame of a schematic move (edit mode 1). Returns true when the release
// recorded an undo step.
bool moveSchematicSelection(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems& graphics,
                            CommandHistory& history, const MovePointerInput& input);
