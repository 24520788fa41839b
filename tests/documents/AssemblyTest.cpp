// The open multi-board assembly: its file, creating it for a project or on
// its own, opening it with its boards' projects, closing it, and following
// the assembly that the active project names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProjectTestSupport.hpp"
#include "mechanical/AssemblyActions.hpp"
#include "documents/ProjectTree.hpp"
#include "mechanical/ProjectTreeAssembly.hpp"
#include "mechanical/OpenAssembly.hpp"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::string>;

class AssemblyTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        OpenAssembly::instance().close();
    }
    void TearDown() override {
        OpenAssembly::instance().close();
        ProjectTest::TearDown();
    }

    std::string project(const std::string& relative, const std::string& inner = "") {
        return put(relative, "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib"
                             "</LibFolder></Settings>" +
                                 inner + "</DravolentProject>\n");
    }
    std::string path(const std::string& relative) const {
        return (dir.path() / relative).lexically_normal().string();
    }
    std::string assembly(const std::string& relative, const std::string& projectAttr, const std::string& boards,
                         int connections = 0) {
        std::string text = "<DravolentAssembly version=\"1\" name=\"Drone\"" +
                           (projectAttr.empty() ? std::string() : " project=\"" + projectAttr + "\"") +
                           "><Boards>" + boards + "</Boards><Connections>";
        for (int i = 0; i < connections; ++i)
            text += "<Connection id=\"X" + std::to_string(i + 1) + "\" kind=\"cable\" a=\"B1:J1\" b=\"B2:J1\"/>";
        return put(relative, text + "</Connections></DravolentAssembly>");
    }
    ProjectOpening::SetCurrentProject setCurrent() {
        return [this](const std::string& p) { current.push_back(p); };
    }
    bool toasted(const std::string& prefix, int kind) const {
        for (const Notice& t : toasts)
            if (t.text.rfind(prefix, 0) == 0 && t.level == kind) return true;
        return false;
    }

    OpenAssembly& open = OpenAssembly::instance();
    ProjectManager& pm = ProjectManager::instance();
    AssemblyFollowState follow;
    std::vector<std::string> current;
};

} // namespace

TEST_F(AssemblyTest, FileReadsAndWritesWhatTheTreeShows) {
    AIAssembly::Assembly a;
    a.name = "Drone";
    a.project = "drone.prjxml";
    a.boards = {{"B1", "Main", "", "", "", "main.pcbxml", "L1"},
                {"B2", "Pi", "", "Raspberry Pi 4", "rpi-40", "", ""},
                {"B3", "Power", "power/power.prjxml", "", "", "", ""}};
    a.connections = {{"X1", 0, "B1:J3", "B2:J1", "", ""}, {"X2", 2, "B1:J4", "B3:J1", "JST", "power"}};
    const std::string file = path("drone.asmxml");
    std::string message;
    ASSERT_TRUE(AIAssembly::writeFile(file, a, message)) << message;
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_NE(dvtest::readFile(file).find("<DravolentAssembly version=\"2\""), std::string::npos);

    AIAssembly::Assembly b;
    ASSERT_TRUE(AIAssembly::readFile(file, b, message)) << message;
    EXPECT_EQ(AIAssembly::fileText(b), AIAssembly::fileText(a));
    EXPECT_TRUE(b.boards[1].notDesignedHere());
    EXPECT_FALSE(AIAssembly::boardIsNotDesignedHere(b.boards[0]));
    EXPECT_EQ(b.connections[1].kind, 2);

    // Paths: a board's project resolves against the assembly file, its board
    // file against its project's folder.
    EXPECT_EQ(AIAssembly::boardProjectFile(file, b, b.boards[0]), path("drone.prjxml"));
    EXPECT_EQ(AIAssembly::boardPcbFile(file, b, b.boards[0]), path("main.pcbxml"));
    EXPECT_EQ(AIAssembly::boardProjectFile(file, b, b.boards[2]), path("power/power.prjxml"));
    EXPECT_TRUE(AIAssembly::boardProjectFile(file, b, b.boards[1]).empty());
    b.project.clear();
    EXPECT_TRUE(AIAssembly::boardPcbFile(file, b, b.boards[0]).empty());

    const std::string other = put("other.asmxml", "<DravolentProject/>");
    EXPECT_FALSE(AIAssembly::readFile(other, b, message));
    EXPECT_EQ(message, other + " is not a Dravolent assembly");
    EXPECT_FALSE(AIAssembly::readFile(path("absent.asmxml"), b, message));
    EXPECT_EQ(message.rfind("cannot read " + path("absent.asmxml") + ": ", 0), 0u);
}

