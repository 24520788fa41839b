#include "library/kicad/KicadLegacySymbolReader.hpp"

#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace KicadData;

namespace {

std::vector<SymbolData> read(const std::string& text) {
    std::vector<SymbolData> out;
    readLegacySymbolLibraryText(text, out);
    return out;
}

// One symbol with the given drawing lines.
SymbolData drawn(const std::string& lines) {
    auto out = read("EESchema-LIBRARY Version 2.4\nDEF X U 0 40 Y Y 1 F N\nDRAW\n" + lines + "\nENDDRAW\nENDDEF\n");
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? SymbolData{} : out.front();
}

constexpr float kMil = 0.0254f;

} // namespace

TEST(KicadLegacySymbolReader, SplitLineAndUnquote) {
    using W = std::vector<std::string>;
    EXPECT_EQ(splitLegacyLine("  F0  \"R 1\" 0 ", ' '), (W{"F0", "\"R 1\"", "0"}));
    EXPECT_EQ(splitLegacyLine("a\tb c", ' '), (W{"a\tb", "c"}));
    EXPECT_EQ(splitLegacyLine("x \"open end", ' '), (W{"x", "\"open end"}));
    EXPECT_EQ(splitLegacyLine("a,b,,c", ','), (W{"a", "b", "c"}));
    EXPECT_TRUE(splitLegacyLine("   ", ' ').empty());

    EXPECT_EQ(unquote("\"U\""), "U");
    EXPECT_EQ(unquote("\"\""), "");
    EXPECT_EQ(unquote("\""), "\"");
    EXPECT_EQ(unquote("\"half"), "\"half");
    EXPECT_EQ(unquote("plain"), "plain");
}

TEST(KicadLegacySymbolReader, DefLineNameAndPower) {
    struct Case {
        const char* def;
        const char* name;
        bool power;
    };
    const Case cases[] = {
        {"DEF ~74LS00 U 0 40 Y Y 4 L N", "74LS00", false},
        {"DEF +5V #PWR 0 0 Y Y 1 F P", "+5V", true},
        {"DEF GND #PWR", "GND", true},
        {"DEF PWR_FLAG #FLG 0 0 N N 1 F", "PWR_FLAG", true},
        {"DEF VCC #PWR 0 0 Y Y 1 F N", "VCC", false},  // ten words: only the P flag counts
        {"DEF \"~Q\" Q 0 0 Y Y 1 F N", "Q", false},
        {"DEF GND", "GND", false},
    };
    for (const Case& c : cases) {
        const auto out = read(std::string(c.def) + "\nENDDEF\n");
        ASSERT_EQ(out.size(), 1u) << c.def;
        EXPECT_EQ(out[0].name, c.name) << c.def;
        EXPECT_EQ(out[0].isPower, c.power) << c.def;
    }
}

TEST(KicadLegacySymbolReader, FieldsAndAliases) {
    const auto out = read(
        "DEF ~74LS00 U 0 40 Y Y 4 L N\n"
        "F0 \"U\" 0 50 50 H V C CNN\n"
        "F1 \"Other\" 0 -50 50 H V C CNN\n"
        "F2 \"Package_DIP:DIP-14_W7.62mm\" 0 0 50 H I C CNN\n"
        "F3 \"http://example.com/x.pdf\" 0 0 50 H I C CNN\n"
        "ALIAS 74LS37 ~74LS38\n"
        "DRAW\nX VCC 14 0 300 100 D 50 50 0 1 W N\nENDDRAW\n"
        "ENDDEF\n");
    ASSERT_EQ(out.size(), 3u);
    const char* names[] = {"74LS00", "74LS37", "74LS38"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].name, names[i]);
        EXPECT_EQ(out[i].referencePrefix, "U");
        EXPECT_EQ(out[i].footprint, "Package_DIP:DIP-14_W7.62mm");
        EXPECT_EQ(out[i].footprintName, "Package_DIP:DIP-14_W7.62mm");
        EXPECT_EQ(out[i].pins.size(), 1u);
        EXPECT_TRUE(out[i].properties.empty());
    }
    // F1 names a symbol only when the DEF line gave no name.
    EXPECT_EQ(read("DEF\nF1 \"Named\"\nENDDEF\n").at(0).name, "Named");
}

