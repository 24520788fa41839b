#include "library/kicad/KicadSymbolReader.hpp"

#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace KicadData;

namespace {

std::vector<SymbolData> read(const std::string& text) {
    std::vector<SymbolData> out;
    readSymbolLibraryText(text, out);
    return out;
}

// One symbol named X with the given items, inside a library header.
SymbolData one(const std::string& items, const std::string& name = "X") {
    auto out = read("(kicad_symbol_lib (version 20241209)\n  (symbol \"" + name + "\" " + items + ")\n)");
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? SymbolData{} : out.front();
}

std::vector<std::string> numbersOf(const SymbolData& s) {
    std::vector<std::string> n;
    for (const PinData& p : s.pins) n.push_back(p.number);
    return n;
}

} // namespace

// ---------------------------------------------------------------- stacked pin numbers

TEST(KicadSymbolReader, ExpandStackedPinNumbers) {
    struct Case {
        const char* number;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"[1-4,7]", {"1", "2", "3", "4", "7"}},
        {"[A1,A2]", {"A1", "A2"}},
        {"[5-3]", {"5-3"}},
        {"[]", {"[]"}},
        {"12", {"12"}},
        {"[01-03]", {"1", "2", "3"}},
        {"[ 1 ,\t, 2\t]", {"1", "2"}},
        {"[,]", {"[,]"}},
        {"[1-2-3]", {"1-2-3"}},
        {"[1234567-1234568]", {"1234567-1234568"}},
        {"[0-1000]", {"0-1000"}},
        {"[a-b,-1]", {"a-b", "-1"}},
        {"", {""}},
        {"[7", {"[7"}},
    };
    for (const Case& c : cases) EXPECT_EQ(expandStackedPinNumbers(c.number), c.expected) << c.number;

    const auto big = expandStackedPinNumbers("[1-1000]");  // 1000 numbers: the largest range expanded
    ASSERT_EQ(big.size(), 1000u);
    EXPECT_EQ(big.front(), "1");
    EXPECT_EQ(big.back(), "1000");
}

// ---------------------------------------------------------------- scanning operations

TEST(KicadSymbolReader, FindSubExpressions) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(findSubExpressions("(pin_names (offset 0)) (pin a (x)) (pin_numbers hide)", "pin"), (V{"(pin a (x))"}));
    EXPECT_EQ(findSubExpressions("(a \"(b 1)\" (b 2))", "b"), (V{"(b 2)"}));
    EXPECT_EQ(findSubExpressions("(a \"q \\\" (b 1)\" (b 2))", "b"), (V{"(b 2)"}));  // escaped quote stays quoted
    EXPECT_EQ(findSubExpressions("(b (b 1) (c (b 2)))(b\n3)", "b"), (V{"(b (b 1) (c (b 2)))", "(b\n3)"}));
    EXPECT_EQ(findSubExpressions("(b(x))", "b"), (V{"(b(x))"}));
    EXPECT_TRUE(findSubExpressions("(b (c)", "b").empty());  // never closed
    EXPECT_TRUE(findSubExpressions("(b", "b").empty());
    EXPECT_TRUE(findSubExpressions("", "b").empty());
    EXPECT_TRUE(findSubExpressions("(bb 1)", "b").empty());
}

TEST(KicadSymbolReader, TextAfterWordAndLeadingNumbers) {
    EXPECT_EQ(textAfterWord("(start  1.27 2.54)", "start"), "1.27 2.54");
    EXPECT_EQ(textAfterWord("(a (start 1.27 2.54) (end 3 4))", "start"), "1.27 2.54) (end 3 4)");
    EXPECT_EQ(textAfterWord("(a)", "start"), "");
    EXPECT_EQ(textAfterWord("", "start"), "");

    using F = std::vector<float>;
    EXPECT_EQ(readLeadingNumbers("1.27 2.54) (end", 4), (F{1.27f, 2.54f}));
    EXPECT_EQ(readLeadingNumbers("  -1e2 +.5 3.", 3), (F{-100.f, 0.5f, 3.f}));
    EXPECT_EQ(readLeadingNumbers("1 2 3", 2), (F{1.f, 2.f}));
    EXPECT_EQ(readLeadingNumbers("1e 2", 3), (F{1.f}));  // "e" cannot go on
    EXPECT_TRUE(readLeadingNumbers("nan 1", 2).empty());
    EXPECT_TRUE(readLeadingNumbers("1e39", 1).empty());  // beyond float range
    EXPECT_TRUE(readLeadingNumbers("abc", 1).empty());
}

