// How the 3-D view colours the board: the mask presets and surface finishes,
// and the appearance kept in the user configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "account/UserConfig.hpp"
#include "mechanical/View3DAppearance.hpp"

namespace {

TEST(View3DAppearance, EveryPresetAndFinishIsRecognisedOnceApplied) {
    const auto& presets = View3D::maskPresets();
    ASSERT_EQ(presets.size(), 6u);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        View3D::Appearance look;
        look.pad = {0.1f, 0.2f, 0.3f};
        View3D::applyMaskPreset(look, static_cast<int>(i));
        EXPECT_EQ(View3D::currentMaskPreset(look), static_cast<int>(i)) << presets[i].name;
        EXPECT_EQ(look.silk, presets[i].silk) << presets[i].name;
        EXPECT_EQ(look.pad, (View3D::Rgb{0.1f, 0.2f, 0.3f})) << presets[i].name;  // the finish is not a preset's
    }
    const auto& finishes = View3D::surfaceFinishes();
    ASSERT_EQ(finishes.size(), 3u);
    for (std::size_t i = 0; i < finishes.size(); ++i) {
        View3D::Appearance look;
        View3D::applySurfaceFinish(look, static_cast<int>(i));
        EXPECT_EQ(View3D::currentSurfaceFinish(look), static_cast<int>(i)) << finishes[i].name;
        EXPECT_EQ(View3D::currentMaskPreset(look), 0) << finishes[i].name;  // the mask stays green
    }
    // The default look is the green mask with the ENIG finish.
    EXPECT_EQ(View3D::currentMaskPreset(View3D::Appearance{}), 0);
    EXPECT_EQ(View3D::currentSurfaceFinish(View3D::Appearance{}), 0);
}

TEST(View3DAppearance, IndexesOutsideTheListsChangeNothing) {
    View3D::Appearance look;
    View3D::applyMaskPreset(look, 3);
    const View3D::Appearance before = look;
    for (int bad : {-1, 6, 1000}) View3D::applyMaskPreset(look, bad);
    for (int bad : {-1, 3}) View3D::applySurfaceFinish(look, bad);
    EXPECT_EQ(look, before);
}

TEST(View3DAppearance, NumbersThatAreNoColourReadAsZero) {
    UserConfig config;
    View3D::Appearance look;
    look.showFab = true;
    look.pin1 = true;
    View3D::appearanceToConfig(look, config);
    ASSERT_EQ(config.view3dColors.size(), 12u);
    config.view3dColors[0] = std::numeric_limits<float>::quiet_NaN();
    config.view3dColors[4] = std::numeric_limits<float>::infinity();
    config.view3dColors[11] = -std::numeric_limits<float>::infinity();
    const View3D::Appearance read = View3D::appearanceFromConfig(config);
    EXPECT_EQ(read.mask[0], 0.f);
    EXPECT_EQ(read.trace[1], 0.f);
    EXPECT_EQ(read.silk[2], 0.f);
    EXPECT_EQ(read.mask[1], look.mask[1]);
    EXPECT_TRUE(read.showFab);
    EXPECT_TRUE(read.pin1);
}

} // namespace
