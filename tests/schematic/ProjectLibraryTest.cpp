#include "design/GraphicItems.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "schematic/SchematicFile.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

pugi::xml_document smallDoc(const char* text) {
    pugi::xml_document d;
    d.append_child("schematic").append_child("note").text().set(text);
    return d;
}

TEST(AtomicSaveTest, ReplacesTheTargetThroughATemporaryBesideIt) {
    dvtest::TempDir dir;
    const fs::path target = dir / "a.schxml";
    dvtest::writeFile(target, "old");
    ASSERT_TRUE(writeXmlFileAtomically(target, smallDoc("new")));
    EXPECT_EQ(dvtest::readFile(target), "<?xml version=\"1.0\"?>\n<schematic>\n\t<note>new</note>\n</schematic>\n");
    EXPECT_FALSE(fs::exists(dir / "a.schxml.saving"));
}

TEST(AtomicSaveTest, ALinkStaysALinkAndPermissionsCarryOver) {
    dvtest::TempDir dir;
    const fs::path real = dir / "real.schxml";
    dvtest::writeFile(real, "old");
    ::chmod(real.c_str(), 0444);
    fs::create_symlink(real, dir / "link.schxml");
    ASSERT_TRUE(writeXmlFileAtomically(dir / "link.schxml", smallDoc("through link")));
    EXPECT_TRUE(fs::is_symlink(dir / "link.schxml"));
    EXPECT_NE(dvtest::readFile(real).find("through link"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(AtomicSaveTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    dvtest::TempDir dir;
    const fs::path target = dir / "a.schxml";
    dvtest::writeFile(target, "only good copy");
    fs::create_directory(dir / "a.schxml.saving");
    dvtest::writeFile(dir / "a.schxml.saving" / "x", "blocks removal");
    std::string error;
    EXPECT_FALSE(writeXmlFileAtomically(target, smallDoc("new"), &error));
    EXPECT_EQ(dvtest::readFile(target), "only good copy");
    EXPECT_EQ(error.rfind("could not write ", 0), 0u) << error;
}

struct LocalizeTest : ::testing::Test {
    dvtest::TempDir dir;
    fs::path project, lib, parts, elsewhere;
    std::vector<std::string> registered;

    void SetUp() override {
        project = dir / "proj";
        lib = project / "parts_lib";
        parts = dir / "parts";
        elsewhere = dir / "elsewhere";
        for (const auto& p : {lib, parts, elsewhere}) fs::create_directories(p);
        ProjectLibraryHooks h;
        h.projectFolder = [this] { return project.string(); };
        h.libraryFolder = [this] { return lib; };
        h.addLibraryFile = [this](const std::string& n) { registered.push_back(n); };
        h.libraryRoots = [this] { return std::vector<fs::path>{parts}; };
        setProjectLibraryHooks(h);
        Notifications::instance().clear();
    }
    void TearDown() override { resetProjectLibraryHooks(); }
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& e : Notifications::instance().entries()) out.push_back(e.message);
        return out;
    }
};

TEST_F(LocalizeTest, LibraryReferencesAreRegisteredAndKept) {
    EXPECT_EQ(localizeToProjectLibrary("lib/R.kicad_sym", lib), "lib/R.kicad_sym");
    EXPECT_EQ(localizeToProjectLibrary("lib\\C.kicad_sym", lib), "lib\\C.kicad_sym");
    EXPECT_EQ(registered, (std::vector<std::string>{"R.kicad_sym", "C.kicad_sym"}));
    EXPECT_EQ(localizeToProjectLibrary("", lib), "");
}

TEST_F(LocalizeTest, ALibraryFileIsCopiedInAndRegistered) {
    dvtest::writeFile(parts / "R" / "R.kicad_sym", "(symbol R)");
    EXPECT_EQ(localizeToProjectLibrary((parts / "R" / "R.kicad_sym").string(), lib), "lib/R.kicad_sym");
    EXPECT_EQ(dvtest::readFile(lib / "R.kicad_sym"), "(symbol R)");
    EXPECT_EQ(registered, (std::vector<std::string>{"R.kicad_sym"}));
    registered.clear();
    // The very same file: nothing copied or registered.
    EXPECT_EQ(localizeToProjectLibrary((lib / "R.kicad_sym").string(), lib), "lib/R.kicad_sym");
    EXPECT_TRUE(registered.empty());
    // The same bytes under another folder: already there.
    dvtest::writeFile(parts / "copy" / "R.kicad_sym", "(symbol R)");
    EXPECT_EQ(localizeToProjectLibrary((parts / "copy" / "R.kicad_sym").string(), lib), "lib/R.kicad_sym");
    EXPECT_TRUE(messages().empty());
}

TEST_F(LocalizeTest, AMissingFileIsLeftQuietly) {
    const std::string ref = (parts / "gone.kicad_sym").string();
    EXPECT_EQ(localizeToProjectLibrary(ref, lib), ref);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(registered.empty());
}

TEST_F(LocalizeTest, ADifferentFileOfTheSameNameIsNeverOverwritten) {
    dvtest::writeFile(lib / "R.kicad_sym", "(symbol R) ; the project's own");
    dvtest::writeFile(parts / "R.kicad_sym", "(symbol R) ; another part");
    const std::string ref = (parts / "R.kicad_sym").string();
    EXPECT_EQ(localizeToProjectLibrary(ref, lib), ref);
    EXPECT_EQ(dvtest::readFile(lib / "R.kicad_sym"), "(symbol R) ; the project's own");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Localize skipped: the project library already holds a different R.kicad_sym.");
}

TEST_F(LocalizeTest, FilesOutsideTheProjectAndLibrariesAreNotCopied) {
    dvtest::writeFile(elsewhere / "secret.kicad_sym", "private");
    fs::create_symlink(elsewhere / "secret.kicad_sym", parts / "innocent.kicad_sym");
    for (const fs::path& p : {elsewhere / "secret.kicad_sym", parts / ".." / "elsewhere" / "secret.kicad_sym",
                              parts / "innocent.kicad_sym"}) {
        EXPECT_EQ(localizeToProjectLibrary(p.string(), lib), p.string());
    }
    EXPECT_TRUE(fs::is_empty(lib));
    EXPECT_TRUE(registered.empty());
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[0], "Localize skipped: secret.kicad_sym lies outside the project and library folders.");
    // A file of the project itself may be brought into its library.
    dvtest::writeFile(project / "local.kicad_sym", "x");
    EXPECT_EQ(localizeToProjectLibrary((project / "local.kicad_sym").string(), lib), "lib/local.kicad_sym");
}

