// Schematic component, wire, paste and auto-route commands: each one's
// do, undo and redo restore the whole sheet exactly (compared as the file
// text plus list orders), with the behaviours each command promises.
#include "CommandTestSupport.hpp"

#include "documents/CompositeCommand.hpp"
#include "commands/DrawingItemCommands.hpp"
#include "commands/canvas/ClipboardOperations.hpp"
#include "commands/schematic/PasteCommand.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "commands/schematic/SchematicWireCommands.hpp"
#include "pcb/PcbDocument.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using cmdtest::roundTrip;
using cmdtest::sheetText;

// R1 at (0, 0) and R2 at (200, 0), a wire from R1 pin 2 to R2 pin 1, a net
// label VIN and one drawing line.
std::shared_ptr<SchematicDocument> makeSheet() {
    cmdtest::registerSymbols();
    static dvtest::TempDir dir;
    auto doc = std::make_shared<SchematicDocument>((dir / "sheet.schxml").string());
    doc->sheet.placeSymbol("R", 0, 0, "R1");
    doc->sheet.placeSymbol("R", 200, 0, "R2");
    doc->sheet.placeSymbol("NetLabel", 100, -50, "VIN");
    const PlacedComponent& r1 = *doc->sheet.findComponent("R1");
    const PlacedComponent& r2 = *doc->sheet.findComponent("R2");
    Wire w;
    w.points = {r1.localToSheet({r1.pins[1].x, r1.pins[1].y}), r2.localToSheet({r2.pins[0].x, r2.pins[0].y})};
    w.connections[0] = WireConnection{"R1", "2", 0, 0};
    w.connections[1] = WireConnection{"R2", "1", 0, 0};
    w.net = "N1";
    doc->wires.add(w);
    Wire loose;
    loose.points = {{0, 100}, {50, 100}};
    doc->wires.add(loose);
    GraphicItems::Line line;
    line.x1 = 1, line.y1 = 2, line.x2 = 3, line.y2 = 4;
    doc->graphics.addLine(line);
    return doc;
}

struct SheetCase {
    const char* name;
    std::function<std::shared_ptr<ICommand>(SchematicDocument&)> make;
    std::function<void(SchematicDocument&)> checkAfter;
};

class SchematicCommandTable : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SchematicCommandTable, DoUndoRedoRestoreTheWholeSheet) {
    const SheetCase& c = GetParam();
    auto doc = makeSheet();
    auto command = c.make(*doc);
    roundTrip(doc->history, command, [&] { return sheetText(*doc); });
    c.checkAfter(*doc);
}

PointF pinAt(SchematicDocument& d, const std::string& id, int pin) {
    const PlacedComponent& c = *d.sheet.findComponent(id);
    return c.localToSheet({c.pins[pin].x, c.pins[pin].y});
}

