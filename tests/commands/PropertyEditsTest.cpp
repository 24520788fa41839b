// The edits of the schematic Properties window: every field edit is one
// undo step that undo takes back, moved components drag their wire ends,
// taken designators are refused with a sentence, and linking a footprint
// file relinks only the components of that library symbol and writes the
// library file only where it may, all or nothing.
#include "CommandTestSupport.hpp"

#include "commands/schematic/PropertyEdits.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "support/LibraryTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using cmdtest::sheetText;

// R1 at (0, 0) and R2 at (200, 0) joined by a wire from R1 pin 2 to R2
// pin 1, one drawing line and one drawing text.
std::shared_ptr<SchematicDocument> makeSheet() {
    cmdtest::registerSymbols();
    static dvtest::TempDir dir;
    auto doc = std::make_shared<SchematicDocument>((dir / "props.schxml").string());
    doc->sheet.placeSymbol("R", 0, 0, "R1");
    doc->sheet.placeSymbol("R", 200, 0, "R2");
    const PlacedComponent& r1 = *doc->sheet.findComponent("R1");
    const PlacedComponent& r2 = *doc->sheet.findComponent("R2");
    Wire w;
    w.points = {r1.localToSheet({r1.pins[1].x, r1.pins[1].y}), r2.localToSheet({r2.pins[0].x, r2.pins[0].y})};
    w.connections[0] = WireConnection{"R1", "2", 0, 0};
    w.connections[1] = WireConnection{"R2", "1", 0, 0};
    doc->wires.add(w);
    GraphicItems::Line line;
    line.x1 = 1, line.y1 = 2, line.x2 = 3, line.y2 = 4;
    doc->graphics.addLine(line);
    GraphicItems::Text text;
    text.content = "note";
    doc->graphics.addText(text);
    return doc;
}

DrawingItemCopy editedItem(SchematicDocument& doc, int32_t id, const std::function<void(DrawingItemCopy&)>& edit) {
    DrawingItemCopy copy = *DrawingItemCopy::find(doc.graphics, id);
    edit(copy);
    return copy;
}

struct EditCase {
    const char* name;
    std::function<propedit::FieldEdit(SchematicDocument&)> make;
    std::function<void(SchematicDocument&)> checkAfter;
};

const EditCase kEditCases[] = {
    {"Designator",
     [](SchematicDocument& d) { return propedit::designatorEdit(d.sheet, d.wires, d.editor.selectedComponents, "R1", "R9"); },
     [](SchematicDocument& d) {
         ASSERT_NE(d.sheet.findComponent("R9"), nullptr);
         EXPECT_EQ(d.sheet.findComponent("R9")->designatorAttribute.content, "R9");
         EXPECT_EQ(d.wires.wires[0].connections.at(0).comp_id, "R9");
     }},
    {"Value", [](SchematicDocument& d) { return propedit::valueEdit(d.sheet, "R1", "4k7"); },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.findComponent("R1")->valueAttribute.content, "4k7"); }},
    {"Comment", [](SchematicDocument& d) { return propedit::commentEdit(d.sheet, "R1", "fit later"); },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.findComponent("R1")->comment, "fit later"); }},
    {"ExcludeFromPcb", [](SchematicDocument& d) { return propedit::excludeFromPcbEdit(d.sheet, "R1", true); },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.findComponent("R1")->parameters.at("ExcludeFromPCB"), "true"); }},
    {"Position", [](SchematicDocument& d) { return propedit::positionEdit(d.sheet, d.wires, "R1", 50.f, 30.f); },
     [](SchematicDocument& d) {
         EXPECT_EQ(d.sheet.findComponent("R1")->x, 50.f);
         EXPECT_EQ(d.sheet.findComponent("R1")->y, 30.f);
     }},
    {"Rotation", [](SchematicDocument& d) { return propedit::rotationEdit(d.sheet, d.wires, "R1", 90.f); },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.findComponent("R1")->rotation, 90.f); }},
    {"DesignatorTextHidden",
     [](SchematicDocument& d) { return propedit::attributeVisibilityEdit(d.sheet, "R1", "CompName", "", false); },
     [](SchematicDocument& d) { EXPECT_FALSE(d.sheet.findComponent("R1")->designatorAttribute.visible); }},
    {"PinNameHidden",
     [](SchematicDocument& d) { return propedit::attributeVisibilityEdit(d.sheet, "R1", "PinName", "2", false); },
     [](SchematicDocument& d) { EXPECT_FALSE(d.sheet.findComponent("R1")->pins[1].nameAttribute.visible); }},
    {"LineColourAndWidth",
     [](SchematicDocument& d) {
         return propedit::graphicItemEdit(d.graphics, editedItem(d, 1, [](DrawingItemCopy& c) {
                                              auto& l = std::get<GraphicItems::Line>(c.item);
                                              l.color = packColor(0, 255, 0, 255);
                                              l.thickness = 3.5f;
                                          }));
     },
     [](SchematicDocument& d) {
         EXPECT_EQ(d.graphics.lines.at(1).color, packColor(0, 255, 0, 255));
         EXPECT_EQ(d.graphics.lines.at(1).thickness, 3.5f);
     }},
    {"TextContentAndSize",
     [](SchematicDocument& d) {
         return propedit::graphicItemEdit(d.graphics, editedItem(d, 2, [](DrawingItemCopy& c) {
                                              auto& t = std::get<GraphicItems::Text>(c.item);
                                              t.content = "two\nlines";
                                              t.size = 20.f;
                                          }));
     },
     [](SchematicDocument& d) { EXPECT_EQ(d.graphics.texts.at(2).content, "two\nlines"); }},
    {"TitleBlock",
     [](SchematicDocument& d) {
         SheetSetup s = d.sheetSetup;
         s.title = "Power stage";
         s.sheet_num = "2";
         s.custom_width = 1500.f;
         return propedit::sheetSetupEdit(d.sheetSetup, s);
     },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheetSetup.title, "Power stage"); }},
    {"FootprintRepair", [](SchematicDocument& d) { return propedit::footprintRepairEdit(d.sheet, "R1", "Test:C0603"); },
     [](SchematicDocument& d) { EXPECT_EQ(d.sheet.findComponent("R1")->footprint, "Test:C0603"); }},
};

class PropertyEditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(PropertyEditTable, IsOneUndoStepThatUndoTakesBack) {
    const EditCase& c = GetParam();
    auto doc = makeSheet();
    const std::string before = sheetText(*doc);
    const propedit::FieldEdit edit = c.make(*doc);
    ASSERT_NE(edit.command, nullptr) << edit.message;
    EXPECT_TRUE(edit.message.empty());
    EXPECT_EQ(sheetText(*doc), before) << "building the edit must not change the sheet";

    const size_t steps = doc->history.undoCount();
    const std::string after = cmdtest::roundTrip(doc->history, edit.command, [&] { return sheetText(*doc); });
    EXPECT_NE(after, before);
    EXPECT_EQ(doc->history.undoCount(), steps + 1);
    c.checkAfter(*doc);

    // The same edit again is nothing to do.
    EXPECT_EQ(c.make(*doc).command, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Properties, PropertyEditTable, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyEdits, PositionAndRotationDragTheAttachedWireEnds) {
    auto doc = makeSheet();
    const Wire& wire = doc->wires.wires[0];
    const PointF farEnd = wire.points[1];
    auto pinOfR1 = [&] {
        const PlacedComponent& r1 = *doc->sheet.findComponent("R1");
        return r1.localToSheet({r1.pins[1].x, r1.pins[1].y});
    };
    const PointF start = wire.points[0];

    ASSERT_TRUE(propedit::run(doc->history, propedit::positionEdit(doc->sheet, doc->wires, "R1", 40.f, 60.f)));
    EXPECT_EQ(doc->wires.wires[0].points[0].x, pinOfR1().x);
    EXPECT_EQ(doc->wires.wires[0].points[0].y, pinOfR1().y);
    EXPECT_NE(doc->wires.wires[0].points[0].y, start.y);
    EXPECT_EQ(doc->wires.wires[0].points[1].x, farEnd.x);  // the other end stays on R2

    ASSERT_TRUE(propedit::run(doc->history, propedit::rotationEdit(doc->sheet, doc->wires, "R1", 90.f)));
    EXPECT_NEAR(doc->wires.wires[0].points[0].x, pinOfR1().x, 1e-4);
    EXPECT_NEAR(doc->wires.wires[0].points[0].y, pinOfR1().y, 1e-4);

    ASSERT_TRUE(doc->history.undo().ok);
    ASSERT_TRUE(doc->history.undo().ok);
    EXPECT_NEAR(doc->wires.wires[0].points[0].x, start.x, 1e-4);
    EXPECT_NEAR(doc->wires.wires[0].points[0].y, start.y, 1e-4);
}

TEST(PropertyEdits, ATakenDesignatorIsRefusedWithASentenceAndNothingChanges) {
    auto doc = makeSheet();
    doc->editor.selectedComponents = {"R1"};
    const std::string before = sheetText(*doc);
    const propedit::FieldEdit edit =
        propedit::designatorEdit(doc->sheet, doc->wires, doc->editor.selectedComponents, "R1", "R2");
    EXPECT_EQ(edit.command, nullptr);
    EXPECT_EQ(edit.message, "Designator 'R2' is already used by another component.");
    EXPECT_FALSE(propedit::run(doc->history, edit));
    EXPECT_EQ(sheetText(*doc), before);
    EXPECT_EQ(doc->history.undoCount(), 0u);
    EXPECT_EQ(doc->editor.selectedComponents, std::set<std::string>{"R1"});

    // An empty or unchanged text is no edit and no complaint.
    for (const char* text : {"", "R1"}) {
        const propedit::FieldEdit same =
            propedit::designatorEdit(doc->sheet, doc->wires, doc->editor.selectedComponents, "R1", text);
        EXPECT_EQ(same.command, nullptr);
        EXPECT_TRUE(same.message.empty()) << text;
    }
}

TEST(PropertyEdits, ExcludeFromPcbReadsOnlyTheExactTextTrue) {
    PlacedComponent c;
    struct Case {
        const char* stored;
        bool ticked;
    } cases[] = {{"true", true}, {"false", false}, {"TRUE", false}, {"yes", false}, {"", false}};
    EXPECT_FALSE(propedit::excludedFromPcb(c));
    for (const Case& k : cases) {
        c.parameters["ExcludeFromPCB"] = k.stored;
        EXPECT_EQ(propedit::excludedFromPcb(c), k.ticked) << k.stored;
    }
    // Unticking a property that held another text stores "false".
    auto doc = makeSheet();
    doc->sheet.findComponent("R1")->parameters["ExcludeFromPCB"] = "yes";
    ASSERT_TRUE(propedit::run(doc->history, propedit::excludeFromPcbEdit(doc->sheet, "R1", false)));
    EXPECT_EQ(doc->sheet.findComponent("R1")->parameters.at("ExcludeFromPCB"), "false");
    ASSERT_TRUE(doc->history.undo().ok);
    EXPECT_EQ(doc->sheet.findComponent("R1")->parameters.at("ExcludeFromPCB"), "yes");
}

TEST(PropertyEdits, BuffersShowTheComponentAgainAfterAnUndo) {
    auto doc = makeSheet();
    propedit::ComponentBuffers buffers;
    buffers.refresh(doc->sheet.findComponent("R1"));
    EXPECT_EQ(buffers.editedComponentId, "R1");
    EXPECT_EQ(buffers.valueEdits["R1"], "R");
    ASSERT_TRUE(propedit::run(doc->history, propedit::valueEdit(doc->sheet, "R1", "1k")));
    buffers.refresh(doc->sheet.findComponent("R1"));
    EXPECT_EQ(buffers.valueEdits["R1"], "1k");
    ASSERT_TRUE(doc->history.undo().ok);
    buffers.refresh(doc->sheet.findComponent("R1"));
    EXPECT_EQ(buffers.valueEdits["R1"], "R");
    buffers.refresh(nullptr);
    EXPECT_TRUE(buffers.editedComponentId.empty());
}

TEST(PropertyEdits, ShowingAFootprintNeverRewritesTheComponent) {
    cmdtest::registerFootprints();
    auto doc = makeSheet();
    PlacedComponent& r1 = *doc->sheet.findComponent("R1");

    r1.footprint.clear();  // the symbol "R" names Test:R0805
    propedit::FootprintView shown = propedit::resolveFootprint(KicadLibraryStore::instance(), r1, doc->path, true);
    EXPECT_EQ(shown.name, "Test:R0805");
    EXPECT_EQ(shown.shortName, "R0805");
    EXPECT_NE(shown.footprint, nullptr);
    EXPECT_TRUE(r1.footprint.empty());
    // Without the symbol's fallback (3-D tab) nothing is shown.
    EXPECT_TRUE(propedit::resolveFootprint(KicadLibraryStore::instance(), r1, doc->path, false).name.empty());

    r1.footprint = "Gone:Missing_Footprint_XYZ";
    shown = propedit::resolveFootprint(KicadLibraryStore::instance(), r1, doc->path, true);
    EXPECT_EQ(shown.footprint, nullptr);
    EXPECT_EQ(shown.repairName, "Test:R0805");
    EXPECT_EQ(r1.footprint, "Gone:Missing_Footprint_XYZ");
    EXPECT_EQ(doc->history.undoCount(), 0u);
}

TEST(PropertyEdits, ShortFootprintNamesDropTheLibraryPart) {
    struct Case {
        const char* name;
        const char* shortName;
    } cases[] = {{"Package_SO:SOIC-8", "SOIC-8"}, {"SOIC-8", "SOIC-8"}, {"a:b:c", "b:c"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(propedit::shortFootprintName(c.name), c.shortName) << c.name;
}

// ---- linking a footprint file ----

std::string symbolText(const std::string& name, const std::string& footprint) {
    return "  (symbol \"" + name + "\" (in_bom yes) (on_board yes)\n" +
           "    (property \"Reference\" \"R\" (at 0 0 0) (effects (font (size 1.27 1.27))))\n" +
           "    (property \"Value\" \"" + name + "\" (at 0 0 0) (effects (font (size 1.27 1.27))))\n" +
           "    (property \"Footprint\" \"" + footprint + "\" (at 0 0 0) (effects (font (size 1.27 1.27)) hide))\n" +
           "    (symbol \"" + name + "_1_1\" (pin passive line (at 0 3.81 270) (length 1.27) (name \"~\") (number \"1\")))\n" +
           "  )\n";
}

std::string libraryText() {
    return "(kicad_symbol_lib (version 20231120) (generator \"test\")\n" + symbolText("RES", "Old:R") +
           symbolText("CAP", "Old:C") + ")\n";
}

const char* kFootprintText =
    "(footprint \"R_0603\" (layer \"F.Cu\")\n"
    "  (pad \"1\" smd rect (at -0.8 0) (size 0.8 0.9) (layers \"F.Cu\"))\n"
    "  (pad \"2\" smd rect (at 0.8 0) (size 0.8 0.9) (layers \"F.Cu\"))\n)\n";

// An isolated store with a user library folder holding Mine.kicad_sym (RES
// and CAP) and a sheet with RES parts R1, R2 (values 10k) and a CAP part C1
// whose value is also 10k.
class LinkFootprint : public ::testing::Test {
protected:
    dvtest::TempDir dir;
    fs::path userFolder = dir / "userlib";
    fs::path library = userFolder / "Mine.kicad_sym";
    fs::path footprint = dir / "parts" / "Resistor_SMD.pretty" / "R_0603.kicad_mod";
    KicadLibraryStore store{KicadLibraryStore::isolated(dir / "data")};
    SchematicSheet sheet{store};
    CommandHistory history;

    void SetUp() override {
        fs::create_directories(dir / "data");
        fs::create_directories(footprint.parent_path());
        dvtest::writeFile(footprint, kFootprintText);
        dvtest::writeFile(library, libraryText());
        store.scanFolder(userFolder.string());
        ASSERT_NE(store.findSymbol("RES"), nullptr);
        place("RES", "R1", "10k", "Old:R");
        place("RES", "R2", "10k", "Old:R");
        place("CAP", "C1", "10k", "Old:C");
    }
    void place(const std::string& symbol, const std::string& designator, const std::string& value,
               const std::string& fp) {
        ASSERT_TRUE(sheet.placeSymbol(symbol, 0, 0, designator).has_value());
        PlacedComponent* c = sheet.findComponent(designator);
        ASSERT_NE(c, nullptr);
        c->value = value;
        c->footprint = fp;
    }
    std::string footprintOf(const std::string& d) { return sheet.findComponent(d)->footprint; }
};

TEST_F(LinkFootprint, AsksNamingTheFileAndRelinksOnlyThatSymbolsComponentsInOneStep) {
    const propedit::FootprintLinkPlan plan =
        propedit::planFootprintLink(store, sheet, *sheet.findComponent("R1"), footprint.string());
    EXPECT_TRUE(plan.writeLibrary) << plan.noWriteReason;
    EXPECT_EQ(plan.symbolName, "RES");
    EXPECT_EQ(fs::weakly_canonical(plan.libraryFile), fs::weakly_canonical(library));
    EXPECT_EQ(plan.designators, (std::vector<std::string>{"R1", "R2"}));  // not C1, though its value is 10k
    EXPECT_NE(plan.question.find(plan.libraryFile), std::string::npos) << plan.question;
    EXPECT_NE(plan.question.find("R1, R2"), std::string::npos) << plan.question;
    EXPECT_EQ(dvtest::readFile(library), libraryText()) << "planning must not write";

    const propedit::FootprintLinkResult result = propedit::applyFootprintLink(store, &sheet, &history, plan);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(footprintOf("R1"), "R_0603");
    EXPECT_EQ(footprintOf("R2"), "R_0603");
    EXPECT_EQ(footprintOf("C1"), "Old:C");
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_NE(dvtest::readFile(library).find("\"Resistor_SMD:R_0603\""), std::string::npos);
    EXPECT_NE(dvtest::readFile(library).find("\"Old:C\""), std::string::npos);
    EXPECT_EQ(store.findSymbol("RES")->footprint, "Resistor_SMD:R_0603");

    ASSERT_TRUE(history.undo().ok);
    EXPECT_EQ(footprintOf("R1"), "Old:R");
    EXPECT_EQ(footprintOf("R2"), "Old:R");
}

TEST_F(LinkFootprint, AFailedWriteChangesNothingAndSaysSo) {
    // The atomic write's temporary file cannot be made where a folder holds its name.
    fs::create_directories(library.string() + ".dv-tmp");
    const propedit::FootprintLinkPlan plan =
        propedit::planFootprintLink(store, sheet, *sheet.findComponent("R2"), footprint.string());
    ASSERT_TRUE(plan.writeLibrary);
    const propedit::FootprintLinkResult result = propedit::applyFootprintLink(store, &sheet, &history, plan);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.level, 3);
    EXPECT_NE(result.message.find(plan.libraryFile), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("nothing was changed"), std::string::npos) << result.message;
    EXPECT_EQ(dvtest::readFile(library), libraryText());
    EXPECT_EQ(footprintOf("R1"), "Old:R");
    EXPECT_EQ(footprintOf("R2"), "Old:R");
    EXPECT_EQ(history.undoCount(), 0u);
    EXPECT_EQ(store.findSymbol("RES")->footprint, "Old:R");
}

TEST_F(LinkFootprint, ALibraryOutsideTheUserAndProjectFoldersIsNeverWritten) {
    const fs::path elsewhere = dir / "elsewhere" / "Other.kicad_sym";
    const std::string text = "(kicad_symbol_lib (version 20231120) (generator \"test\")\n" +
                             symbolText("IND", "Old:L") + ")\n";
    dvtest::writeFile(elsewhere, text);
    ASSERT_TRUE(store.loadSymbolLibrary(elsewhere.string()));
    place("IND", "L1", "10u", "Old:L");

    const propedit::FootprintLinkPlan plan =
        propedit::planFootprintLink(store, sheet, *sheet.findComponent("L1"), footprint.string());
    EXPECT_FALSE(plan.writeLibrary);
    EXPECT_NE(plan.noWriteReason.find("not in a user or project library folder"), std::string::npos);
    EXPECT_NE(plan.question.find("will not be changed"), std::string::npos) << plan.question;
    const propedit::FootprintLinkResult result = propedit::applyFootprintLink(store, &sheet, &history, plan);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(dvtest::readFile(elsewhere), text);
    EXPECT_EQ(footprintOf("L1"), "R_0603");
    EXPECT_EQ(footprintOf("R1"), "Old:R");
    EXPECT_EQ(history.undoCount(), 1u);
}

TEST_F(LinkFootprint, TheLibraryPreviewRelinksThePlacedComponentsOfItsSymbol) {
    const propedit::FootprintLinkPlan plan =
        propedit::planFootprintLinkForSymbol(store, &sheet, "CAP", footprint.string());
    EXPECT_EQ(plan.designators, std::vector<std::string>{"C1"});
    ASSERT_TRUE(propedit::applyFootprintLink(store, &sheet, &history, plan).ok);
    EXPECT_EQ(footprintOf("C1"), "R_0603");
    EXPECT_EQ(footprintOf("R1"), "Old:R");
}

TEST(LinkFootprintInstalled, KicadsOwnLibrariesAreNeverWritten) {
    const fs::path device = "/usr/share/kicad/symbols/Device.kicad_sym";
    if (!fs::exists(device)) GTEST_SKIP() << "KiCad's symbol libraries are not installed";
    dvtest::TempDir dir;
    fs::create_directories(dir / "data");
    KicadLibraryStore store(KicadLibraryStore::isolated(dir / "data"));
    ASSERT_TRUE(store.loadSymbolLibrary(device.string()));
    SchematicSheet sheet(store);
    ASSERT_TRUE(sheet.placeSymbol("R", 0, 0, "R1").has_value());
    const auto stamp = fs::last_write_time(device);

    const propedit::FootprintLinkPlan plan =
        propedit::planFootprintLink(store, sheet, *sheet.findComponent("R1"), (dir / "X.kicad_mod").string());
    EXPECT_EQ(plan.symbolName, "R");
    EXPECT_FALSE(plan.writeLibrary);
    EXPECT_FALSE(propedit::isWritableLibraryFile(store, device.string()));
    EXPECT_EQ(plan.designators, std::vector<std::string>{"R1"});
    EXPECT_EQ(fs::last_write_time(device), stamp);
}

} // namespace
