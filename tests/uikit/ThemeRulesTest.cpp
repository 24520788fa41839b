// Colour rules of the interface themes: luminance, contrast, the darkening
// walk for light themes, shades, readable button text and the accent.
#include <gtest/gtest.h>

#include "uikit/ThemeRules.hpp"

namespace {
const RgbaF kWhite{1, 1, 1, 1};
const RgbaF kBlack{0, 0, 0, 1};
}

TEST(ThemeRules, LuminanceAndContrastFollowWcag) {
    EXPECT_FLOAT_EQ(relativeLuminance(kWhite), 1.0f);
    EXPECT_FLOAT_EQ(relativeLuminance(kBlack), 0.0f);
    EXPECT_NEAR(srgbToLinear(0.04045f), 0.04045f / 12.92f, 1e-7);
    EXPECT_NEAR(relativeLuminance({0.5f, 0.5f, 0.5f, 0.0f}), 0.21404f, 1e-4);  // alpha ignored
    EXPECT_NEAR(contrastRatio(1.0f, 0.0f), 21.0f, 1e-5);
    EXPECT_FLOAT_EQ(contrastRatio(0.2f, 0.7f), contrastRatio(0.7f, 0.2f));
}

TEST(ThemeRules, LightBackgroundIsStrictlyAboveHalf) {
    EXPECT_FALSE(isLightColor({0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(isLightColor({0.51f, 0.51f, 0.51f, 1}));
    EXPECT_TRUE(isLightColor({226 / 255.f, 228 / 255.f, 232 / 255.f, 1}));
}

TEST(ThemeRules, DarkeningWalkMatchesWorkedNumbers) {
    int steps = 0;
    // White text on white: six steps of 0.88 give grey 0.464.
    RgbaF c = darkenForContrast(kWhite, kWhite, 4.5f, &steps);
    EXPECT_EQ(steps, 6);
    EXPECT_NEAR(c.r, 0.4644f, 1e-3);
    EXPECT_NEAR(c.g, c.r, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    // Black text of alpha 0.2 keeps its RGB; alpha rises from the 13th step.
    c = darkenForContrast({0, 0, 0, 0.2f}, kWhite, 4.5f, &steps);
    EXPECT_EQ(steps, 16);
    EXPECT_NEAR(c.a, 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(c.r, 0.0f);

    // An unreachable ratio ends after 24 steps; a readable colour is untouched.
    darkenForContrast(kWhite, kWhite, 30.0f, &steps);
    EXPECT_EQ(steps, 24);
    const RgbaF dark{0.1f, 0.1f, 0.1f, 1};
    c = darkenForContrast(dark, kWhite, 4.5f, &steps);
    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(c.r, 0.1f);
}

TEST(ThemeRules, ShadesMoveTowardTheMiddleAndStayInRange) {
    const RgbaF onWhite = shadeColor(kWhite, 0.06f, true);
    EXPECT_NEAR(onWhite.r, 0.94f, 1e-6);
    EXPECT_FLOAT_EQ(onWhite.a, 1.0f);
    const RgbaF onBlack = shadeColor({0, 0, 0, 0.5f}, 0.06f, false);
    EXPECT_NEAR(onBlack.g, 0.06f, 1e-6);
    EXPECT_FLOAT_EQ(onBlack.a, 1.0f);
    EXPECT_FLOAT_EQ(shadeColor(kWhite, 0.5f, false).b, 1.0f);
    EXPECT_FLOAT_EQ(shadeColor(kBlack, 0.5f, true).b, 0.0f);
}

TEST(ThemeRules, ReadableButtonTextChoice) {
    // Dark-blue button with black style text on a light theme: ratio about 2.7, white wins (7.7 vs 2.3).
    const RgbaF darkBlue{0.1f, 0.3f, 0.7f, 1};
    const float lb = relativeLuminance(darkBlue);
    EXPECT_NEAR(contrastRatio(lb, 0.0f), 2.7f, 0.05f);
    EXPECT_NEAR(contrastRatio(lb, 1.0f), 7.7f, 0.05f);
    EXPECT_EQ(readableButtonText(darkBlue, kWhite, kBlack, true), ButtonText::White);
    // Mid-blue has ratio about 7.0 with black: the style text stays.
    const RgbaF midBlue{0.26f, 0.59f, 0.98f, 1};
    EXPECT_NEAR(contrastRatio(relativeLuminance(midBlue), 0.0f), 7.0f, 0.1f);
    EXPECT_EQ(readableButtonText(midBlue, kWhite, kBlack, true), ButtonText::Style);
    // Dark theme, or a translucent button: an ordinary button.
    EXPECT_EQ(readableButtonText(darkBlue, kWhite, kBlack, false), ButtonText::Style);
    EXPECT_EQ(readableButtonText({0.1f, 0.3f, 0.7f, 0.5f}, kWhite, kBlack, true), ButtonText::Style);
    // A pale button under white text turns to near-black text.
    EXPECT_EQ(readableButtonText({0.9f, 0.9f, 0.9f, 1}, kWhite, kWhite, true), ButtonText::NearBlack);
}

TEST(ThemeRules, AccentRecoloursOnlyBlueishSaturatedColours) {
    EXPECT_FALSE(accentRecolours(0));
    EXPECT_FALSE(accentRecolours(defaultAccentPacked()));
    EXPECT_EQ(packColor({0x42 / 255.f, 0x96 / 255.f, 0xFA / 255.f, 1}), defaultAccentPacked());
    const std::uint32_t red = packColor({0.9f, 0.1f, 0.1f, 1});
    ASSERT_TRUE(accentRecolours(red));
    // The default blue itself takes the accent's hue, saturation and value.
    const RgbaF blue{0.26f, 0.59f, 0.98f, 0.4f};
    const RgbaF shifted = accentShift(blue, red);
    EXPECT_NEAR(shifted.r, 0.9f, 0.01f);
    EXPECT_NEAR(shifted.g, 0.1f, 0.01f);
    EXPECT_FLOAT_EQ(shifted.a, 0.4f);
    // Grey (no saturation) and green (other hue) stay.
    const RgbaF grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_FLOAT_EQ(accentShift(grey, red).r, 0.5f);
    const RgbaF green{0.1f, 0.8f, 0.1f, 1};
    EXPECT_FLOAT_EQ(accentShift(green, red).g, 0.8f);
}

TEST(ThemeRules, DensityAndCornerTables) {
    const DensitySpacing compact = densitySpacing(0);
    EXPECT_EQ(compact.framePadding.x, 3);
    EXPECT_EQ(compact.framePadding.y, 2);
    EXPECT_EQ(compact.itemSpacing.x, 6);
    EXPECT_EQ(compact.cellPadding.y, 1);
    const DensitySpacing spacious = densitySpacing(2);
    EXPECT_EQ(spacious.itemSpacing.x, 11);
    EXPECT_EQ(spacious.itemSpacing.y, 6);
    EXPECT_EQ(spacious.cellPadding.y, 3);
    EXPECT_EQ(densitySpacing(5).itemSpacing.x, 8);  // unknown density is comfortable
    EXPECT_EQ(cornerRadii(0).popup, 0);
    EXPECT_EQ(cornerRadii(2).popup, 12);
    EXPECT_EQ(cornerRadii(2).scrollbar, 9);
    EXPECT_EQ(cornerRadii(7).child, 6);  // unknown corners are the default ones
    EXPECT_FLOAT_EQ(clampFontSize(40), 26);
    EXPECT_FLOAT_EQ(clampFontSize(8), 12);
    EXPECT_FLOAT_EQ(clampIconScale(3.0f), 1.6f);
    EXPECT_FLOAT_EQ(clampIconScale(0.1f), 0.6f);
}
