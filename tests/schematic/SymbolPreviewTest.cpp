#include "schematic/SymbolPreview.hpp"

#include "library/kicad/KicadSymbolReader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using KicadData::SymbolData;

struct LabelCase {
    const char* what;
    PinGraphic pin;
    PinLabelOptions options;
    std::vector<PinLabel> want;
};

TEST(SymbolPreviewTest, PinLabelLayout) {
    const PinLabelOptions inside{true, true, 5.f, 2.f};
    const PinLabelOptions outside{true, true, 0.f, 2.f};
    const Vec2f centreAbove{0.5f, 1.f};
    const Vec2f centreBelow{0.5f, 0.f};
    const std::vector<LabelCase> cases = {
        {"tilde name shows the number only, above and centred",
         {{0, 0}, {30, 0}, "~", "1", 10, 8, false},
         inside,
         {{"1", {15, -2}, centreAbove, false, 8, false}}},
        {"pointing right, name inside left-aligned past the body end",
         {{0, 0}, {30, 0}, "EN", "3", 10, 8, false},
         inside,
         {{"EN", {35, 0}, {0.f, 0.5f}, false, 10, true}, {"3", {15, -2}, centreAbove, false, 8, false}}},
        {"pointing left, name inside right-aligned",
         {{100, 0}, {70, 0}, "EN", "3", 10, 8, false},
         inside,
         {{"EN", {65, 0}, {1.f, 0.5f}, false, 10, true}, {"3", {85, -2}, centreAbove, false, 8, false}}},
        {"pointing down, vertical labels",
         {{0, 0}, {0, 30}, "CLK", "7", 10, 8, false},
         inside,
         {{"CLK", {0, 35}, {1.f, 0.5f}, true, 10, true}, {"7", {-2, 15}, centreAbove, true, 8, false}}},
        {"pointing up",
         {{0, 30}, {0, 0}, "CLK", "7", 10, 8, false},
         inside,
         {{"CLK", {0, -5}, {0.f, 0.5f}, true, 10, true}, {"7", {-2, 15}, centreAbove, true, 8, false}}},
        {"names outside: name above, number below",
         {{0, 0}, {30, 0}, "A", "1", 10, 8, false},
         outside,
         {{"A", {15, -2}, centreAbove, false, 10, true}, {"1", {15, 2}, centreBelow, false, 8, false}}},
        {"names outside on a vertical pin",
         {{0, 0}, {0, 30}, "A", "1", 10, 8, false},
         outside,
         {{"A", {-2, 15}, centreAbove, true, 10, true}, {"1", {2, 15}, centreBelow, true, 8, false}}},
        {"names outside without a name: number above",
         {{0, 0}, {30, 0}, "", "1", 10, 8, false},
         outside,
         {{"1", {15, -2}, centreAbove, false, 8, false}}},
        {"numbers switched off",
         {{0, 0}, {30, 0}, "A", "1", 10, 8, false},
         {true, false, 0.f, 2.f},
         {{"A", {15, -2}, centreAbove, false, 10, true}}},
        {"names switched off",
         {{0, 0}, {30, 0}, "A", "1", 10, 8, false},
         {false, true, 5.f, 2.f},
         {{"1", {15, -2}, centreAbove, false, 8, false}}},
        {"a pin of no length counts as pointing right",
         {{10, 10}, {10, 10}, "A", "", 10, 8, false},
         inside,
         {{"A", {15, 10}, {0.f, 0.5f}, false, 10, true}}},
        {"a hidden pin has no labels", {{0, 0}, {30, 0}, "A", "1", 10, 8, true}, inside, {}},
    };
    for (const LabelCase& c : cases) {
        const std::vector<PinLabel> got = layoutPinLabels(c.pin, c.options);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.want[i].text) << c.what;
            EXPECT_FLOAT_EQ(got[i].position.x, c.want[i].position.x) << c.what;
            EXPECT_FLOAT_EQ(got[i].position.y, c.want[i].position.y) << c.what;
            EXPECT_FLOAT_EQ(got[i].anchor.x, c.want[i].anchor.x) << c.what;
            EXPECT_FLOAT_EQ(got[i].anchor.y, c.want[i].anchor.y) << c.what;
            EXPECT_EQ(got[i].vertical, c.want[i].vertical) << c.what;
            EXPECT_FLOAT_EQ(got[i].size, c.want[i].size) << c.what;
            EXPECT_EQ(got[i].isName, c.want[i].isName) << c.what;
        }
    }
}

