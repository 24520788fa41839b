#pragma once
// What the preference pages show and store, kept apart from their drawing:
// every setter here writes the user configuration and saves it at once
// unless said otherwise (the engine paths wait for the window's closing).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/FontFiles.hpp"
#include "core/Units.hpp"
#include "app/PreferencesModel.hpp"
#include "library/LibrarySources.hpp"

class DocumentManager;
class KeyBindings;
class UserConfig;

namespace prefs {

// --- General -------------------------------------------------------------
// Segment 0 "Mil", 1 "Millimeter".
int unitsIndex(const UserConfig& config);
void setUnitsIndex(UserConfig& config, int index);
// The autosave slider: whole minutes, at least 1.
int autosaveMinutesShown(int intervalSeconds);
// The slider's format: "every minute" for 1, else "every %d min".
const char* autosaveSliderFormat(int minutes);
// Stores the switch / the interval (minutes x 60) in the configuration and
// in the document manager's autosave timer (when given), and saves.
void setAutosaveEnabled(UserConfig& config, DocumentManager* documents, bool on);
void setAutosaveMinutes(UserConfig& config, DocumentManager* documents, int minutes);

// --- Editing -------------------------------------------------------------
inline constexpr std::array<float, 3> kRotationSteps{15.0f, 45.0f, 90.0f};
// The segment within 0.01 degrees of the stored step, or -1.
int rotationSegment(float degrees);
void setRotationSegment(UserConfig& config, int segment);
// Stores the width clamped to 0.1 .. 200 mils and saves.
void setDefaultTraceWidth(UserConfig& config, float mils);

// --- Grid & Snap ---------------------------------------------------------
inline constexpr int kActionToggleGrid = 15;
inline constexpr int kActionToggleCrosshair = 17;
// "%g mil" of the mils, or "%.3g mm" of mils / 39.37008.
std::string gridStepLabel(float mils, bool milUnits);
bool isGridPreset(float mils, bool milUnits);
// The combo's preview: the label, with "  (custom)" when no preset lies
// within 0.01 mil.
std::string gridStepPreview(float mils, bool milUnits);
float customStepShown(float mils, bool milUnits);
float customStepToMils(float shown, bool milUnits);
// "Shortcut: " and the chord text of the action's binding.
std::string shortcutHint(const KeyBindings& bindings, int action);

// --- Appearance ----------------------------------------------------------
// Segment 0 light, 1 dark (also for unknown values), 2 auto.
int themeIndex(const std::string& appTheme);
const char* themeValue(int index);
// Segment 0 auto (also unknown values), 1 paper, 2 dark.
int canvasThemeIndex(const std::string& canvasTheme);
const char* canvasThemeValue(int index);

struct AccentPreset {
    const char* name;
    std::uint8_t r, g, b;
};
const std::array<AccentPreset, 8>& accentPresets();
// Dear ImGui's packing: red in the low byte, alpha in the high byte.
std::uint32_t packColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
// The accent in force: the stored colour, or the default blue for 0.
std::uint32_t effectiveAccent(std::uint32_t stored);
// The preset whose colour equals the accent in force, or -1.
int currentAccentSwatch(std::uint32_t stored);
// What a swatch stores: 0 for "Blue (default)", else its packed colour.
std::uint32_t accentValueForSwatch(int index);
// The custom colour button's tooltip.
const char* customAccentTooltip(std::uint32_t stored);

inline constexpr std::array<float, 3> kIconPresets{0.85f, 1.0f, 1.25f};
// The icon preset within 0.01 of the scale, or -1.
int iconPresetIndex(float scale);
// The slider's value: the scale x 100 to the nearest whole number.
int iconSliderValue(float scale);
// The font combo's preview: the table label of the family, else
// "Custom file...".
std::string fontPreviewLabel(const std::string& family, const std::vector<InterfaceFont>& table);
// Columns of the agent figure gallery (at least 1).
int galleryColumns(float availableWidth, float itemSpacing, float cellWidth);

// --- Workspace -----------------------------------------------------------
// "Saved when you quit", or "<w> x <h>" with "  (maximized)".
std::string windowRowText(const UserConfig& config);

// --- Simulation ----------------------------------------------------------
inline constexpr std::array<const char*, 4> kAnalysisNames{"Transient", "AC Sweep", "DC Sweep", "Operating Point"};
inline constexpr std::array<const char*, 4> kTimeUnits{"s", "ms", "us", "ns"};
int clampChoice(int stored);  // 0..3
// Each stores in the configuration and the simulation defaults, and saves.
void setDefaultAnalysis(UserConfig& config, int index);
void setStopTime(UserConfig& config, float value);  // negative -> 0
void setStopTimeUnit(UserConfig& config, int unit);
void setTimeStep(UserConfig& config, float value);
void setTimeStepUnit(UserConfig& config, int unit);

struct EngineRow {
    int engineId;
    const char* name;
    std::string UserConfig::*path;
};
const std::array<EngineRow, 3>& engineRows();
// Copies the configuration's paths into the page's buffers once per opening.
void loadEnginePaths(PreferencesState& state, const UserConfig& config);
// At start-up: the simulation defaults, the engine paths and the selected
// engine as the configuration holds them.
void applySimulationSettings(const UserConfig& config);
// The row's buffer into its configuration key and the engines' path
// override. Not saved here: the window saves when it closes.
void storeEnginePath(PreferencesState& state, int row, UserConfig& config);

// --- Libraries -----------------------------------------------------------
// "%zu source%s  ·  %d symbol%s".
std::string loadedText(std::size_t sources, int symbols);
struct SourceLook {
    unsigned icon;
    std::string pill;
};
SourceLook sourceLook(const LibrarySource& source);
std::string symbolCountTooltip(int count);

} // namespace prefs
