// The store's lists in the data folder: remembered folders, imported
// libraries and single files, read by a later store (also in another
// process) and written by atomic replacement.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"
#include "platform/AppPaths.hpp"
#include "platform/Process.hpp"

namespace fs = std::filesystem;
using namespace storetest;

namespace {

class Caches : public StoreTest {};

TEST_F(Caches, ASecondStoreScansTheRememberedFoldersAgain) {
    writeSymbols(root / "lib" / "parts.kicad_sym", {{"OPA", "", {"1"}, ""}});
    writeFootprint(root / "lib" / "fp.pretty" / "SO8.kicad_mod", "SO8");
    {
        KicadLibraryStore first(quiet());
        first.scanFolder(text(root / "lib"));
    }
    EXPECT_EQ(lines("lib_cache.conf"), std::vector<std::string>{text(root / "lib")});

    KicadLibraryStore second(full());
    second.stopBackgroundLoading();
    EXPECT_EQ(second.scannedFolders(), std::vector<std::string>{text(root / "lib")});
    EXPECT_NE(second.findSymbol("OPA"), nullptr);
    EXPECT_NE(second.findFootprint("SO8"), nullptr);
}

TEST_F(Caches, BroadAndProjectFoldersAreDroppedFromTheFolderList) {
    writeSymbols(root / "keep" / "k.kicad_sym", {{"Keep", "", {"1"}, ""}});
    writeProject(root / "Proj");
    writeSymbols(root / "Proj" / "lib" / "p.kicad_sym", {{"InProject", "", {"1"}, ""}});
    writeSymbols(home / "h.kicad_sym", {{"AtHome", "", {"1"}, ""}});
    dvtest::writeFile(data / "lib_cache.conf", text(home) + "\n\n" + text(root / "Proj" / "lib") + "\n" +
                                                   text(root / "keep") + "\n" + text(root / "gone") + "\n");
    KicadLibraryStore store({data, true, false, false});
    EXPECT_NE(store.findSymbol("Keep"), nullptr);
    EXPECT_EQ(store.findSymbol("InProject"), nullptr);
    EXPECT_EQ(store.findSymbol("AtHome"), nullptr);
    EXPECT_EQ(lines("lib_cache.conf"), std::vector<std::string>{text(root / "keep")});
    EXPECT_EQ(countStartingWith("Skipped broad library folder"), 0);  // dropped before any scan
}

TEST_F(Caches, ImportedLibraryLines) {
    for (const char* name : {"two", "online", "caps", "other", "three"}) fs::create_directories(root / name);
    const std::string original = "two|" + text(root / "two") + "\n" +              // old form: altium
                                 "online|" + text(root / "online") + "|online\n" +  //
                                 "caps|" + text(root / "caps") + "|KiCad\n" +       // kinds compare exactly
                                 "other|" + text(root / "other") + "|altium|x\n" +  // the rest of the line
                                 "gone|" + text(root / "gone") + "|kicad\n" +       // missing: skipped
                                 "no bar at all\n" +                                //
                                 "home|" + text(home) + "|kicad\n";                 // broad: skipped
    dvtest::writeFile(data / "imported_lib_cache.conf", original);
    KicadLibraryStore store({data, true, false, false});
    const auto table = store.importedLibraries();
    struct Expect {
        const char* name;
        ImportedLibraryKind kind;
    } expected[] = {{"caps", ImportedLibraryKind::Kicad},
                    {"online", ImportedLibraryKind::Online},
                    {"other", ImportedLibraryKind::Kicad},
                    {"two", ImportedLibraryKind::Altium}};
    ASSERT_EQ(table.size(), std::size(expected));
    for (const Expect& e : expected) {
        ASSERT_TRUE(table.count(e.name)) << e.name;
        EXPECT_EQ(table.at(e.name).kind, e.kind) << e.name;
        EXPECT_EQ(table.at(e.name).path, text(root / e.name)) << e.name;
    }
    EXPECT_EQ(dvtest::readFile(data / "imported_lib_cache.conf"), original);  // not rewritten for skipped lines
    EXPECT_TRUE(store.scannedFolders().empty());                              // imported folders are not remembered
}

TEST_F(Caches, NothingIsTakenOverFromTheWorkingFolder) {
    const fs::path work = root / "cwd";
    dvtest::writeFile(work / "altium_lib_cache.conf", "planted|" + text(root) + "\nno bar\n");
    dvtest::writeFile(work / "imported_lib_cache.conf", "planted|" + text(root) + "|kicad\n");
    const fs::path before = fs::current_path();
    fs::current_path(work);
    {
        KicadLibraryStore store({data, true, false, false});
        EXPECT_TRUE(store.importedLibraries().empty());
    }
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(data / "imported_lib_cache.conf"));
    EXPECT_TRUE(fs::exists(work / "altium_lib_cache.conf"));
    EXPECT_TRUE(fs::exists(work / "imported_lib_cache.conf"));
}

