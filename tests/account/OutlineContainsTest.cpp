#include "account/OutlineContains.hpp"

#include <gtest/gtest.h>

namespace {

using Outline = std::vector<std::pair<double, double>>;

TEST(OutlineContainsPoint, UnitSquareByTheEvenOddRule) {
    const Outline square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {0.5, 0.5, true},  {1.5, 0.5, false}, {-0.5, 0.5, false}, {0.5, 1.5, false},
        {0.0, 0.5, true},  // on the left edge
        {1.0, 0.5, false}, // on the right edge
        {0.5, 0.0, true},  // on the bottom edge
        {0.5, 1.0, false}, // on the top edge
    };
    for (const Case& c : cases) EXPECT_EQ(outlineContainsPoint(square, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(OutlineContainsPoint, DegenerateOutlinesContainEverything) {
    for (const Outline& o : {Outline{}, Outline{{3, 3}}, Outline{{0, 0}, {1, 1}}})
        EXPECT_TRUE(outlineContainsPoint(o, 100.0, -7.0)) << o.size();
}

TEST(OutlineContainsPoint, ConcaveOutlinesAndEitherWinding) {
    // A "U": the notch between the arms is outside.
    const Outline u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    EXPECT_TRUE(outlineContainsPoint(u, 0.5, 2.5));
    EXPECT_TRUE(outlineContainsPoint(u, 2.5, 2.5));
    EXPECT_FALSE(outlineContainsPoint(u, 1.5, 2.0));
    EXPECT_TRUE(outlineContainsPoint(u, 1.5, 0.5));
    const Outline reversed(u.rbegin(), u.rend());
    EXPECT_FALSE(outlineContainsPoint(reversed, 1.5, 2.0));
    EXPECT_TRUE(outlineContainsPoint(reversed, 1.5, 0.5));
}

} // namespace
