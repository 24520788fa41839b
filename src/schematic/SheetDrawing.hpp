#pragma once
// The decisions behind drawing a schematic sheet, kept apart from the drawing
// itself so that they can be checked without a window: how a component is
// drawn (marker or ordinary symbol), where its designator and value go and at
// which angle, where pins, sheet entries and the selection box lie on the
// screen, which way a net label points, and the texts and colours of the
// markers. Sheet points are in sheet units; screen points in pixels.
#include "design/SheetMath.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct PlacedComponent;
struct ComponentPin;
struct SymbolShape;
struct TextAttribute;
struct SchematicNetTable;
class WireList;
struct Wire;

// How far (sheet units) from its position anything the sheet pass draws for
// the component can reach: body, pins and their labels, attribute texts,
// marker figures and their labels (texts taken at a generous width per
// character). The canvas skips components that cannot reach its clip.
float componentReach(const PlacedComponent& component);

// ---------------------------------------------------------------------------
// Classification

// How the sheet pass draws one component.
enum class SheetItemKind {
    NetLabel,   // type or symbol name "NetLabel"
    Supply,     // supply marker
    Ground,     // ground marker
    Probe,      // type "Probe"
    NoConnect,  // type "NoConnect"
    Symbol,     // an ordinary symbol of shapes and pins (hierarchical sheets too)
};

// ASCII upper-case copy, byte by byte.
std::string toUpperCopy(const std::string& text);

// True when the type or the symbol name is exactly "NetLabel".
bool isNetLabelComponent(const PlacedComponent& component);
// A power kind whose symbol name, value, id or type names a ground (any
// letter case), or whose id is "0".
bool isGroundComponent(const PlacedComponent& component);
// A power kind that is not a ground and whose symbol name, value or type
// names a supply (any letter case), or whose type is exactly "Power".
bool isSupplyComponent(const PlacedComponent& component);
// The first matching rule: net label, supply, ground, probe, no-connect,
// ordinary symbol.
SheetItemKind classifySheetComponent(const PlacedComponent& component);

// ---------------------------------------------------------------------------
// Local to screen

// Maps a symbol-local point of one component to the screen: turned about the
// origin by the component rotation, then scaled by the zoom and moved to the
// component's screen position.
struct SheetTransform {
    PointF screenPosition{};  // the component origin on the screen
    float rotation = 0.f;     // degrees
    float zoom = 1.f;         // pixels per sheet unit

    PointF apply(PointF local) const;
};

// The screen position of a component: sheet origin + zoom × (x, y).
PointF componentScreenPosition(const PlacedComponent& component, PointF sheetOrigin, float zoom);
SheetTransform componentTransform(const PlacedComponent& component, PointF sheetOrigin, float zoom);

// ---------------------------------------------------------------------------
// Designator and value

// Whether the designator and value are centred on the body: the id starts
// with "U" (any case) or the component has six or more pins, and it is not a
// ground, supply, net label, probe or hierarchical sheet.
bool usesAutomaticAttributePlacement(const PlacedComponent& component);
// The middle of the bounds of the rectangle and polyline shapes; (0, 0)
// without either.
PointF attributeCentre(const PlacedComponent& component);
// The centred points of the designator and the value: 0.7 × font size above
// and below the centre when both are visible, the centre otherwise.
struct AutomaticAttributePoints {
    PointF designator{};
    PointF value{};
};
AutomaticAttributePoints automaticAttributePoints(const PlacedComponent& component);

// An angle in degrees made readable: brought into [0, 360); between 89 and
// 271 (strictly) it becomes 0 near 180, -90 near 90 or 270, else is turned
// by -180. Texts are thus level or read upwards, never upside down.
float uprightTextAngle(float angle);
// The drawn angle of an attribute: base angle + component rotation rounded
// to a quarter turn, then made upright.
float attributeTextAngle(float baseAngle, float componentRotation);

