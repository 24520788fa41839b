#include "pcb/BoardPicking.hpp"

#include "pcb/FootprintStore.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/TraceStore.hpp"
#include "schematic/CanvasView.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Zoom 2: 5 px are 2.5 mils, 15 px are 7.5 mils.
CanvasView viewAtZoom2() {
    CanvasView v;
    v.zoom = 2.f;
    return v;
}

Trace track(int32_t id, int32_t layer, std::vector<Vec2f> points, float width = 10.f) {
    Trace t;
    t.id = id;
    t.layer = layer;
    t.width = width;
    t.points = std::move(points);
    return t;
}

void setLayer(PcbDocument& doc, int32_t id, bool visible, bool locked) {
    BoardLayer* l = doc.layers.find(id);
    ASSERT_NE(l, nullptr) << id;
    l->isVisible = visible;
    l->isLocked = locked;
}

struct BoardPick : ::testing::Test {
    PcbDocument doc{"pick", true};
    CanvasView view = viewAtZoom2();

    void SetUp() override {
        doc.activeLayer = LayerFCu;
        TraceStore& t = doc.traces;
        t.traces[1] = track(1, LayerFCu, {{0, 0}, {1000, 0}});
        t.traces[2] = track(2, LayerBCu, {{0, 4}, {1000, 4}});
        t.traces[3] = track(3, LayerFCu, {{2000, 0}, {2100, 0}, {2100, 100}});
        t.traces[4] = track(4, LayerFCu, {{3000, 0}});
        PcbVia unset;
        unset.id = 1;
        unset.x = 0, unset.y = 1000;
        unset.diameter = 0;
        t.vias[1] = unset;
        PcbVia wide = unset;
        wide.id = 2;
        wide.x = 100;
        wide.diameter = 40;
        t.vias[2] = wide;
        PcbVia below = wide;
        below.id = 3;
        below.x = 0, below.y = 1030;
        t.vias[3] = below;
        PcbHole hole;
        hole.id = 1;
        hole.x = 0, hole.y = 2000;
        hole.diameter = 100;
        t.holes[1] = hole;
    }
};

