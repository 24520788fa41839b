// Placing drawing shapes with the drawing tools and dimensions with the
// board's measure tool: each finished shape is one undo step that undo and
// redo take back and bring again exactly.
#include "commands/canvas/Dimensions.hpp"
#include "commands/canvas/ShapePlacement.hpp"

#include "commands/CommandTestSupport.hpp"
#include "design/GraphicItems.hpp"
#include "documents/CommandHistory.hpp"
#include "pcb/PcbDocument.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicDocument.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kSheetGrid = 10.f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::shared_ptr<SchematicDocument> emptySheet() {
    static dvtest::TempDir dir;
    return std::make_shared<SchematicDocument>((dir / "shapes.schxml").string());
}

CanvasPointerInput at(PointF world) {
    CanvasPointerInput in;
    in.world = world;
    in.snapped = snapToGrid(world);
    in.hovered = true;
    return in;
}

CanvasPointerInput clickAt(PointF world) {
    CanvasPointerInput in = at(world);
    in.leftClicked = true;
    in.leftDown = true;
    return in;
}

// Runs one schematic frame of mode 7 (a hover frame, then the click).
void sheetClick(CanvasEditor& editor, SchematicDocument& doc, const CanvasView& view, int32_t& tool, PointF p) {
    placeShape(editor, doc.graphics, view, doc.history, tool, 0, kWhite, kSheetGrid, at(p));
    placeShape(editor, doc.graphics, view, doc.history, tool, 0, kWhite, kSheetGrid, clickAt(p));
}

// The one item the store holds.
DrawingItemCopy onlyItem(GraphicItems& items) {
    std::optional<DrawingItemCopy> found;
    int count = 0;
    for (int32_t id = 1; id < items.nextId; ++id)
        if (auto c = DrawingItemCopy::find(items, id)) found = c, ++count;
    EXPECT_EQ(count, 1);
    return found.value_or(DrawingItemCopy{});
}

// Checks that the finished gesture left one undo step that undo and redo
// take back and bring again to the exact state.
void expectOneExactStep(CommandHistory& history, const std::function<std::string()>& stateOf,
                        const std::string& before) {
    ASSERT_EQ(history.undoCount(), 1u);
    const std::string after = stateOf();
    EXPECT_NE(after, before);
    ASSERT_TRUE(history.undo().ok);
    EXPECT_EQ(stateOf(), before);
    ASSERT_TRUE(history.redo().ok);
    EXPECT_EQ(stateOf(), after);
}

struct PlacementCase {
    const char* name;
    int32_t tool;
    PointF press;
    std::vector<PointF> clicks;
    std::function<void(const DrawingItemCopy&)> check;
};

