#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "account/SecretStore.hpp"
#include "account/Telemetry.hpp"
#include "account/UserConfig.hpp"
#include "core/KeyBindings.hpp"
#include "app/PreferencesModel.hpp"
#include "app/PreferencePages.hpp"
#include "documents/DocumentManager.hpp"
#include "mechanical/View3DAppearance.hpp"
#include "platform/Process.hpp"
#include "simulation/SimEngines.hpp"
#include "support/TestSupport.hpp"

using namespace prefs;

namespace {

// Points the user's data folder (and with it user_config.json) at a fresh
// temporary folder for the test.
class ConfigFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    }
    void TearDown() override {
        if (old_) ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    // The configuration as the next start reads it.
    static std::unique_ptr<UserConfig> reread() {
        auto c = std::make_unique<UserConfig>();
        c->load();
        return c;
    }
    dvtest::TempDir dir_;
    std::optional<std::string> old_;
};

using GeneralAndEditingPages = ConfigFolder;

TEST_F(GeneralAndEditingPages, UnitsAutosaveRotationAndTraceWidthPersist) {
    UserConfig config;
    DocumentManager documents;
    setUnitsIndex(config, 1);
    setAutosaveEnabled(config, &documents, false);
    setAutosaveMinutes(config, &documents, 2);
    setRotationSegment(config, 0);
    setDefaultTraceWidth(config, 500.0f);

    EXPECT_FALSE(documents.autosaveEnabled);  // the live timer follows
    EXPECT_EQ(documents.autosaveIntervalSeconds, 120);
    auto saved = reread();
    EXPECT_FALSE(saved->useMilUnit);
    EXPECT_FALSE(saved->autoSaveEnabled);
    EXPECT_EQ(saved->autoSaveIntervalSec, 120);
    EXPECT_EQ(saved->rotationStepDeg, 15.0f);
    EXPECT_EQ(saved->defaultTraceWidthMil, 200.0f);

    setDefaultTraceWidth(config, 0.05f);
    EXPECT_EQ(reread()->defaultTraceWidthMil, 0.1f);
}

TEST(GeneralPage, AutosaveSliderShowsWholeMinutes) {
    struct Case {
        int seconds, minutes;
        const char* format;
    } cases[] = {{90, 1, "every minute"}, {30, 1, "every minute"}, {600, 10, "every %d min"}, {0, 1, "every minute"}};
    for (const Case& c : cases) {
        EXPECT_EQ(autosaveMinutesShown(c.seconds), c.minutes) << c.seconds;
        EXPECT_STREQ(autosaveSliderFormat(autosaveMinutesShown(c.seconds)), c.format) << c.seconds;
    }
}

TEST(EditingPage, RotationSegmentOnlyForTheThreeSteps) {
    EXPECT_EQ(rotationSegment(15.0f), 0);
    EXPECT_EQ(rotationSegment(45.005f), 1);
    EXPECT_EQ(rotationSegment(90.0f), 2);
    EXPECT_EQ(rotationSegment(30.0f), -1);  // kept, but no segment highlighted
}

TEST(GridSnapPage, StepTextsInBothUnits) {
    EXPECT_EQ(gridStepPreview(25.0f, true), "25 mil");
    EXPECT_EQ(gridStepPreview(25.0f, false), "0.635 mm  (custom)");
    const float typed = customStepToMils(0.5f, false);
    EXPECT_NEAR(typed, 19.685f, 0.001f);
    EXPECT_EQ(gridStepPreview(typed, false), "0.5 mm");
    EXPECT_NEAR(customStepShown(typed, false), 0.5f, 1e-5f);
    EXPECT_EQ(gridStepLabel(2.5f, true), "2.5 mil");
}

TEST(GridSnapPage, ShortcutHintNamesTheChordOrNone) {
    KeyBindings bindings;
    bindings.resetToDefaults();
    bindings.setBinding(kActionToggleGrid, KeyChord{});
    EXPECT_EQ(shortcutHint(bindings, kActionToggleGrid), "Shortcut: None");
    KeyChord chord;
    chord.key = 'G';
    chord.ctrl = true;
    bindings.setBinding(kActionToggleCrosshair, chord);
    EXPECT_EQ(shortcutHint(bindings, kActionToggleCrosshair), "Shortcut: " + chordText(chord));
}

