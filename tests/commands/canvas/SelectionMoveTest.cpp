// Dragging the selection: items follow the snapped pointer offset, wire ends
// follow moved pins, wires held only by moving pins move along, the contents
// of an agent block frame move with it, and the release records one undo
// step (or none) that gives back the exact sheet.
#include "CanvasTestSheet.hpp"

#include "commands/canvas/SelectionMove.hpp"
#include "documents/CompositeCommand.hpp"
#include "pcb/PcbDocument.hpp"
#include "schematic/CanvasEditor.hpp"

#include <gtest/gtest.h>

namespace {

using canvastest::pinAt;
using cmdtest::sheetText;

struct Drag {
    SchematicDocument& doc;
    CanvasEditor& editor;
    // Presses at `from`, drags through to `to` and releases there.
    bool run(PointF from, PointF to, bool travelled = true) {
        beginMove(editor, from, MoveStores{&doc.sheet, &doc.wires, nullptr, nullptr, &doc.graphics, nullptr});
        EXPECT_EQ(editor.editMode, CanvasEditor::ModeMoveSelection);
        const PointF mid{(from.x + to.x) / 2.f, (from.y + to.y) / 2.f};
        if (travelled) moveSchematicSelection(editor, doc.sheet, doc.wires, doc.graphics, doc.history, {mid, true, false});
        if (travelled) moveSchematicSelection(editor, doc.sheet, doc.wires, doc.graphics, doc.history, {to, true, false});
        const bool recorded =
            moveSchematicSelection(editor, doc.sheet, doc.wires, doc.graphics, doc.history, {to, false, true, travelled});
        EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
        return recorded;
    }
};

// Undo gives back `before`, redo `after`, undo again `before`.
void expectOneStep(SchematicDocument& doc, const std::string& before, size_t stepsBefore) {
    ASSERT_EQ(doc.history.undoCount(), stepsBefore + 1);
    const std::string after = sheetText(doc);
    ASSERT_TRUE(doc.history.undo().ok);
    EXPECT_EQ(sheetText(doc), before);
    ASSERT_TRUE(doc.history.redo().ok);
    EXPECT_EQ(sheetText(doc), after);
    ASSERT_TRUE(doc.history.undo().ok);
    EXPECT_EQ(sheetText(doc), before);
}

TEST(SelectionMove, WireEndOnAMovedPinFollowsAndTheMoveIsOneStep) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"R2"};
    const std::string before = sheetText(*doc);
    const std::vector<PointF> wireBefore = doc->wires.wires[0].points;

    // Offset (33, 47) snaps to (30, 50).
    ASSERT_TRUE((Drag{*doc, editor}.run({200, 0}, {233, 47})));
    const PlacedComponent& r2 = *doc->sheet.findComponent("R2");
    EXPECT_FLOAT_EQ(r2.x, 230.f);
    EXPECT_FLOAT_EQ(r2.y, 50.f);
    const Wire& w = doc->wires.wires[0];
    EXPECT_EQ(w.points[0], wireBefore[0]) << "the end on the unmoved R1 stays";
    EXPECT_EQ(w.points[1], wireBefore[1]);
    EXPECT_EQ(w.points[2], pinAt(*doc, "R2", 0)) << "the end on R2 follows its pin";
    EXPECT_FALSE(editor.selectedWires.count(w.id)) << "a wire also held by an unmoved part is not carried";
    expectOneStep(*doc, before, 0);
}

TEST(SelectionMove, WireBetweenTwoMovedPartsMovesRigidlyAndBecomesSelected) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"R1", "R2"};
    const std::string before = sheetText(*doc);
    const std::vector<PointF> wireBefore = doc->wires.wires[0].points;
    ASSERT_TRUE((Drag{*doc, editor}.run({0, 0}, {-20, 40})));
    const Wire& w = doc->wires.wires[0];
    EXPECT_TRUE(editor.selectedWires.count(w.id));
    for (size_t i = 0; i < w.points.size(); ++i) {
        EXPECT_FLOAT_EQ(w.points[i].x, wireBefore[i].x - 20.f);
        EXPECT_FLOAT_EQ(w.points[i].y, wireBefore[i].y + 40.f);
    }
    expectOneStep(*doc, before, 0);
}

