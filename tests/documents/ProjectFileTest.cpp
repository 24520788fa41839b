// The project file: reading every section, writing it back byte for byte,
// the ERC block, the containment of the folders a file names, and the
// atomic replacement of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ProjectTestSupport.hpp"
#include "documents/ProjectFile.hpp"

namespace fs = std::filesystem;

namespace {

class ProjectFileTest : public ProjectTest {
protected:
    // Copies the Rich fixture project into the test folder.
    std::string richProject()
    {
        fs::copy(dvtest::fixture("projects/Rich"), dir / "Rich", fs::copy_options::recursive);
        return (dir / "Rich" / "Rich.prjxml").string();
    }

    std::string minimal(const std::string& name, const std::string& inner)
    {
        return put(name, "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\">" + inner + "</DravolentProject>\n");
    }
};

} // namespace

TEST_F(ProjectFileTest, ReadsEverySectionOfAHandWrittenFile)
{
    const std::string file = richProject();
    const fs::path folder = dir / "Rich";
    ProjectManager& pm = ProjectManager::instance();
    ASSERT_TRUE(pm.loadProject(file));
    const ProjectManager::Project& p = *pm.findProject(file);

    EXPECT_EQ(p.libFolder, "lib_Rich");
    // Paths become absolute and normal; the duplicate spelling of top.schxml is dropped.
    EXPECT_EQ(p.schematics, (std::vector<std::string>{(folder / "top.schxml").string(),
                                                      (folder / "sheets" / "power.schxml").string()}));
    EXPECT_EQ(p.pcbs, (std::vector<std::string>{(folder / "main.pcbxml").string(),
                                                (folder / "sub" / "top.pcbxml").string()}));
    EXPECT_EQ(p.pcbRoots.at((folder / "main.pcbxml").string()), (folder / "top.schxml").string());
    EXPECT_EQ(p.simulations, (std::vector<std::string>{(folder / "sim" / "filter.simxml").string()}));
    EXPECT_EQ(p.assemblyFile, (dir / "Rack.asmxml").string());

    // Both library names are kept, the missing one reported.
    EXPECT_EQ(p.libraryNames, (std::set<std::string>{"gone.kicad_mod", "parts.kicad_sym"}));
    EXPECT_TRUE(noticed("Library file referenced in project missing: ", 2));

    ASSERT_EQ(p.variants.size(), 2u);
    EXPECT_EQ(p.variants[0].description, "everything fitted");
    EXPECT_EQ(p.activeVariant, "Lite");

    // The stack's active level ("top", matched by name) gives the definition.
    ASSERT_EQ(p.boardStack.levels.size(), 2u);
    EXPECT_EQ(p.boardStack.activeLevelIndex(), 1);
    EXPECT_EQ(p.boardDefinition.outer.size(), 3u);
    EXPECT_DOUBLE_EQ(p.boardDefinition.interior_height_mm, 12.0);
    EXPECT_EQ(p.boardStack.levels[0].mates.size(), 1u);
    EXPECT_EQ(p.mechanical.fit.copperLayers, 4);
    EXPECT_DOUBLE_EQ(p.mechanical.cut.clearance, 0.3);

    // ERC: the capitalised level and the empty rule are skipped, the pin map
    // has 144 numbers, the exclusion without key is dropped.
    EXPECT_EQ(p.erc.severities, (std::map<std::string, int>{{"label_dangling", 1}, {"pin_not_connected", 2}}));
    ASSERT_EQ(p.erc.pinMap.size(), 12u);
    EXPECT_EQ(p.erc.pinMap[0][11], 1);
    EXPECT_EQ(p.erc.pinMap[11][11], 2);
    EXPECT_FLOAT_EQ(p.erc.grid, 50.0f);
    ASSERT_EQ(p.erc.exclusions.size(), 1u);
    EXPECT_EQ(p.erc.exclusions[0].note, "NC on purpose");
    EXPECT_EQ(p.erc.exclusions[0].by, "anna");
}

