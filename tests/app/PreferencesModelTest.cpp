#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/UserConfig.hpp"
#include "app/PreferencesModel.hpp"

using namespace prefs;

namespace {

std::vector<std::string> labelsFor(const std::string& search) {
    std::vector<std::string> out;
    for (int id : visiblePages(search)) out.push_back(preferencePages()[static_cast<std::size_t>(id)].label);
    return out;
}

TEST(PreferencesSearch, FiltersByLabelKeywordsAndGroup) {
    EXPECT_EQ(labelsFor("grid"), (std::vector<std::string>{"Grid & Snap"}));
    EXPECT_EQ(labelsFor("GRID"), labelsFor("grid"));
    EXPECT_EQ(labelsFor("mil"), (std::vector<std::string>{"General"}));  // keyword "mil"
    EXPECT_EQ(labelsFor("tools"), (std::vector<std::string>{"Simulation", "Libraries", "3D Viewer", "AI Assistant",
                                                            "Part Sources", "Updates"}));
    EXPECT_TRUE(labelsFor("xyz").empty());
    EXPECT_EQ(noMatchText("xyz"), "Nothing matches \"xyz\".");
    EXPECT_EQ(visiblePages("").size(), 12u);
    // The whole text is one needle: "grid snap" is not split into words.
    EXPECT_EQ(labelsFor("grid snap"), (std::vector<std::string>{"Grid & Snap"}));
    EXPECT_TRUE(labelsFor("snap grid").empty());
}

TEST(PreferencesSearch, PageTableIsInSidebarOrderWithItsGroups) {
    const auto& pages = preferencePages();
    for (int i = 0; i < kPageCount; ++i) EXPECT_EQ(pages[static_cast<std::size_t>(i)].id, i);
    EXPECT_STREQ(pages[PageKeyboardShortcuts].label, "Keyboard Shortcuts");
    EXPECT_STREQ(pages[PageUpdates].subtitle, "");
    EXPECT_EQ(pages[PageAiAssistant].icon, 0xE000u);
    EXPECT_EQ(glyph(0xF013), "\xEF\x80\x93");
    EXPECT_EQ(glyph(0xE000), "\xEE\x80\x80");
}

TEST(PreferencesKeyboard, ArrowsMoveWithinTheVisiblePages) {
    const std::vector<int> visible = visiblePages("tools");  // 6 .. 11
    EXPECT_EQ(stepSelection(visible, PageGeneral, +1), 6);  // hidden selection -> first visible
    EXPECT_EQ(stepSelection(visible, PageGeneral, -1), 6);
    EXPECT_EQ(stepSelection(visible, 6, +1), 7);
    EXPECT_EQ(stepSelection(visible, 6, -1), 6);    // no wrap at the top
    EXPECT_EQ(stepSelection(visible, 11, +1), 11);  // nor at the bottom
    EXPECT_EQ(stepSelection({}, 3, +1), 3);
}

TEST(PreferencesKeyboard, EscapeCancelsExceptWhileRecordingShortcuts) {
    EXPECT_TRUE(escapeCancels(true, false, PageGeneral));
    EXPECT_FALSE(escapeCancels(true, false, PageKeyboardShortcuts));
    EXPECT_FALSE(escapeCancels(true, true, PageGeneral));
    EXPECT_FALSE(escapeCancels(false, false, PageGeneral));
}

struct EffectLog {
    int fontRebuilds = 0, themes = 0, saves = 0;
    std::vector<bool> viewports;
    std::vector<View3D::Appearance> looks;
    std::vector<std::string> keys;
    PreferenceEffects effects() {
        PreferenceEffects e;
        e.requestFontRebuild = [this] { ++fontRebuilds; };
        e.applyTheme = [this] { ++themes; };
        e.applyViewports = [this](bool on) { viewports.push_back(on); };
        e.restore3d = [this](const View3D::Appearance& a) { looks.push_back(a); };
        e.commitAiKey = [this](const std::string& k) { keys.push_back(k); };
        e.saveConfig = [this] { ++saves; };
        return e;
    }
};

TEST(PreferencesLifecycle, CancelPutsBackExactlyTheSnapshotAndKeepsTheRest) {
    UserConfig config;
    config.appTheme = "light";
    config.uiFontFamily = "roboto";
    config.uiAccent = 0x11223344;
    config.multiMonitor = false;
    View3D::Appearance look;
    look.pin1 = true;

    PreferencesState state;
    openPreferences(state, config, look);
    ASSERT_TRUE(state.open);
    EXPECT_TRUE(state.focusRequested);

    // Edits of snapshotted and non-snapshotted settings.
    config.appTheme = "dark";
    config.uiFontSize = 24;
    config.uiAccent = 0;
    config.useMilUnit = false;
    config.schCanvasTheme = "paper";
    config.multiMonitor = true;
    config.velkanoStyle = "pixel";
    config.rotationStepDeg = 45;
    config.autoSaveIntervalSec = 120;

    EffectLog log;
    closePreferences(state, CloseRequest::Cancel, config, log.effects());
    EXPECT_FALSE(state.open);
    EXPECT_FALSE(state.snapshot.has_value());
    EXPECT_EQ(config.appTheme, "light");
    EXPECT_EQ(config.uiFontSize, 18.0f);
    EXPECT_EQ(config.uiAccent, 0x11223344u);
    EXPECT_TRUE(config.useMilUnit);
    EXPECT_EQ(config.schCanvasTheme, "auto");
    EXPECT_FALSE(config.multiMonitor);
    EXPECT_EQ(config.velkanoStyle, "smooth");
    EXPECT_EQ(config.rotationStepDeg, 45.0f);  // not in the snapshot: kept
    EXPECT_EQ(config.autoSaveIntervalSec, 120);
    // Only the font size changed among the font settings: no rebuild.
    EXPECT_EQ(log.fontRebuilds, 0);
    EXPECT_EQ(log.themes, 1);
    EXPECT_EQ(log.viewports, std::vector<bool>{false});
    ASSERT_EQ(log.looks.size(), 1u);
    EXPECT_EQ(log.looks[0], look);
    EXPECT_EQ(log.saves, 1);
    EXPECT_TRUE(log.keys.empty());
}

TEST(PreferencesLifecycle, FontFamilyFileOrIconScaleChangesAskForAFontRebuild) {
    for (int which = 0; which < 3; ++which) {
        UserConfig config;
        PreferencesState state;
        openPreferences(state, config, {});
        if (which == 0) config.uiFontFamily = "consolas";
        if (which == 1) config.uiFontPath = "/tmp/x.ttf";
        if (which == 2) config.uiIconScale = 1.25f;
        EffectLog log;
        closePreferences(state, CloseRequest::PlatformClosed, config, log.effects());
        EXPECT_EQ(log.fontRebuilds, 1) << which;
        EXPECT_EQ(config.uiFontFamily, "roboto");
        EXPECT_EQ(config.uiFontPath, "");
        EXPECT_EQ(config.uiIconScale, 1.0f);
    }
}

TEST(PreferencesLifecycle, OkKeepsChangesAndCommitsTheAiKeyOnlyWhenItsPageWasShown) {
    UserConfig config;
    PreferencesState state;
    openPreferences(state, config, {});
    config.appTheme = "light";
    state.aiKeyBuffer = "sk-typed";
    EffectLog log;
    closePreferences(state, CloseRequest::Ok, config, log.effects());
    EXPECT_EQ(config.appTheme, "light");
    EXPECT_TRUE(log.keys.empty());
    EXPECT_EQ(log.saves, 1);
    EXPECT_TRUE(state.aiKeyBuffer.empty());

    openPreferences(state, config, {});
    state.aiPageVisited = true;
    state.aiKeyBuffer = "sk-new";
    closePreferences(state, CloseRequest::Ok, config, log.effects());
    EXPECT_EQ(log.keys, std::vector<std::string>{"sk-new"});
    EXPECT_TRUE(state.aiKeyBuffer.empty());  // the key does not linger in the window's buffer
}

TEST(PreferencesLifecycle, OpeningAgainKeepsTheFirstSnapshot) {
    UserConfig config;
    config.appTheme = "light";
    PreferencesState state;
    state.currentPage = PageGridSnap;
    openPreferences(state, config, {});
    EXPECT_EQ(state.currentPage, PageGridSnap);  // reopens on the page last shown
    config.appTheme = "dark";
    state.searchText = "ai";
    state.focusRequested = false;
    openPreferencesOnAiPage(state, config, {});
    EXPECT_EQ(state.currentPage, PageAiAssistant);
    EXPECT_EQ(state.searchText, "ai");  // not reset: the window was open
    EXPECT_FALSE(state.focusRequested);
    ASSERT_TRUE(state.snapshot);
    EXPECT_EQ(state.snapshot->appTheme, "light");
}

TEST(PreferencesLifecycle, OpenAtSelectsByLabelOnlyForTextsLongerThanTwo) {
    UserConfig config;
    PreferencesState state;
    openPreferencesAt(state, config, {}, "Part Sources");
    EXPECT_EQ(state.currentPage, PagePartSources);
    state.open = false;
    openPreferencesAt(state, config, {}, "Up");
    EXPECT_EQ(state.currentPage, PagePartSources);
    openPreferencesAt(state, config, {}, "upd");
    EXPECT_EQ(state.currentPage, PageUpdates);
    EXPECT_FALSE(pageForText("nothing like it").has_value());
}

} // namespace
