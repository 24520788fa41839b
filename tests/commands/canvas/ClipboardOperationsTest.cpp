// Copy, cut, paste and delete of the canvas selection, on the schematic and
// on the board: what the clipboard holds, what each step changes, and that
// undo and redo give back the exact sheet or board.
#include "commands/CommandTestSupport.hpp"

#include "commands/canvas/ClipboardOperations.hpp"
#include "documents/CompositeCommand.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using cmdtest::sheetText;

// R1 at (0, 0) and R2 at (200, 0) joined by wire 1 (R1 pin 2 to R2 pin 1),
// R3 at (0, 300) with wire 2 from its pin 1 to a free end, loose wire 3, and
// a line and a circle as drawing items.
std::shared_ptr<SchematicDocument> makeSheet() {
    cmdtest::registerSymbols();
    static dvtest::TempDir dir;
    static int n = 0;
    auto doc = std::make_shared<SchematicDocument>((dir / ("s" + std::to_string(++n) + ".schxml")).string());
    doc->sheet.placeSymbol("R", 0, 0, "R1");
    doc->sheet.placeSymbol("R", 200, 0, "R2");
    doc->sheet.placeSymbol("R", 0, 300, "R3");
    auto pinAt = [&](const std::string& d, int i) {
        const PlacedComponent& c = *doc->sheet.findComponent(d);
        return c.localToSheet({c.pins[i].x, c.pins[i].y});
    };
    Wire joined;
    joined.points = {pinAt("R1", 1), {100, 0}, pinAt("R2", 0)};
    joined.connections[0] = WireConnection{"R1", "2"};
    joined.connections[2] = WireConnection{"R2", "1"};
    doc->wires.add(joined);
    Wire stub;
    stub.points = {pinAt("R3", 0), {-100, 300}};
    stub.connections[0] = WireConnection{"R3", "1"};
    doc->wires.add(stub);
    Wire loose;
    loose.points = {{0, 500}, {50, 500}};
    doc->wires.add(loose);
    GraphicItems::Line line;
    line.x1 = 10, line.y1 = 20, line.x2 = 30, line.y2 = 40;
    doc->graphics.addLine(line);
    GraphicItems::Circle circle;
    circle.x = 400, circle.y = 400, circle.r = 5;
    doc->graphics.addCircle(circle);
    return doc;
}

int32_t firstGraphicId(SchematicDocument& d, GraphicItems::Kind kind) {
    if (kind == GraphicItems::KindLine) return d.graphics.lines.begin()->first;
    return d.graphics.circles.begin()->first;
}

// ---- copy ----

struct CopyCase {
    const char* name;
    std::set<std::string> components;
    std::set<int32_t> wires;
    bool lineSelected;
    std::vector<std::string> copiedComponents;
    size_t copiedWires;
    size_t copiedGraphics;
};

class CopySelection : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopySelection, TakesTheSelectionAndTheWiresBetweenSelectedParts) {
    const CopyCase& c = GetParam();
    auto doc = makeSheet();
    doc->editor.selectedComponents = c.components;
    doc->editor.selectedWires = c.wires;
    if (c.lineSelected) doc->editor.selectedGraphics = {firstGraphicId(*doc, GraphicItems::KindLine)};
    const std::string before = sheetText(*doc);
    const bool copied = copySelection(*doc);
    EXPECT_EQ(copied, !c.copiedComponents.empty() || c.copiedWires || c.copiedGraphics);
    std::vector<std::string> ids;
    for (const auto& e : doc->editor.clipboardComponents) ids.push_back(e.id);
    EXPECT_EQ(ids, c.copiedComponents);
    EXPECT_EQ(doc->editor.clipboardWires.size(), c.copiedWires);
    EXPECT_EQ(doc->editor.clipboardGraphics.size(), c.copiedGraphics);
    EXPECT_EQ(sheetText(*doc), before) << "a copy changes nothing on the sheet";
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

const CopyCase kCopyCases[] = {
    {"TwoJoinedPartsTakeTheirWire", {"R1", "R2"}, {}, false, {"R1", "R2"}, 1, 0},
    {"OnePartAloneTakesNoWire", {"R1"}, {}, false, {"R1"}, 0, 0},
    {"SelectedWireAlone", {}, {3}, false, {}, 1, 0},
    {"DrawingItemAlone", {}, {}, true, {}, 0, 1},
    {"GoneDesignatorsAreSkipped", {"R9", "R3"}, {99}, false, {"R3"}, 0, 0},
    {"NothingThatExists", {"R9"}, {99}, false, {}, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Clipboard, CopySelection, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopySelection, OffsetsAreFromTheCentreOfEverythingCopied) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R1", "R2"};
    ASSERT_TRUE(copySelection(*doc));
    // R1 at x 0 and R2 at x 200 and the wire between them: centre x 100.
    ASSERT_EQ(doc->editor.clipboardComponents.size(), 2u);
    EXPECT_FLOAT_EQ(doc->editor.clipboardComponents[0].x, -100.f);
    EXPECT_FLOAT_EQ(doc->editor.clipboardComponents[1].x, 100.f);
    const ClipboardWire& w = doc->editor.clipboardWires[0];
    EXPECT_EQ(w.attachments.at(0), "R1:2");
    EXPECT_EQ(w.attachments.at(2), "R2:1");
    EXPECT_FLOAT_EQ(w.points[1].x, 0.f);  // the bend at x 100
}

TEST(CopySelection, AnEmptySelectionKeepsTheEarlierClipboardForPaste) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R1"};
    ASSERT_TRUE(copySelection(*doc));
    doc->editor.clearSelection();
    EXPECT_FALSE(copySelection(*doc));
    ASSERT_EQ(doc->editor.clipboardComponents.size(), 1u);
    EXPECT_EQ(doc->editor.clipboardComponents[0].id, "R1");
}

