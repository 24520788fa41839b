// The schematic canvas drawn in a real window at 1600 x 1000: the display
// fixture sheet, zoomed to fit its page, in the paper and the dark theme.
// The pictures are kept as test output (DV_SCREENSHOT_DIR, else
// <build>/test-output).
#include "schematic/ui/SchematicCanvasWindow.hpp"

#include "account/UserConfig.hpp"
#include "core/Notifications.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/TitleBlock.hpp"
#include "schematic/ui/CanvasLayerCache.hpp"
#include "support/GuiTestSupport.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb rgbOf(uint32_t packed) {
    return {static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
            static_cast<int>((packed >> 16) & 0xFF)};
}

bool near(std::array<uint8_t, 4> px, Rgb c, int tolerance) {
    return std::abs(px[0] - c.r) <= tolerance && std::abs(px[1] - c.g) <= tolerance &&
           std::abs(px[2] - c.b) <= tolerance;
}

// Whether the pixel is the colour laid over the background with a coverage
// of at least 30 % (thin lines are smoothed into their neighbours).
bool inkedWith(std::array<uint8_t, 4> px, Rgb colour, Rgb background) {
    const int d[3] = {colour.r - background.r, colour.g - background.g, colour.b - background.b};
    const int p[3] = {px[0] - background.r, px[1] - background.g, px[2] - background.b};
    const double dd = double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2];
    if (dd < 1.0) return false;
    const double t = (double(p[0]) * d[0] + double(p[1]) * d[1] + double(p[2]) * d[2]) / dd;
    if (t < 0.3 || t > 1.15) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - t * d[i]) > 28.0) return false;
    return true;
}

class SchematicCanvasScreenshot : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        win_ = std::make_unique<dvtest::GuiTestWindow>(1600, 1000);
        if (!win_->ok()) DV_NO_DISPLAY(win_->error());
        UserConfig& config = UserConfig::instance();
        savedTheme_ = config.schCanvasTheme;
        savedGrid_ = config.gridVisible;
        savedCrosshair_ = config.crosshairVisible;
        config.schCanvasTheme = GetParam();
        config.gridVisible = false;  // plain background between the items
        config.crosshairVisible = false;
        doc_ = std::make_unique<SchematicDocument>(std::string(DV_TEST_FIXTURES) + "/schematic/display.schxml");
        ASSERT_TRUE(doc_->load());
        // A sheet file keeps no junction colour; give the junction item one to look for.
        for (auto& [id, junction] : doc_->graphics.junctions) junction.color = packColor(0, 120, 0, 255);
    }
    void TearDown() override {
        UserConfig& config = UserConfig::instance();
        config.schCanvasTheme = savedTheme_;
        config.gridVisible = savedGrid_;
        config.crosshairVisible = savedCrosshair_;
        Notifications::instance().clear();
    }

    // Draws frames of the canvas filling the window; the first frames size
    // the view, then the page is fitted.
    void draw(int frames) {
        win_->frames(frames, [this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1600, 1000));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("Canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ImGui::PopStyleVar();
            drawSchematicCanvasWindow(*doc_);
            ImGui::End();
        });
    }

    std::array<uint8_t, 4> at(PointF world) const {
        const PointF s = doc_->view.worldToScreen(world);
        return win_->pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Whether any pixel within `radius` screen pixels of the world point has
    // the colour.
    bool inkedNear(PointF world, Rgb colour, int radius = 3) const {
        const PointF s = doc_->view.worldToScreen(world);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (inkedWith(win_->pixel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy), colour,
                              background_))
                    return true;
        return false;
    }
    Rgb background_{0, 0, 0};

    std::unique_ptr<dvtest::GuiTestWindow> win_;
    std::unique_ptr<SchematicDocument> doc_;
    std::string savedTheme_;
    bool savedGrid_ = true, savedCrosshair_ = false;
};