TEST_F(AssemblyTest, SamePcbFileAndRelativePaths) {
    EXPECT_TRUE(samePcbFile("main.pcbxml", "boards/main.pcbxml"));
    EXPECT_FALSE(samePcbFile("a/main.pcbxml", "b/main.pcbxml"));
    EXPECT_TRUE(samePcbFile("a\\main.pcbxml", "a/main.pcbxml"));
    EXPECT_EQ(AIAssembly::makeRelative("/x/y/p.asmxml", "/x/y/sub/q.prjxml"), "sub/q.prjxml");
    EXPECT_EQ(AIAssembly::makeRelative("/x/y/p.asmxml", "/x/z/q.prjxml"), "../z/q.prjxml");
    EXPECT_EQ(AIAssembly::makeRelative("/x/y/p.asmxml", "rel/q.prjxml"), "rel/q.prjxml");
    EXPECT_EQ(AIAssembly::resolveAgainstFile("/x/y/p.asmxml", "..\\z\\q.prjxml"), "/x/z/q.prjxml");
    EXPECT_EQ(canonicalPathText(path("sub/../not-yet.prjxml")), path("not-yet.prjxml"));
}

TEST_F(AssemblyTest, CreatingAStandaloneAssembly) {
    const std::string power = project("parts/power.prjxml");
    std::string message;
    ASSERT_TRUE(open.create(path("product.asmxml"), "", power, message)) << message;
    const AIAssembly::Assembly a = open.snapshot();
    EXPECT_EQ(a.name, "product");
    EXPECT_TRUE(a.project.empty());
    ASSERT_EQ(a.boards.size(), 1u);
    EXPECT_EQ(a.boards[0].id, "B1");
    EXPECT_EQ(a.boards[0].name, "power");
    EXPECT_EQ(a.boards[0].project, "parts/power.prjxml");
    EXPECT_TRUE(open.projectFile().empty());
    EXPECT_EQ(open.boardProjectFile(a.boards[0]), path("parts/power.prjxml"));
    EXPECT_NE(dvtest::readFile(path("product.asmxml")).find("version=\"1\""), std::string::npos);
}

TEST_F(AssemblyTest, CreatingTheAssemblyOfAProject) {
    const std::string drone = project(
        "drone/drone.prjxml",
        "<BoardStack><Level id=\"L1\" name=\"Main board\" pcb=\"main.pcbxml\"/></BoardStack>"
        "<PCBs><File>main.pcbxml</File><File>io.pcbxml</File></PCBs>");
    // From the file while the project is not open ...
    std::string message;
    ASSERT_TRUE(open.createFromProject(drone, path("drone/drone.asmxml"), "", message)) << message;
    AIAssembly::Assembly a = open.snapshot();
    EXPECT_EQ(a.name, "drone");
    EXPECT_EQ(a.project, "drone.prjxml");
    ASSERT_EQ(a.boards.size(), 2u);
    EXPECT_EQ(a.boards[0].id, "B1");
    EXPECT_EQ(a.boards[0].name, "Main board");
    EXPECT_EQ(a.boards[0].pcb, "main.pcbxml");
    EXPECT_EQ(a.boards[1].id, "B2");
    EXPECT_EQ(a.boards[1].name, "io");
    EXPECT_TRUE(a.boards[1].project.empty());
    EXPECT_EQ(open.projectFile(), path("drone/drone.prjxml"));
    EXPECT_EQ(open.boardPcbFile(a.boards[1]), path("drone/io.pcbxml"));
    EXPECT_EQ(AIAssembly::findAssemblyOfProject(drone), path("drone/drone.asmxml"));
    EXPECT_FALSE(fs::exists(drone + ".saving"));

    // ... and through the project manager while it is open.
    ASSERT_TRUE(pm.loadProject(drone));
    ASSERT_TRUE(open.createForProject(drone, path("drone/second.asmxml"), "Second", message)) << message;
    EXPECT_EQ(pm.assemblyFile(drone), path("drone/second.asmxml"));
    EXPECT_EQ(open.filePath(), path("drone/second.asmxml"));
    EXPECT_EQ(open.snapshot().name, "Second");
}

