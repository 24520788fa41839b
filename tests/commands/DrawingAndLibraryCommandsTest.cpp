// Drawing-item commands, the symbol editor's pin commands and the footprint
// editor's undo history.
#include "CommandTestSupport.hpp"

#include "commands/DrawingItemCommands.hpp"
#include "commands/library/FootprintEditorUndo.hpp"
#include "commands/library/SymbolPinCommands.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One item of every kind, ids 1 to 10 in kind order.
std::shared_ptr<SchematicDocument> drawingSheet() {
    static dvtest::TempDir dir;
    auto doc = std::make_shared<SchematicDocument>((dir / "drawing.schxml").string());
    GraphicItems& g = doc->graphics;
    GraphicItems::Line l;
    l.x1 = 1, l.y1 = 2, l.x2 = 30, l.y2 = 40;
    g.addLine(l);
    GraphicItems::Rectangle r;
    r.x1 = 0, r.y1 = 0, r.x2 = 10, r.y2 = 20;
    g.addRectangle(r);
    GraphicItems::Circle c;
    c.x = 5, c.y = 6, c.r = 7;
    g.addCircle(c);
    GraphicItems::Text t;
    t.x = 50, t.y = 60, t.content = "hello", t.angle = 10;
    g.addText(t);
    GraphicItems::Arc a;
    a.x1 = 0, a.y1 = 0, a.x2 = 5, a.y2 = 5, a.x3 = 10, a.y3 = 0;
    g.addArc(a);
    GraphicItems::Polygon p;
    p.points = {{0, 0}, {10, 0}, {10, 10}};
    g.addPolygon(p);
    GraphicItems::Junction j;
    j.x = 3, j.y = 3;
    g.addJunction(j);
    GraphicItems::Harness h;
    h.points = {{0, 0}, {0, 9}};
    g.addHarness(h);
    GraphicItems::Dimension d;
    d.x1 = 0, d.x2 = 100;
    g.addDimension(d);
    GraphicItems::Image im;
    im.x = 70, im.y = 80, im.angle = 15, im.path = "logo.png";
    g.addImage(im);
    return doc;
}

struct DrawingCase {
    const char* name;
    std::function<std::shared_ptr<ICommand>(GraphicItems&)> make;
    std::function<void(GraphicItems&)> checkAfter;
};

class DrawingCommandTable : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(DrawingCommandTable, DoUndoRedoRestoreTheDrawing) {
    auto doc = drawingSheet();
    auto cmd = GetParam().make(doc->graphics);
    cmdtest::roundTrip(doc->history, cmd, [&] { return cmdtest::sheetText(*doc); });
    GetParam().checkAfter(doc->graphics);
}

const DrawingCase kDrawingCases[] = {
    {"AddLine",
     [](GraphicItems& g) {
         GraphicItems::Line l;
         l.x2 = 5;
         return std::make_shared<AddGraphicsCommand>(g, DrawingItemCopy{l});
     },
     [](GraphicItems& g) {
         EXPECT_EQ(g.lines.count(11), 1u);
         EXPECT_EQ(g.nextId, 12);  // the redo did not move the counter
     }},
    {"DeleteCircleAndText",
     [](GraphicItems& g) { return std::make_shared<DeleteGraphicsCommand>(g, std::set<int32_t>{3, 4, 99}); },
     [](GraphicItems& g) {
         EXPECT_TRUE(g.circles.empty());
         EXPECT_TRUE(g.texts.empty());
     }},
    {"MoveEveryMovableKind",
     [](GraphicItems& g) {
         std::set<int32_t> all;
         for (int i = 1; i <= 10; ++i) all.insert(i);
         GraphicsGeometry before = GraphicsGeometry::capture(g, all);
         GraphicsGeometry after = before;
         for (auto& [id, e] : after.lines) e[0].x += 100, e[1].x += 100;
         for (auto& [id, p] : after.texts) p.y += 7;
         for (auto& [id, pts] : after.harnesses) pts[1].y = 99;
         for (auto& [id, p] : after.images) p.x = -1;
         return std::make_shared<MoveGraphicsCommand>(g, before, after);
     },
     [](GraphicItems& g) {
         EXPECT_FLOAT_EQ(g.lines[1].x1, 101.f);
         EXPECT_FLOAT_EQ(g.texts[4].y, 67.f);
         EXPECT_FLOAT_EQ(g.images[10].x, -1.f);
     }},
    {"ScaleRectangle",
     [](GraphicItems& g) {
         auto before = *DrawingItemCopy::find(g, 2);
         auto after = before;
         std::get<GraphicItems::Rectangle>(after.item).x2 = 40;
         return std::make_shared<ScaleGraphicsCommand>(g, std::map<int32_t, DrawingItemCopy>{{2, before}},
                                                       std::map<int32_t, DrawingItemCopy>{{2, after}});
     },
     [](GraphicItems& g) { EXPECT_FLOAT_EQ(g.rects[2].x2, 40.f); }},
    {"RotateTextImageAndLine",
     [](GraphicItems& g) {
         return std::make_shared<RotateGraphicsCommand>(g, std::map<int32_t, float>{{1, 0.f}, {4, 10.f}, {10, 15.f}},
                                                        std::map<int32_t, float>{{1, 45.f}, {4, 100.f}, {10, 105.f}});
     },
     [](GraphicItems& g) {
         EXPECT_FLOAT_EQ(g.texts[4].angle, 100.f);
         EXPECT_FLOAT_EQ(g.images[10].angle, 105.f);
         EXPECT_FLOAT_EQ(g.lines[1].x2, 30.f);  // a line has no angle to set
     }},
};

