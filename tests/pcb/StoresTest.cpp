#include "PcbTestBoards.hpp"

#include "pcb/zones/ZoneListEdits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace {

Trace track(int32_t id, std::vector<Vec2f> pts, const std::string& net = "N", float width = 10) {
    Trace t;
    t.id = id;
    t.net = net;
    t.width = width;
    t.points = std::move(pts);
    return t;
}

TEST(TraceStore, IdRules) {
    TraceStore s;
    Trace& fresh = s.appendPoint(-1, {1, 2}, "GND", 8, 31);
    EXPECT_EQ(fresh.id, 1);
    EXPECT_EQ(fresh.net_class, "Default");
    s.appendPoint(1, {1, 2}, "x", 1, 0);
    EXPECT_EQ(s.findTrace(1)->points.size(), 1u);
    s.nextTrackId = 10;
    s.putTrace(track(57, {{0, 0}}));
    EXPECT_EQ(s.nextTrackId, 58);
    s.putTrace(track(3, {{0, 0}}));
    EXPECT_EQ(s.nextTrackId, 58);
    s.clear();
    EXPECT_EQ(s.nextTrackId, 1);
    EXPECT_EQ(s.addVia({0, 0}, "", 24, 12).id, 1);
    EXPECT_EQ(s.addHole({0, 0}, 100, false).id, 1);
    EXPECT_EQ(s.appendPoint(-1, {0, 0}, "", 10, 0).id, 1);
}

// Each store with a counter fed by the ids of items put in: items at the
// top of the 32-bit range neither overflow the counter nor make a new item
// take (and replace) an id in use.
TEST(IdCounters, ItemsAtTheTopOfTheRangeNeitherOverflowNorRepeat) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    struct Stores {
        TraceStore traces;
        PcbZoneList zones;
    };
    const struct {
        const char* kind;
        std::function<void(Stores&, int32_t)> put;
        std::function<int32_t(Stores&)> add;
        std::function<std::set<int32_t>(const Stores&)> ids;
    } kinds[] = {
        {"track", [](Stores& s, int32_t id) { s.traces.putTrace(track(id, {{0, 0}})); },
         [](Stores& s) { return s.traces.appendPoint(-1, {1, 1}, "N", 10, 0).id; },
         [](const Stores& s) {
             std::set<int32_t> ids;
             for (const auto& [id, t] : s.traces.traces) ids.insert(id);
             return ids;
         }},
        {"via",
         [](Stores& s, int32_t id) {
             PcbVia v;
             v.id = id;
             s.traces.putVia(v);
         },
         [](Stores& s) { return s.traces.addVia({1, 1}, "N", 24, 12).id; },
         [](const Stores& s) {
             std::set<int32_t> ids;
             for (const auto& [id, v] : s.traces.vias) ids.insert(id);
             return ids;
         }},
        {"hole",
         [](Stores& s, int32_t id) {
             PcbHole h;
             h.id = id;
             s.traces.putHole(h);
         },
         [](Stores& s) { return s.traces.addHole({1, 1}, 100, false).id; },
         [](const Stores& s) {
             std::set<int32_t> ids;
             for (const auto& [id, h] : s.traces.holes) ids.insert(id);
             return ids;
         }},
        {"zone",
         [](Stores& s, int32_t id) {
             PcbZone z;
             z.id = id;
             insertZoneAt(s.zones, z, s.zones.zones.size());
         },
         [](Stores& s) {
             s.zones.add(PcbZone{});
             return s.zones.zones.back().id;
         },
         [](const Stores& s) {
             std::set<int32_t> ids;
             for (const PcbZone& z : s.zones.zones) ids.insert(z.id);
             return ids;
         }},
    };
    for (const auto& k : kinds) {
        Stores s;
        for (int32_t id : {1, 3, top - 1, top}) k.put(s, id);
        for (int i = 0; i < 3; ++i) k.add(s);
        EXPECT_EQ(k.ids(s), (std::set<int32_t>{1, 2, 3, 4, 5, top - 1, top})) << k.kind;
    }
}

TEST(TraceStore, ViaSizesFromTheNetClass) {
    TraceStore s;
    PcbVia& v = s.addVia({0, 0}, "GND", 0, 10);
    EXPECT_FLOAT_EQ(v.diameter, 40);
    EXPECT_FLOAT_EQ(v.drill, 20);
    s.designSettings.net_classes["Default"].via_dia = 4;
    PcbVia& w = s.addVia({0, 0}, "SIG", 0, 0);
    EXPECT_FLOAT_EQ(w.diameter, 24);
    EXPECT_FLOAT_EQ(w.drill, 12);
    PcbVia& like = s.addViaLike(v, {5, 6});
    EXPECT_EQ(like.id, 3);
    EXPECT_FLOAT_EQ(like.diameter, 40);
}