// ---- delete ----

struct DeleteCase {
    const char* name;
    std::set<std::string> components;
    std::set<int32_t> wires;
    bool lineSelected;
    std::vector<std::string> remainingComponents;
    std::vector<int32_t> remainingWires;
    size_t remainingLines;
};

class DeleteSelection : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteSelection, OneStepTakesThePartsWithTheirWiresAndUndoRestoresTheSheet) {
    const DeleteCase& c = GetParam();
    auto doc = makeSheet();
    doc->editor.selectedComponents = c.components;
    doc->editor.selectedWires = c.wires;
    if (c.lineSelected) doc->editor.selectedGraphics = {firstGraphicId(*doc, GraphicItems::KindLine)};
    const std::string before = sheetText(*doc);
    ASSERT_TRUE(deleteSelection(*doc));
    EXPECT_EQ(doc->history.undoCount(), 1u) << "one undo step";
    EXPECT_TRUE(doc->editor.hasNoSelection());
    std::vector<std::string> comps;
    for (const auto& p : doc->sheet.components) comps.push_back(p.id);
    EXPECT_EQ(comps, c.remainingComponents);
    std::vector<int32_t> wires;
    for (const auto& w : doc->wires.wires) wires.push_back(w.id);
    EXPECT_EQ(wires, c.remainingWires);
    EXPECT_EQ(doc->graphics.lines.size(), c.remainingLines);
    const std::string after = sheetText(*doc);
    ASSERT_TRUE(doc->history.undo().ok);
    EXPECT_EQ(sheetText(*doc), before);
    ASSERT_TRUE(doc->history.redo().ok);
    EXPECT_EQ(sheetText(*doc), after);
}

const DeleteCase kDeleteCases[] = {
    {"PartTakesEveryAttachedWire", {"R1"}, {}, false, {"R2", "R3"}, {2, 3}, 1},
    {"PartWithUnselectedStub", {"R3"}, {}, false, {"R1", "R2"}, {1, 3}, 1},
    {"WireAlone", {}, {3}, false, {"R1", "R2", "R3"}, {1, 2}, 1},
    {"DrawingItemsAndPartsInOneStep", {"R2"}, {}, true, {"R1", "R3"}, {2, 3}, 0},
    {"GoneIdsAreSkipped", {"R9", "R2"}, {77}, false, {"R1", "R3"}, {2, 3}, 1},
};
INSTANTIATE_TEST_SUITE_P(Clipboard, DeleteSelection, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteSelection, NothingThatExistsRecordsNoStepButClearsTheSelection) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R9"};
    doc->editor.selectedWires = {42};
    doc->editor.selectedGraphics = {4242};
    EXPECT_FALSE(deleteSelection(*doc));
    EXPECT_EQ(doc->history.undoCount(), 0u);
    EXPECT_TRUE(doc->editor.hasNoSelection());
    EXPECT_FALSE(deleteSelection(*doc));  // empty selection: nothing at all
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(DeleteSelection, ParticipatesOnlyOnASchematicDocument) {
    // Without a schematic document only the drawing items go.
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R1"};
    doc->editor.selectedGraphics = {firstGraphicId(*doc, GraphicItems::KindLine)};
    ASSERT_TRUE(deleteSelection(doc->editor, nullptr, doc->history, &doc->sheet, &doc->wires, &doc->graphics));
    EXPECT_TRUE(doc->graphics.lines.empty());
    EXPECT_NE(doc->sheet.findComponent("R1"), nullptr);
}

