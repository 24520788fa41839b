#include "schematic/FootprintPreview.hpp"

#include "design/GraphicItems.hpp"
#include "library/kicad/KicadFootprintReader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using KicadData::FootprintData;
using KicadData::GraphicData;
using KicadData::PadData;

PadData pad(float x, float y, float w, float h, int shape = PadData::Rect) {
    PadData p;
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    p.shape = shape;
    return p;
}

GraphicData graphic(int type) {
    GraphicData g;
    g.type = type;
    return g;
}

TEST(FootprintPreviewTest, BoxSizes) {
    EXPECT_FLOAT_EQ(symbolPreviewSide(100.f), 150.f);
    EXPECT_FLOAT_EQ(symbolPreviewSide(320.f), 320.f);
    EXPECT_FLOAT_EQ(footprintPreviewHeight(100.f), 200.f);
    EXPECT_FLOAT_EQ(footprintPreviewHeight(400.f), 300.f);
}

TEST(FootprintPreviewTest, Bounds) {
    FootprintData empty;
    FootprintBounds b = footprintPreviewBounds(empty);
    EXPECT_FLOAT_EQ(b.min.x, -2.f);
    EXPECT_FLOAT_EQ(b.max.y, 2.f);

    FootprintData fp;
    fp.pads.push_back(pad(10.f, 0.f, 6.f, 8.f));  // half diagonal 5
    GraphicData line = graphic(GraphicData::Line);
    line.start = {-20.f, 1.f};
    line.end = {0.f, 2.f};
    fp.graphics.push_back(line);
    GraphicData circle = graphic(GraphicData::Circle);
    circle.center = {0.f, 30.f};
    circle.end = {3.f, 34.f};  // no radius: distance to the end, 5
    fp.graphics.push_back(circle);
    GraphicData arc = graphic(GraphicData::Arc);
    arc.center = {0.f, -30.f};
    arc.start = {0.f, -33.f};  // no radius: distance to the start, 3
    fp.graphics.push_back(arc);
    GraphicData text = graphic(GraphicData::Text);
    text.pos = {40.f, 0.f};
    fp.graphics.push_back(text);
    b = footprintPreviewBounds(fp);
    EXPECT_FLOAT_EQ(b.min.x, -20.f);
    EXPECT_FLOAT_EQ(b.max.x, 40.f);
    EXPECT_FLOAT_EQ(b.min.y, -33.f);
    EXPECT_FLOAT_EQ(b.max.y, 35.f);
}

TEST(FootprintPreviewTest, FrameFillsSeventyPercent) {
    // Nothing: fitted to (-2, -2)..(2, 2); the box is 300 x 225.
    FootprintPreviewFrame f = footprintPreviewFrame(footprintPreviewBounds(FootprintData{}), {0, 0}, {300, 225});
    EXPECT_FLOAT_EQ(f.scale, 0.7f * 225.f / 4.f);
    EXPECT_FLOAT_EQ(f.map({0, 0}).x, 150.f);
    EXPECT_FLOAT_EQ(f.map({0, 0}).y, 112.5f);

    // One 1 x 1 pad: its diagonal box fills 70 % of the smaller side.
    FootprintData one;
    one.pads.push_back(pad(3.f, 4.f, 1.f, 1.f));
    f = footprintPreviewFrame(footprintPreviewBounds(one), {0, 0}, {300, 225});
    EXPECT_NEAR(f.scale * std::sqrt(2.f), 0.7f * 225.f, 1e-3f);
    EXPECT_NEAR(f.map({3.f, 4.f}).x, 150.f, 1e-4f);

    // A line along x only: the flat extent counts as 1.
    const FootprintBounds flat{{0.f, 5.f}, {10.f, 5.f}};
    f = footprintPreviewFrame(flat, {0, 0}, {300, 225});
    EXPECT_FLOAT_EQ(f.scale, std::min(0.7f * 225.f / 1.f, 0.7f * 300.f / 10.f));
}

