#include "schematic/GraphicHitTest.hpp"

#include "schematic/CanvasView.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A fixed-pitch stand-in for the interface font: each character is half the
// pixel size wide; a line is the pixel size high.
PointF fakeMeasure(const std::string& text, float px) { return {0.5f * px * static_cast<float>(text.size()), px}; }

CanvasView viewAt(float zoom, PointF origin = {}) {
    CanvasView v;
    v.zoom = zoom;
    v.viewOrigin = origin;
    return v;
}

// ---- Band tests ----------------------------------------------------------

TEST(SelectionBandTest, CornersAndPoints) {
    const SelectionBand b = bandFromCorners({10, -5}, {-10, 5});
    EXPECT_EQ(b.minX, -10.f);
    EXPECT_EQ(b.minY, -5.f);
    EXPECT_EQ(b.maxX, 10.f);
    EXPECT_EQ(b.maxY, 5.f);
    struct Case {
        PointF p;
        bool in;
    };
    const Case cases[] = {{{0, 0}, true},      {{10, 5}, true},  {{-10, -5}, true},
                          {{10.01f, 0}, false}, {{0, -5.01f}, false}};
    for (const Case& c : cases) EXPECT_EQ(pointInBand(b, c.p), c.in) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(allPointsInBand(b, {}));
    EXPECT_TRUE(allPointsInBand(b, {{0, 0}, {10, 5}}));
    EXPECT_FALSE(allPointsInBand(b, {{0, 0}, {11, 5}}));
}

TEST(SelectionBandTest, SegmentsMeetTheBand) {
    const SelectionBand b{0, 0, 10, 10};
    struct Case {
        PointF a, c;
        bool meets;
        const char* what;
    };
    const Case cases[] = {
        {{-5, 5}, {15, 5}, true, "crosses through"},
        {{2, 2}, {3, 3}, true, "wholly inside"},
        {{-5, -5}, {-1, 20}, false, "passes left"},
        {{-5, 0}, {15, 0}, true, "runs along the top edge"},
        {{-5, -0.01f}, {15, -0.01f}, false, "parallel just above"},
        {{10, 12}, {12, 10}, false, "misses the corner diagonally"},
        {{8, 11}, {11, 8}, true, "clips the corner"},
        {{10, 10}, {20, 20}, true, "starts on the corner"},
        {{5, 5}, {5, 5}, true, "a point inside"},
        {{15, 5}, {15, 5}, false, "a point outside"},
    };
    for (const Case& c : cases) EXPECT_EQ(segmentMeetsBand(b, c.a, c.c), c.meets) << c.what;
}

