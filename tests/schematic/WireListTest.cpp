#include "schematic/CanvasView.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

Wire wireOf(std::vector<PointF> pts, int32_t id = -1) {
    Wire w;
    w.id = id;
    w.points = std::move(pts);
    return w;
}

PlacedComponent partWithPins(const std::string& id, float x, float y, std::vector<PointF> pinPos) {
    PlacedComponent c;
    c.id = id;
    c.x = x;
    c.y = y;
    int n = 1;
    for (PointF p : pinPos) {
        ComponentPin pin;
        pin.x = p.x;
        pin.y = p.y;
        pin.number = std::to_string(n++);
        c.pins.push_back(pin);
    }
    return c;
}

TEST(WireListTest, AddHandsOutIdsFromTheCounter) {
    WireList list;
    EXPECT_EQ(list.add(wireOf({{0, 0}}, 7)), 1);
    EXPECT_EQ(list.nextId, 2);
    EXPECT_EQ(list.beginWire({3, 4}), 2);
    EXPECT_EQ(list.find(2)->points.size(), 2u);
}

TEST(WireListTest, MakeIdsUniqueKeepsFirstHoldersAndNumbersTheRestAboveTheMaximum) {
    WireList list;
    for (int id : {3, 3, -1, 5}) list.wires.push_back(wireOf({}, id));
    list.makeIdsUnique();
    std::vector<int> ids;
    for (const auto& w : list.wires) ids.push_back(w.id);
    EXPECT_EQ(ids, (std::vector<int>{3, 6, 7, 5}));
    EXPECT_EQ(list.nextId, 8);
    WireList empty;
    empty.nextId = 40;
    empty.makeIdsUnique();
    EXPECT_EQ(empty.nextId, 1);
}

TEST(WireListTest, IdsAtTheTopOfTheRangeNeitherOverflowNorRepeat) {
    WireList list;
    const int32_t top = std::numeric_limits<int32_t>::max();
    for (int id : {top, top, -1}) list.wires.push_back(wireOf({}, id));
    list.makeIdsUnique();
    std::set<int32_t> ids;
    for (const auto& w : list.wires) ids.insert(w.id);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(list.wires[0].id, top);
    int32_t a = list.add(wireOf({}));
    int32_t b = list.add(wireOf({}));
    EXPECT_NE(a, b);
    EXPECT_FALSE(ids.count(a));
}

TEST(WireListTest, RemoveTakesEveryWireOfTheId) {
    WireList list;
    for (int id : {4, 9, 4}) list.wires.push_back(wireOf({}, id));
    list.remove(4);
    ASSERT_EQ(list.wires.size(), 1u);
    EXPECT_EQ(list.wires[0].id, 9);
}

TEST(WireListTest, FindPointNearIsStrict) {
    WireList list;
    list.add(wireOf({}));
    list.add(wireOf({{0, 0}, {10, 0}}));
    int32_t wid = -9, idx = -9;
    EXPECT_FALSE(list.findPointNear({15, 0}, 5, wid, idx));
    EXPECT_EQ(wid, -9);
    EXPECT_TRUE(list.findPointNear({14, 0}, 5, wid, idx));
    EXPECT_EQ(wid, 2);
    EXPECT_EQ(idx, 1);
}

TEST(WireListTest, FindSegmentNearUsesScreenPixelsAndSkipsZeroLengthSegments) {
    WireList list;
    list.add(wireOf({{0, 0}, {0, 0}}));
    list.add(wireOf({{0, 10}, {100, 10}}));
    CanvasView view;
    view.zoom = 2.f;
    int32_t seg = -1;
    EXPECT_EQ(list.findSegmentNear({50, 8}, view, 5.f, seg), 2);  // 2 units = 4 px
    EXPECT_EQ(seg, 0);
    seg = -1;
    EXPECT_EQ(list.findSegmentNear({0, 0}, view, 5.f, seg), -1);  // the point wire is skipped; 10 units away
}

TEST(WireListTest, AttachedEndsFollowATurnedComponent) {
    WireList list;
    PlacedComponent c = partWithPins("R1", 100, 100, {{10, 0}});
    Wire w = wireOf({{0, 0}, {111, 100}});
    w.connections[1] = {"R1", "1", 1.f, 0.f};
    w.connections[5] = {"R1", "1", 0.f, 0.f};  // an index out of range stays alone
    list.add(w);
    c.rotation = 90;
    list.followComponentPins(c);
    EXPECT_NEAR(list.wires[0].points[1].x, 100.f, 1e-4);
    EXPECT_NEAR(list.wires[0].points[1].y, 111.f, 1e-4);
    EXPECT_EQ(list.wires[0].points[0], (PointF{0, 0}));
    PointF off = pinAttachmentOffset(c, c.pins[0], list.wires[0].points[1]);
    EXPECT_NEAR(off.x, 1.f, 1e-4);
    EXPECT_NEAR(off.y, 0.f, 1e-4);
}