TEST(TraceStore, DeleteSegment) {
    TraceStore s;
    s.putTrace(track(1, {{0, 0}, {10, 0}}));
    s.deleteSegment(1, 1);
    EXPECT_NE(s.findTrace(1), nullptr);
    s.deleteSegment(1, 0);
    EXPECT_EQ(s.findTrace(1), nullptr);
    Trace five = track(2, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    five.bulges = {0, 0, 0.5f, 0.25f};
    s.putTrace(five);
    s.deleteSegment(2, 2);
    ASSERT_EQ(s.findTrace(2)->points.size(), 3u);
    const Trace* tail = s.findTrace(3);
    ASSERT_NE(tail, nullptr);
    ASSERT_EQ(tail->points.size(), 2u);
    EXPECT_FLOAT_EQ(tail->points[0].x, 30);
    EXPECT_EQ(tail->bulges, std::vector<float>{0.25f});
    EXPECT_EQ(s.findTrace(2)->bulges, (std::vector<float>{0, 0}));
}

TEST(TraceStore, SimplifyAndMerge) {
    TraceStore s;
    s.putTrace(track(1, {{0, 0}, {50, 0.05f}, {100, 0}, {150, 0.5f}, {200, 0}}));
    s.simplifyTrack(1);
    EXPECT_EQ(s.findTrace(1)->points.size(), 4u);
    Trace arc = track(2, {{0, 0}, {50, 0.05f}, {100, 0}});
    arc.bulges = {0.3f, 0};
    s.putTrace(arc);
    s.simplifyTrack(2);
    EXPECT_EQ(s.findTrace(2)->points.size(), 3u);

    TraceStore m;
    m.putTrace(track(1, {{0, 0}, {100, 0}}, "A"));
    m.putTrace(track(2, {{201, 0.1f}, {101, 0}}, "A")); // reversed, within 2, straight on
    m.putTrace(track(3, {{201, 0}, {201, 100}}, "A"));  // a right angle
    m.putTrace(track(4, {{300, 0}, {400, 0}}, "A", 12));
    m.putTrace(track(5, {{400, 0}, {500, 0}}, "A"));
    m.mergeNetTracks("A");
    ASSERT_NE(m.findTrace(1), nullptr);
    EXPECT_EQ(m.findTrace(2), nullptr);
    EXPECT_EQ(m.findTrace(1)->points.size(), 2u);
    EXPECT_NE(m.findTrace(3), nullptr);
    EXPECT_NE(m.findTrace(4), nullptr);
    EXPECT_NE(m.findTrace(5), nullptr);
}

TEST(TraceStore, DraggingEndsAndJoining) {
    TraceStore s;
    s.putTrace(track(1, {{0.09f, 0}, {50, 0}, {100, 0}}));
    s.putTrace(track(2, {{0.11f, 0}, {0, 50}}));
    s.dragTrackEnds({0, 0}, {5, 5});
    EXPECT_NEAR(s.findTrace(1)->points[0].x, 5.09f, 1e-5);
    EXPECT_FLOAT_EQ(s.findTrace(1)->points[1].x, 50);
    EXPECT_FLOAT_EQ(s.findTrace(2)->points[0].x, 0.11f);
    s.putTrace(track(3, {{0, 100}, {200, 100}}, "N", 10));
    EXPECT_TRUE(s.joinPointToNetTrack(-1, {100, 102}, "N"));
    EXPECT_EQ(s.findTrace(3)->points.size(), 3u);
    EXPECT_FALSE(s.joinPointToNetTrack(-1, {100, 102}, ""));
}

TEST(TraceStore, PadDragMovesEachEndOnceWhenPadsTakeEachOthersPlace) {
    // Pads 1 and 2 are 80 apart; a shift by the pitch puts pad 1 where pad 2 was.
    PlacedFootprint fp;
    fp.name = "R1";
    for (float x : {-40.f, 40.f}) {
        FootprintPad pad;
        pad.number = x < 0 ? "1" : "2";
        pad.x = x;
        fp.pads.push_back(pad);
    }
    TraceStore s;
    s.putTrace(track(1, {{-40, 0}, {-40, -200}}));
    s.putTrace(track(2, {{40, 200}, {40, 0}}));
    s.dragPadTrackEnds(fp, {0, 0}, {80, 0}, {});
    EXPECT_FLOAT_EQ(s.findTrace(1)->points.front().x, 40);
    EXPECT_FLOAT_EQ(s.findTrace(1)->points.back().x, -40);
    EXPECT_FLOAT_EQ(s.findTrace(2)->points.back().x, 120);

    // Two footprints moved in one step share the record of moved ends: the
    // end moved by R1 onto R2's old pad is not taken along by R2.
    PlacedFootprint r2 = fp;
    r2.name = "R2";
    TraceStore t;
    t.putTrace(track(3, {{-40, 0}, {-40, -200}}));
    std::set<std::pair<int32_t, int>> moved;
    t.dragPadTrackEnds(fp, {0, 0}, {160, 0}, {}, &moved);
    t.dragPadTrackEnds(r2, {160, 0}, {0, 300}, {}, &moved);
    EXPECT_EQ(t.findTrace(3)->points.front(), (Vec2f{120, 0}));
}

TEST(TraceStore, CopiesCarryNoPatterns) {
    TraceStore s;
    s.putTrace(track(4, {{0, 0}}));
    s.setTuningPatterns({TuningPattern{"p", "N", 0, {}, ""}});
    s.designSettings.tune_style = 0;
    TraceStore copy(s);
    EXPECT_EQ(copy.traces.size(), 1u);
    EXPECT_EQ(copy.nextTrackId, 5);
    EXPECT_TRUE(copy.tuningPatterns.empty());
    EXPECT_EQ(copy.designSettings.tune_style, 0);
}

TEST(FootprintStore, NamesAndPlacement) {
    pcbtest::registerLibrary();
    FootprintStore s;
    EXPECT_EQ(s.find(""), nullptr);
    PlacedFootprint logo;
    logo.name = "LOGO1";
    s.put(logo);
    logo.name = "LOGO2";
    s.put(logo);
    EXPECT_EQ(s.uniqueName("LOGO"), "LOGO3");
    EXPECT_EQ(s.nextNumber, 4);
    EXPECT_EQ(s.uniqueName("LOGO"), "LOGO4");
    PlacedFootprint* r1 = s.placeFromLibrary("Test:R0805", "R1", {10, 20});
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->pads.size(), 2u);
    EXPECT_EQ(r1->value, "R");
    EXPECT_EQ(s.find("r1"), nullptr);
    r1->x = 99;
    EXPECT_EQ(s.placeFromLibrary("Test:R0805", "R1", {0, 0})->x, 99);
    EXPECT_EQ(s.placeFromLibrary("Nope:X", "R1", {0, 0}), nullptr);
    EXPECT_EQ(s.placeFromLibrary("Nope:X", "R9", {0, 0}), nullptr);
    EXPECT_EQ(s.find("R9"), nullptr);

    KicadData::FootprintData bare;
    addTestFootprint(KicadLibraryStore::instance(), "Test:Bare", bare);
    PlacedFootprint* b = s.placeFromLibrary("Test:Bare", "U1", {0, 0});
    ASSERT_TRUE(b->designator.has_value());
    EXPECT_TRUE(b->designator->pos == (Vec2f{0, -100}));
    EXPECT_FLOAT_EQ(b->designator->h, 39.37008f);
    EXPECT_EQ(b->designator->layer, 35);
}

