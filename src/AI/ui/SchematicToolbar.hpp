#pragma once
// The schematic canvas toolbar ("SchematicToolbarWindow"): the tool buttons,
// "Import Image", and Tab to hide or show it.
#include <cstdint>

#include <imgui.h>

// `tool` is the document's current tool; `simulation` picks "Probe Signal"
// over "No-Connect Flag".
void drawSchematicToolbar(int32_t& tool, ImVec2 canvasPos, ImVec2 canvasSize, bool simulation);
