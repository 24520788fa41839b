#pragma once
// Placing the marker symbols of a schematic from the canvas tools: ground and
// supply symbols, net labels and simulation probes. Each placement is handed
// back as one command for the caller to run through the document's history
// (null when nothing is to be placed).
#include "design/SheetMath.hpp"

#include <memory>
#include <string>

class AddComponentCommand;
class ICommand;
class CanvasView;
class SchematicSheet;
class WireList;
struct SchematicNetTable;

// The power symbol of that name ("GND", "VCC") at the point, unsnapped; the
// sheet gives it its designator and its pin.
std::shared_ptr<AddComponentCommand> makePowerSymbolCommand(SchematicSheet& sheet, const std::string& symbolName,
                                                            PointF point);

// "NET_" and the smallest number from 1 that is free on this sheet: no
// component uses it as designator, symbol name or value, and no wire carries
// it as its net.
std::string nextNetLabelName(const SchematicSheet& sheet, const WireList& wires);
// A net label at the point named by nextNetLabelName.
std::shared_ptr<AddComponentCommand> makeNetLabelCommand(SchematicSheet& sheet, const WireList& wires, PointF point);

// The net a probe press at `mouse` watches: the net of the wire under the
// mouse (5 px), else the value (or symbol name) of a net label or power
// symbol under the mouse, else the net of the table that holds the pin under
// the mouse. Empty when there is none. Rebuild the nets before asking.
std::string probeNetAt(PointF mouse, const SchematicSheet& sheet, const WireList& wires,
                       const SchematicNetTable& nets, const CanvasView& view);
// The mouse moved onto the first wire segment (list order; segments shorter
// than 0.01 skipped) whose nearest point lies within 5 sheet units; else the
// mouse itself.
PointF probePosition(PointF mouse, const WireList& wires);

// A probe on the net under the mouse, named after the net. Null when there
// is no net there, and null with a warning note when a part already holds
// that name (a second probe on the same net), so that no two parts share a
// designator.
std::shared_ptr<AddComponentCommand> makeProbeCommand(SchematicSheet& sheet, const WireList& wires,
                                                      const SchematicNetTable& nets, const CanvasView& view,
                                                      PointF mouse);

// A no-connect flag for a press at `mouse`: on the nearest pin closer than
// 10 units of any component that is neither a no-connect flag nor a net
// label, else at the mouse; named "#NC" and the smallest free number. Null
// when a flag already lies closer than 2 units to that point.
std::shared_ptr<ICommand> makeNoConnectCommand(SchematicSheet& sheet, PointF mouse);
