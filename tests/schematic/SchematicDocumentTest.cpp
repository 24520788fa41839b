#include "schematic/ProjectLibrary.hpp"
#include "schematic/SchematicDocument.hpp"

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct DocumentTest : ::testing::Test {
    dvtest::TempDir dir;
    void SetUp() override {
        resetProjectLibraryHooks();
        Notifications::instance().clear();
    }
};

TEST_F(DocumentTest, ConstructionAndKind) {
    SchematicDocument doc((dir / "Board.SIMXML").string());
    EXPECT_TRUE(doc.isSimulation());
    EXPECT_EQ(doc.documentType(), 1);
    EXPECT_EQ(doc.displayName, "Board.SIMXML");
    EXPECT_FALSE(SchematicDocument("board.simxml.bak").isSimulation());
    SchematicDocument untitled("Untitled-SCH-1", SchematicDocument::Untitled{});
    EXPECT_TRUE(untitled.untitled);
    EXPECT_TRUE(untitled.path.empty());
    EXPECT_FALSE(untitled.isSimulation());
    EXPECT_TRUE(untitled.nets.netsDirty);
    EXPECT_EQ(untitled.canvasWindowState, (std::array<int32_t, 3>{4, 0, -1}));
    EXPECT_EQ(untitled.commandHistory(), &untitled.history);
    EXPECT_EQ(untitled.history.owner(), &untitled);
    EXPECT_EQ(untitled.sheet.libraryStore, &KicadLibraryStore::instance());
    auto shared = SchematicDocument::create((dir / "x.schxml").string());
    EXPECT_EQ(shared->displayName, "x.schxml");
}

TEST_F(DocumentTest, LoadReadsTheFileAndClearsTheFlags) {
    SchematicDocument untitled("Untitled-SCH-2", SchematicDocument::Untitled{});
    EXPECT_FALSE(untitled.load());
    EXPECT_TRUE(Notifications::instance().entries().empty());  // the reader was not reached

    SchematicDocument doc(dvtest::fixture("schematic/divider.schxml").string());
    doc.modified = true;
    const auto before = doc.changeCount;
    ASSERT_TRUE(doc.load());
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.changeCount, before + 1);
    EXPECT_EQ(doc.sheet.components.size(), 8u);
    doc.rebuildNets();
    EXPECT_EQ(doc.nets.netOfPin("R1", "1"), "VCC");

    SchematicDocument missing((dir / "none.schxml").string());
    EXPECT_FALSE(missing.load());
}

TEST_F(DocumentTest, AGoodSaveDropsTheRecoveryCopiesAndAFailedOneKeepsThem) {
    const fs::path p = dir / "a.schxml";
    SchematicDocument doc(p.string());
    doc.sheet.placeSymbol("NetLabel", 0, 0, "VBUS");
    dvtest::writeFile(dir / "a.schxml.autosave", "copy");
    dvtest::writeFile(dir / "older.autosave", "copy");
    doc.recoveryPath = (dir / "older.autosave").string();
    doc.recoveryChangeCount = 3;
    doc.setModified(true);
    ASSERT_TRUE(doc.save());
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(fs::exists(dir / "a.schxml.autosave"));
    EXPECT_FALSE(fs::exists(dir / "older.autosave"));
    EXPECT_EQ(doc.recoveryChangeCount, 0u);
    EXPECT_TRUE(doc.recoveryPath.empty());

    SchematicDocument bad((dir / "nofolder" / "sub" / "b.schxml").string());
    dvtest::writeFile(dir / "nofolder", "a file where a folder should be");
    dvtest::writeFile(dir / "keep.autosave", "copy");
    bad.recoveryPath = (dir / "keep.autosave").string();
    bad.recoveryChangeCount = 5;
    bad.setModified(true);
    const auto count = bad.changeCount;
    EXPECT_FALSE(bad.save());
    EXPECT_TRUE(bad.modified);
    EXPECT_EQ(bad.changeCount, count);
    EXPECT_TRUE(fs::exists(dir / "keep.autosave"));
    EXPECT_EQ(bad.recoveryChangeCount, 5u);
}

TEST_F(DocumentTest, SaveAsTakesTheNewPathEvenWhenTheSaveFails) {
    SchematicDocument doc("Untitled-SCH-3", SchematicDocument::Untitled{});
    dvtest::writeFile(dir / "blocker", "x");
    const std::string target = (dir / "blocker" / "new.schxml").string();
    EXPECT_FALSE(doc.saveAs(target));
    EXPECT_EQ(doc.path, target);
    EXPECT_EQ(doc.displayName, "new.schxml");
    EXPECT_FALSE(doc.untitled);
    EXPECT_TRUE(doc.saveAs((dir / "ok.simxml").string()));
    EXPECT_FALSE(doc.isSimulation());  // the mode is not recomputed
}