TEST(AppearancePage, ThemeAndCanvasSelectorsMapBothWays) {
    EXPECT_EQ(themeIndex("light"), 0);
    EXPECT_EQ(themeIndex("auto"), 2);
    EXPECT_EQ(themeIndex("purple"), 1);  // unknown shows Dark
    EXPECT_STREQ(themeValue(2), "auto");
    EXPECT_EQ(canvasThemeIndex("paper"), 1);
    EXPECT_EQ(canvasThemeIndex(""), 0);
    EXPECT_STREQ(canvasThemeValue(2), "dark");
}

TEST(AppearancePage, AccentSwatchesAndCustomColour) {
    EXPECT_EQ(currentAccentSwatch(0), 0);  // stored 0 is the default blue
    EXPECT_EQ(accentValueForSwatch(0), 0u);
    const std::uint32_t teal = packColour(32, 178, 170);
    EXPECT_EQ(accentValueForSwatch(1), teal);
    EXPECT_EQ(teal, 0xFFAAB220u);
    // A hand-picked colour equal to a preset highlights that preset.
    EXPECT_EQ(currentAccentSwatch(packColour(230, 96, 170)), 6);
    EXPECT_STREQ(customAccentTooltip(packColour(230, 96, 170)), "Custom color...");
    EXPECT_EQ(currentAccentSwatch(packColour(1, 2, 3)), -1);
    EXPECT_STREQ(customAccentTooltip(packColour(1, 2, 3)), "Custom color (in use)");
    // Explicit default blue also highlights swatch 0.
    EXPECT_EQ(currentAccentSwatch(packColour(66, 150, 250)), 0);
}

TEST(AppearancePage, IconSizeFontLabelAndGallery) {
    EXPECT_EQ(iconPresetIndex(0.855f), 0);
    EXPECT_EQ(iconPresetIndex(1.1f), -1);
    EXPECT_EQ(iconSliderValue(1.254f), 125);
    std::vector<InterfaceFont> table{{"roboto", "Roboto", "/x"}, {"arial", "Arial", "/y"}};
    EXPECT_EQ(fontPreviewLabel("arial", table), "Arial");
    EXPECT_EQ(fontPreviewLabel("custom", table), "Custom file...");
    EXPECT_EQ(galleryColumns(50.0f, 8.0f, 72.0f), 1);  // narrower than a cell: one per line
    EXPECT_EQ(galleryColumns(4 * 88.0f - 16.0f, 8.0f, 72.0f), 4);
}

TEST(WorkspacePage, WindowRowText) {
    UserConfig config;
    EXPECT_EQ(windowRowText(config), "Saved when you quit");
    config.windowX = 10;
    config.windowW = 2560;
    config.windowH = 1440;
    config.windowMaximized = true;
    EXPECT_EQ(windowRowText(config), "2560 x 1440  (maximized)");
}

using SimulationPage = ConfigFolder;

TEST_F(SimulationPage, DefaultsPersistAndReachTheSimulationDefaults) {
    UserConfig config;
    EXPECT_EQ(clampChoice(7), 3);
    EXPECT_EQ(clampChoice(-1), 0);
    setDefaultAnalysis(config, 2);
    setStopTime(config, -5.0f);
    setStopTimeUnit(config, 3);
    setTimeStep(config, 2.5f);
    setTimeStepUnit(config, 0);
    EXPECT_EQ(simulationDefaults().analysisType, 2);
    EXPECT_EQ(simulationDefaults().stopTime, 0.0f);
    EXPECT_EQ(simulationDefaults().timeStepUnit, 0);
    auto saved = reread();
    EXPECT_EQ(saved->simAnalysisType, 2);
    EXPECT_EQ(saved->simStopTime, 0.0f);
    EXPECT_EQ(saved->simStopTimeUnit, 3);
    EXPECT_EQ(saved->simTimeStep, 2.5f);
    EXPECT_EQ(saved->simTimeStepUnit, 0);
}

