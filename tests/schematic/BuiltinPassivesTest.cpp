#include "schematic/BuiltinPassives.hpp"

#include "BuiltinTestSupport.hpp"
#include "schematic/BuiltinSymbolBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace builtin_test;

using KicadData::SymbolData;

// Checks what every built-in symbol must hold: unique pin numbers, one unit,
// unfilled default-style shapes and connection points on the 1.27 mm grid.
void expectWellFormed(const SymbolData& s) {
    std::set<std::string> numbers;
    for (const auto& p : s.pins) {
        EXPECT_TRUE(numbers.insert(p.number).second) << s.name << " repeats pin " << p.number;
        EXPECT_EQ(p.unit, 0);
        for (float v : {p.x, p.y}) {
            const float steps = v / 1.27f;
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << s.name << " pin " << p.number;
        }
    }
    for (const auto& r : s.rectangles) EXPECT_FALSE(r.filled);
    for (const auto& c : s.circles) EXPECT_FALSE(c.filled);
    for (const auto& l : s.polylines) EXPECT_FALSE(l.filled);
    for (const auto& a : s.arcs) EXPECT_EQ(a.fillType, 0);
    EXPECT_TRUE(s.extends.empty());
    EXPECT_TRUE(s.properties.empty());
    EXPECT_FALSE(s.isPower);
}

std::string joinTypes(const SymbolData& s) {
    std::string out;
    for (const auto& p : s.pins) out += (out.empty() ? "" : ",") + p.electricalType;
    return out;
}

struct PassiveRow {
    const char* name;
    const char* prefix;
    const char* footprint;
    const char* numbers;  // in the order the pins are listed
    const char* types;
};

const PassiveRow kPassives[] = {
    {"Resistor", "R", "R_0805_2012Metric", "1,2", "passive,passive"},
    {"Potentiometer", "RV", "Potentiometer_Alps_RK09L", "1,2,3", "passive,passive,passive"},
    {"Capacitor", "C", "C_0805_2012Metric", "1,2", "passive,passive"},
    {"Polarized Capacitor", "C", "CP_Elec_8x10", "1,2", "passive,passive"},
    {"Inductor", "L", "L_0805_2012Metric", "1,2", "passive,passive"},
    {"Crystal", "Y", "HC49 Crystal (THT)", "1,2", "passive,passive"},
    {"Crystal 4-Pin", "Y", "Crystal 3225", "1,3,2,4", "passive,passive,passive,passive"},
    {"Oscillator", "Y", "Oscillator 3225", "1,2,3,4", "input,power_in,output,power_in"},
    {"Transformer", "T", "Transformer_Pulse_EE16", "1,2,3,4", "passive,passive,passive,passive"},
};

TEST(BuiltinPassives, EveryNameGivesItsPrefixFootprintAndPins) {
    for (const auto& row : kPassives) {
        SCOPED_TRACE(row.name);
        SymbolData s;
        s.name = row.name;
        ASSERT_TRUE(buildPassiveSymbol(row.name, s));
        EXPECT_EQ(s.name, row.name);
        EXPECT_EQ(s.referencePrefix, row.prefix);
        EXPECT_EQ(s.footprint, row.footprint);
        EXPECT_EQ(joinNumbers(s), row.numbers);
        EXPECT_EQ(joinTypes(s), row.types);
        expectWellFormed(s);
    }
}

TEST(BuiltinPassives, UnknownOrMisspelledNamesLeaveTheSymbolUntouched) {
    for (const char* name : {"resistor", "Resistor ", " Capacitor", "RESISTOR", "Cap", "",
                             "Crystal 4-pin", "Diode"}) {
        SCOPED_TRACE(name);
        SymbolData s;
        s.name = "keep";
        s.referencePrefix = "X";
        s.footprint = "F";
        EXPECT_FALSE(buildPassiveSymbol(name, s));
        EXPECT_EQ(s.referencePrefix, "X");
        EXPECT_EQ(s.footprint, "F");
        EXPECT_TRUE(s.pins.empty());
        EXPECT_TRUE(s.polylines.empty() && s.rectangles.empty() && s.arcs.empty());
    }
}

