// "Update PCB from schematic" on a small project: a root sheet with R1, a
// net label VIN and a sheet symbol S1 whose pin SDA leads to a child sheet
// with C1 and the labels SDA and VIN. Also the net merge, the footprint name
// rules and the board-side snapshot and undo step.
#include "CommandTestSupport.hpp"

#include "account/UserConfig.hpp"
#include "commands/pcb/SchematicSync.hpp"
#include "commands/schematic/ComponentQueries.hpp"
#include "commands/update/NetMerge.hpp"
#include "commands/update/UpdatePcbFromSchematic.hpp"
#include "documents/DocumentKinds.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "schematic/SchematicDocumentKind.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

void connect(SchematicDocument& d, const std::string& a, int pinA, const std::string& b, int pinB) {
    const PlacedComponent& ca = *d.sheet.findComponent(a);
    const PlacedComponent& cb = *d.sheet.findComponent(b);
    Wire w;
    w.points = {ca.localToSheet({ca.pins[pinA].x, ca.pins[pinA].y}), cb.localToSheet({cb.pins[pinB].x, cb.pins[pinB].y})};
    w.connections[0] = WireConnection{a, ca.pins[pinA].number};
    w.connections[1] = WireConnection{b, cb.pins[pinB].number};
    d.wires.add(w);
}

PlacedComponent sheetSymbol(const std::string& id, const std::string& file, float x) {
    PlacedComponent s;
    s.id = id;
    s.name = "HierarchicalSheet";
    s.type = "HierarchicalSheet";
    s.value = file;
    s.designatorAttribute.content = id;
    s.x = x;
    ComponentPin p;
    p.number = "1";
    p.name = "SDA";
    s.pins.push_back(p);
    return s;
}

class UpdatePcbTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("DRAVOLENT_LIBRARY_CACHE", (tmp.path() / "cache").c_str(), 1);
        setenv("DV_NO_NATIVE_DIALOGS", "1", 1);
        cmdtest::registerSymbols();
        cmdtest::registerFootprints();
        registerSchematicDocumentKind();
        DocumentNotices::setSink([this](const std::string& m, int l) { notices.push_back({m, l}); });
        DocumentNotices::setToastSink(
            [this](int k, const std::string& t, const std::string& x) { toasts.push_back({t + "|" + x, k}); });
        ProjectManager::instance().clear();
        ProjectManager::instance().changeListener = {};
        UserConfig::instance().lastSaveDir.clear();
        folder = tmp.path() / "proj";
        fs::create_directories(folder / "lib");
    }
    void TearDown() override {
        ProjectManager::instance().clear();
        DocumentNotices::setSink({});
        DocumentNotices::setToastSink({});
        DocumentKinds::clearMakers();
    }

    // Writes the two sheets (and `extraResistors` more parts on the root)
    // and a project that lists them; `board` adds a PCB entry with its root.
    void writeProject(bool withBoard, int extraResistors = 0, const std::string& recordedRoot = "root.schxml") {
        SchematicDocument root((folder / "root.schxml").string());
        root.sheet.placeSymbol("R", 0, 0, "R1");
        root.sheet.findComponent("R1")->footprint = "Test:R0805";
        root.sheet.findComponent("R1")->value = "10k";
        root.sheet.placeSymbol("NetLabel", -100, 0, "VIN");
        root.sheet.components.push_back(sheetSymbol("S1", "child.schxml", 300));
        connect(root, "R1", 0, "VIN", 0);
        connect(root, "R1", 1, "S1", 0);
        for (int i = 0; i < extraResistors; ++i) {
            const std::string id = "R" + std::to_string(10 + i);
            root.sheet.placeSymbol("R", 0, 300.f + 100.f * i, id);
            root.sheet.findComponent(id)->footprint = "Test:R0805";
        }
        ASSERT_TRUE(root.save());

        SchematicDocument child((folder / "child.schxml").string());
        child.sheet.placeSymbol("R", 0, 0, "C1");
        child.sheet.findComponent("C1")->footprint = "Test:C0603";
        child.sheet.placeSymbol("NetLabel", -100, 0, "SDA");
        child.sheet.placeSymbol("NetLabel", 100, 0, "VIN");
        connect(child, "C1", 0, "SDA", 0);
        connect(child, "C1", 1, "VIN", 0);
        ASSERT_TRUE(child.save());

        std::string pcbs;
        if (withBoard) pcbs = "<PCBs><File root=\"" + recordedRoot + "\">proj.pcbxml</File></PCBs>";
        dvtest::writeFile(folder / "proj.prjxml",
                          "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib"
                          "</LibFolder></Settings><Schematics><File>root.schxml</File><File>child.schxml</File>"
                          "</Schematics>" +
                              pcbs + "</DravolentProject>\n");
        ASSERT_TRUE(ProjectManager::instance().loadProject((folder / "proj.prjxml").string()));
    }

    std::shared_ptr<PcbDocument> board() {
        int i = documents.indexOfPath(boardPath());
        return i < 0 ? nullptr : std::dynamic_pointer_cast<PcbDocument>(documents.documents[static_cast<size_t>(i)]);
    }
    std::string boardPath() const { return (folder / "proj.pcbxml").string(); }
    bool noticed(const std::string& part) const {
        return std::any_of(notices.begin(), notices.end(),
                           [&](const auto& n) { return n.first.find(part) != std::string::npos; });
    }
    bool toasted(const std::string& part) const {
        return std::any_of(toasts.begin(), toasts.end(),
                           [&](const auto& n) { return n.first.find(part) != std::string::npos; });
    }

    dvtest::TempDir tmp;
    fs::path folder;
    DocumentManager documents;
    std::vector<std::pair<std::string, int>> notices, toasts;
};