// ---- cut ----

TEST(CutSelection, DrawingItemsAloneAreCopiedBeforeTheyAreDeleted) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R1"};
    ASSERT_TRUE(copySelection(*doc));  // an earlier copy
    doc->editor.clearSelection();
    doc->editor.selectedGraphics = {firstGraphicId(*doc, GraphicItems::KindCircle)};
    const std::string before = sheetText(*doc);
    ASSERT_TRUE(cutSelection(*doc));
    EXPECT_TRUE(doc->graphics.circles.empty());
    EXPECT_TRUE(doc->editor.clipboardComponents.empty());
    ASSERT_EQ(doc->editor.clipboardGraphics.size(), 1u);
    // Pasting brings the circle back, at the paste point.
    ASSERT_TRUE(pasteAt(doc->editor, doc->sheet, doc->wires, &doc->graphics, {50, 60}, doc->history));
    ASSERT_EQ(doc->graphics.circles.size(), 1u);
    EXPECT_FLOAT_EQ(doc->graphics.circles.begin()->second.x, 50.f);
    EXPECT_FLOAT_EQ(doc->graphics.circles.begin()->second.y, 60.f);
    EXPECT_FLOAT_EQ(doc->graphics.circles.begin()->second.r, 5.f);
    doc->history.undo();
    doc->history.undo();
    EXPECT_EQ(sheetText(*doc), before);
}

TEST(CutSelection, EverythingDeletedIsOnTheClipboard) {
    auto doc = makeSheet();
    // R3 alone: the delete takes its stub wire, so the cut copies it too.
    doc->editor.selectedComponents = {"R3"};
    ASSERT_TRUE(cutSelection(*doc));
    EXPECT_EQ(doc->sheet.findComponent("R3"), nullptr);
    EXPECT_EQ(doc->wires.find(2), nullptr);
    ASSERT_EQ(doc->editor.clipboardComponents.size(), 1u);
    ASSERT_EQ(doc->editor.clipboardWires.size(), 1u);
    EXPECT_EQ(doc->editor.clipboardWires[0].attachments.at(0), "R3:1");
    // Nothing that exists: nothing copied, nothing deleted, no step.
    const size_t steps = doc->history.undoCount();
    doc->editor.selectedComponents = {"R9"};
    EXPECT_FALSE(cutSelection(*doc));
    EXPECT_EQ(doc->history.undoCount(), steps);
    ASSERT_EQ(doc->editor.clipboardComponents.size(), 1u);
}

// ---- paste ----

TEST(Paste, TwicePastedSetsHaveTheirOwnDesignatorsAndWires) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R1", "R2"};
    ASSERT_TRUE(copySelection(*doc));
    const std::string before = sheetText(*doc);
    ASSERT_TRUE(pasteAt(doc->editor, doc->sheet, doc->wires, &doc->graphics, {1000, 0}, doc->history));
    ASSERT_TRUE(pasteAt(doc->editor, doc->sheet, doc->wires, &doc->graphics, {1000, 600}, doc->history));
    EXPECT_EQ(doc->editor.selectedComponents, (std::set<std::string>{"R1", "R2"})) << "selection unchanged";
    ASSERT_EQ(doc->sheet.components.size(), 7u);
    std::set<std::string> designators;
    for (const auto& c : doc->sheet.components) designators.insert(c.id);
    EXPECT_EQ(designators.size(), 7u) << "every designator is distinct";
    ASSERT_EQ(doc->wires.wires.size(), 5u);
    // Each pasted wire joins the two parts pasted with it, which sit beside it.
    for (size_t k = 3; k < 5; ++k) {
        const Wire& w = doc->wires.wires[k];
        ASSERT_EQ(w.connections.size(), 2u);
        const PlacedComponent* a = doc->sheet.findComponent(w.connections.at(0).comp_id);
        const PlacedComponent* b = doc->sheet.findComponent(w.connections.at(2).comp_id);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->id, "R1");
        EXPECT_NE(b->id, "R2");
        const float y = k == 3 ? 0.f : 600.f;
        EXPECT_FLOAT_EQ(a->y, y);
        EXPECT_FLOAT_EQ(b->y, y);
        const PointF end = b->localToSheet({b->pins[0].x, b->pins[0].y});
        EXPECT_FLOAT_EQ(w.points.back().x, end.x);
        EXPECT_FLOAT_EQ(w.points.back().y, end.y);
    }
    EXPECT_EQ(doc->history.undoCount(), 2u);
    doc->history.undo();
    doc->history.undo();
    EXPECT_EQ(sheetText(*doc), before);
}

