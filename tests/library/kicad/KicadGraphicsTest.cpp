// Footprint drawing items and texts: every keyword form, arcs reduced to
// centre and sweep, rectangles and curves to points, and text placement.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/StrokeFont.hpp"
#include "core/Units.hpp"
#include "library/kicad/KicadGraphics.hpp"

namespace {

constexpr float kMm = kMilPerMm;
constexpr float kTol = 1e-3f;

// Reads "(keyword ...)" as the footprint reader would, standing behind the keyword.
KicadData::GraphicData read(const std::string& text, float rotation = 0, float referenceAngle = 0,
                            size_t* consumed = nullptr, size_t* tokenCount = nullptr) {
    const std::vector<std::string> tokens = KicadData::tokenize(text);
    KicadData::TokenCursor cursor(tokens);
    cursor.next();
    const std::string keyword = cursor.next();
    KicadData::GraphicData item;
    KicadData::parseGraphic(cursor, item, keyword, rotation, referenceAngle);
    if (consumed) *consumed = cursor.position();
    if (tokenCount) *tokenCount = tokens.size();
    return item;
}

void expectNear(Vec2f actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, kTol);
    EXPECT_NEAR(actual.y, y, kTol);
}

TEST(KicadGraphics, LineOnSilkscreen) {
    const auto g = read("(fp_line (start 0 0) (end 1 0) (layer F.SilkS) (width 0.12))");
    EXPECT_EQ(g.type, FootprintGraphic::Line);
    EXPECT_EQ(g.layer, 35);
    expectNear(g.start, 0, 0);
    expectNear(g.end, kMm, 0);
    EXPECT_NEAR(g.thickness, 0.12f * kMm, kTol);
}

TEST(KicadGraphics, StrokeGroupGivesWidthAndSkipsTheRest) {
    const auto g = read("(gr_line (start 0 0) (end 1 0) (stroke (width 0.2) (type solid) (color 0 0 0 0)) (layer B.Fab))");
    EXPECT_NEAR(g.thickness, 0.2f * kMm, kTol);
    EXPECT_EQ(g.layer, 40);
}

TEST(KicadGraphics, ReadsExactlyOneItem) {
    size_t consumed = 0, count = 0;
    read("(fp_line (start 0 0) (end 1 0) (stroke (width 0.1) (type dash))) (fp_line)", 0, 0, &consumed, &count);
    EXPECT_EQ(consumed, count - 3);
}

TEST(KicadGraphics, RectangleBecomesClosedPolygon) {
    const auto g = read("(fp_rect (start 0 0) (end 2 1) (layer F.CrtYd) (width 0.05) (fill solid))");
    EXPECT_EQ(g.type, FootprintGraphic::Polygon);
    EXPECT_EQ(g.layer, 41);
    EXPECT_TRUE(g.closed);
    EXPECT_TRUE(g.filled);
    ASSERT_EQ(g.points.size(), 4u);
    expectNear(g.points[0], 0, 0);
    expectNear(g.points[1], 2 * kMm, 0);
    expectNear(g.points[2], 2 * kMm, kMm);
    expectNear(g.points[3], 0, kMm);
}

