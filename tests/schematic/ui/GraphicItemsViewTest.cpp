// Drawing items as drawGraphicItems puts them into a draw list.
#include "schematic/ui/GraphicItemsView.hpp"

#include "DrawListFixture.hpp"
#include "design/GraphicItems.hpp"
#include "pcb/BoardLayers.hpp"
#include "schematic/CanvasView.hpp"
#include "support/GuiTestSupport.hpp"
#include "uikit/ui/PictureTextureCache.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using schematic_test::DrawListFixture;

class GraphicItemsViewTest : public DrawListFixture {
protected:
    // Vertices the call added.
    template <class F>
    int added(F&& draw) {
        const int first = vertexCount();
        draw();
        return vertexCount() - first;
    }
    int drawn(const std::set<int32_t>& selected = {}, const BoardLayers* layers = nullptr, int32_t filter = -1) {
        return added([&] { drawGraphicItems(drawList_, view, items, selected, layers, filter); });
    }
    bool hasColour(int first, ImU32 c) const {
        const auto cs = coloursFrom(first);
        return std::find(cs.begin(), cs.end(), c) != cs.end();
    }
    // Whether a triangle added from index `firstIdx` on covers the screen point.
    bool triangleCovers(int firstIdx, ImVec2 p) const {
        const auto& idx = drawList_->IdxBuffer;
        const auto& vtx = drawList_->VtxBuffer;
        for (int i = firstIdx; i + 2 < idx.Size; i += 3) {
            const ImVec2 a = vtx[idx[i]].pos, b = vtx[idx[i + 1]].pos, c = vtx[idx[i + 2]].pos;
            auto side = [](ImVec2 p1, ImVec2 p2, ImVec2 q) {
                return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
            };
            const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
            if (!((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0))) return true;
        }
        return false;
    }

    CanvasView view;
    GraphicItems items;
};

TEST_F(GraphicItemsViewTest, BoardLayerColoursAndHiddenLayers) {
    BoardLayers layers;
    ASSERT_NE(layers.find(37), nullptr);
    layers.find(37)->isVisible = false;
    GraphicItems::Line line;
    line.x1 = 10, line.y1 = 10, line.x2 = 200, line.y2 = 10, line.layer = 37, line.color = 0xff0000ffu;
    const int32_t id = items.addLine(line);
    EXPECT_EQ(drawn({id}, &layers), 0) << "hidden layer, even selected";

    items.lines[id].layer = 999;  // not in the table
    int first = vertexCount();
    EXPECT_GT(drawn({}, &layers), 0);
    EXPECT_TRUE(hasColour(first, 0xffc8c8c8u));

    items.lines[id].layer = 5;
    first = vertexCount();
    drawn();
    EXPECT_TRUE(hasColour(first, 0xff0000ffu)) << "without a table: the item's own colour";
    first = vertexCount();
    drawn({id});
    EXPECT_TRUE(hasColour(first, 0xff00ff00u)) << "selected";
    EXPECT_TRUE(hasColour(first, 0xffffffffu)) << "handles";
}

TEST_F(GraphicItemsViewTest, LayerFilterSkipsItemsButNotJunctions) {
    GraphicItems::Circle circle;
    circle.x = 100, circle.y = 100, circle.r = 20, circle.layer = 5;
    items.addCircle(circle);
    GraphicItems::Junction j;
    j.x = 50, j.y = 50, j.layer = 5;
    items.addJunction(j);
    const int all = drawn();
    const int filtered = drawn({}, nullptr, 3);
    EXPECT_GT(filtered, 0) << "the junction";
    EXPECT_LT(filtered, all);
}

TEST_F(GraphicItemsViewTest, RatsnestLinesAreDashed) {
    GraphicItems::Line line;
    line.x1 = 0, line.y1 = 50, line.x2 = 300, line.y2 = 50;
    const int32_t id = items.addLine(line);
    const int solid = drawn();
    items.lines[id].name = "Route AI Ratsnest|";
    EXPECT_EQ(drawn(), solid);
    items.lines[id].name = "AI Ratsnest|U1-R3";
    EXPECT_EQ(drawn(), solid * 22) << "300 px in dashes of 8 with gaps of 6";
}

TEST_F(GraphicItemsViewTest, SmallTextsAreNotDrawn) {
    GraphicItems::Text text;
    text.x = 10, text.y = 10, text.size = 1, text.content = "R1";
    items.addText(text);
    view.zoom = 3.f;
    EXPECT_EQ(drawn(), 0);
    view.zoom = 4.f;
    EXPECT_GT(drawn(), 0);
}

TEST_F(GraphicItemsViewTest, ConcaveFillIsTessellatedOnceAndLeavesTheNotch) {
    GraphicItems::Polygon u;
    u.points = {{0, 0}, {40, 0}, {40, 80}, {60, 80}, {60, 0}, {100, 0}, {100, 100}, {0, 100}};
    u.fillStyle = 1;
    u.color = 0xff0000ffu;
    const int32_t id = items.addPolygon(u);
    view.zoom = 2.f;
    view.viewOrigin = {50, 50};
    const uint64_t before = graphicPolygonTessellations();
    int firstIdx = drawList_->IdxBuffer.Size;
    drawn();
    EXPECT_EQ(graphicPolygonTessellations(), before + 1);
    // Notch centre (50, 40) on the screen: (150, 130); an arm (20, 50): (90, 150).
    EXPECT_FALSE(triangleCovers(firstIdx, ImVec2(150, 130)));
    EXPECT_TRUE(triangleCovers(firstIdx, ImVec2(90, 150)));
    for (int frame = 0; frame < 5; ++frame) {
        view.pan = {static_cast<float>(frame * 10), 0.f};  // panning and zooming keep the triangles
        view.zoom = 2.f + static_cast<float>(frame);
        drawn();
    }
    EXPECT_EQ(graphicPolygonTessellations(), before + 1);
    items.polygons[id].points[2].y = 90.f;
    view = CanvasView{};
    firstIdx = drawList_->IdxBuffer.Size;
    drawn();
    EXPECT_EQ(graphicPolygonTessellations(), before + 2) << "a moved point tessellates again";
    EXPECT_FALSE(triangleCovers(firstIdx, ImVec2(45, 85)));
}