TEST(KicadSymbolReader, ReadColor) {
    struct Case {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"(x (color 0 0 0 0))", 0u},
        {"(x (color 255 0 0 0))", 0xFF0000FFu},      // alpha 0: opaque
        {"(x (color 255 0 0 0.5))", 0x800000FFu},    // 127.5 rounds up
        {"(x (color 10 20 30))", 0xFF1E140Au},       // no alpha: opaque
        {"(x (color 300 -5 127.5 2))", 0xFF8000FFu},  // clamped, rounded
        {"(x (color 1 2))", 0u},
        {"(x (colour 1 2 3 1))", 0u},
        {"(x)", 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(readColor(c.text), c.expected) << c.text;
}

TEST(KicadSymbolReader, FillAndStroke) {
    struct Case {
        const char* item;
        int32_t fillType;
        uint32_t fillColor;
    };
    const Case cases[] = {
        {"(r (fill (type none)))", 0, 0},
        {"(r (fill (type outline)))", 1, 0},
        {"(r (fill (type background)))", 2, 0},
        {"(r (fill (type color) (color 0 0 255 1)))", 3, 0xFFFF0000u},
        {"(r (fill (type color) (color 0 0 0 0)))", 2, 0},
        {"(r (fill (type outlined)))", 1, 0},
        {"(r (fill))", 0, 0},
        {"(r (stroke (width 1)))", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readFillType(c.item), c.fillType) << c.item;
        EXPECT_EQ(readFillColor(c.item), c.fillColor) << c.item;
    }
    EXPECT_FLOAT_EQ(readStrokeWidth("(r (stroke (width 0.254) (type default) (color 1 2 3 1)))"), 0.254f);
    EXPECT_EQ(readStrokeColor("(r (stroke (width 0.254) (type default) (color 1 2 3 1)))"), 0xFF030201u);
    EXPECT_EQ(readStrokeWidth("(r (stroke (width -1)))"), 0.f);
    EXPECT_EQ(readStrokeWidth("(r (width 2))"), 0.f);  // only inside a stroke
    EXPECT_EQ(readStrokeColor("(r (fill (color 1 2 3 1)))"), 0u);
}

TEST(KicadSymbolReader, HideFlags) {
    struct Case {
        const char* text;
        bool hidden;
    };
    const Case names[] = {
        {"(pin_names (offset 0) hide)", true},
        {"(pin_names hide (offset 0))", true},
        {"(pin_names (hide yes))", true},
        {"(pin_names (hide))", true},
        {"(pin_names (hide no))", false},
        {"(pin_names (offset 1))", false},
        {"(pin_names \"hide\")", false},
        {"(pin_names hidden)", false},
    };
    for (const Case& c : names) EXPECT_EQ(readHideFlag(c.text), c.hidden) << c.text;

    const Case pins[] = {
        {"(pin input line hide (at 0 0 0))", true},
        {"(pin input line (at 0 0 0) (hide yes))", true},
        {"(pin input line (hide))", true},
        {"(pin input line (hide no))", false},
        {"(pin input line (name \"hide\"))", false},
        {"(pin input line (name \"x\" (effects (hide yes))))", false},
        {"(pin input line (at 0 0 0) (number \"1\"))", false},
        {"(pin input line hide", true},
    };
    for (const Case& c : pins) EXPECT_EQ(readPinHidden(c.text), c.hidden) << c.text;
}

TEST(KicadSymbolReader, TextSize) {
    EXPECT_FLOAT_EQ(readTextSize("(name \"A\" (effects (font (size 2 2))))", 1.27f), 2.f);
    EXPECT_FLOAT_EQ(readTextSize("(name \"A\" (effects (font (size 0 0))))", 1.27f), 1.27f);
    EXPECT_FLOAT_EQ(readTextSize("(name \"A\")", 0.5f), 0.5f);
}

TEST(KicadSymbolReader, FindPropertyValue) {
    EXPECT_EQ(findPropertyValue("(property \"Footprint\" \"Pkg:SOIC-8\" (at 0 0 0))", "Footprint"), "Pkg:SOIC-8");
    EXPECT_EQ(findPropertyValue("(property\n\t\"Footprint\"\n\"A\")", "Footprint"), "A");
    EXPECT_EQ(findPropertyValue("(property \"Footprint\" \"\") (property \"Footprint\" \"B\")", "Footprint"), "B");
    EXPECT_EQ(findPropertyValue("(property \"Footprint\"\"A\")", "Footprint"), "");
    EXPECT_EQ(findPropertyValue("(property \"Value\" \"A\")", "Footprint"), "");
    // A very long value is read like any other (a backtracking matcher would
    // exhaust the stack here).
    const std::string longValue(300000, 'a');
    EXPECT_EQ(findPropertyValue("(property \"Footprint\" \"" + longValue + "\")", "Footprint"), longValue);
    // Escaped quotes do not end the value, and escapes are undone.
    EXPECT_EQ(findPropertyValue(R"x((property "Footprint" "Lib:a\"b\\c" (at 0 0 0)))x", "Footprint"), "Lib:a\"b\\c");
    EXPECT_EQ(findPropertyValue(R"x((property "Footprint" "\""))x", "Footprint"), "\"");
    EXPECT_EQ(findPropertyValue(R"x((property "Footprint" "open \"))x", "Footprint"), "");  // never closes
}

// ---------------------------------------------------------------- files

TEST(KicadSymbolReader, MissingFileFailsWithMessageAndLeavesList) {
    dvtest::TempDir dir;
    std::vector<SymbolData> out(1);
    const std::string path = (dir / "absent.kicad_sym").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadSymbolLibraryFile(path, out));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Could not open KiCad library file: " + path + "\n");
    EXPECT_EQ(out.size(), 1u);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadSymbolLibraryFile(dir.path().string(), out));  // a folder is no library
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.size(), 1u);
}