TEST_F(UpdatePcbTest, NewBoardGetsBothSheetsFootprintsAndMergedNetsAsOneUndoStep) {
    writeProject(false);
    updatePcbFromSchematic(documents, "");
    auto b = board();
    ASSERT_TRUE(b);
    EXPECT_TRUE(fs::exists(boardPath()));
    EXPECT_EQ(ProjectManager::instance().rootSchematicOfPcb(boardPath()), (folder / "root.schxml").string());
    EXPECT_EQ(documents.takeConversionSuccess(), "PCB Created/Updated and Saved Successfully!");
    ASSERT_NE(b->footprints.find("R1"), nullptr);
    ASSERT_NE(b->footprints.find("C1"), nullptr);
    EXPECT_EQ(b->footprints.find("R1")->value, "10k");
    // Two to place: two columns, in component-list order.
    EXPECT_EQ((Vec2f{b->footprints.find("R1")->x, b->footprints.find("R1")->y}), (Vec2f{0, 0}));
    EXPECT_EQ((Vec2f{b->footprints.find("C1")->x, b->footprints.find("C1")->y}), (Vec2f{200, 0}));
    // VIN on both sheets is one net; the sheet pin joins R1's pad 2 to SDA.
    cmdtest::settleConnectivity(*b);
    EXPECT_EQ(b->connectivity.padNet("R1", "1"), "VIN");
    EXPECT_EQ(b->connectivity.padNet("C1", "2"), "VIN");
    EXPECT_EQ(b->connectivity.padNet("R1", "2"), "SDA");
    EXPECT_EQ(b->connectivity.padNet("C1", "1"), "SDA");
    EXPECT_EQ(b->footprints.find("C1")->pads[1].net, "VIN");
    ASSERT_EQ(b->history.undoCount(), 1u);
    EXPECT_EQ(CommandJournal::journalName(*b->history.undoList().back().command), "Update PCB from schematic");

    const std::string updated = cmdtest::boardText(*b);
    b->history.undo();
    EXPECT_EQ(b->footprints.find("R1"), nullptr);
    EXPECT_TRUE(b->footprints.footprints.empty());
    b->history.redo();
    EXPECT_EQ(cmdtest::boardText(*b), updated);
    cmdtest::settleConnectivity(*b);
}