TEST(SelectionMove, ClickWithoutTravelRecordsNothingAndReducesTheSelection) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"R1", "R2", "R3"};
    editor.selectedGraphics = {77};
    const std::string before = sheetText(*doc);
    beginMove(editor, {200, 0}, MoveStores{&doc->sheet, &doc->wires, nullptr, nullptr, &doc->graphics, nullptr});
    editor.pendingClick = PendingClick{PendingClick::Component, "R2", -1};
    EXPECT_FALSE(
        moveSchematicSelection(editor, doc->sheet, doc->wires, doc->graphics, doc->history, {{200, 0}, false, true, false}));
    EXPECT_EQ(doc->history.undoCount(), 0u);
    EXPECT_EQ(sheetText(*doc), before);
    EXPECT_EQ(editor.selectedComponents, (std::set<std::string>{"R2"}));
    EXPECT_TRUE(editor.selectedGraphics.empty());
    EXPECT_EQ(editor.pendingClick.kind, PendingClick::None);
}

TEST(SelectionMove, ReleaseWithinOneUnitRecordsNothing) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"R3"};
    EXPECT_FALSE((Drag{*doc, editor}.run({400, 100}, {400.9f, 99.2f})));
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(SelectionMove, ReleaseWithNothingToRecordAddsNoEmptyStep) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"GONE"};
    editor.selectedGraphics = {999};
    EXPECT_FALSE((Drag{*doc, editor}.run({0, 0}, {100, 100})));
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(SelectionMove, MovingANetLabelMarksItOriented) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    doc->sheet.placeSymbol("NetLabel", 100, -50, "VIN");
    ASSERT_FALSE(doc->sheet.findComponent("VIN")->oriented);
    CanvasEditor editor;
    editor.selectedComponents = {"VIN"};
    const std::string before = sheetText(*doc);
    ASSERT_TRUE((Drag{*doc, editor}.run({100, -50}, {150, -50})));
    EXPECT_TRUE(doc->sheet.findComponent("VIN")->oriented);
    expectOneStep(*doc, before, 0);
}

TEST(SelectionMove, DimensionsTakeTheUnsnappedOffsetAndShareTheMovesStep) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    GraphicItems::Dimension dim;
    dim.x1 = 0, dim.y1 = 300, dim.x2 = 100, dim.y2 = 300, dim.offset = 10;
    const int32_t dimId = doc->graphics.addDimension(dim);
    GraphicItems::Circle circle;
    circle.x = 50, circle.y = 50, circle.r = 5;
    const int32_t circleId = doc->graphics.addCircle(circle);
    CanvasEditor editor;
    editor.selectedComponents = {"R3"};
    editor.selectedGraphics = {dimId, circleId};
    const std::string before = sheetText(*doc);
    ASSERT_TRUE((Drag{*doc, editor}.run({0, 0}, {13, 7})));
    EXPECT_FLOAT_EQ(doc->graphics.dimensions[dimId].x1, 13.f);
    EXPECT_FLOAT_EQ(doc->graphics.dimensions[dimId].y2, 307.f);
    EXPECT_FLOAT_EQ(doc->graphics.circles[circleId].x, 60.f);
    EXPECT_FLOAT_EQ(doc->graphics.circles[circleId].y, 60.f);
    auto composite = std::dynamic_pointer_cast<CompositeCommand>(doc->history.undoList().back().command);
    ASSERT_NE(composite, nullptr);
    expectOneStep(*doc, before, 0);
    EXPECT_FLOAT_EQ(doc->graphics.dimensions[dimId].x1, 0.f) << "undo takes the dimension back too";
}