struct FillCase {
    const char* text;
    bool filled;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, Word) { EXPECT_EQ(read(GetParam().text).filled, GetParam().filled) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(Cases, Fill,
                         ::testing::Values(FillCase{"(fp_poly (pts (xy 0 0) (xy 1 0) (xy 1 1)) (fill none))", false},
                                           FillCase{"(fp_poly (pts (xy 0 0) (xy 1 0) (xy 1 1)) (fill yes))", true},
                                           FillCase{"(fp_poly (pts (xy 0 0) (xy 1 0) (xy 1 1)) (fill solid))", true},
                                           FillCase{"(fp_poly (pts (xy 0 0) (xy 1 0) (xy 1 1)))", false}));

struct CircleCase {
    const char* text;
    Vec2f center;
    float radius;
};

class Circle : public ::testing::TestWithParam<CircleCase> {};

TEST_P(Circle, CentreAndRadius) {
    const auto g = read(GetParam().text);
    EXPECT_EQ(g.type, FootprintGraphic::Circle);
    expectNear(g.center, GetParam().center.x, GetParam().center.y);
    EXPECT_NEAR(g.radius, GetParam().radius, kTol) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Circle,
    ::testing::Values(CircleCase{"(fp_circle (center 1 1) (end 2 1) (layer F.SilkS))", {kMm, kMm}, kMm},
                      CircleCase{"(fp_circle (center 0 0) (end 0 3))", {0, 0}, 3 * kMm},
                      CircleCase{"(fp_circle (start 1 0) (end 1 2))", {kMm, 0}, 2 * kMm}));

TEST(KicadGraphics, ArcThroughMiddlePoint) {
    const auto g = read("(fp_arc (start 0 0) (mid 1 1) (end 2 0) (layer F.Fab) (width 0.1))");
    EXPECT_EQ(g.type, FootprintGraphic::Arc);
    expectNear(g.center, kMm, 0);
    EXPECT_NEAR(g.radius, kMm, kTol);
    EXPECT_NEAR(g.angle, -180, 1e-3);
    expectNear(g.start, 0, 0);
    expectNear(g.end, 2 * kMm, 0);
}

TEST(KicadGraphics, ArcTurningTheOtherWayHasPositiveSweep) {
    const auto g = read("(fp_arc (start 0 0) (mid 1 -1) (end 2 0))");
    EXPECT_NEAR(g.angle, 180, 1e-3);
    expectNear(g.center, kMm, 0);
}

TEST(KicadGraphics, QuarterArcThroughMiddlePoint) {
    // Centre (0, 0), from (1, 0) to (0, 1) through 45 degrees: +90 in file axes.
    const float h = 0.70710678f;
    const auto g = read("(fp_arc (start 1 0) (mid " + std::to_string(h) + " " + std::to_string(h) + ") (end 0 1))");
    expectNear(g.center, 0, 0);
    EXPECT_NEAR(g.angle, 90, 1e-2);
}

TEST(KicadGraphics, ArcWithMiddleOnChordBecomesLine) {
    const auto g = read("(fp_arc (start 0 0) (mid 1 0) (end 2 0))");
    EXPECT_EQ(g.type, FootprintGraphic::Line);
    expectNear(g.start, 0, 0);
    expectNear(g.end, 2 * kMm, 0);
}

TEST(KicadGraphics, ArcWhoseEndsCoincideKeepsNoCentre) {
    const auto g = read("(fp_arc (start 1 1) (mid 2 2) (end 1 1))");
    EXPECT_EQ(g.type, FootprintGraphic::Arc);
    expectNear(g.center, 0, 0);
    EXPECT_EQ(g.radius, 0);
}

TEST(KicadGraphics, LegacyArcByAngle) {
    const auto g = read("(fp_arc (start 1 1) (end 2 1) (angle 90) (layer F.SilkS) (width 0.12))");
    EXPECT_EQ(g.type, FootprintGraphic::Arc);
    expectNear(g.center, kMm, kMm);
    expectNear(g.start, 2 * kMm, kMm);
    EXPECT_NEAR(g.radius, kMm, kTol);
    EXPECT_FLOAT_EQ(g.angle, -90);
}

TEST(KicadGraphics, AngleThatIsNotANumberThrows) {
    EXPECT_THROW(read("(fp_arc (start 1 1) (end 2 1) (angle x))"), std::invalid_argument);
    EXPECT_THROW(read("(fp_poly (pts (arc (start 0 0) (end 1 0) (angle ?))))"), std::invalid_argument);
}

TEST(KicadGraphics, FourPointCurveBecomesBezierPoints) {
    const auto g = read("(fp_curve (pts (xy 0 0) (xy 1 1) (xy 2 1) (xy 3 0)) (layer F.SilkS) (width 0.1))");
    EXPECT_EQ(g.type, FootprintGraphic::Polygon);
    EXPECT_FALSE(g.closed);
    ASSERT_EQ(g.points.size(), 25u);
    expectNear(g.points.front(), 0, 0);
    expectNear(g.points.back(), 3 * kMm, 0);
    expectNear(g.points[12], 1.5f * kMm, 0.75f * kMm); // t = 0.5
}

TEST(KicadGraphics, CurveOfOtherPointCountStaysPolyline) {
    const auto g = read("(fp_curve (pts (xy 0 0) (xy 1 1) (xy 2 0)))");
    EXPECT_FALSE(g.closed);
    EXPECT_EQ(g.points.size(), 3u);
}

TEST(KicadGraphics, PolygonWithArcThroughMiddlePoint) {
    const auto g = read("(fp_poly (pts (xy 0 0) (arc (start 1 0) (mid 2 1) (end 3 0)) (xy 4 0)) (layer F.Cu))");
    EXPECT_EQ(g.type, FootprintGraphic::Polygon);
    EXPECT_TRUE(g.closed);
    ASSERT_EQ(g.points.size(), 64u); // 62 arc points between the two single ones
    expectNear(g.points[0], 0, 0);
    expectNear(g.points[1], kMm, 0);
    for (size_t i = 1; i <= 62; ++i) {
        EXPECT_NEAR(std::hypot(g.points[i].x - 2 * kMm, g.points[i].y), kMm, 1e-3) << i;
        EXPECT_GE(g.points[i].y, -1e-3) << i; // the side of the middle point
    }
    expectNear(g.points[62], 3 * kMm, 0);
    expectNear(g.points[63], 4 * kMm, 0);
}

TEST(KicadGraphics, PolygonArcForms) {
    // By angle around "start", the angle not negated: quarter turn from (1, 0) to (0, 1).
    const auto byAngle = read("(fp_poly (pts (arc (start 0 0) (end 1 0) (angle 90))))");
    ASSERT_EQ(byAngle.points.size(), 31u); // 62 mils of arc
    expectNear(byAngle.points.front(), kMm, 0);
    expectNear(byAngle.points.back(), 0, kMm);
    // Neither middle point nor angle: the two end points.
    const auto bare = read("(fp_poly (pts (arc (start 0 0) (end 1 0))))");
    ASSERT_EQ(bare.points.size(), 2u);
    expectNear(bare.points[1], kMm, 0);
}

struct SegmentCase {
    float radius;
    float sweep;
    size_t points;
};

class ArcSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(ArcSegments, OnePer2MilsWithinLimits) {
    std::vector<Vec2f> points, copy;
    KicadData::appendArcByAngle({0, 0}, {GetParam().radius, 0}, GetParam().sweep, points, &copy);
    EXPECT_EQ(points.size(), GetParam().points);
    EXPECT_EQ(copy.size(), points.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcSegments,
                         ::testing::Values(SegmentCase{1, 90, 17},       // at least 16 segments
                                           SegmentCase{1000, 360, 129},  // at most 128
                                           SegmentCase{100, 90, 79},     // 157 mils of arc: 78 segments
                                           SegmentCase{100, -90, 79},    // either direction
                                           SegmentCase{0, 90, 0}));      // zero radius: nothing

TEST(KicadGraphics, CollinearArcPointsAppendedAsTheyStand) {
    std::vector<Vec2f> points, copy;
    KicadData::appendArcThroughPoints({0, 0}, {1, 1}, {2, 2}, points, &copy);
    ASSERT_EQ(points.size(), 3u);
    expectNear(points[1], 1, 1);
    EXPECT_EQ(copy.size(), 3u);
}

struct TextCase {
    const char* text;
    int role;
    std::string content;
    bool hidden;
};

class TextWords : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextWords, RoleTextAndVisibility) {
    const auto g = read(GetParam().text);
    EXPECT_EQ(g.type, FootprintGraphic::Text);
    EXPECT_EQ(g.role, GetParam().role) << GetParam().text;
    EXPECT_EQ(g.text, GetParam().content) << GetParam().text;
    EXPECT_EQ(g.hide, GetParam().hidden) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWords,
    ::testing::Values(
        TextCase{"(fp_text reference R1 (at 0 0) (layer F.SilkS))", 1, "R1", false},
        TextCase{"(fp_text value \"10k 1%\" (at 0 0))", 2, "10k 1%", false},
        TextCase{R"((fp_text user "a\\b" (at 0 0)))", 3, "a\\b", false},
        TextCase{"(fp_text user hide x (at 0 0))", 3, "x", true},
        TextCase{"(fp_text user x extra (at 0 0))", 3, "x", false},
        TextCase{"(fp_text user \"\" (at 0 0))", 3, "", false},
        TextCase{"(fp_text user x (at 0 0) (hide yes))", 3, "x", true},
        TextCase{"(fp_text user hide x (at 0 0) (hide no))", 3, "x", false},
        TextCase{"(fp_text user x (at 0 0) (effects hide))", 3, "x", true},
        TextCase{"(fp_text user x (at 0 0) (effects (hide yes)))", 3, "x", true},
        TextCase{"(fp_text user hide x (at 0 0) (effects (hide no)))", 3, "x", true},
        TextCase{"(fp_text user x (at 0 0) (effects (hide no)))", 3, "x", false}));

TEST(KicadGraphics, CentredReferenceText) {
    for (const char* text : {"(fp_text reference R1 (at 0 -1.5 90) (layer F.SilkS) "
                             "(effects (font (size 1 1) (thickness 0.15))))",
                             "(fp_text reference \"R1\" (at 0 -1.5 90) (layer F.SilkS) "
                             "(effects (font (size 1 1) (thickness 0.15))))"}) {
        const auto g = read(text);
        EXPECT_EQ(g.role, FootprintGraphic::Reference);
        EXPECT_EQ(g.text, "R1");
        EXPECT_EQ(g.layer, 35);
        EXPECT_FLOAT_EQ(g.angle, -90);
        expectNear(g.pos, 0, -1.5f * kMm);
        expectNear(g.start, 0, -1.5f * kMm);
        EXPECT_NEAR(g.h, kMm, kTol);
        EXPECT_NEAR(g.w, kMm, kTol);
        EXPECT_NEAR(g.thickness, 0.15f * kMm, kTol);
    }
}

struct AngleCase {
    const char* text;
    float rotation;
    float referenceAngle;
    float angle;
};

class TextAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(TextAngle, UprightRule) {
    EXPECT_NEAR(read(GetParam().text, GetParam().rotation, GetParam().referenceAngle).angle, GetParam().angle, 1e-4)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAngle,
    ::testing::Values(AngleCase{"(fp_text user x (at 0 0 180))", 0, 0, 0},
                      AngleCase{"(fp_text user x (at 0 0 180 unlocked))", 0, 0, -180},
                      AngleCase{"(fp_text user x (at 0 0 180) (unlocked yes))", 0, 0, -180},
                      AngleCase{"(fp_text user x (at 0 0 180) (unlocked no))", 0, 0, 0},
                      AngleCase{"(fp_text user x (at 0 0 unlocked))", 0, 0, 0},
                      AngleCase{"(fp_text user x (at 0 0 -90))", 0, 0, -90},  // 90 is turned round
                      AngleCase{"(fp_text user x (at 0 0 90))", 0, 0, -90},
                      AngleCase{"(fp_text user x (at 0 0 30))", 45, 0, -75},  // rotation subtracted
                      AngleCase{"(fp_text user x (at 0 0 0))", 0, 180, 180},  // upright against the reference
                      AngleCase{"(fp_text user x (at 0 0) (angle 30))", 45, 0, -30})); // "angle": no rotation

TEST(KicadGraphics, AtAngleThatIsNotANumberThrows) {
    EXPECT_THROW(read("(fp_text user x (at 0 0 -x))"), std::invalid_argument);
}

struct JustifyCase {
    const char* effects;
    float dx; // in half text widths, along x
    float dy; // in half text heights, along y
};

class Justified : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(Justified, AnchorMovesToCentre) {
    const auto g = read(std::string("(fp_text user AB (at 1 2) (effects (font (size 1 2)) ") + GetParam().effects + "))");
    // Height 1 mm, width 2 mm: the measured width doubled.
    const float width = StrokeFont::measureText("AB", kMm) * 2;
    expectNear(g.pos, kMm + GetParam().dx * width * 0.5f, 2 * kMm + GetParam().dy * kMm * 0.5f);
    expectNear(g.start, g.pos.x, g.pos.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, Justified,
                         ::testing::Values(JustifyCase{"(justify left)", 1, 0},
                                           JustifyCase{"(justify right)", -1, 0},
                                           JustifyCase{"(justify left mirror)", -1, 0},
                                           JustifyCase{"(justify top)", 0, 1},
                                           JustifyCase{"(justify right bottom)", -1, -1},
                                           JustifyCase{"(justify (x) centre)", 0, 0}));

TEST(KicadGraphics, JustifiedRotatedTextMovesAlongItsOwnAxis) {
    // Left-justified at 90 degrees in the file: -90 in the board's orientation,
    // so half the width goes to -y.
    const auto g = read("(fp_text user AB (at 0 0 90) (effects (font (size 1 1)) (justify left)))");
    const float half = StrokeFont::measureText("AB", kMm) * 0.5f;
    ASSERT_GT(half, 0);
    expectNear(g.pos, 0, -half);
}

TEST(KicadGraphics, TextEndingInsideOpenGroupsKeepsWhatWasRead) {
    const auto g = read("(fp_text user x (at 1 0) (layer B.SilkS) (effects (font (size 2 2");
    EXPECT_EQ(g.text, "x");
    EXPECT_EQ(g.layer, 36);
    EXPECT_NEAR(g.h, 2 * kMm, kTol);
    expectNear(g.pos, kMm, 0);
}

TEST(KicadGraphics, LengthThatDoesNotParseIsZero) {
    const auto g = read("(fp_line (start x 1) (end 1) (width))");
    expectNear(g.start, 0, kMm);
    expectNear(g.end, kMm, 0);
    EXPECT_EQ(g.thickness, 0);
}

} // namespace