TEST(KicadSymbolReader, FileAppendsInOrderWithoutClearing) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "a.kicad_sym", "(kicad_symbol_lib (symbol \"A\") (symbol \"B\"))");
    dvtest::writeFile(dir / "empty.kicad_sym", "(kicad_symbol_lib (version 20241209))");
    std::vector<SymbolData> out(1);
    out[0].name = "earlier";
    EXPECT_TRUE(loadSymbolLibraryFile((dir / "a.kicad_sym").string(), out));
    EXPECT_TRUE(loadSymbolLibraryFile((dir / "empty.kicad_sym").string(), out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].name, "earlier");
    EXPECT_EQ(out[1].name, "A");
    EXPECT_EQ(out[2].name, "B");
}

// ---------------------------------------------------------------- symbols

// A library as KiCad 9 writes it (kicad-cli plots every unit of it).
TEST(KicadSymbolReader, SampleLibraryFile) {
    std::vector<SymbolData> out;
    ASSERT_TRUE(loadSymbolLibraryFile(dvtest::fixture("kicad/sample.kicad_sym").string(), out));
    ASSERT_EQ(out.size(), 3u);

    const SymbolData& power = out[0];
    EXPECT_EQ(power.name, "+3V3");
    EXPECT_TRUE(power.isPower);
    EXPECT_EQ(power.referencePrefix, "#PWR");
    EXPECT_TRUE(power.pinNamesHidden);
    EXPECT_TRUE(power.pinNumbersHidden);
    EXPECT_FLOAT_EQ(power.pinNameOffset, 0.f);
    ASSERT_EQ(power.pins.size(), 1u);
    EXPECT_EQ(power.pins[0].number, "1");  // empty number of a power pin
    EXPECT_EQ(power.pins[0].electricalType, "power_in");
    EXPECT_TRUE(power.pins[0].hidden);
    EXPECT_FLOAT_EQ(power.pins[0].length, 0.f);
    EXPECT_FLOAT_EQ(power.pins[0].orientation, 270.f);
    EXPECT_EQ(power.pins[0].unit, 1);
    ASSERT_EQ(power.polylines.size(), 1u);
    ASSERT_EQ(power.polylines[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(power.polylines[0].points[0].x, -0.762f);
    EXPECT_FLOAT_EQ(power.polylines[0].points[0].y, -1.27f);
    EXPECT_EQ(power.properties.at("Value"), "+3V3");

    const SymbolData& amp = out[1];
    EXPECT_EQ(amp.name, "DualOpAmp");
    EXPECT_FALSE(amp.isPower);
    EXPECT_FLOAT_EQ(amp.pinNameOffset, 0.254f);
    EXPECT_EQ(amp.footprint, "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm");
    EXPECT_EQ(amp.footprintName, "SOIC-8_3.9x4.9mm_P1.27mm");
    EXPECT_EQ(numbersOf(amp), (std::vector<std::string>{"3", "1", "5", "8", "9"}));
    const int32_t units[] = {1, 1, 2, 3, 3};
    for (size_t i = 0; i < amp.pins.size(); ++i) EXPECT_EQ(amp.pins[i].unit, units[i]) << i;
    EXPECT_FLOAT_EQ(amp.pins[0].x, -7.62f);
    EXPECT_FLOAT_EQ(amp.pins[0].y, -2.54f);
    EXPECT_EQ(amp.pins[1].electricalType, "output");
    EXPECT_FLOAT_EQ(amp.pins[1].orientation, 180.f);
    EXPECT_EQ(amp.pins[1].alternates, (std::vector<std::string>{"CMP"}));
    EXPECT_FALSE(amp.pins[3].hidden);
    EXPECT_TRUE(amp.pins[4].hidden);  // second number of a stacked pin
    EXPECT_FLOAT_EQ(amp.pins[4].y, -7.62f);
    EXPECT_FLOAT_EQ(amp.pins[4].orientation, 90.f);
    ASSERT_EQ(amp.polylines.size(), 1u);
    EXPECT_EQ(amp.polylines[0].points.size(), 4u);
    EXPECT_EQ(amp.polylines[0].fillType, 2);
    EXPECT_FLOAT_EQ(amp.polylines[0].strokeWidth, 0.254f);
    ASSERT_EQ(amp.arcs.size(), 1u);
    EXPECT_EQ(amp.arcs[0].unit, 2);
    EXPECT_EQ(amp.arcs[0].strokeColour, 0xFFC20000u);
    EXPECT_TRUE(amp.circles.empty());  // De Morgan body style only
    ASSERT_EQ(amp.texts.size(), 1u);
    EXPECT_EQ(amp.texts[0].text, "PWR");
    EXPECT_FLOAT_EQ(amp.texts[0].angle, 90.f);
    EXPECT_FLOAT_EQ(amp.texts[0].size, 1.f);
    EXPECT_EQ(amp.texts[0].unit, 3);

    const SymbolData& alt = out[2];
    EXPECT_EQ(alt.extends, "DualOpAmp");
    EXPECT_EQ(alt.footprintName, "DIP-8_W7.62mm");
    EXPECT_TRUE(alt.pins.empty());  // the parent's pins are the store's to add
}

TEST(KicadSymbolReader, NamesExtendsAndSkippedSymbols) {
    auto out = read("(kicad_symbol_lib (symbol \"Device:R\") (symbol noname (power))"
                    " (symbol \"R_Small\" (extends \"R\") (property \"Value\" \"R_Small\")))");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, "Device:R");
    EXPECT_EQ(out[0].extends, "");
    EXPECT_EQ(out[1].name, "R_Small");
    EXPECT_EQ(out[1].extends, "R");
    EXPECT_TRUE(out[1].pins.empty());
}

TEST(KicadSymbolReader, PowerSymbols) {
    struct Case {
        const char* items;
        bool power;
    };
    const Case cases[] = {
        {"(power)", true},
        {"(power global)", true},
        {"(power\n)", true},
        {"(symbol \"X_0_1\" (pin power_in line (number \"1\")))", false},
        {"(powerful)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(one(c.items).isPower, c.power) << c.items;
}

TEST(KicadSymbolReader, EmptyPinNumbers) {
    const SymbolData power = one("(power) (pin power_in line (at 0 0 90) (number \"\"))");
    ASSERT_EQ(power.pins.size(), 1u);
    EXPECT_EQ(power.pins[0].number, "1");
    EXPECT_EQ(power.pins[0].electricalType, "power_in");

    EXPECT_TRUE(one("(pin input line (at 0 0 90) (number \"\"))").pins.empty());
    EXPECT_TRUE(one("(pin input line (at 0 0 90))").pins.empty());
}

TEST(KicadSymbolReader, StackedPinNumbersShareThePin) {
    const SymbolData s = one("(pin passive line (at 1 2 0) (length 3) (name \"GND\") (number \"[1-3,7]\"))");
    ASSERT_EQ(numbersOf(s), (std::vector<std::string>{"1", "2", "3", "7"}));
    for (const PinData& p : s.pins) {
        EXPECT_EQ(p.name, "GND");
        EXPECT_FLOAT_EQ(p.x, 1.f);
        EXPECT_FLOAT_EQ(p.y, -2.f);
        EXPECT_FLOAT_EQ(p.length, 3.f);
    }
    EXPECT_FALSE(s.pins[0].hidden);
    EXPECT_TRUE(s.pins[1].hidden);
    EXPECT_TRUE(s.pins[3].hidden);

    // A hidden stacked pin stays hidden in every copy.
    for (const PinData& p : one("(pin passive line hide (number \"[1-2]\"))").pins) EXPECT_TRUE(p.hidden);
}

TEST(KicadSymbolReader, RepeatedPinNumbers) {
    auto pin = [](const char* n) { return std::string("(pin input line (number \"") + n + "\"))"; };
    auto unit = [&](int u, const char* n) {
        return "(symbol \"X_" + std::to_string(u) + "_1\" " + pin(n) + ")";
    };
    struct Case {
        std::string items;
        std::vector<int32_t> units;  // units of the pins delivered
    };
    const Case cases[] = {
        {unit(1, "5") + unit(1, "5"), {1}},
        {pin("5") + unit(2, "5"), {2}},          // unit texts come first: unit 2, then unit 0 is taken
        {unit(0, "5") + unit(2, "5"), {0}},      // unit 0 first: unit 2 is taken
        {unit(1, "5") + unit(2, "5"), {1, 2}},
        {unit(1, "5") + pin("5"), {1}},          // unit 0 is taken by any unit
    };
    for (const Case& c : cases) {
        const SymbolData s = one(c.items);
        std::vector<int32_t> units;
        for (const PinData& p : s.pins) units.push_back(p.unit);
        EXPECT_EQ(units, c.units) << c.items;
    }
}

TEST(KicadSymbolReader, UnitsAndBodyStyles) {
    const SymbolData s = one(
        "(rectangle (start 0 0) (end 1 1))"
        " (symbol \"X_1_1\" (pin input line (number \"1\")) (rectangle (start 1 1) (end 2 2)))"
        " (symbol \"X_1_2\" (pin input inverted (number \"9\")) (rectangle (start 9 9) (end 9 9)))"
        " (symbol \"X_2_1\" (pin output line (number \"2\")) (circle (center 0 0) (radius 1)))"
        " (symbol \"X_0_0\" (polyline (pts (xy 0 0))))"
        " (symbol \"X_99999999999_1\" (arc (start 0 0) (mid 1 1) (end 2 0)))"
        " (symbol \"LED\" (text \"t\" (at 0 0 0)))"
        " (symbol \"X_1_99999999999\" (circle (center 5 5) (radius 5)))");
    EXPECT_EQ(numbersOf(s), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(s.pins[0].unit, 1);
    EXPECT_EQ(s.pins[1].unit, 2);
    ASSERT_EQ(s.rectangles.size(), 2u);  // X_1_2 not read; the symbol's own rectangle comes last
    EXPECT_EQ(s.rectangles[0].unit, 1);
    EXPECT_FLOAT_EQ(s.rectangles[0].x1, 1.f);
    EXPECT_EQ(s.rectangles[1].unit, 0);
    EXPECT_FLOAT_EQ(s.rectangles[1].x1, 0.f);
    ASSERT_EQ(s.circles.size(), 2u);  // a body style too large to read counts as absent
    EXPECT_EQ(s.circles[0].unit, 2);
    EXPECT_EQ(s.circles[1].unit, 1);
    ASSERT_EQ(s.polylines.size(), 1u);
    EXPECT_EQ(s.polylines[0].unit, 0);
    ASSERT_EQ(s.arcs.size(), 1u);
    EXPECT_EQ(s.arcs[0].unit, 0);  // unit too large: unit 0
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0].unit, 0);
}

TEST(KicadSymbolReader, PinFields) {
    const SymbolData s = one(
        "(pin input inverted (at 2.54 5.08 90) (length 5)"
        "  (name \"A(1)\" (effects (font (size 2 2))))"
        "  (number \"3\" (effects (font (size 0.5 0.5))))"
        "  (alternate \"SDA\" bidirectional line) (alternate \"\" input line) (alternate \"TX\" output line))"
        " (pin weird clock (at 0 0 180) (number \"4\"))"
        " (pin power_out (at 0 0 270) (number \"5\"))"
        " (pin Input line (at 0 0 -90) (number \"6\"))");
    ASSERT_EQ(s.pins.size(), 4u);
    const PinData& a = s.pins[0];
    EXPECT_EQ(a.name, "A(1)");
    EXPECT_EQ(a.number, "3");
    EXPECT_FLOAT_EQ(a.x, 2.54f);
    EXPECT_FLOAT_EQ(a.y, -5.08f);
    EXPECT_FLOAT_EQ(a.orientation, 270.f);
    EXPECT_FLOAT_EQ(a.length, 5.f);
    EXPECT_EQ(a.electricalType, "input");
    EXPECT_EQ(a.graphicStyle, "inverted");
    EXPECT_FLOAT_EQ(a.nameSize, 2.f);
    EXPECT_FLOAT_EQ(a.numberSize, 0.5f);
    EXPECT_EQ(a.alternates, (std::vector<std::string>{"SDA", "TX"}));
    EXPECT_FALSE(a.hidden);

    EXPECT_EQ(s.pins[1].electricalType, "unspecified");
    EXPECT_EQ(s.pins[1].graphicStyle, "clock");
    EXPECT_FLOAT_EQ(s.pins[1].orientation, 180.f);
    EXPECT_FLOAT_EQ(s.pins[1].length, 2.54f);
    EXPECT_FLOAT_EQ(s.pins[1].nameSize, 1.27f);
    EXPECT_EQ(s.pins[2].electricalType, "power_out");
    EXPECT_EQ(s.pins[2].graphicStyle, "line");
    EXPECT_FLOAT_EQ(s.pins[2].orientation, 90.f);
    EXPECT_EQ(s.pins[3].electricalType, "unspecified");  // names are case-sensitive
    EXPECT_FLOAT_EQ(s.pins[3].orientation, 90.f);
}

TEST(KicadSymbolReader, PinNameOffsetAndHideFlags) {
    struct Case {
        const char* items;
        float offset;
        bool namesHidden;
        bool numbersHidden;
    };
    const Case cases[] = {
        {"", 0.508f, false, false},
        {"(pin_names (offset 1.016))", 1.016f, false, false},
        {"(pin_names (offset -1))", 0.f, false, false},
        {"(pin_names (offset x))", 0.508f, false, false},
        {"(pin_names (offset 0) hide)", 0.f, true, false},
        {"(pin_names (hide yes))", 0.508f, true, false},
        {"(pin_names (hide no)) (pin_numbers (hide no))", 0.508f, false, false},
        {"(pin_numbers hide) (pin_names (offset 2)) (pin_names hide)", 2.f, false, true},
        {"(pin_numbers (hide yes))", 0.508f, false, true},
    };
    for (const Case& c : cases) {
        const SymbolData s = one(c.items);
        EXPECT_FLOAT_EQ(s.pinNameOffset, c.offset) << c.items;
        EXPECT_EQ(s.pinNamesHidden, c.namesHidden) << c.items;
        EXPECT_EQ(s.pinNumbersHidden, c.numbersHidden) << c.items;
    }
}

TEST(KicadSymbolReader, DrawingItems) {
    const SymbolData s = one(
        "(rectangle (start -1 2) (end 3 -4) (stroke (width 0.254) (color 255 0 0 1)) (fill (type background)))"
        " (rectangle (start 1) (end 2 2))"
        " (polyline (pts (xy 0 1) (xy 2 3) (xy x 4)) (fill (type none)))"
        " (polyline (pts))"
        " (circle (center 1 2) (radius 3) (fill (type color) (color 0 0 0 0)))"
        " (circle (center 1 2))"
        " (arc (start 0 1) (mid 2 3) (end 4 5) (fill (type outline)))"
        " (arc (start 0 1) (end 4 5))");
    ASSERT_EQ(s.rectangles.size(), 1u);
    const RectData& r = s.rectangles[0];
    EXPECT_FLOAT_EQ(r.x1, -1.f);
    EXPECT_FLOAT_EQ(r.y1, -2.f);
    EXPECT_FLOAT_EQ(r.x2, 3.f);
    EXPECT_FLOAT_EQ(r.y2, 4.f);
    EXPECT_FLOAT_EQ(r.strokeWidth, 0.254f);
    EXPECT_EQ(r.strokeColour, 0xFF0000FFu);
    EXPECT_EQ(r.fillType, 2);
    EXPECT_TRUE(r.filled);

    ASSERT_EQ(s.polylines.size(), 1u);
    ASSERT_EQ(s.polylines[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(s.polylines[0].points[1].x, 2.f);
    EXPECT_FLOAT_EQ(s.polylines[0].points[1].y, -3.f);
    EXPECT_EQ(s.polylines[0].fillType, 0);
    EXPECT_FALSE(s.polylines[0].filled);

    ASSERT_EQ(s.circles.size(), 1u);
    EXPECT_FLOAT_EQ(s.circles[0].centerX, 1.f);
    EXPECT_FLOAT_EQ(s.circles[0].centerY, -2.f);
    EXPECT_FLOAT_EQ(s.circles[0].radius, 3.f);
    EXPECT_EQ(s.circles[0].fillType, 2);  // colour fill without a colour
    EXPECT_TRUE(s.circles[0].filled);

    ASSERT_EQ(s.arcs.size(), 1u);  // the arc without a middle point is dropped
    const ArcData& a = s.arcs[0];
    EXPECT_FLOAT_EQ(a.startY, -1.f);
    EXPECT_FLOAT_EQ(a.midX, 2.f);
    EXPECT_FLOAT_EQ(a.midY, -3.f);
    EXPECT_FLOAT_EQ(a.endY, -5.f);
    EXPECT_EQ(a.fillType, 1);
}

TEST(KicadSymbolReader, Texts) {
    const SymbolData s = one(
        "(text \"A\\\"B\" (at 1 2 900) (effects (font (size 2 2) (color 0 255 0 1))))"
        " (text \"n\" (at 0 0 90))"
        " (text \"\" (at 0 0 0))"
        " (text unquoted (at 0 0 0))");
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0].text, "A\"B");
    EXPECT_FLOAT_EQ(s.texts[0].x, 1.f);
    EXPECT_FLOAT_EQ(s.texts[0].y, -2.f);
    EXPECT_FLOAT_EQ(s.texts[0].angle, 90.f);
    EXPECT_FLOAT_EQ(s.texts[0].size, 2.f);
    EXPECT_EQ(s.texts[0].colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(s.texts[1].angle, 9.f);
    EXPECT_FLOAT_EQ(s.texts[1].size, 1.27f);
    EXPECT_EQ(s.texts[1].colour, 0u);
}

TEST(KicadSymbolReader, FootprintAndReference) {
    struct Case {
        const char* items;
        const char* footprint;
        const char* footprintName;
    };
    const Case cases[] = {
        {"(property \"Footprint\" \"Package_SO:SOIC-8\")", "Package_SO:SOIC-8", "SOIC-8"},
        {"(property \"Footprint\" \"SOIC-8\")", "SOIC-8", "SOIC-8"},
        {"(property \"Footprint\" \"a:b:c\")", "a:b:c", "b:c"},
        {"(property \"Footprint\" \"\")", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const SymbolData s = one(c.items);
        EXPECT_EQ(s.footprint, c.footprint) << c.items;
        EXPECT_EQ(s.footprintName, c.footprintName) << c.items;
    }
    const SymbolData s = one("(property \"Reference\" \"U\" (at 0 0 0)) (property \"Value\" \"x\")");
    EXPECT_EQ(s.referencePrefix, "U");
}

TEST(KicadSymbolReader, PropertiesMap) {
    const SymbolData s = one(
        "(property \"Reference\" \"U\") (property \"Description\" \"say \\\"hi\\\" now\")"
        " (property \"ki_keywords\" \"a b\") (property \"ki_keywords\" \"c\") (property \"\" \"empty key\")"
        " (property \"Lonely\")");
    const std::map<std::string, std::string> expected = {
        {"Description", "say \"hi\" now"}, {"Reference", "U"}, {"ki_keywords", "c"}};
    EXPECT_EQ(s.properties, expected);
}

// KiCad writes \" \\ \n and \r inside quoted texts; every quoted text the
// reader takes ends only at an unescaped quote and comes back unescaped.
TEST(KicadSymbolReader, EscapedQuotedTexts) {
    using Field = std::string (*)(const SymbolData&);
    struct Case {
        const char* what;
        std::string items;
        std::string name;  // as written in the file
        Field field;
        std::string expected;
    };
    const Case cases[] = {
        {"a description with quotes and a backslash", R"x((property "Description" "say \"hi\" \\ ok"))x", "X",
         [](const SymbolData& s) { return s.properties.at("Description"); }, "say \"hi\" \\ ok"},
        {"a symbol name with an escaped quote", "", R"x(A\"B)x", [](const SymbolData& s) { return s.name; }, "A\"B"},
        {"an escaped backslash before an escaped quote", R"x((property "Description" "a\\\"b\\"))x", "X",
         [](const SymbolData& s) { return s.properties.at("Description"); }, "a\\\"b\\"},
        {"a value with a line break", R"x((property "Value" "line1\nline2\r"))x", "X",
         [](const SymbolData& s) { return s.properties.at("Value"); }, "line1\nline2\r"},
        {"an unknown escape keeps its backslash", R"x((property "Value" "a\xb"))x", "X",
         [](const SymbolData& s) { return s.properties.at("Value"); }, "a\\xb"},
        {"a property key", R"x((property "K\"ey" "v"))x", "X",
         [](const SymbolData& s) { return s.properties.count("K\"ey") ? s.properties.at("K\"ey") : "<none>"; }, "v"},
        {"a footprint with an escaped quote is found whole", R"x((property "Footprint" "Lib:a\"b\\c"))x", "X",
         [](const SymbolData& s) { return s.footprint + "|" + s.footprintName; }, "Lib:a\"b\\c|a\"b\\c"},
        {"a reference", R"x((property "Reference" "U\\"))x", "X", [](const SymbolData& s) { return s.referencePrefix; },
         "U\\"},
        {"extends", R"x((extends "P\\Q\""))x", "X", [](const SymbolData& s) { return s.extends; }, "P\\Q\""},
        {"a pin name and number",
         R"x((symbol "X_1_1" (pin input line (at 0 0 0) (name "A\\B") (number "1\"2"))))x", "X",
         [](const SymbolData& s) { return s.pins.size() == 1 ? s.pins[0].name + "|" + s.pins[0].number : "<pins>"; },
         "A\\B|1\"2"},
        {"a pin alternate",
         R"x((symbol "X_1_1" (pin input line (number "1") (alternate "S\"DA" input line))))x", "X",
         [](const SymbolData& s) {
             return s.pins.size() == 1 && s.pins[0].alternates.size() == 1 ? s.pins[0].alternates[0] : "<pins>";
         },
         "S\"DA"},
        {"a text", R"x((symbol "X_1_1" (text "say \"(x)\"\n" (at 0 0 0))))x", "X",
         [](const SymbolData& s) { return s.texts.size() == 1 ? s.texts[0].text : "<texts>"; }, "say \"(x)\"\n"},
        {"an escaped quote hides what looks like another property",
         R"x((property "Description" "x \") (property \"Footprint\" \"fake\"") (property "Footprint" "real"))x", "X",
         [](const SymbolData& s) { return s.properties.at("Description") + "|" + s.footprint; },
         "x \") (property \"Footprint\" \"fake\"|real"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.field(one(c.items, c.name)), c.expected) << c.what;
}

