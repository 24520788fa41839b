#include "schematic/BuiltinSemiconductors.hpp"

#include "BuiltinTestSupport.hpp"
#include "schematic/BuiltinSymbolBuilder.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace builtin_test;

using KicadData::SymbolData;

enum class Family { Discrete, Display, Power };

bool build(Family f, const std::string& name, SymbolData& s) {
    switch (f) {
    case Family::Discrete: return buildDiscreteSymbol(name, s);
    case Family::Display: return buildDisplaySymbol(name, s);
    case Family::Power: return buildPowerPartSymbol(name, s);
    }
    return false;
}

struct Row {
    Family family;
    const char* name;
    const char* prefix;
    const char* footprint;
    size_t pins;
};

const Row kRows[] = {
    {Family::Discrete, "Diode", "D", "D_SOD123", 2},
    {Family::Discrete, "Schottky Diode", "D", "D_SOD123", 2},
    {Family::Discrete, "Zener Diode", "D", "D_SOD123", 2},
    {Family::Discrete, "TVS Diode", "D", "D_SOD123", 2},
    {Family::Discrete, "Dual Diode Series", "D", "SOT-23-3 (SMD)", 3},
    {Family::Discrete, "LED", "D", "LED_0805_2012Metric", 2},
    {Family::Discrete, "Bridge Rectifier", "D", "Diode_Bridge_ABS", 4},
    {Family::Discrete, "BJT NPN", "Q", "SOT-23", 3},
    {Family::Discrete, "BJT PNP", "Q", "SOT-23", 3},
    {Family::Discrete, "MOSFET NMOS", "Q", "SOT-23", 3},
    {Family::Discrete, "MOSFET PMOS", "Q", "SOT-23", 3},
    {Family::Display, "I2C OLED Display", "DS", "PinHeader_1x04_P2.54mm", 4},
    {Family::Display, "Display Module", "DS", "PinHeader_1x04_P2.54mm", 4},
    {Family::Display, "7-Segment 1 Digit CC", "DS", "", 10},
    {Family::Display, "7-Segment 1 Digit CA", "DS", "", 10},
    {Family::Display, "7-Segment 2 Digit CC", "DS", "", 10},
    {Family::Display, "7-Segment 4 Digit CA", "DS", "", 12},
    {Family::Power, "LDO Regulator", "U", "SOT-223-3_TabPin2", 3},
    {Family::Power, "Buck Converter", "U", "Converter_DCDC_RECOM_R-78E-0.5_THT", 3},
    {Family::Power, "Earth GND", "TP", "TestPoint_Pad_1.0x1.0mm", 1},
    {Family::Power, "Test Point", "TP", "TestPoint_Pad_1.0x1.0mm", 1},
    {Family::Power, "Fuse", "F", "TestPoint_Pad_1.0x1.0mm", 1},
    {Family::Power, "Mounting Hole", "H", "Mounting Hole M3 (Plated)", 1},
    {Family::Power, "Solder Jumper 2P", "JP", "Solder Jumper 2P", 2},
    {Family::Power, "Solder Jumper 3P", "JP", "Solder Jumper 3P", 3},
    {Family::Power, "Solder Pad", "PAD", "Solder Pad 1.5x3.0mm", 1},
    {Family::Power, "Charger TP4056", "U", "SOIC-8-1EP_3.9x4.9mm_P1.27mm_EP2.41x3.3mm", 8},
    {Family::Power, "Battery Protection DW01A", "U", "SOT-23-6", 6},
    {Family::Power, "Buck MP1584EN", "U", "SOIC-8-1EP_3.9x4.9mm_P1.27mm_EP2.41x3.3mm", 8},
    {Family::Power, "Boost MT3608", "U", "SOT-23-6", 6},
};

