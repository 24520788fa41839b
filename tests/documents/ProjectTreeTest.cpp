// The Project Structure tree as read from disk, and the selection and keys of
// its rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectTestSupport.hpp"
#include "documents/ProjectTree.hpp"

namespace fs = std::filesystem;

namespace {

std::string projectText(const std::string& lists) {
    return "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib</LibFolder>"
           "</Settings>" +
           lists + "</DravolentProject>\n";
}

class ProjectTreeTest : public ProjectTest {
protected:
    std::string folder() const { return dir.path().lexically_normal().string(); }
    std::string at(const std::string& name) const { return (dir.path() / name).lexically_normal().string(); }

    // The rows of a project's node: "name" for listed files, "!name" for
    // excluded ones, in drawing order.
    std::vector<std::string> rowsOf(const std::string& projectFile) {
        const TreeProjectNode node =
            buildProjectNode(projectFile, collectSiblingProjectFiles(folder(), projectFile), pm);
        std::vector<std::string> out;
        for (const TreeFileRow& r : node.rows) out.push_back((r.excluded ? "!" : "") + r.fileName);
        return out;
    }

    ProjectManager& pm = ProjectManager::instance();
};

class TreeSelectionTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        state.rowsLastFrame = {"a", "b", "c", "d", "e", "f"};
        state.rowsThisFrame = state.rowsLastFrame;
    }
    std::vector<std::string> selected() const { return {state.selection.begin(), state.selection.end()}; }
    ProjectTreeKeys keys() const {
        ProjectTreeKeys k;
        k.focused = true;
        return k;
    }

    ProjectTreeState state;
    DocumentManager documents;
};

using Rows = std::vector<std::string>;

} // namespace

TEST_F(ProjectTreeTest, ProjectFileListsAreTakenAsWrittenOnce) {
    const std::string p = put("p.prjxml", projectText("<Schematics><File>a.schxml</File><File></File>"
                                                      "<File>a.schxml</File><File>sub/b.schxml</File></Schematics>"
                                                      "<PCBs><File>/abs/c.pcbxml</File></PCBs>"
                                                      "<Simulations><File>s.simxml</File></Simulations>"));
    const ProjectFileLists lists = readProjectFileLists(p);
    EXPECT_EQ(lists.schematics, (Rows{"a.schxml", "sub/b.schxml"}));
    EXPECT_EQ(lists.pcbs, (Rows{"/abs/c.pcbxml"}));
    EXPECT_EQ(lists.simulations, (Rows{"s.simxml"}));

    for (const char* bad : {"<DravolentProject><Schematics><File>a.schxml</File>", "<Other><Schematics>"
                                                                                    "<File>a.schxml</File>"
                                                                                    "</Schematics></Other>"}) {
        const std::string q = put("bad.prjxml", bad);
        const ProjectFileLists none = readProjectFileLists(q);
        EXPECT_TRUE(none.schematics.empty() && none.pcbs.empty() && none.simulations.empty()) << bad;
    }
    EXPECT_TRUE(readProjectFileLists(at("absent.prjxml")).schematics.empty());
}

TEST_F(ProjectTreeTest, TwoProjectsOfOneFolderDivideItsFiles) {
    const std::string a = put("a.prjxml", projectText("<Schematics><File>x.schxml</File></Schematics>"));
    const std::string b = put("b.prjxml", projectText(""));
    put("x.schxml", "");
    put("y.schxml", "");

    EXPECT_EQ(collectSiblingProjectFiles(folder(), b), (std::set<std::string>{at("x.schxml")}));
    EXPECT_TRUE(collectSiblingProjectFiles(folder(), a).empty());
    EXPECT_EQ(rowsOf(a), (Rows{"x.schxml", "!y.schxml"}));
    EXPECT_EQ(rowsOf(b), (Rows{"!y.schxml"}));
}