TEST_F(UpdatePcbTest, SecondRunRecordsNothingButSavesAndKeepsMovedParts) {
    writeProject(true);
    updatePcbFromSchematic(documents, "");
    auto b = board();
    ASSERT_TRUE(b);
    cmdtest::settleConnectivity(*b);
    b->footprints.find("R1")->x = 777;  // placed by hand
    documents.takeConversionSuccess();
    updatePcbFromSchematic(documents, "");
    cmdtest::settleConnectivity(*b);
    EXPECT_EQ(b->history.undoCount(), 1u);
    // Nothing changed: the person is told the board was already in step (and
    // saved), not that it was updated.
    const std::string said = documents.takeConversionSuccess();
    EXPECT_NE(said.find("proj.pcbxml was already in step with the schematic"), std::string::npos) << said;
    EXPECT_NE(said.find("saved"), std::string::npos) << said;
    EXPECT_EQ(said.find("Updated"), std::string::npos) << said;
    EXPECT_TRUE(documents.takeConversionError().empty());
    EXPECT_FALSE(b->modified);
    EXPECT_FLOAT_EQ(b->footprints.find("R1")->x, 777.f);
}

TEST_F(UpdatePcbTest, FootprintWhoseReplacementCannotBePlacedIsKept) {
    writeProject(true);
    updatePcbFromSchematic(documents, "");
    auto b = board();
    ASSERT_TRUE(b);
    cmdtest::settleConnectivity(*b);
    b->footprints.find("R1")->x = 500;
    b->footprints.find("R1")->rotation = 90;
    // The schematic now names a footprint that no library holds, and C1's
    // footprint is another existing one.
    SchematicDocument root((folder / "root.schxml").string());
    ASSERT_TRUE(root.load());
    root.sheet.findComponent("R1")->footprint = "Gone:Missing";
    root.sheet.findComponent("R1")->name = "Custom";  // no symbol to repair it from
    root.sheet.findComponent("R1")->type = "Custom";
    ASSERT_TRUE(root.save());
    SchematicDocument child((folder / "child.schxml").string());
    ASSERT_TRUE(child.load());
    child.sheet.findComponent("C1")->footprint = "Test:R0805";
    ASSERT_TRUE(child.save());
    b->footprints.find("C1")->x = 640;
    b->footprints.find("C1")->rotation = 180;

    updatePcbFromSchematic(documents, "");
    cmdtest::settleConnectivity(*b);
    ASSERT_NE(b->footprints.find("R1"), nullptr);
    EXPECT_EQ(b->footprints.find("R1")->libName, "Test:R0805");
    EXPECT_FLOAT_EQ(b->footprints.find("R1")->x, 500.f);
    EXPECT_TRUE(noticed("kept the board footprints of R1"));
    EXPECT_TRUE(noticed("[Files Not Found (Skipped)]\nR1 (Missing)"));
    // C1 is replaced in place.
    EXPECT_EQ(b->footprints.find("C1")->libName, "Test:R0805");
    EXPECT_FLOAT_EQ(b->footprints.find("C1")->x, 640.f);
    EXPECT_FLOAT_EQ(b->footprints.find("C1")->rotation, 180.f);
}

TEST_F(UpdatePcbTest, DeletedComponentLeavesTheBoardButHandMadeFootprintsStay) {
    writeProject(true, 2);
    updatePcbFromSchematic(documents, "");
    auto b = board();
    ASSERT_TRUE(b);
    cmdtest::settleConnectivity(*b);
    PlacedFootprint logo;
    logo.name = "LOGO1";
    b->footprints.put(logo);
    SchematicDocument root((folder / "root.schxml").string());
    ASSERT_TRUE(root.load());
    root.sheet.removeComponent("R11");
    ASSERT_TRUE(root.save());
    updatePcbFromSchematic(documents, "");
    cmdtest::settleConnectivity(*b);
    EXPECT_EQ(b->footprints.find("R11"), nullptr);
    EXPECT_NE(b->footprints.find("R10"), nullptr);
    EXPECT_NE(b->footprints.find("LOGO1"), nullptr);
}

TEST_F(UpdatePcbTest, FivePartsLandOnAThreeColumnGrid) {
    writeProject(false, 3);  // R1, R10, R11, R12 on the root, C1 below
    updatePcbFromSchematic(documents, "");
    auto b = board();
    ASSERT_TRUE(b);
    cmdtest::settleConnectivity(*b);
    const std::vector<std::pair<std::string, Vec2f>> expected = {
        {"R1", {0, 0}}, {"R10", {200, 0}}, {"R11", {400, 0}}, {"R12", {0, 200}}, {"C1", {200, 200}}};
    for (const auto& [name, at] : expected) {
        ASSERT_NE(b->footprints.find(name), nullptr) << name;
        EXPECT_EQ((Vec2f{b->footprints.find(name)->x, b->footprints.find(name)->y}), at) << name;
    }
}