TEST_F(BoardPick, TrackSegments) {
    struct Row {
        const char* what;
        Vec2f point;
        bool withDocument;
        int32_t track;
        int32_t segment;
    } rows[] = {
        {"active layer wins although the other track is nearer", {500, 3}, true, 1, 0},
        {"without a document the nearer track wins", {500, 3}, false, 2, 0},
        {"only the other track within half width + 5 px", {500, 11}, true, 2, 0},
        {"beyond every tolerance", {500, 12}, true, -1, -1},
        {"second segment of a bent track", {2101, 50}, true, 3, 1},
        {"a one-point track is never picked", {3000, 0}, true, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int32_t segment = -1;
        EXPECT_EQ(pickTrackSegment(row.point, doc.traces, view, segment, row.withDocument ? &doc : nullptr),
                  row.track);
        EXPECT_EQ(segment, row.segment);
    }
}

TEST_F(BoardPick, SwitchesAndLayersGateTracksViasAndHoles) {
    int32_t segment = -1;
    setLayer(doc, LayerFCu, true, true);
    EXPECT_EQ(pickTrackSegment({500, 1}, doc.traces, view, segment, &doc), 2) << "F.Cu locked";
    setLayer(doc, LayerFCu, true, false);

    doc.tracksShown = false;
    EXPECT_EQ(pickTrackSegment({500, 0}, doc.traces, view, segment, &doc), -1);
    ASSERT_NE(pickVia({0, 1000}, doc.traces, view, &doc), nullptr) << "vias still shown";
    doc.tracksShown = true;

    doc.viasShown = false;
    EXPECT_EQ(pickVia({0, 1000}, doc.traces, view, &doc), nullptr);
    EXPECT_EQ(pickMountingHole({0, 2000}, doc.traces, view, &doc), nullptr);
    doc.viasShown = true;

    setLayer(doc, LayerVias, false, false);
    EXPECT_EQ(pickVia({0, 1000}, doc.traces, view, &doc), nullptr);
    EXPECT_NE(pickVia({0, 1000}, doc.traces, view, nullptr), nullptr) << "no document: every layer counts";
    setLayer(doc, LayerHoles, true, true);
    EXPECT_EQ(pickMountingHole({0, 2000}, doc.traces, view, &doc), nullptr);
}

TEST_F(BoardPick, ViasAndHolesByRadius) {
    struct Row {
        const char* what;
        Vec2f point;
        int32_t via;   // -1 none
        int32_t hole;  // -1 none
    } rows[] = {
        {"unset diameter: 12 + 7.5 reach", {19.4f, 1000}, 1, -1},
        {"unset diameter: just beyond", {-19.6f, 1000}, -1, -1},
        {"two in reach at the same distance: the lower id", {0, 1015}, 1, -1},
        {"two in reach: the nearer", {0, 1016}, 3, -1},
        {"wide via: 20 + 7.5 reach", {127.4f, 1000}, 2, -1},
        {"hole: half diameter + 2.5", {52.4f, 2000}, -1, 1},
        {"hole: just beyond", {0, 2052.6f}, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PcbVia* v = pickVia(row.point, std::as_const(doc.traces), view, &doc);
        const PcbHole* h = pickMountingHole(row.point, std::as_const(doc.traces), view, &doc);
        EXPECT_EQ(v ? v->id : -1, row.via);
        EXPECT_EQ(h ? h->id : -1, row.hole);
    }
}

FootprintPad pad(const std::string& number, float x, float y, float w, float h, std::vector<int32_t> layers) {
    FootprintPad p;
    p.number = number;
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    p.layers = std::move(layers);
    return p;
}

FootprintGraphic line(int32_t layer, Vec2f a, Vec2f b, float thickness) {
    FootprintGraphic g;
    g.type = FootprintGraphic::Line;
    g.layer = layer;
    g.start = a;
    g.end = b;
    g.thickness = thickness;
    return g;
}

PlacedFootprint footprint(const std::string& name, Vec2f at, std::array<float, 4> bounds, float rotation = 0.f) {
    PlacedFootprint fp;
    fp.name = name;
    fp.libName = "Lib:" + name;
    fp.x = at.x;
    fp.y = at.y;
    fp.rotation = rotation;
    fp.localBounds = bounds;
    return fp;
}

TEST_F(BoardPick, PadsInTheirTurnedRectangle) {
    PlacedFootprint r1 = footprint("R1", {1000, 1000}, {-60, -30, 60, 30}, 90.f);
    r1.pads = {pad("1", -40, 0, 40, 50, {LayerFCu}), pad("2", 40, 0, 40, 50, {-1}), pad("3", 0, 0, 10, 10, {77})};
    doc.footprints.footprints["R1"] = r1;

    struct Row {
        const char* what;
        Vec2f point;
        const char* pad;  // "" none
    } rows[] = {
        {"inside the turned pad", {1024, 960}, "1"},
        {"inside only the unturned pad", {1000, 939}, ""},
        {"pad on both outer layers", {1000, 1040}, "2"},
        {"pad on a layer the board does not have", {1000, 1000}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PlacedFootprint* owner = nullptr;
        const FootprintPad* p = pickPad(row.point, doc.footprints, view, owner, &doc);
        EXPECT_EQ(p ? p->number : std::string(), row.pad);
        EXPECT_EQ(owner ? owner->name : std::string(), p ? "R1" : "");
    }
    const PlacedFootprint* owner = nullptr;
    const FootprintPad* unknownLayer = pickPad({1000, 1000}, doc.footprints, view, owner, nullptr);
    ASSERT_NE(unknownLayer, nullptr) << "without a document every layer counts";
    EXPECT_EQ(unknownLayer->number, "3");

    setLayer(doc, LayerFCu, true, true);
    EXPECT_EQ(pickPad({1024, 960}, doc.footprints, view, owner, &doc), nullptr) << "F.Cu locked";
    EXPECT_NE(pickPad({1000, 1040}, doc.footprints, view, owner, &doc), nullptr) << "B.Cu still usable";
    setLayer(doc, LayerBCu, false, false);
    EXPECT_EQ(pickPad({1000, 1040}, doc.footprints, view, owner, &doc), nullptr) << "neither outer layer usable";
    setLayer(doc, LayerFCu, true, false);
    doc.footprintsShown = false;
    EXPECT_EQ(pickPad({1024, 960}, doc.footprints, view, owner, &doc), nullptr);
}

TEST_F(BoardPick, FootprintBodies) {
    struct Case {
        const char* what;
        std::vector<PlacedFootprint> footprints;
        Vec2f point;
        const char* expect;  // "" none
    };
    PlacedFootprint conn = footprint("J1", {1000, 0}, {-200, -50, 200, 50});  // 400 wide
    conn.pads = {pad("1", -150, 0, 30, 30, {LayerFCu})};
    conn.graphics = {line(LayerFSilkS, {-200, -40}, {200, -40}, 4), line(LayerFCrtYd, {-200, 30}, {200, 30}, 4)};

    PlacedFootprint silkOnly = footprint("G1", {0, 5000}, {-100, -100, 100, 100});
    silkOnly.graphics = {line(LayerFSilkS, {-100, 0}, {100, 0}, 4)};

    PlacedFootprint cut1 = footprint("X1", {0, 0}, {-100, -100, 100, 100});
    cut1.libName = "MyLib:DV_BoardCut";
    PlacedFootprint cut2 = footprint("X2", {0, 0}, {-100, -100, 100, 100});
    cut2.libName = "DV_BoardCut_2";

    const std::vector<Case> cases = {
        {"small footprint: anywhere in its box", {footprint("S1", {0, 0}, {-100, -75, 100, 75})}, {90, 70}, "S1"},
        {"small footprint: within the 5 px margin", {footprint("S1", {0, 0}, {-100, -75, 100, 75})}, {102, 0}, "S1"},
        {"small footprint: beyond the margin", {footprint("S1", {0, 0}, {-100, -75, 100, 75})}, {103, 0}, ""},
        {"wide footprint: empty space in its box", {conn}, {1000, 0}, ""},
        {"wide footprint: on its pad grown by 5 px", {conn}, {867, 0}, "J1"},
        {"wide footprint: past the grown pad", {conn}, {868, 0}, ""},
        {"wide footprint: on its silk line", {conn}, {1100, -36}, "J1"},
        {"wide footprint: beside its silk line", {conn}, {1100, -35}, ""},
        {"wide footprint: courtyard lines do not count", {conn}, {1100, 30}, ""},
        {"board-cut footprints are never picked", {cut1, cut2}, {0, 0}, ""},
        {"nearer box centre wins",
         {footprint("A", {3000, 0}, {-100, -100, 100, 100}), footprint("B", {3150, 0}, {-100, -100, 100, 100})},
         {3060, 0},
         "A"},
        {"margin-only footprint loses to one really holding the point",
         {footprint("C", {5000, 0}, {-100, -100, 100, 100}), footprint("D", {5200, 0}, {-150, -150, 150, 150})},
         {5101, 0},
         "D"},
        {"unless the difference exceeds 10000",
         {footprint("C", {5000, 0}, {-100, -100, 100, 100}), footprint("D", {5250, 0}, {-150, -150, 150, 150})},
         {5101, 0},
         "C"},
        {"turned footprint: inside its turned box", {footprint("T", {7000, 0}, {-100, -20, 100, 20}, 90.f)},
         {7000, 90}, "T"},
        {"turned footprint: not in its unturned box", {footprint("T", {7000, 0}, {-100, -20, 100, 20}, 90.f)},
         {7090, 0}, ""},
        {"drawing-only footprint passes the gate by its graphic layer", {silkOnly}, {0, 5050}, "G1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FootprintStore store;
        for (const PlacedFootprint& fp : c.footprints) store.footprints[fp.name] = fp;
        const PlacedFootprint* hit = pickFootprint(c.point, store, view, &doc);
        EXPECT_EQ(hit ? hit->name : std::string(), c.expect);
    }
}

TEST_F(BoardPick, FootprintLayerGate) {
    FootprintStore store;
    PlacedFootprint plain = footprint("S1", {0, 0}, {-100, -75, 100, 75});
    store.footprints["S1"] = plain;
    PlacedFootprint silkOnly = footprint("G1", {0, 5000}, {-100, -100, 100, 100});
    silkOnly.graphics = {line(LayerFSilkS, {-100, 0}, {100, 0}, 4)};
    store.footprints["G1"] = silkOnly;

    setLayer(doc, LayerFCu, true, true);
    EXPECT_EQ(pickFootprint({0, 0}, store, view, &doc), nullptr) << "side layer locked";
    EXPECT_NE(pickFootprint({0, 5050}, store, view, &doc), nullptr) << "its silk layer is usable";
    setLayer(doc, LayerFSilkS, false, false);
    EXPECT_EQ(pickFootprint({0, 5050}, store, view, &doc), nullptr) << "no usable graphic layer";
    EXPECT_NE(pickFootprint({0, 0}, store, view, nullptr), nullptr) << "no document: every layer counts";
    doc.footprintsShown = false;
    setLayer(doc, LayerFCu, true, false);
    EXPECT_EQ(pickFootprint({0, 0}, store, view, &doc), nullptr);
}

} // namespace
