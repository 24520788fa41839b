// Aligning and nudging the selection, and turning it with the rotate key:
// each call that changes the sheet is exactly one undo step that gives back
// the exact sheet; one that changes nothing records nothing.
#include "CanvasTestSheet.hpp"

#include "commands/canvas/AlignNudge.hpp"
#include "commands/canvas/CanvasActions.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "schematic/CanvasEditor.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using canvastest::pinAt;
using cmdtest::sheetText;

// Runs the edit; expects one new undo step whose undo and redo give back the
// sheet before and after exactly.
void expectOneStep(SchematicDocument& doc, const std::function<bool()>& edit) {
    const std::string before = sheetText(doc);
    const size_t steps = doc.history.undoCount();
    ASSERT_TRUE(edit());
    ASSERT_EQ(doc.history.undoCount(), steps + 1);
    const std::string after = sheetText(doc);
    EXPECT_NE(after, before);
    ASSERT_TRUE(doc.history.undo().ok);
    EXPECT_EQ(sheetText(doc), before);
    ASSERT_TRUE(doc.history.redo().ok);
    EXPECT_EQ(sheetText(doc), after);
}

std::shared_ptr<SchematicDocument> threeInARow() {
    auto doc = canvastest::makeSheet();
    doc->sheet.findComponent("R1")->x = 0;
    doc->sheet.findComponent("R2")->x = 10;
    doc->sheet.findComponent("R2")->y = 30;
    doc->sheet.findComponent("R3")->x = 50;
    doc->wires.followComponentPins(*doc->sheet.findComponent("R2"));
    return doc;
}

struct AlignCase {
    int32_t mode;
    float x1, x2, x3;  // expected x of R1, R2, R3 (R1 and R2 keep y unless asked)
    float y1, y2, y3;
};

class AlignModes : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignModes, LineUpTheSelectedPartsInOneStep) {
    const AlignCase& c = GetParam();
    auto doc = threeInARow();  // R1 (0, 0), R2 (10, 30), R3 (50, 100)
    CanvasEditor editor;
    editor.selectedComponents = {"R1", "R2", "R3"};
    expectOneStep(*doc, [&] { return alignComponents(editor, doc->sheet, doc->wires, doc->history, c.mode); });
    const float want[3][2] = {{c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}};
    int i = 0;
    for (const char* id : {"R1", "R2", "R3"}) {
        EXPECT_FLOAT_EQ(doc->sheet.findComponent(id)->x, want[i][0]) << id;
        EXPECT_FLOAT_EQ(doc->sheet.findComponent(id)->y, want[i][1]) << id;
        ++i;
    }
    EXPECT_EQ(doc->wires.wires[0].points.back(), pinAt(*doc, "R2", 0)) << "attached wire ends follow";
}

INSTANTIATE_TEST_SUITE_P(CanvasAlign, AlignModes,
                         ::testing::Values(AlignCase{AlignLeft, 0, 0, 0, 0, 30, 100},
                                           AlignCase{AlignRight, 50, 50, 50, 0, 30, 100},
                                           AlignCase{AlignCentreX, 20, 20, 20, 0, 30, 100},
                                           AlignCase{AlignTop, 0, 10, 50, 0, 0, 0},
                                           AlignCase{AlignBottom, 0, 10, 50, 100, 100, 100},
                                           AlignCase{AlignCentreY, 0, 10, 50, 130.f / 3.f, 130.f / 3.f,
                                                     130.f / 3.f}));

