#pragma once
// Colour arithmetic behind the interface's theme rules: WCAG luminance and
// contrast, the darkening walk that keeps text readable on light themes,
// background shades, the text choice of readable buttons, HSV conversion, the
// accent recolouring and the spacing and corner tables of the appearance
// settings. Window-free; the drawing code applies the results to the style.
#include <array>
#include <cstdint>

struct RgbaF {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// sRGB channel to linear light.
float srgbToLinear(float c);
// WCAG 2 relative luminance; alpha is ignored.
float relativeLuminance(const RgbaF& c);
// WCAG contrast ratio of two luminances, (max + 0.05) / (min + 0.05).
float contrastRatio(float l1, float l2);
// Perceived brightness 0.299 R + 0.587 G + 0.114 B strictly above 0.5.
bool isLightColor(const RgbaF& background);

// The darkening walk for text on a light background: at most 24 steps of
// RGB x 0.88 (alpha + 0.1 from the 13th step) until the text, blended over
// the background by its own alpha, reaches `minRatio`. `steps` (optional)
// receives the number of darkening steps taken.
RgbaF darkenForContrast(RgbaF text, const RgbaF& background, float minRatio, int* steps = nullptr);

// A window background moved by `delta` (negated on a light theme), clamped
// to 0..1, opaque.
RgbaF shadeColor(const RgbaF& windowBg, float delta, bool lightTheme);

// Which text a readable button draws with.
enum class ButtonText { Style, White, NearBlack };
ButtonText readableButtonText(const RgbaF& button, const RgbaF& background, const RgbaF& styleText, bool lightTheme);

// Straight-alpha blend of `top` over an opaque `bottom` (result opaque).
RgbaF blendOver(const RgbaF& top, const RgbaF& bottom);
RgbaF lerpColor(const RgbaF& a, const RgbaF& b, float t);

// Dear ImGui's packed colour: red in the low byte, alpha in the high byte.
RgbaF unpackColor(std::uint32_t packed);
std::uint32_t packColor(const RgbaF& c);

// HSV with every component on 0..1 (Dear ImGui's conversion).
struct Hsv {
    float h = 0.0f, s = 0.0f, v = 0.0f;
};
Hsv rgbToHsv(float r, float g, float b);
void hsvToRgb(const Hsv& hsv, float& r, float& g, float& b);

// The default accent blue (0x42, 0x96, 0xFA, 0xFF) packed.
std::uint32_t defaultAccentPacked();

// Moves one style colour toward an accent: colours whose saturation is
// above 0.45 and whose hue lies within 0.06 of the default blue's take the
// accent's hue, their saturation scaled by Sa / max(S0, 0.01) (at most 1) and
// their value by Va / V0 (clamped); others come back unchanged.
RgbaF accentShift(const RgbaF& c, std::uint32_t accentPacked);
// True when the accent asks for recolouring at all (neither 0 nor the default).
bool accentRecolours(std::uint32_t accentPacked);

// Appearance tables.
struct Vec2f2 {
    float x = 0.0f, y = 0.0f;
};
struct DensitySpacing {
    Vec2f2 framePadding, itemSpacing, itemInnerSpacing, cellPadding;
};
// 0 compact, 2 spacious, anything else comfortable; Dear ImGui's defaults
// times the density factor, rounded to whole pixels.
DensitySpacing densitySpacing(int density);
struct CornerRadii {
    float frame = 4, grab = 4, tab = 4, popup = 8, child = 6, scrollbar = 6;
};
// 0 square, 2 rounded, anything else the default corners.
CornerRadii cornerRadii(int corners);

float clampFontSize(float size);    // 12..26
float clampIconScale(float scale);  // 0.6..1.6
