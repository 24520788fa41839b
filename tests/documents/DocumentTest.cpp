// The document base: names, change counting, recovery copies and extensions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents/Document.hpp"
#include "support/TestSupport.hpp"

namespace {

class PlainDocument : public Document {
public:
    using Document::Document;
    bool load() override { return !path.empty(); }
    bool save() override
    {
        ++saves;
        if (untitled || path.empty())
            return false;
        modified = false;
        ++changeCount;
        discardRecoveryCopies();
        return true;
    }
    int documentType() const override { return 1; }
    int saves = 0;
};

} // namespace

TEST(Document, ConstructionNamesTheDocument)
{
    struct Case {
        std::string text;
        bool untitled;
        std::string path;
        std::string displayName;
    };
    const std::vector<Case> cases = {
        {"/home/ana/proj/top.schxml", false, "/home/ana/proj/top.schxml", "top.schxml"},
        {"C:\\Users\\ana\\board.pcbxml", false, "C:\\Users\\ana\\board.pcbxml", "board.pcbxml"},
        {"C:board.pcbxml", false, "C:board.pcbxml", "board.pcbxml"},
        {"proj/sub\\mixed.simxml", false, "proj/sub\\mixed.simxml", "mixed.simxml"},
        {"/home/ana/proj/", false, "/home/ana/proj/", ""},
        {"Untitled-SCH-1", true, "", "Untitled-SCH-1"},
        {"odd/name", true, "", "odd/name"},
    };
    for (const auto& tc : cases) {
        PlainDocument doc(tc.text, tc.untitled);
        EXPECT_EQ(doc.path, tc.path) << tc.text;
        EXPECT_EQ(doc.displayName, tc.displayName) << tc.text;
        EXPECT_EQ(doc.name(), tc.displayName) << tc.text;
        EXPECT_EQ(doc.untitled, tc.untitled);
        EXPECT_FALSE(doc.modified);
        EXPECT_TRUE(doc.dockPending);
        EXPECT_TRUE(doc.showProperties && doc.showLibrary && doc.showLayers);
        EXPECT_FALSE(doc.showChecks);
        EXPECT_EQ(doc.changeCount, 0u);
        EXPECT_EQ(doc.dockNode + doc.layersDock + doc.libraryDock + doc.propertiesDock + doc.zoneManagerDock, 0u);
        EXPECT_FALSE(doc.isSimulation());
    }
}

TEST(Document, SetModifiedAlwaysCountsAChange)
{
    PlainDocument doc("/p/a.schxml", false);
    doc.setModified(false);
    EXPECT_EQ(doc.changeCount, 1u);
    EXPECT_FALSE(doc.modified);
    doc.setModified(true);
    doc.setModified(true);
    EXPECT_EQ(doc.changeCount, 3u);
    EXPECT_TRUE(doc.modified);
}

TEST(Document, SaveAsGivesTheDocumentItsFile)
{
    dvtest::TempDir dir;
    PlainDocument doc("Untitled-SCH-1", true);
    doc.setModified(true);
    EXPECT_FALSE(doc.load());
    EXPECT_FALSE(doc.save());

    const std::string target = (dir / "named.schxml").string();
    EXPECT_TRUE(doc.saveAs(target));
    EXPECT_EQ(doc.path, target);
    EXPECT_EQ(doc.displayName, "named.schxml");
    EXPECT_FALSE(doc.untitled);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.saves, 2);
}

TEST(Document, BaseSaveCopyWritesNothing)
{
    dvtest::TempDir dir;
    PlainDocument doc("/p/a.schxml", false);
    doc.setModified(true);
    const auto before = doc.changeCount;
    EXPECT_FALSE(doc.saveCopy(""));
    EXPECT_FALSE(doc.saveCopy((dir / "copy.schxml").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.schxml"));
    EXPECT_EQ(doc.changeCount, before);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.path, "/p/a.schxml");
}

TEST(Document, DiscardRecoveryCopiesDeletesBothFilesAndForgetsThem)
{
    dvtest::TempDir dir;
    const auto file = dir / "board.pcbxml";
    const auto autosave = dir / "board.pcbxml.autosave";
    const auto recovery = dir / "recovery-1.pcbxml";
    dvtest::writeFile(file, "<board/>");
    dvtest::writeFile(autosave, "<board/>");
    dvtest::writeFile(recovery, "<board/>");

    PlainDocument doc(file.string(), false);
    doc.recoveryPath = recovery.string();
    doc.recoveryChangeCount = 9;
    doc.discardRecoveryCopies();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(autosave));
    EXPECT_FALSE(std::filesystem::exists(recovery));
    EXPECT_EQ(doc.recoveryPath, "");
    EXPECT_EQ(doc.recoveryChangeCount, 0u);

    // Missing files are no error; an untitled document has no ".autosave".
    doc.recoveryPath = (dir / "gone").string();
    EXPECT_NO_THROW(doc.discardRecoveryCopies());
    PlainDocument untitled("Untitled-PCB-2", true);
    EXPECT_NO_THROW(untitled.discardRecoveryCopies());
}

TEST(Document, ExtensionsAndSimulationFiles)
{
    struct Case {
        std::string path;
        std::string extension;
        bool simulation;
    };
    const std::vector<Case> cases = {
        {"test.SimXML", ".SimXML", true},
        {"/a/b/run.simxml", ".simxml", true},
        {"C:\\sims\\RUN.SIMXML", ".SIMXML", true},
        {"board.PCBXML", ".PCBXML", false},
        {"sheet.schxml", ".schxml", false},
        {"archive.tar.simxml", ".simxml", true},
        {"sims.simxml/notes", "", false},
        {".simxml", "", false},
        {"noext", "", false},
        {"", "", false},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(documentExtension(tc.path), tc.extension) << tc.path;
        EXPECT_EQ(hasSimulationExtension(tc.path), tc.simulation) << tc.path;
    }
}
