// The board-cut footprint: a board definition in millimetres drawn as a
// board-only footprint in mils, its outline and cut-outs on Edge.Cuts and
// its mounting holes as unnumbered drilled pads.
#include <gtest/gtest.h>

#include "design/BoardLayerId.hpp"
#include "mechanical/BoardCutFootprint.hpp"

namespace {

constexpr float kMil = 1000.f / 25.4f;  // mils in a millimetre

TEST(BoardCutFootprint, OutlineCutoutsAndHolesInMils) {
    AIBoardDefinition::Definition d;
    d.outer = {{0, 0}, {50, 0}, {50, 40}, {0, 40}};
    d.cutouts = {{"slot", {{10, 10}, {20, 10}}, ""},  // two points make no ring
                 {"win", {{10, 10}, {20, 10}, {20, 20}}, ""}};
    d.holes = {{"H1", 5, 5, 3.2, false, 0}, {"H2", 45, 35, 2, true, 0}};
    const KicadData::FootprintData fp = makeBoardCutFootprint(d, "Lib:DV_BoardCut_main");

    EXPECT_EQ(fp.name, "Lib:DV_BoardCut_main");
    EXPECT_EQ(fp.attributeWords, (std::vector<std::string>{"board_only", "exclude_from_bom", "exclude_from_pos_files"}));
    ASSERT_EQ(fp.graphics.size(), 4u);  // outline, one cut-out, two hole circles
    for (const FootprintGraphic& g : fp.graphics) EXPECT_EQ(g.layer, LayerEdgeCuts);

    const FootprintGraphic& outline = fp.graphics[0];
    EXPECT_EQ(outline.type, FootprintGraphic::Polygon);
    ASSERT_EQ(outline.points.size(), 4u);
    EXPECT_NEAR(outline.points[2].x, 50 * kMil, 1e-2);
    EXPECT_NEAR(outline.points[2].y, 40 * kMil, 1e-2);
    EXPECT_EQ(fp.graphics[1].points.size(), 3u);

    const FootprintGraphic& circle = fp.graphics[2];
    EXPECT_EQ(circle.type, FootprintGraphic::Circle);
    EXPECT_NEAR(circle.center.x, 5 * kMil, 1e-2);
    EXPECT_NEAR(circle.radius, 1.6f * kMil, 1e-2);
    EXPECT_NEAR(circle.end.x - circle.center.x, circle.radius, 1e-3);  // a point on the circle

    ASSERT_EQ(fp.pads.size(), 2u);
    for (const KicadData::PadData& pad : fp.pads) {
        EXPECT_EQ(pad.number, "");
        EXPECT_EQ(pad.net, "");
        EXPECT_EQ(pad.drill, pad.w);
        EXPECT_EQ(pad.w, pad.h);
        EXPECT_EQ(pad.layers, (std::vector<int32_t>{LayerFCu, LayerBCu, LayerFMask, LayerBMask}));
    }
    EXPECT_NEAR(fp.pads[0].w, 3.2f * kMil, 1e-2);
    EXPECT_FALSE(fp.pads[0].plated);
    EXPECT_TRUE(fp.pads[1].plated);
    EXPECT_NEAR(fp.pads[1].x, 45 * kMil, 1e-2);
    EXPECT_NEAR(fp.pads[1].y, 35 * kMil, 1e-2);

    ASSERT_TRUE(fp.referenceText.has_value());
    EXPECT_TRUE(fp.referenceText->hide);
    EXPECT_EQ(fp.referenceText->role, FootprintGraphic::Reference);
}

TEST(BoardCutFootprint, AnOutlineOfTwoPointsDrawsNothing) {
    AIBoardDefinition::Definition d;
    d.outer = {{0, 0}, {10, 0}};
    const KicadData::FootprintData fp = makeBoardCutFootprint(d, "cut");
    EXPECT_TRUE(fp.graphics.empty());
    EXPECT_TRUE(fp.pads.empty());
    EXPECT_TRUE(fp.referenceText.has_value());  // the footprint still has its hidden reference
}

} // namespace
