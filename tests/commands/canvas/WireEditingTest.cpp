// The wire gestures of the schematic canvas driven frame by frame with plain
// input records: drawing from a pin, the vertex drag and the segment drag.
// Each gesture that changes the sheet is exactly one undo step whose undo
// and redo give back the whole sheet text; one that changes nothing leaves
// the history alone.
#include "../CommandTestSupport.hpp"

#include "commands/canvas/WireEditing.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cmdtest::sheetText;

PlacedComponent connector(const std::string& id, float x, float y, float rotation = 0.f) {
    PlacedComponent c;
    c.id = id;
    c.designatorPrefix = "J";
    c.x = x;
    c.y = y;
    c.rotation = rotation;
    c.designatorAttribute = TextAttribute(id, 0, -10);
    ComponentPin p;
    p.number = "1";
    p.name = "P";
    c.pins.push_back(p);
    return c;
}

// J1 (pin at (0, 0)), J2 (pin at (200, 100)), J4 (pin at (200, 0)) and a
// loose wire (0, 200) - (150, 200).
std::shared_ptr<SchematicDocument> makeSheet() {
    gridSnapSettings() = GridSnapSettings{true, 10.f, false};
    static dvtest::TempDir dir;
    auto doc = std::make_shared<SchematicDocument>((dir / "wires.schxml").string());
    doc->sheet.components.push_back(connector("J1", 0, 0));
    doc->sheet.components.push_back(connector("J2", 200, 100));
    doc->sheet.components.push_back(connector("J4", 200, 0));
    Wire loose;
    loose.points = {{0, 200}, {150, 200}};
    doc->wires.add(loose);
    return doc;
}

CanvasPointerInput at(PointF world) {
    CanvasPointerInput in;
    in.world = world;
    in.snapped = snapToGrid(world);
    in.hovered = true;
    return in;
}
CanvasPointerInput held(PointF world, bool dragging = true) {
    CanvasPointerInput in = at(world);
    in.leftDown = true;
    in.leftDragging = dragging;
    return in;
}
CanvasPointerInput released(PointF world) {
    CanvasPointerInput in = at(world);
    in.leftReleased = true;
    return in;
}

// Checks that the gesture left exactly one new undo step that takes the
// sheet back to `before` and forward to the state it left.
void expectOneStep(SchematicDocument& doc, size_t stepsBefore, const std::string& before) {
    const std::string after = sheetText(doc);
    ASSERT_EQ(doc.history.undoCount(), stepsBefore + 1);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(doc.history.undo().ok);
        EXPECT_EQ(sheetText(doc), before) << "undo did not restore the sheet";
        ASSERT_TRUE(doc.history.redo().ok);
        EXPECT_EQ(sheetText(doc), after) << "redo did not restore the finished gesture";
    }
}

using Attachments = std::map<int32_t, std::string>;  // point index -> "designator:pin"
Attachments attachmentsOf(const Wire& w) {
    Attachments out;
    for (const auto& [i, c] : w.connections) out[i] = c.comp_id + ":" + c.pin_num;
    return out;
}

// ---- tidying ----

struct TidyCase {
    const char* name;
    std::vector<PointF> in;
    std::vector<PointF> out;
};

class TidyWirePoints : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyWirePoints, GivesTheExpectedPoints) {
    std::vector<PointF> points = GetParam().in;
    tidyWirePoints(points);
    EXPECT_EQ(points, GetParam().out);
}

