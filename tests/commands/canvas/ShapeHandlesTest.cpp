// Handles of selected drawing items: where they are, which one the pointer
// finds, and reshaping by dragging one, recorded as one undo step at the
// release.
#include "commands/canvas/ShapeHandles.hpp"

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

namespace {

// Texts are 0.5 × size wide per character and size tall.
const MeasureTextAt kMeasure = [](const std::string& text, float px) {
    return PointF{0.5f * px * static_cast<float>(text.size()), px};
};

CanvasPointerInput held(PointF world) {
    CanvasPointerInput in;
    in.world = world;
    in.snapped = world;
    in.leftDown = true;
    return in;
}

CanvasPointerInput released(PointF world) {
    CanvasPointerInput in;
    in.world = world;
    in.snapped = world;
    in.leftReleased = true;
    return in;
}

// Presses on the handle at `from` (which must find `handle` on the item),
// drags through the middle to `to` and releases there.
void dragHandle(CanvasEditor& editor, GraphicItems& items, CommandHistory& history, const CanvasView& view,
                PointF from, PointF to, int32_t expectedItem, int32_t handle) {
    int32_t itemId = -1;
    ASSERT_EQ(pickGraphicHandle(editor, from, items, view, itemId, kMeasure), handle);
    ASSERT_EQ(itemId, expectedItem);
    editor.beginShapeHandleEdit(itemId, handle, items, from);
    dragShapeHandle(editor, items, history, held({(from.x + to.x) / 2.f, (from.y + to.y) / 2.f}));
    dragShapeHandle(editor, items, history, held(to));
    dragShapeHandle(editor, items, history, released(to));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(editor.shapeHandle, -1);
    EXPECT_EQ(editor.shapeItemId, -1);
}

struct ReshapeCase {
    const char* name;
    bool board;  // dimensions live in board files
    std::function<int32_t(GraphicItems&)> add;
    PointF from, to;
    int32_t handle;
    std::function<void(GraphicItems&, int32_t)> check;
};

const ReshapeCase kReshapes[] = {
    {"LineEnd", false,
     [](GraphicItems& g) {
         GraphicItems::Line l;
         l.x2 = 50, l.y2 = 0;
         return g.addLine(l);
     },
     {50, 0}, {80, 40}, 1,
     [](GraphicItems& g, int32_t id) {
         EXPECT_FLOAT_EQ(g.lines[id].x2, 80.f);
         EXPECT_FLOAT_EQ(g.lines[id].x1, 0.f);
     }},
    {"RectangleCornerAcrossItsOpposite", false,
     [](GraphicItems& g) {
         GraphicItems::Rectangle r;
         r.x1 = 10, r.y1 = 10, r.x2 = 50, r.y2 = 40;
         return g.addRectangle(r);
     },
     {10, 10}, {70, 60}, 0,
     [](GraphicItems& g, int32_t id) {
         const auto& r = g.rects[id];
         EXPECT_FLOAT_EQ(r.x1, 50.f);  // the opposite corner stays
         EXPECT_FLOAT_EQ(r.y1, 40.f);
         EXPECT_FLOAT_EQ(r.x2, 70.f);
         EXPECT_FLOAT_EQ(r.y2, 60.f);
     }},
    {"CircleRadius", false,
     [](GraphicItems& g) {
         GraphicItems::Circle c;
         c.x = 100, c.y = 100, c.r = 20;
         return g.addCircle(c);
     },
     {120, 100}, {100, 130}, 4, [](GraphicItems& g, int32_t id) { EXPECT_FLOAT_EQ(g.circles[id].r, 30.f); }},
    {"TextGrowsByHalfTheDiagonalMove", false,
     [](GraphicItems& g) {
         GraphicItems::Text t;
         t.x = 0, t.y = 0, t.content = "AB", t.size = 26;
         return g.addText(t);
     },
     // Handle at (0.5 × 13 × 2 × 2, 13 × 2) = (26, 26).
     {26, 26}, {36, 46}, 5, [](GraphicItems& g, int32_t id) { EXPECT_FLOAT_EQ(g.texts[id].size, 41.f); }},
    {"ArcMiddle", false,
     [](GraphicItems& g) {
         GraphicItems::Arc a;
         a.x1 = 0, a.y1 = 0, a.x2 = 10, a.y2 = 10, a.x3 = 20, a.y3 = 0;
         return g.addArc(a);
     },
     {10, 10}, {10, 30}, 7, [](GraphicItems& g, int32_t id) { EXPECT_FLOAT_EQ(g.arcs[id].y2, 30.f); }},
    {"PolygonVertex", false,
     [](GraphicItems& g) {
         GraphicItems::Polygon p;
         p.points = {{0, 0}, {100, 0}, {100, 100}};
         return g.addPolygon(p);
     },
     {100, 0}, {150, -20}, 1001,
     [](GraphicItems& g, int32_t id) {
         EXPECT_FLOAT_EQ(g.polygons[id].points[1].x, 150.f);
         EXPECT_FLOAT_EQ(g.polygons[id].points[2].x, 100.f);
     }},
    {"HarnessVertex", false,
     [](GraphicItems& g) {
         GraphicItems::Harness h;
         h.points = {{0, 0}, {0, 100}};
         return g.addHarness(h);
     },
     {0, 0}, {-30, 0}, 1000, [](GraphicItems& g, int32_t id) { EXPECT_FLOAT_EQ(g.harnesses[id].points[0].x, -30.f); }},
    {"DimensionLineSetsTheOffset", true,
     [](GraphicItems& g) {
         GraphicItems::Dimension d;
         d.x1 = 0, d.y1 = 0, d.x2 = 100, d.y2 = 0, d.offset = 10;
         return g.addDimension(d);
     },
     {50, 11}, {50, 25}, 2002, [](GraphicItems& g, int32_t id) { EXPECT_FLOAT_EQ(g.dimensions[id].offset, 25.f); }},
    {"DimensionSecondPoint", true,
     [](GraphicItems& g) {
         GraphicItems::Dimension d;
         d.x1 = 0, d.y1 = 0, d.x2 = 100, d.y2 = 0, d.offset = 40;
         return g.addDimension(d);
     },
     {100, 0}, {200, 0}, 2001, [](GraphicItems& g, int32_t id) { EXPECT_FLOAT_EQ(g.dimensions[id].x2, 200.f); }},
    {"ImageCorner", false,
     [](GraphicItems& g) {
         GraphicItems::Image im;
         im.x = 0, im.y = 0, im.w = 100, im.h = 50;
         im.path = "logo.png";
         return g.addImage(im);
     },
     {50, 25}, {90, 45}, 11,
     [](GraphicItems& g, int32_t id) {
         const auto& im = g.images[id];
         EXPECT_FLOAT_EQ(im.w, 140.f);  // from the fixed corner (-50, -25)
         EXPECT_FLOAT_EQ(im.h, 70.f);
         EXPECT_FLOAT_EQ(im.x, 20.f);
         EXPECT_FLOAT_EQ(im.y, 10.f);
     }},
};

class ShapeReshapeTable : public ::testing::TestWithParam<ReshapeCase> {};

TEST_P(ShapeReshapeTable, OneExactUndoStepPerDrag) {
    const ReshapeCase& c = GetParam();
    static dvtest::TempDir dir;
    auto sheet = std::make_shared<SchematicDocument>((dir / "handles.schxml").string());
    auto board = std::make_unique<PcbDocument>("board", true);
    GraphicItems& items = c.board ? board->graphics : sheet->graphics;
    CommandHistory& history = c.board ? board->history : sheet->history;
    const std::function<std::string()> stateOf = [&] {
        return c.board ? cmdtest::boardText(*board) : cmdtest::sheetText(*sheet);
    };
    const int32_t id = c.add(items);
    CanvasEditor editor;
    CanvasView view;
    editor.selectedGraphics = {id};
    const std::string before = stateOf();
    dragHandle(editor, items, history, view, c.from, c.to, id, c.handle);
    c.check(items, id);
    ASSERT_EQ(history.undoCount(), 1u);
    const std::string after = stateOf();
    EXPECT_NE(after, before);
    ASSERT_TRUE(history.undo().ok);
    EXPECT_EQ(stateOf(), before);
    ASSERT_TRUE(history.redo().ok);
    EXPECT_EQ(stateOf(), after);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapeReshapeTable, ::testing::ValuesIn(kReshapes),
                         [](const auto& info) { return std::string(info.param.name); });

struct HandleFixture : ::testing::Test {
    std::shared_ptr<SchematicDocument> doc = [] {
        static dvtest::TempDir dir;
        return std::make_shared<SchematicDocument>((dir / "handle-cases.schxml").string());
    }();
    CanvasEditor editor;
    CanvasView view;
};

TEST_F(HandleFixture, JunctionsHaveNoHandleAndTheLowerIdWins) {
    GraphicItems::Junction j;
    const int32_t junction = doc->graphics.addJunction(j);
    GraphicItems::Line a, b;
    a.x1 = 0, a.y1 = 0, a.x2 = 40, a.y2 = 0;
    b.x1 = 40, b.y1 = 0, b.x2 = 80, b.y2 = 0;
    const int32_t first = doc->graphics.addLine(a);
    const int32_t second = doc->graphics.addLine(b);
    int32_t item = -1;
    editor.selectedGraphics = {junction};
    EXPECT_EQ(pickGraphicHandle(editor, {0, 0}, doc->graphics, view, item, kMeasure), -1);
    editor.selectedGraphics = {second, first};
    EXPECT_EQ(pickGraphicHandle(editor, {41, 0}, doc->graphics, view, item, kMeasure), 1);
    EXPECT_EQ(item, first);
    // Six pixels: at zoom 2 the reach is 3 world units, strictly.
    view.zoom = 2.f;
    EXPECT_EQ(pickGraphicHandle(editor, {43, 0}, doc->graphics, view, item, kMeasure), -1);
    EXPECT_EQ(pickGraphicHandle(editor, {42.9f, 0}, doc->graphics, view, item, kMeasure), 1);
}

TEST_F(HandleFixture, ARectangleTurnedInsideOutIsNumberedByItsBox) {
    GraphicItems::Rectangle r;
    r.x1 = 50, r.y1 = 40, r.x2 = 10, r.y2 = 10;
    const int32_t id = doc->graphics.addRectangle(r);
    const struct {
        PointF at;
        int32_t handle;
    } corners[] = {{{10, 10}, 0}, {{50, 10}, 1}, {{50, 40}, 2}, {{10, 40}, 3}};
    for (const auto& c : corners)
        EXPECT_EQ(graphicHandleAt(doc->graphics.find(id), c.at, 1.f, nullptr, kMeasure), c.handle);
}

TEST_F(HandleFixture, TextNeverShrinksBelowFour) {
    GraphicItems::Text t;
    t.content = "A";
    t.size = 13;
    const int32_t id = doc->graphics.addText(t);
    editor.selectedGraphics = {id};
    dragHandle(editor, doc->graphics, doc->history, view, {6.5f, 13}, {-100, -100}, id, 5);
    EXPECT_FLOAT_EQ(doc->graphics.texts[id].size, 4.f);
}

TEST_F(HandleFixture, ImageCornerOntoItsFixedCornerAndSmallResizes) {
    GraphicItems::Image im;
    im.x = 0, im.y = 0, im.w = 100, im.h = 60, im.angle = 90;
    im.path = "logo.png";
    const int32_t id = doc->graphics.addImage(im);
    editor.selectedGraphics = {id};
    // Turned by 90 degrees: corner 9 (-50, -30) lies at (30, -50); its fixed
    // corner 11 (50, 30) at (-30, 50).
    int32_t item = -1;
    ASSERT_EQ(pickGraphicHandle(editor, {30, -50}, doc->graphics, view, item, kMeasure), 9);
    dragHandle(editor, doc->graphics, doc->history, view, {30, -50}, {-30, 50}, id, 9);
    EXPECT_FLOAT_EQ(doc->graphics.images[id].w, 5.f);
    EXPECT_FLOAT_EQ(doc->graphics.images[id].h, 5.f);
    EXPECT_NEAR(doc->graphics.images[id].x, -30.f, 1e-4);
    EXPECT_NEAR(doc->graphics.images[id].y, 50.f, 1e-4);
    EXPECT_FLOAT_EQ(doc->graphics.images[id].angle, 90.f);
    EXPECT_EQ(doc->history.undoCount(), 1u);

    // A resize of 0.05 on both sides records nothing.
    GraphicItems::Image flat;
    flat.x = 0, flat.y = 0, flat.w = 100, flat.h = 60;
    const int32_t other = doc->graphics.addImage(flat);
    editor.selectedGraphics = {other};
    dragHandle(editor, doc->graphics, doc->history, view, {50, 30}, {50.05f, 30.05f}, other, 11);
    EXPECT_NEAR(doc->graphics.images[other].w, 100.05f, 1e-3);
    EXPECT_EQ(doc->history.undoCount(), 1u);
}

TEST_F(HandleFixture, AReleaseThatChangedNothingRecordsNothing) {
    GraphicItems::Circle c;
    c.r = 10;
    const int32_t id = doc->graphics.addCircle(c);
    editor.selectedGraphics = {id};
    dragHandle(editor, doc->graphics, doc->history, view, {10, 0}, {10, 0}, id, 4);
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST_F(HandleFixture, AnItemGoneDuringTheDragEndsWithoutAStep) {
    GraphicItems::Line l;
    l.x2 = 30;
    const int32_t id = doc->graphics.addLine(l);
    editor.beginShapeHandleEdit(id, 1, doc->graphics, {30, 0});
    dragShapeHandle(editor, doc->graphics, doc->history, held({40, 0}));
    doc->graphics.remove(id);
    dragShapeHandle(editor, doc->graphics, doc->history, held({50, 0}));
    dragShapeHandle(editor, doc->graphics, doc->history, released({50, 0}));
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    EXPECT_EQ(doc->history.undoCount(), 0u);
    // A release missed while the window was not looking still ends the drag.
    const int32_t again = doc->graphics.addLine(l);
    editor.beginShapeHandleEdit(again, 1, doc->graphics, {30, 0});
    CanvasPointerInput idle;
    idle.world = {60, 0};
    dragShapeHandle(editor, doc->graphics, doc->history, idle);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
}

TEST(BoardHandleTest, HiddenDrawingsAndLockedLayersHaveNoHandles) {
    auto board = std::make_unique<PcbDocument>("board", true);
    GraphicItems::Line l;
    l.layer = 35;
    l.x2 = 100;
    const int32_t id = board->graphics.addLine(l);
    CanvasEditor editor;
    editor.selectedGraphics = {id};
    CanvasView view;
    int32_t item = -1;
    EXPECT_EQ(pickGraphicHandle(editor, {100, 0}, board->graphics, view, item, kMeasure, board.get()), 1);
    GraphicPickBoard hidden;
    hidden.drawingItemsShown = false;
    EXPECT_EQ(pickGraphicHandle(editor, {100, 0}, board->graphics, view, item, kMeasure, &hidden), -1);
    board->layers.find(35)->isLocked = true;
    EXPECT_EQ(pickGraphicHandle(editor, {100, 0}, board->graphics, view, item, kMeasure, board.get()), -1);
    board->layers.find(35)->isLocked = false;
    board->layers.find(35)->isVisible = false;
    EXPECT_EQ(pickGraphicHandle(editor, {100, 0}, board->graphics, view, item, kMeasure, board.get()), -1);
}

TEST(UnitNormalTest, TurnsLeftOfTheDirectionAndFallsBackDown) {
    const struct {
        PointF a, b, n;
    } cases[] = {{{0, 0}, {10, 0}, {0, 1}}, {{0, 0}, {0, 5}, {-1, 0}}, {{1, 1}, {1.0005f, 1}, {0, 1}}};
    for (const auto& c : cases) {
        const PointF n = unitNormal(c.a, c.b);
        EXPECT_NEAR(n.x, c.n.x, 1e-6);
        EXPECT_NEAR(n.y, c.n.y, 1e-6);
    }
}

} // namespace
