#include "schematic/SheetDrawing.hpp"

#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/VoltageOverlay.hpp"
#include "schematic/WireList.hpp"

#include <gtest/gtest.h>

#include <random>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kEps = 1e-4f;

uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r | (g << 8) | (b << 16) | (a << 24); }

PlacedComponent makeComponent(const std::string& id, const std::string& type, const std::string& value = {},
                              const std::string& symbolName = {}) {
    PlacedComponent c;
    c.id = id;
    c.type = type;
    c.value = value;
    c.name = symbolName;
    c.designatorAttribute.content = id;
    c.valueAttribute.content = value;
    return c;
}

ComponentPin makePin(const std::string& number, float x, float y, float angle = 0.f, float length = 5.f) {
    ComponentPin p;
    p.number = number;
    p.name = "P" + number;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.length = length;
    return p;
}

SymbolShape rectangle(float x1, float y1, float x2, float y2) {
    SymbolShape s;
    s.kind = SymbolShape::Rectangle;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

void expectPoint(PointF actual, PointF expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// ---------------------------------------------------------------------------

TEST(SheetDrawingClassify, MarkerKindsFollowTypeValueAndNames) {
    struct Case {
        const char* id;
        const char* type;
        const char* value;
        const char* symbolName;
        SheetItemKind expected;
    };
    const Case cases[] = {
        {"#PWR1", "Power", "GND", "", SheetItemKind::Ground},
        {"#PWR2", "Power", "gnd", "", SheetItemKind::Ground},  // upper-case copy of the value
        {"#PWR3", "VCC", "+3V3", "", SheetItemKind::Supply},
        {"#PWR4", "Power", "FOO", "", SheetItemKind::Supply},       // exact type test
        {"gnd", "Power", "FOO", "", SheetItemKind::Ground},         // id names a ground
        {"#PWR5", "Power", "FOO", "earth", SheetItemKind::Ground},  // symbol name names a ground
        {"0", "Power", "FOO", "", SheetItemKind::Ground},           // id "0"
        {"#PWR6", "GND", "", "", SheetItemKind::Ground},            // the type itself
        {"#PWR7", "VCC", "", "", SheetItemKind::Supply},
        {"#PWR8", "Power", "AGND", "", SheetItemKind::Supply},  // AGND is not a ground name
        {"R1", "Standard", "GND", "", SheetItemKind::Symbol},   // not a power kind
        {"F1", "PWR_FLAG", "+5V", "", SheetItemKind::Symbol},
        {"L1", "NetLabel", "GND", "", SheetItemKind::NetLabel},
        {"L2", "Standard", "N1", "NetLabel", SheetItemKind::NetLabel},
        {"L3", "Standard", "N1", "netlabel", SheetItemKind::Symbol},  // exact name only
        {"P1", "Probe", "", "", SheetItemKind::Probe},
        {"X1", "NoConnect", "", "", SheetItemKind::NoConnect},
        {"S1", "HierarchicalSheet", "child.schxml", "", SheetItemKind::Symbol},
    };
    for (const Case& c : cases) {
        const PlacedComponent comp = makeComponent(c.id, c.type, c.value, c.symbolName);
        EXPECT_EQ(classifySheetComponent(comp), c.expected) << c.id << " " << c.type << " " << c.value;
    }
    EXPECT_EQ(toUpperCopy("a+3v3_é"), "A+3V3_é");
}

// ---------------------------------------------------------------------------

TEST(SheetDrawingAttributes, AutomaticPlacementChoosesCentredParts) {
    PlacedComponent u7 = makeComponent("u7", "Standard", "LM358");
    u7.pins = {makePin("1", -10, 0), makePin("2", 30, 0)};
    u7.shapes = {rectangle(0, -10, 20, 30)};
    PlacedComponent r1 = makeComponent("R1", "Standard", "10k");
    r1.pins = {makePin("1", 0, 0), makePin("2", 10, 0)};
    PlacedComponent j1 = makeComponent("J1", "Standard", "Conn");
    for (int i = 1; i <= 5; ++i) j1.pins.push_back(makePin(std::to_string(i), 0, 10.f * i));
    ComponentPin hidden = makePin("6", 0, 60);
    hidden.hidden = true;  // hidden pins count
    j1.pins.push_back(hidden);
    PlacedComponent j2 = makeComponent("J2", "Standard", "Conn");
    for (int i = 1; i <= 5; ++i) j2.pins.push_back(makePin(std::to_string(i), 0, 10.f * i));

    struct Case {
        PlacedComponent component;
        bool expected;
    };
    const Case cases[] = {
        {u7, true},
        {r1, false},
        {j1, true},
        {j2, false},
        {makeComponent("U1", "Power", "GND"), false},
        {makeComponent("U2", "Power", "+5V"), false},
        {makeComponent("U3", "NetLabel", "N"), false},
        {makeComponent("U4", "Standard", "N", "NetLabel"), false},
        {makeComponent("U5", "Probe"), false},
        {makeComponent("U6", "HierarchicalSheet"), false},
        {makeComponent("", "Standard"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usesAutomaticAttributePlacement(c.component), c.expected) << "id " << c.component.id;

    // The centre is the middle of the rectangle; both visible: 0.7 × size above
    // and below.
    expectPoint(attributeCentre(u7), {10, 10}, "u7 centre");
    u7.designatorAttribute.fontSize = 10.f;
    u7.valueAttribute.fontSize = 20.f;
    AutomaticAttributePoints points = automaticAttributePoints(u7);
    expectPoint(points.designator, {10, 3}, "designator above");
    expectPoint(points.value, {10, 24}, "value below");
    // Only the value visible: at the centre itself.
    u7.designatorAttribute.visible = false;
    points = automaticAttributePoints(u7);
    expectPoint(points.value, {10, 10}, "lone value centred");

    // Polylines count, circles do not; nothing usable gives the origin.
    PlacedComponent u8 = makeComponent("U8", "Standard");
    SymbolShape circle;
    circle.kind = SymbolShape::Circle;
    circle.cx = 50;
    circle.cy = 50;
    circle.r = 10;
    u8.shapes = {circle};
    expectPoint(attributeCentre(u8), {0, 0}, "no rectangle or polyline");
    SymbolShape line;
    line.kind = SymbolShape::Polyline;
    line.points = {{-4, 2}, {8, 6}};
    u8.shapes.push_back(line);
    expectPoint(attributeCentre(u8), {2, 4}, "polyline bounds");
}

TEST(SheetDrawingAttributes, TextAnglesAreNeverUpsideDown) {
    struct Case {
        float base;
        float rotation;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 0},     {0, 180, 0},   {0, 90, -90}, {0, 270, -90},
        {0, -90, -90}, {0, 360, 0},   {90, 0, -90}, {0, 45, -90},  // rounds to a quarter turn first
        {30, 0, 0},    {180, 180, 0}, {0, 720, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(attributeTextAngle(c.base, c.rotation), c.expected, kEps) << c.base << " + " << c.rotation;

    // Net label texts: 180 reads level, 90 and 270 read upwards, other angles
    // turn half a turn.
    const std::pair<float, float> labels[] = {{0, 0},     {180, 0},  {90, -90},  {270, -90}, {-90, -90},
                                              {135, -45}, {200, 20}, {300, 300}, {89, 89},   {271, 271}};
    for (auto [orientation, expected] : labels)
        EXPECT_NEAR(netLabelTextAngle(orientation), expected, kEps) << orientation;
}

TEST(SheetDrawingAttributes, PlacementUsesAutomaticPointUnlessMovedOrTooSmall) {
    TextAttribute designator("U1", 3.f, -4.f);
    designator.rotation = 90.f;
    designator.fontSize = 10.f;
    const SheetTransform t{{100.f, 50.f}, 0.f, 2.f};

    auto placed = placeAttributeText(designator, t, true, {5.f, 5.f});
    ASSERT_TRUE(placed);
    expectPoint(placed->centre, {110, 60}, "automatic point");
    EXPECT_NEAR(placed->angle, 0.f, kEps);  // automatic placement is level
    EXPECT_NEAR(placed->pixelSize, 20.f, kEps);

    designator.moved = true;  // the user placed it: own place and own angle
    placed = placeAttributeText(designator, t, true, {5.f, 5.f});
    ASSERT_TRUE(placed);
    expectPoint(placed->centre, {106, 42}, "own place");
    EXPECT_NEAR(placed->angle, -90.f, kEps);

    EXPECT_TRUE(placeAttributeText(designator, {{0, 0}, 0.f, 0.4f}, false, {}));    // 4 pixels
    EXPECT_FALSE(placeAttributeText(designator, {{0, 0}, 0.f, 0.39f}, false, {}));  // below 4
    TextAttribute empty("", 0, 0);
    EXPECT_FALSE(placeAttributeText(empty, t, false, {}));
    TextAttribute hidden("R1", 0, 0);
    hidden.visible = false;
    EXPECT_FALSE(placeAttributeText(hidden, t, false, {}));
}

TEST(SheetDrawingAttributes, RotatedTextOriginSetsBackHalfTheSize) {
    expectPoint(rotatedTextOrigin({100, 100}, {40, 10}, 0.f), {80, 95}, "level");
    // At -90 the text reads upwards: its length runs up the screen.
    expectPoint(rotatedTextOrigin({100, 100}, {40, 10}, -90.f), {95, 120}, "upwards");
}

// ---------------------------------------------------------------------------

TEST(SheetDrawingTransform, LocalPointsTurnThenScaleThenMove) {
    PlacedComponent c = makeComponent("R1", "Standard");
    c.x = 10.f;
    c.y = 20.f;
    c.rotation = 90.f;
    const SheetTransform t = componentTransform(c, {100.f, 50.f}, 2.f);
    expectPoint(t.screenPosition, {120, 90}, "component position");
    expectPoint(t.apply({10, 0}), {120, 110}, "x turns into +y");
    expectPoint(t.apply({0, 0}), {120, 90}, "origin");
}

TEST(SheetDrawingShapes, TextAngleAndClosedPolylinePoints) {
    struct Case {
        float text;
        float rotation;
        float expected;
    };
    const Case cases[] = {{0, 0, 0},    {0, 90, 90},   {0, 180, 0},   {0, 270, 90}, {90, 0, 90},   {270, 0, 90},
                          {-90, 0, 90}, {45, 180, 45}, {100, 0, -80}, {0, -90, 90}, {30, 360, 30}, {90, 180, 90}};
    for (const Case& c : cases)
        EXPECT_NEAR(symbolTextAngle(c.text, c.rotation), c.expected, kEps) << c.text << " - " << c.rotation;

    const std::vector<PointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(polylineDrawPoints(square, true).size(),
              4u);                                            // the repeated point is drawn once
    EXPECT_EQ(polylineDrawPoints(square, false).size(), 5u);  // open: as stored
    const std::vector<PointF> triangle{{0, 0}, {10, 0}, {0, 0}};
    EXPECT_EQ(polylineDrawPoints(triangle, true).size(),
              3u);  // fewer than 4 points: as stored
    const std::vector<PointF> nearlyClosed{{0, 0}, {10, 0}, {10, 10}, {0, 0.001f}};
    EXPECT_EQ(polylineDrawPoints(nearlyClosed, true).size(),
              4u);  // only an exact repeat is dropped
}

TEST(SheetDrawingPins, AngleSwapAndDefaultLength) {
    struct Case {
        float angle;
        float length;
        PointF bodyEnd;
    };
    const Case cases[] = {
        {0.f, 5.f, {5, 0}},      // stored 0: the pin runs right of its connection end
        {0.0005f, 5.f, {5, 0}},  // within 0.001 of 0
        {180.f, 5.f, {-5, 0}},   {90.f, 5.f, {0, 5}},
        {270.f, 5.f, {0, -5}},   {0.f, 0.f, {2.54f, 0}},  // length 0 is drawn 2.54 long
        {0.f, -1.f, {2.54f, 0}},
    };
    for (const Case& c : cases) {
        const ComponentPin pin = makePin("1", 0, 0, c.angle, c.length);
        expectPoint(pinBodyEnd(pin), c.bodyEnd, "angle " + std::to_string(c.angle));
    }
    EXPECT_FLOAT_EQ(pinDrawAngle(0.f), 180.f);
    EXPECT_FLOAT_EQ(pinDrawAngle(180.f), 0.f);
    EXPECT_FLOAT_EQ(pinDrawAngle(90.f), 90.f);
    EXPECT_FLOAT_EQ(pinDrawLength(0.f), 2.54f);

    ComponentPin pin = makePin("7", 0, 0);
    pin.name = "IN";
    EXPECT_EQ(shownPinName(pin), "IN");
    EXPECT_EQ(shownPinNumber(pin), "7");
    pin.nameAttribute.content = "~{RST}";
    pin.numberAttribute.content = "A7";
    EXPECT_EQ(shownPinName(pin), "~{RST}");
    EXPECT_EQ(shownPinNumber(pin), "A7");
}

// ---------------------------------------------------------------------------

TEST(SheetDrawingEntries, NearestEdgeAndTagPoints) {
    struct Case {
        PointF pin;
        PointF box;
        SheetEdge edge;
        PointF inward;
    };
    const Case cases[] = {
        {{0, 20}, {100, 50}, SheetEdge::Left, {1, 0}},    {{100, 10}, {100, 50}, SheetEdge::Right, {-1, 0}},
        {{50, 0}, {100, 50}, SheetEdge::Top, {0, 1}},     {{50, 50}, {100, 50}, SheetEdge::Bottom, {0, -1}},
        {{0, 0}, {100, 50}, SheetEdge::Left, {1, 0}},      // left beats top on a tie
        {{100, 0}, {100, 50}, SheetEdge::Right, {-1, 0}},  // right beats top
        {{50, 25}, {100, 50}, SheetEdge::Top, {0, 1}},     // top beats bottom
        {{5, 3}, {0, 0}, SheetEdge::Top, {0, 1}},          // an unsized box measures against (0, 0)
    };
    for (const Case& c : cases) {
        const SheetEntryGeometry g = sheetEntryGeometry(c.pin, c.box);
        EXPECT_EQ(g.edge, c.edge) << c.pin.x << "," << c.pin.y;
        expectPoint(g.inward, c.inward, "inward");
    }
    const SheetEntryGeometry left = sheetEntryGeometry({0, 20}, {100, 50});
    const PointF expectedTag[6] = {{0, 20}, {8, 25}, {16, 25}, {16, 15}, {8, 15}, {0, 20}};
    for (int i = 0; i < 6; ++i) expectPoint(left.tag[i], expectedTag[i], "tag " + std::to_string(i));
    expectPoint(left.nameAnchor, {22, 20}, "name anchor");

    // Names lie inside the box: level on the sides, reading upwards on top and
    // bottom.
    const PointF size{40, 10};
    SheetEntryText t = sheetEntryTextPlacement({200, 100}, {1, 0}, size);
    expectPoint(t.origin, {200, 95}, "left edge");
    EXPECT_FLOAT_EQ(t.angle, 0.f);
    t = sheetEntryTextPlacement({200, 100}, {-1, 0}, size);
    expectPoint(t.origin, {160, 95}, "right edge");
    t = sheetEntryTextPlacement({200, 100}, {0, 1}, size);
    expectPoint(t.origin, {195, 140}, "top edge");
    EXPECT_FLOAT_EQ(t.angle, -90.f);
    t = sheetEntryTextPlacement({200, 100}, {0, -1}, size);
    expectPoint(t.origin, {195, 100}, "bottom edge");
}

TEST(SheetDrawingEntries, BoxSizeFallsBackToFirstRectangle) {
    PlacedComponent sheet = makeComponent("S1", "HierarchicalSheet");
    expectPoint(sheetEntryBoxSize(sheet), {0, 0}, "nothing to measure");
    sheet.shapes = {rectangle(120, 0, 0, 80), rectangle(0, 0, 500, 500)};
    expectPoint(sheetEntryBoxSize(sheet), {120, 80}, "first rectangle");
    sheet.sheetSize = {200, 1};  // one side not above 1: still the rectangle
    expectPoint(sheetEntryBoxSize(sheet), {120, 80}, "thin size ignored");
    sheet.sheetSize = {200, 150};
    expectPoint(sheetEntryBoxSize(sheet), {200, 150}, "own size");
}

// ---------------------------------------------------------------------------

TEST(SheetDrawingHighlight, BoxCoversShapesAndPinsPaddedByFive) {
    PlacedComponent empty = makeComponent("X1", "Standard");
    EXPECT_FALSE(selectionHighlightCorners(empty));

    PlacedComponent textOnly = makeComponent("X2", "Standard");
    SymbolShape text;
    text.kind = SymbolShape::Text;
    text.content = "hello";
    text.x = 100;
    textOnly.shapes = {text};
    auto box = selectionHighlightCorners(textOnly);
    ASSERT_TRUE(box);
    expectPoint((*box)[0], {-15, -15}, "default box min");
    expectPoint((*box)[2], {15, 15}, "default box max");

    PlacedComponent part = makeComponent("R1", "Standard");
    part.shapes = {rectangle(0, 0, 20, 10)};
    part.pins = {makePin("1", -5, 5)};
    SymbolShape arc;
    arc.kind = SymbolShape::Arc;
    arc.x1 = 0;
    arc.y1 = 0;
    arc.x2 = 10;
    arc.y2 = 14;
    arc.x3 = 20;
    arc.y3 = 0;
    part.shapes.push_back(arc);
    box = selectionHighlightCorners(part);
    ASSERT_TRUE(box);
    const PointF expected[4] = {{-10, -5}, {25, -5}, {25, 19}, {-10, 19}};
    for (int i = 0; i < 4; ++i) expectPoint((*box)[i], expected[i], "corner " + std::to_string(i));

    LocalBounds bounds;
    SymbolShape circle;
    circle.kind = SymbolShape::Circle;
    circle.cx = 3;
    circle.cy = 4;
    circle.r = 2;
    extendBoundsByShape(bounds, circle);
    expectPoint(bounds.min, {1, 2}, "circle min");
    expectPoint(bounds.max, {5, 6}, "circle max");
    extendBoundsByShape(bounds, text);
    expectPoint(bounds.max, {5, 6}, "text adds nothing");
}

// ---------------------------------------------------------------------------

SchematicNetTable netTableOf(std::initializer_list<std::pair<std::string, std::vector<SchematicPinRef>>> nets) {
    SchematicNetTable table;
    for (const auto& [name, members] : nets) {
        SchematicNet& net = table.nets[name];
        net.name = name;
        net.pins.insert(members.begin(), members.end());
    }
    return table;
}

TEST(SheetDrawingMarkers, NetOfPinByShownDesignatorOrId) {
    const SchematicNetTable table = netTableOf({{"A", {{"R1", "1"}}}, {"B", {{"R1", "2"}, {"R9", "1"}}}});
    PlacedComponent r1 = makeComponent("R1", "Standard");
    EXPECT_EQ(netOfPin(table, r1, "1"), "A");
    EXPECT_EQ(netOfPin(table, r1, "2"), "B");
    EXPECT_EQ(netOfPin(table, r1, "3"), "");
    r1.designatorAttribute.content = "R9";  // shown name first, the id still counts
    EXPECT_EQ(netOfPin(table, r1, "1"), "A");
    r1.designatorAttribute.content = "";
    r1.id = "r1";  // exact comparison
    EXPECT_EQ(netOfPin(table, r1, "1"), "");
}

PlacedComponent labelAt(float x, float y, float rotation = 0.f) {
    PlacedComponent label = makeComponent("L1", "NetLabel", "N1", "NetLabel");
    label.x = x;
    label.y = y;
    label.rotation = rotation;
    label.pins = {makePin("1", 0, 0, 0.f, 15.f)};
    return label;
}

TEST(SheetDrawingMarkers, NetLabelTurnsToPinWithinSixUnits) {
    PlacedComponent r1 = makeComponent("R1", "Standard");
    r1.pins = {makePin("1", 0, 0, 0.f)};  // stored angle 0: the pin runs to the right of its end
    struct Case {
        float labelX;
        bool found;
        int orientation;
    };
    const Case cases[] = {{5.9f, true, 180}, {6.0f, false, 0}, {-5.99f, true, 180}, {0.f, true, 180}};
    for (const Case& c : cases) {
        const PinOrientation o = orientationFromNearestPin(labelAt(c.labelX, 0), {r1});
        EXPECT_EQ(o.found, c.found) << c.labelX;
        if (c.found) {
            EXPECT_EQ(o.orientation, c.orientation) << c.labelX;
        }
    }

    // Pin angles and component rotation.
    struct AngleCase {
        float pinAngle;
        float rotation;
        int orientation;
    };
    const AngleCase angles[] = {{180, 0, 0}, {90, 0, 270}, {270, 0, 90}, {0, 90, 270}, {180, 90, 90}, {0, 180, 0}};
    for (const AngleCase& a : angles) {
        PlacedComponent part = makeComponent("U1", "Standard");
        part.x = 100;
        part.y = 100;
        part.rotation = a.rotation;
        part.pins = {makePin("1", 0, 0, a.pinAngle)};
        const PinOrientation o = orientationFromNearestPin(labelAt(100, 102), {part});
        ASSERT_TRUE(o.found);
        EXPECT_EQ(o.orientation, a.orientation) << a.pinAngle << " rot " << a.rotation;
    }

    // The nearest pin wins; the earlier one on a tie; hidden pins count.
    PlacedComponent near = makeComponent("R2", "Standard");
    near.pins = {makePin("1", 3, 0, 180.f), makePin("2", -3, 0, 90.f)};
    near.pins[1].hidden = true;
    EXPECT_EQ(orientationFromNearestPin(labelAt(0, 0), {near}).orientation, 0);
    near.pins[1].x = -2.f;
    EXPECT_EQ(orientationFromNearestPin(labelAt(0, 0), {near}).orientation, 270);

    // Other labels and probes, and the label itself, are not looked at.
    PlacedComponent otherLabel = labelAt(1, 0);
    otherLabel.id = "L2";
    PlacedComponent probe = makeComponent("P1", "Probe");
    probe.pins = {makePin("1", 1, 0)};
    const PlacedComponent self = labelAt(0, 0);
    EXPECT_FALSE(orientationFromNearestPin(self, {otherLabel, probe, self}).found);

    // An oriented label still turns to a pin.
    PlacedComponent oriented = labelAt(5.f, 0.f, 90.f);
    oriented.oriented = true;
    EXPECT_TRUE(orientationFromNearestPin(oriented, {r1}).found);
}

Wire wireThrough(std::vector<PointF> points, const std::string& component, int32_t id) {
    Wire w;
    w.id = id;
    w.points = std::move(points);
    w.connections[0] = WireConnection{component, "1", 0.f, 0.f};
    return w;
}

TEST(SheetDrawingMarkers, NetLabelPointsAwayFromItsWire) {
    struct Case {
        const char* what;
        std::vector<std::vector<PointF>> wires;
        float rotation;
        bool oriented;
        float expected;
    };
    const Case cases[] = {
        {"wire running left from the label", {{{0, 0}, {-20, 0}}}, 90, false, 0},
        {"wire running down from the label", {{{0, 0}, {0, 20}}}, 0, false, 270},
        {"wire running right", {{{0, 0}, {30, 0}}}, 0, false, 180},
        {"wire running up", {{{0, 0}, {0, -30}}}, 0, false, 90},
        {"label at the last point", {{{-40, 0}, {-20, 0}, {0, 0}}}, 90, false, 0},
        {"short end segment keeps rotation", {{{0, 0}, {0.5f, 0.5f}}}, 90, false, 90},
        {"short first wire, second serves", {{{0, 0}, {0.5f, 0.5f}}, {{0, 0}, {0, 20}}}, 90, false, 270},
        {"inner point passed over", {{{-10, 0}, {0, 0}, {10, 0}}, {{0, 0}, {0, -20}}}, 0, false, 90},
        {"end within 0.1", {{{0.05f, -0.05f}, {-20, 0}}}, 90, false, 0},
        {"end not near the label", {{{3, 0}, {-20, 0}}}, 90, false, 90},
        {"single point wire", {{{0, 0}}}, 90, false, 90},
        {"oriented label keeps rotation", {{{0, 0}, {-20, 0}}}, 90, true, 90},
    };
    for (const Case& c : cases) {
        WireList wires;
        int32_t id = 1;
        for (const auto& points : c.wires) wires.wires.push_back(wireThrough(points, "L1", id++));
        PlacedComponent label = labelAt(0, 0, c.rotation);
        label.oriented = c.oriented;
        EXPECT_FLOAT_EQ(netLabelWireOrientation(label, &wires), c.expected) << c.what;
    }
    // A wire of another component, or no wire list, leaves the rotation.
    WireList others;
    others.wires.push_back(wireThrough({{0, 0}, {-20, 0}}, "R1", 1));
    EXPECT_FLOAT_EQ(netLabelWireOrientation(labelAt(0, 0, 90), &others), 90.f);
    EXPECT_FLOAT_EQ(netLabelWireOrientation(labelAt(0, 0, 90), nullptr), 90.f);
}

TEST(SheetDrawingMarkers, FlagLengthAndVoltageColours) {
    EXPECT_FLOAT_EQ(netLabelFlagLength(5.f), 50.f);
    EXPECT_FLOAT_EQ(netLabelFlagLength(40.f), 79.f);

    struct Case {
        float volts;
        uint32_t colour;
        const char* text;
    };
    const Case cases[] = {
        {3.3f, rgba(255, 220, 0), "3.30V"},    {5.f, rgba(255, 80, 80), "5.00V"},  {1.8f, rgba(0, 255, 180), "1.80V"},
        {0.f, rgba(0, 255, 180), "0.00V"},     {4.5f, rgba(255, 220, 0), "4.50V"}, {2.f, rgba(0, 255, 180), "2.00V"},
        {-1.25f, rgba(0, 255, 180), "-1.25V"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markerVoltageColour(c.volts), c.colour) << c.volts;
        EXPECT_EQ(formatVoltage(c.volts), c.text);
    }
    EXPECT_EQ(voltageLabel("VCC", 3.3f), "VCC (3.30V)");
    const std::string longName(70, 'N');
    const std::string cut = voltageLabel(longName, 1.f);
    EXPECT_EQ(cut.size(), 63u);
    EXPECT_EQ(cut, longName.substr(0, 63));
}

// The overlay record starts empty in every test.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override { simulationOverlayState() = {}; }
    void TearDown() override { simulationOverlayState() = {}; }
};

TEST_F(OverlayTest, NodeVoltageExactFirstThenIgnoringCase) {
    auto& state = simulationOverlayState();
    state.nodeVoltages = {{"VOUT", 2.0}, {"vout", 1.0}, {"Vin", 5.0}};
    EXPECT_FLOAT_EQ(simulatedNodeVoltage("vout"), 1.f);
    EXPECT_FLOAT_EQ(simulatedNodeVoltage("VOUT"), 2.f);
    EXPECT_FLOAT_EQ(simulatedNodeVoltage("Vout"),
                    2.f);  // first key in order ignoring case
    EXPECT_FLOAT_EQ(simulatedNodeVoltage("VIN"), 5.f);
    EXPECT_FLOAT_EQ(simulatedNodeVoltage("missing"), 0.f);
    EXPECT_FLOAT_EQ(simulatedNodeVoltage(""), 0.f);
}

TEST_F(OverlayTest, OverlayNeedsSwitchResultsAndSameDocument) {
    SchematicDocument drawn("Untitled-SCH-1", SchematicDocument::Untitled{});
    SchematicDocument other("Untitled-SCH-2", SchematicDocument::Untitled{});
    struct Case {
        bool heatmap;
        bool vectors;
        bool voltages;
        const Document* simulated;
        bool expected;
    };
    const Case cases[] = {
        {true, false, true, &drawn, true},   {true, true, false, &drawn, true}, {false, true, true, &drawn, false},
        {true, false, false, &drawn, false}, {true, true, true, &other, false}, {true, true, true, nullptr, false},
    };
    for (const Case& c : cases) {
        auto& state = simulationOverlayState();
        state = {};
        state.voltageHeatmap = c.heatmap;
        state.hasResultVectors = c.vectors;
        if (c.voltages) state.nodeVoltages["N1"] = 1.0;
        state.simulatedDocument = c.simulated;
        EXPECT_EQ(voltageOverlayActive(&drawn), c.expected);
        {
            CanvasDocumentScope scope(&drawn);
            EXPECT_EQ(voltageOverlayActive(), c.expected);
        }
        EXPECT_FALSE(voltageOverlayActive());  // nothing is being drawn
    }
    // A null drawn document never matches a null simulated one.
    simulationOverlayState() = {};
    simulationOverlayState().voltageHeatmap = true;
    simulationOverlayState().hasResultVectors = true;
    EXPECT_FALSE(voltageOverlayActive(nullptr));
}

TEST_F(OverlayTest, NetLabelTextWithAndWithoutOverlay) {
    simulationOverlayState().nodeVoltages = {{"vout", 3.3}, {"hot", 5.0}, {"low", 1.8}};
    const SchematicNetTable table = netTableOf({{"VOUT", {{"L1", "1"}}}});
    PlacedComponent label = labelAt(0, 0);
    label.valueAttribute.content = "SENSE";
    label.valueAttribute.fontSize = 14.f;

    NetLabelText text = netLabelText(label, table, false);
    EXPECT_EQ(text.text, "SENSE");
    EXPECT_FLOAT_EQ(text.size, 14.f);
    EXPECT_TRUE(text.drawn);
    EXPECT_FALSE(text.overlay);

    // The pin's net comes first, matched ignoring case.
    text = netLabelText(label, table, true);
    EXPECT_EQ(text.text, "3.30V");
    EXPECT_FLOAT_EQ(text.size, 8.5f);
    EXPECT_EQ(markerVoltageColour(text.volts), rgba(255, 220, 0));

    // No net for the pin: the label's own text names the net.
    label.valueAttribute.content = "HOT";
    EXPECT_EQ(netLabelText(label, SchematicNetTable{}, true).text, "5.00V");
    label.pins.clear();
    label.valueAttribute.content = "low";
    EXPECT_EQ(netLabelText(label, table, true).text, "1.80V");
    label.valueAttribute.content = "NOWHERE";
    EXPECT_EQ(netLabelText(label, table, true).text, "0.00V");

    // Without the overlay a hidden or empty text draws nothing; with it the
    // voltage is drawn.
    label.valueAttribute.visible = false;
    EXPECT_FALSE(netLabelText(label, table, false).drawn);
    EXPECT_TRUE(netLabelText(label, table, true).drawn);
    label.valueAttribute.visible = true;
    label.valueAttribute.content.clear();
    EXPECT_FALSE(netLabelText(label, table, false).drawn);
}

TEST_F(OverlayTest, MarkerLabels) {
    simulationOverlayState().nodeVoltages = {{"+5V", 5.0}, {"VBAT", 3.7}};
    const SchematicNetTable table = netTableOf({{"+5V", {{"#PWR1", "1"}}}, {"VBAT", {{"P1", "1"}}}});

    PlacedComponent gnd = makeComponent("#PWR2", "Power", "");
    gnd.pins = {makePin("1", 0, 0)};
    EXPECT_EQ(groundMarkerLabel(gnd, table, false), "GND");
    EXPECT_EQ(groundMarkerLabel(gnd, table, true), "GND (0.00V)");
    gnd.value = "AGND";
    EXPECT_EQ(groundMarkerLabel(gnd, table, false), "AGND");

    PlacedComponent supply = makeComponent("#PWR1", "Power", "");
    supply.pins = {makePin("1", 0, 0)};
    EXPECT_EQ(supplyMarkerLabel(supply, table, false), "");
    EXPECT_EQ(supplyMarkerLabel(supply, table, true), " (5.00V)");
    supply.value = "VCC";
    EXPECT_EQ(supplyMarkerLabel(supply, table, true),
              "VCC (5.00V)");  // the pin's net is looked up
    supply.pins.clear();
    supply.value = "vbat";
    EXPECT_EQ(supplyMarkerLabel(supply, table, true),
              "vbat (3.70V)");  // no pin: the value is looked up

    PlacedComponent probe = makeComponent("P1", "Probe", "PROBE");
    probe.pins = {makePin("1", 0, 0)};
    EXPECT_EQ(probeLabel(probe, table, false), "VBAT");
    EXPECT_EQ(probeLabel(probe, table, true), "VBAT (3.70V)");
    probe.id = "P2";
    probe.designatorAttribute.content = "P2";
    EXPECT_EQ(probeLabel(probe, table, false), "PROBE");

    EXPECT_FALSE(probeLabelShown(0.3f));
    EXPECT_TRUE(probeLabelShown(1.f / 3.f + 1e-6f));
    EXPECT_TRUE(probeLabelShown(1.f));
}

} // namespace

namespace {

// The per-pass index answers as the plain look-ups do, on a crowded random
// sheet with labels near pins, on pins, on wire ends and on exact ties.
TEST(SheetDrawingIndexTest, AnswersAsThePlainLookUps) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.f, 120.f);
    std::uniform_int_distribution<int> quarter(0, 3);
    std::vector<PlacedComponent> components;
    WireList wires;
    for (int i = 0; i < 60; ++i) {
        PlacedComponent c;
        c.id = "U" + std::to_string(i);
        c.x = std::round(place(random));
        c.y = std::round(place(random));
        c.rotation = 90.f * quarter(random);
        for (int k = 0; k < 3; ++k) {
            ComponentPin p;
            p.number = std::to_string(k + 1);
            p.x = std::round(place(random) / 10.f) - 6.f;
            p.y = std::round(place(random) / 10.f) - 6.f;
            p.angle = 90.f * quarter(random);
            c.pins.push_back(p);
        }
        components.push_back(c);
    }
    for (int i = 0; i < 80; ++i) {
        PlacedComponent label;
        label.id = "NL" + std::to_string(i);
        label.type = i % 7 == 0 ? "Probe" : "NetLabel";
        label.name = "NetLabel";
        label.x = std::round(place(random));
        label.y = std::round(place(random));
        label.oriented = i % 5 == 0;
        if (i % 3 == 0) {  // on a pin
            const PlacedComponent& c = components[static_cast<size_t>(i) % 60];
            const PointF p = c.localToSheet({c.pins[0].x, c.pins[0].y});
            label.x = p.x;
            label.y = p.y;
        }
        components.push_back(label);
        Wire w;
        w.points = {{label.x, label.y}, {label.x + place(random) / 20.f - 3.f, label.y}};
        if (i % 2) std::swap(w.points[0], w.points[1]);
        w.connections[i % 2 ? 1 : 0] = WireConnection{label.id, "1", 0.f, 0.f};
        wires.add(w);
    }
    const SheetDrawingIndex index(components, &wires);
    for (const PlacedComponent& c : components) {
        if (c.type != "NetLabel" && c.type != "Probe") continue;
        const PinOrientation plain = orientationFromNearestPin(c, components);
        const PinOrientation fast = index.orientationFromNearestPin(c);
        EXPECT_EQ(plain.found, fast.found) << c.id;
        EXPECT_EQ(plain.orientation, fast.orientation) << c.id;
        EXPECT_EQ(netLabelWireOrientation(c, &wires), index.netLabelWireOrientation(c)) << c.id;
    }
    // Two pins exactly as near: the earlier in sheet order wins in both.
    std::vector<PlacedComponent> tie(2);
    for (int k = 0; k < 2; ++k) {
        tie[k].id = k ? "B" : "A";
        ComponentPin p;
        p.x = k ? 3.f : -3.f;
        p.angle = k ? 0.f : 180.f;
        tie[k].pins = {p};
    }
    PlacedComponent label;
    label.id = "L";
    tie.push_back(label);
    EXPECT_EQ(SheetDrawingIndex(tie, nullptr).orientationFromNearestPin(label).orientation,
              orientationFromNearestPin(label, tie).orientation);
}

}  // namespace