TEST(KicadSymbolReader, MalformedInputsNeverFail) {
    const std::string deep(200000, '(');
    static const char withNul[] = "(symbol \"A\" \0 (pin input line (number \"1\")))";
    const std::string inputs[] = {
        "",
        "(kicad_symbol_lib",
        "(symbol \"A\" (pin input line (number \"1\")",  // never closed: not found
        "(symbol \"A\" " + deep,
        "(symbol \"A\" " + deep + std::string(200001, ')'),
        "(symbol \"",
        "(symbol \"A\" (pin",
        "(symbol \"A\" (pin_names (offset",
        "(symbol \"A\" (extends \")",
        "(symbol \"A\" (property \"Footprint\" \"x)",
        "(symbol \"A\" (symbol \"_\" (symbol \"__\")) (symbol \"A__1\"))",
        std::string(withNul, sizeof withNul - 1),
        "))))(((( \" \\",
    };
    for (const std::string& in : inputs) {
        std::vector<SymbolData> out;
        readSymbolLibraryText(in, out);
        for (const SymbolData& s : out)
            for (const PinData& p : s.pins) EXPECT_FALSE(p.number.empty());
    }
    EXPECT_TRUE(read("(symbol \"A\" (pin input line (number \"1\")").empty());
    auto out = read("(symbol \"A\" " + deep + std::string(200001, ')') + " (symbol \"B\")");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].name, "B");
}

