#pragma once
// The markers of a schematic sheet that are drawn as fixed figures rather
// than library shapes: net labels (a flag pointing away from the wire or pin
// they sit on), supply and ground markers and simulation probes. Each figure
// is scaled by the zoom and turned by the marker's rotation (the probe does
// not turn). While the simulation's voltage overlay is on for the document
// being drawn (schematic/VoltageOverlay.hpp), their labels carry the
// simulated voltage of their net. Interface thread, inside a frame.
#include <imgui.h>

struct PlacedComponent;
struct SchematicNetTable;
class CanvasView;
class WireList;

// A net label; the wire list may be null (then only its own rotation counts).
void drawNetLabel(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& label, bool selected,
                  const SchematicNetTable& netTable, const WireList* wireList);
// The same with the orientation the attached wires give already worked out.
void drawNetLabelOriented(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& label, bool selected,
                          const SchematicNetTable& netTable, float orientation);
void drawPowerSymbol(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& marker, bool selected,
                     const SchematicNetTable& netTable);
void drawGroundSymbol(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& marker, bool selected,
                      const SchematicNetTable& netTable);
void drawProbe(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& marker, bool selected,
               const SchematicNetTable& netTable);
