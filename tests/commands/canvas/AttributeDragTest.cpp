// Dragging attribute texts in attribute edit mode, frame by frame with plain
// input records: the texts follow the pointer in their component's frame and
// the whole drag is one undo step that gives back the exact sheet.
#include "../CommandTestSupport.hpp"

#include "commands/canvas/AttributeDrag.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using cmdtest::sheetText;

// U1 at (100, 100) turned by `rotation`, with designator and value texts and
// a pin "1" whose name text is "IN".
std::shared_ptr<SchematicDocument> makeSheet(float rotation) {
    gridSnapSettings() = GridSnapSettings{true, 10.f, false};
    static dvtest::TempDir dir;
    auto doc = std::make_shared<SchematicDocument>((dir / "attributes.schxml").string());
    PlacedComponent c;
    c.id = "U1";
    c.x = 100;
    c.y = 100;
    c.rotation = rotation;
    c.value = "LM358";
    c.designatorAttribute = TextAttribute("U1", 0, -20);
    c.valueAttribute = TextAttribute("LM358", 0, 20);
    ComponentPin p;
    p.number = "1";
    p.name = "IN";
    p.x = -30;
    p.nameAttribute = TextAttribute("IN", 5, 0);
    c.pins.push_back(p);
    doc->sheet.components.push_back(c);
    return doc;
}

const AttributeKey kName{"U1", "CompName", ""};
const AttributeKey kValue{"U1", "CompValue", ""};
const AttributeKey kPinName{"U1", "PinName", "1"};

TextAttribute& text(SchematicDocument& doc, const AttributeKey& key) {
    PlacedComponent& c = *doc.sheet.findComponent(key.owner);
    if (key.kind == "CompName") return c.designatorAttribute;
    if (key.kind == "CompValue") return c.valueAttribute;
    return c.pins.front().nameAttribute;
}

CanvasPointerInput frame(PointF world, bool down, bool dragging) {
    CanvasPointerInput in;
    in.world = world;
    in.snapped = snapToGrid(world);
    in.hovered = true;
    in.leftDown = down;
    in.leftDragging = dragging;
    in.leftReleased = !down;
    return in;
}

struct DragCase {
    const char* name;
    float rotation;
    PointF pointerMove;  // from the press
    PointF screenStep;   // the snapped step the text must make on the sheet
};

class AttributeTextDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(AttributeTextDrag, TextsFollowThePointerOnTheSheetAsOneUndoStep) {
    const DragCase& c = GetParam();
    auto doc = makeSheet(c.rotation);
    const std::string before = sheetText(*doc);
    CanvasEditor editor;
    editor.attributeEditMode = true;
    editor.attributeEditComponent = "U1";
    editor.selectedAttributes = {kName, kValue, kPinName};
    const PointF press{97, 83};
    beginAttributeDrag(editor, doc->sheet, press);
    ASSERT_EQ(editor.editMode, CanvasEditor::ModeAttributeDrag);
    ASSERT_EQ(editor.attributeOrigins.size(), 3u);

    dragAttributeTexts(editor, doc->sheet, doc->history, frame(press + PointF{1, 1}, true, false));
    EXPECT_EQ(sheetText(*doc), before) << "nothing moves before the drag threshold";
    dragAttributeTexts(editor, doc->sheet, doc->history, frame(press + PointF{40, 40}, true, true));
    const PointF last = press + c.pointerMove;
    dragAttributeTexts(editor, doc->sheet, doc->history, frame(last, true, true));
    dragAttributeTexts(editor, doc->sheet, doc->history, frame(last, false, false));

    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_TRUE(editor.attributeOrigins.empty());
    EXPECT_EQ(editor.selectedAttributes.size(), 3u) << "the selection stays";
    EXPECT_TRUE(editor.attributeEditMode);
    const float turn = doc->sheet.findComponent("U1")->rotation;
    const PointF origins[] = {{0, -20}, {0, 20}, {5, 0}};
    const AttributeKey keys[] = {kName, kValue, kPinName};
    for (int i = 0; i < 3; ++i) {
        const TextAttribute& t = text(*doc, keys[i]);
        // The stored offset changes along the component's own axes; turned
        // onto the sheet it is the pointer's snapped step.
        const PointF onSheet = rotateAboutOrigin(PointF{t.x, t.y} - origins[i], turn);
        EXPECT_NEAR(onSheet.x, c.screenStep.x, 1e-3) << keys[i].kind;
        EXPECT_NEAR(onSheet.y, c.screenStep.y, 1e-3) << keys[i].kind;
        EXPECT_TRUE(t.moved) << keys[i].kind << " is marked as placed by hand";
    }
    ASSERT_EQ(doc->history.undoCount(), 1u) << "the drag of three texts is one undo step";
    const std::string after = sheetText(*doc);
    ASSERT_TRUE(doc->history.undo().ok);
    EXPECT_EQ(sheetText(*doc), before);
    for (const auto& key : keys) EXPECT_FALSE(text(*doc, key).moved) << "undo gives back the hand-placed flag";
    ASSERT_TRUE(doc->history.redo().ok);
    EXPECT_EQ(sheetText(*doc), after);
    for (const auto& key : keys) EXPECT_TRUE(text(*doc, key).moved);
}

