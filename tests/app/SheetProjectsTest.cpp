// Which project claims a sheet, the boards a schematic-to-board update
// offers, and where an opened file goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SheetProjects.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

TEST(SheetProjects, ProjectsClaimSheetsByPathComponents) {
    const std::vector<std::string> projects = {"/w/A/Proj/Proj.prjxml", "/w/A/Proj2/Proj2.prjxml"};
    // "Proj" is a text prefix of "Proj2" but not its folder.
    EXPECT_EQ(projectClaimingSheet("/w/A/Proj2/main.schxml", projects), "/w/A/Proj2/Proj2.prjxml");
    EXPECT_EQ(projectClaimingSheet("/w/A/Proj/sub/../main.schxml", projects), "/w/A/Proj/Proj.prjxml");
    EXPECT_EQ(projectClaimingSheet("/w/A/Proj/deep/er/s.schxml", projects), "/w/A/Proj/Proj.prjxml");
    EXPECT_EQ(projectClaimingSheet("/w/A/Projx.schxml", projects), "");
    EXPECT_EQ(projectClaimingSheet("", projects), "");
    // The first project in order wins when folders nest.
    EXPECT_EQ(projectClaimingSheet("/w/A/Proj/x.schxml", {"/w/A/outer.prjxml", "/w/A/Proj/Proj.prjxml"}),
              "/w/A/outer.prjxml");
    EXPECT_FALSE(sheetInsideProject("/w/A/Proj2/main.schxml", "/w/A/Proj/Proj.prjxml"));
}

TEST(SheetProjects, BoardsOfAProjectFileAndUpdateTargets) {
    dvtest::TempDir dir;
    const fs::path project = dir / "Proj" / "Proj.prjxml";
    fs::create_directories(project.parent_path());
    dvtest::writeFile(project, R"(<?xml version="1.0"?>
<DravolentProject version="1.2">
  <PCBs><File>boards/main.pcbxml</File><File>./aux.pcbxml</File><File></File></PCBs>
  <Schematics><File>top.schxml</File></Schematics>
</DravolentProject>)");
    const std::vector<std::string> boards = boardsOfProjectFile(project.string());
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0], (dir / "Proj" / "boards" / "main.pcbxml").string());
    EXPECT_EQ(boards[1], (dir / "Proj" / "aux.pcbxml").string());
    EXPECT_TRUE(boardsOfProjectFile((dir / "missing.prjxml").string()).empty());

    const std::string sheet = (dir / "Proj" / "top.schxml").string();
    const std::vector<std::string> open = {project.string()};
    // The claiming project is not the shell's open one: its file is read.
    UpdateTargets other = updateTargets(sheet, open, "/elsewhere/E.prjxml", {"/active.pcbxml"});
    EXPECT_EQ(other.projectPath, project.string());
    EXPECT_EQ(other.boards, boards);
    // It is the open one: the active project's boards.
    UpdateTargets same = updateTargets(sheet, open, project.string(), {"/active.pcbxml"});
    EXPECT_EQ(same.boards, std::vector<std::string>{"/active.pcbxml"});
    // No project claims it.
    EXPECT_EQ(updateTargets("/tmp/lonely.schxml", open, "", {}).projectPath, "");
}

TEST(SheetProjects, FirstProjectFileInAFolderAndOpenedFileRoutes) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "b.prjxml", "x");
    dvtest::writeFile(dir / "a.prjxml", "x");
    dvtest::writeFile(dir / "c.PRJXML", "x");
    EXPECT_EQ(firstProjectFileIn(dir.path().string()), (dir / "a.prjxml").string());
    EXPECT_EQ(firstProjectFileIn((dir / "nope").string()), "");

    EXPECT_EQ(routeForOpenedFile("/p/x.prjxml"), OpenedFileRoute::Project);
    EXPECT_EQ(routeForOpenedFile("/p/x.asmxml"), OpenedFileRoute::Assembly);
    EXPECT_EQ(routeForOpenedFile("/p/x.PRJXML"), OpenedFileRoute::Document);  // the test is exact
    EXPECT_EQ(routeForOpenedFile("/p/x.schxml"), OpenedFileRoute::Document);
}