// A few bytes of stacked numbers cannot grow into gigabytes of pins: one
// number text gives at most kMaxStackedPinNumbers numbers, and the extra
// pins of a read stay within the copy budget of its size.
TEST(KicadSymbolReader, StackedPinsStayBounded) {
    std::string list = "[";
    for (int i = 0; i < 200; ++i) list += std::to_string(i * 1000) + "-" + std::to_string(i * 1000 + 999) + ",";
    list += "]";
    const auto numbers = expandStackedPinNumbers(list);
    ASSERT_EQ(numbers.size(), kMaxStackedPinNumbers);
    EXPECT_EQ(numbers.back(), "9999");

    const std::string name(1000, 'n');
    std::string items;
    const int units = 50;
    for (int u = 1; u <= units; ++u)
        items += "(symbol \"X_" + std::to_string(u) + "_1\" (pin input line (name \"" + name + "\") (number \"" + list + "\")))";
    const std::string text = "(kicad_symbol_lib (symbol \"X\" " + items + "))";
    const auto out = read(text);
    ASSERT_EQ(out.size(), 1u);
    const SymbolData& s = out[0];
    // Every unit keeps its first pin; the copies stay within the budget.
    std::vector<int> firsts(units + 1, 0);
    for (const PinData& p : s.pins)
        if (p.number == "0") ++firsts[p.unit];
    for (int u = 1; u <= units; ++u) EXPECT_EQ(firsts[u], 1) << u;
    // Copies are made until the next one would not fit (numbers up to 4 digits).
    const size_t copies = s.pins.size() - units;
    const size_t budget = symbolCopyBudget(text.size());
    const size_t copyBytes = sizeof(PinData) + name.size() + std::string("input").size() + std::string("line").size();
    EXPECT_LE(copies * copyBytes, budget);
    EXPECT_GE((copies + 1) * (copyBytes + 4), budget);
}

