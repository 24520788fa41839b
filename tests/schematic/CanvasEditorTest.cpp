#include "schematic/CanvasEditor.hpp"

#include "core/KeyBindings.hpp"
#include "core/KeyCodes.hpp"

#include <gtest/gtest.h>

namespace {

CanvasEditor editorWithEverythingSelected() {
    CanvasEditor e;
    e.selectedComponents = {"R1", "U2"};
    e.selectedWires = {3, 4};
    e.selectedSegments = {{3, 0}};
    e.selectedGraphics = {7};
    e.selectedVias = {1};
    e.selectedHoles = {2};
    e.selectedZones = {5};
    e.selectedDesignators = {"U2"};
    e.highlightedNet = "VCC";
    e.selectionName = "Device:R";
    e.selectedAttributes = {{"R1", "CompName", ""}};
    return e;
}

TEST(CanvasEditorTest, StartsIdleWithTheDefaultLineAsShapeCopy) {
    const CanvasEditor e;
    EXPECT_EQ(e.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(e.wireInProgress, -1);
    EXPECT_EQ(e.vertexDragWire, -1);
    EXPECT_EQ(e.draggedWire, -1);
    EXPECT_EQ(e.shapeHandle, -1);
    EXPECT_EQ(e.shapeItemId, -1);
    EXPECT_TRUE(e.wireHorizontalFirst);
    EXPECT_EQ(e.pendingClick.kind, PendingClick::None);
    EXPECT_EQ(e.pendingClick.index, -1);
    ASSERT_EQ(e.shapeItemCopy.kind, GraphicItems::KindLine);
    const auto& line = std::get<GraphicItems::Line>(e.shapeItemCopy.item);
    EXPECT_EQ(line.color, 0xffff00ffu);
    EXPECT_FLOAT_EQ(line.thickness, 1.f);
    EXPECT_EQ(line.name, "Line");
}

TEST(CanvasEditorTest, ClearSelectionKeepsAttributeTextsAndGestureState) {
    CanvasEditor e = editorWithEverythingSelected();
    e.editMode = CanvasEditor::ModeMoveSelection;
    e.pendingClick = {PendingClick::Component, "R1", -1};
    e.clearSelection();
    EXPECT_TRUE(e.hasNoSelection());
    EXPECT_TRUE(e.selectedSegments.empty());
    EXPECT_TRUE(e.selectedVias.empty());
    EXPECT_TRUE(e.selectedDesignators.empty());
    EXPECT_TRUE(e.highlightedNet.empty());
    EXPECT_TRUE(e.selectionName.empty());
    EXPECT_EQ(e.selectedAttributes.size(), 1u);
    EXPECT_EQ(e.editMode, CanvasEditor::ModeMoveSelection);
    EXPECT_EQ(e.pendingClick.kind, PendingClick::Component);
}

TEST(CanvasEditorTest, PendingClickSelectsTheRememberedItemAlone) {
    struct Case {
        PendingClick click;
        size_t components, wires, graphics, vias, holes, zones;
    };
    const Case cases[] = {
        {{PendingClick::Component, "R1", -1}, 1, 0, 0, 0, 0, 0},
        {{PendingClick::Wire, "", 4}, 0, 1, 0, 0, 0, 0},
        {{PendingClick::Graphic, "", 7}, 0, 0, 1, 0, 0, 0},
        {{PendingClick::Via, "", 1}, 0, 0, 0, 1, 0, 0},
        {{PendingClick::Hole, "", 2}, 0, 0, 0, 0, 1, 0},
        {{PendingClick::Zone, "", 5}, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        CanvasEditor e = editorWithEverythingSelected();
        e.pendingClick = c.click;
        e.commitPendingClick();
        SCOPED_TRACE(c.click.kind);
        EXPECT_EQ(e.pendingClick.kind, PendingClick::None);
        EXPECT_EQ(e.pendingClick.index, -1);
        EXPECT_EQ(e.selectedComponents.size(), c.components);
        EXPECT_EQ(e.selectedWires.size(), c.wires);
        EXPECT_EQ(e.selectedGraphics.size(), c.graphics);
        EXPECT_EQ(e.selectedVias.size(), c.vias);
        EXPECT_EQ(e.selectedHoles.size(), c.holes);
        EXPECT_EQ(e.selectedZones.size(), c.zones);
    }
    CanvasEditor e = editorWithEverythingSelected();
    e.pendingClick = {PendingClick::Component, "R1", -1};
    e.commitPendingClick();
    EXPECT_EQ(e.selectedComponents, std::set<std::string>{"R1"});

    // No pending click: nothing changes, not even the selection.
    CanvasEditor idle = editorWithEverythingSelected();
    idle.commitPendingClick();
    EXPECT_EQ(idle.selectedComponents.size(), 2u);
    EXPECT_EQ(idle.selectedZones.size(), 1u);
    EXPECT_EQ(idle.highlightedNet, "VCC");
}

TEST(CanvasEditorTest, OnlySegmentsViasHolesOrAttributeTextsCountAsNoSelection) {
    CanvasEditor e;
    e.selectedSegments = {{1, 0}};
    e.selectedVias = {1};
    e.selectedHoles = {2};
    e.selectedAttributes = {{"R1", "CompValue", ""}};
    EXPECT_TRUE(e.hasNoSelection());
    e.selectedZones = {9};
    EXPECT_FALSE(e.hasNoSelection());
}

TEST(CanvasEditorTest, RotatableSelection) {
    CanvasEditor e;
    EXPECT_FALSE(e.hasRotatableSelection());
    e.selectedWires = {1};
    EXPECT_FALSE(e.hasRotatableSelection());
    e.selectedAttributes = {{"R1", "CompName", ""}};
    EXPECT_FALSE(e.hasRotatableSelection());  // only in attribute edit mode
    e.attributeEditMode = true;
    EXPECT_TRUE(e.hasRotatableSelection());
    CanvasEditor d;
    d.selectedDesignators = {"U1"};
    EXPECT_TRUE(d.hasRotatableSelection());
}

struct FakeKeys : KeyInput {
    bool r = false, ctrlHeld = false;
    mutable int looked = 0;
    bool pressed(int key, bool repeat) const override {
        ++looked;
        return !repeat && r && key == keycode::letter('R');
    }
    bool ctrl() const override { return ctrlHeld; }
    bool shift() const override { return false; }
    bool alt() const override { return false; }
};

TEST(CanvasEditorTest, RotateKeyNeedsPlainRAndARotatableSelection) {
    CanvasEditor part;
    part.selectedComponents = {"R1"};
    CanvasEditor wiresOnly;
    wiresOnly.selectedWires = {1};
    struct Case {
        bool r, ctrl, textInput;
        const CanvasEditor* editor;
        bool expected;
    } cases[] = {
        {true, false, false, &part, true},
        {true, true, false, &part, false},  // Ctrl+R is another shortcut
        {true, false, true, &part, false},  // typing into a field
        {false, false, false, &part, false},
        {true, false, false, &wiresOnly, false},
    };
    for (const Case& c : cases) {
        FakeKeys keys;
        keys.r = c.r;
        keys.ctrlHeld = c.ctrl;
        EXPECT_EQ(c.editor->rotateKeyPressed(keys, c.textInput), c.expected) << c.r << c.ctrl << c.textInput;
        if (c.editor == &wiresOnly) EXPECT_EQ(keys.looked, 0);  // nothing rotatable: the keys are not read
    }
}

TEST(CanvasEditorTest, ShapePointsInProgress) {
    CanvasEditor e;
    e.shapeTool = CanvasEditor::ToolRectangle;
    e.shapeStart = {3.f, 4.f};
    EXPECT_TRUE(e.shapePointsInProgress().empty());  // not placing a shape
    e.editMode = CanvasEditor::ModePlaceShape;
    ASSERT_EQ(e.shapePointsInProgress().size(), 1u);
    EXPECT_FLOAT_EQ(e.shapePointsInProgress()[0].x, 3.f);
    e.shapeTool = CanvasEditor::ToolPolygon;
    e.shapeVertices = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(e.shapePointsInProgress().size(), 3u);
}

TEST(CanvasEditorTest, ShapeHandleEditCopiesTheItemWithItsKind) {
    GraphicItems items;
    GraphicItems::Circle c;
    c.x = 5.f;
    c.r = 2.f;
    const int32_t id = items.addCircle(c);
    CanvasEditor e;
    e.beginShapeHandleEdit(id, 2, items, {1.f, 1.f});
    EXPECT_EQ(e.editMode, CanvasEditor::ModeShapeHandleDrag);
    EXPECT_EQ(e.shapeItemId, id);
    EXPECT_EQ(e.shapeHandle, 2);
    EXPECT_FLOAT_EQ(e.dragStart.x, 1.f);
    ASSERT_EQ(e.shapeItemCopy.kind, GraphicItems::KindCircle);
    EXPECT_FLOAT_EQ(std::get<GraphicItems::Circle>(e.shapeItemCopy.item).r, 2.f);
}

}  // namespace
