#include "PcbTestBoards.hpp"

#include "pcb/TrackGeometry.hpp"
#include "pcb/TrackShaping.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kQuarter = 0.41421357f; // tan(22.5°): a quarter circle

TEST(ArcGeometry, ChordCountsAreTheWorkedNumbersAndBounded) {
    struct Case {
        const char* what;
        Vec2f a, b;
        float bulge, tolerance;
        size_t points;
    } cases[] = {
        {"quarter circle r=100", {100, 0}, {0, 100}, kQuarter, 0.001f, 176},
        {"quarter circle r=10000", {10000, 0}, {0, 10000}, kQuarter, 0.001f, 256},
        {"tiny radius", {0.0005f, 0}, {0, 0.0005f}, kQuarter, 0.001f, 8},
        {"straight", {0, 0}, {10, 0}, 0.00005f, 0.001f, 1},
        {"tolerance not a number", {10000, 0}, {0, 10000}, kQuarter, std::nanf(""), 256},
        {"bulge not a number", {0, 0}, {10, 0}, std::nanf(""), 0.1f, 1},
    };
    for (const auto& c : cases) {
        std::vector<Vec2f> out;
        appendArcPoints(c.a, c.b, c.bulge, c.tolerance, out);
        EXPECT_EQ(out.size(), c.points) << c.what;
        EXPECT_TRUE(out.back() == c.b) << c.what;
    }
    std::vector<Vec2f> mid;
    appendArcPoints({100, 0}, {0, 100}, kQuarter, 1, mid);
    Vec2f half = mid[mid.size() / 2 - 1];
    EXPECT_NEAR(std::hypot(half.x, half.y), 100, 0.01);
}

TEST(ArcGeometry, LengthsAndSagitta) {
    EXPECT_NEAR(segmentArcLength({0, 0}, {2, 0}, 1), 3.14159265f, 1e-5);
    EXPECT_NEAR(segmentArcLength({0, 0}, {3, 4}, 0), 5, 1e-6);
    EXPECT_NEAR(bulgeSagitta({0, 0}, {2, 0}, 1), 1, 1e-6);
    EXPECT_NEAR(pathLength({{0, 0}, {2, 0}, {2, 3}}, {1}), 3.14159265f + 3, 1e-5);
    Vec2f c;
    float r, th;
    ASSERT_TRUE(bulgeArcGeometry({0, 0}, {2, 0}, kQuarter, c, r, th));
    EXPECT_NEAR(c.x, 1, 1e-5);
    EXPECT_NEAR(c.y, 1, 1e-5);
    EXPECT_NEAR(r, std::sqrt(2.0f), 1e-5);
}

TEST(ArcGeometry, SegmentDistances) {
    EXPECT_NEAR(segmentSegmentDistanceSquared({0, 0}, {10, 0}, {5, 3}, {5, 10}), 9, 1e-5);
    EXPECT_NEAR(segmentSegmentDistanceSquared({0, 0}, {10, 0}, {0, 5}, {10, 5}), 25, 1e-4);
    EXPECT_NEAR(segmentSegmentDistanceSquared({0, 0}, {10, 0}, {5, -1}, {5, 1}), 0, 1e-6);
    EXPECT_NEAR(segmentSegmentDistanceSquared({0, 0}, {0, 0}, {3, 4}, {3, 4}), 25, 1e-5);
    Vec2f sp, rp;
    EXPECT_NEAR(segmentRectDistance({-20, 10}, {20, 10}, 5, 5, &sp, &rp), 5, 1e-5);
    EXPECT_NEAR(rp.y, 5, 1e-5);
    EXPECT_EQ(segmentRectDistance({-20, 0}, {20, 0}, 5, 5, &sp, &rp), 0);
    EXPECT_NEAR(segmentRectDistance({8, 8}, {20, 20}, 5, 5), std::hypot(3.0f, 3.0f), 1e-5);
}