struct SaveLocalizeTest : LocalizeTest {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet{store};
    WireList wires;
    GraphicItems graphics;
    SheetSetup setup;
    SimulationSettings sim;

    PlacedComponent& addLm358(const fs::path& source, const std::string& footprint) {
        PlacedComponent c;
        c.id = "U1";
        c.name = "LM358";
        c.footprint = footprint;
        c.sourceFolderPath = source.string();
        sheet.components.push_back(c);
        return sheet.components.back();
    }
};

TEST_F(SaveLocalizeTest, SavingCopiesSourceFootprintAndModel) {
    const fs::path folder = parts / "LM358";
    dvtest::writeFile(folder / "LM358.kicad_sym", "sym");
    dvtest::writeFile(folder / "SOIC-8.kicad_mod", "mod");
    dvtest::writeFile(folder / "LM358.stp", "stp");
    dvtest::writeFile(folder / "LM358.STEP", "STEP");
    dvtest::writeFile(parts / "logo.png", "png");
    addLm358(folder / "LM358.kicad_sym", "Pkg:SOIC-8");
    GraphicItems::Image im;
    im.path = (parts / "logo.png").string();
    graphics.addImage(im);
    ASSERT_TRUE(writeSchematicXml((project / "a.schxml").string(), sheet, wires, graphics, setup, sim, true));
    EXPECT_EQ(sheet.components[0].sourceFolderPath, "lib/LM358.kicad_sym");
    EXPECT_EQ(sheet.components[0].footprint, "Pkg:SOIC-8");
    EXPECT_TRUE(fs::exists(lib / "SOIC-8.kicad_mod"));
    EXPECT_TRUE(fs::exists(lib / "LM358.stp"));
    EXPECT_FALSE(fs::exists(lib / "LM358.STEP"));
    EXPECT_EQ(graphics.images.begin()->second.path, (parts / "logo.png").string());
    const std::string text = dvtest::readFile(project / "a.schxml");
    EXPECT_NE(text.find("<path>lib/logo.png</path>"), std::string::npos);
    EXPECT_NE(text.find("sourceFolderPath=\"lib/LM358.kicad_sym\""), std::string::npos);
}