const PlacementCase kPlacements[] = {
    {"TextAtThePress", CanvasEditor::ToolText, {20, 30}, {{100, 100}},
     [](const DrawingItemCopy& c) {
         const auto& t = std::get<GraphicItems::Text>(c.item);
         EXPECT_FLOAT_EQ(t.x, 20.f);
         EXPECT_FLOAT_EQ(t.y, 30.f);
         EXPECT_EQ(t.content, "Text");
         EXPECT_FLOAT_EQ(t.size, 14.f);
         EXPECT_EQ(t.color, kWhite);
     }},
    {"Line", CanvasEditor::ToolLine, {0, 0}, {{50, 20}},
     [](const DrawingItemCopy& c) {
         const auto& l = std::get<GraphicItems::Line>(c.item);
         EXPECT_FLOAT_EQ(l.x2, 50.f);
         EXPECT_FLOAT_EQ(l.y2, 20.f);
         EXPECT_FLOAT_EQ(l.thickness, 3.f);
         EXPECT_EQ(l.color, kWhite);
         EXPECT_EQ(l.name, "Line");
     }},
    {"Rectangle", CanvasEditor::ToolRectangle, {10, 10}, {{40, 60}},
     [](const DrawingItemCopy& c) {
         const auto& r = std::get<GraphicItems::Rectangle>(c.item);
         EXPECT_FLOAT_EQ(r.x1, 10.f);
         EXPECT_FLOAT_EQ(r.y2, 60.f);
         EXPECT_EQ(r.fillStyle, 0);
         EXPECT_EQ(r.fillColor, 0u);
         EXPECT_FLOAT_EQ(r.thickness, 3.f);
     }},
    {"CircleThroughTheClick", CanvasEditor::ToolCircle, {0, 0}, {{30, 40}},
     [](const DrawingItemCopy& c) { EXPECT_FLOAT_EQ(std::get<GraphicItems::Circle>(c.item).r, 50.f); }},
    {"ArcMiddleThenEnd", CanvasEditor::ToolArc, {0, 0}, {{10, 10}, {20, 0}},
     [](const DrawingItemCopy& c) {
         const auto& a = std::get<GraphicItems::Arc>(c.item);
         EXPECT_FLOAT_EQ(a.x2, 10.f);
         EXPECT_FLOAT_EQ(a.y2, 10.f);
         EXPECT_FLOAT_EQ(a.x3, 20.f);
         EXPECT_EQ(a.name, "Arc");
     }},
    {"PolygonClosedOnItsFirstVertex", CanvasEditor::ToolPolygon, {0, 0}, {{100, 0}, {100, 100}, {2, 1}},
     [](const DrawingItemCopy& c) {
         const auto& p = std::get<GraphicItems::Polygon>(c.item);
         ASSERT_EQ(p.points.size(), 3u);
         EXPECT_TRUE(p.closed);
         EXPECT_FLOAT_EQ(p.points[2].y, 100.f);
     }},
    {"JunctionAtTheClick", CanvasEditor::ToolJunction, {0, 0}, {{70, 80}},
     [](const DrawingItemCopy& c) {
         const auto& j = std::get<GraphicItems::Junction>(c.item);
         EXPECT_FLOAT_EQ(j.x, 70.f);
         EXPECT_FLOAT_EQ(j.size, 4.f);
     }},
    {"HarnessWithItsDefaults", CanvasEditor::ToolHarness, {0, 0}, {{0, 90}},
     [](const DrawingItemCopy& c) {
         const auto& h = std::get<GraphicItems::Harness>(c.item);
         ASSERT_EQ(h.points.size(), 2u);
         EXPECT_EQ(h.color, 0xFFC80000u);
         EXPECT_FLOAT_EQ(h.thickness, 4.f);
     }},
};

class ShapePlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ShapePlacementTable, OneItemAndOneExactUndoStep) {
    const PlacementCase& c = GetParam();
    auto doc = emptySheet();
    CanvasEditor editor;
    CanvasView view;
    int32_t tool = c.tool;
    const std::string before = cmdtest::sheetText(*doc);
    beginShapePlacement(editor, c.tool, c.press);
    for (size_t i = 0; i < c.clicks.size(); ++i) {
        EXPECT_EQ(editor.editMode, CanvasEditor::ModePlaceShape) << "ended before click " << i;
        sheetClick(editor, *doc, view, tool, c.clicks[i]);
    }
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(tool, 0);
    EXPECT_TRUE(editor.shapeVertices.empty());
    const DrawingItemCopy item = onlyItem(doc->graphics);
    EXPECT_EQ(item.kind(), c.tool == CanvasEditor::ToolText    ? GraphicItems::KindText
                           : c.tool == CanvasEditor::ToolLine  ? GraphicItems::KindLine
                           : c.tool == CanvasEditor::ToolRectangle ? GraphicItems::KindRectangle
                           : c.tool == CanvasEditor::ToolCircle    ? GraphicItems::KindCircle
                           : c.tool == CanvasEditor::ToolArc       ? GraphicItems::KindArc
                           : c.tool == CanvasEditor::ToolPolygon   ? GraphicItems::KindPolygon
                           : c.tool == CanvasEditor::ToolJunction  ? GraphicItems::KindJunction
                                                                   : GraphicItems::KindHarness);
    c.check(item);
    expectOneExactStep(doc->history, [&] { return cmdtest::sheetText(*doc); }, before);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapePlacementTable, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapePlacementTest, GridStepRoundsHalvesAwayFromZero) {
    struct Case {
        PointF in, out;
    } cases[] = {{{3.7f, -1.2f}, {2.5f, 0.f}}, {{3.8f, 1.3f}, {5.f, 2.5f}}, {{-3.75f, 1.25f}, {-5.f, 2.5f}}};
    for (const Case& c : cases) {
        const PointF p = shapePointer(at(c.in), 2.5f);
        EXPECT_FLOAT_EQ(p.x, c.out.x) << c.in.x;
        EXPECT_FLOAT_EQ(p.y, c.out.y) << c.in.y;
        EXPECT_FALSE(std::signbit(p.y) && p.y == 0.f) << "a rounded zero keeps no sign";
    }
    // Without a step the preference-snapped pointer is used.
    CanvasPointerInput in = at({3.7f, 4.1f});
    in.snapped = {0.f, 10.f};
    EXPECT_FLOAT_EQ(shapePointer(in, 0.f).y, 10.f);
}

