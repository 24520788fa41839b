#include "platform/Tessellator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::TessPoint;
using platform::WindingRule;
using Contour = std::vector<TessPoint>;

double cross(const TessPoint& a, const TessPoint& b, const TessPoint& c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double trianglesArea(const std::vector<TessPoint>& t) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) sum += std::abs(cross(t[i], t[i + 1], t[i + 2])) / 2;
    return sum;
}

bool covered(const std::vector<TessPoint>& t, TessPoint p) {
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const double d1 = cross(t[i], t[i + 1], p), d2 = cross(t[i + 1], t[i + 2], p), d3 = cross(t[i + 2], t[i], p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

Contour square(float x0, float y0, float x1, float y1) {  // counter-clockwise, y up
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Contour reversed(Contour c) { return Contour(c.rbegin(), c.rend()); }

const char* ruleName(WindingRule r) { return r == WindingRule::Odd ? "odd" : "non-zero"; }

struct FillCase {
    const char* name;
    std::vector<Contour> contours;
    WindingRule rule;
    double area;
    std::vector<TessPoint> inside;
    std::vector<TessPoint> outside;
};

TEST(Tessellator, FillsTheInsideUnderEachWindingRule) {
    // A U: a 30 x 30 square with a 10 x 20 notch cut down from the top.
    const Contour u = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    const std::vector<FillCase> cases = {
        {"U shape", {u}, WindingRule::Odd, 700, {{5, 25}, {25, 25}, {15, 5}}, {{15, 20}, {15, 29}, {-1, 5}}},
        {"U shape, clockwise", {reversed(u)}, WindingRule::NonZero, 700, {{5, 25}, {15, 5}}, {{15, 20}}},
        {"hole, same direction, odd", {square(0, 0, 10, 10), square(3, 3, 7, 7)}, WindingRule::Odd, 84,
         {{1, 1}, {9, 5}}, {{5, 5}}},
        {"hole, same direction, non-zero", {square(0, 0, 10, 10), square(3, 3, 7, 7)}, WindingRule::NonZero, 100,
         {{1, 1}, {5, 5}}, {}},
        {"hole, opposite direction, non-zero", {square(0, 0, 10, 10), reversed(square(3, 3, 7, 7))},
         WindingRule::NonZero, 84, {{1, 1}}, {{5, 5}}},
        {"overlapping squares, odd", {square(0, 0, 10, 10), square(5, 5, 15, 15)}, WindingRule::Odd, 150,
         {{2, 2}, {12, 12}}, {{7, 7}}},
        {"overlapping squares, non-zero", {square(0, 0, 10, 10), square(5, 5, 15, 15)}, WindingRule::NonZero, 175,
         {{2, 2}, {7, 7}, {12, 12}}, {{2, 12}}},
    };
    for (const FillCase& c : cases) {
        const auto result = platform::tessellate(c.contours, c.rule);
        SCOPED_TRACE(std::string(c.name) + " / " + ruleName(c.rule));
        EXPECT_TRUE(result.error.empty()) << result.error;
        ASSERT_EQ(result.triangles.size() % 3, 0u);
        EXPECT_NEAR(trianglesArea(result.triangles), c.area, 1e-3);
        for (const TessPoint& p : c.inside) EXPECT_TRUE(covered(result.triangles, p)) << p.x << "," << p.y;
        for (const TessPoint& p : c.outside) EXPECT_FALSE(covered(result.triangles, p)) << p.x << "," << p.y;
        for (std::size_t i = 0; i + 2 < result.triangles.size(); i += 3) {
            EXPECT_GT(cross(result.triangles[i], result.triangles[i + 1], result.triangles[i + 2]), 0)
                << "triangle " << i / 3 << " is not counter-clockwise";
        }
    }
}

TEST(Tessellator, BowTieGetsAPointWhereItsEdgesCross) {
    const Contour bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    for (WindingRule rule : {WindingRule::Odd, WindingRule::NonZero}) {
        SCOPED_TRACE(ruleName(rule));
        const auto result = platform::tessellate({bowTie}, rule);
        EXPECT_TRUE(result.error.empty()) << result.error;
        ASSERT_EQ(result.triangles.size(), 6u);
        EXPECT_NEAR(trianglesArea(result.triangles), 50, 1e-3);
        bool crossing = false;
        for (const TessPoint& p : result.triangles) crossing |= std::abs(p.x - 5) < 1e-4 && std::abs(p.y - 5) < 1e-4;
        EXPECT_TRUE(crossing);
        // The lobes lie left and right of the crossing.
        EXPECT_TRUE(covered(result.triangles, {2, 5}));
        EXPECT_TRUE(covered(result.triangles, {8, 5}));
        EXPECT_FALSE(covered(result.triangles, {5, 2}));
        EXPECT_FALSE(covered(result.triangles, {5, 8}));
    }
}

TEST(Tessellator, EmptyAndDegenerateInputGiveNoTriangles) {
    struct Case {
        const char* name;
        std::vector<Contour> contours;
    };
    const std::vector<Case> cases = {
        {"no contours", {}},
        {"empty contour", {Contour{}}},
        {"two points", {Contour{{0, 0}, {1, 1}}}},
        {"collinear points", {Contour{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}},
        {"one point repeated", {Contour{{4, 4}, {4, 4}, {4, 4}}}},
        {"a line there and back", {Contour{{0, 0}, {5, 0}, {10, 0}, {5, 0}}}},
    };
    for (const Case& c : cases) {
        for (WindingRule rule : {WindingRule::Odd, WindingRule::NonZero}) {
            const auto result = platform::tessellate(c.contours, rule);
            EXPECT_TRUE(result.error.empty()) << c.name << ": " << result.error;
            EXPECT_TRUE(result.triangles.empty()) << c.name;
        }
    }
    // Short contours are left out; the rest still fills.
    const auto mixed = platform::tessellate({Contour{{0, 0}}, square(0, 0, 2, 2), Contour{}}, WindingRule::Odd);
    EXPECT_TRUE(mixed.error.empty()) << mixed.error;
    EXPECT_NEAR(trianglesArea(mixed.triangles), 4, 1e-6);
}

TEST(Tessellator, NonFiniteCoordinatesAreRefusedWithAMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (TessPoint bad : {TessPoint{nan, 0}, TessPoint{0, inf}, TessPoint{-inf, -inf}}) {
        Contour c = square(0, 0, 1, 1);
        c[2] = bad;
        const auto result = platform::tessellate({c}, WindingRule::NonZero);
        EXPECT_TRUE(result.triangles.empty());
        EXPECT_FALSE(result.error.empty());
    }
}

} // namespace
