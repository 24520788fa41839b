// The canvas overlays as they go into a draw list: dimension items, the
// preview of a shape being placed, the measure tool's preview, the selection
// band and the outline preview.
#include "schematic/ui/ShapePreviewView.hpp"

#include "DrawListFixture.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using schematic_test::DrawListFixture;

class ShapePreviewViewTest : public DrawListFixture {
protected:
    template <class F>
    int added(F&& draw) {
        const int first = vertexCount();
        draw();
        return vertexCount() - first;
    }
    // The colours the call drew with.
    template <class F>
    std::vector<ImU32> colours(F&& draw) {
        const int first = vertexCount();
        draw();
        return coloursFrom(first);
    }
    static bool has(const std::vector<ImU32>& cs, ImU32 c) { return std::find(cs.begin(), cs.end(), c) != cs.end(); }

    void placing(int32_t tool) {
        editor.editMode = CanvasEditor::ModePlaceShape;
        editor.shapeTool = tool;
        editor.shapeStart = {100, 100};
        view.setMousePosition({300, 200});
    }

    CanvasView view;
    CanvasEditor editor;
    GraphicItems items;
};

TEST_F(ShapePreviewViewTest, DimensionsDrawnUnlessTheirPointsMeet) {
    GraphicItems::Dimension d;
    d.x1 = 100, d.y1 = 100, d.x2 = 100.05f, d.y2 = 100, d.offset = 20, d.color = 0xff102030u;
    const int32_t id = items.addDimension(d);
    EXPECT_EQ(added([&] { drawDimensionItems(drawList_, view, items, {}, true); }), 0) << "not even its label";

    items.dimensions[id].x2 = 400;
    const auto plain = colours([&] { drawDimensionItems(drawList_, view, items, {}, false); });
    EXPECT_TRUE(has(plain, 0xff102030u));
    EXPECT_TRUE(has(plain, 0x80102030u)) << "extension lines at half alpha";
    EXPECT_TRUE(has(plain, 0xc8282828u)) << "label box";
    EXPECT_FALSE(has(plain, 0xffffff00u));

    const auto selected = colours([&] { drawDimensionItems(drawList_, view, items, {id}, false); });
    EXPECT_TRUE(has(selected, 0xffffff00u));
    EXPECT_FALSE(has(selected, 0xff102030u));
    EXPECT_TRUE(has(selected, 0xff000000u)) << "handles at the measured points";
}

TEST_F(ShapePreviewViewTest, SelectedDimensionLineIsOnePixelWider) {
    GraphicItems::Dimension d;
    d.x1 = 100, d.y1 = 300, d.x2 = 500, d.y2 = 300, d.thickness = 2;
    const int32_t id = items.addDimension(d);
    // The dimension line is the third shape drawn; its four vertices span its width.
    auto lineHeight = [&](const std::set<int32_t>& sel) {
        const int first = vertexCount();
        drawDimensionItems(drawList_, view, items, sel, false);
        const ImDrawVert* v = &drawList_->VtxBuffer[first + 8];
        float lo = v[0].pos.y, hi = v[0].pos.y;
        for (int i = 1; i < 4; ++i) lo = std::min(lo, v[i].pos.y), hi = std::max(hi, v[i].pos.y);
        return hi - lo;
    };
    EXPECT_NEAR(lineHeight({}), 2.f, 0.01f);
    EXPECT_NEAR(lineHeight({id}), 3.f, 0.01f);
}

TEST_F(ShapePreviewViewTest, ShapePreviewOnlyWhilePlacing) {
    editor.shapeTool = CanvasEditor::ToolLine;
    EXPECT_EQ(added([&] { drawShapePreview(drawList_, view, editor, -1, 0xffc8c8c8u); }), 0);
    placing(CanvasEditor::ToolLine);
    const auto line = colours([&] { drawShapePreview(drawList_, view, editor, -1, 0x00c8c8c8u); });
    EXPECT_EQ(line, std::vector<ImU32>{0xffc8c8c8u}) << "a colour without alpha is drawn opaque";
    placing(CanvasEditor::ToolJunction);
    EXPECT_EQ(added([&] { drawShapePreview(drawList_, view, editor, -1, 0xffc8c8c8u); }), 0);
}