TEST(FootprintStore, DesignatorRotationIsBoundedWhateverTheAngle) {
    PlacedFootprint fp;
    fp.name = "R1";
    fp.designator = defaultDesignatorText();
    FootprintStore s;
    s.put(fp);
    struct Case {
        float start, by, expect;
    } cases[] = {{0, 400, 40}, {10, -30, 340}, {0, 720, 0}, {90, -1e30f, -1}, {45, std::numeric_limits<float>::infinity(), 45},
                 {45, std::nanf(""), 45}};
    for (const auto& c : cases) {
        s.find("R1")->designator->angle = c.start;
        s.rotateDesignator("R1", c.by);
        float a = s.find("R1")->designator->angle;
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
        if (c.expect >= 0) {
            EXPECT_NEAR(a, c.expect, 1e-3) << c.by;
        }
    }
}

TEST(FootprintStore, FlipTwiceRestoresAndDesignatorPicking) {
    pcbtest::registerLibrary();
    FootprintStore s;
    PlacedFootprint* r = s.placeFromLibrary("Test:R0805", "R1", {100, 100});
    r->pads[0].y = 7;
    r->pads[0].rot = 30;
    r->graphics[0].points = {{1, 2}, {3, 4}};
    PlacedFootprint before = *r;
    s.flipFootprints({"R1", "missing"});
    EXPECT_EQ(r->layer, 31);
    EXPECT_EQ(r->pads[0].layers[0], 31);
    EXPECT_FLOAT_EQ(r->pads[0].y, -7);
    EXPECT_EQ(r->graphics[0].layer, 36);
    s.flipFootprints({"R1"});
    EXPECT_EQ(r->layer, 0);
    EXPECT_EQ(r->pads[0].layers, before.pads[0].layers);
    EXPECT_FLOAT_EQ(r->pads[0].y, 7);
    EXPECT_FLOAT_EQ(r->pads[0].rot, 30);
    EXPECT_TRUE(r->graphics[0] == before.graphics[0]);
    EXPECT_TRUE(*r->designator == *before.designator);

    PlacedFootprint other = *r;
    other.name = "A1";
    s.put(other);
    // Both designators overlap: the first name in byte order wins.
    Vec2f centre = designatorCorners(*s.find("R1"))[4];
    EXPECT_EQ(s.designatorAt(centre + Vec2f{0, -40}, 0), "A1");
    EXPECT_EQ(s.designatorAt({5000, 5000}, 0), "");
    auto c = designatorCorners(*s.find("A1"));
    Vec2f justOutside{c[4].x, c[2].y + 3};
    EXPECT_EQ(s.designatorAt(justOutside, 0), "");
    EXPECT_EQ(s.designatorAt(justOutside, 5), "A1");
    s.moveDesignatorTo("A1", {400, 400});
    EXPECT_TRUE(s.find("A1")->designator->pos == (Vec2f{300, 300}));
}

} // namespace
