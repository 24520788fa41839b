#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/PlaneGeometry.hpp"

namespace {

constexpr float kEps = 1e-5f;

void expectNear(Vec2f got, Vec2f want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

TEST(PlaneGeometry, RotatePointAroundCases) {
    struct Case {
        Vec2f p;
        float deg;
        Vec2f centre;
        Vec2f want;
    };
    const Case cases[] = {
        {{1, 0}, 90, {0, 0}, {0, 1}},
        {{1, 0}, -90, {0, 0}, {0, -1}},
        {{1, 0}, 180, {0, 0}, {-1, 0}},
        {{3, 2}, 90, {2, 2}, {2, 3}},      // about a centre other than the origin
        {{5, 5}, 360, {1, -1}, {5, 5}},
        {{2, 0}, 45, {0, 0}, {std::sqrt(2.0f), std::sqrt(2.0f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deg << " deg about (" << c.centre.x << "," << c.centre.y << ")");
        expectNear(rotatePointAround(c.p, c.deg, c.centre), c.want, 1e-5f * 8);
    }
}

TEST(PlaneGeometry, RotateVectorMatchesRotationAboutOrigin) {
    for (float deg : {0.0f, 30.0f, 90.0f, 135.0f, -270.0f}) {
        const Vec2f v{3.5f, -1.25f};
        expectNear(rotateVector(v, deg), rotatePointAround(v, deg, {0, 0}));
    }
    expectNear(rotateVector({0, 1}, 90), {-1, 0});
}

TEST(PlaneGeometry, DistancePointToSegment) {
    struct Case {
        Vec2f p, a, b;
        float dist;
        Vec2f closest;
    };
    const Case cases[] = {
        {{5, 5}, {0, 0}, {10, 0}, 5.0f, {5, 0}},        // foot inside the segment
        {{13, 4}, {0, 0}, {10, 0}, 5.0f, {10, 0}},      // beyond the end: t limited to 1
        {{-3, -4}, {0, 0}, {10, 0}, 5.0f, {0, 0}},      // before the start: t limited to 0
        {{4, 5}, {1, 1}, {1, 1}, 5.0f, {1, 1}},         // ends coincide
        {{2, 2}, {0, 0}, {4, 4}, 0.0f, {2, 2}},         // on the segment
    };
    for (const auto& c : cases) {
        Vec2f closest{-99, -99};
        EXPECT_NEAR(distancePointToSegment(c.p, c.a, c.b, &closest), c.dist, kEps);
        expectNear(closest, c.closest);
        EXPECT_NEAR(distancePointToSegment(c.p, c.a, c.b), c.dist, kEps); // no output asked
    }
}

TEST(PlaneGeometry, IntersectLines) {
    Vec2f out{-7, -7};
    ASSERT_TRUE(intersectLines({0, 0}, {1, 0}, {3, -2}, {0, 1}, out));
    expectNear(out, {3, 0});

    ASSERT_TRUE(intersectLines({0, 0}, {1, 1}, {0, 4}, {1, -1}, out));
    expectNear(out, {2, 2});

    // Nearly parallel directions count as parallel and leave the output alone.
    out = {-7, -7};
    EXPECT_FALSE(intersectLines({0, 0}, {1, 0}, {0, 1}, {1, 0.00005f}, out));
    EXPECT_FALSE(intersectLines({0, 0}, {1, 0}, {0, 1}, {-2, 0}, out));
    EXPECT_EQ(out, (Vec2f{-7, -7}));
}

TEST(PlaneGeometry, SamePolyline) {
    EXPECT_TRUE(samePolyline({}, {}));
    EXPECT_TRUE(samePolyline({{0, 0}, {1, 1}}, {{0.0005f, 0}, {1, 1.0009f}}));
    EXPECT_FALSE(samePolyline({{0, 0}, {1, 1}}, {{0, 0}, {1, 1.002f}}));
    EXPECT_FALSE(samePolyline({{0, 0}}, {{0, 0}, {0, 0}}));
    EXPECT_FALSE(samePolyline({{0, 0}}, {}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(samePolyline({{nan, 0}}, {{nan, 0}}));
}

} // namespace