TEST_P(SchematicCanvasScreenshot, DrawsEveryItemInTheThemesColours) {
    const bool paper = std::string(GetParam()) == "paper";
    const SchematicTheme& theme = paper ? paperSchematicTheme() : darkSchematicTheme();
    draw(2);
    const PointF page = titleBlockPageSize(doc_->sheetSetup);
    doc_->view.fitRect(BoxF{0, 0, page.x, page.y}, 0.02f);
    draw(3);

    const char* dirEnv = std::getenv("DV_SCREENSHOT_DIR");
    const fs::path dir = dirEnv ? fs::path(dirEnv) : fs::path(DV_BIN_DIR) / ".." / "test-output";
    fs::create_directories(dir);
    EXPECT_TRUE(win_->savePng((dir / (std::string("schematic_display_") + GetParam() + ".png")).string()));

    // Background: (234, 234, 227) on paper, (50, 50, 50) on dark.
    const Rgb background = paper ? Rgb{234, 234, 227} : Rgb{50, 50, 50};
    background_ = background;
    EXPECT_TRUE(near(at({60, 60}), background, 2));
    EXPECT_TRUE(near(win_->pixel(2, 2), background, 2));

    // The page frame and the title block in the page-border colour, with the
    // logo (blue with a yellow middle) in its corner box.
    const Rgb border = rgbOf(theme.pageBorder);
    EXPECT_TRUE(inkedNear({page.x / 2, 4}, border)) << "outer frame";
    EXPECT_TRUE(inkedNear({page.x / 2, page.y - 20}, border)) << "inner frame";
    bool logo = false;
    for (float x = page.x - 400; x < page.x - 20 && !logo; x += 10)
        for (float y = page.y - 500; y < page.y - 20 && !logo; y += 10)
            logo = near(at({x, y}), Rgb{20, 60, 230}, 30);
    EXPECT_TRUE(logo) << "title-block logo";

    // Symbol shapes in the four fill modes: own colours on paper, the theme's
    // on dark (whose body fill is transparent).
    const Rgb outline = paper ? Rgb{200, 30, 30} : rgbOf(theme.bodyOutline);
    const Rgb bodyFill = rgbOf(theme.bodyFill);
    EXPECT_TRUE(near(at({1610, 625}), background, 8)) << "mode 0: not filled";
    EXPECT_TRUE(inkedNear({1570, 625}, outline)) << "mode 0 outline";
    EXPECT_TRUE(near(at({1710, 625}), outline, 30)) << "mode 1: filled with the outline colour";
    EXPECT_TRUE(near(at({1810, 625}), paper ? bodyFill : background, 30)) << "mode 2: body fill";
    EXPECT_TRUE(near(at({1910, 625}), paper ? Rgb{30, 60, 200} : background, 30)) << "mode 3: own fill";
    // A part's body: filled with the body fill, outlined in the theme's colour.
    EXPECT_TRUE(near(at({625, 625}), paper ? bodyFill : background, 30));
    EXPECT_TRUE(inkedNear({565, 625}, rgbOf(theme.bodyOutline)));

    // Wires, the tee's junction dot and the markers in the theme's colours.
    EXPECT_TRUE(inkedNear({1125, 1250}, rgbOf(theme.wire))) << "wire";
    EXPECT_TRUE(inkedNear({2250, 1437.5f}, rgbOf(theme.junction))) << "junction dot";
    for (PointF label : {PointF{1250, 1250}, PointF{750, 1500}, PointF{1500, 1000}, PointF{1750, 1625}})
        EXPECT_TRUE(inkedNear(label, rgbOf(theme.netLabel))) << "net label at " << label.x << "," << label.y;
    EXPECT_TRUE(inkedNear({2250, 1250}, rgbOf(theme.power))) << "+3V3";
    EXPECT_TRUE(inkedNear({2250, 1625}, rgbOf(theme.ground))) << "ground";
    EXPECT_TRUE(inkedNear({2625, 1500}, Rgb{0, 229, 255})) << "probe";
    EXPECT_TRUE(inkedNear({2875, 1625}, rgbOf(theme.noConnect))) << "no-connect";
    EXPECT_TRUE(inkedNear({2500, 525}, rgbOf(theme.sheetEntry))) << "sheet entry";

    // Drawing items keep their own colours on both themes.
    EXPECT_TRUE(inkedNear({562.5f, 2000}, Rgb{0, 90, 200})) << "line";
    EXPECT_TRUE(inkedNear({875, 2000}, Rgb{120, 0, 160})) << "rectangle";
    EXPECT_TRUE(inkedNear({1325, 1900}, Rgb{0, 140, 60})) << "circle";
    EXPECT_TRUE(inkedNear({1900, 1900}, Rgb{200, 0, 100})) << "arc";
    EXPECT_TRUE(inkedNear({1600, 2000}, Rgb{160, 60, 0}, 14)) << "text";
    EXPECT_TRUE(inkedNear({2650, 1950}, Rgb{0, 0, 200})) << "harness";
    // The concave polygon: its body filled, its notch empty.
    EXPECT_TRUE(near(at({2125, 2075}), Rgb{230, 120, 0}, 20)) << "polygon body";
    EXPECT_TRUE(near(at({2200, 1975}), background, 8)) << "polygon notch";
    // The picture from its texture.
    EXPECT_TRUE(near(at({2875, 1900}), Rgb{255, 220, 0}, 30)) << "picture middle";
    EXPECT_TRUE(near(at({2790, 1815}), Rgb{20, 60, 230}, 30)) << "picture edge";

    // The junction item is a dot of 3 x zoom pixels: seen at 1:1.
    doc_->view.setZoom(1.f);
    doc_->view.centerOn({2450, 2000});
    draw(1);
    EXPECT_TRUE(inkedNear({2450, 2000}, Rgb{0, 120, 0})) << "junction item";
}

