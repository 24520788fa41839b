// Renaming, deleting and creating design files from the Project Structure
// tree, on real files of a temporary project.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProjectTestSupport.hpp"
#include "documents/ProjectFile.hpp"
#include "documents/ProjectTree.hpp"
#include "pcb/PcbDocument.hpp"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::string>;

class TreeFilesTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        project = put("amp/amp.prjxml",
                      "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\"><Settings><LibFolder>lib"
                      "</LibFolder></Settings><Schematics><File>amp.schxml</File><File>in.schxml</File></Schematics>"
                      "<PCBs><File root=\"amp.schxml\">amp.pcbxml</File></PCBs>"
                      "<Simulations><File>tran.simxml</File></Simulations></DravolentProject>\n");
        for (const char* name : {"amp.schxml", "in.schxml", "amp.pcbxml", "tran.simxml", "loose.schxml"})
            put(std::string("amp/") + name, textDocumentFile(name));
        ASSERT_TRUE(pm.loadProject(project));
    }

    std::string at(const std::string& name) const { return (dir.path() / "amp" / name).lexically_normal().string(); }
    bool exists(const std::string& name) const { return fs::exists(dir.path() / "amp" / name); }

    TreeFileResult rename(const std::string& from, const std::string& to) {
        state.contextPath = at(from);
        setTreeNameBuffer(state, to);
        return renameTreeFile(state, documents);
    }
    TreeFileResult create(int kind, const std::string& name) {
        state.contextPath = project;
        state.newFileKind = kind;
        setTreeNameBuffer(state, name);
        return createTreeFile(state, documents);
    }
    std::shared_ptr<Document> openTab(const std::string& name) {
        auto doc = std::make_shared<TextDocument>(at(name), false, 1, false);
        documents.addDocument(doc);
        return doc;
    }
    // Nothing of a write through "<file>.saving" is left beside the files.
    void expectNoTemporaryFiles() {
        for (const auto& e : fs::directory_iterator(dir.path() / "amp"))
            EXPECT_NE(e.path().extension(), ".saving") << e.path();
    }

    ProjectManager& pm = ProjectManager::instance();
    ProjectTreeState state;
    DocumentManager documents;
    std::string project;
};

} // namespace

TEST_F(TreeFilesTest, RenamingADesignFileKeepsItsPlaceEverywhere) {
    const auto doc = openTab("amp.schxml");
    state.selection = {at("amp.schxml"), at("in.schxml")};
    state.anchor = state.cursor = at("amp.schxml");

    const TreeFileResult r = rename("amp.schxml", "amp2");
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(r.path, at("amp2.schxml"));
    EXPECT_FALSE(exists("amp.schxml"));
    EXPECT_EQ(dvtest::readFile(at("amp2.schxml")), textDocumentFile("amp.schxml"));

    // The project lists it in the same place, and the board's root follows.
    EXPECT_EQ(readProjectFileLists(project).schematics, (Rows{"amp2.schxml", "in.schxml"}));
    EXPECT_EQ(pm.rootSchematicOfPcb(at("amp.pcbxml")), at("amp2.schxml"));
    EXPECT_NE(dvtest::readFile(project).find("root=\"amp2.schxml\""), std::string::npos);
    // The open tab, the selection, the anchor and the cursor follow.
    EXPECT_EQ(doc->path, at("amp2.schxml"));
    EXPECT_EQ(doc->displayName, "amp2.schxml");
    EXPECT_EQ(state.selection, (std::set<std::string>{at("amp2.schxml"), at("in.schxml")}));
    EXPECT_EQ(state.anchor, at("amp2.schxml"));
    EXPECT_EQ(state.cursor, at("amp2.schxml"));
    expectNoTemporaryFiles();
}

TEST_F(TreeFilesTest, RenamingToAnotherKindOfFileLeavesTheListsAlone) {
    ASSERT_TRUE(rename("in.schxml", "in.txt").done);
    EXPECT_TRUE(exists("in.txt"));
    EXPECT_EQ(readProjectFileLists(project).schematics, (Rows{"amp.schxml", "in.schxml"}));

    // A simulation stays one in any letter case.
    ASSERT_TRUE(rename("tran.simxml", "tran2.SIMXML").done);
    EXPECT_EQ(pm.activeProject()->simulations, (Rows{at("tran2.SIMXML")}));
}

