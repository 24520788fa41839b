// The interface font rebuild, the AI glyph in the atlas, themes and the
// appearance settings, in a Dear ImGui context without a window.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <cstring>
#include <fstream>

#include "app/RobotGlyph.hpp"
#include "app/ui/GlyphFont.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/ThemePalettes.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "app/FontFiles.hpp"
#include "uikit/ThemeRules.hpp"
#include "UiKitTestSupport.hpp"

namespace fs = std::filesystem;
using uikit_test::ConfigSandbox;

namespace {

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ImGui::GetCurrentContext();
        ctx_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(ctx_);
        ImGui::GetIO().IniFilename = nullptr;
        if (!uikit_test::addStartupFonts(assets_.path().string())) GTEST_SKIP() << "fonts-roboto is not installed";
        themeBackground = ImVec4(-1, 0, 0, 1);
        initInterfaceFonts(assets_.path().string());
    }
    void TearDown() override {
        forgetGlyphFonts(ImGui::GetIO().Fonts);
        ImGui::DestroyContext(ctx_);
        ImGui::SetCurrentContext(previous_);
        themeBackground = ImVec4(-1, 0, 0, 1);
    }
    ImFontAtlas* atlas() { return ImGui::GetIO().Fonts; }
    float sizeOf(const ImFont* f) {
        for (const ImFontConfig& c : atlas()->ConfigData)
            if (c.DstFont == f) return c.SizePixels;
        return 0;
    }
    const ImFontConfig* iconSourceOf(const ImFont* f) {
        for (const ImFontConfig& c : atlas()->ConfigData)
            if (c.DstFont == f && std::string(c.Name).rfind("Icons", 0) == 0) return &c;
        return nullptr;
    }
    // Alpha of the atlas at a point of a glyph (u, v in 0..1 of its box).
    int glyphAlpha(const ImFont* f, unsigned cp, float u, float v) {
        const ImFontGlyph* g = f->FindGlyphNoFallback(static_cast<ImWchar>(cp));
        if (!g) return -1;
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        atlas()->GetTexDataAsAlpha8(&px, &w, &h);
        const int x = static_cast<int>((g->U0 + (g->U1 - g->U0) * u) * w);
        const int y = static_cast<int>((g->V0 + (g->V1 - g->V0) * v) * h);
        return px[y * w + x];
    }
    void rebuild() {
        requestFontRebuild();
        rebuildFontsIfRequested();
    }

    ConfigSandbox sandbox_;
    dvtest::TempDir assets_;
    ImGuiContext* ctx_ = nullptr;
    ImGuiContext* previous_ = nullptr;
};

} // namespace

TEST_F(FontsTest, DefaultSettingsKeepTheStartupFontWithTheAiGlyphDrawn) {
    EXPECT_EQ(currentUserFont(), nullptr);
    EXPECT_EQ(ImGui::GetIO().FontDefault, atlas()->Fonts[0]);
    EXPECT_EQ(fontStatusMessage(), "");
    ASSERT_TRUE(atlas()->IsBuilt());
    for (ImFont* f : {atlas()->Fonts[0], atlas()->Fonts[1]}) {
        const ImFontGlyph* g = f->FindGlyphNoFallback(0xE000);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->Visible);
        EXPECT_FLOAT_EQ(g->X1 - g->X0, 16.0f);  // the 16-pixel icon size of an 18-pixel font
        // Head opaque, eye and corner clear; the box ends 0.125 of its size below the baseline.
        EXPECT_GT(glyphAlpha(f, 0xE000, 0.5f, 0.645f), 250);
        EXPECT_EQ(glyphAlpha(f, 0xE000, 0.335f, 0.645f), 0);
        EXPECT_EQ(glyphAlpha(f, 0xE000, 0.02f, 0.02f), 0);
        EXPECT_NEAR(g->Y1, std::floor(f->Ascent + 0.5f) + 2.0f, 0.01f);
    }
    EXPECT_TRUE(glyphContains(0xE000));
    EXPECT_FALSE(glyphContains(0xE001));
    EXPECT_EQ(atlas()->Fonts[0]->FindGlyphNoFallback(0xE001), nullptr);
}

