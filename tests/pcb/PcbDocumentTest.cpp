#include "PcbTestBoards.hpp"

#include "pcb/PcbUpdateTracesCommand.hpp"
#include "pcb/TrackShaping.hpp"
#include "pcb/zones/BoardRegion.hpp"
#include "pcb/zones/ConnectivityRequests.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

std::string boardText(PcbDocument& doc) {
    pugi::xml_document xml;
    buildPcbXml(xml, doc.stores(), doc.outlineEnabled);
    return xmlDocumentText(xml);
}

std::shared_ptr<PcbUpdateTracesCommand> replacement(PcbDocument& doc, std::vector<Trace> before,
                                                    std::vector<Trace> after, std::vector<PcbVia> oldVias = {},
                                                    std::vector<PcbVia> newVias = {}) {
    std::set<std::string> nets;
    for (const auto* list : {&before, &after})
        for (const Trace& t : *list) nets.insert(t.net);
    return std::make_shared<PcbUpdateTracesCommand>(doc.traces, &doc.connectivity, &doc.footprints, &doc.zones, nets,
                                                    std::move(before), std::move(after), std::move(oldVias),
                                                    std::move(newVias));
}

void settle(PcbDocument& doc) {
    for (int i = 0; i < 2000 && (doc.isBusy() || doc.connectivity.rebuildRunning); ++i) {
        doc.pollBackgroundWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class BoardUndo : public ::testing::Test {
protected:
    void SetUp() override {
        pcbtest::fillBoard(doc);
        original = boardText(doc);
    }
    void expectUndoRedo(std::shared_ptr<ICommand> cmd) {
        doc.history.execute(cmd);
        std::string after = boardText(doc);
        EXPECT_NE(after, original);
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(boardText(doc), original);
        ASSERT_TRUE(doc.redo());
        EXPECT_EQ(boardText(doc), after);
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(boardText(doc), original);
        settle(doc);
    }
    PcbDocument doc{"undo", true};
    std::string original;
};

TEST_F(BoardUndo, TrackReplacementAddAndWidthChange) {
    Trace added;
    added.id = 40;
    added.net = "GND";
    added.points = {{0, 0}, {10, 0}};
    expectUndoRedo(replacement(doc, {}, {added}));
    Trace wider = *doc.traces.findTrace(5);
    wider.width = 25;
    PcbVia v = *doc.traces.findVia(3);
    PcbVia moved = v;
    moved.x += 50;
    expectUndoRedo(replacement(doc, {*doc.traces.findTrace(5)}, {wider}, {v}, {moved}));
    EXPECT_TRUE(doc.modified);
}

TEST_F(BoardUndo, MovesOfTrackEndsAreOneStep) {
    TraceStore moved(doc.traces);
    moved.dragTrackEnds({1040, 1000}, {0, 25});
    expectUndoRedo(replacement(doc, {*doc.traces.findTrace(5)}, {*moved.findTrace(5)}));
    PlacedFootprint r1 = *doc.footprints.find("R1");
    TraceStore dragged(doc.traces);
    dragged.dragPadTrackEnds(r1, {r1.x, r1.y}, {10, 10}, {});
    ASSERT_FALSE(dragged.findTrace(5)->points[0] == doc.traces.findTrace(5)->points[0]);
    expectUndoRedo(replacement(doc, {*doc.traces.findTrace(5)}, {*dragged.findTrace(5)}));
}

TEST_F(BoardUndo, ShapingIsUndoneExactly) {
    Trace ell;
    ell.id = 77;
    ell.net = "SIG";
    ell.points = {{0, 1500}, {600, 1500}, {600, 1900}};
    doc.traces.putTrace(ell);
    original = boardText(doc);
    Trace filleted = ell;
    filletTrackCorners(filleted, 20);
    ASSERT_EQ(filleted.points.size(), 4u);
    expectUndoRedo(replacement(doc, {ell}, {filleted}));
    Trace chamfered = ell;
    chamferTrackCorners(chamfered, 10);
    ASSERT_EQ(chamfered.points.size(), 4u);
    expectUndoRedo(replacement(doc, {ell}, {chamfered}));
    MeanderResult m = addMeanders(ell.points, ell.bulges, 0, 120, 30, 15, 1, 2);
    ASSERT_TRUE(m.applied);
    Trace tuned = ell;
    tuned.points = m.points;
    tuned.bulges = m.bulges;
    expectUndoRedo(replacement(doc, {ell}, {tuned}));
}

TEST(TrackReplacement, AffectedIdsListEveryReference) {
    TraceStore store;
    Trace oldT;
    oldT.id = 7;
    oldT.net = "GND";
    Trace newT;
    newT.id = 12;
    newT.net = "GND";
    PcbUpdateTracesCommand cmd(store, nullptr, nullptr, nullptr, {"GND"}, {oldT}, {newT}, {}, {});
    std::vector<std::string> ids;
    cmd.affectedIds(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"net:GND", "trace:7", "net:GND", "trace:12", "net:GND"}));
    Trace bare;
    bare.id = 3;
    PcbUpdateTracesCommand noNet(store, nullptr, nullptr, nullptr, {}, {}, {bare}, {}, {});
    ids.clear();
    noNet.affectedIds(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"trace:3", ""}));
    noNet.execute();
    EXPECT_NE(store.findTrace(3), nullptr);
    noNet.undo();
    EXPECT_EQ(store.findTrace(3), nullptr);
}

