#pragma once
// What the schematic canvas draws for the wires (colours, junction dots,
// bend handles, the simulation voltage colouring) and for the net probe,
// worked out as plain lists of shapes in screen coordinates. The canvas
// window hands the lists to the interface library (commands/ui).
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// The colours of the current schematic theme that the wire view uses.
struct WireTheme {
    Rgba wire{0, 150, 0, 255};
    Rgba selectedWire{255, 200, 0, 255};
    Rgba junction{0, 150, 0, 255};
};

// The simulated voltage of a net when the voltage overlay applies (switched
// on, results exist, the simulated document is the one drawn); an empty
// function or an empty answer means no colouring.
using NetVoltageLookup = std::function<std::optional<float>(const std::string& net)>;

// The colour of a wire of a net at voltage v (0 V: (100, 220, 255), 12 V and
// more: (255, 30, 30); "GND" and "0" always (50, 220, 120)).
Rgba voltageColour(const std::string& net, float v);

struct WireStyle {
    Rgba colour;
    float thickness = 2.f;
};
WireStyle wireStyle(const Wire& wire, bool selected, const WireTheme& theme, const NetVoltageLookup& voltage);

// Points (sheet coordinates) where more than two wire points and pins meet.
std::vector<PointF> junctionPoints(const WireList& wires, const SchematicSheet& sheet);

struct ViewLine {
    PointF a, b;
    Rgba colour;
    float thickness = 1.f;
};
struct ViewCircle {
    PointF centre;
    float radius = 1.f;
    Rgba colour;
    bool filled = true;
    float thickness = 1.f;
};
struct ViewRect {
    PointF min, max;
    Rgba colour;
    bool filled = false;
    float rounding = 0.f;
    float thickness = 1.f;
};
struct ViewText {
    PointF at;
    Rgba colour;
    std::string text;
};
struct ViewShapes {
    std::vector<ViewLine> lines;
    std::vector<ViewCircle> circles;
    std::vector<ViewRect> rects;
    std::vector<ViewText> texts;
};

// The wires: one line per segment, junction dots (radius 4·zoom) and bend
// handles (squares of ±5·zoom) of wires with three or more points.
ViewShapes schematicWireShapes(const WireList& wires, const std::set<int32_t>& selected, const CanvasView& view,
                               const WireTheme& theme, const NetVoltageLookup& voltage, const SchematicSheet& sheet);

// The net probe: the probed net's wires and pins highlighted, the net
// labels of that net boxed, and at the mouse the voltage box when the net has
// a voltage. `measureText` gives the pixel width of a text.
ViewShapes netProbeShapes(const CanvasView& view, const SchematicSheet& sheet, const WireList& wires,
                          const SchematicNetTable& nets,
                          const std::string& net, PointF mouseScreen, const NetVoltageLookup& voltage,
                          const std::function<float(const std::string&)>& measureText);
