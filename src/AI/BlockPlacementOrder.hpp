#pragma once
// The orders in which a block placement works through its lists: the
// connections still to be wired (shortest first) and the parts set out in
// the two columns beside the block's main part. Also the undoable commands
// the placement records for the parts it moves or turns.
#include "documents/ICommand.hpp"
#include "design/SheetMath.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

class SchematicSheet;
class WireList;

struct PendingConnection {
    std::string net;
    std::string pinA, pinB;  // pin references, "R1.2"
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;

    float manhattanLength() const;
};

struct ColumnSlot {
    std::string part;
    int side = -1;          // -1 left column, +1 right column
    float position = 0.f;   // wanted place along the column
    int sequence = 0;       // order in the block description
};

// Shortest Manhattan length first; equal lengths in no defined order.
void sortForWiring(std::vector<PendingConnection>& connections);

// Left column first, then by wanted position (positions within 0.001 count as
// equal), then by sequence number.
bool columnSlotBefore(const ColumnSlot& a, const ColumnSlot& b);
void sortColumnSlots(std::vector<ColumnSlot>& slots);

// One component's place before and after the placement.
struct PartPlacementChange {
    std::string designator;
    PointF oldPosition, newPosition;
    float oldRotation = 0.f, newRotation = 0.f;
};

// The commands for the parts a placement moves and turns, in the order they
// enter its step: one MoveCommand (only when some part moved), then one
// ChangeComponentRotationCommand per turned part.
std::vector<std::shared_ptr<ICommand>> partPlacementCommands(SchematicSheet& sheet, WireList& wires,
                                                             const std::vector<PartPlacementChange>& changes);