TEST(PcbDocumentState, UndoRulesWhileRoutingOrDragging) {
    PcbDocument doc("r", true);
    EXPECT_FALSE(doc.undo());
    Trace t;
    t.id = 1;
    t.points = {{0, 0}, {10, 0}, {20, 0}};
    doc.history.execute(replacement(doc, {}, {t}));
    doc.tool = 2;
    doc.routedTrackId = 1;
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.traces.findTrace(1)->points.size(), 2u);
    EXPECT_EQ(doc.history.undoCount(), 1u);
    EXPECT_FALSE(doc.redo());
    doc.tool = 0;
    doc.routedTrackId = -1;
    doc.editor.dragState = CanvasEditor::DragRubberBand;
    doc.leftMouseDown = true;
    EXPECT_FALSE(doc.undo());
    doc.leftMouseDown = false;
    EXPECT_TRUE(doc.undo());
    settle(doc);
}

TEST(PcbDocumentState, SaveAsLoadAndBackgroundWork) {
    dvtest::TempDir dir;
    PcbDocument doc("Untitled", true);
    pcbtest::fillBoard(doc);
    EXPECT_FALSE(doc.save());
    EXPECT_FALSE(doc.saveCopy(""));
    ASSERT_TRUE(doc.saveAs((dir / "b.pcbxml").string()));
    EXPECT_FALSE(doc.untitled);
    EXPECT_FALSE(doc.modified);
    ASSERT_TRUE(doc.saveCopy((dir / "copy.pcbxml").string()));
    EXPECT_EQ(doc.path, (dir / "b.pcbxml").string());

    PcbDocument loaded((dir / "b.pcbxml").string(), false);
    ASSERT_TRUE(loaded.load());
    EXPECT_TRUE(loaded.isBusy());
    // Edits on the owner's thread while the rebuild works on its copies.
    for (int i = 0; i < 200; ++i) {
        Trace t;
        t.id = 100 + i;
        t.points = {{float(i), 0}, {float(i), 10}};
        loaded.traces.putTrace(t);
        loaded.traces.removeTrace(100 + i - 1);
    }
    settle(loaded);
    EXPECT_FALSE(loaded.isBusy());
    ASSERT_EQ(loaded.zones.zones.size(), 1u);
    const PcbZone& z = loaded.zones.zones[0];
    EXPECT_FALSE(z.fillPolygons.empty());
    EXPECT_LE(z.bounds[2], 2000.01f);
    EXPECT_EQ(loaded.connectivity.padNet("R1", "1"), "GND");
    loaded.clearZoneFills();
    EXPECT_TRUE(loaded.zones.zones[0].fillPolygons.empty());
    EXPECT_TRUE(loaded.modified);
}

TEST(PcbDocumentState, DestroyedWhileWorkRuns) {
    auto doc = std::make_unique<PcbDocument>("gone", true);
    pcbtest::fillBoard(*doc);
    doc->connectivity.rebuildAsync(doc->footprints, doc->traces, doc->zones, "test");
    doc->zones.startRebuild(doc->footprints, doc->traces, doc->connectivity, doc->graphics, {});
    ASSERT_TRUE(doc->isBusy());
    ASSERT_TRUE(doc->zones.refill.valid());

    // The test holds the pour refill: it waits until the document asks it to
    // stop, then stays running until the test lets it end.
    std::promise<void> stopSeen;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> giveUp{false};
    std::atomic<bool> refillEnded{false};
    std::shared_ptr<std::atomic<bool>> stop = doc->zones.cancel;
    auto fill = std::move(doc->zones.refill);
    doc->zones.refill = std::async(std::launch::async, [&, stop, fill = std::move(fill)]() mutable {
        while (!stop->load() && !giveUp.load()) std::this_thread::yield();
        if (stop->load()) stopSeen.set_value();
        released.wait();
        std::vector<PcbZone> result = fill.get();
        refillEnded = true;
        return result;
    });

    std::atomic<bool> destroyed{false};
    bool endedBeforeDestroyed = false;
    std::thread destroyer([&] {
        doc.reset();
        endedBeforeDestroyed = refillEnded.load();
        destroyed = true;
    });
    // A bound only so that a document that never asks does not hang the run.
    const bool asked = stopSeen.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(asked) << "the document was destroyed without asking the running refill to stop";
    EXPECT_FALSE(destroyed.load()) << "the document was gone while its refill still ran";
    giveUp = true;
    release.set_value();
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
    EXPECT_TRUE(endedBeforeDestroyed) << "destruction did not wait for the refill to end";
}

