#include "app/PreferencePages.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "account/UserConfig.hpp"
#include "core/KeyBindings.hpp"
#include "uikit/WidgetMath.hpp"
#include "documents/DocumentManager.hpp"
#include "simulation/SimEngines.hpp"

namespace prefs {

namespace {

std::string format(const char* fmt, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

} // namespace

// --- General -------------------------------------------------------------

int unitsIndex(const UserConfig& config) { return config.useMilUnit ? 0 : 1; }

void setUnitsIndex(UserConfig& config, int index) {
    config.useMilUnit = index == 0;
    config.save();
}

int autosaveMinutesShown(int intervalSeconds) { return std::max(1, intervalSeconds / 60); }

const char* autosaveSliderFormat(int minutes) { return minutes == 1 ? "every minute" : "every %d min"; }

void setAutosaveEnabled(UserConfig& config, DocumentManager* documents, bool on) {
    config.autoSaveEnabled = on;
    if (documents) documents->autosaveEnabled = on;
    config.save();
}

void setAutosaveMinutes(UserConfig& config, DocumentManager* documents, int minutes) {
    minutes = std::clamp(minutes, 1, 60);
    config.autoSaveIntervalSec = minutes * 60;
    if (documents) documents->autosaveIntervalSeconds = minutes * 60;
    config.save();
}

// --- Editing -------------------------------------------------------------

int rotationSegment(float degrees) {
    for (std::size_t i = 0; i < kRotationSteps.size(); ++i)
        if (std::fabs(degrees - kRotationSteps[i]) <= 0.01f) return static_cast<int>(i);
    return -1;
}

void setRotationSegment(UserConfig& config, int segment) {
    if (segment < 0 || segment >= static_cast<int>(kRotationSteps.size())) return;
    config.rotationStepDeg = kRotationSteps[static_cast<std::size_t>(segment)];
    config.save();
}

void setDefaultTraceWidth(UserConfig& config, float mils) {
    if (!std::isfinite(mils)) return;
    config.defaultTraceWidthMil = std::clamp(mils, 0.1f, 200.0f);
    config.save();
}

// --- Grid & Snap ---------------------------------------------------------

std::string gridStepLabel(float mils, bool milUnits) {
    return milUnits ? format("%g mil", mils) : format("%.3g mm", mils / kMilPerMm);
}

bool isGridPreset(float mils, bool milUnits) {
    for (float v : gridStepPresets(milUnits))
        if (std::fabs(v - mils) <= 0.01f) return true;
    return false;
}

std::string gridStepPreview(float mils, bool milUnits) {
    std::string text = gridStepLabel(mils, milUnits);
    if (!isGridPreset(mils, milUnits)) text += "  (custom)";
    return text;
}

float customStepShown(float mils, bool milUnits) { return milUnits ? mils : mils / kMilPerMm; }

float customStepToMils(float shown, bool milUnits) { return milUnits ? shown : shown * kMilPerMm; }

std::string shortcutHint(const KeyBindings& bindings, int action) {
    return "Shortcut: " + chordText(bindings.binding(action));
}

// --- Appearance ----------------------------------------------------------

int themeIndex(const std::string& appTheme) {
    if (appTheme == "light") return 0;
    if (appTheme == "auto") return 2;
    return 1;
}

const char* themeValue(int index) {
    switch (index) {
    case 0: return "light";
    case 2: return "auto";
    default: return "dark";
    }
}

int canvasThemeIndex(const std::string& canvasTheme) {
    if (canvasTheme == "paper") return 1;
    if (canvasTheme == "dark") return 2;
    return 0;
}

const char* canvasThemeValue(int index) {
    switch (index) {
    case 1: return "paper";
    case 2: return "dark";
    default: return "auto";
    }
}

const std::array<AccentPreset, 8>& accentPresets() {
    static const std::array<AccentPreset, 8> presets = {{
        {"Blue (default)", 66, 150, 250},
        {"Teal", 32, 178, 170},
        {"Green", 64, 186, 104},
        {"Purple", 146, 104, 230},
        {"Orange", 240, 140, 50},
        {"Red", 226, 76, 76},
        {"Pink", 230, 96, 170},
        {"Graphite", 140, 150, 165},
    }};
    return presets;
}

std::uint32_t packColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

std::uint32_t effectiveAccent(std::uint32_t stored) {
    if (stored != 0) return stored;
    const AccentPreset& d = accentPresets()[0];
    return packColour(d.r, d.g, d.b);
}

int currentAccentSwatch(std::uint32_t stored) {
    const std::uint32_t accent = effectiveAccent(stored);
    const auto& presets = accentPresets();
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (packColour(presets[i].r, presets[i].g, presets[i].b) == accent) return static_cast<int>(i);
    return -1;
}

std::uint32_t accentValueForSwatch(int index) {
    if (index <= 0 || index >= static_cast<int>(accentPresets().size())) return 0;
    const AccentPreset& p = accentPresets()[static_cast<std::size_t>(index)];
    return packColour(p.r, p.g, p.b);
}

const char* customAccentTooltip(std::uint32_t stored) {
    return currentAccentSwatch(stored) >= 0 ? "Custom color..." : "Custom color (in use)";
}

int iconPresetIndex(float scale) {
    for (std::size_t i = 0; i < kIconPresets.size(); ++i)
        if (std::fabs(scale - kIconPresets[i]) <= 0.01f) return static_cast<int>(i);
    return -1;
}

int iconSliderValue(float scale) { return static_cast<int>(std::lround(scale * 100.0f)); }

std::string fontPreviewLabel(const std::string& family, const std::vector<InterfaceFont>& table) {
    for (const InterfaceFont& f : table)
        if (f.id == family) return f.label;
    return "Custom file...";
}

int galleryColumns(float availableWidth, float itemSpacing, float cellWidth) {
    const float n = std::floor((availableWidth + 2.0f * itemSpacing) / (cellWidth + 2.0f * itemSpacing));
    return std::max(1, static_cast<int>(n));
}

// --- Workspace -----------------------------------------------------------

std::string windowRowText(const UserConfig& config) {
    if (config.windowX == -100000) return "Saved when you quit";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d x %d%s", config.windowW, config.windowH,
                  config.windowMaximized ? "  (maximized)" : "");
    return buf;
}

// --- Simulation ----------------------------------------------------------

int clampChoice(int stored) { return std::clamp(stored, 0, 3); }

void setDefaultAnalysis(UserConfig& config, int index) {
    index = clampChoice(index);
    config.simAnalysisType = index;
    simulationDefaults().analysisType = index;
    config.save();
}

void setStopTime(UserConfig& config, float value) {
    if (!std::isfinite(value)) return;
    value = std::max(0.0f, value);
    config.simStopTime = value;
    simulationDefaults().stopTime = value;
    config.save();
}

void setStopTimeUnit(UserConfig& config, int unit) {
    unit = clampChoice(unit);
    config.simStopTimeUnit = unit;
    simulationDefaults().stopTimeUnit = unit;
    config.save();
}

void setTimeStep(UserConfig& config, float value) {
    if (!std::isfinite(value)) return;
    value = std::max(0.0f, value);
    config.simTimeStep = value;
    simulationDefaults().timeStep = value;
    config.save();
}

void setTimeStepUnit(UserConfig& config, int unit) {
    unit = clampChoice(unit);
    config.simTimeStepUnit = unit;
    simulationDefaults().timeStepUnit = unit;
    config.save();
}

const std::array<EngineRow, 3>& engineRows() {
    static const std::array<EngineRow, 3> rows = {{
        {SimEngines::NgspiceCli, "ngspice (CLI)", &UserConfig::simEngineNgspiceCliPath},
        {SimEngines::Xyce, "Xyce", &UserConfig::simEngineXycePath},
        {SimEngines::LTspice, "LTspice", &UserConfig::simEngineLTspicePath},
    }};
    return rows;
}

void loadEnginePaths(PreferencesState& state, const UserConfig& config) {
    if (state.enginePathsLoaded) return;
    for (std::size_t i = 0; i < engineRows().size(); ++i) state.enginePaths[i] = config.*(engineRows()[i].path);
    state.enginePathsLoaded = true;
}

void applySimulationSettings(const UserConfig& config) {
    SimulationDefaults& d = simulationDefaults();
    d.analysisType = config.simAnalysisType;
    d.stopTime = config.simStopTime;
    d.stopTimeUnit = config.simStopTimeUnit;
    d.timeStep = config.simTimeStep;
    d.timeStepUnit = config.simTimeStepUnit;
    for (const EngineRow& row : engineRows()) SimEngines::setEnginePath(row.engineId, config.*(row.path));
    SimEngines::selectEngine(config.simSelectedEngine);
}

void storeEnginePath(PreferencesState& state, int row, UserConfig& config) {
    if (row < 0 || row >= static_cast<int>(engineRows().size())) return;
    const EngineRow& r = engineRows()[static_cast<std::size_t>(row)];
    const std::string& path = state.enginePaths[static_cast<std::size_t>(row)];
    config.*(r.path) = path;
    SimEngines::setEnginePath(r.engineId, path);
}

// --- Libraries -----------------------------------------------------------

std::string loadedText(std::size_t sources, int symbols) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%zu source%s  \xC2\xB7  %d symbol%s", sources, sources == 1 ? "" : "s", symbols,
                  symbols == 1 ? "" : "s");
    return buf;
}

SourceLook sourceLook(const LibrarySource& source) {
    switch (source.kind) {
    case 0: return {0xF07B, "Folder"};
    case 2: return {0xF1C9, source.memberFiles > 1 ? "Symbol files" : "Symbol file"};
    default:
        if (source.subKind == 1) return {0xF2DB, "Altium"};
        if (source.subKind == 2) return {0xF381, "Online"};
        return {0xF02D, "KiCad"};
    }
}

std::string symbolCountTooltip(int count) { return std::to_string(count) + (count == 1 ? " symbol" : " symbols"); }

} // namespace prefs