TEST(CanvasAlign, OneSelectedPartOrOneTextRecordsNothing) {
    auto doc = threeInARow();
    CanvasEditor editor;
    editor.selectedComponents = {"R1"};
    EXPECT_FALSE(alignComponents(editor, doc->sheet, doc->wires, doc->history, AlignCentreX));
    editor.selectedAttributes = {{"R1", "CompName", ""}};
    EXPECT_FALSE(alignAttributes(editor, doc->sheet, doc->history, "Left"));
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(CanvasAlign, AttributeTextsAlignOnTheSheetAsOneStep) {
    auto doc = threeInARow();
    PlacedComponent& r1 = *doc->sheet.findComponent("R1");
    PlacedComponent& r2 = *doc->sheet.findComponent("R2");
    r1.designatorAttribute.x = 7, r1.designatorAttribute.y = -12;
    r2.rotation = 90;  // its offsets run along the turned axes
    r2.designatorAttribute.x = 4, r2.designatorAttribute.y = 13;  // on the sheet at (10 - 13, 30 + 4)
    CanvasEditor editor;
    editor.attributeEditMode = true;
    editor.selectedAttributes = {{"R1", "CompName", ""}, {"R2", "CompName", ""}};
    expectOneStep(*doc, [&] { return alignAttributes(editor, doc->sheet, doc->history, "Left"); });
    const PointF t1 = PointF{r1.x, r1.y} + rotatePointAround({r1.designatorAttribute.x, r1.designatorAttribute.y},
                                                             r1.rotation, {});
    const PointF t2 = PointF{r2.x, r2.y} + rotatePointAround({r2.designatorAttribute.x, r2.designatorAttribute.y},
                                                             r2.rotation, {});
    EXPECT_NEAR(t1.x, -3.f, 1e-4);
    EXPECT_NEAR(t2.x, -3.f, 1e-4);
    EXPECT_NEAR(t1.y, -12.f, 1e-4) << "the other coordinate stays";
    EXPECT_NEAR(t2.y, 34.f, 1e-4);
}

TEST(CanvasAlign, PinNameAnchorLiesLengthLessFiveAlongThePin) {
    PlacedComponent c;
    c.x = 100, c.y = 50, c.rotation = 90;
    ComponentPin pin;
    pin.number = "3";
    pin.x = 10, pin.y = 0, pin.angle = 0, pin.length = 25;
    c.pins = {pin};
    const PointF a = attributeAnchor({"U1", "PinName", "3"}, c);
    // Local (10 + 20, 0) turned by 90 degrees: (0, 30).
    EXPECT_NEAR(a.x, 100.f, 1e-4);
    EXPECT_NEAR(a.y, 80.f, 1e-4);
    const PointF own = attributeAnchor({"U1", "CompValue", ""}, c);
    EXPECT_EQ(own, (PointF{100, 50}));
}

TEST(CanvasNudge, ThreePartsMoveAsOneStepWithWireEndsFollowing) {
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"R1", "R2", "R3"};
    expectOneStep(*doc, [&] { return nudgeSelection(editor, doc->sheet, doc->wires, doc->history, kNudgeStep, 0); });
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R3")->x, 405.f);
    EXPECT_EQ(doc->wires.wires[0].points.front(), pinAt(*doc, "R1", 1));
    EXPECT_EQ(doc->wires.wires[0].points.back(), pinAt(*doc, "R2", 0));
}

TEST(CanvasNudge, AttributeTextsInAttributeModeAreOneStep) {
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"R1"};
    editor.attributeEditMode = true;
    editor.attributeEditComponent = "R1";
    editor.selectedAttributes = {{"R1", "CompName", ""}, {"R1", "CompValue", ""}};
    const TextAttribute name = doc->sheet.findComponent("R1")->designatorAttribute;
    expectOneStep(*doc, [&] { return nudgeSelection(editor, doc->sheet, doc->wires, doc->history, 0, -kNudgeStep); });
    const PlacedComponent& r1 = *doc->sheet.findComponent("R1");
    EXPECT_FLOAT_EQ(r1.designatorAttribute.y, name.y - 5.f);
    EXPECT_FLOAT_EQ(r1.x, 0.f) << "the part itself stays";
}

TEST(CanvasNudge, NothingSelectedRecordsNothing) {
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    EXPECT_FALSE(nudgeSelection(editor, doc->sheet, doc->wires, doc->history, 5, 0));
    editor.selectedComponents = {"GONE"};
    EXPECT_FALSE(nudgeSelection(editor, doc->sheet, doc->wires, doc->history, 5, 0));
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(CanvasRotate, StepRuleAndSeveralPartsInOneStep) {
    EXPECT_FLOAT_EQ(rotatedBy(300.f, rotationStepDegrees(90.f)), 30.f);
    EXPECT_FLOAT_EQ(rotationStepDegrees(0.f), 90.f);
    EXPECT_FLOAT_EQ(rotationStepDegrees(200.f), 90.f);
    EXPECT_FLOAT_EQ(rotationStepDegrees(45.f), 45.f);
    auto doc = canvastest::makeSheet();
    doc->sheet.findComponent("R1")->rotation = 300.f;
    doc->wires.followComponentPins(*doc->sheet.findComponent("R1"));
    CanvasEditor editor;
    editor.selectedComponents = {"R1", "R2"};
    expectOneStep(*doc, [&] {
        auto step = rotateSelectionCommand(doc->sheet, doc->wires, doc->graphics, editor, rotationStepDegrees(200.f));
        if (!step) return false;
        doc->history.execute(step);
        return true;
    });
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R1")->rotation, 30.f);
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R2")->rotation, 90.f);
    EXPECT_EQ(doc->wires.wires[0].points.front(), pinAt(*doc, "R1", 1));
}

} // namespace
