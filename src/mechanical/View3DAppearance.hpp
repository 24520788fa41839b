#pragma once
// How the 3-D board view draws the board's materials: the solder mask, the
// traces under it, the pads and plating and the silkscreen, plus the
// assembly layer and the pin-1 highlight. One shared set per process, kept in
// the user configuration (view3dColors: twelve floats, the four colours in
// that order; view3dShowFab; view3dPin1). Interface thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UserConfig;

namespace View3D {

using Rgb = std::array<float, 3>;

struct Appearance {
    Rgb mask{0.055f, 0.235f, 0.125f};
    Rgb trace{0.085f, 0.315f, 0.165f};
    Rgb pad{0.92f, 0.86f, 0.29f};
    Rgb silk{0.95f, 0.95f, 0.95f};
    bool showFab = false;
    bool pin1 = false;

    bool operator==(const Appearance&) const = default;
};

struct MaskPreset {
    const char* name;
    Rgb mask;
    Rgb trace;
    Rgb silk;
};

struct SurfaceFinish {
    const char* name;
    Rgb pad;
};

// The six solder-mask presets: Green, Black, Blue, Red, Purple, White.
const std::vector<MaskPreset>& maskPresets();
// The three finishes: ENIG, HASL, Copper.
const std::vector<SurfaceFinish>& surfaceFinishes();

// Reads the appearance from a configuration: view3dColors only when it holds
// exactly twelve numbers, each clamped to 0..1; the two flags as stored.
Appearance appearanceFromConfig(const UserConfig& config);
// Writes the colours (replacing the list) and flags into the configuration;
// does not save the file.
void appearanceToConfig(const Appearance& look, UserConfig& config);

// The process-wide appearance, loaded from UserConfig::instance() on first use.
Appearance& sharedAppearance();
// Stores the shared appearance into UserConfig::instance() (not saved).
void storeAppearance();

// Asks the view to draw again; the view compares the counter with the one it
// drew last.
void requestRedraw();
std::uint64_t redrawGeneration();

// True when every channel of a lies within `tolerance` of b.
bool sameColour(const Rgb& a, const Rgb& b, float tolerance = 0.004f);
// Index of the preset whose mask colour is the appearance's, or -1.
int currentMaskPreset(const Appearance& look);
// Index of the finish whose colour is the pad colour, or -1.
int currentSurfaceFinish(const Appearance& look);
// Takes a preset's mask, trace-under-mask and silkscreen colours.
void applyMaskPreset(Appearance& look, int preset);
void applySurfaceFinish(Appearance& look, int finish);

} // namespace View3D