TEST(BoardEditing, BoxesSnapsLayersAndVias) {
    PcbDocument doc("e", true);
    BoardBox empty = doc.contentBox();
    EXPECT_EQ(empty, (BoardBox{0, 0, 2000, 2000}));
    GraphicItems::Text t;
    t.x = t.y = 100;
    t.content = "R1";
    t.size = 12;
    doc.graphics.addText(t);
    BoardBox b = doc.contentBox();
    EXPECT_NEAR(b[0], 100 - 26.4f, 1e-3);
    EXPECT_NEAR(b[3], 100 + 26.4f, 1e-3);
    EXPECT_EQ(doc.selectionBox()[0], std::numeric_limits<float>::max());

    Trace r;
    r.id = 1;
    r.points = {{0, 0}};
    doc.traces.putTrace(r);
    doc.routedTrackId = 1;
    doc.routeAnchor = {0, 0};
    struct Case {
        Vec2f cursor, expect;
    } cases[] = {{{100, 5}, {100, 0}}, {{100, 96}, {98, 98}}, {{100, 50}, {100, 50}}, {{-5, -100}, {0, -100}}};
    for (const auto& c : cases) EXPECT_TRUE(doc.routeSnapPoint(c.cursor, false) == c.expect);

    doc.layers.setCopperLayerCount(4);
    EXPECT_EQ(doc.stepCopperLayer(1, 5), 31);
    EXPECT_EQ(doc.stepCopperLayer(1, -5), 0);
    EXPECT_EQ(doc.stepCopperLayer(40, 1), 0);
    EXPECT_EQ(doc.viaPairLayer(0), 31);
    EXPECT_EQ(doc.viaPairLayer(31), 0);
    EXPECT_EQ(doc.viaPairLayer(2), 31);

    doc.settings.route_vias.mode = 3;
    std::string note;
    PcbVia blind = doc.makeVia(0, 2, "SIG", &note);
    EXPECT_EQ(blind.type, 1);
    EXPECT_EQ(blind.start_layer, 0);
    EXPECT_EQ(blind.end_layer, 2);
    EXPECT_EQ(note, "A microvia joins two adjacent layers only; placed a blind/buried via instead.");
    PcbVia micro = doc.makeVia(1, 0, "SIG");
    EXPECT_EQ(micro.type, 2);
    EXPECT_FLOAT_EQ(micro.diameter, 12);
    EXPECT_FLOAT_EQ(micro.drill, 4);
    doc.settings.route_vias.mode = 1;
    PcbVia through = doc.makeVia(1, 2, "SIG");
    EXPECT_EQ(through.type, 0);
    EXPECT_EQ(through.start_layer, 0);
    EXPECT_EQ(through.end_layer, 31);
    doc.settings.route_vias.mode = 0;
    doc.settings.net_classes["Default"].via_dia = 0;
    PcbVia fallback = doc.makeVia(0, 31, "SIG");
    EXPECT_FLOAT_EQ(fallback.diameter, 24);
    EXPECT_FLOAT_EQ(fallback.drill, 12);
}

TEST(BoardEditing, PadCaptureAndAttraction) {
    pcbtest::registerLibrary();
    PcbDocument doc("s", true);
    PlacedFootprint* r1 = doc.footprints.placeFromLibrary("Test:R0805", "R1", {0, 0});
    r1->pads[0].layers = {31}; // another layer: no capture, but attraction
    doc.footprints.placeFromLibrary("Test:R0805", "R2", {0, 300});
    doc.connectivity.putNet({"N", {{"R1", "1"}}});
    doc.connectivity.putNet({"M", {{"R2", "1"}}});
    Trace r;
    r.id = 1;
    r.net = "N";
    r.points = {{-300, -300}};
    doc.traces.putTrace(r);
    doc.routedTrackId = 1;
    doc.routeAnchor = {-300, -300};
    EXPECT_TRUE(doc.routeSnapPoint({-40, 10}, false) == (Vec2f{-40, 0}));
    EXPECT_FALSE(doc.routeSnapPoint({-40, 310}, false) == (Vec2f{-40, 300})); // R2's pad is of net M
    doc.routeAnchor = {-40.5f, 0};
    EXPECT_FALSE(doc.routeSnapPoint({-40, 10}, false) == (Vec2f{-40, 0})); // within 1 of the anchor
}

