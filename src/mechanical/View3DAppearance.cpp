#include "mechanical/View3DAppearance.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "account/UserConfig.hpp"

namespace View3D {

namespace {
std::atomic<std::uint64_t> g_redraw{0};
}

const std::vector<MaskPreset>& maskPresets() {
    static const std::vector<MaskPreset> presets = {
        {"Green", {0.055f, 0.235f, 0.125f}, {0.085f, 0.315f, 0.165f}, {0.95f, 0.95f, 0.95f}},
        {"Black", {0.03f, 0.032f, 0.036f}, {0.06f, 0.063f, 0.07f}, {0.95f, 0.95f, 0.95f}},
        {"Blue", {0.035f, 0.12f, 0.33f}, {0.065f, 0.18f, 0.42f}, {0.95f, 0.95f, 0.95f}},
        {"Red", {0.42f, 0.045f, 0.045f}, {0.54f, 0.09f, 0.08f}, {0.95f, 0.95f, 0.95f}},
        {"Purple", {0.2f, 0.09f, 0.22f}, {0.28f, 0.15f, 0.33f}, {0.95f, 0.95f, 0.95f}},
        {"White", {0.86f, 0.87f, 0.86f}, {0.93f, 0.93f, 0.92f}, {0.06f, 0.06f, 0.06f}},
    };
    return presets;
}

const std::vector<SurfaceFinish>& surfaceFinishes() {
    static const std::vector<SurfaceFinish> finishes = {
        {"ENIG", {0.92f, 0.86f, 0.29f}},
        {"HASL", {0.8f, 0.8f, 0.79f}},
        {"Copper", {0.86f, 0.52f, 0.34f}},
    };
    return finishes;
}

Appearance appearanceFromConfig(const UserConfig& config) {
    Appearance look;
    if (config.view3dColors.size() == 12) {
        Rgb* slots[4] = {&look.mask, &look.trace, &look.pad, &look.silk};
        for (int i = 0; i < 12; ++i) {
            float v = config.view3dColors[static_cast<std::size_t>(i)];
            if (!std::isfinite(v)) v = 0.0f;
            (*slots[i / 3])[static_cast<std::size_t>(i % 3)] = std::clamp(v, 0.0f, 1.0f);
        }
    }
    look.showFab = config.view3dShowFab;
    look.pin1 = config.view3dPin1;
    return look;
}

void appearanceToConfig(const Appearance& look, UserConfig& config) {
    config.view3dColors.clear();
    for (const Rgb* c : {&look.mask, &look.trace, &look.pad, &look.silk})
        config.view3dColors.insert(config.view3dColors.end(), c->begin(), c->end());
    config.view3dShowFab = look.showFab;
    config.view3dPin1 = look.pin1;
}

Appearance& sharedAppearance() {
    static Appearance look = appearanceFromConfig(UserConfig::instance());
    return look;
}

void storeAppearance() { appearanceToConfig(sharedAppearance(), UserConfig::instance()); }

void requestRedraw() { g_redraw.fetch_add(1); }
std::uint64_t redrawGeneration() { return g_redraw.load(); }

bool sameColour(const Rgb& a, const Rgb& b, float tolerance) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > tolerance) return false;
    return true;
}

int currentMaskPreset(const Appearance& look) {
    const auto& presets = maskPresets();
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (sameColour(look.mask, presets[i].mask)) return static_cast<int>(i);
    return -1;
}

int currentSurfaceFinish(const Appearance& look) {
    const auto& finishes = surfaceFinishes();
    for (std::size_t i = 0; i < finishes.size(); ++i)
        if (sameColour(look.pad, finishes[i].pad)) return static_cast<int>(i);
    return -1;
}

void applyMaskPreset(Appearance& look, int preset) {
    const auto& presets = maskPresets();
    if (preset < 0 || preset >= static_cast<int>(presets.size())) return;
    const MaskPreset& p = presets[static_cast<std::size_t>(preset)];
    look.mask = p.mask;
    look.trace = p.trace;
    look.silk = p.silk;
}

void applySurfaceFinish(Appearance& look, int finish) {
    const auto& finishes = surfaceFinishes();
    if (finish < 0 || finish >= static_cast<int>(finishes.size())) return;
    look.pad = finishes[static_cast<std::size_t>(finish)].pad;
}

} // namespace View3D