// ---------------------------------------------------------------- KiCad's own libraries

namespace {

const std::filesystem::path kKicadSymbols = "/usr/share/kicad/symbols";

} // namespace

TEST(KicadSymbolReader, ReadsEveryInstalledKicadLibrary) {
    std::error_code ec;
    if (!std::filesystem::is_directory(kKicadSymbols, ec)) GTEST_SKIP() << "KiCad's symbol libraries are not installed";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(kKicadSymbols))
        if (entry.path().extension() == ".kicad_sym") paths.push_back(entry.path().string());

    // The library store reads libraries on several worker threads at once;
    // so does this test.
    struct Result {
        bool ok = false;
        std::vector<SymbolData> symbols;
    };
    std::vector<Result> results(paths.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t i = next++; i < paths.size(); i = next++)
                results[i].ok = loadSymbolLibraryFile(paths[i], results[i].symbols);
        });
    for (std::thread& w : workers) w.join();

    size_t symbols = 0;
    size_t derived = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(results[i].ok) << paths[i];
        EXPECT_FALSE(results[i].symbols.empty()) << paths[i];
        symbols += results[i].symbols.size();
        for (const SymbolData& s : results[i].symbols) {
            if (!s.extends.empty()) ++derived;
            EXPECT_FALSE(s.name.empty()) << paths[i];
            for (const PinData& p : s.pins) EXPECT_FALSE(p.number.empty()) << s.name;
            for (const RectData& r : s.rectangles) EXPECT_EQ(r.filled, r.fillType != 0) << s.name;
            for (const PolylineData& p : s.polylines) EXPECT_FALSE(p.points.empty()) << s.name;
        }
    }
    EXPECT_EQ(paths.size(), 223u);
    EXPECT_EQ(symbols, 22583u);
    EXPECT_EQ(derived, 12127u);
}