TEST(SymbolPreviewTest, PinLabelCorners) {
    // Six pixels a character, as tall as the size.
    const SchematicTextMeasure measure = [](const std::string& text, float size) {
        return Vec2f{6.f * static_cast<float>(text.size()), size};
    };
    struct Case {
        PinLabel label;
        std::array<Vec2f, 4> corners;
    };
    const Case cases[] = {
        // "ABCD" is 24 x 10; anchored at the bottom centre.
        {{"ABCD", {100, 50}, {0.5f, 1.f}, false, 10, false}, {{{88, 40}, {112, 40}, {112, 50}, {88, 50}}}},
        {{"ABCD", {100, 50}, {0.f, 0.5f}, false, 10, true}, {{{100, 45}, {124, 45}, {124, 55}, {100, 55}}}},
        // Turned: the text runs upwards from its anchor.
        {{"ABCD", {100, 50}, {0.f, 0.5f}, true, 10, true}, {{{95, 50}, {95, 26}, {105, 26}, {105, 50}}}},
        {{"ABCD", {100, 50}, {1.f, 0.5f}, true, 10, true}, {{{95, 74}, {95, 50}, {105, 50}, {105, 74}}}},
    };
    for (const Case& c : cases) {
        const std::array<Vec2f, 4> got = pinLabelCorners(c.label, measure);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.corners[i].x) << "corner " << i;
            EXPECT_FLOAT_EQ(got[i].y, c.corners[i].y) << "corner " << i;
        }
    }
}

SymbolData twoUnitSymbol() {
    SymbolData s;
    s.name = "DUAL";
    // Unit 1 body on the left, unit 2 body on the right, a common circle.
    s.rectangles.push_back({-20.f, -5.f, -10.f, 5.f, 1});
    s.rectangles.push_back({10.f, -5.f, 20.f, 5.f, 2});
    s.circles.push_back({0.f, 0.f, 1.f, 0});
    KicadData::PinData pin;
    pin.x = 30.f;
    pin.y = 0.f;
    pin.orientation = 180.f;  // pointing left, towards the body
    pin.length = 10.f;
    pin.unit = 2;
    s.pins.push_back(pin);
    KicadData::PinData hidden = pin;
    hidden.x = 100.f;
    hidden.hidden = true;
    s.pins.push_back(hidden);
    return s;
}