TEST_F(TreeFilesTest, NamesThatAreNotSingleFileNamesOrExistAreRefused) {
    fs::create_directories(dir.path() / "amp" / "taken.schxml");
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"", "Enter a file name."},
        {"../escaped.schxml", "is not a plain file name"},
        {"sub/x.schxml", "is not a plain file name"},
        {"sub\\x.schxml", "is not a plain file name"},
        {"/tmp/abs.schxml", "is not a plain file name"},
        {"..", "is not a plain file name"},
        {".", "is not a plain file name"},
        {"in", "already exists"},           // in.schxml after the extension is added
        {"amp.pcbxml", "already exists"},
        {"taken", "already exists"},        // a folder is taken too
    };
    for (const auto& c : cases) {
        const TreeFileResult r = rename("amp.schxml", c.name);
        EXPECT_FALSE(r.done) << c.name;
        EXPECT_FALSE(r.closeDialog) << c.name;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << c.name << ": " << r.message;
        EXPECT_TRUE(exists("amp.schxml")) << c.name;
    }
    EXPECT_EQ(dvtest::readFile(at("amp.pcbxml")), textDocumentFile("amp.pcbxml"));
    EXPECT_EQ(dvtest::readFile(at("in.schxml")), textDocumentFile("in.schxml"));
    EXPECT_FALSE(fs::exists(dir.path() / "escaped.schxml"));

    // The same name again changes nothing and closes the dialog.
    const TreeFileResult same = rename("amp.schxml", "amp");
    EXPECT_FALSE(same.done);
    EXPECT_TRUE(same.closeDialog);
}

TEST_F(TreeFilesTest, RenamingTheProjectFileKeepsTheProjectOpen) {
    std::vector<std::string> changes;
    pm.changeListener = [&changes](const std::string& key) { changes.push_back(key); };
    EXPECT_FALSE(rename("amp.prjxml", "amp.txt").done);  // a project file stays a project file

    const TreeFileResult r = rename("amp.prjxml", "main");
    ASSERT_TRUE(r.done) << r.message;
    const std::string renamed = at("main.prjxml");
    EXPECT_EQ(pm.openOrder, (Rows{renamed}));
    EXPECT_EQ(pm.activeKey, renamed);
    EXPECT_EQ(changes, (Rows{renamed}));
    ASSERT_NE(pm.findProject(renamed), nullptr);
    EXPECT_EQ(pm.findProject(renamed)->file, renamed);
    EXPECT_EQ(pm.findProject(project), nullptr);
    // A later change is saved into the renamed file, not into the old one.
    pm.addSchematicFile(at("loose.schxml"));
    EXPECT_FALSE(fs::exists(project));
    EXPECT_EQ(readProjectFileLists(renamed).schematics.size(), 3u);
}

TEST_F(TreeFilesTest, DeletingSelectedFilesEditsTheProjectFileAtomically) {
    // Another folder's file of the same name stays listed.
    const std::string text = dvtest::readFile(project);
    dvtest::writeFile(project, text.substr(0, text.find("</Schematics>")) + "<File>sub/in.schxml</File>" +
                                   text.substr(text.find("</Schematics>")));
    pm.loadProject(project);
    openTab("in.schxml");
    openTab("loose.schxml");
    state.selection = {at("in.schxml"), at("amp.pcbxml"), at("tran.simxml")};
    requestDeleteFiles(state, at("amp.pcbxml"));
    ASSERT_EQ(state.pendingDeletions.size(), 3u);

    const TreeFileResult r = deletePendingFiles(state, documents);
    EXPECT_TRUE(r.done);
    for (const char* gone : {"in.schxml", "amp.pcbxml", "tran.simxml"}) EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_TRUE(exists("amp.schxml"));

    const ProjectFileLists lists = readProjectFileLists(project);
    EXPECT_EQ(lists.schematics, (Rows{"amp.schxml", "sub/in.schxml"}));
    EXPECT_TRUE(lists.pcbs.empty());
    EXPECT_TRUE(lists.simulations.empty());
    EXPECT_EQ(pm.activeProject()->schematics, (Rows{at("amp.schxml"), at("sub/in.schxml")}));
    expectNoTemporaryFiles();

    // Only the deleted file's tab closed; the selection and the pending list
    // are empty afterwards.
    ASSERT_EQ(documents.documents.size(), 1u);
    EXPECT_EQ(documents.documents[0]->path, at("loose.schxml"));
    EXPECT_TRUE(state.selection.empty());
    EXPECT_TRUE(state.pendingDeletions.empty());
    EXPECT_TRUE(state.anchor.empty() && state.cursor.empty());
}

