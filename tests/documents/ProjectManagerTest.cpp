// The project registry: loading, the active project, closing, file lists
// and the project sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectTestSupport.hpp"
#include "documents/ProjectFile.hpp"

namespace fs = std::filesystem;

namespace {

class ProjectManagerTest : public ProjectTest {
protected:
    std::string project(const std::string& name, const std::string& inner = "")
    {
        return put(name + "/" + name + ".prjxml",
                   "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib</LibFolder>"
                   "</Settings>" +
                       inner + "</DravolentProject>\n");
    }
    ProjectManager& pm = ProjectManager::instance();
};

} // namespace

TEST_F(ProjectManagerTest, LoadingTwiceKeepsOneEntryAndRereadsTheFile)
{
    const std::string a = project("A");
    ASSERT_TRUE(pm.loadProject(a));
    pm.projects[a].schematics.push_back("stale");
    ASSERT_TRUE(pm.loadProject(a));
    EXPECT_EQ(pm.openOrder, (std::vector<std::string>{a}));
    EXPECT_TRUE(pm.findProject(a)->schematics.empty());
    EXPECT_EQ(pm.activeKey, a);
    EXPECT_EQ(pm.activeProjectName(), "A");
}

TEST_F(ProjectManagerTest, ClosingChoosesTheProjectOpenedLast)
{
    const std::string a = project("A"), b = project("B"), c = project("C");
    std::vector<std::string> changes;
    pm.changeListener = [&](const std::string& k) { changes.push_back(k); };
    for (const auto& p : {a, b, c})
        ASSERT_TRUE(pm.loadProject(p));
    pm.setActiveProject(a);
    EXPECT_EQ(changes, (std::vector<std::string>{a}));

    pm.closeProject(a);
    EXPECT_EQ(pm.activeKey, c);
    EXPECT_EQ(changes.size(), 1u);  // closing does not call the listener
    EXPECT_TRUE(noticed("Closed project: " + a, 0));
    pm.closeProject(b);
    EXPECT_EQ(pm.activeKey, c);
    pm.closeProject(c);
    EXPECT_EQ(pm.activeKey, "");
    EXPECT_TRUE(pm.projects.empty());

    notices.clear();
    pm.closeProject("never-open");
    EXPECT_TRUE(noticed("Closed project: never-open", 0));
}

TEST_F(ProjectManagerTest, ViewsOfAnActiveKeyThatIsNotOpenAreEmpty)
{
    const std::string a = project("A", "<Schematics><File>x.schxml</File></Schematics>");
    ASSERT_TRUE(pm.loadProject(a));
    pm.setActiveProject("nowhere");
    EXPECT_EQ(pm.activeProject(), nullptr);
    EXPECT_TRUE(pm.activeSchematicFiles().empty());
    EXPECT_TRUE(pm.activeLibraryFolder().empty());
    EXPECT_EQ(pm.activeProjectName(), "Untitled Project");
    EXPECT_EQ(pm.resolveAgainstActiveProject("x.schxml"), "x.schxml");
    EXPECT_FALSE(pm.saveActiveProject());
    pm.setActiveProject(a);
    EXPECT_EQ(pm.resolveAgainstActiveProject("x.schxml"), (dir / "A" / "x.schxml").string());
    EXPECT_EQ(pm.resolveAgainstActiveProject("/abs/y.schxml"), "/abs/y.schxml");
}