TEST(KicadLegacySymbolReader, PinLines) {
    const SymbolData s = drawn(
        "X VCC 14 0 300 100 D 50 50 0 1 W N\n"
        "X ~ 1 -300 100 100 R 50 50 2 1 I\n"
        "X A 2 0 0 100 U 50 50 x 1 I\n"
        "X B 3 0 0 100 L 50 50\n"
        "X C 4 0 0 100 Q 50 50 1\n"
        "X short 5 0 0 100 R 50");  // fewer than nine words: passed over
    ASSERT_EQ(s.pins.size(), 5u);
    const PinData& vcc = s.pins[0];
    EXPECT_EQ(vcc.name, "VCC");
    EXPECT_EQ(vcc.number, "14");
    EXPECT_FLOAT_EQ(vcc.x, 0.f);
    EXPECT_FLOAT_EQ(vcc.y, -7.62f);
    EXPECT_FLOAT_EQ(vcc.length, 2.54f);
    EXPECT_FLOAT_EQ(vcc.orientation, 90.f);
    EXPECT_EQ(vcc.unit, 0);
    EXPECT_EQ(vcc.electricalType, "unspecified");
    EXPECT_EQ(vcc.graphicStyle, "line");
    EXPECT_FALSE(vcc.hidden);

    EXPECT_EQ(s.pins[1].name, "");  // "~" is no name
    EXPECT_FLOAT_EQ(s.pins[1].x, -300 * kMil);
    EXPECT_FLOAT_EQ(s.pins[1].orientation, 0.f);
    EXPECT_EQ(s.pins[1].unit, 2);
    EXPECT_EQ(s.pins[1].electricalType, "unspecified");
    EXPECT_EQ(s.pins[2].unit, 0);  // unit word not a number
    EXPECT_FLOAT_EQ(s.pins[2].orientation, 270.f);
    EXPECT_FLOAT_EQ(s.pins[3].orientation, 180.f);
    EXPECT_EQ(s.pins[3].unit, 0);
    EXPECT_FLOAT_EQ(s.pins[4].orientation, 0.f);
    EXPECT_EQ(s.pins[4].unit, 1);
}