TEST_F(AssemblyTest, AFailedOpenKeepsTheOpenAssembly) {
    const std::string first = assembly("a.asmxml", "", "<Board id=\"B1\" what=\"Pi\"/>");
    std::string message;
    ASSERT_TRUE(open.open(first, message));
    const int revision = open.revision();
    EXPECT_FALSE(open.open(put("b.asmxml", "<nope/>"), message));
    EXPECT_EQ(open.filePath(), first);
    EXPECT_EQ(open.snapshot().boards.size(), 1u);
    EXPECT_EQ(open.revision(), revision);
    open.close();
    EXPECT_FALSE(open.isOpen());
    EXPECT_TRUE(open.snapshot().boards.empty());
    EXPECT_EQ(open.revision(), revision + 1);
}

TEST_F(AssemblyTest, FindingTheAssemblyOfAProjectSearchesTwoFoldersUp) {
    const std::string p = project("a/b/c/p.prjxml");
    EXPECT_TRUE(AIAssembly::findAssemblyOfProject(p).empty());
    assembly("top.asmxml", "", "<Board id=\"B1\" project=\"a/b/c/p.prjxml\"/>");
    EXPECT_TRUE(AIAssembly::findAssemblyOfProject(p).empty());  // three folders up: not searched
    const std::string found = assembly("a/found.asmxml", "", "<Board id=\"B1\" project=\"b/c/p.prjxml\"/>");
    EXPECT_EQ(AIAssembly::findAssemblyOfProject(p), found);
    // The assembly the project file names comes first.
    const std::string named = assembly("elsewhere/x.asmxml", "", "");
    project("a/b/c/p.prjxml", "<Assembly file=\"../../../elsewhere/x.asmxml\"/>");
    EXPECT_EQ(AIAssembly::findAssemblyOfProject(p), named);
}

TEST_F(AssemblyTest, OpeningBoardProjectsOncePerProject) {
    const std::string shared = project("shared/shared.prjxml");
    put("broken/broken.prjxml", "<DravolentProject><");
    assembly("asm.asmxml", "",
             "<Board id=\"B1\" project=\"shared/shared.prjxml\" pcb=\"a.pcbxml\"/>"
             "<Board id=\"B2\" project=\"shared/shared.prjxml\" pcb=\"b.pcbxml\"/>"
             "<Board id=\"B3\" project=\"gone/gone.prjxml\"/>"
             "<Board id=\"B4\" project=\"broken/broken.prjxml\"/>"
             "<Board id=\"B5\" what=\"Pi\"/>");
    std::string message;
    EXPECT_EQ(open.openBoardProjects(message), 0);
    EXPECT_EQ(message, "no assembly is open");
    ASSERT_TRUE(open.open(path("asm.asmxml"), message));
    message.clear();
    const std::string before = project("mine.prjxml");
    ASSERT_TRUE(pm.loadProject(before));
    EXPECT_EQ(open.openBoardProjects(message), 1);
    EXPECT_EQ(message, "gone/gone.prjxml is missing; broken/broken.prjxml could not be opened");
    EXPECT_EQ(pm.activeKey, before);
    EXPECT_TRUE(open.boardProjectIsOpen(open.snapshot().boards[0]));
    EXPECT_EQ(openProjectKeyOf(path("shared/./shared.prjxml")), shared);
}

TEST_F(AssemblyTest, OpeningKeepsTheActiveProjectAndCountsWhatItOpened) {
    const std::string a = project("a/a.prjxml");
    const std::string own = project("drone/drone.prjxml");
    project("power/power.prjxml");
    const std::string file = assembly("drone/drone.asmxml", "drone.prjxml",
                                      "<Board id=\"B1\" pcb=\"main.pcbxml\"/>"
                                      "<Board id=\"B2\" project=\"../power/power.prjxml\"/>",
                                      3);
    ASSERT_TRUE(pm.loadProject(a));
    ASSERT_TRUE(AssemblyActions::openAssembly(follow, file, setCurrent()));
    EXPECT_EQ(pm.activeKey, a);
    EXPECT_EQ(pm.openOrder.size(), 3u);
    EXPECT_TRUE(noticed("Opened assembly drone.asmxml: 2 board(s), 2 project(s) opened", 1));
    EXPECT_TRUE(follow.assemblyViewShown);
    EXPECT_EQ(follow.followedProjectKey, a);
    EXPECT_TRUE(current.empty());
    EXPECT_EQ(UserConfig::instance().lastProjectDir, path("drone"));

    // Opened again: nothing more to open.
    notices.clear();
    ASSERT_TRUE(AssemblyActions::openAssembly(follow, file, setCurrent()));
    EXPECT_TRUE(noticed("Opened assembly drone.asmxml: 2 board(s), 0 project(s) opened", 1));
    (void)own;
}