TEST_F(UpdatePcbTest, OpenSheetsAreNotSavedBehindThePersonsBack) {
    writeProject(true);
    // The root is open and edited: its footprint is repaired from the symbol.
    auto root = std::make_shared<SchematicDocument>((folder / "root.schxml").string());
    ASSERT_TRUE(root->load());
    root->sheet.findComponent("R1")->footprint.clear();
    root->sheet.findComponent("R1")->value = "R";  // the symbol names Test:R0805
    root->setModified(true);
    documents.addDocument(root);
    const std::string onDisk = dvtest::readFile(folder / "root.schxml");
    updatePcbFromSchematic(documents, boardPath());
    EXPECT_EQ(dvtest::readFile(folder / "root.schxml"), onDisk);
    EXPECT_TRUE(root->modified);
    EXPECT_EQ(root->sheet.findComponent("R1")->footprint, "Test:R0805");
    EXPECT_TRUE(noticed("Footprints filled in from their symbols on root.schxml: not saved"));
    auto b = board();
    ASSERT_TRUE(b);
    EXPECT_NE(b->footprints.find("R1"), nullptr);
    cmdtest::settleConnectivity(*b);
}

TEST_F(UpdatePcbTest, RecordedSubSheetRootIsCorrectedAndMissingRootStops) {
    writeProject(true, 0, "child.schxml");
    PcbUpdateContext ctx;
    ASSERT_TRUE(chooseBoardAndRoot(documents, boardPath(), ctx));
    EXPECT_EQ(ctx.root, (folder / "root.schxml").string());
    EXPECT_TRUE(toasted("Root schematic corrected|child.schxml is a sub-sheet of another schematic"));

    ProjectManager::instance().setRootSchematicOfPcb(boardPath(), "");
    PcbUpdateContext none;
    EXPECT_FALSE(chooseBoardAndRoot(documents, boardPath(), none));
    EXPECT_TRUE(toasted("Warning|No Root Schematic mapped for this PCB."));
}

TEST_F(UpdatePcbTest, DuplicateDesignatorAcrossSheetsIsReported) {
    writeProject(true);
    SchematicDocument child((folder / "child.schxml").string());
    ASSERT_TRUE(child.load());
    child.sheet.findComponent("C1")->id = "R1";
    child.sheet.components[0].designatorAttribute.content = "R1";
    ASSERT_TRUE(child.save());
    PcbUpdateContext ctx;
    ASSERT_TRUE(chooseBoardAndRoot(documents, "", ctx));
    ASSERT_TRUE(collectSheets(documents, ctx));
    resolveComponents(ctx);
    EXPECT_TRUE(noticed("[Warning] Duplicate designator 'R1' found across schematics. Sheet 1 vs Sheet 0"));
}

// ---- rules ----

TEST(UpdatePcbRules, FootprintNamesAndColumns) {
    EXPECT_EQ(footprintBaseName("Lib:SOIC-8_TopExtracted"), "SOIC-8");
    EXPECT_EQ(footprintBaseName("SOIC-8_BottomExtracted"), "SOIC-8");
    EXPECT_EQ(footprintBaseName("_TopExtracted"), "_TopExtracted");
    EXPECT_TRUE(footprintNamesMatch("A:R0805", "B:R0805"));
    EXPECT_TRUE(footprintNamesMatch("R0805_TopExtracted", "Lib:R0805"));
    EXPECT_TRUE(footprintNamesMatch("", ""));
    EXPECT_FALSE(footprintNamesMatch("", "R0805"));
    EXPECT_FALSE(footprintNamesMatch("r0805", "R0805"));
    EXPECT_EQ(placementColumns(0), 1);
    EXPECT_EQ(placementColumns(1), 1);
    EXPECT_EQ(placementColumns(4), 2);
    EXPECT_EQ(placementColumns(5), 3);
}