const SheetCase kSheetCases[] = {
    {"AddComponent",
     [](SchematicDocument& d) { return std::make_shared<AddComponentCommand>(d.sheet, "R", "R3", 400.f, 0.f); },
     [](SchematicDocument& d) { ASSERT_NE(d.sheet.findComponent("R3"), nullptr); }},
    {"AddThreeUnits",
     [](SchematicDocument& d) { return std::make_shared<AddComponentCommand>(d.sheet, "LM324", "U7", 0.f, 300.f); },
     [](SchematicDocument& d) {
         ASSERT_NE(d.sheet.findComponent("U7B"), nullptr);
         EXPECT_FLOAT_EQ(d.sheet.findComponent("U7")->x, 0.f);
         EXPECT_FLOAT_EQ(d.sheet.findComponent("U7B")->x, 260.f);
         EXPECT_FLOAT_EQ(d.sheet.findComponent("U7C")->x, 520.f);
     }},
    {"AddPlacedComponents",
     [](SchematicDocument& d) {
         PlacedComponent c = *d.sheet.findComponent("R1");
         c.id = "R8";
         c.designatorAttribute.content = "R8";
         return std::make_shared<AddPlacedComponentsCommand>(d.sheet, std::vector<PlacedComponent>{c}, false);
     },
     [](SchematicDocument& d) { EXPECT_NE(d.sheet.findComponent("R8"), nullptr); }},
    {"Delete",
     [](SchematicDocument& d) {
         return std::make_shared<DeleteCommand>(d.sheet, d.wires, std::vector<PlacedComponent>{*d.sheet.findComponent("R1")},
                                                std::vector<Wire>{d.wires.wires[0]});
     },
     [](SchematicDocument& d) {
         EXPECT_EQ(d.sheet.findComponent("R1"), nullptr);
         EXPECT_EQ(d.wires.wires.size(), 1u);
     }},
    {"ChangeValueOfNetLabel",
     [](SchematicDocument& d) {
         return std::make_shared<ChangeComponentValueCommand>(d.sheet, "VIN", "VIN", "VBAT");
     },
     [](SchematicDocument& d) {
         const PlacedComponent& c = *d.sheet.findComponent("VIN");
         EXPECT_EQ(c.value, "VBAT");
         EXPECT_EQ(c.valueAttribute.content, "VBAT");
         EXPECT_EQ(c.name, "VBAT");  // the label's net
     }},
    {"ChangeComment",
     [](SchematicDocument& d) { return std::make_shared<ChangeComponentCommentCommand>(d.sheet, "R1", "", "1%"); },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.findComponent("R1")->comment, "1%"); }},
    {"ChangeId",
     [](SchematicDocument& d) {
         d.editor.selectedComponents = {"R2"};
         return std::make_shared<ChangeComponentIdCommand>(d.sheet, d.wires, d.editor.selectedComponents, "R2", "R9");
     },
     [](SchematicDocument& d) {
         ASSERT_NE(d.sheet.findComponent("R9"), nullptr);
         EXPECT_EQ(d.sheet.findComponent("R9")->designatorAttribute.content, "R9");
         EXPECT_EQ(d.wires.wires[0].connections.at(1).comp_id, "R9");
         EXPECT_EQ(d.editor.selectedComponents, std::set<std::string>{"R9"});
     }},
    {"Replace",
     [](SchematicDocument& d) {
         PlacedComponent old = *d.sheet.findComponent("R1");
         PlacedComponent neu = old;
         neu.value = "4k7";
         neu.footprint = "Test:C0603";
         return std::make_shared<ReplaceComponentCommand>(d.sheet, old, neu);
     },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.findComponent("R1")->value, "4k7"); }},
    {"Rotate",
     [](SchematicDocument& d) {
         return std::make_shared<ChangeComponentRotationCommand>(d.sheet, d.wires, "R2", 0.f, 90.f);
     },
     [](SchematicDocument& d) {
         const PointF p = pinAt(d, "R2", 0);
         EXPECT_NEAR(d.wires.wires[0].points[1].x, p.x, 1e-3);
         EXPECT_NEAR(d.wires.wires[0].points[1].y, p.y, 1e-3);
     }},
    {"Move",
     [](SchematicDocument& d) {
         return std::make_shared<MoveCommand>(d.sheet, d.wires, MoveCommand::Positions{{"R2", {200, 0}}},
                                              MoveCommand::WirePoints{}, MoveCommand::Positions{{"R2", {300, 100}}},
                                              MoveCommand::WirePoints{});
     },
     [](SchematicDocument& d) {
         const PointF p = pinAt(d, "R2", 0);
         EXPECT_FLOAT_EQ(d.wires.wires[0].points[1].x, p.x);
         EXPECT_FLOAT_EQ(d.wires.wires[0].points[1].y, 100.f);
     }},
    {"ModifyAttribute",
     [](SchematicDocument& d) {
         TextAttribute old = d.sheet.findComponent("R1")->valueAttribute;
         TextAttribute neu = old;
         neu.x = 33;
         neu.fontSize = 20;
         return std::make_shared<ModifyAttributeCommand>(d.sheet, "R1", "CompValue", "", old, neu);
     },
     [](SchematicDocument& d) { EXPECT_FLOAT_EQ(d.sheet.findComponent("R1")->valueAttribute.fontSize, 20.f); }},
    {"RotatePinName",
     [](SchematicDocument& d) {
         return std::make_shared<RotateAttributeCommand>(d.sheet, "R1", "PinName", "2", 90.f);
     },
     [](SchematicDocument& d) { EXPECT_FLOAT_EQ(d.sheet.findComponent("R1")->pins[1].nameAttribute.rotation, 90.f); }},
    {"AddWire",
     [](SchematicDocument& d) {
         Wire w;
         w.points = {{0, 200}, {100, 200}};
         return std::make_shared<AddWireCommand>(d.wires, w);
     },
     [](SchematicDocument& d) { EXPECT_EQ(d.wires.wires.back().id, 3); }},
    {"ModifyWire",
     [](SchematicDocument& d) {
         const Wire& w = d.wires.wires[1];
         return std::make_shared<ModifyWireCommand>(d.wires, w.id, w.points, w.connections,
                                                    std::vector<PointF>{{0, 100}, {0, 150}, {50, 150}},
                                                    ModifyWireCommand::Attachments{{0, WireConnection{"R1", "1"}}});
     },
     [](SchematicDocument& d) { EXPECT_EQ(d.wires.wires[1].points.size(), 3u); }},
    {"Paste",
     [](SchematicDocument& d) {
         d.editor.selectedComponents = {"R1", "R2"};
         d.editor.selectedWires = {1};
         copySelection(d.editor, d.sheet, d.wires, nullptr);
         return std::make_shared<PasteCommand>(d.sheet, d.wires, d.editor.clipboardComponents,
                                               d.editor.clipboardWires, PointF{1000, 1000});
     },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.components.size(), 5u); }},
};