TEST(SelectionBandTest, PolylinesAndPolygons) {
    const SelectionBand b{0, 0, 10, 10};
    // A triangle whose only edge near the band is the closing one.
    const std::vector<PointF> tri{{12, 5}, {20, -20}, {-20, -20}};
    EXPECT_FALSE(polylineMeetsBand(b, tri, false));
    EXPECT_TRUE(polylineMeetsBand(b, tri, true));
    EXPECT_FALSE(polylineMeetsBand(b, {}, true));
    EXPECT_TRUE(polylineMeetsBand(b, {{5, 5}}, false));
    EXPECT_FALSE(polylineMeetsBand(b, {{15, 5}}, false));
    // Two points never close.
    EXPECT_FALSE(polylineMeetsBand(b, {{12, 5}, {12, 50}}, true));

    EXPECT_TRUE(polylineMatchesBand(false, b, {{1, 1}, {9, 9}}, false));
    EXPECT_FALSE(polylineMatchesBand(false, b, {{1, 1}, {19, 9}}, false));
    EXPECT_TRUE(polylineMatchesBand(true, b, {{1, 1}, {19, 9}}, false));

    // A band wholly inside a large polygon: no edge meets it, but its corner is inside.
    const std::vector<PointF> big{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    EXPECT_TRUE(polygonMatchesBand(true, b, big));
    EXPECT_FALSE(polygonMatchesBand(false, b, big));
    EXPECT_TRUE(polygonMatchesBand(false, b, {{1, 1}, {9, 1}, {5, 9}}));
    EXPECT_FALSE(polygonMatchesBand(true, b, {{20, 20}, {30, 20}, {25, 30}}));
}

TEST(SelectionBandTest, PointInPolygonEvenOddOnAConcaveShape) {
    // A U: the notch (4..6, 0..8) is outside.
    const std::vector<PointF> u{{0, 0}, {4, 0}, {4, 8}, {6, 8}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        PointF p;
        bool in;
    };
    const Case cases[] = {{{2, 5}, true}, {{8, 5}, true}, {{5, 4}, false}, {{5, 9}, true}, {{-1, 5}, false},
                          {{11, 5}, false}};
    for (const Case& c : cases) EXPECT_EQ(pointInPolygonEvenOdd(c.p, u), c.in) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(pointInPolygonEvenOdd({0, 0}, {}));
}

TEST(SelectionBandTest, CirclesUnderBothRules) {
    struct Case {
        bool crossing;
        SelectionBand band;
        bool filled;
        bool matches;
        const char* what;
    };
    // Circle at (0, 0), radius 10.
    const Case cases[] = {
        {false, {-10, -10, 10, 10}, false, true, "window holds the square exactly"},
        {false, {-9, -10, 10, 10}, false, false, "window cuts the square"},
        {true, {-2, -2, 2, 2}, false, false, "band inside an outline"},
        {true, {-2, -2, 2, 2}, true, true, "band inside a filled disc"},
        {true, {5, 5, 20, 20}, false, true, "band across the line"},
        {true, {8, 8, 20, 20}, false, false, "band beyond the line at the corner"},
        {true, {10, -1, 20, 1}, false, true, "band touching the line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(circleMatchesBand(c.crossing, c.band, {0, 0}, 10.f, c.filled), c.matches) << c.what;
}

TEST(SelectionBandTest, QuadsAndRectangleCorners) {
    const auto r = rectangleCornersOf({0, 0}, {10, 5});
    EXPECT_EQ(r[1].x, 10.f);
    EXPECT_EQ(r[1].y, 0.f);
    EXPECT_EQ(r[3].x, 0.f);
    EXPECT_EQ(r[3].y, 5.f);
    // Clockwise on screen and counter-clockwise: both work inside.
    for (bool reversed : {false, true}) {
        std::array<PointF, 4> q = r;
        if (reversed) std::swap(q[1], q[3]);
        EXPECT_TRUE(pointInQuad({5, 2}, q));
        EXPECT_FALSE(pointInQuad({11, 2}, q));
        EXPECT_FALSE(pointInQuad({5, -0.1f}, q));
    }
    // On the edge a zero cross product counts as not negative, so only the
    // clockwise-on-screen order keeps its corners.
    EXPECT_TRUE(pointInQuad({0, 0}, r));
    EXPECT_FALSE(pointInQuad({0, 0}, {r[0], r[3], r[2], r[1]}));
    EXPECT_TRUE(floatGreater(2.f, 1.f));
    EXPECT_FALSE(floatGreater(1.f, 1.f));
}

// ---- Arcs ----------------------------------------------------------------

TEST(ArcFlatteningTest, ThroughThreePoints) {
    const auto pts = arcThroughPoints({0, 0}, {10, 10}, {20, 0}, 8);
    ASSERT_EQ(pts.size(), 9u);
    for (PointF p : pts) EXPECT_NEAR(std::hypot(p.x - 10.f, p.y), 10.f, 1e-3f);
    EXPECT_NEAR(pts.front().x, 0.f, 1e-3f);
    EXPECT_NEAR(pts.back().x, 20.f, 1e-3f);
    EXPECT_NEAR(pts[4].x, 10.f, 1e-3f);  // passes the middle point, not (10, -10)
    EXPECT_NEAR(pts[4].y, 10.f, 1e-3f);
    // The mirror case runs the other way round.
    const auto up = arcThroughPoints({0, 0}, {10, -10}, {20, 0}, 8);
    EXPECT_NEAR(up[4].y, -10.f, 1e-3f);
    // A three-quarter arc keeps to the long way.
    const auto big = arcThroughPoints({10, 0}, {-10, 0}, {0, 10}, 6);
    const PointF mid = big[2];  // a third of 270 degrees back from the start
    EXPECT_NEAR(std::hypot(mid.x, mid.y), 10.f, 1e-3f);
    EXPECT_LT(mid.y, -5.f);
}

TEST(ArcFlatteningTest, CollinearPointsStayThemselves) {
    const auto pts = arcThroughPoints({0, 0}, {5, 5}, {10, 10}, 16);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1].x, 5.f);
    EXPECT_EQ(pts[2].y, 10.f);
}

TEST(ArcFlatteningTest, FromCentre) {
    const auto pts = arcFromCentre({0, 0}, {10, 0}, 90.f, 2);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[1].x, 7.0711f, 1e-3f);
    EXPECT_NEAR(pts[1].y, 7.0711f, 1e-3f);
    EXPECT_NEAR(pts[2].x, 0.f, 1e-3f);
    EXPECT_NEAR(pts[2].y, 10.f, 1e-3f);  // positive sweeps turn clockwise on the screen (y down)
}