TEST_F(TreeFilesTest, DeletingOneRowLeavesTheRestOfTheSelection) {
    state.selection = {at("amp.schxml"), at("in.schxml")};
    requestDeleteFiles(state, at("loose.schxml"));
    EXPECT_EQ(state.pendingDeletions, (Rows{at("loose.schxml")}));
    pm.addStandaloneFile(at("loose.schxml"));
    deletePendingFiles(state, documents);
    EXPECT_FALSE(exists("loose.schxml"));
    EXPECT_TRUE(pm.standaloneFiles.empty());
    EXPECT_EQ(state.selection, (std::set<std::string>{at("amp.schxml"), at("in.schxml")}));
}

TEST_F(TreeFilesTest, DeletingRemovesOnlyAFileNeverAFolder) {
    fs::create_directories(dir.path() / "amp" / "keep.schxml");
    put("amp/keep.schxml/inside.txt", "x");
    state.pendingDeletions = {at("keep.schxml")};
    deletePendingFiles(state, documents);
    EXPECT_TRUE(fs::exists(dir.path() / "amp" / "keep.schxml" / "inside.txt"));
    EXPECT_TRUE(noticed("Not deleted, it is a folder: ", 2));
}

TEST_F(TreeFilesTest, DeletingFromAnOpenProjectThatIsNotActive) {
    const std::string other = put("other/other.prjxml",
                                  "<DravolentProject version=\"1.2\"><Schematics><File>o.schxml</File>"
                                  "<File>p.schxml</File></Schematics></DravolentProject>");
    put("other/o.schxml", "");
    put("other/p.schxml", "");
    ASSERT_TRUE(pm.loadProject(other));
    pm.setActiveProject(project);
    state.pendingDeletions = {(dir.path() / "other" / "o.schxml").string()};
    deletePendingFiles(state, documents);
    EXPECT_EQ(pm.findProject(other)->schematics, (Rows{(dir.path() / "other" / "p.schxml").string()}));
    // A later save of that project does not bring the file back.
    pm.saveProject(other);
    EXPECT_EQ(readProjectFileLists(other).schematics, (Rows{"p.schxml"}));
}

TEST_F(TreeFilesTest, AProjectFileThatDoesNotParseIsNotTouched) {
    const std::string broken = put("b/b.prjxml", "<DravolentProject><Schematics><File>x.schxml");
    put("b/x.schxml", "");
    EXPECT_EQ(removeFileFromProjectFile(broken, (dir.path() / "b" / "x.schxml").string()), -1);
    EXPECT_EQ(dvtest::readFile(broken), "<DravolentProject><Schematics><File>x.schxml");
    EXPECT_EQ(removeFileFromProjectFile(project, at("none.schxml")), 0);
}

