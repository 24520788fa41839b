// The workspace as a whole: closing and reloading, the sheet hierarchy, the
// sheets gathered for the electrical rules check, and the path helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ProjectTestSupport.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "documents/Recovery.hpp"
#include "schematic/SchErc.hpp"

namespace fs = std::filesystem;

namespace {

class ProjectWorkspaceTest : public ProjectTest {
protected:
    // A project whose schematics are the given files (name -> content).
    std::string projectWith(const std::vector<std::pair<std::string, std::string>>& sheets)
    {
        std::string list;
        for (const auto& [name, content] : sheets) {
            put("P/" + name, textDocumentFile(content));
            list += "<File>" + name + "</File>";
        }
        const std::string file = put("P/P.prjxml", "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\">"
                                                   "<Settings><LibFolder>lib</LibFolder></Settings><Schematics>" +
                                                       list + "</Schematics></DravolentProject>\n");
        EXPECT_TRUE(ProjectManager::instance().loadProject(file));
        return file;
    }
    std::string sheet(const std::string& name) const { return (dir / "P" / name).string(); }

    static std::vector<std::string> labels(const std::vector<SchERC::CheckSheet>& sheets)
    {
        std::vector<std::string> out;
        for (const auto& s : sheets)
            out.push_back(s.label);
        return out;
    }

    DocumentManager dm;
};

} // namespace

TEST_F(ProjectWorkspaceTest, ClosingTheWorkspaceNeverDropsUnsavedWork)
{
    // No tabs: nothing said, still reset.
    dm.openQueue.push_back("x.schxml");
    EXPECT_TRUE(dm.closeWorkspace());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(dm.activeIndex, -1);
    EXPECT_TRUE(dm.openQueue.empty());

    dm.newSchematic();
    dm.newPcb();
    asText(dm.documents[1]).edit("unsaved");
    EXPECT_FALSE(dm.closeWorkspace());
    EXPECT_EQ(dm.documents.size(), 2u);
    EXPECT_TRUE(noticed("The project workspace was not closed: unsaved changes in Untitled-PCB-2", 2));

    EXPECT_TRUE(dm.closeWorkspace(true));  // the person chose to discard
    EXPECT_TRUE(dm.documents.empty());
    EXPECT_TRUE(noticed("Closing project workspace...", 0));
}

TEST_F(ProjectWorkspaceTest, ReloadingKeepsUnsavedChangesUnlessToldOtherwise)
{
    const std::string file = put("r.schxml", textDocumentFile("v1"));
    dm.queueOpen(file);
    pollUntilIdle(dm);
    dm.newSchematic();  // an untitled tab
    notices.clear();
    EXPECT_FALSE(dm.reload(-1));
    EXPECT_FALSE(dm.reload(2));
    EXPECT_FALSE(dm.reload(1));
    EXPECT_TRUE(notices.empty());

    dvtest::writeFile(file, textDocumentFile("v2 on disk"));
    asText(dm.documents[0]).edit("typed");
    EXPECT_FALSE(dm.reload(0));
    EXPECT_EQ(asText(dm.documents[0]).content, "typed");
    EXPECT_TRUE(noticed("Not reloaded: r.schxml has unsaved changes", 2));

    EXPECT_TRUE(dm.reload(0, true));
    EXPECT_EQ(asText(dm.documents[0]).content, "v2 on disk");
    EXPECT_EQ(dm.activeIndex, 1);  // unchanged
    EXPECT_TRUE(noticed(" Reloaded: r.schxml", 1));

    fs::remove(file);
    EXPECT_FALSE(dm.reload(0));
    EXPECT_TRUE(noticed("Cannot reload \xE2\x80\x94 file not found: " + file, 3));
    dvtest::writeFile(file, "broken");
    EXPECT_FALSE(dm.reload(0));
    EXPECT_TRUE(noticed("Failed to reload: " + file, 3));
    EXPECT_EQ(asText(dm.documents[0]).content, "v2 on disk");
}

