// The interface kit drawn in a real window under Xvfb: icon glyphs and the
// AI glyph against the missing-glyph mark, and the shared widgets' pixels.
#include <gtest/gtest.h>

#include <imgui.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/FontFiles.hpp"
#include "app/ui/GlyphFont.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/PanelUtilities.hpp"
#include "app/ui/PillBadge.hpp"
#include "app/ui/ThemePalettes.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "support/GuiTestSupport.hpp"
#include "UiKitTestSupport.hpp"

namespace {

// A 24 x 24 black-and-white picture of what was drawn at a place.
using Mask = std::vector<bool>;
Mask maskAt(const dvtest::GuiTestWindow& win, ImVec2 topLeft) {
    Mask m;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const auto p = win.pixel(static_cast<int>(topLeft.x) + x, static_cast<int>(topLeft.y) + y);
            m.push_back(p[0] + p[1] + p[2] > 3 * 128);
        }
    return m;
}
std::string utf8(unsigned int c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}
int inked(const Mask& m) { return static_cast<int>(std::count(m.begin(), m.end(), true)); }

bool isAccent(std::array<uint8_t, 4> p, const ImVec4& accent) {
    return std::abs(p[0] - accent.x * 255) < 40 && std::abs(p[1] - accent.y * 255) < 40 &&
           std::abs(p[2] - accent.z * 255) < 40;
}

void shot(const dvtest::GuiTestWindow& win, const char* name) {
    if (const char* dir = std::getenv("DV_UI_SHOT_DIR")) win.savePng(std::string(dir) + "/" + name);
}

class KitWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display");
        win_ = std::make_unique<dvtest::GuiTestWindow>(900, 400);
        if (!win_->ok()) DV_NO_DISPLAY(win_->error());
        if (!uikit_test::addStartupFonts(assets_.path().string())) GTEST_SKIP() << "fonts-roboto is not installed";
        themeBackground = ImVec4(-1, 0, 0, 1);
        initInterfaceFonts(assets_.path().string());
        applyAppTheme();
    }
    void TearDown() override {
        if (win_ && win_->ok()) forgetGlyphFonts(ImGui::GetIO().Fonts);
        win_.reset();
        themeBackground = ImVec4(-1, 0, 0, 1);
    }
    template <typename F>
    void frame(F&& draw) {
        rebuildFontsIfRequested();
        win_->beginFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(900, 400));
        ImGui::Begin("kit", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        draw();
        ImGui::End();
        win_->endFrame();
    }

    uikit_test::ConfigSandbox sandbox_;
    dvtest::TempDir assets_;
    std::unique_ptr<dvtest::GuiTestWindow> win_;
};

} // namespace

TEST_F(KitWindow, IconsAndTheAiGlyphAreDrawnNotTheMissingGlyphMark) {
    const bool haveIcons = !iconFontPath(assets_.path()).empty();
    // The font's missing-glyph mark (U+FFFD or "?"), a code point no font
    // holds, the house icon U+F015, the gear U+F013 and the AI glyph U+E000.
    rebuildFontsIfRequested();
    const std::string mark = utf8(ImGui::GetIO().FontDefault ? ImGui::GetIO().FontDefault->FallbackChar
                                                             : ImGui::GetIO().Fonts->Fonts[0]->FallbackChar);
    const char* texts[] = {mark.c_str(), "\xEE\x80\x84", "\xEF\x80\x95", "\xEF\x80\x93", "\xEE\x80\x80"};
    ImVec2 at[5];
    for (int pass = 0; pass < 2; ++pass)
        frame([&] {
            for (int i = 0; i < 5; ++i) {
                ImGui::SetCursorScreenPos(ImVec2(40.0f + 60.0f * i, 40.0f));
                at[i] = ImGui::GetCursorScreenPos();
                ImGui::TextUnformatted(texts[i]);
            }
        });
    shot(*win_, "glyphs.png");
    Mask masks[5];
    for (int i = 0; i < 5; ++i) masks[i] = maskAt(*win_, ImVec2(at[i].x - 2, at[i].y - 2));
    EXPECT_GT(inked(masks[0]), 10);
    EXPECT_EQ(masks[1], masks[0]) << "a code point without a glyph shows the mark";
    if (haveIcons) {
        for (int i : {2, 3}) {
            EXPECT_NE(masks[i], masks[0]) << texts[i];
            EXPECT_GT(inked(masks[i]), inked(masks[0])) << "icons are solid shapes";
        }
        EXPECT_NE(masks[2], masks[3]);
    }
    EXPECT_NE(masks[4], masks[0]);
    // The AI glyph: the head's middle is inked, the eyes and the top-left corner are not.
    const ImFont* font = ImGui::GetIO().FontDefault;
    const ImFontGlyph* g = font->FindGlyphNoFallback(0xE000);
    ASSERT_NE(g, nullptr);
    const float size = g->X1 - g->X0;
    auto lit = [&](float u, float v) {
        const auto p = win_->pixel(static_cast<int>(at[4].x + g->X0 + u * size), static_cast<int>(at[4].y + g->Y0 + v * size));
        return p[0] > 200;
    };
    EXPECT_TRUE(lit(0.5f, 0.645f));
    EXPECT_TRUE(lit(0.645f, 0.09f) || lit(0.62f, 0.1f));  // antenna tip
    EXPECT_FALSE(lit(0.335f, 0.645f));
    EXPECT_FALSE(lit(0.665f, 0.645f));
    EXPECT_FALSE(lit(0.05f, 0.05f));
}