TEST(KicadLegacySymbolReader, Shapes) {
    const SymbolData s = drawn(
        "S -200 200 0 -200 1 1 10 f\n"
        "S 0 0 10 10 0 1 10 N\n"
        "C 100 -50 20 0 1 0 F\n"
        "C 1 2\n"
        "P 2 0 1 0 -30 50 0 100 N\n"
        "P 5 0 1 0 10 20 30\n"
        "P 0 0 1 0\n"
        "P 2 0 1");
    ASSERT_EQ(s.rectangles.size(), 2u);
    EXPECT_FLOAT_EQ(s.rectangles[0].x1, -200 * kMil);
    EXPECT_FLOAT_EQ(s.rectangles[0].y1, -200 * kMil);
    EXPECT_FLOAT_EQ(s.rectangles[0].x2, 0.f);
    EXPECT_FLOAT_EQ(s.rectangles[0].y2, 200 * kMil);
    EXPECT_TRUE(s.rectangles[0].filled);
    EXPECT_EQ(s.rectangles[0].fillType, 0);
    EXPECT_EQ(s.rectangles[0].unit, 0);
    EXPECT_FALSE(s.rectangles[1].filled);

    ASSERT_EQ(s.circles.size(), 1u);
    EXPECT_FLOAT_EQ(s.circles[0].centerX, 100 * kMil);
    EXPECT_FLOAT_EQ(s.circles[0].centerY, 50 * kMil);
    EXPECT_FLOAT_EQ(s.circles[0].radius, 20 * kMil);
    EXPECT_TRUE(s.circles[0].filled);

    ASSERT_EQ(s.polylines.size(), 3u);  // a P line is kept even without points
    ASSERT_EQ(s.polylines[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(s.polylines[0].points[0].x, -30 * kMil);
    EXPECT_FLOAT_EQ(s.polylines[0].points[0].y, -50 * kMil);
    EXPECT_FLOAT_EQ(s.polylines[0].points[1].y, -100 * kMil);
    EXPECT_FALSE(s.polylines[0].filled);
    ASSERT_EQ(s.polylines[1].points.size(), 1u);  // count 5, one whole pair present
    EXPECT_FLOAT_EQ(s.polylines[1].points[0].x, 10 * kMil);
    EXPECT_TRUE(s.polylines[2].points.empty());
}

TEST(KicadLegacySymbolReader, ArcMiddlePoint) {
    struct Case {
        const char* line;
        double degrees;  // where the middle point lies
    };
    const Case cases[] = {
        {"A 0 0 100 0 900 0 1 0 N 100 0 0 100", 45.0},
        {"A 0 0 100 3500 100 0 1 0 N 100 0 0 100", 180.0},  // the plain mean, no wrap
        {"A 50 -20 100 -899 899 1 1 10 f 50 -120 50 80", 0.0},
    };
    for (const Case& c : cases) {
        const SymbolData s = drawn(c.line);
        ASSERT_EQ(s.arcs.size(), 1u) << c.line;
        const ArcData& a = s.arcs[0];
        const auto w = splitLegacyLine(c.line, ' ');
        const double cx = std::stod(w[1]), cy = std::stod(w[2]), r = std::stod(w[3]);
        const double m = c.degrees * std::numbers::pi / 180.0;
        EXPECT_NEAR(a.midX, (cx + std::cos(m) * r) * kMil, 1e-3) << c.line;
        EXPECT_NEAR(a.midY, -(cy + std::sin(m) * r) * kMil, 1e-3) << c.line;
        EXPECT_FLOAT_EQ(a.startX, std::stof(w[10]) * kMil);
        EXPECT_FLOAT_EQ(a.startY, -std::stof(w[11]) * kMil);
        EXPECT_FLOAT_EQ(a.endX, std::stof(w[12]) * kMil);
        EXPECT_FLOAT_EQ(a.endY, -std::stof(w[13]) * kMil);
        EXPECT_EQ(a.fillType, 0);
    }
    EXPECT_TRUE(drawn("A 0 0 100 0 900 0 1 0 N 100 0 0").arcs.empty());  // 13 words
}

TEST(KicadLegacySymbolReader, StructureEdgeCases) {
    // No ENDDEF: not delivered.
    EXPECT_TRUE(read("DEF A U 0 40 Y Y 1 F N\nDRAW\nX a 1 0 0 100 R 50 50 0 1 I\nENDDRAW\n").empty());

    // ENDDRAW missing: the lines after ENDDEF are drawing lines until the next
    // DEF and change no delivered record.
    auto out = read(
        "DEF A U 0 40 Y Y 1 F N\nDRAW\nX a 1 0 0 100 R 50 50 0 1 I\nENDDEF\n"
        "X b 2 0 0 100 R 50 50 0 1 I\nF0 \"Q\"\nENDDEF\n"
        "DEF B U 0 40 Y Y 1 F N\nF0 \"V\"\nENDDEF\n");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].pins.size(), 1u);
    EXPECT_EQ(out[0].referencePrefix, "");
    EXPECT_EQ(out[1].name, "B");
    EXPECT_EQ(out[1].referencePrefix, "V");
    EXPECT_TRUE(out[1].pins.empty());

    // Tab-separated words are one word; comments, blank lines and CRLF ends.
    out = read("# c\r\n\r\nDEF\tX\tU\r\nDEF T U 0 40 Y Y 1 F N\r\nF0\t\"U\"\r\nDRAW\r\nS\t0 0 1 1 0 1 0 F\r\n"
               "S 0 0 1 1 0 1 0 F\r\nENDDRAW\r\nENDDEF\r\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "T");
    EXPECT_EQ(out[0].referencePrefix, "");
    ASSERT_EQ(out[0].rectangles.size(), 1u);
    EXPECT_TRUE(out[0].rectangles[0].filled);
}

TEST(KicadLegacySymbolReader, ConversionErrorsReachTheCaller) {
    struct Case {
        const char* lines;
        const char* message;
        bool outOfRange;
    };
    const Case cases[] = {
        {"DRAW\nS a 0 1 1 0 1 0 N", "invalid stof argument", false},
        {"DRAW\nS 1e99 0 1 1 0 1 0 N", "stof argument out of range", true},
        {"DRAW\nP x 0 1 0 1 1 N", "invalid stoi argument", false},
        {"DRAW\nP 99999999999 0 1 0 1 1 N", "stoi argument out of range", true},
        {"DRAW\nP 2 0 1 0 1 1 N N", "invalid stof argument", false},  // fill words read as a point
        {"DRAW\nA 0 0 r 0 900 0 1 0 N 1 0 0 1", "invalid stof argument", false},
        {"F99999999999 \"x\"", "stoi argument out of range", true},
    };
    for (const Case& c : cases) {
        std::vector<SymbolData> out;
        const std::string text = "DEF A U 0 40 Y Y 1 F N\nENDDEF\nDEF B U 0 40 Y Y 1 F N\n" + std::string(c.lines) +
                                 "\nENDDRAW\nENDDEF\n";
        try {
            readLegacySymbolLibraryText(text, out);
            ADD_FAILURE() << "no error for " << c.lines;
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange) << c.lines;
            EXPECT_STREQ(e.what(), c.message);
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange) << c.lines;
            EXPECT_STREQ(e.what(), c.message);
        }
        ASSERT_EQ(out.size(), 1u) << c.lines;  // the symbol read before stays
        EXPECT_EQ(out[0].name, "A");
    }
}