// Where and at what angle an attribute text is drawn; nothing when it is
// hidden, empty or smaller than 4 pixels.
struct AttributeTextPlacement {
    PointF centre{};  // screen point of the text centre
    float angle = 0.f;
    float pixelSize = 0.f;
};
std::optional<AttributeTextPlacement> placeAttributeText(const TextAttribute& attribute,
                                                         const SheetTransform& transform, bool autoPlace,
                                                         PointF autoPosition);

// The top-left origin of a text of size (w, h) whose centre is `centre`
// when drawn turned by angleDegrees: centre − (half size rotated by angle).
PointF rotatedTextOrigin(PointF centre, PointF size, float angleDegrees);

// ---------------------------------------------------------------------------
// Symbol shapes

// The angle of a text shape of a turned symbol: text angle − component
// rotation, brought into (−90, 90] by half turns.
float symbolTextAngle(float textAngle, float componentRotation);
// The points a polyline shape is drawn with: a closed polyline of four or
// more points whose last point repeats the first exactly loses that last
// point; any other is drawn as stored.
std::vector<PointF> polylineDrawPoints(const std::vector<PointF>& points, bool closed);

// ---------------------------------------------------------------------------
// Pins

// The drawn pin angle: the stored angle with 0 and 180 swapped (within 0.001).
float pinDrawAngle(float storedAngle);
// The drawn pin length: the stored one when above 0, else 2.54.
float pinDrawLength(float length);
// The body end of a pin in local units: (x − L·cos a, y + L·sin a).
PointF pinBodyEnd(const ComponentPin& pin);
// The shown name and number: the attribute's content when not empty, else
// the pin's own.
std::string shownPinName(const ComponentPin& pin);
std::string shownPinNumber(const ComponentPin& pin);

// ---------------------------------------------------------------------------
// Hierarchical sheet entries

// The sheet box size: sheetSize, or when either side is 1 or less the larger
// x and larger y of the first rectangle shape ((0, 0) without one).
PointF sheetEntryBoxSize(const PlacedComponent& component);

enum class SheetEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

struct SheetEntryGeometry {
    SheetEdge edge = SheetEdge::Left;
    PointF inward{};              // unit vector into the box
    std::array<PointF, 6> tag{};  // local points of the tag outline
    PointF nameAnchor{};          // local point 22 units inward
};
// The nearest edge of the box (0,0)..size (ties: left, right, top, bottom)
// and the tag drawn at the pin point.
SheetEntryGeometry sheetEntryGeometry(PointF pinPosition, PointF boxSize);

// The drawn name of a sheet entry: level (angle 0) on a left or right edge,
// reading upwards (angle −90) on a top or bottom edge, always inside the box
// of an unrotated sheet. anchor is the screen name anchor; (w, h) the text
// size at the pixel size.
struct SheetEntryText {
    PointF origin{};
    float angle = 0.f;
};
SheetEntryText sheetEntryTextPlacement(PointF anchor, PointF inward, PointF textSize);

// ---------------------------------------------------------------------------
// Selection highlight

struct LocalBounds {
    PointF min{1e30f, 1e30f};
    PointF max{-1e30f, -1e30f};
    bool empty() const { return max.x < min.x || max.y < min.y; }
    void add(PointF p);
};
// Widens the bounds by a shape: rectangle corners, circle centre ± radius,
// polyline points, arc points; a text not at all.
void extendBoundsByShape(LocalBounds& bounds, const SymbolShape& shape);
// The local corners (min, min), (max, min), (max, max), (min, max) of the
// highlight box: shapes and pin points padded by 5, a 20 × 20 box about the
// origin when they give no bounds; nothing without pins and shapes.
std::optional<std::array<PointF, 4>> selectionHighlightCorners(const PlacedComponent& component);

// ---------------------------------------------------------------------------
// Markers

