#pragma once
// Draws the schematic wire view and the net probe overlay with the
// interface library's draw list.
#include "commands/schematic/WireView.hpp"

struct ImDrawList;

// Draws prepared shapes into a draw list.
void drawViewShapes(ImDrawList* drawList, const ViewShapes& shapes);

// The wires, junction dots and bend handles into the current window.
void drawSchematicWires(const WireList& wires, const std::set<int32_t>& selected, const SchematicSheet& sheet,
                        const CanvasView& view, const WireTheme& theme, const NetVoltageLookup& voltage);

// The probe of one net; the voltage box sits beside the mouse.
void drawNetProbeOverlay(ImDrawList* drawList, const CanvasView& view, const SchematicSheet& sheet,
                         const WireList& wires, const SchematicNetTable& nets, const std::string& net,
                         const NetVoltageLookup& voltage);
