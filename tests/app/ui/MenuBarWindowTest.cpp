// The main menu bar drawn in a real window under Xvfb, in the light and the
// dark theme: every menu icon is a glyph of the fonts (never the
// missing-glyph mark), titles and caption are inked, and the File menu opens
// with its items. Screenshots go to DV_UI_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/FontFiles.hpp"
#include "app/MenuModel.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/GlyphFont.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/MainMenuBar.hpp"
#include "app/ui/MenuActions.hpp"
#include "app/ui/ThemePalettes.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"
#include "support/GuiTestSupport.hpp"
#include "UiKitTestSupport.hpp"

namespace {

constexpr int kW = 1600, kH = 520;

// Which pixels of a 22 x 22 box differ from the background colour by more
// than half the box's largest difference: the shape drawn there, whatever
// the contrast of its colours.
using Mask = std::vector<bool>;
Mask inkAt(const dvtest::GuiTestWindow& win, int x0, int y0, std::array<uint8_t, 4> bg) {
    std::vector<int> diff;
    int most = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            const auto p = win.pixel(x0 + x, y0 + y);
            diff.push_back(std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]));
            most = std::max(most, diff.back());
        }
    const int threshold = std::max(60, most / 2);
    Mask m;
    for (int d : diff) m.push_back(d > threshold);
    return m;
}
int inked(const Mask& m) { return static_cast<int>(std::count(m.begin(), m.end(), true)); }

void shot(const dvtest::GuiTestWindow& win, const std::string& name) {
    if (const char* dir = std::getenv("DV_UI_SHOT_DIR")) win.savePng(std::string(dir) + "/" + name);
}

class MenuBarWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display");
        win_ = std::make_unique<dvtest::GuiTestWindow>(kW, kH);
        if (!win_->ok()) DV_NO_DISPLAY(win_->error());
        if (!uikit_test::addStartupFonts(assets_.path().string())) GTEST_SKIP() << "fonts-roboto is not installed";
        if (iconFontPath(assets_.path()).empty()) GTEST_SKIP() << "the icon font is not installed";
        UserConfig::instance().appTheme = GetParam();
        themeBackground = ImVec4(-1, 0, 0, 1);
        initInterfaceFonts(assets_.path().string());
        applyAppTheme();
        KeyBindings::instance().resetToDefaults();
        GUIManager::instance().documents().newSchematic();
        GUIManager::instance().documents().activeDocument()->displayName = "top.schxml";
    }
    void TearDown() override {
        if (win_ && win_->ok()) {
            GUIManager::instance().documents().closeWorkspace(true);
            forgetGlyphFonts(ImGui::GetIO().Fonts);
        }
        win_.reset();
        themeBackground = ImVec4(-1, 0, 0, 1);
    }
    // One frame of the bar, plus the missing-glyph mark in a window below it.
    void frame() {
        rebuildFontsIfRequested();
        win_->beginFrame();
        drawMainMenuBar(GUIManager::instance());
        ImGui::SetNextWindowPos(ImVec2(0, 300));
        ImGui::SetNextWindowSize(ImVec2(200, 200));
        ImGui::Begin("mark", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ImGui::SetCursorScreenPos(ImVec2(40, 400));
        markPos_ = ImGui::GetCursorScreenPos();
        const ImWchar fallback = ImGui::GetFont()->FallbackChar;
        ImGui::TextUnformatted(iconUtf8(fallback).c_str());
        ImGui::SetCursorScreenPos(ImVec2(100, 400));
        ImGui::TextUnformatted(iconUtf8(0xE004).c_str());  // a code point no font holds
        ImGui::End();
        win_->endFrame();
    }
    // True when the box at (x, y), at any offset up to 3 pixels, matches the
    // missing-glyph mark.
    bool looksLikeMark(int x, int y, std::array<uint8_t, 4> bg) {
        const auto markBg = win_->pixel(static_cast<int>(markPos_.x) - 4, static_cast<int>(markPos_.y) - 4);
        const Mask mark = inkAt(*win_, static_cast<int>(markPos_.x) - 2, static_cast<int>(markPos_.y) - 2, markBg);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (inkAt(*win_, x + dx, y + dy, bg) == mark) return true;
        return false;
    }

    uikit_test::ConfigSandbox sandbox_;
    dvtest::TempDir assets_;
    std::unique_ptr<dvtest::GuiTestWindow> win_;
    ImVec2 markPos_;
};

} // namespace

