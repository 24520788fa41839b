#include "commands/canvas/CanvasActions.hpp"

#include "commands/CommandTestSupport.hpp"
#include "design/GraphicItems.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/ICommand.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/SchematicDocument.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<SchematicDocument> sheetWithResistors(int count) {
    cmdtest::registerSymbols();
    static dvtest::TempDir dir;
    auto doc = std::make_shared<SchematicDocument>((dir / "actions.schxml").string());
    for (int i = 0; i < count; ++i) doc->sheet.placeSymbol("R", 100.f * i, 0, "R" + std::to_string(i + 1));
    return doc;
}

TEST(CanvasActionsTest, RotationStepAndWrap) {
    struct Case {
        float preference, rotation, expected;
    } cases[] = {{90, 300, 30}, {0, 300, 30}, {200, 300, 30}, {45, 315, 0}, {180, 90, 270}, {-5, 0, 90}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(rotatedBy(c.rotation, rotationStepDegrees(c.preference)), c.expected) << c.preference;
}

TEST(CanvasActionsTest, RotatingSeveralPartsAndATextIsOneUndoStep) {
    auto doc = sheetWithResistors(3);
    const GraphicItems::Text text;
    const int32_t textId = doc->graphics.addText(text);
    CanvasEditor editor;
    editor.selectedComponents = {"R1", "R3", "Gone"};
    editor.selectedGraphics = {textId};
    const std::string before = cmdtest::sheetText(*doc);
    auto command = rotateSelectionCommand(doc->sheet, doc->wires, doc->graphics, editor, 90.f);
    ASSERT_TRUE(command);
    doc->history.execute(command);
    EXPECT_EQ(doc->history.undoCount(), 1u);
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R1")->rotation, 90.f);
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R2")->rotation, 0.f);
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R3")->rotation, 90.f);
    EXPECT_FLOAT_EQ(doc->graphics.texts.at(textId).angle, 90.f);
    doc->history.undo();
    EXPECT_EQ(cmdtest::sheetText(*doc), before);
    CanvasEditor nothing;
    EXPECT_FALSE(rotateSelectionCommand(doc->sheet, doc->wires, doc->graphics, nothing, 90.f));
}

TEST(CanvasActionsTest, SyncAttributesMakesOneStepOrNone) {
    auto doc = sheetWithResistors(4);
    for (auto& c : doc->sheet.components) {
        c.footprint = "R_0805";
        c.value = "10k";
    }
    doc->sheet.findComponent("R4")->footprint = "R_1206";  // another footprint: never synchronised
    EXPECT_FALSE(syncAttributesToSimilar(doc->sheet, "R1"));  // nothing differs yet
    doc->sheet.findComponent("R1")->designatorAttribute.y = -40.f;
    doc->sheet.findComponent("R1")->valueAttribute.rotation = 90.f;
    const std::string before = cmdtest::sheetText(*doc);
    auto command = syncAttributesToSimilar(doc->sheet, "R1");
    ASSERT_TRUE(command);
    doc->history.execute(command);
    EXPECT_EQ(doc->history.undoCount(), 1u);
    for (const char* id : {"R2", "R3"}) {
        EXPECT_FLOAT_EQ(doc->sheet.findComponent(id)->designatorAttribute.y, -40.f) << id;
        EXPECT_EQ(doc->sheet.findComponent(id)->designatorAttribute.content, id);  // own text kept
        EXPECT_FLOAT_EQ(doc->sheet.findComponent(id)->valueAttribute.rotation, 90.f) << id;
    }
    EXPECT_NE(doc->sheet.findComponent("R4")->designatorAttribute.y, -40.f);
    doc->history.undo();
    EXPECT_EQ(cmdtest::sheetText(*doc), before);
}

TEST(CanvasActionsTest, AttributeEditModeTargetAndNoConnectNames) {
    auto doc = sheetWithResistors(2);
    CanvasEditor editor;
    EXPECT_EQ(contextMenuTarget(editor, doc->sheet), "");
    editor.selectedComponents = {"R2", "R1"};
    EXPECT_EQ(contextMenuTarget(editor, doc->sheet), "R1");  // the first in set order
    beginAttributeEdit(editor, "R2");
    EXPECT_TRUE(editor.selectedComponents.empty());
    EXPECT_EQ(contextMenuTarget(editor, doc->sheet), "R2");
    const AttributeKey key{"R2", "CompName", ""};
    editor.selectAttribute(key);
    EXPECT_TRUE(editor.isAttributeSelected(key));
    EXPECT_EQ(findAttribute(doc->sheet, key), &doc->sheet.findComponent("R2")->designatorAttribute);
    EXPECT_EQ(findAttribute(doc->sheet, {"R2", "Other", ""}), nullptr);
    editor.finishAttributeEdit();
    EXPECT_FALSE(editor.attributeEditMode);
    EXPECT_TRUE(editor.selectedAttributes.empty());

    EXPECT_EQ(nextNoConnectDesignator(doc->sheet), "#NC1");
    for (const char* id : {"#NC1", "#NC3"}) {
        PlacedComponent nc;
        nc.id = id;
        nc.type = "NoConnect";
        doc->sheet.components.push_back(nc);
    }
    EXPECT_EQ(nextNoConnectDesignator(doc->sheet), "#NC2");  // fills the gap
}

}  // namespace