TEST(SymbolPreviewTest, UnitBoundsFollowTheUnitFilter) {
    const SymbolData s = twoUnitSymbol();
    EXPECT_TRUE(s.hasMultipleUnits());
    struct Case {
        int unit;
        bool any;
        KicadData::Point2f min, max;
    };
    const Case cases[] = {
        {1, true, {-20.f, -5.f}, {1.f, 5.f}},  // unit 1 and the common circle
        {2, true, {-1.f, -5.f}, {30.f, 5.f}},  // unit 2, its pin, the circle; not the hidden pin
        {3, true, {-1.f, -1.f}, {1.f, 1.f}},   // only the common circle
    };
    for (const Case& c : cases) {
        KicadData::Point2f lo, hi;
        EXPECT_EQ(s.unitBounds(c.unit, lo, hi), c.any) << c.unit;
        EXPECT_NEAR(lo.x, c.min.x, 1e-4f) << c.unit;
        EXPECT_NEAR(lo.y, c.min.y, 1e-4f) << c.unit;
        EXPECT_NEAR(hi.x, c.max.x, 1e-4f) << c.unit;
        EXPECT_NEAR(hi.y, c.max.y, 1e-4f) << c.unit;
    }

    // One unit only: every item counts whatever unit is asked for.
    SymbolData single;
    single.rectangles.push_back({0.f, 0.f, 4.f, 2.f, 1});
    single.arcs.push_back({-3.f, 0.f, 0.f, 3.f, 3.f, 0.f, 5});  // arcs do not make a symbol multi-unit
    EXPECT_FALSE(single.hasMultipleUnits());
    KicadData::Point2f lo, hi;
    ASSERT_TRUE(single.unitBounds(7, lo, hi));
    EXPECT_FLOAT_EQ(lo.x, -3.f);
    EXPECT_FLOAT_EQ(hi.y, 3.f);

    SymbolData empty;
    EXPECT_FALSE(empty.unitBounds(1, lo, hi));
    EXPECT_FLOAT_EQ(lo.x, 1e9f);
    EXPECT_FLOAT_EQ(hi.x, -1e9f);
}

TEST(SymbolPreviewTest, FitSymbolView) {
    // No drawable item: box centre at scale 10.
    SymbolData empty;
    SymbolView v = fitSymbolView(empty, {0, 0}, {200, 100}, 1, 0.08f);
    EXPECT_FLOAT_EQ(v.scale, 10.f);
    EXPECT_FLOAT_EQ(v.offset.x, 100.f);
    EXPECT_FLOAT_EQ(v.offset.y, 50.f);
    EXPECT_EQ(v.unit, 1);
    EXPECT_FLOAT_EQ(v.rotation, 0.f);
    EXPECT_FALSE(v.mirrored);

    // A 10 x 10 body grown to 14 x 14 in a 100-pixel box less 8 % a side:
    // 84 / 14 = 6 pixels a unit, centred.
    SymbolData body;
    body.rectangles.push_back({-3.f, -5.f, 7.f, 5.f});
    v = fitSymbolView(body, {0, 0}, {100, 100}, 1, 0.08f);
    EXPECT_NEAR(v.scale, 6.f, 1e-4f);
    const Vec2f centre = symbolToScreen(v, {2.f, 0.f});
    EXPECT_NEAR(centre.x, 50.f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.f, 1e-3f);
    // The narrower side rules.
    v = fitSymbolView(body, {0, 0}, {200, 100}, 1, 0.f);
    EXPECT_NEAR(v.scale, 100.f / 14.f, 1e-4f);

    // Far larger than its box: the minimum scale, overflowing.
    SymbolData huge;
    huge.rectangles.push_back({-5000.f, -5000.f, 5000.f, 5000.f});
    v = fitSymbolView(huge, {0, 0}, {150, 150}, 1, 0.08f);
    EXPECT_FLOAT_EQ(v.scale, 0.5f);
    EXPECT_NEAR(symbolToScreen(v, {0, 0}).x, 75.f, 1e-3f);

    // Bounds of the unit asked for only.
    const SymbolData dual = twoUnitSymbol();
    v = fitSymbolView(dual, {0, 0}, {100, 100}, 1, 0.f);
    EXPECT_NEAR(symbolToScreen(v, {-9.5f, 0.f}).x, 50.f, 1e-3f);  // centre of -20..1 grown
}