// ---- Layer rule ----------------------------------------------------------

PickLayerTable tableOf(std::map<int32_t, PickLayerState> layers) {
    return [layers](int32_t id) -> std::optional<PickLayerState> {
        auto it = layers.find(id);
        if (it == layers.end()) return std::nullopt;
        return it->second;
    };
}

TEST(LayerAllowsPickTest, Rules) {
    const PickLayerTable table = tableOf({{0, {true, false}}, {31, {true, false}}, {3, {false, false}},
                                          {4, {true, true}}, {5, {true, false}}});
    const PickLayerTable backOnly = tableOf({{0, {false, false}}, {31, {true, false}}});
    const PickLayerTable noCopper = tableOf({{0, {true, true}}, {31, {false, false}}});
    struct Case {
        const PickLayerTable* table;
        int32_t layer;
        bool allowed;
        const char* what;
    };
    const Case cases[] = {
        {nullptr, 77, true, "no table: everything"},
        {&table, -2, true, "own colour layer"},
        {&table, 5, true, "visible, unlocked"},
        {&table, 3, false, "hidden"},
        {&table, 4, false, "locked"},
        {&table, 9, false, "not in the table"},
        {&table, -1, true, "both copper layers usable"},
        {&backOnly, -1, true, "back copper usable"},
        {&noCopper, -1, false, "front locked, back hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(layerAllowsPick(c.table, c.layer), c.allowed) << c.what;
}

// ---- pickGraphic ---------------------------------------------------------

struct PickCase {
    const char* what;
    PointF pointer;
    float zoom;
    int32_t expected;  // -1 nothing
};

class PickGraphicTest : public ::testing::Test {
protected:
    int32_t pick(PointF p, float zoom = 1.f, const GraphicPickBoard* board = nullptr) {
        return pickGraphic(p, items, viewAt(zoom, {100, 50}), fakeMeasure, board);
    }
    void runCases(const std::vector<PickCase>& cases, const GraphicPickBoard* board = nullptr) {
        for (const PickCase& c : cases) EXPECT_EQ(pick(c.pointer, c.zoom, board), c.expected) << c.what;
    }
    GraphicItems items;
};

TEST_F(PickGraphicTest, EachKindAndItsTolerance) {
    GraphicItems::Line line;
    line.x1 = 0, line.y1 = 0, line.x2 = 100, line.y2 = 0;
    const int32_t lineId = items.addLine(line);
    GraphicItems::Rectangle rect;
    rect.x1 = 300, rect.y1 = 300, rect.x2 = 200, rect.y2 = 200;  // corners given the wrong way round
    const int32_t rectId = items.addRectangle(rect);
    GraphicItems::Circle circle;
    circle.x = 500, circle.y = 0, circle.r = 50;
    const int32_t circleId = items.addCircle(circle);
    GraphicItems::Polygon open;
    open.points = {{0, 500}, {100, 500}, {100, 600}};
    open.closed = false;
    const int32_t polyId = items.addPolygon(open);
    GraphicItems::Harness harness;
    harness.points = {{300, 500}, {400, 500}, {400, 600}};
    const int32_t harnessId = items.addHarness(harness);
    GraphicItems::Junction junction;
    junction.x = 700, junction.y = 700, junction.size = 4;
    const int32_t junctionId = items.addJunction(junction);

    runCases({
        {"line: on it", {50, 0}, 1, lineId},
        {"line: 10 px away", {50, 10}, 1, lineId},
        {"line: just beyond 10 px", {50, 10.05f}, 1, -1},
        {"line: past the end", {109, 0}, 1, lineId},
        {"line: 8 px at zoom 2", {50, 4}, 2, lineId},
        {"line: 12 px at zoom 2", {50, 6}, 2, -1},
        {"rectangle: edge", {250, 305}, 1, rectId},
        {"rectangle: inside does not count", {250, 250}, 1, -1},
        {"circle: ring", {555, 0}, 1, circleId},
        {"circle: centre does not count", {500, 0}, 1, -1},
        {"circle: just outside tolerance", {560.5f, 0}, 1, -1},
        {"open polygon: its closing edge counts", {50, 550}, 1, polyId},
        {"harness: no closing edge", {350, 550}, 1, -1},
        {"harness: its segment", {350, 505}, 1, harnessId},
        {"junction: radius plus tolerance", {714, 700}, 1, junctionId},
        {"junction: beyond", {714.5f, 700}, 1, -1},
        {"empty canvas", {900, 900}, 1, -1},
    });
}

TEST_F(PickGraphicTest, ArcsFollowTheirSide) {
    GraphicItems::Arc arc;
    arc.x1 = 0, arc.y1 = 0, arc.x2 = 10, arc.y2 = 10, arc.x3 = 20, arc.y3 = 0;
    const int32_t id = items.addArc(arc);
    GraphicItems::Arc straight;  // collinear: picked along its two chords
    straight.x1 = 100, straight.y1 = 0, straight.x2 = 150, straight.y2 = 0, straight.x3 = 200, straight.y3 = 0;
    const int32_t straightId = items.addArc(straight);
    runCases({
        {"through its middle point", {10, 10}, 1, id},
        {"at its start", {0, 0}, 1, id},
        {"collinear: on the chord", {175, 9}, 1, straightId},
        {"collinear: beyond", {175, 11}, 1, -1},
    });
    // (10, -10) lies on the circle but off the arc, and over 14 from both chords.
    EXPECT_EQ(pick({10, -10}, 1.f), -1);
    GraphicItems::Arc big;  // radius 100 around (1000, 0), the lower half
    big.x1 = 900, big.y1 = 0, big.x2 = 1000, big.y2 = 100, big.x3 = 1100, big.y3 = 0;
    const int32_t bigId = items.addArc(big);
    EXPECT_EQ(pick({1000, 105}, 1.f), bigId);
    EXPECT_EQ(pick({1000, -100}, 1.f), -1);
    EXPECT_EQ(pick({1070.7f, 70.7f}, 1.f), bigId);
    EXPECT_EQ(pick({950, 50}, 1.f), bigId) << "inside the arc on its first chord: the chords count too";
    EXPECT_EQ(pick({1000, 30}, 1.f), -1) << "inside the arc, away from circle and chords";
}

TEST_F(PickGraphicTest, TurnedImages) {
    GraphicItems::Image im;
    im.x = 0, im.y = 0, im.w = 100, im.h = 20, im.angle = 90.f;
    const int32_t id = items.addImage(im);
    runCases({
        {"along the turned long side", {0, 55}, 1, id},
        {"where the unturned box was", {45, 0}, 1, -1},
        {"tolerance beyond the turned end", {0, 59}, 1, id},
        {"beyond tolerance", {0, 61}, 1, -1},
    });
}

TEST_F(PickGraphicTest, SchematicTextsScaleFromTheBaseFontSize) {
    GraphicItems::Text text;
    text.x = 0, text.y = 0, text.content = "ABCD", text.size = 3;
    const int32_t id = items.addText(text);
    // Box at zoom 2: s = 6 px, base 13 px box (26 x 13) scaled by 6/13: 12 x 6 px from the anchor.
    EXPECT_EQ(pick({1, 1}, 1.f), -1) << "3 px text is not picked";
    EXPECT_EQ(pick({1, 1}, 2.f), id) << "6 px text is";
    EXPECT_EQ(pick({5.9f, 2.9f}, 2.f), id);
    EXPECT_EQ(pick({6.2f, 1}, 2.f), -1) << "not grown on a schematic";
}

TEST_F(PickGraphicTest, TurnedTextBoxes) {
    GraphicItems::Text text;
    text.x = 0, text.y = 0, text.content = "ABCD", text.size = 13;  // 26 x 13 px at zoom 1
    const int32_t id = items.addText(text);
    EXPECT_EQ(pick({24, 3}), id);
    EXPECT_EQ(pick({13, 18}), -1);
    items.texts[id].angle = 90.f;  // about the centre (13, 6.5): now 13 wide, 26 high
    EXPECT_EQ(pick({24, 3}), -1);
    EXPECT_EQ(pick({13, 18}), id);
}

TEST_F(PickGraphicTest, BoardTextsAreJustifiedGrownAndShowEmpty) {
    GraphicItems::Text text;
    text.x = 0, text.y = 0, text.content = "", text.size = 10, text.layer = 5;
    text.justifyH = 1, text.justifyV = 1;
    const int32_t id = items.addText(text);
    GraphicPickBoard board;
    board.layers = tableOf({{5, {true, false}}});
    // "[EMPTY]" at 10 px: 35 x 10, centred on the anchor, grown by 10.
    EXPECT_EQ(pick({27, 0}, 1.f, &board), id);
    EXPECT_EQ(pick({0, 14.9f}, 1.f, &board), id);
    EXPECT_EQ(pick({28, 0}, 1.f, &board), -1);
    // The same item on a sheet has no content to measure and is not grown.
    EXPECT_EQ(pick({27, 0}, 1.f), -1);
}

TEST_F(PickGraphicTest, KindOrderDecidesOverlaps) {
    GraphicItems::Line line;
    line.x1 = 0, line.y1 = 5, line.x2 = 100, line.y2 = 5;
    items.addLine(line);
    GraphicItems::Text text;
    text.x = 0, text.y = 0, text.content = "ABCD", text.size = 13;
    const int32_t textId = items.addText(text);
    EXPECT_EQ(pick({5, 5}), textId);
    // Among items of one kind the lower id wins.
    GraphicItems::Circle a, b;
    a.x = 500, a.r = 10;
    b.x = 505, b.r = 10;
    const int32_t first = items.addCircle(a);
    items.addCircle(b);
    EXPECT_EQ(pick({510, 0}), first);
}

TEST_F(PickGraphicTest, BoardLayersAndActiveLayer) {
    GraphicItems::Line near0, far3, hidden, locked, own;
    near0.layer = 0, near0.x1 = 0, near0.y1 = 0, near0.x2 = 100, near0.y2 = 0;
    far3.layer = 3, far3.x1 = 0, far3.y1 = 8, far3.x2 = 100, far3.y2 = 8;
    hidden.layer = 7, hidden.x1 = 0, hidden.y1 = 200, hidden.x2 = 100, hidden.y2 = 200;
    locked.layer = 8, locked.x1 = 0, locked.y1 = 300, locked.x2 = 100, locked.y2 = 300;
    own.layer = -2, own.x1 = 0, own.y1 = 400, own.x2 = 100, own.y2 = 400;
    const int32_t id0 = items.addLine(near0);
    const int32_t id3 = items.addLine(far3);
    const int32_t idHidden = items.addLine(hidden);
    items.addLine(locked);
    const int32_t idOwn = items.addLine(own);
    GraphicPickBoard board;
    board.layers = tableOf({{0, {true, false}}, {3, {true, false}}, {7, {false, false}}, {8, {true, true}}});
    board.activeLayer = 3;
    EXPECT_EQ(pick({50, 1}, 1.f, &board), id3) << "the active layer wins over a nearer line";
    board.activeLayer = -1;
    EXPECT_EQ(pick({50, 1}, 1.f, &board), id0);
    board.activeLayer = 5;  // nothing on it: second pass
    EXPECT_EQ(pick({50, 1}, 1.f, &board), id0);
    EXPECT_EQ(pick({50, 200}, 1.f, &board), -1) << "hidden layer";
    EXPECT_EQ(pick({50, 300}, 1.f, &board), -1) << "locked layer";
    EXPECT_EQ(pick({50, 400}, 1.f, &board), idOwn);
    EXPECT_EQ(pick({50, 200}, 1.f), idHidden) << "a sheet has no layer table";
    board.drawingItemsShown = false;
    EXPECT_EQ(pick({50, 1}, 1.f, &board), -1);
}

TEST_F(PickGraphicTest, DimensionsOnlyByPickDimension) {
    GraphicItems::Dimension d;
    d.x1 = 0, d.y1 = 0, d.x2 = 100, d.y2 = 0, d.offset = 30, d.layer = 5;
    const int32_t id = items.addDimension(d);
    EXPECT_EQ(pick({50, 30}), -1);
    const CanvasView v = viewAt(1.f);
    // The normal of (100, 0) is (0, 1): the dimension line lies at y = 30.
    EXPECT_EQ(pickDimension({20, 38}, items, v), id);
    EXPECT_EQ(pickDimension({20, 41}, items, v), -1);
    EXPECT_EQ(pickDimension({20, 0}, items, v), -1) << "not on the measured points' line";
    GraphicPickBoard board;
    board.layers = tableOf({{5, {false, false}}});
    EXPECT_EQ(pickDimension({20, 30}, items, v, &board), -1);
    // Coincident points: normal (0, 1), line and midpoint at (0, 30).
    GraphicItems::Dimension dot;
    dot.x1 = 500, dot.y1 = 0, dot.x2 = 500, dot.y2 = 0, dot.offset = 30;
    const int32_t dotId = items.addDimension(dot);
    EXPECT_EQ(pickDimension({500, 39}, items, v), dotId);
}

} // namespace