TEST_F(ProjectWorkspaceTest, ChildSheetPaths)
{
    EXPECT_EQ(childSheetPath("/p/top.schxml", "power.kicad_sch"), "/p/power.schxml");
    EXPECT_EQ(childSheetPath("/p/top.schxml", "amp"), "/p/amp.schxml");
    EXPECT_EQ(childSheetPath("/p/top.schxml", "sub/../io.v2.sch"), "/p/io.v2.schxml");
}

TEST_F(ProjectWorkspaceTest, TheTopSheetIsTheOneNobodyIncludes)
{
    SheetHierarchy h{{"/a", {"/c", "/d"}}, {"/b", {"/e", "/f"}}, {"/c", {}}};
    EXPECT_EQ(pickTopLevelSheet(h, "fb"), "/a");  // a tie: first in path order
    h["/b"].push_back("/g");
    EXPECT_EQ(pickTopLevelSheet(h, "fb"), "/b");
    EXPECT_EQ(pickTopLevelSheet({{"/x", {"/y"}}, {"/y", {"/x"}}}, "fb"), "fb");  // each includes the other

    projectWith({{"top.schxml", "sheet power.kicad_sch PWR sheet io IO"},
                 {"power.schxml", ""},
                 {"io.schxml", ""}});
    const SheetHierarchy real = sheetHierarchy(dm);
    EXPECT_EQ(real.at(sheet("top.schxml")), (std::vector<std::string>{sheet("power.schxml"), sheet("io.schxml")}));
    EXPECT_EQ(subSheetPaths(dm), (std::set<std::string>{sheet("power.schxml"), sheet("io.schxml")}));
    EXPECT_EQ(projectRootSchematic(dm), sheet("top.schxml"));
    ProjectManager::instance().clear();
    EXPECT_EQ(projectRootSchematic(dm), "");
}

TEST_F(ProjectWorkspaceTest, CheckSheetsFollowTheHierarchyOnce)
{
    projectWith({{"io.schxml", ""},
                 {"top.schxml", "sheet power.kicad_sch PWR sheet amp AMP sheet power PWR2"},
                 {"power.schxml", ""},
                 {"amp.schxml", ""},
                 {"lonely.schxml", ""}});
    // The amplifier sheet is open with unsaved edits: it is checked as it is.
    dm.queueOpen(sheet("amp.schxml"));
    pollUntilIdle(dm);
    asText(dm.activeDocument()).edit("in the editor");
    dm.newSchematic();  // unsaved, no path

    std::vector<std::shared_ptr<Document>> keep;
    const auto sheets = dm.collectCheckSheets(keep);
    // Root first, children in their order, the repeated child once, then the
    // sheets no hierarchy reaches, then unsaved ones.
    EXPECT_EQ(labels(sheets), (std::vector<std::string>{"top", "PWR", "AMP", "io", "lonely", "Untitled-SCH-1"}));
    EXPECT_EQ(sheets[2].document, dm.documents[0].get());
    EXPECT_EQ(asText(dm.documents[0]).content, "in the editor");
    EXPECT_EQ(keep.size(), 4u);  // top, power, io, lonely were loaded for the check

    const SchERC::Report report = SchERC::checkProject(dm);
    EXPECT_EQ(report.state, SchERC::RunState::NotRun);
    EXPECT_EQ(report.sheets.size(), 6u);
    EXPECT_EQ(report.message.rfind("NOT RUN: ", 0), 0u);
}

TEST_F(ProjectWorkspaceTest, ASheetCycleEnds)
{
    projectWith({{"a.schxml", "sheet b B"}, {"b.schxml", "sheet a A"}});
    std::vector<std::shared_ptr<Document>> keep;
    // Both include each other: no top sheet, the first listed one is the root.
    EXPECT_EQ(labels(dm.collectCheckSheets(keep)), (std::vector<std::string>{"a", "B"}));
}