TEST_F(FontsTest, IconScaleAndFontSizeBuildAUserFont) {
    UserConfig& c = UserConfig::instance();
    c.uiIconScale = 1.005f;
    rebuild();
    EXPECT_EQ(currentUserFont(), nullptr);

    c.uiIconScale = 1.02f;
    rebuild();
    ImFont* user = currentUserFont();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(ImGui::GetIO().FontDefault, user);
    if (const ImFontConfig* icons = iconSourceOf(user)) {
        EXPECT_NEAR(icons->SizePixels, 16.32f, 1e-4);
    }
    EXPECT_NE(user->FindGlyphNoFallback(0xE000), nullptr);

    // Sizes apply clamped: 40 builds at 26 and 8 at 12; the old user font leaves the atlas.
    c.uiIconScale = 1.0f;
    c.uiFontSize = 40.0f;
    applyAppearance();  // a size change asks for a rebuild
    rebuildFontsIfRequested();
    ImFont* big = currentUserFont();
    ASSERT_NE(big, nullptr);
    EXPECT_FLOAT_EQ(sizeOf(big), 26.0f);
    EXPECT_FALSE(atlas()->Fonts.contains(user));
    c.uiFontSize = 8.0f;
    rebuild();
    EXPECT_FLOAT_EQ(sizeOf(currentUserFont()), 12.0f);
    EXPECT_EQ(atlas()->Fonts.Size, 3);  // start-up regular and bold, and one user font
    EXPECT_TRUE(atlas()->Fonts.contains(big) == false);
}

TEST_F(FontsTest, BadChoicesFallBackWithTheirMessages) {
    UserConfig& c = UserConfig::instance();
    c.uiFontFamily = "custom";
    c.uiFontPath = "";
    rebuild();
    EXPECT_EQ(fontStatusMessage(), "Font file not found: ");
    EXPECT_NE(currentUserFont(), nullptr);  // Roboto instead

    dvtest::writeFile(sandbox_.dir() / "web.woff", "wOFF....................");
    c.uiFontPath = (sandbox_.dir() / "web.woff").string();
    rebuild();
    EXPECT_EQ(fontStatusMessage(), "Not a TrueType/OpenType font: web.woff");
    EXPECT_NE(currentUserFont(), nullptr);

    dvtest::writeFile(sandbox_.dir() / "tiny.ttf", "OTT");
    c.uiFontPath = (sandbox_.dir() / "tiny.ttf").string();
    rebuild();
    EXPECT_EQ(fontStatusMessage(), "Not a TrueType/OpenType font: tiny.ttf");

    // A damaged font with a proper signature never reaches the rasteriser.
    std::vector<unsigned char> roboto;
    ASSERT_TRUE(readFontFile(uikit_test::kRobotoRegular, roboto));
    dvtest::writeFile(sandbox_.dir() / "cut.ttf", std::string(roboto.begin(), roboto.begin() + roboto.size() / 3));
    c.uiFontPath = (sandbox_.dir() / "cut.ttf").string();
    rebuild();
    EXPECT_EQ(fontStatusMessage(), "Could not read this font: cut.ttf");
    EXPECT_EQ(currentUserFont(), nullptr);
    EXPECT_EQ(ImGui::GetIO().FontDefault, atlas()->Fonts[0]);
    EXPECT_TRUE(atlas()->IsBuilt());

    c.uiFontFamily = "no-such-face";
    rebuild();
    EXPECT_EQ(fontStatusMessage(), "This font is not available on this computer.");
    EXPECT_NE(currentUserFont(), nullptr);

    // A table entry of this computer loads without a message.
    const auto& table = interfaceFontTable();
    ASSERT_FALSE(table.empty());
    c.uiFontFamily = table.back().id;
    rebuild();
    EXPECT_EQ(fontStatusMessage(), "");
    EXPECT_NE(currentUserFont(), nullptr);
}