TEST(ShapePlacementTest, PolygonClicksOnPlacedVerticesAddNothing) {
    auto doc = emptySheet();
    CanvasEditor editor;
    CanvasView view;
    int32_t tool = CanvasEditor::ToolPolygon;
    beginShapePlacement(editor, tool, {0, 0});
    sheetClick(editor, *doc, view, tool, {100, 0});
    sheetClick(editor, *doc, view, tool, {1, 1});  // the first vertex of a two-vertex outline
    EXPECT_EQ(editor.shapeVertices.size(), 2u);
    sheetClick(editor, *doc, view, tool, {100, 0});  // the last one again
    EXPECT_EQ(editor.shapeVertices.size(), 2u);
    EXPECT_EQ(doc->history.undoCount(), 0u);
    sheetClick(editor, *doc, view, tool, {50, 80});
    sheetClick(editor, *doc, view, tool, {0, 0});  // now it closes
    EXPECT_EQ(doc->history.undoCount(), 1u);
    EXPECT_EQ(std::get<GraphicItems::Polygon>(onlyItem(doc->graphics).item).points.size(), 3u);
}

TEST(ShapePlacementTest, PolygonEndedByEnterOrRightClick) {
    struct Case {
        const char* name;
        int vertices;  // placed before the ending key
        bool enter;
        size_t items;
    } cases[] = {{"EnterWithTwo", 2, true, 0}, {"RightClickWithTwo", 2, false, 0}, {"EnterWithThree", 3, true, 1},
                 {"RightClickWithFour", 4, false, 1}};
    const PointF corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (const Case& c : cases) {
        auto doc = emptySheet();
        CanvasEditor editor;
        CanvasView view;
        int32_t tool = CanvasEditor::ToolPolygon;
        beginShapePlacement(editor, tool, corners[0]);
        for (int i = 1; i < c.vertices; ++i) sheetClick(editor, *doc, view, tool, corners[i]);
        CanvasPointerInput end = at({300, 300});
        (c.enter ? end.enterPressed : end.rightClicked) = true;
        placeShape(editor, doc->graphics, view, doc->history, tool, 0, kWhite, kSheetGrid, end);
        EXPECT_EQ(doc->history.undoCount(), c.items) << c.name;
        EXPECT_EQ(doc->graphics.polygons.size(), c.items) << c.name;
        EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle) << c.name;
        EXPECT_EQ(tool, 0) << c.name;
        EXPECT_TRUE(editor.shapeVertices.empty()) << c.name;
    }
}

TEST(ShapePlacementTest, ShiftKeepsAPolygonEdgeLevelOrUpright) {
    auto doc = emptySheet();
    CanvasEditor editor;
    CanvasView view;
    int32_t tool = CanvasEditor::ToolPolygon;
    beginShapePlacement(editor, tool, {0, 0});
    CanvasPointerInput in = clickAt({100, 20});
    in.shift = true;
    placeShape(editor, doc->graphics, view, doc->history, tool, 0, kWhite, kSheetGrid, in);
    in = clickAt({110, 90});
    in.shift = true;
    placeShape(editor, doc->graphics, view, doc->history, tool, 0, kWhite, kSheetGrid, in);
    ASSERT_EQ(editor.shapeVertices.size(), 3u);
    EXPECT_FLOAT_EQ(editor.shapeVertices[1].y, 0.f);
    EXPECT_FLOAT_EQ(editor.shapeVertices[2].x, 100.f);
}