TEST(SymbolPreviewTest, SymbolToScreen) {
    struct Case {
        SymbolView view;
        Vec2f p;
        Vec2f want;
    };
    const Case cases[] = {
        {{{100, 50}, 10.f, 0.f, false, 1}, {1, 2}, {110, 70}},
        {{{100, 50}, 10.f, 0.f, true, 1}, {1, 2}, {90, 70}},
        {{{0, 0}, 2.f, 90.f, false, 1}, {1, 0}, {0, 2}},  // clockwise on screen
        {{{0, 0}, 2.f, 90.f, true, 1}, {1, 0}, {0, -2}},
    };
    for (const Case& c : cases) {
        const Vec2f got = symbolToScreen(c.view, c.p);
        EXPECT_NEAR(got.x, c.want.x, 1e-4f);
        EXPECT_NEAR(got.y, c.want.y, 1e-4f);
    }
    SymbolView v;
    v.scale = 4.f;
    EXPECT_FLOAT_EQ(symbolWidthToScreen(v, 0.5f), 2.f);
    EXPECT_FLOAT_EQ(symbolWidthToScreen(v, 0.f), 1.f);  // 0.1524 * 4 = 0.61, at least 1
    v.scale = 20.f;
    EXPECT_NEAR(symbolWidthToScreen(v, -1.f), 3.048f, 1e-4f);
}

TEST(SymbolPreviewTest, FillModeAndPolylineOutline) {
    struct Mode {
        int fillType;
        bool filled;
        int mode;
    };
    const Mode modes[] = {{0, false, 0}, {0, true, 2}, {1, false, 1}, {3, true, 3}, {7, true, 2}, {-1, false, 0}};
    for (const Mode& m : modes) EXPECT_EQ(symbolFillMode(m.fillType, m.filled), m.mode);

    struct Case {
        const char* what;
        std::vector<Vec2f> points;
        int fillMode;
        size_t count;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"repeated first point closes without a doubled vertex", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0, 4,
         true},
        {"within 0.0001 counts as the same point", {{0, 0}, {10, 0}, {10, 10}, {0.00005f, 0}}, 0, 3, true},
        {"three points, last repeating the first, keep all three", {{0, 0}, {10, 0}, {0, 0}}, 0, 3, true},
        {"open polyline", {{0, 0}, {10, 0}, {10, 10}}, 0, 3, false},
        {"filled polyline is closed", {{0, 0}, {10, 0}, {10, 10}}, 2, 3, true},
    };
    for (const Case& c : cases) {
        const PolylineOutline got = polylineOutline(c.points, c.fillMode);
        EXPECT_EQ(got.points.size(), c.count) << c.what;
        EXPECT_EQ(got.closed, c.closed) << c.what;
        EXPECT_FALSE(got.points.size() >= 4 && got.points.front() == got.points.back()) << c.what;
    }
}

TEST(SymbolPreviewTest, KicadDualOpAmpUnits) {
    const std::string path = "/usr/share/kicad/symbols/Amplifier_Operational.kicad_sym";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "KiCad's symbol libraries are not installed";
    std::vector<SymbolData> symbols;
    ASSERT_TRUE(KicadData::loadSymbolLibraryFile(path, symbols));
    const SymbolData* dual = nullptr;
    for (const SymbolData& s : symbols)
        if (s.name == "LM2904") dual = &s;
    ASSERT_NE(dual, nullptr);
    EXPECT_TRUE(dual->hasMultipleUnits());
    // Units 1 and 2 are the two amplifiers, drawn alike; unit 3 the supply pins.
    KicadData::Point2f lo1, hi1, lo3, hi3;
    ASSERT_TRUE(dual->unitBounds(1, lo1, hi1));
    ASSERT_TRUE(dual->unitBounds(3, lo3, hi3));
    EXPECT_GT(hi1.x - lo1.x, hi3.x - lo3.x);  // the triangle with its inputs is wider than the supply unit
    const SymbolView v = fitSymbolView(*dual, {0, 0}, {150, 150}, 1, 0.08f);
    const Vec2f a = symbolToScreen(v, {lo1.x, lo1.y});
    const Vec2f b = symbolToScreen(v, {hi1.x, hi1.y});
    EXPECT_GE(a.x, 0.f);
    EXPECT_LE(b.x, 150.f);
    EXPECT_GE(a.y, 0.f);
    EXPECT_LE(b.y, 150.f);
}

} // namespace