TEST_F(Caches, PathsThatWouldBreakALineAreNotWritten) {
    const fs::path odd = root / "two\nlines";
    writeSymbols(odd / "o.kicad_sym", {{"Odd", "", {"1"}, ""}});
    writeFootprint(root / "bar|red" / "F.kicad_mod", "F");
    writeSymbols(root / "plain" / "p.kicad_sym", {{"Plain", "", {"1"}, ""}});
    KicadLibraryStore store(quiet());
    store.scanFolder(text(odd));
    store.scanFolder(text(root / "plain"));
    ASSERT_NE(store.findSymbol("Odd"), nullptr);
    EXPECT_EQ(lines("lib_cache.conf"), std::vector<std::string>{text(root / "plain")});

    ASSERT_TRUE(store.loadSymbolLibrary(text(odd / "o.kicad_sym")));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "bar|red" / "F.kicad_mod")));
    store.removeLibraryFolder(text(odd));
    ASSERT_TRUE(store.loadSymbolLibrary(text(odd / "o.kicad_sym")));
    store.saveIndividualFiles();
    EXPECT_EQ(lines("individual_files_cache.conf"),
              std::vector<std::string>{text(root / "bar|red" / "F.kicad_mod")});  // a bar is fine here

    store.registerImportedLibrary("Bar|Name", text(root / "plain"), ImportedLibraryKind::Online);
    store.registerImportedLibrary("Fine", text(root / "bar|red"), ImportedLibraryKind::Online);
    store.registerImportedLibrary("Line\nBreak", text(root / "plain"), ImportedLibraryKind::Online);
    EXPECT_TRUE(store.importedLibraries().empty());
    EXPECT_EQ(countStartingWith("Library not registered: its name or folder holds", 2), 3);
}

TEST_F(Caches, AFailedWriteIsOneWarningAndKeepsTheOldFile) {
    const fs::path blocked = root / "blocked";
    fs::create_directories(blocked);
    dvtest::writeFile(blocked / "lib_cache.conf", "old\n");
    writeSymbols(root / "lib" / "a.kicad_sym", {{"A", "", {"1"}, ""}});
    // The folder list cannot be replaced while a folder stands in the way of
    // its temporary file.
    fs::create_directories(blocked / "lib_cache.conf.saving" / "x");
    KicadLibraryStore store({blocked, false, false, false});
    store.scanFolder(text(root / "lib"));
    EXPECT_NE(store.findSymbol("A"), nullptr);
    EXPECT_EQ(countStartingWith("Could not save the list of library folders: ", 2), 1);
    EXPECT_EQ(dvtest::readFile(blocked / "lib_cache.conf"), "old\n");
}

TEST_F(Caches, TheSingleFileList) {
    writeSymbols(root / "folder" / "in.kicad_sym", {{"InFolder", "", {"1"}, ""}});
    writeSymbols(root / "imported" / "imp.kicad_sym", {{"Imported", "", {"1"}, ""}});
    writeProject(root / "Proj");
    writeSymbols(root / "Proj" / "own.kicad_sym", {{"Own", "", {"1"}, ""}});
    writeSymbols(root / "folderB.kicad_sym", {{"Beside", "", {"1"}, ""}});  // "folder" is no prefix of it
    dvtest::writeFile(root / "pair.kicad_mod", footprintText("One") + footprintText("Two"));
    writeFootprint(root / "single.kicad_mod", "Single");

    KicadLibraryStore store(quiet());
    store.scanFolder(text(root / "folder"));
    store.registerImportedLibrary("imp", text(root / "imported"), ImportedLibraryKind::Kicad);
    for (const char* file : {"Proj/own.kicad_sym", "folderB.kicad_sym"})
        ASSERT_TRUE(store.loadSymbolLibrary(text(root / file)));
    // Loading symbol libraries alone does not rewrite the list; a footprint load does.
    EXPECT_EQ(lines("individual_files_cache.conf"), std::vector<std::string>{});
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "pair.kicad_mod")));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "single.kicad_mod")));
    EXPECT_EQ(lines("individual_files_cache.conf"),
              (std::vector<std::string>{text(root / "folderB.kicad_sym"), text(root / "pair.kicad_mod"),
                                        text(root / "single.kicad_mod")}));

    // A later store loads them again, skipping what is gone.
    fs::remove(root / "single.kicad_mod");
    KicadLibraryStore later(full());
    while (later.isStartupLoading()) std::this_thread::yield();
    later.stopBackgroundLoading();
    EXPECT_NE(later.findSymbol("Beside"), nullptr);
    EXPECT_NE(later.findFootprint("One"), nullptr);
    EXPECT_NE(later.findSymbol("InFolder"), nullptr);  // through the remembered folder
    EXPECT_NE(later.findSymbol("Imported"), nullptr);  // through the imported table
    EXPECT_EQ(later.findSymbol("Own"), nullptr);
}

// The helper process of the test below: it scans the folder it is given
// into a store of its own and ends. Skipped when run on its own.
TEST_F(Caches, HelperProcessScansAFolder) {
    const char* folder = std::getenv("DV_STORE_HELPER_SCAN");
    if (!folder) GTEST_SKIP() << "run by AnotherProcessReadsWhatThisOneRemembered";
    KicadLibraryStore store({std::getenv("DV_STORE_HELPER_DATA"), true, true, false});
    while (store.isStartupLoading()) std::this_thread::yield();  // later loads rewrite the file list
    store.scanFolder(folder);
    ASSERT_TRUE(store.loadFootprintLibrary(std::string(folder) + "/../single/S.kicad_mod"));
    store.stopBackgroundLoading();
}

TEST_F(Caches, AnotherProcessReadsWhatThisOneRemembered) {
    writeSymbols(root / "lib" / "parts.kicad_sym", {{"FromOtherProcess", "", {"1"}, ""}});
    writeFootprint(root / "single" / "S.kicad_mod", "Alone");
    const fs::path self = platform::executablePath();
    ASSERT_FALSE(self.empty());
    platform::ProcessOptions options;
    options.extraEnv = {{"DV_STORE_HELPER_SCAN", text(root / "lib")}, {"DV_STORE_HELPER_DATA", text(data)}};
    const platform::ProcessResult run =
        platform::runProcess({self.string(), "--gtest_filter=Caches.HelperProcessScansAFolder"}, options);
    ASSERT_TRUE(run.succeeded()) << run.stdoutText << run.stderrText << run.errorMessage;

    KicadLibraryStore store(full());
    while (store.isStartupLoading()) std::this_thread::yield();
    store.stopBackgroundLoading();
    EXPECT_NE(store.findSymbol("FromOtherProcess"), nullptr);
    EXPECT_NE(store.findFootprint("Alone"), nullptr);
}

} // namespace