TEST_F(SaveLocalizeTest, NamesFromTheSheetCannotReachOutsideTheSourceFolder) {
    const fs::path folder = parts / "X";
    dvtest::writeFile(folder / "X.kicad_sym", "sym");
    dvtest::writeFile(parts / "evil.kicad_mod", "mod");
    addLm358(folder / "X.kicad_sym", "Pkg:../evil");
    sheet.components.back().name = "../../elsewhere/secret";
    ASSERT_TRUE(writeSchematicXml((project / "a.schxml").string(), sheet, wires, graphics, setup, sim, true));
    EXPECT_FALSE(fs::exists(lib / "evil.kicad_mod"));
    EXPECT_TRUE(fs::exists(lib / "X.kicad_sym"));
}

TEST_F(SaveLocalizeTest, NoFootprintMeansNoModelAndALocalSourceCopiesNothingMore) {
    const fs::path folder = parts / "LM358";
    dvtest::writeFile(folder / "LM358.kicad_sym", "sym");
    dvtest::writeFile(folder / "LM358.step", "step");
    addLm358(folder / "LM358.kicad_sym", "Pkg:SOIC-8");
    ASSERT_TRUE(writeSchematicXml((project / "a.schxml").string(), sheet, wires, graphics, setup, sim, true));
    EXPECT_FALSE(fs::exists(lib / "LM358.step"));
    registered.clear();
    ASSERT_TRUE(writeSchematicXml((project / "a.schxml").string(), sheet, wires, graphics, setup, sim, true));
    EXPECT_EQ(registered, (std::vector<std::string>{"LM358.kicad_sym"}));
}

TEST_F(SaveLocalizeTest, ACopySaveTouchesNeitherTheProjectNorTheSheet) {
    dvtest::writeFile(parts / "LM358.kicad_sym", "sym");
    addLm358(parts / "LM358.kicad_sym", "");
    ASSERT_TRUE(writeSchematicXml((dir / "copy.schxml").string(), sheet, wires, graphics, setup, sim, false));
    EXPECT_EQ(sheet.components[0].sourceFolderPath, (parts / "LM358.kicad_sym").string());
    EXPECT_TRUE(fs::is_empty(lib));
    EXPECT_TRUE(registered.empty());
}

TEST_F(SaveLocalizeTest, ReferencesResolveOnLoad) {
    dvtest::writeFile(dir / "r.schxml", R"(<schematic><components>
        <component id="A" sourceFolderPath="lib/x.kicad_sym"/><component id="B" sourceFolderPath="lib\y.kicad_sym"/>
        <component id="C" sourceFolderPath="/abs/z.kicad_sym"/><component id="D" sourceFolderPath="C:\parts\w.kicad_sym"/>
      </components><graphics><images><image id="1"><path>lib/logo.png</path></image>
        <image id="2"><path>pics\a.png</path></image><image id="3"><path>/abs/b.png</path></image></images></graphics></schematic>)");
    ASSERT_TRUE(readSchematicXml((dir / "r.schxml").string(), sheet, wires, graphics, setup, sim));
    EXPECT_EQ(sheet.components[0].sourceFolderPath, (project / "lib/x.kicad_sym").string());
    EXPECT_EQ(sheet.components[1].sourceFolderPath, (project / "lib/y.kicad_sym").string());
    EXPECT_EQ(sheet.components[2].sourceFolderPath, "/abs/z.kicad_sym");
    EXPECT_EQ(sheet.components[3].sourceFolderPath, "C:\\parts\\w.kicad_sym");
    EXPECT_EQ(graphics.images.at(1).path, (lib / "logo.png").string());
    EXPECT_EQ(graphics.images.at(2).path, (project / "pics/a.png").string());
    EXPECT_EQ(graphics.images.at(3).path, "/abs/b.png");

    resetProjectLibraryHooks();  // no project: nothing is resolved
    ASSERT_TRUE(readSchematicXml((dir / "r.schxml").string(), sheet, wires, graphics, setup, sim));
    EXPECT_EQ(sheet.components[0].sourceFolderPath, "lib/x.kicad_sym");
}

} // namespace