TEST(UpdatePcbRules, ExcludedItems) {
    PlacedComponent c;
    c.id = "R1";
    EXPECT_FALSE(isExcludedFromPcb(c));
    for (const char* t : {"NetLabel", "Power", "HierarchicalSheet", "GraphicBox", "NoConnect"}) {
        c.type = t;
        EXPECT_TRUE(isExcludedFromPcb(c)) << t;
    }
    c.type = "Standard";
    c.id = "#PWR01";
    EXPECT_TRUE(isExcludedFromPcb(c));
    c.id = "#FLG2";
    EXPECT_TRUE(isExcludedFromPcb(c));
    c.id = "#PW";
    EXPECT_FALSE(isExcludedFromPcb(c));
    c.parameters["ExcludeFromPCB"] = "True";
    EXPECT_FALSE(isExcludedFromPcb(c));
    c.parameters["ExcludeFromPCB"] = "true";
    EXPECT_TRUE(isExcludedFromPcb(c));
}

TEST(NetMerge, UserNamesWinAndBracketListsGiveSeveralPads) {
    UnionFindMap parents{{"a", "b"}, {"b", "c"}, {"c", "c"}};
    EXPECT_EQ(unionFindRoot(parents, "a"), "c");
    EXPECT_EQ(unionFindRoot(parents, "zz"), "zz");

    cmdtest::registerSymbols();
    auto doc = std::make_shared<SchematicDocument>("unused.schxml");
    doc->sheet.placeSymbol("R", 0, 0, "R1");
    doc->sheet.findComponent("R1")->footprint = "Test:R0805";
    doc->sheet.placeSymbol("R", 0, 100, "R2");
    doc->sheet.findComponent("R2")->footprint.clear();  // no footprint: not on the board
    SchematicNet automatic;
    automatic.name = "Net-(R1-Pad1)";
    automatic.pins = {{"R1", "[1, 2]"}, {"R2", "1"}};
    automatic.aliases = {"CLK"};
    doc->nets.nets[automatic.name] = automatic;
    SchematicNet lonely;
    lonely.name = "ONLY_R2";
    lonely.pins = {{"R2", "2"}};
    doc->nets.nets[lonely.name] = lonely;
    auto nets = mergeSheetNets({doc});
    ASSERT_EQ(nets.size(), 1u);
    EXPECT_EQ(nets[0].name, "CLK");
    EXPECT_EQ(nets[0].members, (std::set<std::pair<std::string, std::string>>{{"R1", "1"}, {"R1", "2"}}));
}

TEST(SchematicSync, ZoneFollowsTheNameMostOfItsPadsTookAndUnchangedUpdateRecordsNothing) {
    cmdtest::registerFootprints();
    PcbDocument b("board", true);
    b.footprints.placeFromLibrary("Test:R0805", "R1", {0, 0});
    b.footprints.placeFromLibrary("Test:R0805", "R2", {200, 0});
    for (auto& [n, fp] : b.footprints.footprints)
        for (auto& pad : fp.pads) pad.net = "OLD";
    PcbZone z;
    z.id = 1;
    z.net = "OLD";
    b.zones.zones.push_back(z);
    PcbZone keep;
    keep.id = 2;
    keep.net = "GND";
    b.zones.zones.push_back(keep);
    BoardSyncSnapshot before = captureSyncSnapshot(b);
    applySchematicNetsToBoard(b, {{"NEW", {{"R1", "1"}, {"R1", "2"}, {"R2", "1"}}},
                                  {"OTHER", {{"R2", "2"}}},
                                  {"GND", {{"X", "1"}}}});
    EXPECT_EQ(b.zones.zones[0].net, "NEW");
    EXPECT_EQ(b.zones.zones[1].net, "GND");
    EXPECT_EQ(b.footprints.find("R2")->pads[1].net, "OTHER");
    ASSERT_TRUE(recordSchematicSync(b, before));
    auto cmd = std::dynamic_pointer_cast<SchematicSyncCommand>(b.history.undoList().back().command);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->changedNets(), (std::vector<std::string>{"GND", "NEW", "OTHER"}));
    b.history.undo();
    EXPECT_EQ(b.zones.zones[0].net, "OLD");
    EXPECT_EQ(b.footprints.find("R1")->pads[0].net, "OLD");
    b.history.redo();
    EXPECT_EQ(b.zones.zones[0].net, "NEW");
    b.connectivity.waitForRebuild();
    b.connectivity.pollRebuild();
    EXPECT_FALSE(recordSchematicSync(b, captureSyncSnapshot(b)));
}

} // namespace