TEST_F(ProjectWorkspaceTest, WithoutAProjectEveryOpenSchematicIsChecked)
{
    EXPECT_EQ(SchERC::checkProject(dm).message, "No schematic sheet to check.");
    const std::string b = put("b.schxml", textDocumentFile("")), a = put("a.schxml", textDocumentFile(""));
    dm.queueOpen(b);
    dm.queueOpen(a);
    dm.queueOpen(put("f.simxml", textDocumentFile("")));
    pollUntilIdle(dm);
    std::vector<std::shared_ptr<Document>> keep;
    EXPECT_EQ(labels(dm.collectCheckSheets(keep)), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(keep.empty());
}

TEST_F(ProjectWorkspaceTest, FindingOrOpeningOneSheet)
{
    dm.newSchematic();
    EXPECT_EQ(dm.findOrOpenSchematic("", "Untitled-SCH-1"), dm.documents[0]);
    EXPECT_EQ(dm.findOrOpenSchematic("", "Nope"), nullptr);
    EXPECT_EQ(dm.findOrOpenSchematic((dir / "missing.schxml").string(), ""), nullptr);

    const std::string s = put("s.schxml", textDocumentFile("x"));
    const auto opened = dm.findOrOpenSchematic(s, "");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(dm.documents.size(), 2u);
    EXPECT_EQ(dm.findOrOpenSchematic((dir / "." / "s.schxml").string(), ""), opened);

    // A closed file with a newer recovery copy goes through the open queue.
    const std::string r = put("r.schxml", textDocumentFile("disk"));
    fs::last_write_time(r, fs::last_write_time(r) - std::chrono::minutes(1));
    put("r.schxml.autosave", textDocumentFile("copy"));
    EXPECT_EQ(dm.findOrOpenSchematic(r, ""), nullptr);
    EXPECT_EQ(dm.openQueue, (std::deque<std::string>{r}));
}

TEST_F(ProjectWorkspaceTest, PathHelpers)
{
    EXPECT_EQ(libraryCacheDir(), home.path() / "cache");
    setenv("DRAVOLENT_LIBRARY_CACHE", "", 1);  // empty counts as unset
    EXPECT_EQ(libraryCacheDir().filename(), "library_cache");
    setenv("DRAVOLENT_LIBRARY_CACHE", (home.path() / "cache").c_str(), 1);

    EXPECT_EQ(normalizePathText("/a/./b/../c"), "/a/c");

    struct Split {
        std::string text;
        std::vector<std::string> items;
    };
    for (const Split& c : {Split{"[1, 2;3/4]", {"1", "2", "3", "4"}}, Split{"[ , ]", {"[ , ]"}},
                           Split{"A1", {"A1"}}, Split{"[", {"["}}, Split{"", {}}, Split{"[x]", {"x"}}})
        EXPECT_EQ(splitBracketList(c.text), c.items) << c.text;
}

TEST_F(ProjectWorkspaceTest, TheProjectThatOwnsALibrary)
{
    put("Board/lib_Board/x.kicad_mod", "x");
    put("Board/Board_lib/y.kicad_sym", "x");
    EXPECT_EQ(owningProjectFolder((dir / "Board" / "lib_Board" / "x.kicad_mod").string()), (dir / "Board").string());
    EXPECT_EQ(owningProjectFolder((dir / "Board" / "Board_lib").string()), (dir / "Board").string());

    put("Deep/Deep.prjxml", "");
    put("Deep/a/b/c/z.kicad_mod", "x");
    EXPECT_EQ(owningProjectFolder((dir / "Deep" / "a" / "b" / "c" / "z.kicad_mod").string()), "");
    put("Near/Near.prjxml", "");
    put("Near/parts/z.kicad_mod", "x");
    EXPECT_EQ(owningProjectFolder((dir / "Near" / "parts" / "z.kicad_mod").string()), (dir / "Near").string());

    // Inside the library cache nothing belongs to a project; a sibling whose
    // name merely starts like the cache folder is not inside it.
    dvtest::writeFile(home.path() / "cache" / "Cached.prjxml", "");
    dvtest::writeFile(home.path() / "cache" / "c.kicad_mod", "x");
    EXPECT_EQ(owningProjectFolder((home.path() / "cache" / "c.kicad_mod").string()), "");
    dvtest::writeFile(home.path() / "cache2" / "Side.prjxml", "");
    dvtest::writeFile(home.path() / "cache2" / "c.kicad_mod", "x");
    EXPECT_EQ(owningProjectFolder((home.path() / "cache2" / "c.kicad_mod").string()), (home.path() / "cache2").string());
}