TEST(FootprintPreviewTest, PadShapes) {
    // Corner ratio 0: a plain rectangle.
    std::vector<Vec2f> outline = roundedRectPadOutline(4.f, 2.f, 0.f);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_FLOAT_EQ(outline[0].x, -2.f);
    EXPECT_FLOAT_EQ(outline[2].y, 1.f);
    // Ratio 0.25 of the short side: 36 points on the outline of the rounded box.
    outline = roundedRectPadOutline(4.f, 2.f, 0.25f);
    ASSERT_EQ(outline.size(), 36u);
    float maxX = -1e9f, maxY = -1e9f;
    for (const Vec2f& p : outline) {
        EXPECT_LE(std::fabs(p.x), 2.f + 1e-4f);
        EXPECT_LE(std::fabs(p.y), 1.f + 1e-4f);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(maxX, 2.f, 1e-4f);
    EXPECT_NEAR(maxY, 1.f, 1e-4f);
    EXPECT_NEAR(outline[0].x, 2.f, 1e-4f);  // first arc starts at angle 0 of the lower right corner
    EXPECT_NEAR(outline[0].y, 0.5f, 1e-4f);

    std::array<Vec2f, 2> ends = ovalPadEnds(6.f, 2.f);
    EXPECT_FLOAT_EQ(ends[0].x, -2.f);
    EXPECT_FLOAT_EQ(ends[1].x, 2.f);
    ends = ovalPadEnds(2.f, 5.f);
    EXPECT_FLOAT_EQ(ends[0].y, -1.5f);
    EXPECT_FLOAT_EQ(ends[1].x, 0.f);

    PadData turned = pad(10.f, 20.f, 4.f, 2.f);
    turned.rot = 90.f;
    const Vec2f p = padShapePoint(turned, {2.f, 0.f});
    EXPECT_NEAR(p.x, 10.f, 1e-4f);
    EXPECT_NEAR(std::fabs(p.y - 20.f), 2.f, 1e-4f);
}

TEST(FootprintPreviewTest, ArcPath) {
    const std::vector<Vec2f> path = footprintArcPath({0, 0}, {10, 0}, 90.f);
    ASSERT_EQ(path.size(), 65u);
    EXPECT_NEAR(path.back().x, 0.f, 1e-4f);
    EXPECT_NEAR(path.back().y, 10.f, 1e-4f);  // positive sweeps turn towards +y
    for (const Vec2f& q : path) EXPECT_NEAR(std::hypot(q.x, q.y), 10.f, 1e-3f);
    const std::vector<Vec2f> back = footprintArcPath({0, 0}, {0, 5}, -180.f, 4);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_NEAR(back[2].x, 5.f, 1e-4f);
}

TEST(FootprintPreviewTest, LayerColours) {
    struct Case {
        int layer;
        uint32_t colour;
    };
    const Case cases[] = {{0, packColor(200, 50, 50, 255)},    {31, packColor(50, 50, 200, 255)},
                          {35, packColor(255, 255, 120, 255)}, {36, packColor(255, 255, 120, 255)},
                          {39, packColor(255, 255, 50, 255)},  {40, packColor(255, 255, 50, 255)},
                          {44, packColor(100, 100, 100, 255)}, {41, packColor(200, 200, 200, 255)},
                          {-1, packColor(200, 200, 200, 255)}};
    for (const Case& c : cases) EXPECT_EQ(footprintLayerColour(c.layer), c.colour) << c.layer;
}

TEST(FootprintPreviewTest, KicadSoic8FitsItsBox) {
    const std::string path = "/usr/share/kicad/footprints/Package_SO.pretty/SOIC-8_3.9x4.9mm_P1.27mm.kicad_mod";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "KiCad's footprint libraries are not installed";
    std::vector<FootprintData> read;
    ASSERT_TRUE(KicadData::loadFootprintFile(path, read));
    ASSERT_EQ(read.size(), 1u);
    const FootprintData& fp = read.front();
    ASSERT_EQ(fp.pads.size(), 8u);
    const FootprintBounds b = footprintPreviewBounds(fp);
    const float width = 320.f;
    const FootprintPreviewFrame f = footprintPreviewFrame(b, {0, 0}, {width, footprintPreviewHeight(width)});
    // Every pad lies within the middle 70 % of the box.
    for (const PadData& p : fp.pads) {
        const Vec2f s = f.map({p.x, p.y});
        EXPECT_GE(s.x, 0.15f * width - 1e-3f);
        EXPECT_LE(s.x, 0.85f * width + 1e-3f);
        EXPECT_GE(s.y, 0.15f * 240.f - 1e-3f);
        EXPECT_LE(s.y, 0.85f * 240.f + 1e-3f);
    }
}

} // namespace