const DragCase kDragCases[] = {
    {"Upright", 0, {23, -7}, {20, -10}},
    {"TurnedQuarter", 90, {23, -7}, {20, -10}},
    {"TurnedHalf", 180, {-41, 12}, {-40, 10}},
    {"TurnedThreeQuarters", 270, {6, 34}, {10, 30}},
};
INSTANTIATE_TEST_SUITE_P(Attributes, AttributeTextDrag, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeTextDragEdges, QuarterTurnedLabelMovesRightOnTheScreenAlongItsOwnAxis) {
    auto doc = makeSheet(90);
    CanvasEditor editor;
    editor.selectedAttributes = {kValue};
    beginAttributeDrag(editor, doc->sheet, {0, 0});
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({20, 0}, true, true));
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({20, 0}, false, false));
    const TextAttribute& t = text(*doc, kValue);
    EXPECT_NEAR(t.x, 0.f, 1e-4);
    EXPECT_NEAR(t.y, 0.f, 1e-4) << "offset (0, 20) went 20 along the component's -y axis";
    const PlacedComponent& u = *doc->sheet.findComponent("U1");
    const PointF before = u.localToSheet({0, 20}), now = u.localToSheet({t.x, t.y});
    EXPECT_NEAR(now.x - before.x, 20.f, 1e-3);
    EXPECT_NEAR(now.y - before.y, 0.f, 1e-3);
}

TEST(AttributeTextDragEdges, DragBackToTheOriginRecordsNothingAndLeavesTheTextAsItWas) {
    auto doc = makeSheet(0);
    const std::string before = sheetText(*doc);
    CanvasEditor editor;
    editor.selectedAttributes = {kName, kPinName};
    beginAttributeDrag(editor, doc->sheet, {50, 50});
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({90, 70}, true, true));
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({51, 49}, true, true));
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({51, 49}, false, false));
    EXPECT_EQ(doc->history.undoCount(), 0u);
    EXPECT_EQ(sheetText(*doc), before);
    EXPECT_FALSE(text(*doc, kName).moved);
    EXPECT_FALSE(text(*doc, kPinName).moved);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
}

TEST(AttributeTextDragEdges, OneMovedTextIsOneStepAndMissingTextsAreSkipped) {
    auto doc = makeSheet(0);
    const std::string before = sheetText(*doc);
    CanvasEditor editor;
    editor.selectedAttributes = {kName, {"U1", "PinName", "9"}, {"U7", "CompName", ""}};
    beginAttributeDrag(editor, doc->sheet, {0, 0});
    EXPECT_EQ(editor.attributeOrigins.size(), 1u) << "only texts that exist get an origin";
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({30, 0}, true, true));
    // The component goes away mid-drag: its texts are skipped at the release.
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({30, 0}, false, false));
    ASSERT_EQ(doc->history.undoCount(), 1u);
    EXPECT_EQ(text(*doc, kName).x, 30.f);
    ASSERT_TRUE(doc->history.undo().ok);
    EXPECT_EQ(sheetText(*doc), before);

    beginAttributeDrag(editor, doc->sheet, {0, 0});
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({30, 0}, true, true));
    doc->sheet.components.clear();
    dragAttributeTexts(editor, doc->sheet, doc->history, frame({30, 0}, false, false));
    EXPECT_EQ(doc->history.undoCount(), 0u);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
}

} // namespace