TEST(BuiltinPassives, CrystalNumbersItsSecondTerminalByVariant) {
    SymbolData two, four;
    ASSERT_TRUE(buildPassiveSymbol("Crystal", two));
    ASSERT_TRUE(buildPassiveSymbol("Crystal 4-Pin", four));
    ASSERT_EQ(two.pins.size(), 2u);
    EXPECT_EQ(two.pins[1].number, "2");
    EXPECT_NEAR(two.pins[1].x, 3.81f, kTol);
    EXPECT_NEAR(two.pins[1].length, 1.27f, kTol);

    ASSERT_EQ(four.pins.size(), 4u);
    EXPECT_EQ(four.pins[1].number, "3");
    EXPECT_NEAR(four.pins[1].x, 3.81f, kTol);
    EXPECT_EQ(four.pins[2].name, "GND");
    EXPECT_NEAR(four.pins[2].y, 6.35f, kTol);  // below the body
    EXPECT_EQ(four.pins[2].orientation, 270.f);
    EXPECT_EQ(four.pins[3].name, "GND");
    EXPECT_NEAR(four.pins[3].y, -6.35f, kTol);  // above the body
    EXPECT_EQ(four.pins[3].orientation, 90.f);
    EXPECT_EQ(four.rectangles.size(), 1u);
    EXPECT_EQ(four.polylines.size(), 4u);
}

TEST(BuiltinPassives, OscillatorGroundOnTheLeftIsPowerInput) {
    SymbolData s;
    ASSERT_TRUE(buildPassiveSymbol("Oscillator", s));
    ASSERT_EQ(s.pins.size(), 4u);
    EXPECT_EQ(s.pins[1].name, "GND");
    EXPECT_EQ(s.pins[1].orientation, 0.f);  // left side, beside the "input" pin 1
    EXPECT_EQ(s.pins[1].electricalType, "power_in");
    EXPECT_EQ(s.pins[0].electricalType, "input");
    for (const auto& p : s.pins) EXPECT_NEAR(p.length, 3.81f, kTol);
}

TEST(BuiltinPassives, PinGeometryMatchesTheDrawnBodies) {
    struct Row {
        const char* name;
        size_t pin;
        float x, y, orientation, length;
    };
    const Row rows[] = {
        {"Resistor", 0, -7.62f, 0.f, 0.f, 2.54f},
        {"Resistor", 1, 7.62f, 0.f, 180.f, 2.54f},
        {"Potentiometer", 1, 0.f, -5.08f, 90.f, 2.54f},  // wiper from above
        {"Capacitor", 0, -5.08f, 0.f, 0.f, 3.81f},
        {"Inductor", 1, 6.35f, 0.f, 180.f, 2.54f},
        {"Transformer", 3, 7.62f, 5.08f, 180.f, 3.81f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " pin " + std::to_string(r.pin));
        SymbolData s;
        ASSERT_TRUE(buildPassiveSymbol(r.name, s));
        ASSERT_LT(r.pin, s.pins.size());
        const auto& p = s.pins[r.pin];
        EXPECT_NEAR(p.x, r.x, kTol);
        EXPECT_NEAR(p.y, r.y, kTol);
        EXPECT_EQ(p.orientation, r.orientation);
        EXPECT_NEAR(p.length, r.length, kTol);
    }
    // The inner end of each resistor pin meets the zigzag's ends.
    SymbolData r;
    ASSERT_TRUE(buildPassiveSymbol("Resistor", r));
    ASSERT_EQ(r.polylines.size(), 1u);
    EXPECT_NEAR(r.pins[0].x + r.pins[0].length, r.polylines[0].points.front().x, kTol);
    EXPECT_NEAR(r.pins[1].x - r.pins[1].length, r.polylines[0].points.back().x, kTol);
    SymbolData l;
    ASSERT_TRUE(buildPassiveSymbol("Inductor", l));
    ASSERT_EQ(l.arcs.size(), 3u);
    EXPECT_NEAR(l.pins[0].x + l.pins[0].length, l.arcs.front().startX, kTol);
    EXPECT_NEAR(l.pins[1].x - l.pins[1].length, l.arcs.back().endX, kTol);
}

TEST(BuiltinSymbolBuilder, PinTypeForName) {
    const std::pair<const char*, const char*> rows[] = {
        {"PA0_VDD", "power_in"}, {"VSSA", "power_in"},     {"VBAT", "power_in"},
        {"NRST", "input"},       {"BOOT0", "input"},       {"nrst", "bidirectional"},
        {"NRST2", "bidirectional"}, {"PA5", "bidirectional"}, {"vdd", "bidirectional"},
    };
    for (const auto& [name, type] : rows) EXPECT_EQ(pinTypeForName(name), type) << name;
}