TEST_P(MenuBarWindow, IconsAndTextAreDrawnNotTheMissingGlyphMark) {
    for (int i = 0; i < 3; ++i) frame();
    shot(*win_, std::string("menubar-") + GetParam() + ".png");
    const MenuBarFrame& bar = lastMenuBarFrame();
    ASSERT_TRUE(bar.barOpen);
    ASSERT_GE(bar.menuLabels.size(), 7u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar.menuLabels[i], menuTitles()[i].icon + menuTitles()[i].title);

    // The test's own check: a code point without a glyph does show the mark.
    {
        const auto bg = win_->pixel(96, 396);
        const Mask mark = inkAt(*win_, static_cast<int>(markPos_.x) - 2, static_cast<int>(markPos_.y) - 2,
                                win_->pixel(static_cast<int>(markPos_.x) - 4, static_cast<int>(markPos_.y) - 4));
        EXPECT_GT(inked(mark), 8);
        EXPECT_EQ(inkAt(*win_, 98, 398, bg), mark);
    }

    // Every icon any menu entry uses is a glyph of the interface font.
    const ImFont* font = ImGui::GetFont();
    MenuState all;
    all.documentActive = all.schematicActive = true;
    all.autoWireRunning = true;
    const KeyBindings& kb = KeyBindings::instance();
    for (const MenuDef& m : {buildFileMenu(all, kb), buildEditMenu(all, kb), buildViewMenu(all, kb),
                             buildToolsMenu(all, kb)})
        for (const MenuEntry* e : flattenMenu(m)) {
            if (e->icon.empty()) continue;
            unsigned int cp = 0;
            ImTextCharFromUtf8(&cp, e->icon.c_str(), nullptr);
            EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr) << e->text;
        }
    for (unsigned cp : {0xF2BD, 0xF2D1, 0xF2D0, 0xF2D2, 0xF00D, 0xF071, 0xF06A, 0xF058})
        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr) << std::hex << cp;

    // The icons of the bar's own titles and of the window buttons are inked
    // shapes that are not the mark; the title text after them is inked too.
    const ImGuiStyle& style = ImGui::GetStyle();
    const auto bg = win_->pixel(static_cast<int>(bar.barX + bar.barWidth / 2), 1);
    const int textY = static_cast<int>(bar.barY + (bar.barHeight - ImGui::GetFontSize()) / 2) - 2;
    for (int i = 0; i < 4; ++i) {
        const int x = static_cast<int>(bar.barX + bar.menuX[i] + std::floor(style.ItemSpacing.x * 0.5f)) - 2;
        const Mask icon = inkAt(*win_, x, textY, bg);
        EXPECT_GT(inked(icon), 12) << bar.menuLabels[i];
        EXPECT_FALSE(looksLikeMark(x, textY, bg)) << bar.menuLabels[i];
        const Mask text = inkAt(*win_, x + 22, textY, bg);
        EXPECT_GT(inked(text), 8) << bar.menuLabels[i];
    }
    for (int b = 0; b < 3; ++b) {
        const int x = static_cast<int>(bar.barX + bar.buttonsX + b * kWindowButtonWidth + kWindowButtonWidth / 2) - 11;
        EXPECT_GT(inked(inkAt(*win_, x, textY, bg)), 6) << "window button " << b;
        EXPECT_FALSE(looksLikeMark(x, textY, bg)) << "window button " << b;
    }
    // The caption: product name centred, the document's name after the menus.
    EXPECT_TRUE(bar.caption.productShown);
    EXPECT_TRUE(bar.caption.documentShown);
    EXPECT_GT(inked(inkAt(*win_, static_cast<int>(bar.barX + bar.caption.productX), textY, bg)), 8);
    EXPECT_GT(inked(inkAt(*win_, static_cast<int>(bar.barX + bar.caption.documentX), textY, bg)), 8);
    EXPECT_EQ(bar.accountLabel, iconUtf8(0xF2BD) + "  " + GUIManager::instance().accountDisplayName());
}

