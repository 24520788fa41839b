// Opening projects and files, new projects on disk, and remembering the open
// projects from one run to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents/CopilotProjectHooks.hpp"
#include "ProjectTestSupport.hpp"
#include "documents/ProjectOpening.hpp"

namespace fs = std::filesystem;

namespace {

class ProjectOpeningTest : public ProjectTest {
protected:
    ProjectOpening::SetCurrentProject setCurrent()
    {
        return [this](const std::string& p) { current.push_back(p); };
    }
    std::string project(const std::string& relative, const std::string& inner = "")
    {
        return put(relative, "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib"
                             "</LibFolder></Settings>" +
                                 inner + "</DravolentProject>\n");
    }
    std::vector<std::string> current;
    ProjectManager& pm = ProjectManager::instance();
};

} // namespace

TEST_F(ProjectOpeningTest, ANewProjectFileHasExactlyItsText)
{
    const ProjectOpening::NewProject made = ProjectOpening::createNewProject((dir / "Blink").string(), "Blink");
    ASSERT_TRUE(made.created) << made.message;
    EXPECT_EQ(made.projectFile, (dir / "Blink" / "Blink.prjxml").string());
    EXPECT_EQ(dvtest::readFile(made.projectFile), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                  "<DravolentProject version=\"1.2\">\n"
                                                  "    <Settings>\n"
                                                  "        <LibFolder>lib_Blink</LibFolder>\n"
                                                  "    </Settings>\n"
                                                  "    <Schematics></Schematics>\n"
                                                  "    <PCBs></PCBs>\n"
                                                  "    <Libraries></Libraries>\n"
                                                  "</DravolentProject>\n");
    EXPECT_TRUE(fs::is_directory(dir / "Blink" / "lib_Blink"));
    EXPECT_TRUE(noticed("Created new project: Blink.prjxml", 1));

    // It loads like any other project file.
    ASSERT_TRUE(pm.loadProject(made.projectFile));
    EXPECT_EQ(pm.findProject(made.projectFile)->libFolder, "lib_Blink");

    // A "&" is written as an entity and reads back as itself.
    const auto amp = ProjectOpening::createNewProject((dir / "Amp").string(), "R&D");
    ASSERT_TRUE(amp.created);
    EXPECT_NE(dvtest::readFile(amp.projectFile).find("<LibFolder>lib_R&amp;D</LibFolder>"), std::string::npos);
    ASSERT_TRUE(pm.loadProject(amp.projectFile));
    EXPECT_EQ(pm.findProject(amp.projectFile)->libFolder, "lib_R&D");
}

TEST_F(ProjectOpeningTest, NewProjectNames)
{
    struct Case {
        std::string name;
        std::string file;
        std::string lib;
    };
    for (const Case& c : {Case{"", "Untitled_Project.prjxml", "lib_Untitled_Project"},
                          Case{"Amp.prjxml", "Amp.prjxml", "lib_Amp"},
                          Case{"Amp.PRJXML", "Amp.PRJXML.prjxml", "lib_Amp.PRJXML"}}) {
        dvtest::TempDir folder;
        const auto made = ProjectOpening::createNewProject(folder.path().string(), c.name);
        ASSERT_TRUE(made.created) << c.name;
        EXPECT_EQ(fs::path(made.projectFile).filename().string(), c.file);
        EXPECT_TRUE(fs::is_directory(folder / c.lib)) << c.lib;
    }

    // An existing file is never replaced.
    const std::string existing = put("Keep/Keep.prjxml", "mine");
    notices.clear();
    const auto again = ProjectOpening::createNewProject((dir / "Keep").string(), "Keep");
    EXPECT_FALSE(again.created);
    EXPECT_TRUE(noticed("Project file already exists: Keep.prjxml", 3));
    EXPECT_EQ(dvtest::readFile(existing), "mine");

    // A name is one file in the folder, never a way out of it.
    const auto escape = ProjectOpening::createNewProject((dir / "In").string(), "../Out");
    EXPECT_FALSE(escape.created);
    EXPECT_FALSE(fs::exists(dir / "Out.prjxml"));
    EXPECT_FALSE(fs::exists(dir / "lib_Out"));

    // A folder that cannot be made is a message, not a crash.
    put("file", "x");
    const auto blocked = ProjectOpening::createNewProject((dir / "file" / "sub").string(), "P");
    EXPECT_FALSE(blocked.created);
    EXPECT_TRUE(noticed("Could not create project folder ", 3));
}

