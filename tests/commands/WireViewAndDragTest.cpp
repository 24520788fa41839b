// The orthogonal wire-segment drag with its clean-up, and what the wire view
// and the net probe draw.
#include "commands/schematic/WireSegmentDrag.hpp"
#include "commands/schematic/WireView.hpp"

#include "library/KicadLibraryStore.hpp"

#include <gtest/gtest.h>

namespace {

Wire straightWire() {
    Wire w;
    w.id = 1;
    w.points = {{0, 0}, {100, 0}};
    w.connections[0] = WireConnection{"R1", "1"};
    w.connections[1] = WireConnection{"R2", "1"};
    return w;
}

TEST(WireSegmentDrag, DragDownAndBackLeavesFourPointsThenTwo) {
    gridSnapSettings() = GridSnapSettings{true, 10.f, false};
    Wire w = straightWire();
    WireSegmentDrag drag;
    drag.begin(w, 0, {});
    ASSERT_TRUE(drag.active());
    EXPECT_TRUE(drag.horizontal());
    drag.update({40, 12});  // snaps to y = 10
    drag.end();
    ASSERT_EQ(w.points.size(), 4u);
    EXPECT_EQ(w.points[1], (PointF{0, 10}));
    EXPECT_EQ(w.points[2], (PointF{100, 10}));
    EXPECT_EQ(w.connections.count(3), 1u);  // the far end's attachment moved with its point
    EXPECT_EQ(w.connections.at(3).comp_id, "R2");

    drag.begin(w, 1, {});
    drag.update({50, 0});
    drag.end();
    ASSERT_EQ(w.points.size(), 2u);
    EXPECT_EQ(w.points[1], (PointF{100, 0}));
    EXPECT_EQ(w.connections.at(1).comp_id, "R2");
    EXPECT_FALSE(drag.active());
    EXPECT_EQ(drag.segmentIndex(), -1);
}

TEST(WireSegmentDrag, FixedPointsSurviveTheCleanUp) {
    gridSnapSettings() = GridSnapSettings{true, 10.f, false};
    Wire w = straightWire();
    w.points = {{0, 0}, {0, 10}, {100, 10}, {100, 0}};
    w.connections = {{0, WireConnection{"R1", "1"}}, {3, WireConnection{"R2", "1"}}};
    WireSegmentDrag drag;
    drag.begin(w, 1, {PointF{0, 10}});
    drag.update({50, 0});
    drag.end();
    // (0, 10) is where another wire meets this one: it stays.
    bool kept = false;
    for (const auto& p : w.points) kept = kept || (p.x == 0 && p.y == 10);
    EXPECT_TRUE(kept);
}

TEST(WireSegmentDrag, NoFollowingPointStartsNothing) {
    Wire w = straightWire();
    WireSegmentDrag drag;
    drag.begin(w, 1, {});
    EXPECT_FALSE(drag.active());
    drag.update({0, 50});
    drag.end();
    EXPECT_EQ(w.points.size(), 2u);
}

TEST(WireSegmentDrag, SmallJogIsRemovedAndAttachmentsRenumbered) {
    Wire w;
    w.points = {{0, 0}, {10, 0}, {10, 0.5f}, {20, 0.5f}, {20, 0}, {40, 0}};
    w.connections = {{0, WireConnection{"A", "1"}}, {5, WireConnection{"B", "1"}}};
    WireSegmentDrag::simplifyWire(w, {});
    EXPECT_EQ(w.points.front(), (PointF{0, 0}));
    EXPECT_EQ(w.points.back(), (PointF{40, 0}));
    EXPECT_EQ(w.connections.at(static_cast<int32_t>(w.points.size()) - 1).comp_id, "B");
}

TEST(WireView, VoltageColoursFollowTheScale) {
    EXPECT_EQ(voltageColour("0", 7.f), (Rgba{50, 220, 120, 255}));
    EXPECT_EQ(voltageColour("GND", -3.f), (Rgba{50, 220, 120, 255}));
    EXPECT_EQ(voltageColour("VCC", 12.f), (Rgba{255, 30, 30, 255}));
    EXPECT_EQ(voltageColour("VCC", 20.f), (Rgba{255, 30, 30, 255}));
    EXPECT_EQ(voltageColour("N", 0.f), (Rgba{100, 220, 255, 255}));
    EXPECT_EQ(voltageColour("N", -12.f), (Rgba{0, 191, 255, 255}));
    EXPECT_EQ(voltageColour("N", 9.f), (Rgba{255, 86, 11, 255}));
}

TEST(WireView, JunctionOnlyWhereMoreThanTwoMeet) {
    SchematicSheet sheet(KicadLibraryStore::instance());
    WireList wires;
    Wire a, b, c;
    a.points = {{0, 0}, {50, 0}};
    b.points = {{50, 0}, {100, 0}};
    wires.add(a);
    wires.add(b);
    EXPECT_TRUE(junctionPoints(wires, sheet).empty());
    c.points = {{50, 0}, {50, 50}};
    wires.add(c);
    auto j = junctionPoints(wires, sheet);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0], (PointF{50, 0}));

    CanvasView view;
    const auto shapes = schematicWireShapes(wires, {2}, view, WireTheme{}, {}, sheet);
    EXPECT_EQ(shapes.lines.size(), 3u);
    EXPECT_FLOAT_EQ(shapes.lines[1].thickness, 3.f);  // the selected wire
    EXPECT_EQ(shapes.circles.size(), 1u);
    EXPECT_TRUE(shapes.rects.empty());  // no wire has a bend

    // A view that shows only x 45..55 keeps the segments and the dot that
    // reach it, and one that shows none of the wires keeps nothing.
    view.setViewport({0, 0}, {10, 10});
    view.pan = {-45.f, 5.f};
    const auto near = schematicWireShapes(wires, {}, view, WireTheme{}, {}, sheet);
    EXPECT_EQ(near.lines.size(), 3u);
    EXPECT_EQ(near.circles.size(), 1u);
    view.pan = {-400.f, 5.f};
    const auto far = schematicWireShapes(wires, {}, view, WireTheme{}, {}, sheet);
    EXPECT_TRUE(far.lines.empty());
    EXPECT_TRUE(far.circles.empty());
    view.pan = {-90.f, 5.f};  // only the right half of b reaches it
    EXPECT_EQ(schematicWireShapes(wires, {}, view, WireTheme{}, {}, sheet).lines.size(), 1u);
}

TEST(WireView, ProbeBoxIsAtLeast166WideAndAccentFollowsVoltage) {
    SchematicSheet sheet(KicadLibraryStore::instance());
    WireList wires;
    Wire w;
    w.points = {{0, 0}, {10, 0}};
    w.net = "A";
    wires.add(w);
    SchematicNetTable nets;
    CanvasView view;
    auto volts = [](const std::string& net) -> std::optional<float> {
        if (net == "A") return 5.f;
        return std::nullopt;
    };
    auto shapes = netProbeShapes(view, sheet, wires, nets, "A", PointF{100, 100}, volts,
                                 [](const std::string&) { return 20.f; });
    ASSERT_EQ(shapes.rects.size(), 3u);
    EXPECT_FLOAT_EQ(shapes.rects[1].max.x - shapes.rects[1].min.x, 166.f);
    EXPECT_FLOAT_EQ(shapes.rects[1].min.x, 118.f);
    EXPECT_EQ(shapes.rects[2].colour, (Rgba{255, 50, 50, 255}));
    EXPECT_EQ(shapes.lines.size(), 1u);
    EXPECT_TRUE(netProbeShapes(view, sheet, wires, nets, "", {}, volts, {}).lines.empty());
}

} // namespace