TEST(WireListTest, MovingAnEndDropsOnlyItsAttachment) {
    WireList list;
    Wire w = wireOf({{0, 0}, {10, 0}});
    w.connections[0] = {"A", "1"};
    w.connections[1] = {"B", "1"};
    list.add(w);
    list.movePoint(1, 1, {20, 0});
    EXPECT_EQ(list.wires[0].connections.size(), 1u);
    EXPECT_EQ(list.wires[0].connections.count(0), 1u);
    EXPECT_EQ(list.wires[0].points[1], (PointF{20, 0}));
    list.renameComponent("A", "Z");
    EXPECT_EQ(list.wires[0].connections.at(0).comp_id, "Z");
    EXPECT_EQ(list.wiresAttachedTo("Z").size(), 1u);
    EXPECT_TRUE(list.wiresAttachedTo("A").empty());
}

TEST(WireListTest, BeginWireAtPinAttachesPointZero) {
    WireList list;
    PlacedComponent c = partWithPins("U1", 5, 5, {{0, 10}});
    int32_t id = list.beginWireAtPin(c, c.pins[0]);
    const Wire* w = list.find(id);
    EXPECT_EQ(w->points[0], (PointF{5, 15}));
    EXPECT_EQ(w->connections.at(0).comp_id, "U1");
}

struct GeometryTest : ::testing::Test {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet{store};
    WireList list;
};

TEST_F(GeometryTest, NearbyEndsAttachWithAnOffset) {
    sheet.components.push_back(partWithPins("R1", 0, 0, {{0, 0}}));
    list.add(wireOf({{0.5f, 0.5f}, {50, 0.5f}}));
    list.connectByGeometry(sheet);
    ASSERT_EQ(list.wires.size(), 1u);
    const WireConnection& c = list.wires[0].connections.at(0);
    EXPECT_EQ(c.comp_id, "R1");
    EXPECT_FLOAT_EQ(c.off_x, 0.5f);
}

TEST_F(GeometryTest, PinsOnOneSpotGetJoiningWires) {
    for (const char* id : {"A", "B", "C"}) sheet.components.push_back(partWithPins(id, 10, 10, {{0, 0}}));
    list.connectByGeometry(sheet);
    ASSERT_EQ(list.wires.size(), 2u);
    for (const auto& w : list.wires) {
        EXPECT_EQ(w.points[0], w.points[1]);
        EXPECT_EQ(w.connections.size(), 2u);
    }
}

TEST_F(GeometryTest, TJunctionsSplitTheTouchedWireAndAttachmentsKeepTheirPoints) {
    Wire main = wireOf({{0, 0}, {100, 0}});
    main.connections[1] = {"X", "9", 2.f, 0.f};  // attached far end, not at any pin
    list.add(main);
    list.add(wireOf({{50, 0}, {50, 40}}));
    list.add(wireOf({{0.5f, 0.f}, {0.5f, -40}}));  // within 1% of an end: no split
    list.connectByGeometry(sheet);
    ASSERT_EQ(list.wires[0].points.size(), 3u);
    EXPECT_EQ(list.wires[0].points[1], (PointF{50, 0}));
    // The attachment stays with the end point, now index 2.
    ASSERT_EQ(list.wires[0].connections.count(2), 1u);
    EXPECT_EQ(list.wires[0].connections.at(2).comp_id, "X");
    EXPECT_EQ(list.wires[0].connections.count(1), 0u);
}

TEST(PinPositions, SharedPositionsNeedTwoSpotsAndTwoNames) {
    auto pin = [](float x, float y, const char* name) {
        ComponentPin p;
        p.x = x;
        p.y = y;
        p.name = name;
        return p;
    };
    EXPECT_TRUE(pinsShareAPosition({pin(0, 0, "A"), pin(0.001f, 0, "B"), pin(5, 0, "C")}));
    EXPECT_FALSE(pinsShareAPosition({pin(0, 0, "A"), pin(0, 0, "B")}));
    EXPECT_FALSE(pinsShareAPosition({pin(0, 0, "A"), pin(0, 0, "A"), pin(5, 0, "C")}));
    KicadData::SymbolData s;
    s.pins.resize(3);
    s.pins[0].name = "GND";
    s.pins[1].name = "EP";
    s.pins[2].x = 1;
    EXPECT_TRUE(libPinsShareAPosition(s));
}

} // namespace