INSTANTIATE_TEST_SUITE_P(Commands, DrawingCommandTable, ::testing::ValuesIn(kDrawingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawingItemCopy, CopiesEveryKindWithItsKindIndex) {
    auto doc = drawingSheet();
    for (int32_t id = 1; id <= 10; ++id) {
        auto copy = DrawingItemCopy::find(doc->graphics, id);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->kind(), id - 1);
        EXPECT_EQ(copy->id(), id);
    }
    EXPECT_FALSE(DrawingItemCopy::find(doc->graphics, 42));
}

TEST(MoveGraphicsCommand, DimensionsAreNotMovedAndOtherKindsUnderAnIdAreSkipped) {
    auto doc = drawingSheet();
    GraphicsGeometry g = GraphicsGeometry::capture(doc->graphics, {9});
    EXPECT_TRUE(g.empty());
    // A line recorded under id 4, where a text now stands: left alone.
    GraphicsGeometry before, after;
    before.lines[4] = {PointF{0, 0}, PointF{1, 1}};
    after.lines[4] = {PointF{5, 5}, PointF{6, 6}};
    const std::string state = cmdtest::sheetText(*doc);
    doc->history.execute(std::make_shared<MoveGraphicsCommand>(doc->graphics, before, after));
    EXPECT_EQ(cmdtest::sheetText(*doc), state);
}

TEST(ScaleGraphicsCommand, UndoBringsBackAnItemDeletedInTheMeantime) {
    auto doc = drawingSheet();
    auto before = *DrawingItemCopy::find(doc->graphics, 3);
    auto after = before;
    std::get<GraphicItems::Circle>(after.item).r = 70;
    auto cmd = std::make_shared<ScaleGraphicsCommand>(doc->graphics, std::map<int32_t, DrawingItemCopy>{{3, before}},
                                                      std::map<int32_t, DrawingItemCopy>{{3, after}});
    doc->history.execute(cmd);
    doc->graphics.remove(3);
    doc->history.undo();
    ASSERT_EQ(doc->graphics.circles.count(3), 1u);
    EXPECT_FLOAT_EQ(doc->graphics.circles[3].r, 7.f);
}

// ---- symbol editor pins ----

SymbolEditorPin pin(int32_t id, float x) {
    SymbolEditorPin p;
    p.id = id;
    p.number = std::to_string(id);
    p.x = x;
    return p;
}

std::vector<int32_t> ids(const SymbolPinList& pins) {
    std::vector<int32_t> out;
    for (const auto& p : pins) out.push_back(p.id);
    return out;
}

TEST(SymbolPinCommands, AddDeleteMoveThroughAHistoryWithoutDocument) {
    SymbolPinList pins = {pin(1, 0), pin(2, 10), pin(3, 20)};
    CommandHistory history;

    auto add = std::make_shared<AddPinCommand>(pins, pin(4, 30));
    history.execute(add);
    EXPECT_EQ(ids(pins), (std::vector<int32_t>{1, 2, 3, 4}));
    history.undo();
    EXPECT_EQ(ids(pins), (std::vector<int32_t>{1, 2, 3}));
    history.redo();
    add->execute();  // once more while the pin is there: no second copy
    EXPECT_EQ(ids(pins), (std::vector<int32_t>{1, 2, 3, 4}));

    history.execute(std::make_shared<DeletePinCommand>(pins, std::vector<SymbolEditorPin>{pins[1]}));
    EXPECT_EQ(ids(pins), (std::vector<int32_t>{1, 3, 4}));
    history.undo();
    EXPECT_EQ(ids(pins), (std::vector<int32_t>{1, 3, 4, 2}));  // back at the end

    auto move = std::make_shared<MovePinCommand>(
        pins, std::map<int32_t, MovePinCommand::Position>{{1, {0, 0}}, {3, {20, 0}}, {9, {0, 0}}},
        std::map<int32_t, MovePinCommand::Position>{{1, {50, 50}}, {3, {70, 50}}, {9, {1, 1}}});
    history.execute(move);
    EXPECT_FLOAT_EQ(pins[0].x, 50.f);
    EXPECT_FLOAT_EQ(pins[1].y, 50.f);
    history.undo();
    EXPECT_FLOAT_EQ(pins[0].x, 0.f);
    EXPECT_FLOAT_EQ(pins[1].x, 20.f);
}

