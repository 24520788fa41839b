#include "schematic/SchematicTheme.hpp"

#include "design/GraphicItems.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

TEST(SchematicThemeTest, ThemeWordsChooseTheSet) {
    struct Case {
        const char* schCanvasTheme;
        const char* appTheme;
        bool dark;
    };
    const Case cases[] = {
        {"auto", "auto", true},   {"auto", "dark", true},   {"auto", "light", false},
        {"dark", "light", true},  {"paper", "dark", false}, {"paper", "auto", false},
        {"", "light", false},     {"Dark", "dark", true},   {"auto", "Light", true},
    };
    for (const Case& c : cases) {
        const SchematicTheme& t = schematicThemeFor(c.schCanvasTheme, c.appTheme);
        EXPECT_EQ(&t, c.dark ? &darkSchematicTheme() : &paperSchematicTheme())
            << c.schCanvasTheme << " / " << c.appTheme;
    }
}

TEST(SchematicThemeTest, ByIndexIsDarkOnlyForOne) {
    for (int index : {-1, 0, 2, 7}) EXPECT_EQ(&schematicThemeByIndex(index), &paperSchematicTheme()) << index;
    EXPECT_EQ(&schematicThemeByIndex(1), &darkSchematicTheme());
}

TEST(SchematicThemeTest, SetsHoldTheirColours) {
    const SchematicTheme& paper = paperSchematicTheme();
    const SchematicTheme& dark = darkSchematicTheme();
    EXPECT_EQ(paper.background, packColor(234, 234, 227, 255));
    EXPECT_EQ(paper.bodyOutline, packColor(132, 0, 0, 255));
    EXPECT_EQ(paper.netLabelText, packColor(15, 15, 15, 255));
    EXPECT_TRUE(paper.useItemColours);
    EXPECT_EQ(dark.background, packColor(50, 50, 50, 255));
    EXPECT_EQ(dark.bodyFill, 0u);
    EXPECT_EQ(dark.valueText, packColor(255, 255, 0, 255));
    EXPECT_EQ(dark.rulerLine, packColor(95, 98, 105, 255));
    EXPECT_FALSE(dark.useItemColours);
    // Thirty colours, then the flag.
    EXPECT_EQ(offsetof(SchematicTheme, useItemColours), 30 * sizeof(uint32_t));
}

TEST(SchematicThemeTest, OwnColoursOnlyOnPaper) {
    const SchematicTheme& paper = paperSchematicTheme();
    const SchematicTheme& dark = darkSchematicTheme();
    const uint32_t own = packColor(10, 20, 30, 255);
    const uint32_t ownFill = packColor(40, 50, 60, 255);
    struct Case {
        int fillMode;
        uint32_t stroke;
        uint32_t fill;
        const SchematicTheme* theme;
        uint32_t wantStroke;
        uint32_t wantFill;
    };
    const Case cases[] = {
        {0, own, ownFill, &paper, own, 0u},
        {0, own, ownFill, &dark, dark.bodyOutline, 0u},
        {0, 0u, 0u, &paper, paper.bodyOutline, 0u},
        {1, own, 0u, &paper, own, own},
        {1, own, 0u, &dark, dark.bodyOutline, dark.bodyOutline},
        {2, own, ownFill, &paper, own, paper.bodyFill},
        {2, own, ownFill, &dark, dark.bodyOutline, dark.bodyFill},
        {3, 0u, ownFill, &paper, paper.bodyOutline, ownFill},
        {3, 0u, 0u, &paper, paper.bodyOutline, paper.bodyFill},
        {3, 0u, ownFill, &dark, dark.bodyOutline, dark.bodyFill},
        {9, own, ownFill, &paper, own, 0u},
    };
    for (const Case& c : cases) {
        GraphicStyle style{c.fillMode, c.stroke, c.fill, 2.0f};
        EXPECT_EQ(style.strokeColor(*c.theme), c.wantStroke) << "mode " << c.fillMode;
        EXPECT_EQ(style.fillColorFor(*c.theme), c.wantFill) << "mode " << c.fillMode;
    }
    EXPECT_EQ(textColor(own, paper), own);
    EXPECT_EQ(textColor(own, dark), dark.text);
    EXPECT_EQ(textColor(0u, paper), paper.text);
}

TEST(SchematicThemeTest, DefaultStyleAndOutlineWidth) {
    GraphicStyle style;
    EXPECT_EQ(style.fillMode, 0);
    EXPECT_EQ(style.stroke, 0u);
    EXPECT_EQ(style.fillColor, 0u);
    EXPECT_FLOAT_EQ(style.width, 1.0f);
    style.width = 0.2f;
    EXPECT_FLOAT_EQ(style.outlineWidth(), 1.0f);
    style.width = 3.5f;
    EXPECT_FLOAT_EQ(style.outlineWidth(), 3.5f);
}