TEST(BuiltinSymbolBuilder, PassivePinYUpNegatesY) {
    SymbolData s;
    addPassivePinYUp(s, "A1", 2.54f, 5.08f, 270);
    ASSERT_EQ(s.pins.size(), 1u);
    EXPECT_EQ(s.pins[0].number, "A1");
    EXPECT_EQ(s.pins[0].name, "A1");
    EXPECT_NEAR(s.pins[0].y, -5.08f, kTol);
    EXPECT_NEAR(s.pins[0].length, 2.54f, kTol);
    EXPECT_EQ(s.pins[0].electricalType, "passive");
}

TEST(BuiltinSymbolBuilder, TwoColumnBoxNumbersDownLeftAndUpRight) {
    SymbolData s;
    buildTwoColumnBox(s, "U", "DIP-5", {"VCC", "IN", "EN"}, {"OUT", "GND"});
    EXPECT_EQ(s.referencePrefix, "U");
    EXPECT_EQ(s.footprint, "DIP-5");
    ASSERT_EQ(s.pins.size(), 5u);
    EXPECT_EQ(joinNumbers(s), "1,2,3,5,4");
    EXPECT_EQ(joinTypes(s), "power_in,bidirectional,bidirectional,bidirectional,power_in");
    // t = 3 x 1.27 + 2.54 = 6.35: pin 1 at 2.54 - 6.35, right column starts level with it.
    EXPECT_NEAR(s.pins[0].x, -12.7f, kTol);
    EXPECT_NEAR(s.pins[0].y, -3.81f, kTol);
    EXPECT_NEAR(s.pins[2].y, 1.27f, kTol);
    EXPECT_NEAR(s.pins[3].x, 12.7f, kTol);
    EXPECT_NEAR(s.pins[3].y, -3.81f, kTol);  // pin 5 at the top right
    EXPECT_EQ(s.pins[3].orientation, 180.f);
    EXPECT_NEAR(s.pins[4].y, -1.27f, kTol);  // pin 4 below it
    for (const auto& p : s.pins) EXPECT_NEAR(p.length, 5.08f, kTol);
    ASSERT_EQ(s.rectangles.size(), 1u);
    EXPECT_NEAR(s.rectangles[0].x1, -7.62f, kTol);
    EXPECT_NEAR(s.rectangles[0].y1, 6.35f, kTol);
    EXPECT_NEAR(s.rectangles[0].x2, 7.62f, kTol);
    EXPECT_NEAR(s.rectangles[0].y2, -6.35f, kTol);
}

TEST(BuiltinSymbolBuilder, AutoBoxBalancesOnlyInputs) {
    std::vector<AutoBoxPin> pins;
    for (int i = 1; i <= 5; ++i) pins.push_back({std::to_string(i), "I" + std::to_string(i), "input"});
    SymbolData s;
    buildAutoBox(s, "U", "FP", pins);
    ASSERT_EQ(s.pins.size(), 5u);
    // Pins 4 and 5 moved to the right, in their order; m = ceil(4 x 1.27 / 2.54) x 2.54.
    EXPECT_EQ(joinNumbers(s), "1,2,3,4,5");
    const float u = 5.08f;  // the 10.16 minimum width, halved
    const float expected[][3] = {{-u - 5.08f, -2.54f, 0.f}, {-u - 5.08f, 0.f, 0.f},
                                 {-u - 5.08f, 2.54f, 0.f},  {u + 5.08f, -1.27f, 180.f},
                                 {u + 5.08f, 1.27f, 180.f}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(s.pins[i].x, expected[i][0], kTol) << i;
        EXPECT_NEAR(s.pins[i].y, expected[i][1], kTol) << i;
        EXPECT_EQ(s.pins[i].orientation, expected[i][2]) << i;
    }
    ASSERT_EQ(s.rectangles.size(), 1u);
    EXPECT_NEAR(s.rectangles[0].y1, 5.08f, kTol);
    EXPECT_NEAR(s.rectangles[0].x1, -u, kTol);
}