// ---- footprint editor ----

FootprintEditorState editorWithPads() {
    FootprintEditorState e;
    KicadData::PadData p;
    p.number = "1";
    p.w = 10;
    e.pads.push_back(p);
    p.number = "2";
    p.x = 50;
    e.pads.push_back(p);
    GraphicItems::Line l;
    l.x2 = 10;
    e.graphics.addLine(l);
    GraphicItems::Image im;
    im.path = "photo.png";
    e.graphics.addImage(im);
    e.name = "FP";
    return e;
}

TEST(FootprintEditorUndo, EachStepSwapsBeforeAndAfterAnyNumberOfTimes) {
    FootprintEditorState e = editorWithPads();
    LibUndoStack stack;
    recordFootprintUndoPoint(stack, e);
    e.pads[0].w = 99;
    e.selectedPads = {0};
    e.selectedItems = {1};
    e.activePad = 0;
    for (int round = 0; round < 3; ++round) {
        stack.undo();
        EXPECT_FLOAT_EQ(e.pads[0].w, 10.f);
        EXPECT_TRUE(e.selectedPads.empty());
        EXPECT_TRUE(e.selectedItems.empty());
        EXPECT_EQ(e.activePad, -1);
        EXPECT_TRUE(stack.canRedo());
        stack.redo();
        EXPECT_FLOAT_EQ(e.pads[0].w, 99.f);
    }
    EXPECT_EQ(e.graphics.images.size(), 1u);  // images are kept as they are
}

TEST(FootprintEditorUndo, UndoRestoresEveryFootprintSetting) {
    FootprintEditorState e = editorWithPads();
    LibUndoStack stack;
    recordFootprintUndoPoint(stack, e);
    e.pads.pop_back();
    e.courtyardMargins[0] = 1;
    e.maskMargins[1] = 2;
    e.pasteMargins[2] = 3;
    e.pasteRatio = 0.5f;
    e.name = "other";
    e.description = "changed";
    e.keywords = {"smd"};
    e.smd = false;
    e.referenceText = FootprintGraphic{};
    e.valueText = FootprintGraphic{};
    e.models.push_back(FootprintModel{});
    stack.undo();
    EXPECT_EQ(e.pads.size(), 2u);
    EXPECT_EQ(e.courtyardMargins, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(e.maskMargins, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(e.pasteMargins, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(e.pasteRatio, 0.f);
    EXPECT_EQ(e.name, "FP");
    EXPECT_EQ(e.description, "");
    EXPECT_TRUE(e.keywords.empty());
    EXPECT_TRUE(e.smd);
    EXPECT_FALSE(e.referenceText.has_value());
    EXPECT_FALSE(e.valueText.has_value());
    EXPECT_TRUE(e.models.empty());
    stack.redo();
    EXPECT_EQ(e.pads.size(), 1u);
    EXPECT_EQ(e.name, "other");
    EXPECT_EQ(e.models.size(), 1u);
}

TEST(FootprintEditorUndo, PushAfterUndoDropsRedoAndClearEmptiesBoth) {
    FootprintEditorState e = editorWithPads();
    LibUndoStack stack;
    recordFootprintUndoPoint(stack, e);
    e.name = "changed";
    stack.undo();
    recordFootprintUndoPoint(stack, e);
    EXPECT_FALSE(stack.canRedo());
    stack.clear();
    EXPECT_FALSE(stack.canUndo());
    stack.undo();  // nothing to do
    stack.push(nullptr);
    EXPECT_FALSE(stack.canUndo());
}

TEST(FootprintEditorUndo, RestoredDrawingHasUniqueIdsAndAThousandStepsUndo) {
    FootprintEditorState e = editorWithPads();
    LibUndoStack stack;
    recordFootprintUndoPoint(stack, e);
    // A state whose line and circle share an id.
    GraphicItems::Circle c;
    c.id = 1;
    e.graphics.circles[1] = c;
    recordFootprintUndoPoint(stack, e);
    e.graphics.clear();
    stack.undo();
    EXPECT_EQ(e.graphics.lines.size(), 1u);
    EXPECT_EQ(e.graphics.circles.size(), 1u);
    EXPECT_NE(e.graphics.lines.begin()->first, e.graphics.circles.begin()->first);
    GraphicItems::Text t;
    const int32_t fresh = e.graphics.addText(t);
    EXPECT_GT(fresh, std::max(e.graphics.lines.begin()->first, e.graphics.circles.begin()->first));

    LibUndoStack many;
    FootprintEditorState f = editorWithPads();
    for (int i = 0; i < 1000; ++i) {
        recordFootprintUndoPoint(many, f);
        f.pasteRatio = static_cast<float>(i + 1);
    }
    for (int i = 0; i < 1000; ++i) many.undo();
    EXPECT_FLOAT_EQ(f.pasteRatio, 0.f);
    EXPECT_FALSE(many.canUndo());
}

} // namespace