TEST_F(ProjectOpeningTest, OpeningAProjectReportsWhatHappened)
{
    const std::string missing = (dir / "gone" / "Gone.prjxml").string();
    EXPECT_FALSE(ProjectOpening::openProject(missing, setCurrent()));
    EXPECT_TRUE(noticed("Project path not found: " + missing, 3));
    EXPECT_TRUE(current.empty());

    // Another letter case of the extension, or a folder: silently nothing.
    notices.clear();
    const std::string upper = project("U/U.PRJXML");
    EXPECT_FALSE(ProjectOpening::openProject(upper, setCurrent()));
    EXPECT_FALSE(ProjectOpening::openProject((dir / "U").string(), setCurrent()));
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(pm.projects.empty());

    const std::string broken = put("B/Broken.prjxml", "<nope");
    EXPECT_FALSE(ProjectOpening::openProject(broken, setCurrent()));
    EXPECT_TRUE(noticed("Failed to open project: Broken.prjxml", 3));
    EXPECT_EQ(current, (std::vector<std::string>{broken}));

    const std::string good = project("G/Good.prjxml");
    EXPECT_TRUE(ProjectOpening::openProject(good, setCurrent()));
    EXPECT_TRUE(noticed("Opened Project: Good.prjxml", 1));
    EXPECT_EQ(current.back(), good);
    EXPECT_EQ(pm.activeKey, good);
    EXPECT_EQ(ProjectOpening::openProjectTitle(good), "Opening Project: Good.prjxml");
}

TEST_F(ProjectOpeningTest, OpeningADesignFileBringsItsProjectAlong)
{
    const std::string first = project("Board/Board.prjxml", "<Schematics><File>main.schxml</File></Schematics>");
    const std::string sheet = put("Board/main.schxml", textDocumentFile("sheet"));
    const std::string board = put("Board/main.pcbxml", textDocumentFile("board"));

    DocumentManager dm;
    EXPECT_EQ(ProjectOpening::openFile(dm, sheet, setCurrent()), first);
    EXPECT_TRUE(noticed("Auto-loaded project: Board.prjxml", 0));
    EXPECT_EQ(pm.activeKey, first);
    EXPECT_EQ(current.back(), first);
    pollUntilIdle(dm);
    ASSERT_EQ(dm.documents.size(), 1u);

    // A second file of that folder: no second load, but active again.
    const std::string other = project("Other/Other.prjxml");
    ASSERT_TRUE(pm.loadProject(other));
    notices.clear();
    EXPECT_EQ(ProjectOpening::openFile(dm, board, setCurrent()), first);
    EXPECT_FALSE(noticed("Auto-loaded project: "));
    EXPECT_EQ(pm.activeKey, first);
    EXPECT_EQ(pm.openOrder.size(), 2u);
    pollUntilIdle(dm);
    EXPECT_EQ(dm.documents.size(), 2u);

    // No project beside the file: the file opens, the active project stays.
    const std::string loose = put("Loose/loose.schxml", textDocumentFile("x"));
    current.clear();
    EXPECT_EQ(ProjectOpening::openFile(dm, loose, setCurrent()), "");
    EXPECT_EQ(pm.activeKey, first);
    EXPECT_TRUE(current.empty());
    pollUntilIdle(dm);
    EXPECT_EQ(dm.documents.size(), 3u);
}

TEST_F(ProjectOpeningTest, OpenProjectsAreRememberedBetweenRuns)
{
    const std::string a = project("A/A.prjxml"), b = project("B/B.prjxml"), c = project("C/C.prjxml");
    UserConfig& config = UserConfig::instance();
    ProjectOpening::OpenProjectsMemory memory;
    ASSERT_TRUE(pm.loadProject(a));
    ASSERT_TRUE(pm.loadProject(b));
    ASSERT_TRUE(pm.loadProject(c));

    // Not signed in, or started with a file: the configuration is left alone.
    memory.update(config, false, false);
    ProjectOpening::OpenProjectsMemory started;
    started.update(config, true, true);
    EXPECT_TRUE(config.openProjects.empty());

    fs::remove(c);  // a missing file is left out
    memory.update(config, true, false);
    EXPECT_EQ(config.openProjects, (std::vector<std::string>{a, b}));
    const std::string configFile = UserConfig::configFilePath();
    ASSERT_EQ(configFile.rfind((home.path() / "data").string(), 0), 0u) << configFile;
    ASSERT_TRUE(fs::exists(configFile));

    // The next run: a fresh configuration read from disk, no projects open.
    pm.clear();
    UserConfig nextRun;
    nextRun.loadFrom(configFile);
    EXPECT_EQ(nextRun.openProjects, (std::vector<std::string>{a, b}));
    EXPECT_EQ(ProjectOpening::restoreOpenProjects(nextRun), (std::vector<std::string>{a, b}));
    EXPECT_EQ(pm.openOrder, (std::vector<std::string>{a, b}));
    EXPECT_EQ(pm.activeKey, b);
}

TEST_F(ProjectOpeningTest, ForgettingTheCurrentProjectSavesTheCopilotStateFirst)
{
    std::vector<std::string> steps;
    CopilotProjectHooks::setSaveProjectState([&] { steps.push_back("save"); });
    CopilotProjectHooks::setResetChatState([&] { steps.push_back("reset"); });
    ProjectOpening::clearCurrentProject([&](const std::string& p) { steps.push_back("path=" + p); });
    CopilotProjectHooks::setSaveProjectState({});
    CopilotProjectHooks::setResetChatState({});
    EXPECT_EQ(steps, (std::vector<std::string>{"save", "path=", "reset"}));
}