// Alias records are whole copies: a long alias list on a large symbol stops
// at the copy budget of the text's size instead of exhausting memory.
TEST(KicadLegacySymbolReader, AliasCopiesStayBounded) {
    std::string text = "DEF BIG U 0 40 Y Y 1 F N\nALIAS";
    for (int i = 0; i < 5000; ++i) text += " A" + std::to_string(i);
    text += "\nDRAW\n";
    for (int i = 0; i < 2000; ++i) text += "X P" + std::to_string(i) + " " + std::to_string(i) + " 0 0 100 R 50 50 1 1 I\n";
    text += "ENDDRAW\nENDDEF\nDEF NEXT U 0 40 Y Y 1 F N\nALIAS N1 N2\nENDDEF\n";
    const auto out = read(text);
    ASSERT_GE(out.size(), 2u + 3u);
    EXPECT_LT(out.size(), 200u);
    EXPECT_EQ(out[0].name, "BIG");
    EXPECT_EQ(out[0].pins.size(), 2000u);
    EXPECT_EQ(out[1].name, "A0");
    EXPECT_EQ(out[2].name, "A1");
    // The symbols after it are still read.
    EXPECT_EQ(out[out.size() - 3].name, "NEXT");
    EXPECT_EQ(out.back().name, "N2");
}

TEST(KicadLegacySymbolReader, MissingFileFailsQuietly) {
    dvtest::TempDir dir;
    std::vector<SymbolData> out;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadLegacySymbolLibrary((dir / "absent.lib").string(), out));
    EXPECT_FALSE(loadLegacySymbolLibrary(dir.path().string(), out));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(out.empty());
}

TEST(KicadLegacySymbolReader, SampleLibraryFile) {
    std::vector<SymbolData> out(1);
    ASSERT_TRUE(loadLegacySymbolLibrary(dvtest::fixture("kicad/legacy_sample.lib").string(), out));
    ASSERT_EQ(out.size(), 1u + 5u);  // +5V, 74LS00 with two aliases, R
    const SymbolData& power = out[1];
    EXPECT_EQ(power.name, "+5V");
    EXPECT_TRUE(power.isPower);
    EXPECT_EQ(power.referencePrefix, "#PWR");
    EXPECT_EQ(power.polylines.size(), 2u);
    ASSERT_EQ(power.pins.size(), 1u);
    EXPECT_FLOAT_EQ(power.pins[0].orientation, 270.f);

    EXPECT_EQ(out[2].name, "74LS00");
    EXPECT_EQ(out[3].name, "74LS37");
    EXPECT_EQ(out[4].name, "74LS38");
    for (size_t i = 2; i <= 4; ++i) {
        EXPECT_FALSE(out[i].isPower);
        EXPECT_EQ(out[i].pins.size(), 5u);
        EXPECT_EQ(out[i].arcs.size(), 1u);
        EXPECT_EQ(out[i].rectangles.size(), 1u);
        EXPECT_EQ(out[i].footprintName, "Package_DIP:DIP-14_W7.62mm");
    }
    const PinData& vcc = out[2].pins[3];
    EXPECT_EQ(vcc.number, "14");
    EXPECT_FLOAT_EQ(vcc.y, -7.62f);
    EXPECT_FLOAT_EQ(vcc.orientation, 90.f);
    EXPECT_NEAR(out[2].arcs[0].midX, 150 * kMil, 1e-4);
    EXPECT_NEAR(out[2].arcs[0].midY, 0.f, 1e-4);

    const SymbolData& r = out[5];
    EXPECT_EQ(r.name, "R");
    EXPECT_FALSE(r.isPower);
    EXPECT_EQ(r.referencePrefix, "R");
    EXPECT_EQ(r.footprint, "");
    EXPECT_EQ(r.pins.size(), 2u);
    ASSERT_EQ(r.circles.size(), 1u);
    EXPECT_TRUE(r.circles[0].filled);
    EXPECT_FALSE(r.rectangles.at(0).filled);
}