TEST_F(ProjectManagerTest, FileListsKeepTheirFormsAndSave)
{
    const std::string a = project("A");
    ASSERT_TRUE(pm.loadProject(a));
    const std::string sheet = (dir / "A" / "s.schxml").string();
    const std::string spelled = (dir / "A" / "." / "s.schxml").string();

    // Schematics keep the exact text; only the normal form is found.
    pm.addSchematicFile(sheet);
    pm.addSchematicFile(spelled);
    pm.addSchematicFile(sheet);
    EXPECT_EQ(pm.activeSchematicFiles(), (std::vector<std::string>{sheet, spelled}));
    EXPECT_EQ(pm.projectOfFile(spelled), a);

    // Boards are kept in normal form; a root is recorded also for a listed board.
    const std::string board = (dir / "A" / "b.pcbxml").string();
    pm.addPcbFile(board);
    notices.clear();
    pm.addPcbFile((dir / "A" / "." / "b.pcbxml").string(), sheet);
    EXPECT_EQ(pm.activePcbFiles(), (std::vector<std::string>{board}));
    EXPECT_EQ(pm.rootSchematicOfPcb(board), sheet);
    EXPECT_TRUE(noticed("Project saved: ", 0));
    EXPECT_NE(dvtest::readFile(a).find("<File root=\"s.schxml\">b.pcbxml</File>"), std::string::npos);

    pm.setRootSchematicOfPcb(board, "");
    EXPECT_EQ(pm.rootSchematicOfPcb(board), "");

    notices.clear();
    pm.removeSchematicFile("missing.schxml");
    EXPECT_TRUE(noticed("Could not find schematic to remove: missing.schxml", 2));
    EXPECT_FALSE(noticed("Project saved: "));
    pm.removePcbFile("missing.pcbxml");
    pm.removeSchematicFile(spelled);
    pm.removePcbFile(board);
    EXPECT_EQ(pm.activeSchematicFiles(), (std::vector<std::string>{sheet}));
    EXPECT_TRUE(pm.activePcbFiles().empty());

    pm.addSimulationFile((dir / "A" / "f.simxml").string());
    pm.addSimulationFile((dir / "A" / "f.simxml").string());
    EXPECT_EQ(pm.findProject(a)->simulations.size(), 1u);

    pm.addStandaloneFile("x");
    pm.addStandaloneFile("x");
    EXPECT_EQ(pm.standaloneFiles.size(), 1u);
    pm.removeStandaloneFile("x");
    EXPECT_TRUE(pm.standaloneFiles.empty());
}

TEST_F(ProjectManagerTest, AFileGoesToTheProjectOfItsFolder)
{
    const std::string a = project("A"), b = project("B");
    ASSERT_TRUE(pm.loadProject(a));
    ASSERT_TRUE(pm.loadProject(b));
    ASSERT_EQ(pm.activeKey, b);
    const std::string inA = (dir / "A" / "x.schxml").string();
    pm.addSchematicFile(inA);
    EXPECT_EQ(pm.findProject(a)->schematics, (std::vector<std::string>{inA}));
    EXPECT_TRUE(pm.findProject(b)->schematics.empty());
    // Elsewhere: the active project; a key wins over both.
    pm.addPcbFile((dir / "x.pcbxml").string());
    EXPECT_EQ(pm.findProject(b)->pcbs.size(), 1u);
    pm.addSchematicFile((dir / "B" / "y.schxml").string(), a);
    EXPECT_EQ(pm.findProject(a)->schematics.size(), 2u);
}

TEST_F(ProjectManagerTest, BoardStackAndMechanicalChangesTellTheListener)
{
    const std::string a = project("A");
    ASSERT_TRUE(pm.loadProject(a));
    std::vector<std::string> told;
    pm.stackListener = [&](const std::string& k) { told.push_back(k); };

    AIBoardDefinition::Definition def;
    def.inForce = true;
    def.outer = {{0, 0}, {10, 0}, {10, 10}};
    def.thickness_mm = 1.6;
    pm.setActiveBoardDefinition(def);
    ASSERT_EQ(pm.activeBoardStack().levels.size(), 1u);
    EXPECT_TRUE(pm.activeBoardDefinition().hasShape());
    EXPECT_DOUBLE_EQ(pm.activeBoardStack().levels[0].thickness_mm, 1.6);
    EXPECT_EQ(told.size(), 1u);

    // An active name that matches no level: the first level changes.
    AIBoardStack::Stack stack = pm.activeBoardStack();
    stack.levels.push_back(stack.levels[0]);
    stack.levels[1].id = "L2";
    stack.active = "nothing";
    pm.setActiveBoardStack(stack);
    def.outer.push_back({0, 10});
    pm.setActiveBoardDefinition(def);
    EXPECT_EQ(pm.activeBoardStack().levels[0].definition.outer.size(), 4u);
    EXPECT_EQ(pm.activeBoardStack().levels[1].definition.outer.size(), 3u);
    EXPECT_EQ(told.size(), 3u);

    MechanicalSettings m = pm.activeMechanical();
    m.origin.what = "corner";
    pm.setActiveMechanical(m);
    EXPECT_EQ(told.size(), 3u);
    m.fit.copperLayers = 4;
    pm.setActiveMechanical(m);
    EXPECT_EQ(told.size(), 4u);
    EXPECT_NE(dvtest::readFile(a).find("copper_layers=\"4\""), std::string::npos);

    EXPECT_FALSE(pm.setBoardStack("", stack));  // an empty key is no key here
    EXPECT_TRUE(pm.setBoardStack(a, stack));
    EXPECT_EQ(told.back(), a);
}

