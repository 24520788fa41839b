// Arithmetic of the shared widgets: segmented control widths, the switch
// animation, keeping windows in the work area, filtering and grid snapping.
#include <gtest/gtest.h>

#include "uikit/WidgetMath.hpp"

TEST(WidgetMath, SegmentWidthsShareSpareOrScaleDown) {
    const std::vector<float> natural{60, 80, 100};
    EXPECT_EQ(segmentWidths(natural, 300), (std::vector<float>{80, 100, 120}));
    EXPECT_EQ(segmentWidths(natural, 120), (std::vector<float>{30, 40, 50}));
    EXPECT_TRUE(segmentWidths({}, 300).empty());
}

TEST(WidgetMath, SwitchAnimationCoversThirtyPercentAndLandsOnThirteenthFrame) {
    const SwitchTrack track = switchTrackSize(24.0f);
    EXPECT_FLOAT_EQ(track.height, 20.0f);  // round(0.82 x 24)
    EXPECT_FLOAT_EQ(track.width, 36.0f);   // round(1.8 x 20)
    const float dt = 1.0f / 60.0f;
    float t = 0.0f;
    t = switchAnimationStep(t, 1.0f, dt);
    EXPECT_NEAR(t, 0.3f, 1e-5);
    int frames = 1;
    while (t != 1.0f && frames < 100) {
        t = switchAnimationStep(t, 1.0f, dt);
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    EXPECT_FLOAT_EQ(switchAnimationStep(0.5f, 0.0f, 1.0f), 0.0f);  // a long frame lands at once
}

TEST(WidgetMath, WindowsArePulledIntoTheWorkArea) {
    const WindowBox work{0, 20, 1000, 700};
    const WindowBox inside{100, 100, 300, 200};
    const WindowBox same = clampToWorkArea(inside, work);
    EXPECT_FLOAT_EQ(same.x, 100);
    EXPECT_FLOAT_EQ(same.y, 100);
    const WindowBox off = clampToWorkArea({900, -50, 300, 200}, work);
    EXPECT_FLOAT_EQ(off.x, 700);
    EXPECT_FLOAT_EQ(off.y, 20);
    const WindowBox huge = clampToWorkArea({-10, 0, 2000, 900}, work);
    EXPECT_FLOAT_EQ(huge.w, 1000);
    EXPECT_FLOAT_EQ(huge.h, 700);
    EXPECT_FLOAT_EQ(huge.x, 0);
}

TEST(WidgetMath, CascadeStepsDownTheAreaAndStartsAgainBeforeLeavingIt) {
    // An area with room for the first place and four more steps of 30 for a
    // 400 x 200 window: 1000 - 400 = 600 across, 350 - 200 = 150 down.
    const WindowBox area{100, 50, 1000, 350};
    struct Case {
        int index;
        float x, y;
    };
    const Case cases[] = {
        {0, 130, 80}, {1, 160, 110}, {4, 250, 200},  // the last place still fits: 200 + 200 = 400 = bottom
        {5, 130, 80},                                  // the next would pass the bottom: back to the first
        {6, 160, 110}, {-3, 130, 80},                  // no index before the first
    };
    for (const Case& c : cases) {
        const WindowBox b = cascadeWindow(c.index, area, 400, 200, 30);
        EXPECT_FLOAT_EQ(b.x, c.x) << c.index;
        EXPECT_FLOAT_EQ(b.y, c.y) << c.index;
        EXPECT_FLOAT_EQ(b.w, 400) << c.index;
        EXPECT_LE(b.y + b.h, area.y + area.h) << c.index;
    }
    // An area too small for even one step: every window at the corner's
    // first place, pulled inside and shrunk to the area.
    const WindowBox tiny = cascadeWindow(3, {0, 0, 300, 150}, 400, 200, 30);
    EXPECT_FLOAT_EQ(tiny.x, 0);
    EXPECT_FLOAT_EQ(tiny.y, 0);
    EXPECT_FLOAT_EQ(tiny.w, 300);
    EXPECT_FLOAT_EQ(tiny.h, 150);
}

TEST(WidgetMath, FilterIgnoresAsciiCase) {
    EXPECT_TRUE(matchesFilter("Part Sources", "part s"));
    EXPECT_TRUE(matchesFilter("Grid", ""));
    EXPECT_FALSE(matchesFilter("Grid", "grids"));
    EXPECT_TRUE(matchesFilter("GRID step", "id ST"));
}

TEST(WidgetMath, GridStepsAndSnapping) {
    EXPECT_EQ(gridStepPresets(true), (std::vector<float>{1, 2.5f, 5, 10, 25, 50, 100}));
    const auto& metric = gridStepPresets(false);
    ASSERT_EQ(metric.size(), 7u);
    EXPECT_NEAR(metric[0], 0.025f * 39.37008f, 1e-4);
    EXPECT_FLOAT_EQ(metric.back(), 100.0f);
    EXPECT_EQ(&gridStepPresets(true), &gridStepPresets(true));  // built once
    EXPECT_FLOAT_EQ(effectiveGridStep(0.0f), 25.0f);
    EXPECT_FLOAT_EQ(effectiveGridStep(0.001f), 25.0f);
    EXPECT_FLOAT_EQ(effectiveGridStep(10.0f), 10.0f);
    EXPECT_FLOAT_EQ(snapCoordinate(37.4f, 25), 25);
    EXPECT_FLOAT_EQ(snapCoordinate(-12.5f, 25), -25);  // halves away from zero
    EXPECT_FLOAT_EQ(snapCoordinate(37.5f, 25), 50);
    EXPECT_FLOAT_EQ(snapCoordinate(12.4f, 25), 0);
}
