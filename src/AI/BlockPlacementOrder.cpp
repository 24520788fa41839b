#include "AI/BlockPlacementOrder.hpp"

#include "commands/schematic/SchematicComponentCommands.hpp"

#include <algorithm>
#include <cmath>

float PendingConnection::manhattanLength() const { return std::fabs(x2 - x1) + std::fabs(y2 - y1); }

void sortForWiring(std::vector<PendingConnection>& connections) {
    std::sort(connections.begin(), connections.end(), [](const PendingConnection& a, const PendingConnection& b) {
        return a.manhattanLength() < b.manhattanLength();
    });
}

bool columnSlotBefore(const ColumnSlot& a, const ColumnSlot& b) {
    if (a.side != b.side) return a.side < b.side;
    if (std::fabs(a.position - b.position) > 0.001f) return a.position < b.position;
    return a.sequence < b.sequence;
}

void sortColumnSlots(std::vector<ColumnSlot>& slots) {
    // The tolerance makes "equal position" non-transitive over long chains;
    // an insertion sort only ever compares neighbours, so it stays well
    // defined where std::sort's strict weak ordering would not hold.
    for (size_t i = 1; i < slots.size(); ++i)
        for (size_t j = i; j > 0 && columnSlotBefore(slots[j], slots[j - 1]); --j) std::swap(slots[j], slots[j - 1]);
}

std::vector<std::shared_ptr<ICommand>> partPlacementCommands(SchematicSheet& sheet, WireList& wires,
                                                             const std::vector<PartPlacementChange>& changes) {
    std::vector<std::shared_ptr<ICommand>> commands;
    MoveCommand::Positions before, after;
    for (const auto& c : changes) {
        if (c.oldPosition.x == c.newPosition.x && c.oldPosition.y == c.newPosition.y) continue;
        before[c.designator] = c.oldPosition;
        after[c.designator] = c.newPosition;
    }
    if (!after.empty()) commands.push_back(std::make_shared<MoveCommand>(sheet, wires, before, MoveCommand::WirePoints{},
                                                                         after, MoveCommand::WirePoints{}));
    for (const auto& c : changes)
        if (c.oldRotation != c.newRotation)
            commands.push_back(
                std::make_shared<ChangeComponentRotationCommand>(sheet, wires, c.designator, c.oldRotation, c.newRotation));
    return commands;
}
