#include "schematic/GraphicDrawing.hpp"

#include "schematic/CanvasView.hpp"
#include "schematic/GraphicHitTest.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

float len(PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

TEST(GraphicDrawingColourTest, LayerAndSelectionRules) {
    const uint32_t own = 0xff112233u;
    const LayerLook missing{false, true, 0};
    const LayerLook hidden{true, false, 0xff0000ffu};
    const LayerLook shown{true, true, 0xff00aaffu};
    struct Case {
        const LayerLook* look;
        bool selected;
        std::optional<uint32_t> colour;
        const char* what;
    };
    const Case cases[] = {
        {nullptr, false, own, "no table: own colour"},
        {nullptr, true, kGraphicSelectionColour, "no table, selected"},
        {&missing, false, kGraphicDefaultColour, "layer not in the table: grey"},
        {&hidden, false, std::nullopt, "hidden layer: not drawn"},
        {&hidden, true, std::nullopt, "hidden layer: not drawn even when selected"},
        {&shown, false, 0xff00aaffu, "layer colour"},
        {&shown, true, kGraphicSelectionColour, "layer, selected"},
    };
    for (const Case& c : cases) EXPECT_EQ(graphicStrokeColour(own, c.look, c.selected), c.colour) << c.what;
}

TEST(GraphicDrawingColourTest, WidthsAndFills) {
    EXPECT_EQ(graphicLineWidth(0.f, 5.f, true), 2.f);
    EXPECT_EQ(graphicLineWidth(0.f, 5.f, false), 1.f);
    EXPECT_EQ(graphicLineWidth(2.f, 3.f, false), 6.f);
    EXPECT_EQ(graphicLineWidth(2.f, 3.f, true), 8.f);
    EXPECT_EQ(graphicLineWidth(NAN, 3.f, false), 1.f);

    const uint32_t stroke = 0xff0000ffu;
    EXPECT_EQ(graphicFillColour(0x80ff0000u, stroke, false), 0x80ff0000u);
    EXPECT_EQ(graphicFillColour(0x00ff0000u, stroke, false), stroke) << "invisible fill falls back to the stroke";
    EXPECT_EQ(graphicFillColour(0x80ff0000u, stroke, true), stroke) << "boards fill in the layer colour";
    EXPECT_TRUE(fillStyleZeroFills(0x80ff0000u, false));
    EXPECT_FALSE(fillStyleZeroFills(0x00ff0000u, false));
    EXPECT_FALSE(fillStyleZeroFills(0x80ff0000u, true));
}

TEST(GraphicDrawingColourTest, RatsnestNames) {
    EXPECT_TRUE(isRatsnestLineName("AI Ratsnest|U1-R3"));
    EXPECT_TRUE(isRatsnestLineName("AI Ratsnest|"));
    EXPECT_FALSE(isRatsnestLineName("Route AI Ratsnest|"));
    EXPECT_FALSE(isRatsnestLineName("AI Ratsnest"));
    EXPECT_FALSE(isRatsnestLineName(""));
}

TEST(GraphicDrawingGeometryTest, DashPieces) {
    const auto d = dashPieces({0, 0}, {100, 0}, 8, 6);
    ASSERT_EQ(d.size(), 8u);  // starts 0, 14, ..., 98
    EXPECT_EQ(d[1].a.x, 14.f);
    EXPECT_EQ(d[1].b.x, 22.f);
    EXPECT_EQ(d.back().a.x, 98.f);
    EXPECT_EQ(d.back().b.x, 100.f) << "the last dash stops at the end";
    EXPECT_TRUE(dashPieces({0, 0}, {0, 0}, 8, 6).empty());
    EXPECT_TRUE(dashPieces({0, 0}, {10, 0}, 0, 0).empty());
    const auto diag = dashPieces({0, 0}, {30, 40}, 6, 4);  // length 50
    ASSERT_EQ(diag.size(), 5u);
    EXPECT_NEAR(len(diag[0].a, diag[0].b), 6.f, 1e-4f);
}

TEST(GraphicDrawingGeometryTest, RectangleHatchStaysInsideAt45Degrees) {
    const PointF lo{10, 20}, hi{110, 60};
    const auto lines = rectangleHatch(lo, hi, 8);
    // Lines y - x = c for c across (20 - 110 .. 60 - 10) every 8: about 140 / 8.
    EXPECT_GE(lines.size(), 17u);
    EXPECT_LE(lines.size(), 19u);
    for (const ScreenSegment& s : lines) {
        for (PointF p : {s.a, s.b}) {
            EXPECT_GE(p.x, lo.x - 1e-3f);
            EXPECT_LE(p.x, hi.x + 1e-3f);
            EXPECT_GE(p.y, lo.y - 1e-3f);
            EXPECT_LE(p.y, hi.y + 1e-3f);
        }
        EXPECT_NEAR(s.b.x - s.a.x, s.b.y - s.a.y, 1e-3f);
    }
    EXPECT_TRUE(rectangleHatch(lo, lo, 8).empty());
}

TEST(GraphicDrawingGeometryTest, CircleHatchChordsEndOnTheCircle) {
    const PointF c{50, 50};
    const auto chords = circleHatch(c, 20, 8);
    EXPECT_EQ(chords.size(), 5u);  // offsets -16, -8, 0, 8, 16
    for (const ScreenSegment& s : chords) {
        EXPECT_NEAR(len(c, s.a), 20.f, 1e-3f);
        EXPECT_NEAR(len(c, s.b), 20.f, 1e-3f);
        EXPECT_NEAR(s.b.x - s.a.x, s.b.y - s.a.y, 1e-3f);
    }
}

TEST(GraphicDrawingGeometryTest, PolygonHatchSkipsTheNotch) {
    // A U whose notch (40..60, 0..80) is open at the top.
    const std::vector<PointF> u{{0, 0}, {40, 0}, {40, 80}, {60, 80}, {60, 0}, {100, 0}, {100, 100}, {0, 100}};
    const auto lines = polygonHatch(u, 8);
    ASSERT_FALSE(lines.empty());
    for (const ScreenSegment& s : lines) {
        EXPECT_EQ(s.a.y, s.b.y);
        const PointF mid{(s.a.x + s.b.x) / 2.f, s.a.y};
        if (s.a.x < s.b.x && s.a.y > 1.f) {
            EXPECT_TRUE(pointInPolygonEvenOdd(mid, u)) << mid.x << "," << mid.y;
        }
        if (s.a.y > 1.f && s.a.y < 79.f) {
            EXPECT_FALSE(s.a.x < 50.f && s.b.x > 50.f) << "a line crosses the notch at y " << s.a.y;
        }
    }
    EXPECT_TRUE(polygonHatch({{0, 0}, {10, 0}}, 8).empty());
}

TEST(GraphicDrawingGeometryTest, HatchesKeepToTheShownPart) {
    // A shape zoomed far beyond a 1000 x 800 window: only the shown rows are made.
    const ScreenClip clip{{0, 0}, {1000, 800}};
    const auto rect = rectangleHatch({-1e6f, -1e6f}, {1e6f, 1e6f}, 8, &clip);
    EXPECT_GE(rect.size(), 220u);  // (1000 + 800) / 8 lines cross the window
    EXPECT_LE(rect.size(), 230u);
    for (const ScreenSegment& s : rect) {
        EXPECT_GE(std::min(s.a.x, s.b.x), -1e-2f);
        EXPECT_LE(std::max(s.a.y, s.b.y), 800.01f);
    }
    const auto disc = circleHatch({500, 400}, 1e6f, 8, &clip);
    // Chords are 8 apart across their direction: the window spans (1000 + 800) / √2 of that.
    EXPECT_GE(disc.size(), 158u);
    EXPECT_LE(disc.size(), 161u);
    const std::vector<PointF> huge{{-1e6f, -1e6f}, {1e6f, -1e6f}, {1e6f, 1e6f}, {-1e6f, 1e6f}};
    EXPECT_EQ(polygonHatch(huge, 8, &clip).size(), 101u);  // rows 0, 8, ..., 800 of the window
    // Within the clip, the clipped hatch is the unclipped one: same phase.
    const ScreenClip half{{0, 0}, {60, 100}};
    const auto all = rectangleHatch({10, 20}, {110, 60}, 8);
    const auto part = rectangleHatch({10, 20}, {110, 60}, 8, &half);
    ASSERT_FALSE(part.empty());
    for (const ScreenSegment& s : part) {
        const float c = s.a.y - s.a.x;
        const bool found = std::any_of(all.begin(), all.end(),
                                       [&](const ScreenSegment& t) { return std::abs((t.a.y - t.a.x) - c) < 1e-3f; });
        EXPECT_TRUE(found) << c;
        EXPECT_LE(std::max(s.a.x, s.b.x), 60.001f);
    }
}

TEST(GraphicDrawingGeometryTest, ArcItemPolyline) {
    CanvasView view;
    view.zoom = 2.f;
    view.viewOrigin = {10, 10};
    GraphicItems::Arc arc;
    arc.x1 = 0, arc.y1 = 0, arc.x2 = 10, arc.y2 = 10, arc.x3 = 20, arc.y3 = 0;
    // radius 10 × zoom 2 × π / 5 = 12.6: clamped up to 16 segments.
    auto pts = arcItemScreenPoints(arc, view);
    ASSERT_EQ(pts.size(), 17u);
    EXPECT_NEAR(pts[8].x, 30.f, 1e-3f);
    EXPECT_NEAR(pts[8].y, 30.f, 1e-3f);
    // Large on the screen: 200 segments at most.
    view.zoom = 100.f;
    EXPECT_EQ(arcItemScreenPoints(arc, view).size(), 201u);
    // Collinear: a straight line from the first to the third point.
    arc.x2 = 10, arc.y2 = 0;
    view.zoom = 1.f;
    pts = arcItemScreenPoints(arc, view);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, 10.f);
    EXPECT_EQ(pts[1].x, 30.f);
    // A radius above 10000 draws straight too.
    arc.x1 = 0, arc.y1 = 0, arc.x2 = 10000, arc.y2 = 1, arc.x3 = 20000, arc.y3 = 0;
    EXPECT_EQ(arcItemScreenPoints(arc, view).size(), 2u);
}