float distance(Vec2f a, Vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(SchematicThemeTest, ArcThroughThreePoints) {
    // A quarter turn of radius 100 about (50, 60), clockwise on screen
    // (from angle 0 to 90 degrees, y down).
    const Vec2f centre{50.f, 60.f};
    const float h = 100.f / std::sqrt(2.f);
    const std::vector<Vec2f> quarter =
        arcThroughThreePoints({150.f, 60.f}, {50.f + h, 60.f + h}, {50.f, 160.f}, 1.0f);
    ASSERT_EQ(quarter.size(), 40u);
    EXPECT_NEAR(quarter.front().x, 150.f, 1e-3f);
    EXPECT_NEAR(quarter.back().x, 50.f, 1e-3f);
    EXPECT_NEAR(quarter.back().y, 160.f, 1e-3f);
    for (const Vec2f& p : quarter) EXPECT_NEAR(distance(p, centre), 100.f, 1e-3f);
    // Every point lies in the quadrant that the middle point chose.
    for (const Vec2f& p : quarter) {
        EXPECT_GE(p.x, 50.f - 1e-3f);
        EXPECT_GE(p.y, 60.f - 1e-3f);
    }

    // The same ends through a middle point on the other side take the long
    // way round: three quarters, counter-clockwise.
    const std::vector<Vec2f> longWay =
        arcThroughThreePoints({150.f, 60.f}, {50.f - h, 60.f - h}, {50.f, 160.f}, 1.0f);
    ASSERT_EQ(longWay.size(), 118u);  // 1.5π × 100 / 4 = 117.8 → 117 segments
    bool passesMiddle = false;
    for (const Vec2f& p : longWay) passesMiddle |= distance(p, {50.f - h, 60.f - h}) < 3.f;
    EXPECT_TRUE(passesMiddle);

    struct Count {
        float radius;
        float pixelsPerUnit;
        size_t points;
    };
    const Count counts[] = {
        {100.f, 1.0f, 40u},  // 39.27 segments
        {100.f, 10.0f, 161u}, // capped at 160
        {5.f, 1.0f, 9u},     // below 8 gives 8
        {20.f, 1.0f, 8u},    // 7.85 → 7
    };
    for (const Count& c : counts) {
        const float r = c.radius;
        const float k = r / std::sqrt(2.f);
        EXPECT_EQ(arcThroughThreePoints({r, 0.f}, {k, k}, {0.f, r}, c.pixelsPerUnit).size(), c.points)
            << "radius " << r << " ppu " << c.pixelsPerUnit;
    }

    const std::vector<Vec2f> collinear = arcThroughThreePoints({0.f, 0.f}, {5.f, 5.f}, {10.f, 10.f}, 1.0f);
    ASSERT_EQ(collinear.size(), 2u);
    EXPECT_EQ(collinear[0], (Vec2f{0.f, 0.f}));
    EXPECT_EQ(collinear[1], (Vec2f{10.f, 10.f}));
    EXPECT_EQ(arcThroughThreePoints({3.f, 3.f}, {3.f, 3.f}, {3.f, 3.f}, 1.0f).size(), 2u);
    const float nan = std::nanf("");
    EXPECT_EQ(arcThroughThreePoints({nan, 0.f}, {1.f, 1.f}, {2.f, 0.f}, 1.0f).size(), 2u);
}

TEST(SchematicThemeTest, CircleSegmentCount) {
    struct Case {
        float radius;
        int segments;
    };
    const Case cases[] = {{10.f, 16}, {200.f, 96}, {0.f, 16}, {-5.f, 16}, {50.f, 40}, {30.f, 24}, {1e30f, 96}};
    for (const Case& c : cases) EXPECT_EQ(circleSegmentCount(c.radius), c.segments) << c.radius;
}

TEST(SchematicThemeTest, OverbarRuns) {
    struct Case {
        std::string text;
        std::vector<OverbarRun> runs;
    };
    const std::vector<Case> cases = {
        {"~{RESET}", {{"RESET", true}}},
        {"A~{CS}B", {{"A", false}, {"CS", true}, {"B", false}}},
        {"~{WR", {{"~{WR", false}}},
        {"EN~{", {{"EN~{", false}}},
        {"~{A}~{B}", {{"A", true}, {"B", true}}},
        {"~X}", {{"~X}", false}}},
        {"", {}},
        {"~", {{"~", false}}},
        {"x~{}y", {{"x", false}, {"", true}, {"y", false}}},
    };
    for (const Case& c : cases) {
        const std::vector<OverbarRun> got = splitOverbarRuns(c.text);
        ASSERT_EQ(got.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.runs[i].text) << c.text;
            EXPECT_EQ(got[i].overbar, c.runs[i].overbar) << c.text;
        }
    }
    EXPECT_EQ(stripOverbarMarks("A~{CS}B~{x"), "ACSB~{x");
}

} // namespace
