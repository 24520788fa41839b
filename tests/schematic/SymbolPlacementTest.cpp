#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

KicadData::SymbolData twoPinSymbol(const std::string& name, bool vertical) {
    KicadData::SymbolData s;
    s.name = name;
    s.referencePrefix = "Q";
    s.footprint = "Pkg:R0603";
    s.sourcePath = "/libs/" + name + ".kicad_sym";
    KicadData::PinData a, b;
    a.number = "1";
    b.number = "2";
    a.name = "A";
    b.name = "B";
    if (vertical) {
        a.y = 2.54f;  // first pin below, last pin above: the direction is -90
        b.y = -2.54f;
        a.orientation = 90;
        b.orientation = 270;
    } else {
        a.x = -2.54f;
        b.x = 2.54f;
        b.orientation = 180;
    }
    s.pins = {a, b};
    KicadData::RectData r;
    r.x1 = -1;
    r.y1 = -1.5f;
    r.x2 = 1;
    r.y2 = 1.5f;
    r.filled = true;
    s.rectangles.push_back(r);
    s.properties["Sim.Device"] = "R";
    s.properties["Datasheet"] = "x";
    return s;
}

KicadData::SymbolData threeUnitSymbol() {
    KicadData::SymbolData s;
    s.name = "LM324";
    s.referencePrefix = "U";
    for (int u = 1; u <= 3; ++u) {
        KicadData::PinData p;
        p.number = std::to_string(u);
        p.unit = u;
        s.pins.push_back(p);
        KicadData::CircleData c;
        c.radius = float(u);
        c.unit = u;
        s.circles.push_back(c);
    }
    KicadData::PinData shared;
    shared.number = "V+";
    shared.unit = 0;
    s.pins.push_back(shared);
    return s;
}

struct PlacementTest : ::testing::Test {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet{store};
};

TEST_F(PlacementTest, NetLabelsTakeTheRequestOrNet) {
    auto a = sheet.placeSymbol("NetLabel", 1, 2);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, "NetLabel1");
    EXPECT_EQ(a->value, "NET");
    EXPECT_EQ(a->name, "NET");
    EXPECT_EQ(a->valueAttribute.content, "NET");
    EXPECT_EQ(a->valueAttribute.x, 5.f);
    EXPECT_FALSE(a->designatorAttribute.visible);
    ASSERT_EQ(a->pins.size(), 1u);
    EXPECT_EQ(a->pins[0].electrical_type, "passive");
    EXPECT_EQ(a->pins[0].length, 15.f);
    EXPECT_EQ(sheet.placeSymbol("NetLabel", 0, 0)->id, "NetLabel2");
    auto v = sheet.placeSymbol("NetLabel", 0, 0, "VBUS");
    EXPECT_EQ(v->id, "VBUS");
    EXPECT_EQ(v->value, "VBUS");
    EXPECT_EQ(sheet.components.size(), 3u);
}

TEST_F(PlacementTest, PowerAndOtherBuiltins) {
    auto g = sheet.placeSymbol("GND", 0, 0);
    EXPECT_EQ(g->type, "Power");
    EXPECT_EQ(g->id, "GND1");
    EXPECT_EQ(g->pins[0].electrical_type, "power_in");
    EXPECT_FALSE(g->designatorAttribute.visible);
    EXPECT_FALSE(g->valueAttribute.visible);
    auto vdd = sheet.placeSymbol("VDD", 0, 0);
    EXPECT_EQ(vdd->type, "VDD");
    EXPECT_EQ(vdd->pins[0].electrical_type, "unspecified");
    EXPECT_EQ(vdd->id, "U1");
    auto probe = sheet.placeSymbol("Probe", 0, 0);
    EXPECT_EQ(probe->id, "Probe1");
    EXPECT_EQ(probe->type, "Probe");
    EXPECT_EQ(probe->value, "Probe");
}