TEST_F(GraphicItemsViewTest, UnreadableImageIsABoxWithACross) {
    GraphicItems::Image im;
    im.x = 200, im.y = 200, im.w = 100, im.h = 50;
    im.path = "/nonexistent/dravolent-test-picture.png";
    items.addImage(im);
    const int first = vertexCount();
    EXPECT_EQ(drawn(), 6 * 4) << "four sides and two diagonals, four vertices each";
    const auto b = boxFrom(first);
    EXPECT_NEAR(b.min.x, 150.f, 1.f);
    EXPECT_NEAR(b.max.y, 225.f, 1.f);
    for (const ImDrawCmd& cmd : drawList_->CmdBuffer)
        EXPECT_EQ(cmd.TextureId, ImGui::GetIO().Fonts->TexID) << "no picture texture";
}

TEST_F(GraphicItemsViewTest, SharedOverlayRoutines) {
    int first = vertexCount();
    drawHandle(drawList_, {100, 100});
    auto b = boxFrom(first);
    EXPECT_NEAR(b.width(), 8.f, 1.f);
    EXPECT_TRUE(hasColour(first, 0xffffffffu));
    EXPECT_TRUE(hasColour(first, 0xff000000u));

    first = vertexCount();
    drawArrowHead(drawList_, {200, 100}, {1, 0}, 0xff0000ffu, 8.f);
    b = boxFrom(first);
    EXPECT_NEAR(b.max.x, 200.f, 0.01f);
    EXPECT_NEAR(b.min.x, 192.f, 0.01f);
    EXPECT_NEAR(b.height(), 8.f, 0.01f);

    first = vertexCount();
    drawTurnedText(drawList_, {300, 300}, 0xffffffffu, "WIDE TEXT", 0.f, 20.f);
    const auto flat = boxFrom(first);
    EXPECT_GT(flat.width(), flat.height());
    first = vertexCount();
    drawTurnedText(drawList_, {300, 300}, 0xffffffffu, "WIDE TEXT", 90.f, 20.f);
    const auto turned = boxFrom(first);
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_NEAR((turned.min.x + turned.max.x) / 2.f, (flat.min.x + flat.max.x) / 2.f, 1.5f) << "turned about its centre";

    EXPECT_EQ(added([&] { dashLine(drawList_, {0, 0}, {0.0005f, 0}, 0xffffffffu, 1.f, 8.f, 6.f); }), 0);
    EXPECT_GT(added([&] { dashLine(drawList_, {0, 0}, {0.01f, 0}, 0xffffffffu, 1.f, 8.f, 6.f); }), 0);
    EXPECT_EQ(added([&] { drawDashedLine(drawList_, {0, 0}, {0.4f, 0}, 6.f, 4.f, 0xffffffffu); }), 0);
    EXPECT_EQ(added([&] { drawDashedLine(drawList_, {0, 0}, {20, 0}, 6.f, 4.f, 0xffffffffu); }), 2 * 4);
}

TEST_F(GraphicItemsViewTest, SelectionBandRules) {
    int first = vertexCount();
    drawSelectionBand(drawList_, {100, 100}, {200, 150});
    EXPECT_TRUE(hasColour(first, 0x32FF6400u));
    EXPECT_TRUE(hasColour(first, 0xC8FF6400u));
    first = vertexCount();
    drawSelectionBand(drawList_, {200, 100}, {100, 150});
    EXPECT_TRUE(hasColour(first, 0x2D5AC800u));
    EXPECT_TRUE(hasColour(first, 0xDC64D200u));
    EXPECT_FALSE(hasColour(first, 0xC8FF6400u));
}

} // namespace

// ---- In a real window: pictures become textures --------------------------

namespace {

TEST(GraphicItemsPictureTest, RelativePathsAreTakenFromThePictureFolder) {
    dvtest::GuiTestWindow win(400, 300);
    if (!win.ok()) DV_NO_DISPLAY(win.error());
    GraphicItems items;
    GraphicItems::Image im;
    im.x = 100, im.y = 100, im.w = 100, im.h = 100, im.path = "display_picture.png";
    items.addImage(im);
    const std::filesystem::path folder = std::filesystem::path(DV_TEST_FIXTURES) / "schematic";
    ASSERT_TRUE(std::filesystem::exists(folder / im.path));
    CanvasView view;
    auto texturesDrawn = [&](const std::filesystem::path& from) {
        int pictures = 0;
        win.beginFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("Pictures", nullptr, ImGuiWindowFlags_NoDecoration);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        drawGraphicItems(dl, view, items, {}, nullptr, -1, &items, from);
        for (const ImDrawCmd& cmd : dl->CmdBuffer)
            if (cmd.ElemCount > 0 && cmd.TextureId != ImGui::GetIO().Fonts->TexID) ++pictures;
        ImGui::End();
        win.endFrame();
        return pictures;
    };
    EXPECT_EQ(texturesDrawn({}), 0) << "relative to the working folder: no such file";
    EXPECT_EQ(texturesDrawn(folder), 1);
    const auto px = win.pixel(100, 100);  // the picture's middle is yellow
    EXPECT_GT(px[0], 200);
    EXPECT_GT(px[1], 180);
    EXPECT_LT(px[2], 60);
    pictureTextures().releaseOwner(&items);
}

} // namespace