TEST_P(MenuBarWindow, FileMenuOpensWithItsIconItems) {
    for (int i = 0; i < 2; ++i) frame();
    const MenuBarFrame bar = lastMenuBarFrame();
    // Click the File title.
    const float fx = bar.barX + bar.menuX[0] + 20, fy = bar.barY + bar.barHeight / 2;
    win_->setMouse(fx, fy, true);
    frame();
    win_->setMouse(fx, fy, false);
    frame();
    win_->setMouse(900, 450, false);  // rest away from the menu (no submenu opens)
    frame();
    frame();
    shot(*win_, std::string("menubar-file-") + GetParam() + ".png");
    // The File menu lies below the title: a column of icons left of the texts.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_FALSE(g.OpenPopupStack.empty()) << "the File menu did not open";
    const ImGuiWindow* popup = g.OpenPopupStack.front().Window;
    ASSERT_NE(popup, nullptr);
    EXPECT_GT(popup->Size.y, 10 * ImGui::GetFontSize()) << "every File item is listed";
    const auto popupBg = win_->pixel(static_cast<int>(popup->Pos.x + popup->Size.x - 4),
                                     static_cast<int>(popup->Pos.y + popup->Size.y - 4));
    int iconsInked = 0;
    for (float y = popup->Pos.y + 8; y < popup->Pos.y + popup->Size.y - 24; y += ImGui::GetFrameHeight())
        if (inked(inkAt(*win_, static_cast<int>(popup->Pos.x + 6), static_cast<int>(y), popupBg)) > 12) ++iconsInked;
    EXPECT_GE(iconsInked, 10);
    win_->clearMouse();
}

TEST_P(MenuBarWindow, OpenMenusHideTheBusyPanelUnderThem) {
    // A panel of one-pixel stripes, red and green by turns, fills the window
    // under the bar (it takes no input). Whatever shows through an open menu
    // changes its pixels from one row to the next.
    auto busyFrame = [&] {
        rebuildFontsIfRequested();
        win_->beginFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kW, kH));
        ImGui::Begin("busy", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        for (int y = 0; y < kH; ++y)
            dl->AddRectFilled(ImVec2(0, static_cast<float>(y)), ImVec2(kW, static_cast<float>(y + 1)),
                              y % 2 ? IM_COL32(255, 0, 0, 255) : IM_COL32(0, 255, 0, 255));
        ImGui::End();
        drawMainMenuBar(GUIManager::instance());
        win_->endFrame();
    };
    for (int i = 0; i < 2; ++i) busyFrame();
    const MenuBarFrame bar = lastMenuBarFrame();
    for (int menu = 0; menu < 4; ++menu) {
        SCOPED_TRACE(bar.menuLabels[static_cast<std::size_t>(menu)]);
        const float x = bar.barX + bar.menuX[static_cast<std::size_t>(menu)] + 20, y = bar.barY + bar.barHeight / 2;
        win_->setMouse(x, y, true);
        busyFrame();
        win_->setMouse(x, y, false);
        busyFrame();
        win_->setMouse(kW - 10, kH - 10, false);  // rest off the menu: no item is highlighted
        busyFrame();
        busyFrame();
        ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_EQ(g.OpenPopupStack.Size, 1) << "the menu did not open";
        const ImGuiWindow* popup = g.OpenPopupStack.front().Window;
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(popup->Size.y, 40.0f);
        // Down the menu's right margin (no text there), neighbouring rows lie
        // over different stripes: they may differ only where the menu draws
        // a separator.
        const int column = static_cast<int>(popup->Pos.x + popup->Size.x) - 4;
        int pairs = 0, differing = 0;
        for (int row = static_cast<int>(popup->Pos.y) + 3; row + 1 < static_cast<int>(popup->Pos.y + popup->Size.y) - 3;
             ++row, ++pairs)
            if (win_->pixel(column, row) != win_->pixel(column, row + 1)) ++differing;
        EXPECT_LT(differing, pairs / 8) << differing << " of " << pairs << " neighbouring rows differ";
        // The margin shows the theme's popup colour itself, not a blend.
        const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_PopupBg];
        EXPECT_FLOAT_EQ(bg.w, 1.0f);
        const auto px = win_->pixel(column, static_cast<int>(popup->Pos.y + popup->Size.y) - 6);
        EXPECT_NEAR(px[0], bg.x * 255.0f, 2.0f);
        EXPECT_NEAR(px[1], bg.y * 255.0f, 2.0f);
        EXPECT_NEAR(px[2], bg.z * 255.0f, 2.0f);
        shot(*win_, std::string("menubar-opaque-") + std::to_string(menu) + "-" + GetParam() + ".png");
        ImGui::ClosePopupToLevel(0, false);
        busyFrame();
    }
    win_->clearMouse();
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuBarWindow, ::testing::Values("light", "dark"));