TEST_F(PlacementTest, AnUnknownSymbolAppendsNothing) {
    testing::internal::CaptureStderr();
    auto none = sheet.placeSymbol("NoSuchPart", 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Symbol 'NoSuchPart' not found in library.\n");
    EXPECT_FALSE(none);
    EXPECT_TRUE(sheet.components.empty());
}

TEST_F(PlacementTest, LibrarySymbolIsConvertedAndNumberedByName) {
    addTestSymbol(store, twoPinSymbol("Capacitor_Small", false));
    auto c = sheet.placeSymbol("Capacitor_Small", 0, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, "C1");
    EXPECT_EQ(c->designatorPrefix, "Q");
    EXPECT_EQ(c->designatorAttribute.content, "C1");
    EXPECT_EQ(c->footprint, "Pkg:R0603");
    EXPECT_EQ(c->sourceFolderPath, "/libs/Capacitor_Small.kicad_sym");
    EXPECT_EQ(c->parameters.count("Sim.Device"), 1u);
    EXPECT_EQ(c->parameters.count("Datasheet"), 0u);
    ASSERT_EQ(c->pins.size(), 2u);
    EXPECT_FLOAT_EQ(c->pins[0].x, -25.4f);
    EXPECT_FLOAT_EQ(c->pins[0].length, 25.4f);
    EXPECT_FLOAT_EQ(c->pins[0].nameAttribute.x, 25.4f + 5.f);       // angle 0
    EXPECT_FLOAT_EQ(c->pins[1].nameAttribute.x, -25.4f - 20.f);     // angle 180
    ASSERT_EQ(c->shapes.size(), 1u);
    EXPECT_EQ(c->shapes[0].fill, 2);  // filled flag without a fill kind
    EXPECT_TRUE(c->styled);
    // Side-by-side pins: texts at rotation 0, above and below the body.
    EXPECT_EQ(c->designatorAttribute.rotation, 0.f);
    EXPECT_FLOAT_EQ(c->designatorAttribute.y, -15.f - 8.f);
    EXPECT_FLOAT_EQ(c->valueAttribute.y, 15.f + 8.f);
}

TEST_F(PlacementTest, StackedPinsTurnBothTextsTo90) {
    addTestSymbol(store, twoPinSymbol("Res", true));
    auto r = sheet.placeSymbol("Res", 0, 0);
    EXPECT_FLOAT_EQ(r->designatorAttribute.rotation, 90.f);
    EXPECT_FLOAT_EQ(r->valueAttribute.rotation, 90.f);
    EXPECT_FLOAT_EQ(r->designatorAttribute.x, -10.f - 8.f);
    EXPECT_FLOAT_EQ(r->valueAttribute.x, 10.f + 8.f);
}

TEST_F(PlacementTest, UnitsAreClampedAndTheUnitLetterIsHidden) {
    addTestSymbol(store, threeUnitSymbol());
    auto low = sheet.placeSymbol("LM324", 0, 0, "", 0);
    EXPECT_EQ(low->part, 1);
    EXPECT_EQ(low->parts, 3);
    EXPECT_EQ(low->pins.size(), 2u);  // unit 1 and the shared pin
    auto high = sheet.placeSymbol("LM324", 0, 0, "", 7);
    EXPECT_EQ(high->part, 3);
    ASSERT_EQ(high->shapes.size(), 1u);
    EXPECT_FLOAT_EQ(high->shapes[0].r, 30.f);
    auto b = sheet.placeSymbol("LM324", 0, 0, "U4B", 2);
    EXPECT_EQ(b->id, "U4B");
    EXPECT_EQ(b->designatorAttribute.content, "U4");
}

TEST_F(PlacementTest, ASymbolWithoutGraphicsGetsTheDefaultTextPlaces) {
    KicadData::SymbolData s;
    s.name = "Bare";
    s.pins.resize(1);
    addTestSymbol(store, s);
    auto c = sheet.placeSymbol("Bare", 0, 0);
    EXPECT_EQ(c->designatorAttribute.y, -20.f);
    EXPECT_EQ(c->valueAttribute.x, 0.f);
    EXPECT_EQ(c->valueAttribute.y, 0.f);
}

TEST_F(PlacementTest, LibraryPowerSymbolsKeepReferencesOfTheirOwn) {
    KicadData::SymbolData p;
    p.name = "+5V";
    p.isPower = true;
    p.pins.resize(1);
    p.pins[0].number = "1";
    addTestSymbol(store, p);
    auto a = sheet.placeSymbol("+5V", 0, 0);
    auto b = sheet.placeSymbol("+5V", 50, 0);
    EXPECT_EQ(a->type, "Power");
    EXPECT_EQ(a->id, "+5V1");
    EXPECT_EQ(b->id, "+5V2");
    EXPECT_NE(a->designatorAttribute.content, b->designatorAttribute.content);
    EXPECT_FALSE(a->designatorAttribute.visible);
}

TEST_F(PlacementTest, RestyleCopiesStyleOnlyWhenTheBodiesMatch) {
    KicadData::SymbolData s = twoPinSymbol("Res", false);
    s.pinNamesHidden = true;
    PlacedComponent c;
    c.applySymbol(twoPinSymbol("Res", false));
    c.shapes[0].fill = 0;
    c.shapes[0].x1 = 99;
    c.styled = false;
    EXPECT_TRUE(c.restyleFromSymbol(s));
    EXPECT_EQ(c.shapes[0].fill, 2);
    EXPECT_EQ(c.shapes[0].x1, 99.f);
    EXPECT_FALSE(c.pins[0].nameAttribute.visible);
    EXPECT_TRUE(c.styled);

    PlacedComponent other = c;
    other.shapes[0].kind = SymbolShape::Circle;
    other.styled = false;
    PlacedComponent before = other;
    EXPECT_FALSE(other.restyleFromSymbol(s));
    EXPECT_FALSE(other.styled);
    EXPECT_EQ(other.shapes[0].fill, before.shapes[0].fill);
}

TEST(SymbolStyle, EveryShapeKindTakesTheLibraryStrokeAndFill) {
    KicadData::SymbolData s;
    s.name = "Styled";
    KicadData::RectData r;
    r.filled = true;  // a filled mark without a fill kind
    r.strokeColour = 0x11;
    r.fillColour = 0x12;
    r.strokeWidth = 0.2f;
    s.rectangles.push_back(r);
    KicadData::PolylineData pl;
    pl.points = {{0, 0}, {1, 0}, {1, 1}};
    pl.fillType = 3;
    pl.filled = true;  // the kind wins
    pl.strokeColour = 0x21;
    pl.fillColour = 0x22;
    pl.strokeWidth = 0.3f;
    s.polylines.push_back(pl);
    KicadData::CircleData c;
    c.radius = 1;
    c.strokeColour = 0x31;
    c.fillColour = 0x32;
    c.strokeWidth = 0.4f;
    s.circles.push_back(c);
    KicadData::ArcData a;
    a.fillType = 1;
    a.strokeColour = 0x41;
    a.fillColour = 0x42;
    a.strokeWidth = 0.5f;
    s.arcs.push_back(a);
    PlacedComponent placed;
    placed.applySymbol(s);
    ASSERT_EQ(placed.shapes.size(), 4u);
    const struct {
        int32_t kind, fill;
        uint32_t stroke, fillColor;
        float width;
    } want[] = {{SymbolShape::Rectangle, 2, 0x11, 0x12, 2.f},
                {SymbolShape::Polyline, 3, 0x21, 0x22, 3.f},
                {SymbolShape::Circle, 0, 0x31, 0x32, 4.f},
                {SymbolShape::Arc, 1, 0x41, 0x42, 5.f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SymbolShape& got = placed.shapes[i];
        EXPECT_EQ(got.kind, want[i].kind);
        EXPECT_EQ(got.fill, want[i].fill);
        EXPECT_EQ(got.stroke, want[i].stroke);
        EXPECT_EQ(got.fillColor, want[i].fillColor);
        EXPECT_FLOAT_EQ(got.width, want[i].width);
    }
}

TEST(SymbolUnits, ExtractKeepsTheUnitAndSharedItems) {
    KicadData::SymbolData s = threeUnitSymbol();
    EXPECT_EQ(symbolUnitCount(s), 3);
    KicadData::SymbolData u2 = extractSymbolUnit(s, 2);
    ASSERT_EQ(u2.pins.size(), 2u);
    EXPECT_EQ(u2.pins[0].number, "2");
    EXPECT_EQ(extractSymbolUnit(s, 0).pins.size(), 4u);
    EXPECT_EQ(extractSymbolUnit(s, 9).pins.size(), 1u);  // only the shared pin
    KicadData::SymbolData noShared = s;
    noShared.pins.pop_back();
    EXPECT_EQ(extractSymbolUnit(noShared, 9).pins.size(), 3u);  // nothing left: the whole symbol
}

TEST(SymbolUnits, HugePinAnglesDoNotStallThePlacement) {
    KicadData::SymbolData s = twoPinSymbol("Odd", false);
    s.pins[0].orientation = 1e30f;
    s.pins[1].x = 1e30f;
    PlacedComponent c;
    c.applySymbol(s);
    EXPECT_EQ(c.pins.size(), 2u);
}

} // namespace