TEST(RouteLegs, FortyFiveDegreeLegsAndCandidates) {
    struct Case {
        Vec2f a, b;
        bool straightFirst;
        std::vector<Vec2f> leg;
    } cases[] = {
        {{0, 0}, {100, 40}, true, {{60, 0}, {100, 40}}},
        {{0, 0}, {100, 40}, false, {{40, 40}, {100, 40}}},
        {{0, 0}, {3, 4}, true, {{3, 4}}},
        {{0, 0}, {40, -100}, true, {{0, -60}, {40, -100}}},
        {{0, 0}, {100, 0}, true, {{100, 0}}},
    };
    for (const auto& c : cases) {
        auto leg = route45Leg(c.a, c.b, c.straightFirst);
        ASSERT_EQ(leg.size(), c.leg.size());
        for (size_t i = 0; i < leg.size(); ++i) EXPECT_TRUE(leg[i] == c.leg[i]);
    }
    auto cands = candidateRoutes({0, 0}, {100, 40});
    ASSERT_EQ(cands.size(), 4u);
    EXPECT_TRUE(cands[0][0] == (Vec2f{60, 0}));
    EXPECT_TRUE(cands[1][0] == (Vec2f{40, 40}));
    EXPECT_TRUE(cands[2][0] == (Vec2f{100, 0}));
    EXPECT_TRUE(cands[3][0] == (Vec2f{0, 40}));
}

class Clearance : public ::testing::Test {
protected:
    void SetUp() override {
        pcbtest::registerLibrary();
        PlacedFootprint* r = doc.footprints.placeFromLibrary("Test:R0805", "R1", {0, 0});
        r->pads[0].net = "A";
        r->pads[1].net = "B";
        doc.connectivity.putNet({"A", {{"R1", "1"}}});
        doc.connectivity.putNet({"B", {{"R1", "2"}}});
    }
    bool clash(Vec2f a, Vec2f b, const std::string& net, float width = 10) {
        return findSegmentClashes(a, b, width, 0, net, doc.footprints, doc.traces, &doc.connectivity, doc.settings);
    }
    PcbDocument doc{"clearance", true};
};

TEST_F(Clearance, PadsOfOtherNetsAreAvoidedAndTheStartPadIsNot) {
    EXPECT_FALSE(clash({-40, 0}, {-40, 200}, "A"));   // starts on its own pad
    EXPECT_FALSE(clash({-40, 0}, {-40, 200}, "B"));   // starts inside pad 1, whatever the net
    EXPECT_TRUE(clash({40, 200}, {40, 0}, "A"));      // ends inside pad 2 of net B
    EXPECT_FALSE(clash({40, 200}, {40, 0}, "B"));     // same net passes
    EXPECT_TRUE(clash({200, 200}, {40, 0}, ""));      // no net clashes with every net
    EXPECT_FALSE(clash({100, 200}, {300, 200}, "A")); // far away
}

TEST_F(Clearance, TracksAndViasOfOtherNets) {
    Trace t;
    t.id = 1;
    t.net = "GND";
    t.width = 10;
    t.points = {{0, 500}, {200, 500}, {200, 700}, {400, 700}};
    doc.traces.putTrace(t);
    PcbVia v;
    v.id = 1;
    v.net = "GND";
    v.x = 600;
    v.y = 600;
    v.diameter = 10; // tested with radius 12
    doc.traces.putVia(v);
    EXPECT_TRUE(clash({100, 400}, {100, 600}, "SIG"));
    EXPECT_FALSE(clash({100, 400}, {100, 600}, "GND"));
    EXPECT_TRUE(clash({580, 560}, {580, 640}, "SIG"));  // 20 from the via centre: 12 + 5 + 6 > 20
    EXPECT_FALSE(clash({560, 560}, {560, 640}, "SIG")); // 40 away
    std::vector<ClashRecord> records;
    int n = collectSegmentClashes({190, 450}, {190, 750}, 10, 0, "SIG", doc.footprints, doc.traces, &doc.connectivity,
                                  doc.settings, {}, records);
    // Three consecutive segments of the same track give one record, the nearest.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(records[0].kind, 1);
    EXPECT_EQ(records[0].trackId, 1);
    EXPECT_LT(records[0].gap, 0);
    EXPECT_TRUE(records[0].segmentPoint == records[0].obstaclePoint);
}