INSTANTIATE_TEST_SUITE_P(Commands, SchematicCommandTable, ::testing::ValuesIn(kSheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- component commands ----

TEST(AddComponentCommand, UnitsOfAnUnnamedPartFollowTheFirstUnitsDesignator) {
    auto doc = makeSheet();
    auto add = std::make_shared<AddComponentCommand>(doc->sheet, "LM324", "", 0.f, 300.f);
    doc->history.execute(add);
    ASSERT_EQ(add->placedUnits().size(), 3u);
    const std::string first = add->placedUnits()[0].id;
    EXPECT_EQ(add->placedUnits()[1].id, first + "B");
    EXPECT_EQ(add->placedUnits()[2].id, first + "C");
    EXPECT_EQ(add->designator(), first);
}

TEST(AddComponentCommand, RedoDoesNotAskTheLibraryAgain) {
    auto doc = makeSheet();
    auto add = std::make_shared<AddComponentCommand>(doc->sheet, "R", "R3", 400.f, 0.f);
    doc->history.execute(add);
    doc->history.undo();
    KicadLibraryStore::instance().removeSymbol("R");
    doc->history.redo();
    EXPECT_NE(doc->sheet.findComponent("R3"), nullptr);
    cmdtest::registerSymbols();
}

TEST(AddComponentCommand, RedoOntoATakenDesignatorUndoesOnlyItsOwnComponent) {
    auto doc = makeSheet();
    auto add = std::make_shared<AddComponentCommand>(doc->sheet, "R", "R3", 400.f, 0.f);
    doc->history.execute(add);
    doc->history.undo();
    // Somebody else takes R3 while the add is undone.
    PlacedComponent other = *doc->sheet.findComponent("R1");
    other.id = "R3";
    other.designatorAttribute.content = "R3";
    other.value = "other";
    doc->sheet.components.push_back(other);
    doc->history.redo();
    const std::string renamed = add->placedUnits()[0].id;
    EXPECT_NE(renamed, "R3");
    ASSERT_NE(doc->sheet.findComponent(renamed), nullptr);
    doc->history.undo();
    ASSERT_NE(doc->sheet.findComponent("R3"), nullptr);
    EXPECT_EQ(doc->sheet.findComponent("R3")->value, "other");
    EXPECT_EQ(doc->sheet.findComponent(renamed), nullptr);
}

TEST(AddPlacedComponentsCommand, BuiltAppliedOnlyRecordsTheStep) {
    auto doc = makeSheet();
    PlacedComponent c = *doc->sheet.findComponent("R1");
    c.id = "R8";
    doc->sheet.components.push_back(c);
    const auto count = doc->sheet.components.size();
    doc->history.execute(std::make_shared<AddPlacedComponentsCommand>(doc->sheet, std::vector<PlacedComponent>{c}, true));
    EXPECT_EQ(doc->sheet.components.size(), count);
    doc->history.undo();
    EXPECT_EQ(doc->sheet.findComponent("R8"), nullptr);
}

TEST(DeleteCommand, UndoGivesTheComponentsTheirPlacesAndWiresTheirIds) {
    auto doc = makeSheet();
    const std::string before = sheetText(*doc);
    std::vector<PlacedComponent> gone = {*doc->sheet.findComponent("R2"), *doc->sheet.findComponent("R1"),
                                         *doc->sheet.findComponent("VIN")};
    doc->history.execute(std::make_shared<DeleteCommand>(doc->sheet, doc->wires, gone, doc->wires.wires));
    EXPECT_TRUE(doc->sheet.components.empty());
    EXPECT_TRUE(doc->wires.wires.empty());
    doc->history.undo();
    EXPECT_EQ(sheetText(*doc), before);
    EXPECT_EQ(doc->sheet.nextDesignator("R"), "R3");  // numbering rebuilt
}

TEST(DeleteCommand, UndoOfAWireAtTheTopOfTheIdRangeKeepsTheCounterInRange) {
    auto doc = makeSheet();
    const int32_t top = std::numeric_limits<int32_t>::max();
    doc->wires.wires.back().id = top;  // as a file may hold it
    doc->wires.makeIdsUnique();
    const std::string before = sheetText(*doc);
    doc->history.execute(std::make_shared<DeleteCommand>(doc->sheet, doc->wires, std::vector<PlacedComponent>{},
                                                         std::vector<Wire>{doc->wires.wires.back()}));
    doc->history.undo();
    EXPECT_EQ(sheetText(*doc), before);
    EXPECT_EQ(doc->wires.nextId, top);
    const int32_t fresh = doc->wires.add(Wire{});
    EXPECT_NE(fresh, top);
    EXPECT_EQ(doc->wires.find(top)->points.size(), 2u);
}

TEST(ChangeComponentIdCommand, RenameOntoATakenDesignatorChangesNothing) {
    auto doc = makeSheet();
    const std::string before = sheetText(*doc);
    doc->history.execute(
        std::make_shared<ChangeComponentIdCommand>(doc->sheet, doc->wires, doc->editor.selectedComponents, "R2", "R1"));
    EXPECT_EQ(sheetText(*doc), before);
    doc->history.undo();
    EXPECT_EQ(sheetText(*doc), before);
}

TEST(ChangeComponentIdCommand, UnitDesignatorTextLosesTheUnitLetter) {
    EXPECT_EQ(renamedDesignatorText("U7", "U7B", "U9B"), "U9");
    EXPECT_EQ(renamedDesignatorText("R2", "R2", "R9"), "R9");
    EXPECT_EQ(renamedDesignatorText("", "R2", "R9"), "");
    EXPECT_EQ(renamedDesignatorText("IN", "R2", "R9"), "R9");
}

TEST(RotateAttributeCommand, PinNumberIsNotTurnedAndIsReported) {
    auto doc = makeSheet();
    const std::string before = sheetText(*doc);
    ::testing::internal::CaptureStderr();
    auto cmd = std::make_shared<RotateAttributeCommand>(doc->sheet, "R1", "PinNumber", "1", 90.f);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[RotateCmd] Warning: Invalid attribute key or pin not found: PinNumber (Pin: 1)"),
              std::string::npos);
    EXPECT_FLOAT_EQ(cmd->oldRotation(), 0.f);
    doc->history.execute(cmd);
    EXPECT_EQ(sheetText(*doc), before);
}

TEST(MoveCommand, StoredWirePointsWinOverPinFollowing) {
    auto doc = makeSheet();
    std::vector<PointF> routed = {{-100, -100}, {-50, -50}};
    doc->history.execute(std::make_shared<MoveCommand>(
        doc->sheet, doc->wires, MoveCommand::Positions{{"R2", {200, 0}}},
        MoveCommand::WirePoints{{1, doc->wires.wires[0].points}}, MoveCommand::Positions{{"R2", {300, 100}}},
        MoveCommand::WirePoints{{1, routed}}));
    EXPECT_FLOAT_EQ(doc->wires.wires[0].points[1].x, -50.f);
}

// ---- wire commands ----

TEST(ModifyWireCommand, DeletedWireIsLeftAlone) {
    auto doc = makeSheet();
    auto cmd = std::make_shared<ModifyWireCommand>(doc->wires, 2, doc->wires.wires[1].points,
                                                   ModifyWireCommand::Attachments{},
                                                   std::vector<PointF>{{5, 5}, {6, 6}}, ModifyWireCommand::Attachments{});
    doc->wires.remove(2);
    const std::string before = sheetText(*doc);
    doc->history.execute(cmd);
    EXPECT_EQ(sheetText(*doc), before);
    doc->history.undo();
    EXPECT_EQ(sheetText(*doc), before);
}

TEST(AiRouteCommand, FirstExecuteChangesNothingUndoAndRedoSwitchStates) {
    auto doc = makeSheet();
    const std::vector<Wire> before = doc->wires.wires;
    std::vector<AIRouteUndo::ItemPlacement> placeBefore = {{"R2", 200, 0, 0}};
    // The router's result, already in place.
    doc->sheet.findComponent("R2")->x = 400;
    doc->sheet.findComponent("R2")->rotation = 90;
    Wire routed;
    routed.id = 7;
    routed.points = {{0, 0}, {0, 40}, {400, 40}};
    doc->wires.wires = {routed};
    std::vector<AIRouteUndo::ItemPlacement> placeAfter = {{"R2", 400, 0, 90}};
    const std::string routedState = sheetText(*doc);
    auto cmd = std::make_shared<AiRouteCommand>(doc->wires, doc->sheet, before, doc->wires.wires, placeBefore,
                                                placeAfter);
    doc->history.execute(cmd);
    EXPECT_EQ(sheetText(*doc), routedState);
    doc->history.undo();
    EXPECT_EQ(doc->wires.wires.size(), 2u);
    EXPECT_EQ(doc->wires.wires[0].id, 1);
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R2")->x, 200.f);
    EXPECT_FLOAT_EQ(doc->sheet.findComponent("R2")->rotation, 0.f);
    doc->history.redo();
    EXPECT_EQ(sheetText(*doc), routedState);
}

TEST(SchematicAutorouteEdit, OneUndoStepUnderTheToolOriginThatAlsoDeletesDrawings) {
    auto doc = makeSheet();
    const std::string before = sheetText(*doc);
    AIRouteUndo::Record record;
    record.wiresBefore = doc->wires.wires;
    Wire routed;
    routed.id = 9;
    routed.points = {{0, 0}, {10, 0}};
    doc->wires.wires = {routed};
    record.wiresAfter = doc->wires.wires;
    record.graphicsToDelete = {"1", "not-a-number"};
    applySchematicAutorouteEdit(*doc, record);
    ASSERT_EQ(doc->history.undoCount(), 1u);
    EXPECT_EQ(doc->history.undoList().back().origin.label, "schematic.autoroute");
    EXPECT_EQ(doc->history.undoList().back().origin.kind, CommandJournal::kTool);
    EXPECT_TRUE(doc->graphics.lines.empty());
    doc->history.undo();
    EXPECT_EQ(sheetText(*doc), before);

    // A board document is left alone; a record without drawings gives the
    // route command alone.
    PcbDocument board("board", true);
    applySchematicAutorouteEdit(board, record);
    EXPECT_EQ(board.history.undoCount(), 0u);
    record.graphicsToDelete.clear();
    applySchematicAutorouteEdit(*doc, record);
    auto composite = std::dynamic_pointer_cast<CompositeCommand>(doc->history.undoList().back().command);
    ASSERT_TRUE(composite);
    EXPECT_EQ(composite->size(), 1u);
}

TEST(SchematicAutorouteEdit, InstalledAsTheRouteUndoHandler) {
    installSchematicAutorouteUndo();
    auto doc = makeSheet();
    AIRouteUndo::Record record;
    record.wiresBefore = doc->wires.wires;
    record.wiresAfter = {};
    doc->wires.wires.clear();
    EXPECT_TRUE(AIRouteUndo::handle(*doc, record));
    EXPECT_EQ(doc->history.undoCount(), 1u);
    AIRouteUndo::setHandler({});
}

// ---- paste ----

TEST(PasteCommand, NewDesignatorsWiresFollowOnlyPastedPartsAndGroupIsCentred) {
    auto doc = makeSheet();
    // Copy R2 and the wire attached to R1 and R2: R1 was not copied.
    doc->editor.selectedComponents = {"R2"};
    doc->editor.selectedWires = {1};
    copySelection(doc->editor, doc->sheet, doc->wires, nullptr);
    auto paste = std::make_shared<PasteCommand>(doc->sheet, doc->wires, doc->editor.clipboardComponents,
                                                doc->editor.clipboardWires, PointF{1000, 500});
    doc->history.execute(paste);
    ASSERT_EQ(paste->pastedDesignators().size(), 1u);
    const std::string pasted = paste->pastedDesignators()[0];
    EXPECT_NE(pasted, "R2");
    const PlacedComponent& c = *doc->sheet.findComponent(pasted);
    EXPECT_EQ(c.designatorAttribute.content, pasted);
    const Wire& w = *doc->wires.find(paste->pastedWireIds()[0]);
    ASSERT_EQ(w.connections.size(), 1u);  // the R1 end lost its attachment
    EXPECT_EQ(w.connections.at(1).comp_id, pasted);
    // Box of R2's position and the wire's points, centred on the mouse.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : w.points) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    EXPECT_NEAR((minX + maxX) / 2, 1000.f, 1e-3);
}

TEST(PasteCommand, RedoReusesTheDesignatorsSoLaterStepsFindThem) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R1"};
    copySelection(doc->editor, doc->sheet, doc->wires, nullptr);
    auto paste = std::make_shared<PasteCommand>(doc->sheet, doc->wires, doc->editor.clipboardComponents,
                                                doc->editor.clipboardWires, PointF{0, 600});
    doc->history.execute(paste);
    const std::string pasted = paste->pastedDesignators()[0];
    doc->history.execute(std::make_shared<ChangeComponentValueCommand>(doc->sheet, pasted, "", "10k"));
    const std::string done = sheetText(*doc);
    doc->history.undo();
    doc->history.undo();
    doc->history.redo();
    doc->history.redo();
    EXPECT_EQ(paste->pastedDesignators()[0], pasted);
    EXPECT_EQ(doc->sheet.findComponent(pasted)->value, "10k");
    EXPECT_EQ(sheetText(*doc), done);
}

} // namespace