TEST(SelectionMove, AgentBlockFrameCarriesItsContentsAndTitle) {
    canvastest::GridGuard grid;
    auto doc = canvastest::makeSheet();
    GraphicItems::Rectangle frame;
    frame.x1 = 350, frame.y1 = 50, frame.x2 = 600, frame.y2 = 200;
    frame.name = "AI Block: Filter";
    const int32_t frameId = doc->graphics.addRectangle(frame);
    GraphicItems::Text title;
    title.x = 350, title.y = 50 - 22, title.content = "Filter";
    const int32_t titleId = doc->graphics.addText(title);
    GraphicItems::Line inside, straddling;
    inside.x1 = 360, inside.y1 = 60, inside.x2 = 500, inside.y2 = 60;
    straddling.x1 = 360, straddling.y1 = 60, straddling.x2 = 700, straddling.y2 = 60;
    const int32_t insideId = doc->graphics.addLine(inside);
    const int32_t straddlingId = doc->graphics.addLine(straddling);
    Wire inner;
    inner.points = {{380, 150}, {420, 150}};
    const int32_t innerWire = doc->wires.add(inner);

    CanvasEditor editor;
    editor.selectedGraphics = {frameId};
    const std::string before = sheetText(*doc);
    ASSERT_TRUE((Drag{*doc, editor}.run({350, 50}, {370, 80})));
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R3")->x, 420.f);
    EXPECT_FLOAT_EQ(doc->graphics.texts[titleId].y, 58.f);
    EXPECT_FLOAT_EQ(doc->graphics.lines[insideId].x2, 520.f);
    EXPECT_FLOAT_EQ(doc->graphics.lines[straddlingId].x2, 700.f) << "a line with one end outside stays";
    EXPECT_FLOAT_EQ(doc->wires.find(innerWire)->points[0].y, 180.f);
    EXPECT_TRUE(editor.followingComponents.empty()) << "the following sets are emptied at the release";
    expectOneStep(*doc, before, 0);
}

TEST(SelectionMove, CollectedGraphicIdsListSelectedThenFollowing) {
    CanvasEditor editor;
    editor.selectedGraphics = {5, 2};
    editor.followingGraphics = {9, 1};
    EXPECT_EQ(collectMovedGraphicIds(editor), (std::vector<int32_t>{2, 5, 1, 9}));
}

} // namespace

namespace {

// A board move records where footprints, tracks, vias and holes start, and
// which unselected track ends sit on a moving pad (within a squared distance
// of 0.05) or via (0.01).
TEST(SelectionMove, BoardMoveListsTrackEndsOnMovingPadsAndVias) {
    cmdtest::registerFootprints();
    PcbDocument doc("board", true);
    doc.footprints.placeFromLibrary("Test:R0805", "R1", {0, 0});  // pads at x = -40 and 40
    auto track = [&](int32_t id, std::vector<PointF> points) {
        Trace t;
        t.id = id;
        t.points = std::move(points);
        doc.traces.putTrace(t);
    };
    track(1, {{40.2f, 0}, {200, 0}});      // 0.04 from pad 2: follows
    track(2, {{-300, 0}, {-40.3f, 0}});    // 0.09 from pad 1: stays
    track(3, {{500.09f, 500}, {600, 500}});  // 0.0081 from the via: follows
    track(4, {{500.11f, 500}, {400, 500}});  // 0.0121 from the via: stays
    PcbVia via;
    via.id = 1;
    via.x = 500, via.y = 500;
    doc.traces.putVia(via);
    CanvasEditor editor;
    editor.selectedComponents = {"R1"};
    editor.selectedVias = {1};
    editor.selectedSegments = {{2, 0}};
    beginMove(editor, {10, 10}, MoveStores{nullptr, nullptr, &doc.footprints, &doc.traces, &doc.graphics, &doc.zones});
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeMoveSelection);
    ASSERT_EQ(editor.attachedTrackEnds.size(), 2u);
    EXPECT_EQ(editor.attachedTrackEnds[0].trackId, 1);
    EXPECT_EQ(editor.attachedTrackEnds[0].pointIndex, 0);
    EXPECT_EQ(editor.attachedTrackEnds[1].trackId, 3);
    EXPECT_EQ(editor.footprintOrigins.at("R1"), (PointF{0, 0}));
    EXPECT_EQ(editor.viaOrigins.at(1), (PointF{500, 500}));
    EXPECT_EQ(editor.movedTrackPoints.at(2), (std::set<int32_t>{0, 1}));
    EXPECT_EQ(editor.dragStartTrackPoints.count(1) + editor.dragStartTrackPoints.count(2) +
                  editor.dragStartTrackPoints.count(3) + editor.dragStartTrackPoints.count(4),
              3u);
}

} // namespace