TEST(SimulationStartup, ConfigurationReachesTheDefaultsAndTheEngines) {
    UserConfig config;
    config.simAnalysisType = 1;
    config.simStopTime = 7.5f;
    config.simTimeStepUnit = 3;
    config.simEngineNgspiceCliPath = "/opt/ngspice/bin/ngspice";
    config.simSelectedEngine = 2;
    applySimulationSettings(config);
    EXPECT_EQ(simulationDefaults().analysisType, 1);
    EXPECT_EQ(simulationDefaults().stopTime, 7.5f);
    EXPECT_EQ(simulationDefaults().timeStepUnit, 3);
    EXPECT_EQ(SimEngines::enginePath(SimEngines::NgspiceCli), "/opt/ngspice/bin/ngspice");
    EXPECT_EQ(SimEngines::selectedEngine(), 2);
    applySimulationSettings(UserConfig{});
    EXPECT_EQ(SimEngines::enginePath(SimEngines::NgspiceCli), "");
    EXPECT_EQ(SimEngines::selectedEngine(), 0);
}

TEST_F(SimulationPage, EnginePathsLoadOncePerOpeningAndReachTheEngines) {
    UserConfig config;
    config.simEngineXycePath = "/opt/xyce/bin/Xyce";
    PreferencesState state;
    loadEnginePaths(state, config);
    EXPECT_EQ(state.enginePaths[1], "/opt/xyce/bin/Xyce");
    config.simEngineXycePath = "changed elsewhere";
    loadEnginePaths(state, config);  // already loaded for this opening
    EXPECT_EQ(state.enginePaths[1], "/opt/xyce/bin/Xyce");

    const dvtest::TempDir bin;
    dvtest::writeFile(bin / "ltspice-wrapper", "#!/bin/sh\n");
    state.enginePaths[2] = (bin / "ltspice-wrapper").string();
    storeEnginePath(state, 2, config);
    EXPECT_EQ(config.simEngineLTspicePath, state.enginePaths[2]);
    EXPECT_EQ(SimEngines::enginePath(SimEngines::LTspice), state.enginePaths[2]);
    const auto found = SimEngines::backendFor(SimEngines::LTspice)->probe();
    EXPECT_TRUE(found.found);
    // Clearing the path forgets the cached answer at once.
    state.enginePaths[2].clear();
    storeEnginePath(state, 2, config);
    const auto cleared = SimEngines::backendFor(SimEngines::LTspice)->probe();
    EXPECT_EQ(cleared.found, platform::findExecutable("ltspice").has_value());
    EXPECT_EQ(cleared.detail.find("No program"), std::string::npos);
    // Stored but not saved: the window saves when it closes.
    EXPECT_EQ(reread()->simEngineLTspicePath, "");
}

TEST(LibrariesPage, LoadedTextAndSourcePills) {
    EXPECT_EQ(loadedText(1, 1), "1 source  \xC2\xB7  1 symbol");
    EXPECT_EQ(loadedText(0, 0), "0 sources  \xC2\xB7  0 symbols");
    LibrarySource files;
    files.kind = 2;
    files.memberFiles = 3;
    EXPECT_EQ(sourceLook(files).pill, "Symbol files");
    files.memberFiles = 1;
    EXPECT_EQ(sourceLook(files).pill, "Symbol file");
    LibrarySource lib;
    lib.kind = 1;
    lib.subKind = 1;
    EXPECT_EQ(sourceLook(lib).pill, "Altium");
    lib.subKind = 2;
    EXPECT_EQ(sourceLook(lib).pill, "Online");
    lib.subKind = 0;
    EXPECT_EQ(sourceLook(lib).pill, "KiCad");
    EXPECT_EQ(symbolCountTooltip(1), "1 symbol");
    EXPECT_EQ(symbolCountTooltip(4), "4 symbols");
}

