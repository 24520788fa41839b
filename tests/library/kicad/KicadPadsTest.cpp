// Reading one KiCad "pad" group: header, items, drill, options, margins,
// layers, custom polygons and padstack overrides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Units.hpp"
#include "library/kicad/KicadPads.hpp"

namespace {

// Parses `text`, which starts just behind the "pad" keyword.
KicadData::PadData readPad(const std::string& text, float footprintRotation = 0, size_t* consumed = nullptr) {
    const std::vector<std::string> tokens = KicadData::tokenize(text);
    KicadData::TokenCursor cursor(tokens);
    KicadData::PadData pad;
    KicadData::parsePad(cursor, pad, footprintRotation);
    if (consumed) *consumed = cursor.position();
    return pad;
}

constexpr float kTol = 0.001f;

std::vector<int32_t> copperThenMasks() {
    std::vector<int32_t> ids;
    for (int id = 0; id <= 31; ++id) ids.push_back(id);
    ids.push_back(37);
    ids.push_back(38);
    return ids;
}

struct SmdCase {
    const char* text;
};

class SmdRoundRect : public ::testing::TestWithParam<SmdCase> {};

TEST_P(SmdRoundRect, ReadsHeaderAndItems) {
    const auto pad = readPad(GetParam().text);
    EXPECT_EQ(pad.number, "1");
    EXPECT_TRUE(pad.plated);
    EXPECT_EQ(pad.shape, 4);
    EXPECT_EQ(pad.layers, (std::vector<int32_t>{0, 33, 37}));
    EXPECT_FLOAT_EQ(pad.rratio, 0.243902f);
    EXPECT_FLOAT_EQ(pad.rot, 0);
    EXPECT_NEAR(pad.x, -0.9125f * kMilPerMm, kTol);
    EXPECT_NEAR(pad.w, 1.025f * kMilPerMm, kTol);
    EXPECT_NEAR(pad.h, 1.4f * kMilPerMm, kTol);
    EXPECT_EQ(pad.drill, 0);
    EXPECT_FALSE(pad.maskMargin.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmdRoundRect,
    ::testing::Values(
        SmdCase{"1 smd roundrect (at -0.9125 0) (size 1.025 1.4) (layers F.Cu F.Paste F.Mask) "
                "(roundrect_rratio 0.243902))"},
        SmdCase{"\"1\" smd roundrect locked (at -0.9125 0) (size 1.025 1.4) "
                "(layers \"F.Cu\" \"F.Paste\" \"F.Mask\") (net 3 \"GND\") (roundrect_rratio 0.243902) "
                "(uuid \"abc\"))"}));

TEST(KicadPad, NonPlatedHoleWithWildcardLayers) {
    const auto pad =
        readPad("\"\" np_thru_hole circle (at 0 0) (size 3.2 3.2) (drill 3.2) (layers *.Cu *.Mask))");
    EXPECT_EQ(pad.number, "");
    EXPECT_FALSE(pad.plated);
    EXPECT_EQ(pad.shape, 0);
    EXPECT_EQ(pad.layers, copperThenMasks());
    EXPECT_NEAR(pad.drill, 125.984f, kTol);
    EXPECT_NEAR(pad.drillSizeX, 125.984f, kTol);
    EXPECT_NEAR(pad.drillSizeY, 125.984f, kTol);
    EXPECT_EQ(pad.drillShape, 0);
}

TEST(KicadPad, ShapeNames) {
    EXPECT_EQ(KicadData::padShapeFromName("circle"), 0);
    EXPECT_EQ(KicadData::padShapeFromName("rect"), 1);
    EXPECT_EQ(KicadData::padShapeFromName("oval"), 2);
    EXPECT_EQ(KicadData::padShapeFromName("trapezoid"), 3);
    EXPECT_EQ(KicadData::padShapeFromName("roundrect"), 4);
    EXPECT_EQ(KicadData::padShapeFromName("custom"), 5);
    EXPECT_EQ(KicadData::padShapeFromName("Rect"), 5);
}

TEST(KicadPad, OvalDrillWithOffset) {
    const auto pad = readPad("1 thru_hole oval (drill oval 1.0 2.0 (offset 0.5 0)) (size 2 3))");
    EXPECT_TRUE(pad.plated);
    EXPECT_EQ(pad.drillShape, 2);
    EXPECT_NEAR(pad.drillSizeX, 39.370f, kTol);
    EXPECT_NEAR(pad.drillSizeY, 78.740f, kTol);
    EXPECT_NEAR(pad.drill, 39.370f, kTol);
    EXPECT_NEAR(pad.drillOffsetX, 19.685f, kTol);
    EXPECT_EQ(pad.drillOffsetY, 0);
    // The item after the drill is still read.
    EXPECT_NEAR(pad.h, 3 * kMilPerMm, kTol);
}

TEST(KicadPad, DrillWithoutSizeKeepsDefaults) {
    const auto pad = readPad("1 thru_hole oval (drill oval (offset 1 1)))");
    EXPECT_EQ(pad.drillShape, 2);
    EXPECT_EQ(pad.drill, 0);
    EXPECT_EQ(pad.drillSizeX, 0);
    EXPECT_EQ(pad.drillSizeY, 0);
}

struct RotationCase {
    const char* at;
    float footprintRotation;
    float rotation;
};

class PadRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(PadRotation, NegatesAndTakesOffFootprintAngle) {
    const auto pad = readPad(std::string("1 smd rect ") + GetParam().at + ")", GetParam().footprintRotation);
    EXPECT_FLOAT_EQ(pad.rot, GetParam().rotation) << GetParam().at;
}

INSTANTIATE_TEST_SUITE_P(Cases, PadRotation,
                         ::testing::Values(RotationCase{"(at 1 2 90)", -90, 0}, RotationCase{"(at 1 2 90)", 0, -90},
                                           RotationCase{"(at 1 2)", 30, -30},
                                           // A non-numeric third token is no angle.
                                           RotationCase{"(at 1 2 unlocked)", 0, 0}));

TEST(KicadPad, NonNumberAngleThrows) {
    EXPECT_THROW(readPad("1 smd rect (at 1 2 -x))"), std::invalid_argument);
    EXPECT_THROW(readPad("1 smd roundrect (roundrect_rratio x))"), std::invalid_argument);
}

struct OptionalCase {
    const char* items;
    std::optional<int32_t> zoneConnect;
    std::optional<float> clearance;
};

class OptionalValues : public ::testing::TestWithParam<OptionalCase> {};

TEST_P(OptionalValues, SetOnlyWhenValid) {
    const auto pad = readPad(std::string("1 smd rect ") + GetParam().items + ")");
    EXPECT_EQ(pad.zoneConnect, GetParam().zoneConnect) << GetParam().items;
    ASSERT_EQ(pad.clearance.has_value(), GetParam().clearance.has_value()) << GetParam().items;
    if (pad.clearance) {
        EXPECT_NEAR(*pad.clearance, *GetParam().clearance, kTol);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionalValues,
                         ::testing::Values(OptionalCase{"(zone_connect 2)", 2, std::nullopt},
                                           OptionalCase{"(zone_connect 0)", 0, std::nullopt},
                                           OptionalCase{"(zone_connect 5)", std::nullopt, std::nullopt},
                                           OptionalCase{"(zone_connect -1)", std::nullopt, std::nullopt},
                                           OptionalCase{"(zone_connect x)", std::nullopt, std::nullopt},
                                           OptionalCase{"(clearance 0)", std::nullopt, std::nullopt},
                                           OptionalCase{"(clearance -0.1)", std::nullopt, std::nullopt},
                                           OptionalCase{"(clearance 0.2)", std::nullopt, 0.2f * kMilPerMm}));

TEST(KicadPad, MarginsKeepZeroAndNegative) {
    const auto pad = readPad("1 smd rect (solder_mask_margin 0) (solder_paste_margin -0.05))");
    ASSERT_TRUE(pad.maskMargin.has_value());
    EXPECT_EQ(*pad.maskMargin, 0);
    ASSERT_TRUE(pad.pasteMargin.has_value());
    EXPECT_NEAR(*pad.pasteMargin, -0.05f * kMilPerMm, kTol);
}

struct AnchorCase {
    const char* options;
    bool anchorRect;
};

class AnchorOption : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorOption, RectAnchorOnly) {
    // The size after the options proves the whole group was consumed.
    const auto pad = readPad(std::string("1 smd custom ") + GetParam().options + " (size 1 1))");
    EXPECT_EQ(pad.anchorRect, GetParam().anchorRect) << GetParam().options;
    EXPECT_NEAR(pad.w, kMilPerMm, kTol);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorOption,
                         ::testing::Values(AnchorCase{"(options (clearance outline) (anchor rect))", true},
                                           AnchorCase{"(options (anchor circle))", false},
                                           AnchorCase{"(options)", false}));

// Largest |coordinate| reached along the x axis by the polygon.
float maxX(const std::vector<Vec2f>& polygon) {
    float m = -1e30f;
    for (const Vec2f p : polygon) m = std::max(m, p.x);
    return m;
}

TEST(KicadPad, WidthGrowsPolygonButNotWrittenPoints) {
    const auto pad = readPad("1 smd custom (at 0 0) (size 1 1) (layers F.Cu) (primitives "
                             "(gr_poly (pts (xy -1 -1) (xy 1 -1) (xy 1 1) (xy -1 1)) (width 0.2) (fill yes))))");
    ASSERT_EQ(pad.polygons.size(), 1u);
    const float half = 0.1f * kMilPerMm; // about 3.937 mils
    const float corner = kMilPerMm;
    EXPECT_NEAR(maxX(pad.polygons[0]), corner + half, 0.02f);
    // Rounded corners: more points than the square, none beyond the rounded outline.
    EXPECT_GT(pad.polygons[0].size(), 4u);
    for (const Vec2f p : pad.polygons[0]) {
        const float dx = std::max(0.f, std::abs(p.x) - corner), dy = std::max(0.f, std::abs(p.y) - corner);
        EXPECT_LE(std::hypot(dx, dy), half + 0.02f);
    }
    const std::vector<Vec2f> written{{-corner, -corner}, {corner, -corner}, {corner, corner}, {-corner, corner}};
    ASSERT_EQ(pad.outline.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_NEAR(pad.outline[i].x, written[i].x, kTol);
        EXPECT_NEAR(pad.outline[i].y, written[i].y, kTol);
    }
    EXPECT_EQ(pad.layers, (std::vector<int32_t>{0}));
}

TEST(KicadPad, StrokeWidthGrowsAndZeroWidthKeepsPolygon) {
    const auto pad = readPad("1 smd custom (primitives "
                             "(gr_poly (pts (xy 0 0) (xy 1 0) (xy 1 1)) (stroke (width 0.2) (type solid)))"
                             "(gr_poly (pts (xy 5 5) (xy 6 5) (xy 6 6)) (width 0)))"
                             "(size 2 2))");
    ASSERT_EQ(pad.polygons.size(), 2u);
    EXPECT_GT(pad.polygons[0].size(), 3u);
    EXPECT_NEAR(maxX(pad.polygons[0]), (1 + 0.1f) * kMilPerMm, 0.02f);
    EXPECT_EQ(pad.polygons[1].size(), 3u);
    EXPECT_EQ(pad.outline.size(), 6u);
    EXPECT_NEAR(pad.w, 2 * kMilPerMm, kTol);
}

TEST(KicadPad, UnknownPrimitiveIsDropped) {
    const auto pad = readPad("1 smd custom (primitives (gr_curve (pts (xy 0 0) (xy 1 1) (xy 2 2) (xy 3 3)))) "
                             "(layers F.Cu))");
    EXPECT_TRUE(pad.polygons.empty());
    EXPECT_TRUE(pad.outline.empty());
    EXPECT_TRUE(pad.primitives.empty());
    EXPECT_EQ(pad.layers, (std::vector<int32_t>{0}));
}

TEST(KicadPad, CirclePrimitiveKeepsCentreAndRadius) {
    const auto pad = readPad("1 smd custom (primitives (gr_circle (center 0.5 0) (end 1.5 0) (width 0.1) "
                             "(fill yes)) (gr_curve (pts (xy 0 0) (xy 1 1) (xy 2 2) (xy 3 3)))) (layers F.Cu))");
    ASSERT_EQ(pad.primitives.size(), 1u);
    EXPECT_EQ(pad.primitives[0].type, FootprintGraphic::Circle);
    EXPECT_NEAR(pad.primitives[0].center.x, 0.5f * kMilPerMm, kTol);
    EXPECT_NEAR(pad.primitives[0].center.y, 0, kTol);
    EXPECT_NEAR(pad.primitives[0].radius, kMilPerMm, kTol);
    EXPECT_EQ(pad.layers, (std::vector<int32_t>{0}));
}

TEST(KicadPad, PolygonArcsTracedIntoBothLists) {
    // A half circle of radius 1 mm through (0, -1), closed by its diameter.
    const auto pad = readPad("1 smd custom (primitives (gr_poly (pts (arc (start -1 0) (mid 0 -1) (end 1 0)) "
                             "(xy 0 0))) (gr_poly (pts (arc (start 0 0) (end 1 0) (angle 90))))))");
    ASSERT_EQ(pad.polygons.size(), 2u);
    EXPECT_GT(pad.polygons[0].size(), 4u);
    for (size_t i = 0; i + 1 < pad.polygons[0].size(); ++i) {
        const Vec2f p = pad.polygons[0][i];
        EXPECT_NEAR(std::hypot(p.x, p.y), kMilPerMm, 0.01f) << i;
    }
    EXPECT_GT(pad.polygons[1].size(), 2u);
    EXPECT_EQ(pad.outline.size(), pad.polygons[0].size() + pad.polygons[1].size());
}

TEST(KicadPad, NonNumberPolygonArcAngleThrows) {
    EXPECT_THROW(readPad("1 smd custom (primitives (gr_poly (pts (arc (start 0 0) (end 1 0) (angle q))))))"),
                 std::invalid_argument);
}

class Padstack : public ::testing::TestWithParam<const char*> {};

TEST_P(Padstack, InnerAndBackEntries) {
    const auto pad = readPad(std::string("1 thru_hole circle ") + GetParam() + " (size 2 2))");
    const float inner = 0.6f * kMilPerMm, back = kMilPerMm;
    EXPECT_EQ(pad.shapeByLayer.size(), 30u);
    EXPECT_EQ(pad.sizeByLayer.size(), 31u);
    for (int id = 1; id <= 30; ++id) {
        ASSERT_EQ(pad.shapeByLayer.count(id), 1u) << id;
        EXPECT_EQ(pad.shapeByLayer.at(id), 0) << id;
        ASSERT_EQ(pad.sizeByLayer.count(id), 1u) << id;
        EXPECT_NEAR(pad.sizeByLayer.at(id).first, inner, kTol);
        EXPECT_NEAR(pad.sizeByLayer.at(id).second, inner, kTol);
    }
    ASSERT_EQ(pad.sizeByLayer.count(31), 1u);
    EXPECT_NEAR(pad.sizeByLayer.at(31).first, back, kTol);
    EXPECT_EQ(pad.shapeByLayer.count(31), 0u);
    EXPECT_NEAR(pad.w, 2 * kMilPerMm, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Padstack,
    ::testing::Values("(padstack (mode front_inner_back) (layer Inner (shape circle) (size 0.6 0.6)) "
                      "(layer B.Cu (size 1 1)))",
                      "(padstack (mode front_inner_back) (layer \"Inner\" (shape circle) (size 0.6 0.6)) "
                      "(layer \"B.Cu\" (size 1 1)))"));

struct StackLayerCase {
    const char* layer;
    std::vector<int32_t> ids;
};

class PadstackLayerName : public ::testing::TestWithParam<StackLayerCase> {};

TEST_P(PadstackLayerName, MapsToCopperIds) {
    const auto pad = readPad(std::string("1 smd rect (padstack (layer ") + GetParam().layer +
                             " (size 1 1) (offset 0 0))))");
    std::vector<int32_t> ids;
    for (const auto& [id, size] : pad.sizeByLayer) ids.push_back(id);
    EXPECT_EQ(ids, GetParam().ids) << GetParam().layer;
}

INSTANTIATE_TEST_SUITE_P(Cases, PadstackLayerName,
                         ::testing::Values(StackLayerCase{"F.Cu", {0}}, StackLayerCase{"In5.Cu", {5}},
                                           StackLayerCase{"In30.Cu", {30}}, StackLayerCase{"In31.Cu", {}},
                                           StackLayerCase{"In0.Cu", {}}, StackLayerCase{"Inx.Cu", {}},
                                           StackLayerCase{"F.Mask", {}}));

TEST(KicadPad, PadstackEntryWithNeitherChangesNothing) {
    KicadData::PadData pad;
    KicadData::setPadstackLayer(3, pad, std::nullopt, std::nullopt);
    EXPECT_TRUE(pad.sizeByLayer.empty());
    EXPECT_TRUE(pad.shapeByLayer.empty());
    KicadData::setPadstackLayer(3, pad, std::make_pair(1.f, 2.f), std::nullopt);
    KicadData::setPadstackLayer(3, pad, std::make_pair(4.f, 5.f), 2);
    EXPECT_EQ(pad.sizeByLayer.at(3), std::make_pair(4.f, 5.f));
    EXPECT_EQ(pad.shapeByLayer.at(3), 2);
}

TEST(KicadPad, TextEndingInsideLayersKeepsWhatWasRead) {
    size_t consumed = 0;
    const auto pad = readPad("1 smd rect (layers F.Cu B.Mask", 0, &consumed);
    EXPECT_EQ(pad.layers, (std::vector<int32_t>{0, 38}));
    EXPECT_EQ(consumed, KicadData::tokenize("1 smd rect (layers F.Cu B.Mask").size());
}

TEST(KicadPad, StopsAtItsOwnClosingParenthesis) {
    const std::string text = "1 smd rect (at 1 1) (net 1 \"A\"))(pad 2 smd rect)";
    size_t consumed = 0;
    readPad(text, 0, &consumed);
    EXPECT_EQ(consumed, 14u); // 1 smd rect ( at 1 1 ) ( net 1 "A" ) )
}

} // namespace