TEST(GraphicDrawingGeometryTest, TextCornersAndImageQuads) {
    struct Case {
        int32_t h, v;
        PointF corner;
    };
    const Case cases[] = {{0, 0, {100, 50}}, {1, 1, {80, 45}}, {2, 2, {60, 40}}, {2, 0, {60, 50}}};
    for (const Case& c : cases) {
        const PointF p = justifiedTextCorner({100, 50}, {40, 10}, c.h, c.v);
        EXPECT_EQ(p.x, c.corner.x) << c.h << c.v;
        EXPECT_EQ(p.y, c.corner.y) << c.h << c.v;
    }
    const auto q = turnedBoxCorners({0, 0}, {40, 10}, 90.f, {0, 0});
    EXPECT_NEAR(q[1].x, 0.f, 1e-4f);
    EXPECT_NEAR(q[1].y, 40.f, 1e-4f);
    const auto flat = turnedBoxCorners({0, 0}, {40, 10}, 0.005f, {20, 5});
    EXPECT_EQ(flat[2].x, 40.f) << "turns below 0.01 degrees are ignored";

    CanvasView view;
    view.zoom = 2.f;
    GraphicItems::Image im;
    im.x = 10, im.y = 10, im.w = 20, im.h = 10, im.angle = 90.f;
    const auto turned = imageScreenCorners(im, view, true);
    const auto plain = imageScreenCorners(im, view, false);
    EXPECT_EQ(plain[0].x, 0.f);
    EXPECT_EQ(plain[0].y, 10.f);
    EXPECT_EQ(plain[2].x, 40.f);
    // Top-left (0, 5) turned 90 degrees about (10, 10): (15, 0) in world, (30, 0) on screen.
    EXPECT_NEAR(turned[0].x, 30.f, 1e-3f);
    EXPECT_NEAR(turned[0].y, 0.f, 1e-3f);
}