TEST_F(FontsTest, ThemesAndAppearance) {
    UserConfig& c = UserConfig::instance();
    ImGuiStyle& style = ImGui::GetStyle();
    c.appTheme = "Light";  // only the exact text selects the light palette
    applyAppTheme();
    EXPECT_FALSE(isLightBackground());
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_WindowBg].w, 1.0f);

    c.appTheme = "light";
    applyAppTheme();
    EXPECT_TRUE(isLightBackground());
    EXPECT_NEAR(style.Colors[ImGuiCol_Tab].w, 0.916f, 1e-5);
    const ImVec4 tab = style.Colors[ImGuiCol_TabUnfocusedActive];
    applyAppTheme();
    EXPECT_EQ(std::memcmp(&tab, &style.Colors[ImGuiCol_TabUnfocusedActive], sizeof tab), 0);
    // The accent marks were raised to 4.5:1 against the light background.
    EXPECT_GE(contrastRatio(relativeLuminance(style.Colors[ImGuiCol_CheckMark]), relativeLuminance(themeBackground)), 4.5f);

    // The recorded background, not a pushed one, decides.
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0, 0, 0, 1);
    EXPECT_TRUE(isLightBackground());
    const ImVec4 shade = shadeWindowBg(0.06f);
    EXPECT_NEAR(shade.x, 0.0f, 1e-6);  // live background, darkened on a light theme

    c.appTheme = "dark";
    c.uiDensity = 0;
    c.uiCorners = 2;
    applyAppTheme();
    EXPECT_FLOAT_EQ(style.FramePadding.x, 3);
    EXPECT_FLOAT_EQ(style.ItemSpacing.x, 6);
    EXPECT_FLOAT_EQ(style.PopupRounding, 12);
    EXPECT_FLOAT_EQ(style.WindowRounding, 0);

    // Accent 0 leaves the theme's colours; a red accent turns the blue marks red.
    c.uiAccent = 0;
    applyAppTheme();
    const ImVec4 blue = style.Colors[ImGuiCol_CheckMark];
    c.uiAccent = IM_COL32(230, 30, 30, 255);
    applyAppTheme();
    const ImVec4 red = style.Colors[ImGuiCol_CheckMark];
    EXPECT_GT(red.x, 0.8f);
    EXPECT_LT(red.z, 0.3f);
    EXPECT_GT(blue.z, 0.9f);
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_Text].x, 1.0f);  // white text untouched

    resetAppearance();
    EXPECT_EQ(c.uiAccent, 0u);
    EXPECT_EQ(c.uiFontFamily, "roboto");
    EXPECT_EQ(defaultAccentColor(), defaultAccentPacked());
}

TEST_F(FontsTest, ScriptFallbacksMergeWhenSeen) {
    requestScriptFont("klingon");  // no fallback file: kept, no rebuild
    rebuildFontsIfRequested();
    EXPECT_EQ(currentUserFont(), nullptr);
    const bool thai = !scriptFallbackFile("thai").empty();
    requestScriptFont("thai");
    requestScriptFont("thai");
    requestScriptFont("");
    auto scripts = requestedScripts();
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), "thai"), 1);
    EXPECT_EQ(std::count(scripts.begin(), scripts.end(), ""), 0);
    if (!thai) GTEST_SKIP() << "no Thai font on this computer";
    rebuildFontsIfRequested();  // requested by the newly seen script
    ImFont* user = currentUserFont();
    ASSERT_NE(user, nullptr);
    EXPECT_NE(user->FindGlyphNoFallback(0x0E01), nullptr);  // THAI CHARACTER KO KAI
    EXPECT_NE(user->FindGlyphNoFallback('A'), nullptr);
    if (!scriptFallbackFile("cjk").empty()) {
        requestScriptFont("cjk");
        rebuildFontsIfRequested();
        EXPECT_NE(currentUserFont()->FindGlyphNoFallback(0x4E2D), nullptr);  // 中
    }
}