TEST_F(Clearance, FindingAndListingClashesApplyTheSameRules) {
    Trace t;
    t.id = 1;
    t.net = "GND";
    t.width = 10;
    t.points = {{0, 500}, {200, 500}, {400, 700}};
    t.bulges = {0, 0.4f}; // a straight segment, then an arc
    doc.traces.putTrace(t);
    PcbVia v;
    v.id = 7;
    v.net = "GND";
    v.x = 600;
    v.y = 600;
    v.diameter = 30;
    doc.traces.putVia(v);
    struct Case {
        Vec2f a, b;
        const char* net;
        int kind; // of the one record listed; -1: none
    } cases[] = {
        {{100, 400}, {100, 600}, "SIG", 1},  // across the straight segment
        {{100, 400}, {100, 600}, "GND", -1}, // same net
        {{100, 488}, {150, 488}, "SIG", 1},  // beside it, inside the clearance
        {{100, 440}, {150, 440}, "SIG", -1}, // beside it, outside
        {{330, 560}, {380, 560}, "SIG", 1},  // over the arc's bulge
        {{590, 540}, {590, 660}, "SIG", 2},  // past the via
        {{540, 540}, {540, 660}, "SIG", -1}, // clear of the via
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.x) + "," + std::to_string(c.a.y) + " " + c.net);
        std::vector<ClashRecord> records;
        int n = collectSegmentClashes(c.a, c.b, 10, 0, c.net, doc.footprints, doc.traces, &doc.connectivity,
                                      doc.settings, {}, records);
        EXPECT_EQ(clash(c.a, c.b, c.net), n > 0);
        ASSERT_EQ(n, c.kind < 0 ? 0 : 1);
        if (n == 0) continue;
        EXPECT_EQ(records[0].kind, c.kind);
        if (c.kind == 1) {
            EXPECT_EQ(records[0].trackId, 1);
        }
        if (c.kind == 2) {
            EXPECT_EQ(records[0].viaId, 7);
        }
    }
    // An ignored track, or one left out of the tracks to test, clashes with nothing.
    const std::vector<int32_t> ignore{1}, others{2};
    EXPECT_FALSE(findSegmentClashes({100, 400}, {100, 600}, 10, 0, "SIG", doc.footprints, doc.traces,
                                    &doc.connectivity, doc.settings, ignore));
    std::vector<ClashRecord> records;
    EXPECT_EQ(collectSegmentClashes({100, 400}, {100, 600}, 10, 0, "SIG", doc.footprints, doc.traces,
                                    &doc.connectivity, doc.settings, ignore, records),
              0);
    EXPECT_FALSE(findSegmentClashes({100, 400}, {100, 600}, 10, 0, "SIG", doc.footprints, doc.traces,
                                    &doc.connectivity, doc.settings, {}, true, &others));
    EXPECT_FALSE(findSegmentClashes({100, 400}, {100, 600}, 10, 0, "SIG", doc.footprints, doc.traces,
                                    &doc.connectivity, doc.settings, {}, false));
}

TEST_F(Clearance, BlockedLegsFollowTheClassSeverity) {
    // A wall of GND track around the target point.
    Trace wall;
    wall.id = 1;
    wall.net = "GND";
    wall.width = 20;
    wall.points = {{900, 900}, {1100, 900}, {1100, 1100}, {900, 1100}, {900, 900}};
    doc.traces.putTrace(wall);
    auto pts = routeLegAvoiding(doc.traces, {500, 500}, {1000, 1000}, 10, 0, "SIG", doc.footprints, &doc.connectivity,
                                doc.settings);
    EXPECT_TRUE(pts.empty());
    EXPECT_TRUE(doc.traces.routeFeedback.blocked);
    EXPECT_TRUE(doc.traces.routeFeedback.blockedAt == (Vec2f{1000, 1000}));
    EXPECT_FLOAT_EQ(doc.traces.routeFeedback.blockedWidth, 10);
    doc.settings.net_classes["Default"].routing_violation_severity = 1;
    pts = routeLegAvoiding(doc.traces, {500, 500}, {1000, 1000}, 10, 0, "SIG", doc.footprints, &doc.connectivity,
                           doc.settings);
    ASSERT_EQ(pts.size(), 1u); // the first candidate (a straight diagonal)
    // An open way is found and clears the feedback.
    pts = routeLegAvoiding(doc.traces, {500, 500}, {700, 500}, 10, 0, "SIG", doc.footprints, &doc.connectivity,
                           doc.settings);
    EXPECT_FALSE(pts.empty());
    EXPECT_FALSE(doc.traces.routeFeedback.blocked);
}