TEST_F(ProjectTreeTest, RowsFollowExtensionsAndSortWithinTheirGroups) {
    const std::string p = put("p.prjxml", projectText("<Schematics><File>" + at("b.schxml") +
                                                      "</File></Schematics><PCBs><File>board.pcbxml</File></PCBs>"));
    for (const char* name : {"b.schxml", "a.schxml", "board.pcbxml", "board.PCBXML", "sim.SIMXML", "readme.txt",
                             "c.SCHXML", "z.simxml"})
        put(name, "");
    fs::create_directories(dir.path() / "folder.schxml");

    // Schematics, boards and simulations; ".SCHXML" and ".PCBXML" are not
    // design files of a project, ".SIMXML" is.
    EXPECT_EQ(rowsOf(p), (Rows{"!a.schxml", "b.schxml", "board.pcbxml", "!sim.SIMXML", "!z.simxml"}));

    const TreeProjectNode node = buildProjectNode(p, {}, pm);
    EXPECT_STREQ(node.rows[0].icon, TreeIcons::Schematic);
    EXPECT_STREQ(node.rows[2].icon, TreeIcons::Pcb);
    EXPECT_EQ(node.rows[3].kind, TreeFileKind::Simulation);
    EXPECT_EQ(node.title, "p.prjxml");
    // A loose file shown outside a project keeps its icon by name.
    EXPECT_STREQ(describeFileRow(at("board.PCBXML"), false, false, pm).icon, TreeIcons::Pcb);
    EXPECT_STREQ(describeFileRow(at("readme.txt"), false, false, pm).icon, TreeIcons::File);
}

TEST_F(ProjectTreeTest, ListedFilesThatAreMissingAreNamedAsWritten) {
    const std::string p = put("p.prjxml", projectText("<Schematics><File>sub/missing.schxml</File>"
                                                      "<File>sub/present.schxml</File></Schematics>"
                                                      "<Simulations><File>gone.simxml</File></Simulations>"));
    put("sub/present.schxml", "");
    const TreeProjectNode node = buildProjectNode(p, {}, pm);
    EXPECT_EQ(node.missing, (Rows{"sub/missing.schxml", "gone.simxml"}));
    EXPECT_TRUE(node.rows.empty());  // a listed file in a sub-folder has no row

    // An unreadable project file lists nothing: its files are all excluded.
    const std::string broken = put("q/q.prjxml", "<DravolentProject><Schematics>");
    put("q/k.schxml", "");
    const TreeProjectNode q = buildProjectNode(broken, {}, pm);
    ASSERT_EQ(q.rows.size(), 1u);
    EXPECT_TRUE(q.rows[0].excluded);
    EXPECT_TRUE(q.missing.empty());
}

TEST_F(ProjectTreeTest, OneFileWrittenSeveralWaysIsOneRow) {
    struct Case {
        const char* what;
        std::string lists;
        Rows rows;
        Rows missing;
    };
    const std::string outside = (dir.path().parent_path() / "elsewhere" / "far.schxml").lexically_normal().string();
    const Case cases[] = {
        {"missing, with a detour and plain",
         "<Schematics><File>sub/../Local.schxml</File><File>Local.schxml</File></Schematics>", {}, {"Local.schxml"}},
        {"missing, with back-slashes and a dot",
         "<Schematics><File>sub\\Deep.schxml</File><File>./sub/Deep.schxml</File><File>sub/Deep.schxml</File>"
         "</Schematics>",
         {},
         {"sub/Deep.schxml"}},
        {"missing outside the folder, relative and full",
         "<Schematics><File>../elsewhere/far.schxml</File><File>" + outside + "</File></Schematics>", {}, {outside}},
        {"present, listed with a detour: listed, not excluded",
         "<Schematics><File>sub/../here.schxml</File></Schematics>", {"here.schxml"}, {}},
        {"present, listed with a back-slash detour", "<Schematics><File>sub\\..\\here.schxml</File></Schematics>",
         {"here.schxml"}, {}},
    };
    put("here.schxml", "");
    for (const Case& c : cases) {
        const std::string p = put("p.prjxml", projectText(c.lists));
        const TreeProjectNode node = buildProjectNode(p, {}, pm);
        EXPECT_EQ(rowsOf(p), c.rows.empty() ? Rows{"!here.schxml"} : c.rows) << c.what;
        EXPECT_EQ(node.missing, c.missing) << c.what;
    }
}