TEST_F(ProjectFileTest, AFileWrittenByTheProgramReadsBackAndWritesByteIdentical)
{
    const std::string file = richProject();
    ProjectManager& pm = ProjectManager::instance();
    ASSERT_TRUE(pm.loadProject(file));
    ASSERT_TRUE(pm.saveProject(file));
    EXPECT_TRUE(noticed("Project saved: " + file, 0));
    const std::string first = dvtest::readFile(file);

    pm.clear();
    ASSERT_TRUE(pm.loadProject(file));
    ASSERT_TRUE(pm.saveProject(file));
    EXPECT_EQ(dvtest::readFile(file), first);

    // Written form: the library's declaration, tabs, relative forward-slash
    // paths, sections in their order, unknown elements gone.
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\">\n\t<Settings>\n"
                          "\t\t<LibFolder>lib_Rich</LibFolder>\n\t</Settings>\n\t<BoardStack",
                          0),
              0u)
        << first;
    EXPECT_NE(first.find("\t\t<File>sheets/power.schxml</File>\n"), std::string::npos);
    EXPECT_NE(first.find("<File root=\"top.schxml\">main.pcbxml</File>"), std::string::npos);
    EXPECT_NE(first.find("<Assembly file=\"../Rack.asmxml\" />"), std::string::npos);
    EXPECT_NE(first.find("<Library path=\"lib_Rich/gone.kicad_mod\" />"), std::string::npos);
    EXPECT_NE(first.find("<PinMap>0,0,0"), std::string::npos);
    EXPECT_EQ(first.find("Unknown"), std::string::npos);
    EXPECT_LT(first.find("<BoardStack"), first.find("<Mechanical"));
    EXPECT_LT(first.find("<ERC"), first.find("<Variants"));
    EXPECT_LT(first.find("<Variants"), first.find("<Assembly"));
    EXPECT_LT(first.find("<Schematics"), first.find("<PCBs"));

    // And the same project again, as records.
    const ProjectManager::Project again = *pm.findProject(file);
    pm.clear();
    ASSERT_TRUE(pm.loadProject(file));
    const ProjectManager::Project& p = *pm.findProject(file);
    EXPECT_EQ(p.schematics, again.schematics);
    EXPECT_EQ(p.pcbRoots, again.pcbRoots);
    EXPECT_EQ(p.erc.severities, again.erc.severities);
    EXPECT_EQ(p.boardStack.levels[1].parts[0].attributes, again.boardStack.levels[1].parts[0].attributes);
}

TEST_F(ProjectFileTest, OlderAndOddFilesStillLoad)
{
    ProjectManager& pm = ProjectManager::instance();

    // Another root name: an empty project whose default library folder is made.
    const std::string other = put("Other/Other.prjxml", "<?xml version=\"1.0\"?><SomethingElse/>");
    ASSERT_TRUE(pm.loadProject(other));
    EXPECT_EQ(pm.findProject(other)->libFolder, "Other_lib");
    EXPECT_TRUE(fs::is_directory(dir / "Other" / "Other_lib"));

    // No Settings but a "lib_" folder: that folder is the library folder.
    fs::create_directories(dir / "Old" / "lib_Old");
    const std::string old = minimal("Old/Old.prjxml", "");
    ASSERT_TRUE(pm.loadProject(old));
    EXPECT_EQ(pm.findProject(old)->libFolder, "lib_Old");

    // An empty LibFolder: the project folder itself; libraries as "/name".
    const std::string flat =
        minimal("Flat/Flat.prjxml", "<Settings><LibFolder/></Settings><Libraries><Library path=\"a.kicad_sym\"/></Libraries>");
    dvtest::writeFile(dir / "Flat" / "a.kicad_sym", "x");
    ASSERT_TRUE(pm.loadProject(flat));
    EXPECT_EQ(pm.findProject(flat)->libFolder, "");
    ASSERT_TRUE(pm.saveProject(flat));
    EXPECT_NE(dvtest::readFile(flat).find("<Library path=\"/a.kicad_sym\" />"), std::string::npos);

    // Enclosure without BoardStack: a one-level stack; a save writes both.
    const std::string enc = minimal("Enc/Enc.prjxml",
                                    "<Enclosure enabled=\"1\" thickness_mm=\"1.6\"><Outline><Pt x=\"0\" y=\"0\"/>"
                                    "<Pt x=\"10\" y=\"0\"/><Pt x=\"10\" y=\"10\"/></Outline></Enclosure>");
    ASSERT_TRUE(pm.loadProject(enc));
    ASSERT_EQ(pm.findProject(enc)->boardStack.levels.size(), 1u);
    EXPECT_EQ(pm.findProject(enc)->boardStack.levels[0].id, "L1");
    EXPECT_TRUE(pm.findProject(enc)->boardDefinition.hasShape());
    ASSERT_TRUE(pm.saveProject(enc));
    const std::string written = dvtest::readFile(enc);
    EXPECT_NE(written.find("<BoardStack"), std::string::npos);
    EXPECT_NE(written.find("<Enclosure"), std::string::npos);

    // Not XML at all: false, nothing registered.
    const std::string broken = put("Broken/Broken.prjxml", "<DravolentProject");
    EXPECT_FALSE(pm.loadProject(broken));
    EXPECT_EQ(pm.findProject(broken), nullptr);
    EXPECT_EQ(pm.activeKey, enc);
}