TEST(KicadSymbolReader, DeviceResistorMatchesTheFile) {
    const std::filesystem::path device = kKicadSymbols / "Device.kicad_sym";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(device, ec)) GTEST_SKIP() << "KiCad's Device library is not installed";
    std::vector<SymbolData> all;
    ASSERT_TRUE(loadSymbolLibraryFile(device.string(), all));
    const SymbolData* r = nullptr;
    for (const SymbolData& s : all)
        if (s.name == "R") r = &s;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->referencePrefix, "R");
    EXPECT_EQ(r->extends, "");
    EXPECT_FALSE(r->isPower);
    EXPECT_EQ(r->footprint, "");
    EXPECT_EQ(r->properties.at("Description"), "Resistor");
    EXPECT_EQ(r->properties.at("ki_fp_filters"), "R_*");
    EXPECT_TRUE(r->pinNumbersHidden);
    EXPECT_FALSE(r->pinNamesHidden);
    EXPECT_FLOAT_EQ(r->pinNameOffset, 0.f);

    // (pin passive line (at 0 3.81 270) (length 1.27) (name "~") (number "1")) and its mirror, unit 1.
    ASSERT_EQ(r->pins.size(), 2u);
    const float y[] = {-3.81f, 3.81f};
    const float angle[] = {90.f, 270.f};
    for (size_t i = 0; i < 2; ++i) {
        const PinData& p = r->pins[i];
        EXPECT_EQ(p.number, std::to_string(i + 1));
        EXPECT_EQ(p.name, "~");
        EXPECT_EQ(p.electricalType, "passive");
        EXPECT_EQ(p.graphicStyle, "line");
        EXPECT_EQ(p.unit, 1);
        EXPECT_FLOAT_EQ(p.x, 0.f);
        EXPECT_FLOAT_EQ(p.y, y[i]);
        EXPECT_FLOAT_EQ(p.orientation, angle[i]);
        EXPECT_FLOAT_EQ(p.length, 1.27f);
    }
    // R_0_1: (rectangle (start -1.016 -2.54) (end 1.016 2.54) (stroke (width 0.254)) (fill (type none)))
    ASSERT_EQ(r->rectangles.size(), 1u);
    EXPECT_FLOAT_EQ(r->rectangles[0].x1, -1.016f);
    EXPECT_FLOAT_EQ(r->rectangles[0].y1, 2.54f);
    EXPECT_FLOAT_EQ(r->rectangles[0].x2, 1.016f);
    EXPECT_FLOAT_EQ(r->rectangles[0].y2, -2.54f);
    EXPECT_FLOAT_EQ(r->rectangles[0].strokeWidth, 0.254f);
    EXPECT_EQ(r->rectangles[0].fillType, 0);
    EXPECT_EQ(r->rectangles[0].unit, 0);
}