TEST_F(AssemblyTest, OpeningWithNoActiveProjectChoosesOne) {
    project("drone/drone.prjxml");
    const std::string power = project("power/power.prjxml");
    const std::string own = assembly("drone/own.asmxml", "drone.prjxml", "<Board id=\"B1\" pcb=\"main.pcbxml\"/>");
    ASSERT_TRUE(AssemblyActions::openAssembly(follow, own, setCurrent()));
    EXPECT_EQ(pm.activeKey, path("drone/drone.prjxml"));
    EXPECT_EQ(current, (Rows{path("drone/drone.prjxml")}));

    pm.clear();
    current.clear();
    const std::string separate = assembly("sep.asmxml", "",
                                          "<Board id=\"B1\" what=\"Pi\"/>"
                                          "<Board id=\"B2\" project=\"power/power.prjxml\"/>");
    ASSERT_TRUE(AssemblyActions::openAssembly(follow, separate, setCurrent()));
    EXPECT_EQ(pm.activeKey, power);
    EXPECT_EQ(current, (Rows{power}));

    pm.clear();
    current.clear();
    const std::string bought = assembly("bought.asmxml", "", "<Board id=\"B1\" what=\"Pi\"/>");
    ASSERT_TRUE(AssemblyActions::openAssembly(follow, bought, setCurrent()));
    EXPECT_TRUE(pm.activeKey.empty());
    EXPECT_TRUE(current.empty());
}

TEST_F(AssemblyTest, OpeningReportsWhatCouldNotBeOpened) {
    const std::string file = assembly("x.asmxml", "", "<Board id=\"B1\" project=\"gone.prjxml\"/>");
    ASSERT_TRUE(AssemblyActions::openAssembly(follow, file, setCurrent()));
    EXPECT_TRUE(toasted("Some boards of the assembly could not be opened|gone.prjxml is missing", 2));

    follow.assemblyViewShown = false;
    EXPECT_FALSE(AssemblyActions::openAssembly(follow, put("bad.asmxml", "<x/>"), setCurrent()));
    EXPECT_TRUE(toasted("Could not open the assembly|" + path("bad.asmxml") + " is not a Dravolent assembly", 3));
    EXPECT_FALSE(follow.assemblyViewShown);
    EXPECT_EQ(open.filePath(), file);
    EXPECT_EQ(AssemblyActions::openAssemblyTitle(file), "Opening Assembly: x.asmxml");
}

TEST_F(AssemblyTest, NewAssemblyOfTheActiveProject) {
    const std::string p = project("drone/drone.prjxml", "<PCBs><File>main.pcbxml</File></PCBs>");
    ASSERT_TRUE(pm.loadProject(p));
    std::vector<DocumentManager::SaveDialogRequest> asked;
    std::vector<std::string> openedLater;
    std::string answer = path("drone/product");
    auto dialog = [&](const DocumentManager::SaveDialogRequest& r) {
        asked.push_back(r);
        return answer;
    };
    auto later = [&](const std::string& f) { openedLater.push_back(f); };

    ASSERT_TRUE(AssemblyActions::newAssembly(follow, dialog, later));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "New Assembly");
    EXPECT_EQ(asked[0].defaultPath, path("drone/drone.asmxml"));
    EXPECT_EQ(asked[0].pattern, "*.asmxml");
    EXPECT_EQ(asked[0].filterDescription, "Dravolent assembly");
    EXPECT_EQ(open.filePath(), path("drone/product.asmxml"));
    EXPECT_EQ(pm.assemblyFile(p), path("drone/product.asmxml"));
    EXPECT_TRUE(noticed("Created assembly product.asmxml of drone.prjxml: 1 PCB(s) as its boards", 1));
    EXPECT_TRUE(follow.assemblyViewShown);
    EXPECT_EQ(follow.followedProjectKey, p);

    // The project has an assembly now: it is opened instead.
    EXPECT_FALSE(AssemblyActions::newAssembly(follow, dialog, later));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(openedLater, (Rows{path("drone/product.asmxml")}));
    EXPECT_TRUE(toasted("This project has an assembly|product.asmxml is opened instead.", 0));

    // Its file deleted, the dialog is offered again; cancelling does nothing.
    fs::remove(path("drone/product.asmxml"));
    answer.clear();
    open.close();
    EXPECT_FALSE(AssemblyActions::newAssembly(follow, dialog, later));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(open.isOpen());
}