TEST(TrackShaping, FilletCorners) {
    Trace t;
    t.points = {{0, 0}, {100, 0}, {100, 100}};
    filletTrackCorners(t, 10);
    ASSERT_EQ(t.points.size(), 4u);
    EXPECT_TRUE(t.points[1] == (Vec2f{90, 0}));
    EXPECT_NEAR(t.points[2].x, 100, 1e-4);
    EXPECT_NEAR(t.points[2].y, 10, 1e-4);
    ASSERT_EQ(t.bulges.size(), 3u);
    EXPECT_FLOAT_EQ(t.bulges[0], 0);
    EXPECT_NEAR(t.bulges[1], kQuarter, 1e-6);
    EXPECT_FLOAT_EQ(t.bulges[2], 0);
    Trace shortSide;
    shortSide.points = {{0, 0}, {15, 0}, {15, 100}};
    filletTrackCorners(shortSide, 10);
    EXPECT_NEAR(shortSide.points[1].x, 15 - 7.35, 1e-4);
    Trace straight;
    straight.points = {{0, 0}, {50, 0}, {100, 0}};
    filletTrackCorners(straight, 10);
    EXPECT_EQ(straight.points.size(), 3u);
}

TEST(TrackShaping, ChamferOnlyRightAngles) {
    Trace t;
    t.points = {{0, 0}, {100, 0}, {100, 100}, {200, 200}};
    chamferTrackCorners(t, 10);
    ASSERT_EQ(t.points.size(), 5u);
    EXPECT_TRUE(t.points[1] == (Vec2f{90, 0}));
    EXPECT_TRUE(t.points[2] == (Vec2f{100, 10}));
    EXPECT_TRUE(t.points[3] == (Vec2f{100, 100})); // a 135-degree corner stays
    EXPECT_TRUE(t.bulges.empty());
}

TEST(TrackShaping, OffsetPaths) {
    auto line = offsetPolyline({{0, 0}, {100, 0}}, 10);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_TRUE(line[0] == (Vec2f{0, 10}));
    EXPECT_TRUE(line[1] == (Vec2f{100, 10}));
    auto ell = offsetPolyline({{0, 0}, {100, 0}, {100, 100}}, 10);
    ASSERT_EQ(ell.size(), 3u);
    EXPECT_NEAR(ell[1].x, 90, 1e-4);
    EXPECT_NEAR(ell[1].y, 10, 1e-4);
}

TEST(TrackShaping, MeanderUnitsAndResults) {
    EXPECT_NEAR(meanderExtraLength(20, 10, 0), 40, 1e-4);
    // Round corners of radius 5: each quarter circle saves (2 - π/2)·5 against two square sides.
    EXPECT_NEAR(meanderExtraLength(20, 10, 2), 40 - 4 * 5 * (2 - 3.14159265f / 2), 1e-3);
    auto none = addMeanders({{0, 0}, {40, 0}}, {}, 0, 50, 20, 20, 1, 0);
    EXPECT_FALSE(none.applied);
    EXPECT_FLOAT_EQ(none.shortfall, 50);
    auto r = addMeanders({{0, 0}, {1000, 0}}, {}, 0, 100, 20, 10, 1, 0);
    ASSERT_TRUE(r.applied);
    EXPECT_EQ(r.unitCount, 3);
    EXPECT_NEAR(r.addedLength, 100, 0.01);
    EXPECT_NEAR(r.shortfall, 0, 0.01);
    // Centred on the segment: the first unit starts as far from P as the last ends from Q.
    EXPECT_NEAR(r.points[1].x, 1000 - r.points[r.points.size() - 2].x, 0.01);
    auto rounded = addMeanders({{0, 0}, {1000, 0}}, {}, 0, 100, 20, 10, -1, 2);
    ASSERT_TRUE(rounded.applied);
    EXPECT_FALSE(rounded.bulges.empty());
    EXPECT_NEAR(rounded.addedLength, 100, 0.05);
    for (const Vec2f& p : rounded.points) EXPECT_LE(p.y, 0.001f);
    // A huge request on a huge segment stays bounded.
    auto big = addMeanders({{0, 0}, {1e9f, 0}}, {}, 0, 1e12f, 20, 0.01f, 1, 0);
    EXPECT_TRUE(big.applied);
    EXPECT_LE(big.unitCount, 100000);
}

} // namespace