TEST(BuiltinSymbolBuilder, AutoBoxSidesByTypeAndGroundName) {
    const struct {
        const char* name;
        const char* type;
        float orientation;
    } rows[] = {
        {"~{AGND}", "power_in", 270.f}, {"VSSA", "power_in", 270.f}, {"pad", "power_in", 270.f},
        {"VDD", "power_in", 90.f},      {"VOUT", "power_out", 90.f}, {"AVSS", "power_in", 90.f},
        {"EP", "passive", 0.f},         {"OUT", "output", 180.f},    {"NC", "no_connect", 180.f},
        {"IRQ", "open_collector", 180.f}, {"D0", "tri_state", 180.f}, {"X", "bidirectional", 0.f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SymbolData s;
        buildAutoBox(s, "U", "", {{"1", r.name, r.type}});
        ASSERT_EQ(s.pins.size(), 1u);
        EXPECT_EQ(s.pins[0].orientation, r.orientation);
        EXPECT_EQ(s.pins[0].electricalType, r.type);
    }
}

TEST(BuiltinSymbolBuilder, AutoBoxWidthRoundsUpToWholePitches) {
    struct Row {
        std::vector<AutoBoxPin> pins;
        float u;
    };
    std::vector<AutoBoxPin> fiveTop, threeTop, manyTop;
    for (int i = 0; i < 25; ++i) manyTop.push_back({std::to_string(i + 1), "VDD", "power_in"});
    for (int i = 0; i < 5; ++i) fiveTop.push_back({std::to_string(i + 1), "VDD", "power_in"});
    for (int i = 0; i < 3; ++i) threeTop.push_back({std::to_string(i + 1), "VDD", "power_in"});
    const Row rows[] = {
        // (3 + 1) x 2.54 = 10.16 exactly: two pitches, no extra step from rounding.
        {threeTop, 5.08f},
        // (5 + 1) x 2.54 = 15.24 exactly: three pitches.
        {fiveTop, 7.62f},
        // 26 x 2.54 halved is 13 pitches; a plain double division lands just above 13.
        {manyTop, 33.02f},
        // 14 + 3 name bytes: 17 x 0.65 + 5.08 = 16.13, half rounded up to 10.16.
        {{{"1", "RESET_LONGNAME", "input"}, {"2", "OUT", "output"}}, 10.16f},
    };
    for (const auto& r : rows) {
        SymbolData s;
        buildAutoBox(s, "U", "", r.pins);
        ASSERT_EQ(s.rectangles.size(), 1u);
        EXPECT_NEAR(s.rectangles[0].x2, r.u, kTol);
    }
}

TEST(BuiltinSymbolBuilder, AutoBoxHeightRoundsUpToWholePitches) {
    // 49 inputs balance to 25 left and 24 right: (25 + 1) pitches halved is 13.
    std::vector<AutoBoxPin> pins;
    for (int i = 1; i <= 49; ++i) pins.push_back({std::to_string(i), "I", "input"});
    SymbolData s;
    buildAutoBox(s, "U", "", pins);
    ASSERT_EQ(s.rectangles.size(), 1u);
    EXPECT_NEAR(s.rectangles[0].y1, 13 * 2.54f, kTol);
    size_t left = 0;
    for (const auto& p : s.pins) left += p.orientation == 0.f ? 1 : 0;
    EXPECT_EQ(left, 25u);
}

TEST(BuiltinSymbolBuilder, UsbLogoAroundItsAnchor) {
    SymbolData s;
    addUsbLogo(s, {10.f, 20.f});
    ASSERT_EQ(s.circles.size(), 2u);
    EXPECT_NEAR(s.circles[0].centerY, 13.65f, kTol);
    EXPECT_NEAR(s.circles[0].radius, 1.27f, kTol);
    ASSERT_EQ(s.polylines.size(), 4u);
    const auto& head = s.polylines[3].points;
    ASSERT_EQ(head.size(), 4u);
    EXPECT_NEAR(head[1].y, 28.64f, kTol);  // arrow tip
    EXPECT_NEAR(head.front().x, head.back().x, kTol);  // closed outline
    EXPECT_NEAR(head.front().y, head.back().y, kTol);
    ASSERT_EQ(s.rectangles.size(), 1u);
    EXPECT_NEAR(s.rectangles[0].x1, 14.19f, kTol);
}

} // namespace