TEST_F(ProjectTreeTest, TheTreeMirrorsTheDiskEveryTimeItIsBuilt) {
    const std::string p = put("p.prjxml", projectText("<Schematics><File>a.schxml</File></Schematics>"));
    put("a.schxml", "");
    EXPECT_EQ(rowsOf(p), (Rows{"a.schxml"}));
    put("n.pcbxml", "");
    fs::rename(dir.path() / "a.schxml", dir.path() / "b.schxml");
    EXPECT_EQ(rowsOf(p), (Rows{"!b.schxml", "!n.pcbxml"}));
    EXPECT_EQ(buildProjectNode(p, {}, pm).missing, (Rows{"a.schxml"}));
}

TEST_F(ProjectTreeTest, ActiveProjectAndRootSchematicLabel) {
    const std::string p = put("p.prjxml", projectText("<Schematics><File>main.schxml</File></Schematics>"
                                                      "<PCBs><File root=\"main.schxml\">board.pcbxml</File></PCBs>"));
    put("main.schxml", "");
    put("board.pcbxml", "");
    EXPECT_FALSE(buildProjectNode(p, {}, pm).active);
    ASSERT_TRUE(pm.loadProject(p));
    // The active key names the same file through another spelling.
    pm.activeKey = folder() + "/./p.prjxml";
    const TreeProjectNode node = buildProjectNode(p, {}, pm);
    EXPECT_TRUE(node.active);
    pm.activeKey = p;
    const TreeFileRow board = buildProjectNode(p, {}, pm).rows.at(1);
    EXPECT_EQ(board.label, "board.pcbxml [Root: main.schxml]");
    EXPECT_EQ(board.fileName, "board.pcbxml");
}

TEST(ProjectTreeText, EndsWithIgnoreCase) {
    struct Case {
        const char* text;
        const char* suffix;
        bool expected;
    } cases[] = {{"a.SchXml", ".schxml", true}, {"a.schxml", ".SCHXML", true}, {"xml", ".schxml", false},
                 {"a.schxm", ".schxml", false}, {"", "", true},                 {"\xC3\x84.schxml", ".schxml", true}};
    for (const Case& c : cases) EXPECT_EQ(endsWithIgnoreCase(c.text, c.suffix), c.expected) << c.text;
}

TEST(ProjectTreeText, NameBufferIsCutAtACharacterBoundary) {
    ProjectTreeState state;
    std::string longName(254, 'a');
    longName += "\xC3\xA9\xC3\xA9";  // two-byte characters across the 255-byte limit
    setTreeNameBuffer(state, longName);
    EXPECT_EQ(std::string(state.nameBuffer), std::string(254, 'a'));
    setTreeNameBuffer(state, "amp.schxml");
    EXPECT_EQ(std::string(state.nameBuffer), "amp.schxml");
}

// ---- Selection and keys ----------------------------------------------------

TEST_F(TreeSelectionTest, ClicksWithShiftAndCtrl) {
    selectProjectTreeRow(state, "a", false, false);
    selectProjectTreeRow(state, "d", false, true);
    EXPECT_EQ(selected(), (Rows{"a", "b", "c", "d"}));
    EXPECT_EQ(state.anchor, "a");
    EXPECT_EQ(state.cursor, "d");
    selectProjectTreeRow(state, "f", true, true);
    EXPECT_EQ(selected(), (Rows{"a", "b", "c", "d", "e", "f"}));
    selectProjectTreeRow(state, "c", true, false);  // Ctrl toggles
    EXPECT_EQ(selected(), (Rows{"a", "b", "d", "e", "f"}));
    EXPECT_EQ(state.anchor, "c");
    selectProjectTreeRow(state, "e", false, true);  // Shift without Ctrl replaces
    EXPECT_EQ(selected(), (Rows{"c", "d", "e"}));
}