TEST_F(KitWindow, WidgetsDrawTheirColours) {
    bool on = true, off = false;
    int selected = 1;
    ImVec2 switchOn[2], switchOff[2], primary[2], pill, segment;
    const std::vector<std::string> labels{"Compact", "Comfortable", "Spacious"};
    for (int pass = 0; pass < 3; ++pass)
        frame([&] {
            toggleSwitch("##on", on);
            switchOn[0] = ImGui::GetItemRectMin();
            switchOn[1] = ImGui::GetItemRectMax();
            toggleSwitch("##off", off);
            switchOff[0] = ImGui::GetItemRectMin();
            switchOff[1] = ImGui::GetItemRectMax();
            primaryButton("Send");
            primary[0] = ImGui::GetItemRectMin();
            primary[1] = ImGui::GetItemRectMax();
            pill = ImGui::GetCursorScreenPos();
            drawPillBadge("v1.2.3", ImVec4(0.2f, 0.8f, 0.3f, 1));
            segment = ImGui::GetCursorScreenPos();
            segmentedControl("density", selected, labels, 600);
            beginCard("card", "Card title", "\xEF\x80\x93");
            ImGui::TextUnformatted("Inside the card");
            endCard();
            emptyState("\xEF\x80\x95", "Nothing here", "Open a project to begin.");
        });
    shot(*win_, "widgets.png");
    const ImVec4 accent = ImGui::GetStyle().Colors[ImGuiCol_CheckMark];
    const float h = switchOn[1].y - switchOn[0].y;
    // The on switch: accent track, white knob at the right end; the off one has no accent.
    EXPECT_TRUE(isAccent(win_->pixel(static_cast<int>(switchOn[0].x + h * 0.3f), static_cast<int>(switchOn[0].y + h / 2)), accent));
    const auto knob = win_->pixel(static_cast<int>(switchOn[1].x - h / 2), static_cast<int>(switchOn[0].y + h / 2));
    EXPECT_EQ(knob[0], 255);
    EXPECT_FALSE(isAccent(win_->pixel(static_cast<int>(switchOff[1].x - h * 0.3f), static_cast<int>(switchOff[0].y + h / 2)), accent));
    // Primary button filled with the accent.
    EXPECT_TRUE(isAccent(win_->pixel(static_cast<int>(primary[0].x + 3), static_cast<int>(primary[0].y + 3)), accent));
    // The pill is tinted green over the dark background.
    const auto tint = win_->pixel(static_cast<int>(pill.x + 3), static_cast<int>(pill.y + ImGui::GetFrameHeight() / 2));
    EXPECT_GT(tint[1], tint[0]);
    // The selected middle segment is accent-filled; the first is not.
    const float segH = ImGui::GetFrameHeight();
    EXPECT_TRUE(isAccent(win_->pixel(static_cast<int>(segment.x + 300), static_cast<int>(segment.y + 4)), accent));
    EXPECT_FALSE(isAccent(win_->pixel(static_cast<int>(segment.x + 100), static_cast<int>(segment.y + segH / 2)), accent));
}

TEST_F(KitWindow, ClicksFlipSwitchesAndChooseSegments) {
    bool value = false;
    int selected = -1;
    bool clickedSwitch = false, changed = false;
    ImVec2 sw, seg;
    const std::vector<std::string> labels{"A", "B", "C"};
    auto draw = [&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        sw = ImGui::GetCursorScreenPos();
        clickedSwitch = toggleSwitch("##s", value) || clickedSwitch;
        ImGui::SetCursorScreenPos(ImVec2(20, 80));
        seg = ImGui::GetCursorScreenPos();
        changed = segmentedControl("seg", selected, labels, 300) || changed;
    };
    frame(draw);
    win_->setMouse(sw.x + 10, sw.y + 10, true);
    frame(draw);
    win_->setMouse(sw.x + 10, sw.y + 10, false);
    frame(draw);
    EXPECT_TRUE(clickedSwitch);
    EXPECT_TRUE(value);
    win_->setMouse(seg.x + 250, seg.y + 8, true);
    frame(draw);
    win_->setMouse(seg.x + 250, seg.y + 8, false);
    frame(draw);
    EXPECT_TRUE(changed);
    EXPECT_EQ(selected, 2);
}

TEST_F(KitWindow, GridPreferencesAndSnapping) {
    setGridSnapOn(true);
    setGridStepMils(0.0005f);  // ignored
    setGridStepMils(25);
    EXPECT_FLOAT_EQ(currentGridStepMils(), 25);
    ImVec2 snapped{};
    frame([&] { snapped = snapToGrid({37.4f, -12.5f}); });
    EXPECT_FLOAT_EQ(snapped.x, 25);
    EXPECT_FLOAT_EQ(snapped.y, -25);
    setGridSnapOn(false);
    frame([&] { snapped = snapToGrid({37.4f, -12.5f}); });
    EXPECT_FLOAT_EQ(snapped.x, 37.4f);
    EXPECT_TRUE(std::filesystem::exists(UserConfig::configFilePath()));  // changes were saved
    UserConfig::instance().useMilUnit = false;
    EXPECT_FLOAT_EQ(gridStepPresets().back(), 100.0f);
}