TEST(ShapePlacementTest, CancelAndUnknownToolsAddNothing) {
    auto doc = emptySheet();
    CanvasEditor editor;
    CanvasView view;
    int32_t tool = CanvasEditor::ToolArc;
    beginShapePlacement(editor, tool, {0, 0});
    sheetClick(editor, *doc, view, tool, {10, 10});
    cancelShapePlacement(editor, tool);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_TRUE(editor.shapeVertices.empty());
    // A new arc starts afresh: its first click is the middle point again.
    tool = CanvasEditor::ToolArc;
    beginShapePlacement(editor, tool, {0, 0});
    sheetClick(editor, *doc, view, tool, {10, 10});
    EXPECT_EQ(editor.editMode, CanvasEditor::ModePlaceShape);
    cancelShapePlacement(editor, tool);

    tool = 13;
    beginShapePlacement(editor, tool, {0, 0});
    sheetClick(editor, *doc, view, tool, {10, 10});
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

// ---- the board ----

std::unique_ptr<PcbDocument> emptyBoard() { return std::make_unique<PcbDocument>("board", true); }

TEST(BoardShapeTest, ShapeOnTheActiveLayerInItsColourThenSelectTool) {
    auto board = emptyBoard();
    board->activeLayer = 35;
    ASSERT_NE(board->layers.find(35), nullptr);
    board->layers.find(35)->color = 0x00123456u;  // no alpha: drawn opaque
    board->tool = 6;
    CanvasEditor editor;
    CanvasView view;
    ASSERT_EQ(boardToolShape(board->tool), CanvasEditor::ToolRectangle);
    EXPECT_EQ(boardToolShape(10), CanvasEditor::ToolText);
    EXPECT_EQ(boardToolShape(11), CanvasEditor::ToolNone);
    const std::string before = cmdtest::boardText(*board);
    beginShapePlacement(editor, boardToolShape(board->tool), {0, 0});
    CanvasPointerInput in = clickAt({123.4f, 56.7f});
    in.snapped = in.world;  // the board passes no grid of its own
    placeBoardShape(editor, *board, view, in);
    EXPECT_EQ(board->tool, 0);
    EXPECT_EQ(editor.shapeTool, 0);
    const auto rCopy = onlyItem(board->graphics);
    const auto& r = std::get<GraphicItems::Rectangle>(rCopy.item);
    EXPECT_EQ(r.layer, 35);
    EXPECT_EQ(r.color, 0xFF123456u);
    EXPECT_FLOAT_EQ(r.x2, 123.4f);
    expectOneExactStep(board->history, [&] { return cmdtest::boardText(*board); }, before);
}

TEST(MeasureToolTest, ThreeClicksMakeOneDimensionAtTheClickOffset) {
    auto board = emptyBoard();
    CanvasEditor editor;
    const std::string before = cmdtest::boardText(*board);
    beginDimension(editor, {0, 0});
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeMeasure);
    placeDimension(editor, board->graphics, board->history, {0.01f, 0.01f}, true);  // on the first point
    EXPECT_EQ(editor.dimensionStep, 1);
    placeDimension(editor, board->graphics, board->history, {100, 0}, false);  // hover
    EXPECT_EQ(editor.dimensionStep, 1);
    placeDimension(editor, board->graphics, board->history, {100, 0}, true);
    EXPECT_EQ(editor.dimensionStep, 2);
    placeDimension(editor, board->graphics, board->history, {50, 30}, true);
    EXPECT_EQ(editor.dimensionStep, 0);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    const auto dCopy = onlyItem(board->graphics);
    const auto& d = std::get<GraphicItems::Dimension>(dCopy.item);
    EXPECT_FLOAT_EQ(d.x2, 100.f);
    EXPECT_FLOAT_EQ(d.offset, 30.f);
    EXPECT_EQ(d.layer, -2);
    EXPECT_EQ(d.color, kDimensionItemColour);
    EXPECT_EQ(d.name, "Dimension");
    expectOneExactStep(board->history, [&] { return cmdtest::boardText(*board); }, before);
}

TEST(MeasureToolTest, OffsetSideAndLabels) {
    // The offset is signed: the other side of the measured line is negative.
    EXPECT_FLOAT_EQ(dimensionOffsetAt({0, 0}, {100, 0}, {40, -12}), -12.f);
    EXPECT_FLOAT_EQ(dimensionOffsetAt({0, 0}, {0, 100}, {5, 40}), -5.f);
    EXPECT_FLOAT_EQ(dimensionOffsetAt({3, 3}, {3, 3}, {9, 9}), 0.f);
    struct Case {
        float mils;
        bool mil;
        const char* text;
    } cases[] = {{100.f, false, "2.54 mm"},
                 {1000.f, false, "25.40 mm"},
                 {1000.f, true, "1000.0 mil"},
                 {0.f, false, "0.00 mm"},
                 {39.37008f, false, "1.00 mm"}};
    for (const Case& c : cases) EXPECT_EQ(dimensionLengthLabel(c.mils, c.mil), c.text);
    EXPECT_EQ(millimetreLabel(100.f), "2.54 mm");
}

} // namespace