TEST_F(ProjectFileTest, ErcBlockRulesAndLevels)
{
    struct Case {
        const char* text;
        bool ok;
        int level;
    };
    for (const Case& c : {Case{"error", true, 2}, Case{"warning", true, 1}, Case{"ignore", true, 0},
                          Case{"Error", false, 7}, Case{"", false, 7}, Case{"fatal", false, 7}}) {
        int level = 7;
        EXPECT_EQ(parseErcLevel(c.text, level), c.ok) << c.text;
        EXPECT_EQ(level, c.level) << c.text;
    }

    pugi::xml_document doc;
    doc.load_string("<ERC grid=\"abc\"><PinMap>1,2,3</PinMap><Severity rule=\"r\" level=\"ignore\"/>"
                    "<Severity rule=\"r\" level=\"warning\"/></ERC>");
    ErcSettings s = readErcSettingsXml(doc.child("ERC"));
    EXPECT_EQ(s.grid, 0.0f);
    EXPECT_TRUE(s.pinMap.empty());
    EXPECT_EQ(s.severities.at("r"), 1);  // a later entry overwrites

    // Written: grid with nine significant digits, pin map only with 12 rows,
    // unknown levels as "ignore", empty exclusion attributes left out.
    s.grid = 0.1f;
    s.severities["z"] = 5;
    s.exclusions.push_back({"k", "r", "", "note", "", ""});
    pugi::xml_document out;
    writeErcSettingsXml(out.append_child("ERC"), s);
    std::string text = projectFileText(out);
    EXPECT_NE(text.find("grid=\"0.100000001\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Severity rule=\"z\" level=\"ignore\" />"), std::string::npos);
    EXPECT_NE(text.find("<Exclusion key=\"k\" rule=\"r\">note</Exclusion>"), std::string::npos);
    EXPECT_EQ(text.find("PinMap"), std::string::npos);
    EXPECT_TRUE(readErcSettingsXml(pugi::xml_node()).severities.empty());
}

TEST_F(ProjectFileTest, ALibraryFolderOutsideTheProjectIsRefused)
{
    ProjectManager& pm = ProjectManager::instance();
    for (const std::string bad : {"../escaped_lib", "/tmp/dravolent-escaped", "lib/../../up", "..\\win_up"}) {
        const std::string file = minimal("P/P.prjxml", "<Settings><LibFolder>" + bad + "</LibFolder></Settings>");
        notices.clear();
        ASSERT_TRUE(pm.loadProject(file)) << bad;
        EXPECT_EQ(pm.findProject(file)->libFolder, "P_lib") << bad;
        EXPECT_TRUE(noticed("The library folder \"" + bad + "\"", 2)) << bad;
        EXPECT_EQ(pm.activeLibraryFolder(), dir / "P" / "P_lib");
    }
    EXPECT_FALSE(fs::exists(dir / "escaped_lib"));
    EXPECT_FALSE(fs::exists("/tmp/dravolent-escaped"));
    EXPECT_FALSE(fs::exists(dir / "up"));

    // "..lib" is a name, not a step up: it is made inside the project.
    const std::string named = minimal("Q/Q.prjxml", "<Settings><LibFolder>..lib</LibFolder></Settings>");
    ASSERT_TRUE(pm.loadProject(named));
    EXPECT_EQ(pm.findProject(named)->libFolder, "..lib");
    EXPECT_TRUE(fs::is_directory(dir / "Q" / "..lib"));
}

