#pragma once
// Small questions asked of a placed schematic component by the edit commands
// and by "Update PCB from schematic".
#include "schematic/SchematicSheet.hpp"

#include <string>

// The first pin whose number equals `number` exactly; nullptr when none.
ComponentPin* findPin(PlacedComponent& component, const std::string& number);
const ComponentPin* findPin(const PlacedComponent& component, const std::string& number);

// True when the item never becomes a board footprint: labels, power and
// graphic items by type, "#PWR"/"#FLG" ids, and the parameter
// "ExcludeFromPCB" set to exactly "true".
bool isExcludedFromPcb(const PlacedComponent& component);

// The component's designator key: its shown reference (designator text)
// when not empty, else its id.
const std::string& designatorKey(const PlacedComponent& component);

// Appends a copy of `component` to the sheet and returns the designator it
// got there: its own, or a fresh one when its own was taken (the sheet then
// renames it). `component` is updated to what the sheet holds, so that a
// caller that keeps it finds the component again.
std::string addComponentTracked(SchematicSheet& sheet, PlacedComponent& component);

// Removes one component with that id: the last one in sheet order (the one a
// command appended) or the first; false when none has it. The sheet's own
// removeComponent would remove every duplicate.
bool removeLastComponentWithId(SchematicSheet& sheet, const std::string& id);
bool removeFirstComponentWithId(SchematicSheet& sheet, const std::string& id);
// Index of the first component with that id, or -1.
long indexOfComponent(const SchematicSheet& sheet, const std::string& id);