// The still layer kept between frames shows what drawing it directly shows,
// and is drawn anew exactly when what it shows or the zoom changes or a pan
// leaves its margin.
TEST_P(SchematicCanvasScreenshot, KeptLayerMatchesDirectDrawingAndFollowsChanges) {
    draw(2);
    const PointF page = titleBlockPageSize(doc_->sheetSetup);
    doc_->view.fitRect(BoxF{0, 0, page.x, page.y}, 0.02f);
    draw(2);
    const std::vector<uint8_t> kept = win_->readPixels();
    setenv("DV_CANVAS_DIRECT", "1", 1);
    draw(2);
    const std::vector<uint8_t> direct = win_->readPixels();
    unsetenv("DV_CANVAS_DIRECT");
    ASSERT_EQ(kept.size(), direct.size());
    size_t differing = 0;
    for (size_t i = 0; i < kept.size(); i += 4)
        if (std::abs(kept[i] - direct[i]) > 8 || std::abs(kept[i + 1] - direct[i + 1]) > 8 ||
            std::abs(kept[i + 2] - direct[i + 2]) > 8)
            ++differing;
    EXPECT_LT(differing, kept.size() / 4 / 1000) << "pixels differing between kept and direct drawing";

    CanvasLayerCache& cache = canvasLayerCache(doc_.get());
    draw(1);
    const uint64_t start = cache.rebuilds();
    draw(3);  // nothing changes
    EXPECT_EQ(cache.rebuilds(), start);
    doc_->view.panBy({30.f, -20.f});  // within the margin
    draw(1);
    EXPECT_EQ(cache.rebuilds(), start);
    doc_->editor.selectedComponents.insert("X1");  // the selection shows
    draw(1);
    EXPECT_EQ(cache.rebuilds(), start + 1);
    doc_->setModified(true);  // an edit
    draw(1);
    EXPECT_EQ(cache.rebuilds(), start + 2);
    doc_->view.setZoom(doc_->view.zoom * 1.5f);
    draw(1);
    EXPECT_EQ(cache.rebuilds(), start + 3);
    doc_->view.panBy({1200.f, 0.f});  // past the margin
    draw(1);
    EXPECT_EQ(cache.rebuilds(), start + 4);
    doc_->markCanvasChanged();
    draw(1);
    EXPECT_EQ(cache.rebuilds(), start + 5);
}

// A click on a part selects it alone; a click on empty page clears the
// selection.
TEST_P(SchematicCanvasScreenshot, ClickSelectsThePartUnderTheMouse) {
    draw(2);
    const PointF page = titleBlockPageSize(doc_->sheetSetup);
    doc_->view.fitRect(BoxF{0, 0, page.x, page.y}, 0.02f);
    draw(1);
    auto clickAt = [this](PointF world) {
        const PointF s = doc_->view.worldToScreen(world);
        win_->setMouse(s.x, s.y, false);
        draw(1);
        win_->setMouse(s.x, s.y, true);
        draw(1);
        win_->setMouse(s.x, s.y, false);
        draw(1);
    };
    clickAt({625, 625});  // the body of U1
    EXPECT_EQ(doc_->editor.selectedComponents, std::set<std::string>{"U1"});
    clickAt({1900, 625});  // the fourth shape of X1
    EXPECT_EQ(doc_->editor.selectedComponents, std::set<std::string>{"X1"});
    clickAt({3500, 1250});  // nothing there
    EXPECT_TRUE(doc_->editor.selectedComponents.empty());
    win_->clearMouse();
}

INSTANTIATE_TEST_SUITE_P(Themes, SchematicCanvasScreenshot, ::testing::Values("paper", "dark"));

}  // namespace