TEST_F(TreeFilesTest, CreatingFiles) {
    const TreeFileResult pcb = create(1, "");
    ASSERT_TRUE(pcb.done) << pcb.message;
    EXPECT_EQ(pcb.path, at("New_Design.pcbxml"));
    EXPECT_EQ(dvtest::readFile(pcb.path), "<pcb_design></pcb_design>");
    EXPECT_EQ(readProjectFileLists(project).pcbs, (Rows{"amp.pcbxml", "New_Design.pcbxml"}));
    EXPECT_EQ(documents.openQueue, std::deque<std::string>{pcb.path});
    // The program's own board reader opens the new board.
    PcbDocument board(pcb.path, false);
    EXPECT_TRUE(board.load());

    const TreeFileResult upper = create(1, "Board.PCBXML");
    ASSERT_TRUE(upper.done);
    EXPECT_EQ(fs::path(upper.path).filename(), "Board.PCBXML");

    const TreeFileResult sim = create(2, "ac");
    const TreeFileResult sch = create(0, "filter");
    ASSERT_TRUE(sim.done && sch.done);
    EXPECT_EQ(dvtest::readFile(sim.path), "<Schematic></Schematic>");
    EXPECT_EQ(dvtest::readFile(sim.path), dvtest::readFile(sch.path));
    EXPECT_EQ(readProjectFileLists(project).simulations, (Rows{"tran.simxml", "ac.simxml"}));
    EXPECT_EQ(readProjectFileLists(project).schematics, (Rows{"amp.schxml", "in.schxml", "filter.schxml"}));
    expectNoTemporaryFiles();
}

TEST_F(TreeFilesTest, CreatingNeverReplacesAFileAndRefusesPaths) {
    for (const char* name : {"amp", "in.schxml", "../up", "sub/x", "/tmp/x"}) {
        const TreeFileResult r = create(0, name);
        EXPECT_FALSE(r.done) << name;
        EXPECT_FALSE(r.closeDialog) << name;
        EXPECT_FALSE(r.message.empty()) << name;
    }
    EXPECT_EQ(dvtest::readFile(at("amp.schxml")), textDocumentFile("amp.schxml"));
    EXPECT_FALSE(fs::exists(dir.path() / "up.schxml"));
    EXPECT_TRUE(documents.openQueue.empty());
}

TEST_F(TreeFilesTest, AFileThatCannotBeCreatedIsReportedOnStandardError) {
    state.contextPath = (dir.path() / "nowhere" / "p.prjxml").string();
    state.newFileKind = 0;
    setTreeNameBuffer(state, "x");
    testing::internal::CaptureStderr();
    const TreeFileResult r = createTreeFile(state, documents);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.closeDialog);
    EXPECT_NE(err.find("[Error] Cannot create file: \"" + (dir.path() / "nowhere" / "x.schxml").string() + "\""),
              std::string::npos)
        << err;
}

TEST_F(TreeFilesTest, ExcludingAndIncludingFollowTheRowsProject) {
    const std::string other = put("other/other.prjxml", "<DravolentProject version=\"1.2\"><Schematics>"
                                                        "<File>o.schxml</File></Schematics></DravolentProject>");
    put("other/o.schxml", "");
    ASSERT_TRUE(pm.loadProject(other));
    pm.setActiveProject(project);
    const std::string o = (dir.path() / "other" / "o.schxml").string();
    excludeFromProject(o, other);
    EXPECT_TRUE(readProjectFileLists(other).schematics.empty());
    includeInProject(o, other);
    EXPECT_EQ(readProjectFileLists(other).schematics, (Rows{"o.schxml"}));
    EXPECT_EQ(readProjectFileLists(project).schematics.size(), 2u);

    excludeFromProject(at("tran.simxml"), project);
    excludeFromProject(at("amp.pcbxml"), project);
    EXPECT_TRUE(readProjectFileLists(project).simulations.empty());
    EXPECT_TRUE(readProjectFileLists(project).pcbs.empty());
}

TEST_F(TreeFilesTest, CloseFilesClosesOnlyThoseTabsWithoutSaving) {
    auto a = openTab("amp.schxml");
    openTab("in.schxml");
    openTab("loose.schxml");
    asText(a).edit("unsaved");
    documents.closeFiles({at("loose.schxml"), at("amp.schxml"), at("not-open.schxml")});
    ASSERT_EQ(documents.documents.size(), 1u);
    EXPECT_EQ(documents.documents[0]->path, at("in.schxml"));
    EXPECT_EQ(dvtest::readFile(at("amp.schxml")), textDocumentFile("amp.schxml"));
}