// The net of a component pin: members named by the shown designator (or the
// id when that is empty) or the id, with that pin number; the first in
// net-name order. Empty when none.
std::string netOfPin(const SchematicNetTable& netTable, const PlacedComponent& component, const std::string& pinNumber);

// The orientation (0, 90, 180 or 270) for which a direction points most:
// right 0, down 90, left 180, up 270 (screen y grows downwards).
int orientationOfDirection(float dx, float dy);

// Which way a net label points when a pin of another component lies
// strictly within 6 units: away from that pin's body, the nearest pin
// winning (the earlier on a tie). Net labels and probes are not looked at.
struct PinOrientation {
    bool found = false;
    int orientation = 0;
};
PinOrientation orientationFromNearestPin(const PlacedComponent& label, const std::vector<PlacedComponent>& components);

// The net label's rotation from the wires attached to it: away from the
// neighbour of the first wire end at the label whose end segment is longer
// than 1 unit. The label's own rotation when it is oriented, no wire serves
// or there is no wire list.
float netLabelWireOrientation(const PlacedComponent& label, const WireList* wires);
// The same over the wires attached to the label, in wire-list order.
float netLabelWireOrientation(const PlacedComponent& label, const std::vector<const Wire*>& attached);

// The two look-ups above for every net label of a sheet pass at once: the
// pins of the sheet bucketed by 6-unit cells, and the wires by the
// components they attach to. Built once per pass in time linear in the
// sheet; gives the same answers as the functions above.
class SheetDrawingIndex {
public:
    SheetDrawingIndex(const std::vector<PlacedComponent>& components, const WireList* wires);
    PinOrientation orientationFromNearestPin(const PlacedComponent& label) const;
    float netLabelWireOrientation(const PlacedComponent& label) const;

private:
    struct PinEntry {
        PointF at;
        uint32_t component = 0;
        uint32_t pin = 0;
    };
    const std::vector<PlacedComponent>& components_;
    bool haveWires_ = false;
    std::unordered_map<uint64_t, std::vector<PinEntry>> cells_;
    std::unordered_map<std::string, std::vector<const Wire*>> wiresByComponent_;
};
// The text angle of a label of that orientation (uprightTextAngle).
float netLabelTextAngle(float orientation);
// The flag length in units for a text w units wide: max(w × 1.15 + 33, 50).
float netLabelFlagLength(float textWidth);

// Colour of a simulated voltage on a marker: above 4.5 V red, above 2 V
// yellow, else green-cyan (packed, red lowest).
uint32_t markerVoltageColour(float volts);
// "3.30V".
std::string formatVoltage(float volts);
// "<name> (<volts>V)" cut to at most 63 characters.
std::string voltageLabel(const std::string& name, float volts);

// The marker texts. voltageOverlay tells whether the voltage overlay is on
// (voltageOverlayActive, schematic/VoltageOverlay.hpp); the voltages are then
// simulatedNodeVoltage of the marker's net.
//
// What a net label shows: its net name, or with the overlay the voltage of
// its net at size 8.5. drawn is false when nothing is written (the text is
// hidden or empty without the overlay).
struct NetLabelText {
    std::string text;
    float size = 12.f;
    bool overlay = false;
    float volts = 0.f;
    bool drawn = true;
};
NetLabelText netLabelText(const PlacedComponent& label, const SchematicNetTable& netTable, bool voltageOverlay);
// Labels of the supply and ground markers and of the probe; empty for none.
std::string supplyMarkerLabel(const PlacedComponent& marker, const SchematicNetTable& netTable, bool voltageOverlay);
std::string groundMarkerLabel(const PlacedComponent& marker, const SchematicNetTable& netTable, bool voltageOverlay);
std::string probeLabel(const PlacedComponent& probe, const SchematicNetTable& netTable, bool voltageOverlay);
// Whether the probe label is drawn at that zoom: 12 × zoom ≥ 4.
bool probeLabelShown(float zoom);
