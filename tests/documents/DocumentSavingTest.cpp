// Saving the active document: the dialog, the write, and joining the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectTestSupport.hpp"

namespace fs = std::filesystem;

namespace {

class DocumentSavingTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        dm.saveDialog = [this](const DocumentManager::SaveDialogRequest& r) {
            asked.push_back(r);
            return answer;
        };
    }
    std::string project(const std::string& name)
    {
        return put(name + "/" + name + ".prjxml",
                   "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib</LibFolder>"
                   "</Settings></DravolentProject>\n");
    }

    DocumentManager dm;
    std::vector<DocumentManager::SaveDialogRequest> asked;
    std::string answer;
    ProjectManager& pm = ProjectManager::instance();
};

} // namespace

TEST_F(DocumentSavingTest, AnUntitledSchematicIsSavedWhereThePersonChooses)
{
    dm.newSchematic();
    asText(dm.activeDocument()).edit("R1 10k");

    // Nothing remembered: the name alone is suggested; a cancel changes nothing.
    EXPECT_FALSE(dm.saveActive(false));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Save");
    EXPECT_EQ(asked[0].defaultPath, "Untitled-SCH-1.schxml");
    EXPECT_EQ(asked[0].pattern, "*.schxml");
    EXPECT_EQ(asked[0].filterDescription, "Schematic Files (*.schxml)");
    EXPECT_TRUE(dm.activeDocument()->untitled);
    EXPECT_TRUE(notices.empty());

    // A name without extension gets it; the folder is remembered.
    answer = (dir / "board2").string();
    ASSERT_TRUE(dm.saveActive(false));
    const auto doc = dm.activeDocument();
    EXPECT_EQ(doc->path, (dir / "board2.schxml").string());
    EXPECT_EQ(doc->displayName, "board2.schxml");
    EXPECT_FALSE(doc->untitled);
    EXPECT_FALSE(doc->modified);
    EXPECT_EQ(dvtest::readFile(doc->path), textDocumentFile("R1 10k"));
    EXPECT_EQ(UserConfig::instance().lastSaveDir, dir.path().string());

    // The next untitled drawing is suggested in that folder.
    dm.newSchematic();
    answer.clear();
    dm.saveActive(false);
    EXPECT_EQ(asked.back().defaultPath, (dir / "Untitled-SCH-2.schxml").string());

    // A titled document saves without a dialog; Save As suggests its path.
    dm.activeIndex = 0;
    asText(doc).edit("R1 22k");
    const auto before = asked.size();
    ASSERT_TRUE(dm.saveActive(false));
    EXPECT_EQ(asked.size(), before);
    EXPECT_EQ(dvtest::readFile(doc->path), textDocumentFile("R1 22k"));
    answer = doc->path;
    ASSERT_TRUE(dm.saveActive(true));
    EXPECT_EQ(asked.back().title, "Save As...");
    EXPECT_EQ(asked.back().defaultPath, doc->path);
}

TEST_F(DocumentSavingTest, AFailedWriteKeepsTheChangesAndSaysSo)
{
    dm.newPcb();
    auto& doc = asText(dm.activeDocument());
    doc.edit("tracks");
    doc.failWrites = true;
    answer = (dir / "b.pcbxml").string();
    EXPECT_FALSE(dm.saveActive(false));
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(noticed("Failed to save: b.pcbxml", 3));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Error|Failed to save file.");
    EXPECT_EQ(toasts[0].level, 3);
    // The chosen path stays: the next Save goes there without a dialog.
    EXPECT_EQ(doc.path, answer);
    doc.failWrites = false;
    const auto before = asked.size();
    EXPECT_TRUE(dm.saveActive(false));
    EXPECT_EQ(asked.size(), before);
    EXPECT_FALSE(doc.modified);

    EXPECT_FALSE(DocumentManager().saveActive(false));  // no active document
}

TEST_F(DocumentSavingTest, FilesSavedInsideTheProjectFolderJoinIt)
{
    const std::string p = project("P");
    ASSERT_TRUE(pm.loadProject(p));

    struct Case {
        std::string relative;
        bool joins;
    };
    for (const Case& c : {Case{"P/sub/inner.schxml", true}, Case{"P/..cache/dots.schxml", true},
                          Case{"P_sibling/outer.schxml", false}, Case{"elsewhere.schxml", false}}) {
        fs::create_directories((dir / c.relative).parent_path());
        dm.newSchematic();
        answer = (dir / c.relative).string();
        ASSERT_TRUE(dm.saveActive(false)) << c.relative;
        const auto& list = pm.findProject(p)->schematics;
        EXPECT_EQ(std::find(list.begin(), list.end(), answer) != list.end(), c.joins) << c.relative;
    }
    EXPECT_NE(dvtest::readFile(p).find("<File>sub/inner.schxml</File>"), std::string::npos);

    // A board saved without the dialog registers nothing.
    const std::string loose = put("P/loose.pcbxml", textDocumentFile("b"));
    dm.queueOpen(loose);
    pollUntilIdle(dm);
    asText(dm.activeDocument()).edit("b2");
    ASSERT_TRUE(dm.saveActive(false));
    EXPECT_TRUE(pm.findProject(p)->pcbs.empty());
    // Through Save As it joins.
    answer = loose;
    ASSERT_TRUE(dm.saveActive(true));
    EXPECT_EQ(pm.findProject(p)->pcbs, (std::vector<std::string>{loose}));
}

TEST_F(DocumentSavingTest, SimulationsAreSuggestedInTheProjectAndAlwaysJoin)
{
    const std::string p = project("S");
    ASSERT_TRUE(pm.loadProject(p));
    dm.newSimulation();
    answer = (dir / "S" / "filter.simxml").string();
    ASSERT_TRUE(dm.saveActive(false));
    EXPECT_EQ(asked[0].defaultPath, (dir / "S" / "Untitled-SIM-1.simxml").string());
    EXPECT_EQ(asked[0].filterDescription, "Simulation Files (*.simxml)");
    EXPECT_EQ(pm.findProject(p)->simulations, (std::vector<std::string>{answer}));
    asText(dm.activeDocument()).edit("again");
    ASSERT_TRUE(dm.saveActive(false));
    EXPECT_EQ(pm.findProject(p)->simulations.size(), 1u);
}

TEST_F(DocumentSavingTest, AProjectThatCannotBeWrittenIsReportedNotSaved)
{
    const std::string p = project("R");
    ASSERT_TRUE(pm.loadProject(p));
    fs::create_directories(p + ".saving");  // blocks the project file's replacement
    dm.newSchematic();
    answer = (dir / "R" / "a.schxml").string();
    ASSERT_TRUE(dm.saveActive(false));  // the schematic itself was written
    EXPECT_TRUE(noticed("Could not save project R.prjxml: ", 3));
    EXPECT_FALSE(noticed("Project saved: "));
    EXPECT_EQ(dvtest::readFile(p).find("a.schxml"), std::string::npos);
}