TEST(BoardEditing, GndPlanesAndPours) {
    PcbDocument doc("p", true);
    GraphicItems::Polygon p;
    p.layer = 0;
    p.points = {{0, 0}, {100, 0}, {100, 100}};
    doc.graphics.addPolygon(p);
    doc.addGndPlane(5);
    EXPECT_TRUE(doc.zones.zones.empty());
    doc.addGndPlane(-1);
    ASSERT_EQ(doc.zones.zones.size(), 1u);
    EXPECT_EQ(doc.zones.zones[0].net, "GND");
    EXPECT_EQ(doc.zones.zones[0].layer, 0);
    EXPECT_TRUE(doc.zones.zones[0].useThermal);
    doc.addBoardPour("VCC", 31); // no shapes on the layer and no outline or footprints
    EXPECT_EQ(doc.zones.zones.size(), 1u);
    GraphicItems::Rectangle edge;
    edge.layer = 44;
    edge.x1 = 10;
    edge.y1 = 20;
    edge.x2 = 500;
    edge.y2 = 400;
    doc.graphics.addRectangle(edge);
    doc.addBoardPour("VCC", 31);
    ASSERT_EQ(doc.zones.zones.size(), 2u);
    EXPECT_FALSE(doc.zones.zones[1].useThermal);
    EXPECT_TRUE(doc.zones.zones[1].outline[2] == (Vec2f{500, 400}));
}

TEST(BoardShape, DefinitionDrawingsHolesAndRegion) {
    PcbDocument doc("shape", true);
    AIBoardDefinition::Definition d;
    d.inForce = true;
    d.outer = {{0, 0}, {50, 0}, {50, 40}, {0, 40}};
    d.holes.push_back({"H1", 10, 10, 3.2, false, 0});
    doc.setBoardDefinition(d);
    auto polys = boardShapePolygons(d);
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[1].name, "H1");
    EXPECT_EQ(polys[1].ring.size(), 32u);
    EXPECT_NEAR(polys[1].ring[0].x - 393.7008f, 62.99213f, 1e-3);
    EXPECT_EQ(doc.graphics.polygons.size(), 2u);
    EXPECT_NEAR(doc.outlineMax.x, 50 * 39.37008f, 1e-2);

    // A drawn copy of the outline is tagged on load, a second copy removed.
    GraphicItems items;
    GraphicItems::Polygon drawn;
    drawn.layer = 44;
    for (const Vec2f& q : polys[0].ring) drawn.points.push_back({q.x + 0.005f, q.y});
    items.addPolygon(drawn);
    items.addPolygon(drawn);
    tagBoardShapeDrawings(items, d);
    ASSERT_EQ(items.polygons.size(), 1u);
    EXPECT_EQ(items.polygons.begin()->second.name, "board-shape:outer");

    AIBoardDefinition::Definition two;
    two.inForce = true;
    two.outer = {{0, 0}, {1, 1}};
    doc.setBoardDefinition(two);
    EXPECT_TRUE(doc.graphics.polygons.empty());
    EXPECT_FALSE(doc.boardDefinition.inForce);

    PlacedFootprint mh;
    mh.name = "MH1";
    mh.libName = "MountingHole:MountingHole_3.2mm";
    FootprintPad pad;
    pad.drill = 126;
    mh.pads.push_back(pad);
    FootprintPad slot = pad;
    slot.drillSizeX = 60;
    slot.drillSizeY = 120;
    mh.pads.push_back(slot);
    doc.footprints.put(mh);
    auto holes = doc.mountingHoles();
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0].id, "MH1");
    EXPECT_NEAR(holes[0].diameter, 3.2004, 1e-9);

    BoardRegion region;
    region.addRing({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    region.addRing({{400, 400}, {400, 600}, {600, 600}, {600, 400}}); // a hole (clockwise)
    EXPECT_TRUE(region.contains({1000, 500}));
    EXPECT_TRUE(region.contains({400, 500}));
    EXPECT_FALSE(region.contains({500, 500}));
    EXPECT_FALSE(region.contains({1500, 500}));
    PlacedFootprint npth;
    npth.x = 500;
    npth.y = 500;
    FootprintPad hole;
    hole.plated = false;
    hole.drill = 20;
    npth.pads.push_back(hole);
    EXPECT_TRUE(region.containsFootprint(npth));
    PlacedFootprint smd;
    smd.x = 1000;
    smd.y = 200;
    FootprintPad half;
    half.w = half.h = 40;
    smd.pads.push_back(half);
    EXPECT_TRUE(region.containsFootprint(smd));
}

TEST(BoardShape, BoardCutFootprintIsRegenerated) {
    PcbDocument doc("cut", true);
    PlacedFootprint cut;
    cut.name = "BC1";
    cut.libName = "Lib:DV_BoardCut_main";
    cut.rotation = 90;
    doc.footprints.put(cut);
    EXPECT_TRUE(doc.syncBoardCutFootprint()); // no shape: nothing changes
    EXPECT_FLOAT_EQ(doc.footprints.find("BC1")->rotation, 90);
    AIBoardDefinition::Definition d;
    d.inForce = true;
    d.outer = {{0, 0}, {50, 0}, {50, 40}};
    doc.modified = false;
    doc.setBoardDefinition(d);
    const PlacedFootprint* again = doc.footprints.find("BC1");
    EXPECT_FLOAT_EQ(again->rotation, 0);
    EXPECT_FALSE(again->graphics.empty());
    EXPECT_TRUE(doc.graphics.polygons.empty()); // the shape lives in the footprint
    EXPECT_TRUE(doc.modified);
}

} // namespace

