#include "design/GraphicItems.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using GI = GraphicItems;

TEST(GraphicItemsTest, IdRuleFollowsTheCounter) {
    GI g;
    GI::Line l;
    EXPECT_EQ(g.addLine(l), 1);
    EXPECT_EQ(g.nextId, 2);
    GI::Circle c;
    c.id = 10;
    EXPECT_EQ(g.addCircle(c), 10);
    EXPECT_EQ(g.nextId, 11);
    GI::Text t;
    t.id = -3;
    EXPECT_EQ(g.addText(t), 11);
    EXPECT_EQ(g.texts.at(11).id, 11);
}

TEST(GraphicItemsTest, AtTheTopOfTheRangeNewItemsTakeAFreeIdInsteadOfReplacingOne) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    GI g;
    GI::Line l;
    for (int32_t id : {1, 3, top - 1, top}) {
        l.id = id;
        g.addLine(l);
    }
    EXPECT_EQ(g.nextId, top);
    GI::Circle c;
    c.id = 2;
    g.addCircle(c);
    GI::Text t;
    EXPECT_EQ(g.addText(t), 4);  // 2 is held by the circle
    EXPECT_EQ(g.addLine(GI::Line{}), 5);
    EXPECT_EQ(g.lines.size(), 5u);
    EXPECT_EQ(g.nextId, top);
}

TEST(GraphicItemsTest, SameKindReplacesOtherKindsCoexistAndFindPrefersLowerKinds) {
    GI g;
    GI::Line l;
    l.id = 5;
    g.addLine(l);
    l.x2 = 42;
    l.name = "again";
    g.addLine(l);
    EXPECT_EQ(g.lines.size(), 1u);
    EXPECT_EQ(g.lines.at(5).x2, 42.f);
    EXPECT_EQ(g.nextId, 6);
    GI::Rectangle r;
    r.id = 5;
    g.addRectangle(r);
    GI::ItemRef ref = g.find(5);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.kind, GI::KindLine);
    ref.as<GI::Line>()->layer = 35;  // edits reach the stored record
    EXPECT_EQ(g.lines.at(5).layer, 35);
    g.remove(5);
    EXPECT_TRUE(g.lines.empty());
    EXPECT_TRUE(g.rects.empty());
    GI::ItemRef none = g.find(77);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.kind, 0);
}

TEST(GraphicItemsTest, MakeIdsUniqueRenumbersLaterKindsOnly) {
    GI g;
    g.lines[5].id = 5;
    g.rects[5].id = 5;
    g.circles[2].id = 2;
    g.makeIdsUnique();
    EXPECT_EQ(g.lines.count(5), 1u);
    ASSERT_EQ(g.rects.count(6), 1u);
    EXPECT_EQ(g.rects.at(6).id, 6);
    EXPECT_EQ(g.circles.count(2), 1u);
    EXPECT_EQ(g.nextId, 7);
    GI empty;
    empty.nextId = 9;
    empty.makeIdsUnique();
    EXPECT_EQ(empty.nextId, 1);
}

TEST(GraphicItemsTest, FlipMirrorsBoardItems) {
    GI g;
    GI::Rectangle r;
    r.y1 = 10;
    r.y2 = 20;
    r.layer = 35;
    int rid = g.addRectangle(r);
    GI::Junction j;
    j.y = 7;
    int jid = g.addJunction(j);
    GI::Polygon p;
    p.points = {{1, 2}, {3, -4}};
    p.layer = 7;
    int pid = g.addPolygon(p);
    g.flipToOtherSide({rid, jid, pid, 999});
    EXPECT_EQ(g.rects.at(rid).y1, -20.f);
    EXPECT_EQ(g.rects.at(rid).y2, -10.f);
    EXPECT_EQ(g.rects.at(rid).layer, 36);
    EXPECT_EQ(g.junctions.at(jid).y, 7.f);
    EXPECT_EQ(g.polygons.at(pid).points[1].y, 4.f);
    EXPECT_EQ(g.polygons.at(pid).layer, 7);
    EXPECT_EQ(mirrorLayerId(0), 31);
    EXPECT_EQ(mirrorLayerId(42), 41);
    EXPECT_EQ(mirrorLayerId(44), 44);
}

TEST(GraphicItemsTest, NewRecordsAndLifecycle) {
    GI::Image im;
    EXPECT_EQ(im.w, 100.f);
    EXPECT_EQ(im.fabThreshold, 128);
    EXPECT_TRUE(GI::Polygon{}.closed);
    EXPECT_EQ(GI::Line{}.color, 0xFFFF00FFu);

    GI g;
    g.addText({});
    g.bus_aliases["DATA"] = {"D0", "D1"};
    GI copy = g;
    copy.texts.begin()->second.content = "changed";
    EXPECT_EQ(g.texts.begin()->second.content, "");
    GI moved;
    moved.addLine({});
    moved.addLine({});
    moved.addLine({});
    moved = std::move(copy);
    EXPECT_TRUE(moved.lines.empty());
    EXPECT_EQ(moved.bus_aliases.size(), 1u);
    EXPECT_EQ(moved.nextId, 2);
    g.clear();
    EXPECT_TRUE(g.texts.empty());
    EXPECT_TRUE(g.bus_aliases.empty());
    EXPECT_EQ(g.nextId, 1);
}

} // namespace
