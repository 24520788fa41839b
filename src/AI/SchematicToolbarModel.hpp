#pragma once
// The tools of the schematic canvas toolbar: their numbers and the labels
// the toolbar shows.
#include <cstdint>
#include <string>
#include <vector>

struct SchematicToolEntry {
    int32_t tool = 0;
    const char* label = "";
};

// The toolbar's tools in order: "Select (Esc)" 0, "Wire" 1, "Label" 2,
// "Place Text" 3, "Draw Line" 4 ... "Net Harness" 10, "Place GND" 11,
// "Place VCC" 12, then "Probe Signal" 13 on a simulation schematic or
// "No-Connect Flag" 15 on any other.
std::vector<SchematicToolEntry> schematicToolbarTools(bool simulation);