namespace {

// One footprint "U1" with pad "1" of net GND at the origin.
FootprintStore onePadBoard() {
    FootprintStore fps;
    PlacedFootprint fp;
    fp.name = "U1";
    FootprintPad pad;
    pad.number = "1";
    pad.w = pad.h = 20;
    pad.net = "GND";
    fp.pads.push_back(pad);
    fps.put(fp);
    return fps;
}

Trace straightTrack(int32_t id, Vec2f a, Vec2f b) {
    Trace t;
    t.id = id;
    t.points = {a, b};
    return t;
}

} // namespace

TEST(BoardConnectivityRequests, RequestDuringRebuildRunsAfterItOnTheNewerBoard) {
    FootprintStore fps = onePadBoard();
    TraceStore traces;
    PcbZoneList zones;
    traces.putTrace(straightTrack(7, {0, 0}, {500, 0}));
    BoardConnectivity conn;
    conn.rebuildAsync(fps, traces, zones, "first");
    // Until the first result is taken in, the rebuild counts as running: the
    // next request must wait for it, not be dropped.
    traces.putTrace(straightTrack(7, {300, 300}, {500, 300}));
    traces.putTrace(straightTrack(8, {0, 0}, {0, 400}));
    conn.rebuildAsync(fps, traces, zones, "second");
    traces.putTrace(straightTrack(9, {0, 0}, {0, -400})); // after the copy: not seen

    conn.waitForTask();
    EXPECT_FALSE(conn.pollRebuild()); // the first result is superseded and dropped
    EXPECT_EQ(conn.trackNet(7), "");
    EXPECT_TRUE(conn.rebuildRunning.load());
    conn.waitForRebuild();
    EXPECT_TRUE(conn.pollRebuild());
    EXPECT_FALSE(conn.rebuildRunning.load());
    EXPECT_EQ(conn.lastTag(), "second");
    EXPECT_EQ(conn.trackNet(7), "");
    EXPECT_EQ(conn.trackNet(8), "GND");
    EXPECT_EQ(conn.trackNet(9), "");
}

TEST(BoardConnectivityRequests, NewestWaitingRequestWinsAndDirectEditsSurviveTheRebuild) {
    FootprintStore fps = onePadBoard();
    TraceStore traces;
    PcbZoneList zones;
    BoardConnectivity conn;
    conn.rebuildAsync(fps, traces, zones, "a");
    conn.rebuildAsync(fps, traces, zones, "b");
    traces.putTrace(straightTrack(3, {0, 0}, {0, 90}));
    requestNetUpdate(conn, {"GND"}, fps, traces, zones);
    // A net put in while work is outstanding stays in the tables.
    conn.putNet(BoardNetRecord{"VCC", {{"U9", "1"}}});
    EXPECT_FALSE(conn.rebuildRunning.load());
    EXPECT_EQ(conn.lastTag(), "nets:GND");
    EXPECT_EQ(conn.trackNet(3), "GND");
    EXPECT_EQ(conn.padNet("U9", "1"), "VCC");
    EXPECT_EQ(conn.padNet("U1", "1"), "GND");
}