TEST(BuiltinSemiconductors, EveryNameGivesItsPrefixFootprintAndPinCount) {
    const Family families[] = {Family::Discrete, Family::Display, Family::Power};
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        SymbolData s;
        ASSERT_TRUE(build(row.family, row.name, s));
        EXPECT_EQ(s.referencePrefix, row.prefix);
        EXPECT_EQ(s.footprint, row.footprint);
        EXPECT_EQ(s.pins.size(), row.pins);
        std::set<std::string> numbers;
        for (const auto& p : s.pins) {
            EXPECT_TRUE(numbers.insert(p.number).second) << "repeated pin " << p.number;
            EXPECT_EQ(p.unit, 0);
        }
        // No other family of these claims the name.
        for (Family other : families) {
            if (other == row.family) continue;
            SymbolData untouched;
            EXPECT_FALSE(build(other, row.name, untouched));
            EXPECT_TRUE(untouched.pins.empty());
        }
    }
}

TEST(BuiltinSemiconductors, UnknownNamesLeaveTheSymbolUntouched) {
    const struct {
        Family family;
        const char* name;
    } rows[] = {
        {Family::Discrete, "bjt npn"},      {Family::Discrete, "diode"},
        {Family::Discrete, "Diode "},       {Family::Discrete, "Resistor"},
        {Family::Display, "OLED"},          {Family::Display, "Segment 7"},
        {Family::Display, "i2c oled display"}, {Family::Power, "fuse"},
        {Family::Power, "LDO"},             {Family::Power, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SymbolData s;
        s.referencePrefix = "X";
        s.footprint = "F";
        EXPECT_FALSE(build(r.family, r.name, s));
        EXPECT_EQ(s.referencePrefix, "X");
        EXPECT_EQ(s.footprint, "F");
        EXPECT_TRUE(s.pins.empty() && s.polylines.empty() && s.rectangles.empty() &&
                    s.circles.empty() && s.texts.empty());
    }
}

TEST(BuiltinSemiconductors, OnlyPlainDiodeLacksBarEnds) {
    for (const char* name : {"Diode", "Schottky Diode", "Zener Diode", "TVS Diode"}) {
        SCOPED_TRACE(name);
        SymbolData s;
        ASSERT_TRUE(buildDiscreteSymbol(name, s));
        EXPECT_EQ(joinNames(s), "K,A");
        EXPECT_EQ(s.polylines.size(), std::string(name) == "Diode" ? 2u : 4u);
    }
}

TEST(BuiltinSemiconductors, TransistorsMatchBySubstringAndIgnorePolarity) {
    SymbolData npn, pnp, power;
    ASSERT_TRUE(buildDiscreteSymbol("BJT NPN", npn));
    ASSERT_TRUE(buildDiscreteSymbol("BJT PNP", pnp));
    EXPECT_EQ(joinNames(npn), "B,E,C");
    EXPECT_EQ(joinNames(npn), joinNames(pnp));
    ASSERT_EQ(npn.polylines.size(), pnp.polylines.size());
    for (size_t i = 0; i < npn.polylines.size(); ++i)
        for (size_t k = 0; k < npn.polylines[i].points.size(); ++k) {
            EXPECT_EQ(npn.polylines[i].points[k].x, pnp.polylines[i].points[k].x);
            EXPECT_EQ(npn.polylines[i].points[k].y, pnp.polylines[i].points[k].y);
        }
    ASSERT_TRUE(buildDiscreteSymbol("Power MOSFET N", power));
    EXPECT_EQ(joinNames(power), "G,S,D");
    EXPECT_EQ(power.pins[0].electricalType, "input");
    EXPECT_NEAR(power.pins[0].length, 3.81f, kTol);
    ASSERT_EQ(power.circles.size(), 1u);
    EXPECT_NEAR(power.circles[0].radius, 3.81f, kTol);
}

TEST(BuiltinSemiconductors, ParseSevenSegmentName) {
    const struct {
        const char* name;
        bool recognised;
        int digits;
        bool anode;
        int total;
    } rows[] = {
        {"7-Segment 4 Digit CA", true, 4, true, 0},
        {"7-Segment 1 Digit CC", true, 1, false, 0},
        {"7 segment 3 digit", true, 3, false, 0},
        {"7SEGMENT 2 CA", true, 2, true, 0},
        {"7-segment 1 digit cc 12", true, 1, false, 12},
        {"7-segment 9 digit", true, 1, false, 0},       // too many digits: one
        {"7-segment 12 digit", true, 1, false, 0},
        {"7-segment 4", true, 1, false, 4},             // the last character is not a count
        {"7-segment 2 digit ca cc", true, 2, false, 0}, // "cc" wins over "ca"
        {"7-segment 2 digit x16", true, 2, false, 0},   // a letter before the run
        {"7-segment 1 cc 99999999999999999999", true, 1, false, kMaxBuiltinPins},
        {"Segment 7", false, 1, false, 0},
        {"8-segment", false, 1, false, 0},
        {"", false, 1, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const SevenSegmentName p = parseSevenSegmentName(r.name);
        EXPECT_EQ(p.recognised, r.recognised);
        EXPECT_EQ(p.digits, r.digits);
        EXPECT_EQ(p.commonAnode, r.anode);
        EXPECT_EQ(p.pinTotal, r.total);
    }
}

TEST(BuiltinSemiconductors, FourDigitCommonAnode) {
    SymbolData s;
    ASSERT_TRUE(buildDisplaySymbol("7-Segment 4 Digit CA", s));
    EXPECT_EQ(joinNumbers(s), "1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(joinNames(s), "A,B,C,D,E,F,G,DP,CA1,CA2,CA3,CA4");
    for (size_t i = 8; i < 12; ++i) {
        EXPECT_EQ(s.pins[i].electricalType, "power_in");
        EXPECT_NEAR(s.pins[i].x, 15.24f, kTol);
        EXPECT_EQ(s.pins[i].orientation, 180.f);
    }
    // h = 8 x 1.27 + 2.54 = 12.7
    ASSERT_EQ(s.rectangles.size(), 1u);
    EXPECT_NEAR(s.rectangles[0].y1, 12.7f, kTol);
    EXPECT_NEAR(s.pins[0].y, 2.54f - 12.7f, kTol);
    EXPECT_NEAR(s.pins[7].y, 8 * 2.54f - 12.7f, kTol);
    EXPECT_EQ(s.polylines.size(), 8u);  // outline and middle bar per digit
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0].text, "COMMON ANODE");
    EXPECT_NEAR(s.texts[0].y, 11.7f, kTol);
    // First digit outline: w = 17.32 / 4 = 4.33, x = -8.66, closed.
    const auto& digit = s.polylines[0].points;
    ASSERT_EQ(digit.size(), 5u);
    EXPECT_NEAR(digit[0].x, -8.66f + 0.25f * 4.33f, kTol);
    EXPECT_NEAR(digit[0].y, 2.54f - 12.7f, kTol);
    EXPECT_NEAR(digit[2].y, 12.7f - 2.54f, kTol);
    EXPECT_EQ(digit.front().x, digit.back().x);
}

TEST(BuiltinSemiconductors, OneDigitHasTwoCommonPinsOfOneName) {
    SymbolData s;
    ASSERT_TRUE(buildDisplaySymbol("7-Segment 1 Digit CC", s));
    ASSERT_EQ(s.pins.size(), 10u);
    EXPECT_EQ(s.pins[8].number, "9");
    EXPECT_EQ(s.pins[9].number, "10");
    EXPECT_EQ(s.pins[8].name, "CC");
    EXPECT_EQ(s.pins[9].name, "CC");
    EXPECT_EQ(s.pins[8].electricalType, "passive");
    EXPECT_EQ(s.texts.at(0).text, "COMMON CATHODE");
}

TEST(BuiltinSemiconductors, SevenSegmentExtraPinsFromTheName) {
    struct Case {
        const char* name;
        size_t pins;
        float h;
    };
    const Case cases[] = {
        // c = 2, e = 12 - 2 - 8 = 2: pins 11 and 12, h stays 12.7.
        {"7-segment 1 digit cc 12", 12, 12.7f},
        // c = 2, e = 20 - 10 = 10: c + e = 12 rows, h = 12 x 1.27 + 2.54.
        {"7-segment 2 digit cc 20", 20, 17.78f},
        // An absurd request is held to the pin bound.
        {"7-segment 1 digit cc 100000", static_cast<size_t>(kMaxBuiltinPins), 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolData s;
        ASSERT_TRUE(buildSevenSegmentSymbol(c.name, s));
        ASSERT_EQ(s.pins.size(), c.pins);
        EXPECT_EQ(s.pins.back().number, std::to_string(c.pins));
        EXPECT_EQ(s.pins.back().name, "");
        EXPECT_EQ(s.pins.back().electricalType, "passive");
        if (c.h > 0.f) {
            EXPECT_NEAR(s.rectangles.at(0).y1, c.h, kTol);
        }
        // Extra pins continue the right column downward from the common pins,
        // one pitch apart, and stay inside the body.
        const float h = s.rectangles.at(0).y1;
        EXPECT_NEAR(s.pins.back().y, static_cast<float>(c.pins - 8) * 2.54f - h, 1e-3f);
        EXPECT_LE(s.pins.back().y, h - 2.54f + kTol);
    }
    SymbolData first;
    ASSERT_TRUE(buildSevenSegmentSymbol("7-segment 1 digit cc 12", first));
    EXPECT_EQ(first.pins[10].number, "11");
    EXPECT_NEAR(first.pins[10].y, 3 * 2.54f - 12.7f, kTol);
}

TEST(BuiltinSemiconductors, DisplayModuleLabelsAndPinOrder) {
    SymbolData oled, module;
    ASSERT_TRUE(buildDisplaySymbol("I2C OLED Display", oled));
    ASSERT_TRUE(buildDisplaySymbol("Display Module", module));
    EXPECT_EQ(oled.texts.at(0).text, "OLED I2C");
    EXPECT_EQ(module.texts.at(0).text, "DISPLAY");
    EXPECT_EQ(joinNames(oled), "GND,VCC,SCL,SDA");
    // Top to bottom the left side reads VCC, SCL, SDA, GND.
    EXPECT_LT(oled.pins[1].y, oled.pins[2].y);
    EXPECT_LT(oled.pins[2].y, oled.pins[3].y);
    EXPECT_LT(oled.pins[3].y, oled.pins[0].y);
}

TEST(BuiltinSemiconductors, RegulatorNumbering) {
    SymbolData ldo, buck;
    ASSERT_TRUE(buildPowerPartSymbol("LDO Regulator", ldo));
    ASSERT_TRUE(buildPowerPartSymbol("Buck Converter", buck));
    EXPECT_EQ(joinNames(ldo), "VIN,GND,VOUT");
    EXPECT_EQ(joinNumbers(ldo), "3,1,2");
    EXPECT_EQ(joinNames(buck), "VIN,GND,VOUT");
    EXPECT_EQ(joinNumbers(buck), "1,2,3");
    EXPECT_EQ(ldo.pins[2].electricalType, "power_out");
}

TEST(BuiltinSemiconductors, ChipPinsStandingForExposedPads) {
    const struct {
        const char* name;
        const char* numbers;
    } rows[] = {
        {"Charger TP4056", "1,2,[3,9],4,5,6,7,8"},
        {"Buck MP1584EN", "1,2,3,4,[5,9],6,7,8"},
        {"Battery Protection DW01A", "1,2,3,4,5,6"},
        {"Boost MT3608", "1,2,3,4,5,6"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SymbolData s;
        ASSERT_TRUE(buildPowerPartSymbol(r.name, s));
        EXPECT_EQ(joinNumbers(s), r.numbers);
        for (const auto& p : s.pins) EXPECT_NEAR(p.length, 5.08f, kTol);
    }
    SymbolData boost;
    ASSERT_TRUE(buildPowerPartSymbol("Boost MT3608", boost));
    EXPECT_EQ(boost.pins[5].electricalType, "no_connect");
}

TEST(BuiltinSemiconductors, FuseSharesTheTestPointDrawing) {
    SymbolData fuse, tp;
    ASSERT_TRUE(buildPowerPartSymbol("Fuse", fuse));
    ASSERT_TRUE(buildPowerPartSymbol("Test Point", tp));
    EXPECT_EQ(fuse.referencePrefix, "F");
    EXPECT_EQ(fuse.footprint, tp.footprint);
    ASSERT_EQ(fuse.pins.size(), 1u);
    EXPECT_NEAR(fuse.pins[0].y, -5.08f, kTol);
    EXPECT_EQ(fuse.pins[0].orientation, 90.f);
    ASSERT_EQ(fuse.circles.size(), 1u);
    EXPECT_NEAR(fuse.circles[0].radius, 2.54f, kTol);
}

} // namespace