TEST_F(AssemblyTest, NewStandaloneAssembly) {
    UserConfig::instance().lastProjectDir = dir.path().string();
    std::string defaultPath;
    auto dialog = [&](const DocumentManager::SaveDialogRequest& r) {
        defaultPath = r.defaultPath;
        return path("rack.asmxml");
    };
    ASSERT_TRUE(AssemblyActions::newAssembly(follow, dialog, {}));
    EXPECT_EQ(defaultPath, path("product.asmxml"));
    EXPECT_EQ(open.snapshot().name, "rack");
    EXPECT_TRUE(open.snapshot().boards.empty());
    EXPECT_TRUE(follow.assemblyViewShown);

    // A path that cannot be written.
    auto bad = [&](const DocumentManager::SaveDialogRequest&) { return path("no/such/folder/x.asmxml"); };
    EXPECT_FALSE(AssemblyActions::newAssembly(follow, bad, {}));
    EXPECT_TRUE(toasted("Could not create the assembly|cannot ", 3));
}

TEST_F(AssemblyTest, ClosingLeavesTheProjectsOpen) {
    const std::string p = project("p/p.prjxml");
    const std::string file = assembly("p/a.asmxml", "", "<Board id=\"B1\" project=\"p.prjxml\"/>");
    ASSERT_TRUE(AssemblyActions::openAssembly(follow, file, setCurrent()));
    AssemblyActions::closeAssembly(follow);
    EXPECT_FALSE(open.isOpen());
    EXPECT_FALSE(follow.assemblyViewShown);
    EXPECT_TRUE(noticed("Closed assembly a.asmxml (its projects stay open)", 0));
    EXPECT_NE(pm.findProject(p), nullptr);
    notices.clear();
    AssemblyActions::closeAssembly(follow);  // nothing open: nothing happens
    EXPECT_TRUE(notices.empty());
}

TEST_F(AssemblyTest, TheActiveProjectsAssemblyIsFollowed) {
    const std::string p = project("p/p.prjxml", "<Assembly file=\"p.asmxml\"/>");
    const std::string q = project("q/q.prjxml");
    const std::string pAsm = assembly("p/p.asmxml", "p.prjxml", "");
    ASSERT_TRUE(pm.loadProject(q));
    ASSERT_TRUE(pm.loadProject(p));

    AssemblyActions::followProjectAssembly(follow);
    EXPECT_EQ(open.filePath(), pAsm);
    EXPECT_FALSE(follow.assemblyViewShown);

    // Closed: not reopened until another project has been active.
    AssemblyActions::closeAssembly(follow);
    AssemblyActions::followProjectAssembly(follow);
    EXPECT_FALSE(open.isOpen());
    pm.setActiveProject(q);
    AssemblyActions::followProjectAssembly(follow);
    pm.setActiveProject(p);
    AssemblyActions::followProjectAssembly(follow);
    EXPECT_EQ(open.filePath(), pAsm);
    EXPECT_FALSE(follow.assemblyViewShown);

    // A stand-alone assembly the person opened is never replaced.
    const std::string standalone = assembly("s.asmxml", "", "");
    std::string message;
    ASSERT_TRUE(open.open(standalone, message));
    pm.setActiveProject(q);
    AssemblyActions::followProjectAssembly(follow);
    pm.setActiveProject(p);
    AssemblyActions::followProjectAssembly(follow);
    EXPECT_EQ(open.filePath(), standalone);

    // An assembly that cannot be read is reported once.
    open.close();
    dvtest::writeFile(pAsm, "<broken");
    pm.setActiveProject(q);
    AssemblyActions::followProjectAssembly(follow);
    pm.setActiveProject(p);
    AssemblyActions::followProjectAssembly(follow);
    AssemblyActions::followProjectAssembly(follow);
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                            [](const Notice& n) {
                                return n.text.rfind("Could not open the assembly of p.prjxml: ", 0) == 0 &&
                                       n.level == 2;
                            }),
              1);
}