TEST(Paste, WireToAPartOutsideTheCopyArrivesUnattachedThere) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R2"};
    doc->editor.selectedWires = {1};
    ASSERT_TRUE(copySelection(*doc));
    ASSERT_TRUE(pasteAt(doc->editor, doc->sheet, doc->wires, &doc->graphics, {0, 800}, doc->history));
    const Wire& w = doc->wires.wires.back();
    ASSERT_EQ(w.connections.size(), 1u);
    EXPECT_EQ(w.connections.count(0), 0u);
    EXPECT_NE(w.connections.at(2).comp_id, "R2");
}

TEST(Paste, AtTheMouseWithoutSnapAndRoundTrips) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R3"};
    doc->editor.selectedGraphics = {firstGraphicId(*doc, GraphicItems::KindLine)};
    ASSERT_TRUE(copySelection(*doc));
    doc->view.zoom = 2.f;
    doc->view.setMousePosition({123.f, 457.f});  // world (61.5, 228.5): off the grid
    const PointF at = doc->view.mouseWorld();
    const std::string before = sheetText(*doc);
    ASSERT_TRUE(paste(*doc));
    const std::string after = sheetText(*doc);
    EXPECT_EQ(doc->history.undoCount(), 1u) << "parts and drawing items paste as one step";
    ASSERT_EQ(doc->graphics.lines.size(), 2u);
    // The box of R3 (0, 300) and the line (10,20)-(30,40) is centred at (15, 160).
    const GraphicItems::Line& pasted = doc->graphics.lines.rbegin()->second;
    EXPECT_FLOAT_EQ(pasted.x1, at.x + 10.f - 15.f);
    EXPECT_FLOAT_EQ(pasted.y1, at.y + 20.f - 160.f);
    const PlacedComponent& r = doc->sheet.components.back();
    EXPECT_FLOAT_EQ(r.x, at.x - 15.f);
    EXPECT_FLOAT_EQ(r.y, at.y + 140.f);
    ASSERT_TRUE(doc->history.undo().ok);
    EXPECT_EQ(sheetText(*doc), before);
    ASSERT_TRUE(doc->history.redo().ok);
    EXPECT_EQ(sheetText(*doc), after);
}

TEST(Paste, EmptyClipboardRecordsNothing) {
    auto doc = makeSheet();
    EXPECT_FALSE(paste(*doc));
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

// ---- board ----

class BoardClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        cmdtest::registerFootprints();
        board.footprints.placeFromLibrary("Test:R0805", "R1", {100, 100});
        board.footprints.placeFromLibrary("Test:C0603", "C4", {300, 100});
        board.footprints.find("C4")->rotation = 90;
        Trace t;
        t.id = 5;
        t.net = "N1";
        t.layer = 0;
        t.width = 12;
        t.points = {{100, 200}, {300, 200}};
        board.traces.putTrace(t);
        PcbVia v;
        v.id = 3;
        v.x = 500;
        v.y = 500;
        v.net = "GND";
        v.diameter = 30;
        v.drill = 14;
        board.traces.putVia(v);
    }
    PcbDocument board{"board", true};
};

TEST_F(BoardClipboard, SingleViaIsCopiedAtOffsetZero) {
    board.editor.selectedVias = {3};
    ASSERT_TRUE(copyBoardSelection(board.editor, board.footprints, board.traces));
    ASSERT_EQ(board.editor.boardClipboard.size(), 1u);
    const BoardClipboardEntry& e = board.editor.boardClipboard[0];
    EXPECT_EQ(e.kind, BoardClipboardEntry::Via);
    EXPECT_FLOAT_EQ(e.offsetX, 0.f);
    EXPECT_FLOAT_EQ(e.offsetY, 0.f);
    EXPECT_EQ(e.net, "GND");
    EXPECT_FLOAT_EQ(e.diameter, 30.f);
    EXPECT_FLOAT_EQ(e.drill, 14.f);
}

