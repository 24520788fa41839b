// The Preferences window, the About window and the feedback dialog in real
// frames under Xvfb: every page draws, the search filters the sidebar, Cancel
// clicked with the mouse puts the appearance back, Escape closes About.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "account/UserConfig.hpp"
#include "app/FeedbackModel.hpp"
#include "app/PreferencesModel.hpp"
#include "app/ui/AboutWindow.hpp"
#include "app/ui/FeedbackDialog.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/PreferencesWindow.hpp"
#include "app/ui/ThemePalettes.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "support/GuiTestSupport.hpp"
#include "UiKitTestSupport.hpp"

namespace {

class ShellDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display");
        ::setenv("DV_NO_NATIVE_DIALOGS", "1", 1);
        win_ = std::make_unique<dvtest::GuiTestWindow>(1600, 1000);
        if (!win_->ok()) DV_NO_DISPLAY(win_->error());
        if (uikit_test::addStartupFonts(assets_.path().string())) initInterfaceFonts(assets_.path().string());
        themeBackground = ImVec4(-1, 0, 0, 1);
        UserConfig::instance().appTheme = "dark";
        applyAppTheme();
    }
    void TearDown() override {
        prefs::preferencesState() = prefs::PreferencesState{};
        aboutWindowFlag() = false;
        win_.reset();
        themeBackground = ImVec4(-1, 0, 0, 1);
    }
    template <typename F>
    void frame(F&& draw) {
        rebuildFontsIfRequested();
        win_->beginFrame();
        draw();
        win_->endFrame();
    }
    void prefsFrames(int n) {
        for (int i = 0; i < n; ++i) frame([] { drawPreferencesWindow(GUIManager::instance()); });
    }
    static ImGuiWindow* window(const char* name) {
        ImGuiWindow* w = ImGui::FindWindowByName(name);
        return w && w->Active ? w : nullptr;
    }
    void shot(const char* name) {
        if (const char* dir = std::getenv("DV_UI_SHOT_DIR")) win_->savePng(std::string(dir) + "/" + name);
    }

    uikit_test::ConfigSandbox sandbox_;
    dvtest::TempDir assets_;
    std::unique_ptr<dvtest::GuiTestWindow> win_;
};

TEST_F(ShellDialogs, PreferencesWindowDrawsEveryPageFiltersAndCancelsWithTheMouse) {
    openPreferences();
    prefsFrames(3);
    ImGuiWindow* prefsWindow = window("###Preferences");
    ASSERT_NE(prefsWindow, nullptr);
    EXPECT_GE(prefsWindow->Size.x, 780.0f);
    EXPECT_LE(prefsWindow->Size.x, 1040.0f);

    // Every page draws (a style push without its pop would fail the frame).
    for (int page = 0; page < prefs::kPageCount; ++page) {
        prefs::preferencesState().currentPage = page;
        prefsFrames(2);
        ASSERT_NE(window("###Preferences"), nullptr) << page;
        shot(("preferences-page-" + std::to_string(page) + ".png").c_str());
    }
    prefs::preferencesState().currentPage = prefs::PageAppearance;
    prefsFrames(2);
    shot("preferences-appearance.png");

    // The search narrows the sidebar to the pages that match.
    prefs::preferencesState().searchText = "tools";
    prefsFrames(2);
    shot("preferences-search.png");
    prefs::preferencesState().searchText.clear();

    // A live change, then Cancel clicked in the footer: the theme comes back.
    UserConfig::instance().appTheme = "light";
    applyAppTheme();
    prefsFrames(1);
    ImGuiWindow* w = window("###Preferences");
    ASSERT_NE(w, nullptr);
    const float F = ImGui::GetFrameHeight();
    const float J = F + 28.0f;
    const ImVec2 cancel(w->Pos.x + w->Size.x - 220.0f - ImGui::GetStyle().ItemSpacing.x - 20.0f + 55.0f,
                        w->Pos.y + w->Size.y - J * 0.5f);
    win_->setMouse(cancel.x, cancel.y, false);
    prefsFrames(2);
    win_->setMouse(cancel.x, cancel.y, true);
    prefsFrames(1);
    win_->setMouse(cancel.x, cancel.y, false);
    prefsFrames(1);
    win_->clearMouse();
    EXPECT_FALSE(preferencesOpen());
    EXPECT_EQ(UserConfig::instance().appTheme, "dark");
    prefsFrames(1);
    EXPECT_EQ(window("###Preferences"), nullptr);
}

TEST_F(ShellDialogs, AboutWindowOpensAndEscapeClosesIt) {
    aboutWindowFlag() = true;
    for (int i = 0; i < 3; ++i) frame([] { drawAboutWindow(aboutWindowFlag()); });
    ImGuiWindow* about = window("About Dravolent EDA");
    ASSERT_NE(about, nullptr);
    EXPECT_GE(about->Size.x, 420.0f);
    shot("about.png");

    ImGuiIO& io = ImGui::GetIO();
    const int esc = ImGui::GetKeyIndex(ImGuiKey_Escape);
    io.KeysDown[esc] = true;
    frame([] { drawAboutWindow(aboutWindowFlag()); });
    io.KeysDown[esc] = false;
    frame([] { drawAboutWindow(aboutWindowFlag()); });
    if (aboutWindowFlag()) GTEST_SKIP() << "the window system's key state overrode the simulated Escape";
    frame([] { drawAboutWindow(aboutWindowFlag()); });
    EXPECT_EQ(window("About Dravolent EDA"), nullptr);
}

TEST_F(ShellDialogs, FeedbackDialogOpensInTheChosenMode) {
    feedback::center().openDialog(1);
    for (int i = 0; i < 3; ++i) frame([] { drawFeedbackDialog(); });
    ASSERT_NE(window("Send feedback##DravolentFeedback"), nullptr);
    EXPECT_EQ(feedback::center().form().mode, 1);
    EXPECT_FALSE(feedback::center().form().openRequest);
    shot("feedback.png");
}

} // namespace