// ---- What the project tree shows of the assembly ---------------------------

TEST_F(AssemblyTest, TreeNodesOfTheOpenAssembly) {
    const std::string p = project("p/p.prjxml", "<Assembly file=\"drone.asmxml\"/>");
    const std::string q = project("q/q.prjxml");
    const std::string drone = assembly("p/drone.asmxml", "p.prjxml", "<Board id=\"B1\" pcb=\"main.pcbxml\"/>", 2);
    ASSERT_TRUE(pm.loadProject(q));
    ASSERT_TRUE(pm.loadProject(p));
    std::string message;
    ASSERT_TRUE(open.open(drone, message));

    // The assembly of p shows inside p's node, not at the top nor in q.
    EXPECT_FALSE(describeOpenAssemblyNode().shown);
    const TreeProjectAssemblyNode inP = describeProjectAssemblyNode(p, pm);
    EXPECT_TRUE(inP.shown && inP.isOpen && inP.exists);
    EXPECT_EQ(inP.label, "Drone  (drone.asmxml)");
    EXPECT_EQ(inP.tint, TreeTint::Assembly);
    EXPECT_NE(inP.tooltip.find("\nDouble-click: the Assembly view"), std::string::npos);
    EXPECT_FALSE(describeProjectAssemblyNode(q, pm).shown);
    EXPECT_EQ(assemblyConnectionsText(), "2 connection(s) between the boards");

    // Not open: a leaf " (not open)"; its file gone: " (missing)" in red.
    open.close();
    const TreeProjectAssemblyNode closed = describeProjectAssemblyNode(p, pm);
    EXPECT_FALSE(closed.isOpen);
    EXPECT_EQ(closed.label, "drone.asmxml (not open)");
    EXPECT_NE(closed.tooltip.find("Double-click: open it"), std::string::npos);
    fs::remove(drone);
    EXPECT_EQ(describeProjectAssemblyNode(p, pm).label, "drone.asmxml (missing)");
    EXPECT_EQ(describeProjectAssemblyNode(p, pm).tint, TreeTint::Missing);

    // An assembly of separate projects shows at the top.
    const std::string rack = assembly("rack.asmxml", "", "<Board id=\"B1\" project=\"q/q.prjxml\"/>");
    ASSERT_TRUE(open.open(rack, message));
    const TreeOpenAssemblyNode top = describeOpenAssemblyNode();
    EXPECT_TRUE(top.shown);
    EXPECT_EQ(top.label, "Drone  (rack.asmxml)");
    EXPECT_EQ(top.tooltip,
              "Assembly of separate projects: 1 board(s), 0 connection(s)\n" + rack + "\nDouble-click: the Assembly view");
    dvtest::writeFile(rack, "<DravolentAssembly><Boards/></DravolentAssembly>");
    ASSERT_TRUE(open.open(rack, message));
    EXPECT_EQ(describeOpenAssemblyNode().label, "rack.asmxml");
}