const TidyCase kTidyCases[] = {
    {"Empty", {}, {}},
    {"OnePoint", {{3, 4}}, {{3, 4}}},
    {"AllWithinATenthKeepFirstAndLast", {{0, 0}, {0.05f, 0.05f}, {0.02f, 0.08f}}, {{0, 0}, {0.02f, 0.08f}}},
    {"StraightRunLosesItsMiddle", {{0, 0}, {10, 0}, {20, 0}}, {{0, 0}, {20, 0}}},
    {"VerticalRunLosesItsMiddle", {{0, 0}, {0.05f, 10}, {0, 20}}, {{0, 0}, {0, 20}}},
    {"DuplicateCornerGoes", {{0, 0}, {10, 0}, {10, 0.05f}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
    {"LShapeStays", {{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
    {"DoubleClickWireOfFive", {{0, 0}, {100, 0}, {100, 40}, {100, 40}, {100, 40}}, {{0, 0}, {100, 0}, {100, 40}}},
};
INSTANTIATE_TEST_SUITE_P(Wires, TidyWirePoints, ::testing::ValuesIn(kTidyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- drawing ----

struct Frame {
    PointF pointer;
    bool click = false;
    bool doubleClick = false;
    bool space = false;
    std::optional<WirePinTarget> pin;  // the pin the hit test finds under the pointer
};

struct DrawCase {
    const char* name;
    std::vector<Frame> frames;
    std::vector<PointF> points;  // of the finished wire
    Attachments attachments;
};

class WireDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WireDrawing, FinishedWireIsOneUndoStep) {
    const DrawCase& c = GetParam();
    auto doc = makeSheet();
    const std::string before = sheetText(*doc);
    const size_t steps = doc->history.undoCount();
    CanvasEditor editor;
    ASSERT_TRUE(startWireAtPin(editor, doc->sheet, doc->wires, {"J1", "1"}));
    ASSERT_EQ(editor.editMode, CanvasEditor::ModeDrawWire);
    const int32_t id = editor.wireInProgress;
    for (const Frame& f : c.frames) {
        ASSERT_EQ(editor.editMode, CanvasEditor::ModeDrawWire) << "the wire finished too early";
        EXPECT_EQ(doc->history.undoCount(), steps) << "a step was recorded before the wire was finished";
        CanvasPointerInput in = at(f.pointer);
        in.leftClicked = f.click || f.doubleClick;
        in.leftDoubleClicked = f.doubleClick;
        in.spacePressed = f.space;
        continueWire(editor, doc->sheet, doc->wires, doc->history, in, f.pin ? &*f.pin : nullptr);
    }
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(editor.wireInProgress, -1);
    const Wire* w = doc->wires.find(id);
    ASSERT_NE(w, nullptr) << "the finished wire keeps the id it was drawn with";
    EXPECT_EQ(w->points, c.points);
    EXPECT_EQ(attachmentsOf(*w), c.attachments);
    expectOneStep(*doc, steps, before);
}

const DrawCase kDrawCases[] = {
    {"EndsOnAPinAttachedAtBothEnds",
     {{{100, 40}}, {{100, 40}, true}, {{203, 97}, true, false, false, WirePinTarget{"J2", "1"}}},
     {{0, 0}, {100, 0}, {100, 40}, {200, 40}, {200, 100}},
     {{0, "J1:1"}, {4, "J2:1"}}},
    {"DoubleClickRightAfterThePinGivesPinCornerAndEnd",
     {{{100, 40}}, {{100, 40}, true}, {{100, 40}, true, true}},
     {{0, 0}, {100, 0}, {100, 40}},
     {{0, "J1:1"}}},
    {"SpaceFlipsTheCornerAndAWireVertexEndsIt",
     {{{150, 200}, false, false, true}, {{148, 203}, true}},
     {{0, 0}, {0, 200}, {150, 200}},
     {{0, "J1:1"}}},
    {"PinOfAMissingComponentIsAPlainClick",
     {{{100, 40}, true, false, false, WirePinTarget{"J9", "1"}}, {{100, 40}, true, true}},
     {{0, 0}, {100, 0}, {100, 40}},
     {{0, "J1:1"}}},
};
INSTANTIATE_TEST_SUITE_P(Wires, WireDrawing, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WireDrawing, RubberBandFollowsThePointerAndSpaceFlipsItAtOnce) {
    auto doc = makeSheet();
    CanvasEditor editor;
    ASSERT_TRUE(startWireAtPin(editor, doc->sheet, doc->wires, {"J1", "1"}));
    const int32_t id = editor.wireInProgress;
    continueWire(editor, doc->sheet, doc->wires, doc->history, at({52, 38}), nullptr);
    EXPECT_EQ(doc->wires.find(id)->points, (std::vector<PointF>{{0, 0}, {50, 0}, {50, 40}}));
    CanvasPointerInput flip = at({52, 38});
    flip.spacePressed = true;
    continueWire(editor, doc->sheet, doc->wires, doc->history, flip, nullptr);
    EXPECT_FALSE(editor.wireHorizontalFirst);
    EXPECT_EQ(doc->wires.find(id)->points, (std::vector<PointF>{{0, 0}, {0, 40}, {50, 40}}));
}

TEST(WireDrawing, ClicksOutsideTheCanvasCountForNothing) {
    auto doc = makeSheet();
    CanvasEditor editor;
    ASSERT_TRUE(startWireAtPin(editor, doc->sheet, doc->wires, {"J1", "1"}));
    CanvasPointerInput in = at({100, 40});
    in.hovered = false;
    in.leftClicked = in.leftDoubleClicked = true;
    continueWire(editor, doc->sheet, doc->wires, doc->history, in, nullptr);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeDrawWire);
    EXPECT_EQ(doc->wires.find(editor.wireInProgress)->points.size(), 3u);
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(WireDrawing, EscapeAndAVanishedWireLeaveNoStepAndNoWire) {
    auto doc = makeSheet();
    const std::string before = sheetText(*doc);
    CanvasEditor editor;
    ASSERT_TRUE(startWireAtPin(editor, doc->sheet, doc->wires, {"J1", "1"}));
    continueWire(editor, doc->sheet, doc->wires, doc->history, at({100, 40}), nullptr);
    cancelWire(editor, doc->wires);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(sheetText(*doc), before);

    ASSERT_TRUE(startWireAtPin(editor, doc->sheet, doc->wires, {"J1", "1"}));
    doc->wires.remove(editor.wireInProgress);
    CanvasPointerInput click = at({100, 40});
    click.leftClicked = true;
    continueWire(editor, doc->sheet, doc->wires, doc->history, click, nullptr);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(editor.wireInProgress, -1);
    EXPECT_EQ(doc->history.undoCount(), 0u);
    EXPECT_EQ(sheetText(*doc), before);
}

TEST(WireDrawing, StartOnAMissingPinChangesNothing) {
    auto doc = makeSheet();
    CanvasEditor editor;
    const size_t wires = doc->wires.wires.size();
    EXPECT_FALSE(startWireAtPin(editor, doc->sheet, doc->wires, {"J1", "7"}));
    EXPECT_FALSE(startWireAtPin(editor, doc->sheet, doc->wires, {"J9", "1"}));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(doc->wires.wires.size(), wires);
}

// ---- vertex drag ----

// A wire from J1's pin to J4's pin, attached at both ends; its id.
int32_t addPinToPinWire(SchematicDocument& doc) {
    Wire w;
    w.points = {{0, 0}, {200, 0}};
    w.connections[0] = WireConnection{"J1", "1"};
    w.connections[1] = WireConnection{"J4", "1"};
    return doc.wires.add(w);
}

TEST(WireVertexDrag, OneUndoStepThatAlsoGivesBackThePinAttachment) {
    auto doc = makeSheet();
    const int32_t id = addPinToPinWire(*doc);
    const std::string before = sheetText(*doc);
    CanvasEditor editor;
    ASSERT_TRUE(beginWireVertexDrag(editor, doc->wires, id, 0));
    dragWireVertex(editor, doc->wires, doc->history, held({5, 5}));
    dragWireVertex(editor, doc->wires, doc->history, held({13, 27}));
    EXPECT_EQ(doc->history.undoCount(), 0u) << "nothing is recorded before the release";
    dragWireVertex(editor, doc->wires, doc->history, released({13, 27}));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(editor.vertexDragWire, -1);
    const Wire* w = doc->wires.find(id);
    EXPECT_EQ(w->points[0], (PointF{13, 27})) << "the vertex drag does not snap";
    EXPECT_EQ(attachmentsOf(*w), (Attachments{{1, "J4:1"}}));
    expectOneStep(*doc, 0, before);
}

TEST(WireVertexDrag, ReleaseWithoutChangeRecordsNothing) {
    auto doc = makeSheet();
    const int32_t loose = doc->wires.wires.front().id;
    const std::string before = sheetText(*doc);
    CanvasEditor editor;
    ASSERT_TRUE(beginWireVertexDrag(editor, doc->wires, loose, 1));
    dragWireVertex(editor, doc->wires, doc->history, held({150, 200}));
    dragWireVertex(editor, doc->wires, doc->history, released({150, 200}));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(doc->history.undoCount(), 0u);
    EXPECT_EQ(sheetText(*doc), before);
}

TEST(WireVertexDrag, VanishedWireOrBadIndexEndsSilently) {
    auto doc = makeSheet();
    const int32_t id = addPinToPinWire(*doc);
    CanvasEditor editor;
    EXPECT_FALSE(beginWireVertexDrag(editor, doc->wires, id, 2));
    EXPECT_FALSE(beginWireVertexDrag(editor, doc->wires, id + 100, 0));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    ASSERT_TRUE(beginWireVertexDrag(editor, doc->wires, id, 1));
    dragWireVertex(editor, doc->wires, doc->history, held({50, 50}));
    doc->wires.remove(id);
    dragWireVertex(editor, doc->wires, doc->history, released({50, 50}));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

// ---- segment drag ----

struct BodyCase {
    const char* name;
    std::vector<PointF> dragFrames;  // pointer positions while dragging
    bool recorded;
    std::vector<PointF> points;  // after the release
    Attachments attachments;
};

class WireBodyDrag : public ::testing::TestWithParam<BodyCase> {};

TEST_P(WireBodyDrag, ReleaseRecordsAtMostOneStep) {
    const BodyCase& c = GetParam();
    auto doc = makeSheet();
    const int32_t id = addPinToPinWire(*doc);
    const std::string before = sheetText(*doc);
    CanvasEditor editor;
    ASSERT_TRUE(beginWireBodyDrag(editor, doc->wires, id, 0));
    ASSERT_EQ(editor.editMode, CanvasEditor::ModeWireBodyDrag);
    dragWireBody(editor, doc->sheet, doc->wires, doc->history, held({100, 0}, false));
    for (PointF p : c.dragFrames) dragWireBody(editor, doc->sheet, doc->wires, doc->history, held(p));
    dragWireBody(editor, doc->sheet, doc->wires, doc->history, released({0, 0}));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(editor.draggedWire, -1);
    EXPECT_TRUE(editor.draggedWirePoints.empty());
    const Wire* w = doc->wires.find(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->points, c.points);
    EXPECT_EQ(attachmentsOf(*w), c.attachments);
    if (c.recorded) {
        expectOneStep(*doc, 0, before);
    } else {
        EXPECT_EQ(doc->history.undoCount(), 0u);
        EXPECT_EQ(sheetText(*doc), before);
    }
}

const BodyCase kBodyCases[] = {
    {"DragDownMakesABridge", {{100, 38}}, true, {{0, 0}, {0, 40}, {200, 40}, {200, 0}}, {{0, "J1:1"}, {3, "J4:1"}}},
    {"OnlyTheLastFrameCounts",
     {{100, 38}, {80, 91}, {100, -18}},
     true,
     {{0, 0}, {0, -20}, {200, -20}, {200, 0}},
     {{0, "J1:1"}, {3, "J4:1"}}},
    {"PressWithoutDragIsNothing", {}, false, {{0, 0}, {200, 0}}, {{0, "J1:1"}, {1, "J4:1"}}},
    {"DragAwayAndBackIsNothing", {{100, 38}, {100, 2}}, false, {{0, 0}, {200, 0}}, {{0, "J1:1"}, {1, "J4:1"}}},
};
INSTANTIATE_TEST_SUITE_P(Wires, WireBodyDrag, ::testing::ValuesIn(kBodyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WireBodyDragEdges, VanishedWireRecordsNothingAndBadSegmentStartsNothing) {
    auto doc = makeSheet();
    const int32_t id = addPinToPinWire(*doc);
    CanvasEditor editor;
    EXPECT_FALSE(beginWireBodyDrag(editor, doc->wires, id, 1));
    EXPECT_FALSE(beginWireBodyDrag(editor, doc->wires, id, -1));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    ASSERT_TRUE(beginWireBodyDrag(editor, doc->wires, id, 0));
    dragWireBody(editor, doc->sheet, doc->wires, doc->history, held({100, 40}));
    doc->wires.remove(id);
    dragWireBody(editor, doc->sheet, doc->wires, doc->history, released({100, 40}));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(WireBodyDragEdges, WiresAddedDuringTheDragDoNotDisturbIt) {
    // The drag keeps no pointer into the wire list: a list that grows (and
    // moves its storage) between frames is harmless.
    auto doc = makeSheet();
    const int32_t id = addPinToPinWire(*doc);
    CanvasEditor editor;
    ASSERT_TRUE(beginWireBodyDrag(editor, doc->wires, id, 0));
    dragWireBody(editor, doc->sheet, doc->wires, doc->history, held({100, 40}));
    for (int i = 0; i < 64; ++i) {
        Wire extra;
        extra.points = {{1000.f + i, 0}, {1000.f + i, 10}};
        doc->wires.add(extra);
    }
    dragWireBody(editor, doc->sheet, doc->wires, doc->history, held({100, 60}));
    dragWireBody(editor, doc->sheet, doc->wires, doc->history, released({100, 60}));
    EXPECT_EQ(doc->wires.find(id)->points, (std::vector<PointF>{{0, 0}, {0, 60}, {200, 60}, {200, 0}}));
    EXPECT_EQ(doc->history.undoCount(), 1u);
}

} // namespace