TEST_F(BoardClipboard, CopyOrdersFootprintsTracksViasAndEmptiesOnNothing) {
    board.editor.selectedComponents = {"R1", "C4"};
    board.editor.selectedWires = {5};
    board.editor.selectedVias = {3};
    board.editor.selectedHoles = {1};
    ASSERT_TRUE(copyBoardSelection(board.editor, board.footprints, board.traces));
    const auto& clip = board.editor.boardClipboard;
    ASSERT_EQ(clip.size(), 4u);
    // Box (100,100)-(500,500): reference (300, 300).
    EXPECT_EQ(clip[0].kind, BoardClipboardEntry::Footprint);
    EXPECT_EQ(clip[0].name, "Test:C0603");  // set order: "C4" before "R1"
    EXPECT_FLOAT_EQ(clip[0].rotation, 90.f);
    EXPECT_FLOAT_EQ(clip[0].offsetX, 0.f);
    EXPECT_FLOAT_EQ(clip[0].offsetY, -200.f);
    EXPECT_EQ(clip[1].name, "Test:R0805");
    EXPECT_EQ(clip[2].kind, BoardClipboardEntry::Track);
    EXPECT_EQ(clip[2].points, (std::vector<PointF>{{-200, -100}, {0, -100}}));
    EXPECT_FLOAT_EQ(clip[2].width, 12.f);
    EXPECT_EQ(clip[3].kind, BoardClipboardEntry::Via);
    // A selection of which nothing exists empties the clipboard.
    board.editor.clearSelection();
    board.editor.selectedVias = {99};
    EXPECT_FALSE(copyBoardSelection(board.editor, board.footprints, board.traces));
    EXPECT_TRUE(board.editor.boardClipboard.empty());
}

TEST_F(BoardClipboard, PasteMakesNewItemsInOneStepThatUndoTakesBack) {
    board.editor.selectedComponents = {"R1"};
    board.editor.selectedWires = {5};
    board.editor.selectedVias = {3};
    ASSERT_TRUE(copyBoardSelection(board.editor, board.footprints, board.traces));
    const std::string before = cmdtest::boardText(board);
    ASSERT_TRUE(pasteBoardAt(board.editor, board.footprints, board.traces, {1000, 1000}, board.history, nullptr,
                             nullptr));
    EXPECT_EQ(board.history.undoCount(), 1u);
    ASSERT_EQ(board.footprints.footprints.size(), 3u);
    const PlacedFootprint* pasted = nullptr;
    for (auto& [name, fp] : board.footprints.footprints)
        if (name != "R1" && name != "C4") pasted = &fp;
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->name.substr(0, 1), "R") << "a fresh reference of the same prefix";
    EXPECT_EQ(pasted->libName, "Test:R0805");
    // Box (100,100)-(500,500), reference (300, 300): R1 lands at (800, 800).
    EXPECT_FLOAT_EQ(pasted->x, 800.f);
    EXPECT_FLOAT_EQ(pasted->y, 800.f);
    ASSERT_EQ(board.traces.traces.size(), 2u);
    const Trace& t = board.traces.traces.rbegin()->second;
    EXPECT_NE(t.id, 5);
    EXPECT_EQ(t.net, "N1");
    EXPECT_EQ(t.points.front(), (Vec2f{800, 900}));
    ASSERT_EQ(board.traces.vias.size(), 2u);
    EXPECT_EQ(board.traces.vias.rbegin()->second.x, 1200.f);
    const std::string after = cmdtest::boardText(board);
    ASSERT_TRUE(board.history.undo().ok);
    EXPECT_EQ(cmdtest::boardText(board), before);
    ASSERT_TRUE(board.history.redo().ok);
    EXPECT_EQ(cmdtest::boardText(board), after);
    // A second paste adds a third footprint beside the others, replacing none.
    ASSERT_TRUE(pasteBoardAt(board.editor, board.footprints, board.traces, {0, 0}, board.history, nullptr, nullptr));
    EXPECT_EQ(board.footprints.footprints.size(), 4u);
    EXPECT_EQ(board.traces.traces.size(), 3u);
    // An empty clipboard pastes nothing.
    board.editor.boardClipboard.clear();
    EXPECT_FALSE(pasteBoard(board));
    EXPECT_EQ(board.history.undoCount(), 2u);
}

TEST_F(BoardClipboard, DeleteBuildersRemoveAndUndoRestores) {
    const std::string before = cmdtest::boardText(board);
    auto tracks = makeDeleteTraceCommand(board.traces, &board, {5}, {});
    board.history.execute(tracks);
    EXPECT_EQ(board.traces.findTrace(5), nullptr);
    board.history.undo();
    EXPECT_EQ(cmdtest::boardText(board), before);

    board.editor.selectedComponents = {"R1"};
    auto unplace = makeUnplaceFootprintCommand(board.footprints, board.traces, board, board.editor);
    board.history.execute(unplace);
    EXPECT_EQ(board.footprints.find("R1"), nullptr);
    EXPECT_EQ(board.unplaced.count("R1"), 1u);
    board.history.undo();
    EXPECT_EQ(cmdtest::boardText(board), before);
}

} // namespace