TEST_F(AssemblyTest, BoardRowsTellTheirStateOnDiskAndInTheProgram) {
    const std::string main = project("main/main.prjxml", "<PCBs><File root=\"top.schxml\">main.pcbxml</File></PCBs>");
    const std::string io = project("io/io.prjxml");
    put("main/main.pcbxml", "");
    const std::string file = assembly("product.asmxml", "",
                                      "<Board id=\"B1\" name=\"Main\" project=\"main/main.prjxml\" pcb=\"main.pcbxml\"/>"
                                      "<Board id=\"B2\" project=\"main/main.prjxml\" pcb=\"gone.pcbxml\"/>"
                                      "<Board id=\"B3\" name=\"IO\" project=\"io/io.prjxml\"/>"
                                      "<Board id=\"B4\" project=\"missing/m.prjxml\"/>"
                                      "<Board id=\"B5\" name=\"Pi\" what=\"Raspberry Pi 4\" pinout=\"rpi-40\"/>"
                                      "<Board id=\"B6\" name=\"Sensor\" what=\"BME280 module\"/>");
    std::string message;
    ASSERT_TRUE(open.open(file, message));

    std::vector<TreeAssemblyBoardRow> rows = describeAssemblyBoards(pm);
    ASSERT_EQ(rows.size(), 6u);
    const std::string dash = "\xE2\x80\x94";
    EXPECT_EQ(rows[0].label, "B1  Main  " + dash + "  main.pcbxml");
    EXPECT_EQ(rows[0].tint, TreeTint::Normal);
    EXPECT_EQ(rows[0].tooltip, path("main/main.pcbxml") + "\nDrawn from: (no root sheet set)\nmain/main.prjxml");
    EXPECT_EQ(rows[1].label, "B2  B2  " + dash + "  gone.pcbxml (missing)");
    EXPECT_EQ(rows[1].tint, TreeTint::Missing);
    EXPECT_EQ(rows[2].label, "B3  IO  " + dash + "  io.prjxml (not open)");
    EXPECT_EQ(rows[2].tint, TreeTint::Disabled);
    EXPECT_STREQ(rows[2].icon, TreeIcons::Folder);
    EXPECT_EQ(rows[2].tooltip, path("io/io.prjxml") + "\nDouble-click: open its project.");
    EXPECT_EQ(rows[3].label, "B4  B4  " + dash + "  m.prjxml (missing)");
    EXPECT_EQ(rows[3].tint, TreeTint::Missing);
    EXPECT_EQ(rows[3].tooltip, path("missing/m.prjxml") + "\nThe project is not there.");
    EXPECT_EQ(rows[4].label, "B5  Pi  (not designed here)");
    EXPECT_EQ(rows[4].tooltip, "Raspberry Pi 4\nIts pinout is the published one for this board.");
    EXPECT_EQ(rows[5].tooltip, "BME280 module\nIts connectors are declared in the assembly.");

    // Open and active: the project rows say so; the board's root schematic
    // of the active project is named.
    ASSERT_TRUE(pm.loadProject(io));
    ASSERT_TRUE(pm.loadProject(main));
    rows = describeAssemblyBoards(pm);
    EXPECT_EQ(rows[0].tooltip, path("main/main.pcbxml") + "\nDrawn from: top.schxml\nmain/main.prjxml");
    EXPECT_EQ(rows[2].label, "B3  IO  " + dash + "  io.prjxml");
    EXPECT_TRUE(rows[2].projectOpen);
    EXPECT_EQ(rows[2].projectKey, io);
    EXPECT_STREQ(rows[2].icon, TreeIcons::Project);
    EXPECT_EQ(rows[2].tint, TreeTint::Normal);
    EXPECT_EQ(rows[2].tooltip, path("io/io.prjxml") + "\nClick: make it the active project.");
    pm.setActiveProject(io);
    EXPECT_EQ(describeAssemblyBoards(pm)[2].tint, TreeTint::Active);
}

TEST_F(AssemblyTest, TheBannerLooksTheAssemblyUpOncePerActiveProject) {
    ProjectTreeState state;
    const std::string p = project("p/p.prjxml");
    const std::string q = project("q/q.prjxml", "<Assembly file=\"own.asmxml\"/>");
    const std::string found = assembly("p/product.asmxml", "", "<Board id=\"B1\" project=\"p.prjxml\"/>");
    assembly("q/own.asmxml", "q.prjxml", "");
    EXPECT_TRUE(assemblyBannerPath(state, pm).empty());  // no active project

    ASSERT_TRUE(pm.loadProject(p));
    EXPECT_EQ(assemblyBannerPath(state, pm), found);
    // Renamed on disk: the banner keeps what it found until another project
    // becomes active.
    fs::rename(found, path("p/renamed.asmxml"));
    EXPECT_EQ(assemblyBannerPath(state, pm), found);

    // A project that names an assembly of its own shows it in its node.
    ASSERT_TRUE(pm.loadProject(q));
    EXPECT_TRUE(assemblyBannerPath(state, pm).empty());
    pm.setActiveProject(p);
    EXPECT_EQ(assemblyBannerPath(state, pm), path("p/renamed.asmxml"));

    // Nothing while an assembly is open.
    std::string message;
    ASSERT_TRUE(open.open(path("p/renamed.asmxml"), message));
    EXPECT_TRUE(assemblyBannerPath(state, pm).empty());
}