TEST_F(TreeSelectionTest, ShiftFromAnAnchorNotDrawnActsAsAPlainClick) {
    selectProjectTreeRow(state, "b", false, false);
    state.rowsLastFrame = {"d", "e", "f"};  // b's node was closed
    selectProjectTreeRow(state, "e", false, true);
    EXPECT_EQ(selected(), (Rows{"e"}));
    EXPECT_EQ(state.anchor, "e");
    // With no rows last frame, this frame's rows give the order.
    state.rowsLastFrame.clear();
    selectProjectTreeRow(state, "a", false, true);
    EXPECT_EQ(selected(), (Rows{"a", "b", "c", "d", "e"}));
}

TEST_F(TreeSelectionTest, ArrowsHomeAndEnd) {
    ProjectTreeKeys k = keys();
    k.down = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(selected(), (Rows{"a"}));
    EXPECT_EQ(state.scrollRequest, "a");

    state = ProjectTreeState{};
    state.rowsThisFrame = {"a", "b", "c"};
    k = keys();
    k.up = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(selected(), (Rows{"c"}));
    k = keys();
    k.down = true;
    handleProjectTreeKeys(state, k, documents);  // on the last row it stays
    EXPECT_EQ(state.cursor, "c");
    k = keys();
    k.home = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(state.cursor, "a");
    k = keys();
    k.end = true;
    k.shift = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(selected(), (Rows{"a", "b", "c"}));

    // Without a cursor among the rows the first selected row drawn counts.
    state.cursor = "gone";
    state.selection = {"b", "zz"};
    k = keys();
    k.down = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(selected(), (Rows{"c"}));
}

TEST_F(TreeSelectionTest, SelectAllEscapeEnterAndDelete) {
    ProjectTreeKeys k = keys();
    k.selectAll = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(selected().size(), 6u);
    EXPECT_EQ(state.anchor, "a");
    EXPECT_EQ(state.cursor, "f");
    selectProjectTreeRow(state, "c", false, true);  // extends from the first row
    EXPECT_EQ(selected(), (Rows{"a", "b", "c"}));

    k = keys();
    k.enter = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(documents.openQueue, std::deque<std::string>{"c"});

    k = keys();
    k.escape = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_TRUE(state.selection.empty());
    k = keys();
    k.enter = true;
    k.del = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_EQ(documents.openQueue.size(), 1u);  // nothing more opened
    EXPECT_FALSE(state.deleteRequested);

    state.selection = {"b", "e"};
    k = keys();
    k.del = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_TRUE(state.deleteRequested);
    EXPECT_EQ(state.pendingDeletions, (Rows{"b", "e"}));
}

TEST_F(TreeSelectionTest, KeysAreIgnoredWithoutFocusOrWhileTyping) {
    for (int i = 0; i < 2; ++i) {
        ProjectTreeKeys k = keys();
        (i == 0 ? k.focused : k.typing) = i != 0;
        k.down = k.selectAll = true;
        handleProjectTreeKeys(state, k, documents);
        EXPECT_TRUE(state.selection.empty());
    }
    state.rowsThisFrame.clear();
    ProjectTreeKeys k = keys();
    k.down = true;
    handleProjectTreeKeys(state, k, documents);
    EXPECT_TRUE(state.selection.empty());
}

TEST_F(TreeSelectionTest, DeletingOneRowOrTheSelection) {
    state.selection = {"a", "b", "c"};
    requestDeleteFiles(state, "e");  // not selected: that row alone
    EXPECT_EQ(state.pendingDeletions, (Rows{"e"}));
    EXPECT_EQ(state.contextPath, "e");
    EXPECT_TRUE(state.deleteRequested);
    requestDeleteFiles(state, "b");  // selected: the whole selection
    EXPECT_EQ(state.pendingDeletions, (Rows{"a", "b", "c"}));
    EXPECT_EQ(state.contextPath, "a");
    state.selection.clear();
    state.deleteRequested = false;
    requestDeleteFiles(state, "");
    EXPECT_TRUE(state.pendingDeletions.empty());
    EXPECT_FALSE(state.deleteRequested);
}