TEST_F(ProjectManagerTest, BoardDefinitionOfABoardComesFromItsOwnProject)
{
    const std::string a = project("A",
                                  "<BoardStack active=\"L1\"><Level id=\"L1\" name=\"\" pcb=\"main.pcbxml\">"
                                  "<Board enabled=\"1\"><Outline><Pt x=\"0\" y=\"0\"/><Pt x=\"5\" y=\"0\"/>"
                                  "<Pt x=\"5\" y=\"5\"/></Outline></Board></Level></BoardStack>"
                                  "<PCBs><File>main.pcbxml</File></PCBs>");
    const std::string b = project("B");
    ASSERT_TRUE(pm.loadProject(a));
    ASSERT_TRUE(pm.loadProject(b));
    AIBoardDefinition::Definition def;
    std::string level, error;
    ASSERT_TRUE(pm.boardDefinitionForFile((dir / "A" / "main.pcbxml").string(), def, level, error)) << error;
    EXPECT_EQ(level, "L1");
    EXPECT_EQ(def.outer.size(), 3u);
    EXPECT_FALSE(pm.boardDefinitionForFile((dir / "B" / "other.pcbxml").string(), def, level, error));
    EXPECT_EQ(error, "the project has no board fit");
    pm.clear();
    EXPECT_FALSE(pm.boardDefinitionForFile("x.pcbxml", def, level, error));
    EXPECT_EQ(error, "the board belongs to no open project");
}

TEST_F(ProjectManagerTest, VariantsAndAssemblyFile)
{
    const std::string a = project("A");
    ASSERT_TRUE(pm.loadProject(a));
    EXPECT_TRUE(pm.setVariants("", {{"Full", ""}, {"Lite", "no radio"}}));
    EXPECT_TRUE(pm.setActiveVariant("", "Lite"));
    EXPECT_FALSE(pm.setActiveVariant("", "Gold"));
    EXPECT_EQ(pm.activeVariant(), "Lite");
    EXPECT_TRUE(pm.setVariants(a, {{"Full", ""}}));
    EXPECT_EQ(pm.activeVariant(), "");
    EXPECT_TRUE(pm.setActiveVariant(a, "Full"));
    EXPECT_TRUE(pm.setActiveVariant(a, ""));
    EXPECT_FALSE(pm.setVariants("not-open", {}));

    EXPECT_TRUE(pm.setAssemblyFile("", (dir / "A" / "sub" / ".." / "Rack.asmxml").string()));
    EXPECT_EQ(pm.assemblyFile(), (dir / "A" / "Rack.asmxml").string());
    EXPECT_NE(dvtest::readFile(a).find("<Assembly file=\"Rack.asmxml\" />"), std::string::npos);
    EXPECT_TRUE(pm.setAssemblyFile("", ""));
    EXPECT_EQ(dvtest::readFile(a).find("<Assembly"), std::string::npos);

    ErcSettings erc;
    erc.severities["pin_not_connected"] = 1;
    EXPECT_TRUE(pm.setErcSettings(erc));
    EXPECT_EQ(pm.ercSettings(a).severities.at("pin_not_connected"), 1);
    EXPECT_TRUE(pm.ercSettings("nope").severities.empty());
}

TEST_F(ProjectManagerTest, MechanicalModelsAreBroughtIntoTheProject)
{
    std::string error;
    EXPECT_EQ(pm.importMechanicalModel("x.step", error), "");
    EXPECT_EQ(error, "open a project first \xE2\x80\x94 the model is kept with it");

    const std::string a = project("A");
    ASSERT_TRUE(pm.loadProject(a));
    put("A/models/case.step", "inside");
    EXPECT_EQ(pm.importMechanicalModel((dir / "A" / "models" / "case.step").string(), error), "models/case.step");
    EXPECT_FALSE(fs::exists(dir / "A" / "mechanical"));

    const std::string outside = put("elsewhere/board.step", "outside model");
    EXPECT_EQ(pm.importMechanicalModel(outside, error), "mechanical/board.step");
    EXPECT_EQ(pm.importMechanicalModel(outside, error), "mechanical/board.step");  // same size: no second copy
    const std::string other = put("again/board.step", "another, longer model");
    EXPECT_EQ(pm.importMechanicalModel(other, error), "mechanical/board_2.step");
    EXPECT_EQ(dvtest::readFile(dir / "A" / "mechanical" / "board_2.step"), "another, longer model");

    EXPECT_EQ(pm.importMechanicalModel((dir / "none.step").string(), error), "");
    EXPECT_EQ(error, "\"" + (dir / "none.step").string() + "\" does not exist");
}
