#include "uikit/ThemeRules.hpp"

#include <algorithm>
#include <cmath>

float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float relativeLuminance(const RgbaF& c) {
    return 0.2126f * srgbToLinear(c.r) + 0.7152f * srgbToLinear(c.g) + 0.0722f * srgbToLinear(c.b);
}

float contrastRatio(float l1, float l2) {
    const float hi = std::max(l1, l2);
    const float lo = std::min(l1, l2);
    return (hi + 0.05f) / (lo + 0.05f);
}

bool isLightColor(const RgbaF& bg) { return 0.299f * bg.r + 0.587f * bg.g + 0.114f * bg.b > 0.5f; }

RgbaF blendOver(const RgbaF& top, const RgbaF& bottom) {
    const float a = top.a;
    return {(1.0f - a) * bottom.r + a * top.r, (1.0f - a) * bottom.g + a * top.g, (1.0f - a) * bottom.b + a * top.b,
            1.0f};
}

RgbaF lerpColor(const RgbaF& a, const RgbaF& b, float t) {
    return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), a.a + t * (b.a - a.a)};
}

RgbaF darkenForContrast(RgbaF text, const RgbaF& background, float minRatio, int* steps) {
    const float lb = relativeLuminance(background);
    int taken = 0;
    for (int step = 1; step <= 24; ++step) {
        const float lt = relativeLuminance(blendOver(text, background));
        if (contrastRatio(lb, lt) >= minRatio) break;
        text.r *= 0.88f;
        text.g *= 0.88f;
        text.b *= 0.88f;
        if (step >= 13) text.a = std::min(1.0f, text.a + 0.1f);
        taken = step;
    }
    if (steps) *steps = taken;
    return text;
}

RgbaF shadeColor(const RgbaF& windowBg, float delta, bool lightTheme) {
    const float d = lightTheme ? -delta : delta;
    auto c = [d](float v) { return std::clamp(v + d, 0.0f, 1.0f); };
    return {c(windowBg.r), c(windowBg.g), c(windowBg.b), 1.0f};
}

ButtonText readableButtonText(const RgbaF& button, const RgbaF& background, const RgbaF& styleText, bool lightTheme) {
    if (!lightTheme || button.a < 0.55f) return ButtonText::Style;
    const float lb = relativeLuminance(blendOver(button, background));
    const float lt = relativeLuminance(styleText);
    if (contrastRatio(lb, lt) >= 3.0f) return ButtonText::Style;
    const float white = contrastRatio(lb, 1.0f);
    const float nearBlack = contrastRatio(lb, relativeLuminance({0.08f, 0.09f, 0.11f, 1.0f}));
    return white >= nearBlack ? ButtonText::White : ButtonText::NearBlack;
}

RgbaF unpackColor(std::uint32_t p) {
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 24) & 0xFF) / 255.0f};
}

std::uint32_t packColor(const RgbaF& c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) | (ch(c.a) << 24);
}

Hsv rgbToHsv(float r, float g, float b) {
    // Dear ImGui's ColorConvertRGBtoHSV.
    float k = 0.0f;
    if (g < b) {
        std::swap(g, b);
        k = -1.0f;
    }
    if (r < g) {
        std::swap(r, g);
        k = -2.0f / 6.0f - k;
    }
    const float chroma = r - (g < b ? g : b);
    Hsv out;
    out.h = std::fabs(k + (g - b) / (6.0f * chroma + 1e-20f));
    out.s = chroma / (r + 1e-20f);
    out.v = r;
    return out;
}

void hsvToRgb(const Hsv& hsv, float& r, float& g, float& b) {
    // Dear ImGui's ColorConvertHSVtoRGB.
    if (hsv.s == 0.0f) {
        r = g = b = hsv.v;
        return;
    }
    const float h = std::fmod(hsv.h, 1.0f) / (60.0f / 360.0f);
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    const float p = hsv.v * (1.0f - hsv.s);
    const float q = hsv.v * (1.0f - hsv.s * f);
    const float t = hsv.v * (1.0f - hsv.s * (1.0f - f));
    switch (i) {
    case 0: r = hsv.v; g = t; b = p; break;
    case 1: r = q; g = hsv.v; b = p; break;
    case 2: r = p; g = hsv.v; b = t; break;
    case 3: r = p; g = q; b = hsv.v; break;
    case 4: r = t; g = p; b = hsv.v; break;
    default: r = hsv.v; g = p; b = q; break;
    }
}

std::uint32_t defaultAccentPacked() { return 0xFFFA9642u; }

bool accentRecolours(std::uint32_t accent) { return accent != 0 && accent != defaultAccentPacked(); }

RgbaF accentShift(const RgbaF& c, std::uint32_t accentPacked) {
    const RgbaF accent = unpackColor(accentPacked);
    const Hsv a = rgbToHsv(accent.r, accent.g, accent.b);
    const Hsv d = rgbToHsv(0.26f, 0.59f, 0.98f);
    const float ratio = d.v == 0.0f ? 1.0f : a.v / d.v;
    Hsv h = rgbToHsv(c.r, c.g, c.b);
    if (!(h.s > 0.45f && std::fabs(h.h - d.h) < 0.06f)) return c;
    h.h = a.h;
    h.s = std::min(1.0f, h.s * a.s / std::max(d.s, 0.01f));
    h.v = std::clamp(h.v * ratio, 0.0f, 1.0f);
    RgbaF out = c;
    hsvToRgb(h, out.r, out.g, out.b);
    return out;
}

DensitySpacing densitySpacing(int density) {
    const float f = density == 0 ? 0.7f : density == 2 ? 1.4f : 1.0f;
    auto v = [f](float x, float y) { return Vec2f2{std::round(x * f), std::round(y * f)}; };
    return {v(4, 3), v(8, 4), v(4, 4), v(4, 2)};
}

CornerRadii cornerRadii(int corners) {
    if (corners == 0) return {0, 0, 0, 0, 0, 0};
    if (corners == 2) return {7, 7, 7, 12, 10, 9};
    return {};
}

float clampFontSize(float size) { return std::clamp(size, 12.0f, 26.0f); }
float clampIconScale(float scale) { return std::clamp(scale, 0.6f, 1.6f); }
