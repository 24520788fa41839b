// The program's own AI glyph: its shape and its bitmap at a font size.
#include <gtest/gtest.h>

#include "app/RobotGlyph.hpp"

TEST(RobotGlyph, ShapeHasHeadAntennaAndEyeHoles) {
    EXPECT_LT(robotGlyphDistance(0.5f, 0.645f), 0.0f);     // middle of the head
    EXPECT_LT(robotGlyphDistance(0.645f, 0.09f), 0.0f);    // antenna tip
    EXPECT_LT(robotGlyphDistance(0.03f, 0.645f), 0.0f);    // left ear
    EXPECT_GT(robotGlyphDistance(0.335f, 0.645f), 0.0f);   // inside the left eye
    EXPECT_GT(robotGlyphDistance(0.665f, 0.645f), 0.0f);   // inside the right eye
    EXPECT_GT(robotGlyphDistance(0.02f, 0.02f), 0.0f);     // corners
    EXPECT_GT(robotGlyphDistance(0.98f, 0.98f), 0.0f);
    EXPECT_NEAR(capsuleDistance(0, 1, 0, 0, 0, 2, 0.5f), -0.5f, 1e-6);
    EXPECT_NEAR(capsuleDistance(0, 3, 0, 0, 0, 2, 0.5f), 0.5f, 1e-6);  // past the end
    EXPECT_NEAR(capsuleDistance(3, 4, 0, 0, 0, 0, 0.0f), 5.0f, 1e-6);  // a point segment
}

TEST(RobotGlyph, BakePlanFollowsIconSizeAndDensity) {
    // A 16-pixel icon source in an 18-pixel font baked at 18: size 16, 16 x 16 bitmap.
    const RobotGlyphBake b = planRobotGlyph(18, 16, 18, 1, 16.9f, 0, 0);
    EXPECT_FLOAT_EQ(b.size, 16);
    EXPECT_FLOAT_EQ(b.advance, 16);
    EXPECT_EQ(b.bitmapSize, 16);
    EXPECT_FLOAT_EQ(b.x1 - b.x0, 16);
    EXPECT_FLOAT_EQ(b.y0, 17 - 14);  // whole ascent 17 minus 0.875 x 16
    // Density 2: a 32 x 32 bitmap spanning the same 16 x 16 interface pixels.
    const RobotGlyphBake d2 = planRobotGlyph(18, 16, 18, 2, 16.9f, 0, 0);
    EXPECT_EQ(d2.bitmapSize, 32);
    EXPECT_FLOAT_EQ(d2.x1 - d2.x0, 16);
    EXPECT_FLOAT_EQ(d2.y1 - d2.y0, 16);
    // Baked at twice the size: the glyph and its offsets scale too.
    const RobotGlyphBake big = planRobotGlyph(36, 16, 18, 1, 33.8f, 0, 1.4f);
    EXPECT_FLOAT_EQ(big.size, 32);
    EXPECT_FLOAT_EQ(big.y0, 3 + 34 - 28);
    // Half a pixel still gets one pixel; a missing source size keeps the baked size.
    EXPECT_EQ(planRobotGlyph(0.5f, 0, 0, 1, 0, 0, 0).bitmapSize, 1);
    EXPECT_FLOAT_EQ(planRobotGlyph(20, 0, 18, 1, 0, 0, 0).size, 20);
}

TEST(RobotGlyph, BitmapCoverage) {
    const RobotGlyphBake b = planRobotGlyph(64, 64, 64, 1, 60, 0, 0);
    const std::vector<unsigned char> px = renderRobotGlyph(b);
    ASSERT_EQ(px.size(), 64u * 64u);
    auto at = [&px](float x, float y) { return px[static_cast<std::size_t>(y * 64) * 64 + static_cast<std::size_t>(x * 64)]; };
    EXPECT_EQ(at(0.5f, 0.645f), 255);
    EXPECT_EQ(at(0.335f, 0.645f), 0);
    EXPECT_EQ(at(0.665f, 0.645f), 0);
    EXPECT_EQ(at(0.0f, 0.0f), 0);
    EXPECT_EQ(at(0.99f, 0.99f), 0);
    int partial = 0;
    for (unsigned char v : px) partial += (v > 0 && v < 255);
    EXPECT_GT(partial, 0);  // edges are anti-aliased
}