// ---- Polygon fills -------------------------------------------------------

// A U whose notch (4..6, 0..8) is outside the polygon.
const std::vector<PointF> kU{{0, 0}, {4, 0}, {4, 8}, {6, 8}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};

bool inTriangle(PointF p, PointF a, PointF b, PointF c) {
    auto side = [](PointF p1, PointF p2, PointF q) { return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool covered(PointF p, const std::vector<PointF>& tris) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        if (inTriangle(p, tris[i], tris[i + 1], tris[i + 2])) return true;
    return false;
}

float area(const std::vector<PointF>& tris) {
    float a = 0.f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const PointF p = tris[i], q = tris[i + 1], r = tris[i + 2];
        a += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2.f;
    }
    return a;
}

TEST(PolygonFillTest, ConcaveNotchIsNotCovered) {
    for (platform::WindingRule rule : {platform::WindingRule::Odd, platform::WindingRule::NonZero}) {
        bool ok = false;
        const auto tris = tessellateFill(kU, rule, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(tris.size() % 3, 0u);
        EXPECT_NEAR(area(tris), 100.f - 16.f, 1e-3f);
        for (PointF p : {PointF{5, 1}, PointF{5, 4}, PointF{4.5f, 7.5f}, PointF{5.5f, 0.5f}})
            EXPECT_FALSE(covered(p, tris)) << "notch point " << p.x << "," << p.y;
        for (PointF p : {PointF{2, 5}, PointF{8, 5}, PointF{5, 9}}) EXPECT_TRUE(covered(p, tris)) << p.x << "," << p.y;
    }
}

TEST(PolygonFillTest, WindingRulesDifferOnAStar) {
    // A five-pointed star drawn in one stroke: its centre is wound twice, so
    // the odd rule leaves it empty and the non-zero rule fills it.
    std::vector<PointF> star;
    for (int k = 0; k < 5; ++k) {
        const float a = (-90.f + 144.f * static_cast<float>(k)) * 3.1415927f / 180.f;
        star.push_back({50.f * std::cos(a), 50.f * std::sin(a)});
    }
    const auto odd = tessellateFill(star, platform::WindingRule::Odd);
    const auto nonZero = tessellateFill(star, platform::WindingRule::NonZero);
    EXPECT_FALSE(covered({0, 0}, odd));
    EXPECT_TRUE(covered({0, 0}, nonZero));
    EXPECT_GT(area(nonZero), area(odd));
    EXPECT_TRUE(covered({0, -40}, odd)) << "a point of the star";
}

class PolygonFillCacheTest : public ::testing::Test {
protected:
    PolygonFillCache<std::vector<PointF>> cache{[this](const std::vector<PointF>& pts, platform::WindingRule rule) {
        ++made;
        return tessellateFill(pts, rule);
    }};
    int made = 0;
    const int owner = 0;
    const int otherOwner = 0;
};

TEST_F(PolygonFillCacheTest, ReusedWhilePointsStayAndRebuiltWhenTheyMove) {
    const auto* first = &cache.get(&owner, 7, kU, platform::WindingRule::Odd, 1);
    for (uint64_t frame = 2; frame < 10; ++frame) {
        const auto& again = cache.get(&owner, 7, kU, platform::WindingRule::Odd, frame);
        EXPECT_EQ(&again, first);
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cache.builds(), 1u);

    std::vector<PointF> moved = kU;
    moved[2].y = 9.f;  // the notch deepens
    moved[3].y = 9.f;
    const auto& rebuilt = cache.get(&owner, 7, moved, platform::WindingRule::Odd, 10);
    EXPECT_EQ(made, 2);
    EXPECT_NEAR(area(rebuilt), 100.f - 18.f, 1e-3f);
    EXPECT_FALSE(covered({5, 8.5f}, rebuilt));

    cache.get(&owner, 7, moved, platform::WindingRule::NonZero, 11);
    EXPECT_EQ(made, 3) << "a different rule rebuilds";
    moved.pop_back();
    cache.get(&owner, 7, moved, platform::WindingRule::NonZero, 12);
    EXPECT_EQ(made, 4) << "a removed point rebuilds";
}

TEST_F(PolygonFillCacheTest, KeyedByOwnerAndIdAndPruned) {
    cache.get(&owner, 1, kU, platform::WindingRule::Odd, 1);
    cache.get(&owner, 2, kU, platform::WindingRule::Odd, 1);
    cache.get(&otherOwner, 1, kU, platform::WindingRule::Odd, 1);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(cache.size(), 3u);
    cache.get(&owner, 1, kU, platform::WindingRule::Odd, 500);
    cache.prune(700, 300);  // the two entries last used at frame 1 go
    EXPECT_EQ(cache.size(), 1u);
    cache.get(&owner, 1, kU, platform::WindingRule::Odd, 701);
    EXPECT_EQ(made, 3) << "the kept entry is still reused";
    cache.forget(&owner);
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace
