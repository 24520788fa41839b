// Library folders: the normal form of a folder path, the broad folders that
// are never scanned, the start-up limit on library files, and forgetting a
// folder with everything loaded from it.
#include <gtest/gtest.h>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"

namespace fs = std::filesystem;
using namespace storetest;

namespace {

class Folders : public StoreTest {
protected:
    KicadLibraryStore store{quiet()};

    std::vector<std::string> remembered() { return store.scannedFolders(); }
};

TEST_F(Folders, NormalForms) {
    struct Case {
        const char* given;
        const char* normal;
    } cases[] = {
        {"/a/b", "/a/b"},      {"/a/b/", "/a/b"},       {"/a//b///", "/a/b"}, {"/a/./b/../c", "/a/c"},
        {"/", "/"},            {"//", "/"},             {"a/b/", "a/b"},      {"./a/", "a"},
        {"", ""},              {"/a/b\\", "/a/b"},      {"a/..", "."},        {"/a/b/..", "/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizeFolderPath(c.given), c.normal) << c.given;
}

TEST_F(Folders, BroadFolders) {
    const std::string h = text(home);
    const std::string repos = text(fs::canonical(tmp.path()) / "cache" / "repos");
    struct Case {
        std::string folder;
        bool broad;
    } cases[] = {
        {h, true},
        {h + "/", true},
        {h + "/./Documents", true},
        {h + "/Documents/../Downloads/", true},
        {h + "/Desktop", true},
        {h + "/.cache", true},
        {h + "/.config", true},
        {h + "/.local", true},
        {h + "/.local/share/kicad", true},
        {h + "/.config/kicad", true},
        {h + "/Documents/mylib", false},  // below a broad folder: fine
        {h + "/documents", false},        // names compare exactly
        {"/usr/share/kicad/symbols", true},
        {"/usr/share/kicad/symbols/", true},
        {"/usr/share/kicad/footprints", true},
        {"/usr/share/kicad/footprints/Resistor_SMD.pretty", false},
        {repos + "/kicad-symbols", true},
        {repos + "/kicad-footprints/", true},
        {repos + "/digikey-kicad-library", true},
        {repos + "/SparkFun-KiCad-Libraries", true},
        {repos + "/my-library", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isBroadLibraryFolder(c.folder), c.broad) << c.folder;

    dvtest::EnvVar noHome("HOME", nullptr);
    EXPECT_FALSE(isBroadLibraryFolder(h));
    EXPECT_TRUE(isBroadLibraryFolder("/usr/share/kicad/symbols"));
}

TEST_F(Folders, ABroadFolderIsRefusedWithAWarning) {
    fs::create_directories(home / "Documents" / "mylib");
    writeSymbols(home / "Documents" / "top.kicad_sym", {{"Top", "", {"1"}, ""}});
    writeSymbols(home / "Documents" / "mylib" / "mine.kicad_sym", {{"Mine", "", {"1"}, ""}});

    store.scanFolder(text(home / "Documents") + "/");
    EXPECT_EQ(messages(), std::vector<std::string>{"Skipped broad library folder to protect startup performance: " +
                                                   text(home / "Documents")});
    EXPECT_EQ(store.findSymbol("Top"), nullptr);
    EXPECT_TRUE(remembered().empty());

    store.scanFolder(text(home / "Documents" / "mylib"));
    EXPECT_NE(store.findSymbol("Mine"), nullptr);
    EXPECT_EQ(remembered(), std::vector<std::string>{text(home / "Documents" / "mylib")});
}

TEST_F(Folders, TheStartupLimitOnLibraryFiles) {
    struct Case {
        int files;
        bool include;
        bool inProject;
        bool loaded;
        bool remembered;
    } cases[] = {
        {2500, false, false, true, true},
        {2501, false, false, false, false},
        {2501, true, false, true, false},   // the include flag lifts the limit
        {2501, false, true, true, false},   // so does lying in a project
    };
    // One folder of 2501 footprint files; the 2500 case leaves one out.
    const fs::path lib = root / "big";
    for (int i = 0; i < 2501; ++i) writeFootprint(lib / "fp.pretty" / ("F" + std::to_string(i) + ".kicad_mod"), "F");
    dvtest::writeFile(lib / "notes.txt", "other files do not count");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.files) + (c.include ? " include" : "") + (c.inProject ? " project" : ""));
        Notifications::instance().clear();
        fs::path folder = lib;
        if (c.files == 2500) {
            folder = root / "exact";
            fs::create_directories(folder);
            fs::copy(lib, folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
            fs::remove(folder / "fp.pretty" / "F2500.kicad_mod");
        }
        if (c.inProject) {
            folder = root / "Proj";
            fs::create_directories(folder);
            fs::copy(lib, folder / "lib", fs::copy_options::recursive);
            writeProject(folder);
            folder /= "lib";
        }
        KicadLibraryStore s{quiet()};
        // Start as a remembered folder, so that a refusal is seen to drop it.
        s.scanFolder(text(folder), c.include);
        const auto folders = s.scannedFolders();
        EXPECT_EQ(!folders.empty(), c.remembered);
        EXPECT_EQ(s.findFootprint("F0") != nullptr, c.loaded);
        if (c.loaded) EXPECT_NE(s.findFootprint(c.files == 2500 ? "F2499" : "F2500"), nullptr);
        const std::vector<std::string> expected =
            c.loaded ? std::vector<std::string>{}
                     : std::vector<std::string>{"Skipped library folder with too many files for startup cache: " +
                                                text(folder)};
        EXPECT_EQ(messages(), expected);
        if (c.remembered) EXPECT_EQ(lines("lib_cache.conf"), std::vector<std::string>{text(folder)});
    }
}

TEST_F(Folders, ARefusedFolderIsDroppedFromTheRememberedList) {
    const fs::path lib = root / "grows";
    writeFootprint(lib / "A.kicad_mod", "A");
    store.scanFolder(text(lib));
    ASSERT_EQ(remembered(), std::vector<std::string>{text(lib)});
    for (int i = 0; i < 2501; ++i) dvtest::writeFile(lib / ("S" + std::to_string(i) + ".lib"), "");
    store.scanFolder(text(lib));
    EXPECT_TRUE(remembered().empty());
    EXPECT_TRUE(lines("lib_cache.conf").empty());
}

TEST_F(Folders, ExtensionsCompareExactly) {
    writeSymbols(root / "lib" / "a.kicad_sym", {{"A", "", {"1"}, ""}});
    writeSymbols(root / "lib" / "b.KICAD_SYM", {{"B", "", {"1"}, ""}});
    writeFootprint(root / "lib" / "c.KICAD_MOD", "C");
    dvtest::writeFile(root / "lib" / "d.Lib", "EESchema-LIBRARY Version 2.4\nDEF D U 0 40 Y Y 1 F N\nENDDEF\n");
    writeFootprint(root / "lib" / "deep" / "er" / "e.kicad_mod", "E");
    store.scanFolder(text(root / "lib"));
    EXPECT_NE(store.findSymbol("A"), nullptr);
    EXPECT_NE(store.findFootprint("E"), nullptr);
    EXPECT_EQ(store.findSymbol("B"), nullptr);
    EXPECT_EQ(store.findFootprint("C"), nullptr);
    EXPECT_EQ(store.findSymbol("D"), nullptr);
}

TEST_F(Folders, ScanningARememberedFolderAgainKeepsTheList) {
    writeFootprint(root / "lib" / "A.kicad_mod", "A");
    store.scanFolder(text(root / "lib"));
    ASSERT_TRUE(fs::exists(data / "lib_cache.conf"));
    fs::remove(data / "lib_cache.conf");
    const auto parsed = store.filesParsed();
    store.scanFolder(text(root / "lib"));
    EXPECT_FALSE(fs::exists(data / "lib_cache.conf"));  // not rewritten
    EXPECT_EQ(store.filesParsed(), parsed);              // loaded files return at once
}

TEST_F(Folders, AFolderThatCannotBeWalkedLoadsNothing) {
    writeFootprint(root / "lib" / "A.kicad_mod", "A");
    fs::create_directory_symlink("knot", root / "lib" / "knot");  // its status cannot be read
    store.scanFolder(text(root / "lib"));
    EXPECT_EQ(store.findFootprint("A"), nullptr);
    EXPECT_TRUE(remembered().empty());
    EXPECT_EQ(countStartingWith("Error scanning lib: ", 3), 1);
    store.scanFolder(text(root / "missing"));  // a missing folder: nothing at all
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(Folders, RemovingAFolderComparesPathComponents) {
    writeSymbols(root / "A" / "a.kicad_sym", {{"SymA", "", {"1"}, ""}, {"Shared", "", {"1"}, ""}});
    writeFootprint(root / "A" / "X.kicad_mod", "FpA");
    writeSymbols(root / "AB" / "ab.kicad_sym", {{"SymAB", "", {"1"}, ""}});
    writeFootprint(root / "AB" / "X.kicad_mod", "FpAB");
    writeSymbols(root / "C" / "c.kicad_sym", {{"Shared", "", {"2"}, ""}});
    store.scanFolder(text(root / "A"));
    store.scanFolder(text(root / "AB"));
    store.scanFolder(text(root / "C"));  // loaded last: its Shared wins; "X" is AB's
    ASSERT_EQ(store.findFootprint("X")->sourcePath, text(root / "AB" / "X.kicad_mod"));
    ASSERT_EQ(store.findSymbol("Shared")->sourcePath, text(root / "C" / "c.kicad_sym"));

    // Removed through another spelling of the folder.
    fs::create_directory_symlink(root / "A", root / "linkA");
    const auto before = store.currentRevision();
    store.removeLibraryFolder(text(root / "linkA") + "/");
    EXPECT_GT(store.currentRevision(), before);
    EXPECT_EQ(store.findSymbol("SymA"), nullptr);
    EXPECT_EQ(store.findFootprint("FpA"), nullptr);
    EXPECT_NE(store.findSymbol("SymAB"), nullptr);                  // A does not cover AB
    EXPECT_NE(store.findFootprint("FpAB"), nullptr);
    EXPECT_EQ(store.findFootprint("X")->sourcePath, text(root / "AB" / "X.kicad_mod"));  // by source, not name
    EXPECT_EQ(store.findSymbol("Shared")->sourcePath, text(root / "C" / "c.kicad_sym"));  // another library's now
    EXPECT_EQ(remembered(), (std::vector<std::string>{text(root / "AB"), text(root / "C")}));
    EXPECT_EQ(lines("lib_cache.conf"), (std::vector<std::string>{text(root / "AB"), text(root / "C")}));

    // The files are forgotten: a new scan reads them again.
    const auto parsed = store.filesParsed();
    store.scanFolder(text(root / "A"));
    EXPECT_EQ(store.filesParsed(), parsed + 2);
    EXPECT_NE(store.findSymbol("SymA"), nullptr);

    // An empty folder covers nothing.
    store.removeLibraryFolder("");
    EXPECT_NE(store.findSymbol("SymA"), nullptr);
    EXPECT_NE(store.findFootprint("FpAB"), nullptr);
}

} // namespace
