#include "schematic/PreviewCamera.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PreviewCamera, ANewWindowStartsAtTheDefaultsAndKeepsItsOwnCamera) {
    PreviewCamera& a = previewCameraFor(-4711);
    EXPECT_EQ(a.distance, 200.f);
    EXPECT_EQ(a.yaw, -58.f);
    EXPECT_EQ(a.pitch, 36.f);
    EXPECT_EQ(a.target, (std::array<float, 3>{0.f, 0.f, 0.f}));
    EXPECT_TRUE(a.needsFit);
    EXPECT_TRUE(a.note.empty());
    EXPECT_EQ(a.noteTime, 0.0);

    a.distance = 12.f;
    EXPECT_EQ(&previewCameraFor(-4711), &a) << "the same window gets the same record";
    EXPECT_EQ(previewCameraFor(-4711).distance, 12.f);
    EXPECT_EQ(previewCameraFor(-4712).distance, 200.f) << "another window is untouched";
}

TEST(PreviewCamera, BoundsGrowFromTheFirstPoint) {
    PreviewBounds b;
    EXPECT_TRUE(b.empty);
    b.grow({5.f, -2.f, 7.f});
    EXPECT_FALSE(b.empty);
    EXPECT_EQ(b.min, (std::array<float, 3>{5.f, -2.f, 7.f})) << "the origin is not part of the box";
    EXPECT_EQ(b.max, (std::array<float, 3>{5.f, -2.f, 7.f}));
    b.grow({-1.f, 3.f, 7.5f});
    EXPECT_EQ(b.min, (std::array<float, 3>{-1.f, -2.f, 7.f}));
    EXPECT_EQ(b.max, (std::array<float, 3>{5.f, 3.f, 7.5f}));
}

struct FrameCase {
    const char* what;
    std::vector<std::array<float, 3>> points;  // none: no model loaded
    std::array<float, 3> target;
    float distance;
    bool needsFit;
};

TEST(PreviewCamera, FramingFollowsTheModelsBox) {
    const FrameCase cases[] = {
        {"no model loaded", {}, {0.f, 0.f, 0.f}, 5000.f, true},
        {"a 10-unit cube", {{-5.f, -5.f, 0.f}, {5.f, 5.f, 10.f}}, {0.f, 0.f, 5.f}, 27.85f, false},
        {"largest size wins", {{10.f, 20.f, 30.f}, {12.f, 60.f, 31.f}}, {11.f, 40.f, 30.5f}, 111.40f, false},
        {"a point-sized model", {{3.f, 4.f, 5.f}, {3.005f, 4.f, 5.f}}, {3.0025f, 4.f, 5.f}, 5000.f, false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewCamera cam;
        cam.target = {9.f, 9.f, 9.f};
        cam.distance = 1.f;
        PreviewBounds b;
        for (const auto& p : c.points) b.grow(p);
        framePreviewCameraOnBounds(cam, b);
        EXPECT_EQ(cam.yaw, -90.f);
        EXPECT_EQ(cam.pitch, 35.f);
        EXPECT_NEAR(cam.distance, c.distance, 0.01f);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(cam.target[k], c.target[k], 1e-4f) << "axis " << k;
        EXPECT_EQ(cam.needsFit, c.needsFit);
    }
}

} // namespace