TEST_F(ShapePreviewViewTest, ArcPreviewBeforeAndAfterItsMiddlePoint) {
    placing(CanvasEditor::ToolArc);
    const auto chord = colours([&] { drawShapePreview(drawList_, view, editor, -1, 0xffc8c8c8u); });
    EXPECT_TRUE(has(chord, 0x96ff00ffu));
    EXPECT_FALSE(has(chord, 0xc8ff00ffu));
    editor.shapeVertices = {{200, 50}};
    const auto curve = colours([&] { drawShapePreview(drawList_, view, editor, -1, 0xffc8c8c8u); });
    EXPECT_TRUE(has(curve, 0xc8ff00ffu));
    EXPECT_FALSE(has(curve, 0x96ff00ffu));
    EXPECT_TRUE(has(curve, 0xff00ffffu));
}

TEST_F(ShapePreviewViewTest, PolygonPreviewFilledOnlyOnEdgeCuts) {
    placing(CanvasEditor::ToolPolygon);
    editor.shapeVertices = {{100, 100}, {300, 100}};
    EXPECT_TRUE(has(colours([&] { drawShapePreview(drawList_, view, editor, 44, 0xffc8c8c8u); }), 0x50ffffffu));
    EXPECT_FALSE(has(colours([&] { drawShapePreview(drawList_, view, editor, 0, 0xffc8c8c8u); }), 0x50ffffffu));
    editor.shapeVertices = {{100, 100}};
    EXPECT_FALSE(has(colours([&] { drawShapePreview(drawList_, view, editor, 44, 0xffc8c8c8u); }), 0x50ffffffu))
        << "two points with the mouse";
}

TEST_F(ShapePreviewViewTest, SelectionBandOnlyWhileABoxIsDragged) {
    editor.dragStart = {100, 100};
    view.setMousePosition({300, 300});
    editor.editMode = CanvasEditor::ModeBoxSelect;
    EXPECT_EQ(added([&] { drawSelectionBandOverlay(drawList_, view, editor, false); }), 0);
    EXPECT_TRUE(has(colours([&] { drawSelectionBandOverlay(drawList_, view, editor, true); }), 0x32FF6400u));
    view.setMousePosition({20, 300});
    EXPECT_TRUE(has(colours([&] { drawSelectionBandOverlay(drawList_, view, editor, true); }), 0x2D5AC800u))
        << "dragged to the left: crossing";
    editor.editMode = CanvasEditor::ModeMoveSelection;
    EXPECT_EQ(added([&] { drawSelectionBandOverlay(drawList_, view, editor, true); }), 0);
}

TEST_F(ShapePreviewViewTest, MeasurePreviewBySnapAndStep) {
    EXPECT_EQ(added([&] { drawMeasurePreview(drawList_, view, editor, {50, 50}, false); }), 0);
    EXPECT_TRUE(has(colours([&] { drawMeasurePreview(drawList_, view, editor, {50, 50}, true); }), 0xFFFF9600u));
    editor.dimensionStep = 1;
    editor.dimensionStart = {100, 100};
    const auto first = colours([&] { drawMeasurePreview(drawList_, view, editor, {200, 100}, false); });
    EXPECT_TRUE(has(first, 0xFFB4B4B4u));
    EXPECT_FALSE(has(first, 0x64B4B4B4u));
    editor.dimensionStep = 2;
    editor.dimensionEnd = {200, 100};
    EXPECT_TRUE(has(colours([&] { drawMeasurePreview(drawList_, view, editor, {150, 140}, false); }), 0x64B4B4B4u));
}

TEST_F(ShapePreviewViewTest, OutlinePreviewFillsWithoutOutlineOrOutlinesAlone) {
    const std::vector<PointF> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const int solid = added([&] { drawOutlinePreview(drawList_, {{square, 1}}, {100, 100}, 10.f); });
    EXPECT_EQ(solid % 3, 0) << "triangles only";
    EXPECT_GE(solid, 6);
    const int outline = added([&] { drawOutlinePreview(drawList_, {{square, 0}}, {100, 100}, 10.f); });
    EXPECT_EQ(outline, 16) << "four closed edges of four vertices";
    const int hatched = added([&] { drawOutlinePreview(drawList_, {{square, 2}}, {100, 100}, 10.f); });
    EXPECT_GT(hatched, outline);
    EXPECT_EQ(added([&] { drawOutlinePreview(drawList_, {{{{0, 0}}, 1}}, {0, 0}, 1.f); }), 0);
}

} // namespace
