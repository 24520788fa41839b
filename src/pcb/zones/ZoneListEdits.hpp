#pragma once
// Small edits of a board's zone list used by the board edit commands, and
// the bounds of one zone.
#include "pcb/PcbZone.hpp"

#include <cstddef>
#include <cstdint>

// Removes every zone with that id, keeping the order of the others.
void removeZonesWithId(PcbZoneList& list, int32_t id);

// Puts a zone back: the list's next id first moves past the zone's id; a zone
// with the same id is overwritten in place; otherwise the zone is inserted
// before `index`, or appended when the index is not below the list's length.
void insertZoneAt(PcbZoneList& list, const PcbZone& zone, std::size_t index);

// The zone's bounds: lowest and highest x and y of its outline, each grown
// by twice its min_clearance. An empty outline gives the empty box.
void updateZoneBounds(PcbZone& zone);
