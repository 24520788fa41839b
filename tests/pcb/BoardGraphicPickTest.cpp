#include "pcb/BoardGraphicPick.hpp"

#include "pcb/BoardLayers.hpp"
#include "pcb/PcbDocument.hpp"
#include "schematic/CanvasView.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

PointF fixedPitch(const std::string& text, float px) { return {0.5f * px * static_cast<float>(text.size()), px}; }

TEST(BoardGraphicPickTest, LayerRuleReadsTheBoardsTable) {
    BoardLayers layers;
    ASSERT_NE(layers.find(0), nullptr);
    ASSERT_NE(layers.find(31), nullptr);
    ASSERT_NE(layers.find(37), nullptr);
    ASSERT_NE(layers.find(39), nullptr);
    layers.find(37)->isVisible = false;
    layers.find(39)->isLocked = true;
    struct Case {
        int32_t layer;
        bool allowed;
        const char* what;
    };
    const Case cases[] = {{0, true, "front copper"},   {37, false, "hidden"},     {39, false, "locked"},
                          {-2, true, "own colour"},   {-1, true, "both copper"}, {999, false, "no such layer"}};
    for (const Case& c : cases) EXPECT_EQ(layerAllowsPick(&layers, c.layer), c.allowed) << c.what;
    EXPECT_TRUE(layerAllowsPick(static_cast<const BoardLayers*>(nullptr), 999));
    layers.find(0)->isLocked = true;
    layers.find(31)->isVisible = false;
    EXPECT_FALSE(layerAllowsPick(&layers, -1)) << "neither copper layer usable";
}

TEST(BoardGraphicPickTest, ActiveLayerOfTheDocumentComesFirst) {
    PcbDocument doc("pick", true);
    GraphicItems::Line front, inner;
    front.layer = 0, front.x1 = 0, front.y1 = 0, front.x2 = 100, front.y2 = 0;
    inner.layer = 31, inner.x1 = 0, inner.y1 = 6, inner.x2 = 100, inner.y2 = 6;
    const int32_t frontId = doc.graphics.addLine(front);
    const int32_t backId = doc.graphics.addLine(inner);
    CanvasView view;
    doc.activeLayer = 31;
    EXPECT_EQ(pickGraphic({50, 1}, doc.graphics, view, fixedPitch, &doc), backId);
    doc.activeLayer = 0;
    EXPECT_EQ(pickGraphic({50, 5}, doc.graphics, view, fixedPitch, &doc), frontId);
    doc.layers.find(0)->isVisible = false;
    EXPECT_EQ(pickGraphic({50, 1}, doc.graphics, view, fixedPitch, &doc), backId) << "hidden layer skipped";
    EXPECT_EQ(pickGraphic({50, 1}, doc.graphics, view, fixedPitch, static_cast<const PcbDocument*>(nullptr)), frontId)
        << "without a document every layer counts";

    GraphicItems::Dimension d;
    d.layer = 0, d.x1 = 0, d.y1 = 100, d.x2 = 100, d.y2 = 100;
    const int32_t dimId = doc.graphics.addDimension(d);
    EXPECT_EQ(pickDimension({50, 100}, doc.graphics, view, &doc), -1) << "its layer is hidden";
    doc.layers.find(0)->isVisible = true;
    EXPECT_EQ(pickDimension({50, 100}, doc.graphics, view, &doc), dimId);
}

} // namespace