TEST(LibrariesPage, SymbolCountSkipsUnits) {
    const std::string text =
        "(kicad_symbol_lib (version 20211014)\n"
        "  (symbol \"R\" (symbol \"R_0_1\") (symbol \"R_1_1\"))\n"
        "  (symbol \"LM358_2\" (symbol \"LM358_2_1_1\"))\n)";
    EXPECT_EQ(countKicadSymbols(text), 2);
}

TEST(Viewer3DPage, MaskPresetsFinishesAndHandPickedColours) {
    View3D::Appearance look;
    View3D::applyMaskPreset(look, 5);  // White
    EXPECT_EQ(View3D::currentMaskPreset(look), 5);
    EXPECT_LT(look.silk[0], 0.1f);  // near-black silkscreen
    View3D::applyMaskPreset(look, 0);  // Green
    EXPECT_GT(look.silk[0], 0.9f);
    look.mask[1] += 0.005f;  // off every preset
    EXPECT_EQ(View3D::currentMaskPreset(look), -1);
    View3D::applySurfaceFinish(look, 1);
    EXPECT_EQ(View3D::currentSurfaceFinish(look), 1);
    look.pad = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(View3D::currentSurfaceFinish(look), -1);
}

using Viewer3DConfig = ConfigFolder;

TEST_F(Viewer3DConfig, AppearanceRoundTripsThroughTheConfiguration) {
    UserConfig config;
    View3D::Appearance look;
    View3D::applyMaskPreset(look, 2);
    look.showFab = true;
    View3D::appearanceToConfig(look, config);
    EXPECT_EQ(config.view3dColors.size(), 12u);
    config.save();
    EXPECT_EQ(View3D::appearanceFromConfig(*reread()), look);
    config.view3dColors = {2.0f, -1.0f, 0.5f};  // not twelve: ignored
    EXPECT_EQ(View3D::appearanceFromConfig(config).mask, View3D::Appearance{}.mask);
    config.view3dColors.assign(12, 2.0f);  // clamped
    EXPECT_EQ(View3D::appearanceFromConfig(config).silk, (View3D::Rgb{1.0f, 1.0f, 1.0f}));
}

using UpdatesPage = ConfigFolder;

TEST_F(UpdatesPage, UsageStatisticsStayOffUntilChosenAndTheChoicePersists) {
    Telemetry::resetForTesting();
    UserConfig::instance().load();
    Telemetry::init();
    EXPECT_FALSE(Telemetry::isEnabled());
    Telemetry::track("before.consent", nlohmann::json::object());
    EXPECT_TRUE(Telemetry::queuedEventNames().empty());

    Telemetry::setConsent(true);
    EXPECT_TRUE(Telemetry::isEnabled());
    auto saved = reread();
    EXPECT_TRUE(saved->telemetryEnabled);

    Telemetry::setConsent(false);
    EXPECT_FALSE(reread()->telemetryEnabled);
    Telemetry::resetForTesting();
}

using AiKeyOnOk = ConfigFolder;

TEST_F(AiKeyOnOk, TheKeyTypedInThePreferencesGoesToTheSecretStoreNotTheFile) {
    SecretStore::useFolder(dir_.path() / "secrets");
    UserConfig config;
    PreferencesState state;
    openPreferences(state, config, {});
    state.aiPageVisited = true;
    state.aiKeyBuffer = "sk-or-v1-typed-in-preferences";
    PreferenceEffects effects;
    effects.commitAiKey = [&](const std::string& key) { config.setAiKey(key); };
    effects.saveConfig = [&] { config.save(); };
    closePreferences(state, CloseRequest::Ok, config, effects);

    const std::string file = dvtest::readFile(UserConfig::configFilePath());
    EXPECT_FALSE(file.empty());
    EXPECT_EQ(file.find("sk-or-v1-typed-in-preferences"), std::string::npos);
    EXPECT_EQ(SecretStore::get(SecretStore::kAiKey), "sk-or-v1-typed-in-preferences");
    EXPECT_EQ(reread()->key, "sk-or-v1-typed-in-preferences");
    SecretStore::useFolder({});
}

} // namespace