TEST_F(ProjectFileTest, ARefusedLibraryFolderStaysInTheFile)
{
    ProjectManager& pm = ProjectManager::instance();
    for (const std::string bad : {"../shared_lib", "/opt/parts", "lib/../../up", "..\\win_up"}) {
        const std::string file = minimal("P/P.prjxml", "<Settings><LibFolder>" + bad + "</LibFolder></Settings>");
        notices.clear();
        ASSERT_TRUE(pm.loadProject(file)) << bad;
        const ProjectManager::Project& p = *pm.findProject(file);
        // In memory the fallback, with the warning; never the refused folder.
        EXPECT_EQ(p.libFolder, "P_lib") << bad;
        EXPECT_EQ(pm.activeLibraryFolder(), dir / "P" / "P_lib") << bad;
        ASSERT_EQ(p.loadWarnings.size(), 1u) << bad;
        EXPECT_EQ(p.loadWarnings[0].rfind("The library folder \"" + bad + "\"", 0), 0u) << p.loadWarnings[0];
        EXPECT_TRUE(noticed(p.loadWarnings[0], 2)) << bad;

        // A save keeps the person's setting; files copied in meanwhile are
        // listed where they really are, in the fallback folder.
        pm.addLibraryName("r.kicad_sym");
        const std::string saved = dvtest::readFile(file);
        EXPECT_NE(saved.find("<LibFolder>" + bad + "</LibFolder>"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("<LibFolder>P_lib</LibFolder>"), std::string::npos) << saved;
        EXPECT_NE(saved.find("<Library path=\"P_lib/r.kicad_sym\" />"), std::string::npos) << saved;

        // Read again: refused again, and a second save writes the same bytes.
        notices.clear();
        ASSERT_TRUE(pm.loadProject(file)) << bad;
        EXPECT_EQ(pm.findProject(file)->libFolder, "P_lib") << bad;
        EXPECT_TRUE(noticed("The library folder \"" + bad + "\"", 2)) << bad;
        ASSERT_TRUE(pm.saveProject(file));
        EXPECT_EQ(dvtest::readFile(file), saved) << bad;
    }
    EXPECT_FALSE(fs::exists(dir / "shared_lib"));
    EXPECT_FALSE(fs::exists(dir / "up"));
}

TEST_F(ProjectFileTest, ARefusedLibraryEntryIsKeptAsWritten)
{
    ProjectManager& pm = ProjectManager::instance();
    std::vector<std::string> loaded;
    pm.libraryLinks.loadSymbolLibrary = [&](const fs::path& p) { loaded.push_back(p.filename().string()); };
    pm.libraryLinks.loadFootprintLibrary = [&](const fs::path& p, bool) { loaded.push_back(p.filename().string()); };
    put("outside/stolen.kicad_sym", "x");
    put("S/parts/near.kicad_sym", "x");

    for (const std::string refused : {"../outside/stolen.kicad_sym", "/etc/abs.kicad_mod", "..\\outside\\w.kicad_sym",
                                      "lib_S/.."}) {
        const std::string file = minimal("S/S.prjxml", "<Settings><LibFolder>lib_S</LibFolder></Settings><Libraries>"
                                                       "<Library path=\"" + refused + "\"/>"
                                                       "<Library path=\"parts/near.kicad_sym\"/></Libraries>");
        loaded.clear();
        notices.clear();
        ASSERT_TRUE(pm.loadProject(file)) << refused;
        const ProjectManager::Project& p = *pm.findProject(file);

        // Never read; reported as missing, with the warning kept for callers.
        EXPECT_EQ(loaded, (std::vector<std::string>{"near.kicad_sym"})) << refused;
        EXPECT_EQ(p.refusedLibraries, (std::vector<std::string>{refused}));
        EXPECT_EQ(p.libraryNames, (std::set<std::string>{"near.kicad_sym"})) << refused;
        ASSERT_EQ(p.loadWarnings.size(), 1u) << refused;
        EXPECT_EQ(p.loadWarnings[0], "Library \"" + refused +
                                         "\" in S.prjxml lies outside the project folder and was not loaded; it "
                                         "stays in the project file and counts as missing");
        EXPECT_TRUE(noticed(p.loadWarnings[0], 2));

        // Written back unchanged, and again after a second reading.
        ASSERT_TRUE(pm.saveProject(file));
        const std::string saved = dvtest::readFile(file);
        EXPECT_NE(saved.find("<Library path=\"" + refused + "\" />"), std::string::npos) << saved;
        ASSERT_TRUE(pm.loadProject(file));
        EXPECT_EQ(pm.findProject(file)->refusedLibraries, (std::vector<std::string>{refused}));
        ASSERT_TRUE(pm.saveProject(file));
        EXPECT_EQ(dvtest::readFile(file), saved) << refused;
    }
}

TEST_F(ProjectFileTest, LibrariesAreLoadedFromInsideTheProjectOnly)
{
    std::vector<std::string> symbols;
    ProjectManager& pm = ProjectManager::instance();
    pm.libraryLinks.loadSymbolLibrary = [&](const fs::path& p) { symbols.push_back(p.lexically_normal().string()); };
    std::vector<std::string> scanned;
    pm.libraryLinks.scanFolder = [&](const fs::path& p, bool flag) {
        EXPECT_TRUE(flag);
        scanned.push_back(p.string());
    };

    put("outside/stolen.kicad_sym", "x");
    put("R/lib_x2/near.kicad_sym", "x");
    put("R/lib_x/..name.kicad_sym", "x");
    const std::string file = minimal("R/R.prjxml",
                                     "<Settings><LibFolder>lib_x</LibFolder></Settings><Libraries>"
                                     "<Library path=\"../outside/stolen.kicad_sym\"/>"
                                     "<Library path=\"/etc/abs.kicad_sym\"/>"
                                     "<Library path=\"lib_x2/near.kicad_sym\"/>"
                                     "<Library path=\"lib_x/..name.kicad_sym\"/>"
                                     "<Library path=\"lib_x/..\"/></Libraries>");
    ASSERT_TRUE(pm.loadProject(file));
    const ProjectManager::Project& p = *pm.findProject(file);

    // Outside the project: refused and not loaded (the file keeps them, see
    // ARefusedLibraryEntryIsKeptAsWritten).
    EXPECT_TRUE(noticed("Library \"../outside/stolen.kicad_sym\"", 2));
    EXPECT_TRUE(noticed("Library \"/etc/abs.kicad_sym\"", 2));
    EXPECT_TRUE(noticed("Library \"lib_x/..\"", 2));
    // lib_x2 is not inside lib_x: loaded on its own; "..name" sits inside lib_x.
    EXPECT_EQ(symbols, (std::vector<std::string>{(dir / "R" / "lib_x2" / "near.kicad_sym").string()}));
    EXPECT_EQ(p.libraryNames, (std::set<std::string>{"..name.kicad_sym", "near.kicad_sym"}));
    EXPECT_EQ(scanned, (std::vector<std::string>{(dir / "R" / "lib_x").string()}));

    // Names are plain file names: a path is never added.
    pm.addLibraryName("../../evil.kicad_sym");
    pm.addLibraryName("ok.kicad_sym");
    EXPECT_EQ(p.libraryNames.count("ok.kicad_sym"), 1u);
    EXPECT_EQ(p.libraryNames.size(), 3u);
    const std::string written = dvtest::readFile(file);
    EXPECT_NE(written.find("<Library path=\"../outside/stolen.kicad_sym\" />"), std::string::npos) << written;
    EXPECT_EQ(written.find("evil"), std::string::npos);
}

TEST_F(ProjectFileTest, AFailedWriteKeepsTheOldFileAndIsReported)
{
    ProjectManager& pm = ProjectManager::instance();
    const std::string file = minimal("W/W.prjxml", "<Settings><LibFolder>lib_W</LibFolder></Settings>");
    ASSERT_TRUE(pm.loadProject(file));
    const std::string before = dvtest::readFile(file);

    // The temporary name is taken by a folder: nothing can be written.
    fs::create_directories(file + ".saving");
    notices.clear();
    pm.addSchematicFile((dir / "W" / "a.schxml").string(), file);
    EXPECT_EQ(dvtest::readFile(file), before);
    EXPECT_TRUE(noticed("Could not save project W.prjxml: could not", 3));
    EXPECT_FALSE(noticed("Project saved: "));
    EXPECT_FALSE(pm.saveProject(file));
    fs::remove_all(file + ".saving");

    // The target itself is a folder: the replacement fails, the temporary
    // file is gone and the folder is left alone.
    const std::string dirTarget = (dir / "W" / "D.prjxml").string();
    fs::create_directories(dirTarget);
    pugi::xml_document doc;
    doc.append_child("DravolentProject");
    std::string error;
    EXPECT_FALSE(writeProjectFileAtomically(dirTarget, doc, &error));
    EXPECT_EQ(error.rfind("could not replace ", 0), 0u) << error;
    EXPECT_TRUE(fs::is_directory(dirTarget));
    EXPECT_FALSE(fs::exists(dirTarget + ".saving"));

    // The change itself stays in memory.
    EXPECT_EQ(pm.findProject(file)->schematics.size(), 1u);
}

TEST_F(ProjectFileTest, ReplacementKeepsLinksAndReadOnlyState)
{
    const fs::path real = dir / "real.prjxml";
    dvtest::writeFile(real, "old");
    const fs::path link = dir / "link.prjxml";
    fs::create_symlink(real, link);
    pugi::xml_document doc;
    doc.append_child("DravolentProject").append_attribute("version") = "1.2";
    ASSERT_TRUE(writeProjectFileAtomically(link, doc));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(dvtest::readFile(real), "<?xml version=\"1.0\"?>\n<DravolentProject version=\"1.2\" />\n");

    fs::permissions(real, fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(writeProjectFileAtomically(real, doc));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::owner_write, fs::perms::none);
}