TEST_F(DocumentTest, SaveCopyChangesNothingAndStaysQuiet) {
    const fs::path project = dir / "proj";
    fs::create_directories(project / "lib");
    dvtest::writeFile(project / "part.kicad_sym", "sym");
    int registered = 0;
    setProjectLibraryHooks({[&] { return project.string(); }, [&] { return project / "lib"; },
                            [&](const std::string&) { ++registered; }, [] { return std::vector<fs::path>{}; }});
    SchematicDocument doc((project / "a.schxml").string());
    PlacedComponent c;
    c.id = "U1";
    c.sourceFolderPath = (project / "part.kicad_sym").string();
    doc.sheet.components.push_back(c);
    doc.setModified(true);
    const auto count = doc.changeCount;
    EXPECT_FALSE(doc.saveCopy(""));
    ASSERT_TRUE(doc.saveCopy((dir / "a.schxml.autosave").string()));
    EXPECT_TRUE(fs::exists(dir / "a.schxml.autosave"));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.changeCount, count);
    EXPECT_EQ(doc.path, (project / "a.schxml").string());
    EXPECT_EQ(registered, 0);
    EXPECT_TRUE(fs::is_empty(project / "lib"));
    EXPECT_TRUE(Notifications::instance().entries().empty());  // "Saved schematic" was suppressed
    EXPECT_EQ(Notifications::suppressionDepth(), 0);

    ASSERT_TRUE(doc.save());  // a real save brings the part into the project
    EXPECT_EQ(doc.sheet.components[0].sourceFolderPath, "lib/part.kicad_sym");
    EXPECT_EQ(registered, 1);
    resetProjectLibraryHooks();
}

TEST(CrossProbeOutlinesTest, OutlinesProbedPartsAndPansWhenOutOfSight) {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet(store);
    PlacedComponent a;
    a.id = "R1";
    a.x = 1000;
    a.y = 1000;
    PlacedComponent b;
    b.id = "U1A";
    b.designatorAttribute.content = "U1";
    sheet.components = {a, b};
    CanvasView view;
    view.setViewport({0, 0}, {200, 200});
    auto bounds = [](const PlacedComponent&) { return BoxF{-10, -5, 10, 5}; };
    auto probed = [](const std::string& r) { return r == "R1"; };
    auto out = crossProbeOutlines(sheet, view, probed, bounds, 1.f, false, true);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].thickness, 7.f);
    EXPECT_EQ(out[0].color >> 24, 60u);
    EXPECT_EQ(out[1].color, 0xFFFFAA00u);
    EXPECT_EQ(out[1].corners[0], (PointF{986, 991}));
    EXPECT_EQ(view.pan, (PointF{100 - 1000, 100 - 1000}));  // centred on R1

    CanvasView still;
    still.setViewport({0, 0}, {200, 200});
    EXPECT_TRUE(crossProbeOutlines(sheet, still, [](const std::string& r) { return r == "U1"; }, bounds, 0, true, true)
                    .empty());
    EXPECT_EQ(still.pan, (PointF{100, 100}));  // U1's box reaches left of the view: centred

    CanvasView seen;
    seen.setViewport({0, 0}, {200, 200});
    seen.pan = {100, 100};
    crossProbeOutlines(sheet, seen, [](const std::string& r) { return r == "U1"; }, bounds, 0, false, true);
    EXPECT_EQ(seen.pan, (PointF{100, 100}));  // wholly in sight: no pan
}

TEST(DocumentServices, LowerCopyAndCanvasScope) {
    EXPECT_EQ(toLowerCopy("AbC-Ä"), "abc-Ä");
    SchematicDocument doc("Untitled-SCH-9", SchematicDocument::Untitled{});
    {
        CanvasDocumentScope scope(&doc);
        EXPECT_EQ(currentCanvasDocument(), &doc);
    }
    EXPECT_EQ(currentCanvasDocument(), nullptr);
}

} // namespace

namespace {

TEST(SchematicDocumentNets, RebuiltOnlyAfterTheDocumentChanged) {
    SchematicDocument doc("Untitled-SCH-9", SchematicDocument::Untitled{});
    doc.refreshNets();
    EXPECT_FALSE(doc.nets.netsDirty);
    // A marker entry survives frames in which nothing changed...
    doc.nets.nets["MARK"].name = "MARK";
    for (int frame = 0; frame < 3; ++frame) doc.refreshNets();
    EXPECT_EQ(doc.nets.nets.count("MARK"), 1u);
    // ...and goes with the first rebuild after a change.
    doc.setModified(true);
    doc.refreshNets();
    EXPECT_EQ(doc.nets.nets.count("MARK"), 0u);
    EXPECT_FALSE(doc.nets.netsDirty);
}

}  // namespace
