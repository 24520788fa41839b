// The library store itself: its installed-KiCad roots, path keys, symbol
// removal, the loader thread that reloads single files at start-up, and
// shutdown.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"
#include "support/LibraryTestSupport.hpp"

namespace fs = std::filesystem;
using namespace storetest;

namespace {

class StoreBasics : public StoreTest {};

TEST_F(StoreBasics, InstalledRootsFollowTheEnvironment) {
    const std::vector<std::string> fixed = {"/usr/share/kicad/symbols", "/usr/share/kicad/library",
                                            "/usr/share/kicad/footprints"};
    struct Case {
        const char* value;  // DRAVOLENT_USE_INSTALLED_KICAD; null: unset
        const char* home;   // HOME; null: unset
        bool roots;
    } cases[] = {
        {nullptr, "/home/u", false}, {"", "/home/u", false},  {"0", "/home/u", false},
        {"0yes", "/home/u", false},  {"1", "/home/u", true},  {"yes", "/home/u", true},
        {"1", nullptr, true},
    };
    const fs::path noMounts = root / "no-mounts";
    fs::create_directories(noMounts);
    for (const Case& c : cases) {
        dvtest::EnvVar wanted("DRAVOLENT_USE_INSTALLED_KICAD", c.value);
        dvtest::EnvVar homeVar("HOME", c.home);
        std::vector<std::string> expected;
        if (c.roots) {
            if (c.home) expected.push_back(std::string(c.home) + "/kicad_libraries");
            expected.insert(expected.end(), fixed.begin(), fixed.end());
        }
        const std::string label = std::string(c.value ? c.value : "(unset)") + " / " + (c.home ? c.home : "(unset)");
        EXPECT_EQ(installedKicadRoots(noMounts), expected) << label;

        // The store takes them at construction (its own /tmp may add mounts).
        KicadLibraryStore store({data, false, false, true});
        const std::vector<std::string> roots = store.roots();
        ASSERT_GE(roots.size(), expected.size()) << label;
        EXPECT_EQ(std::vector<std::string>(roots.begin(), roots.begin() + static_cast<long>(expected.size())),
                  expected)
            << label;
        if (!c.roots) EXPECT_TRUE(roots.empty()) << label;
    }
}

TEST_F(StoreBasics, OnlyRealMountFoldersOfThisUserAddRoots) {
    dvtest::EnvVar wanted("DRAVOLENT_USE_INSTALLED_KICAD", "1");
    const fs::path mounts = root / "mounts";
    fs::create_directories(mounts / ".mount_kicadAbC123");
    fs::create_directories(mounts / ".mount_kicad");       // exactly the prefix: long enough
    fs::create_directories(mounts / ".mount_kica");        // too short
    fs::create_directories(mounts / "mount_kicad_other");  // no leading dot
    fs::create_directories(mounts / "real");
    dvtest::writeFile(mounts / ".mount_kicadFile", "not a folder");
    fs::create_directory_symlink(mounts / "real", mounts / ".mount_kicadLink");  // anyone may plant a link

    const std::vector<std::string> roots = installedKicadRoots(mounts);
    ASSERT_EQ(roots.size(), 4u + 12u);
    std::set<std::string> bases;
    const char* tails[] = {"/share/kicad/symbols",     "/share/kicad/library",     "/share/kicad/footprints",
                           "/usr/share/kicad/symbols", "/usr/share/kicad/library", "/usr/share/kicad/footprints"};
    for (std::size_t m = 0; m < 2; ++m) {
        const std::string& first = roots[4 + m * 6];
        const std::string base = first.substr(0, first.size() - std::string(tails[0]).size());
        bases.insert(base);
        for (std::size_t t = 0; t < 6; ++t) EXPECT_EQ(roots[4 + m * 6 + t], base + tails[t]);
    }
    EXPECT_EQ(bases, (std::set<std::string>{text(mounts / ".mount_kicadAbC123"), text(mounts / ".mount_kicad")}));
    for (const std::string& r : roots) EXPECT_EQ(r.find("C:\\"), std::string::npos) << r;
}

TEST_F(StoreBasics, CanonicalKeys) {
    dvtest::writeFile(root / "lib" / "a.kicad_mod", "x");
    fs::create_directory_symlink(root / "lib", root / "alias");
    const fs::path relative = fs::relative(root / "lib" / "a.kicad_mod", fs::current_path());
    ASSERT_TRUE(relative.is_relative());
    struct Case {
        std::string given;
        std::string key;
    } cases[] = {
        {text(root / "lib" / "a.kicad_mod"), text(root / "lib" / "a.kicad_mod")},
        {text(root / "lib" / "." / ".." / "lib" / "a.kicad_mod"), text(root / "lib" / "a.kicad_mod")},
        {text(root / "alias" / "a.kicad_mod"), text(root / "lib" / "a.kicad_mod")},  // one file, one key
        {text(relative), text(root / "lib" / "a.kicad_mod")},
        {text(root / "missing" / ".." / "x"), text(root / "missing" / ".." / "x")},  // missing: unchanged
        {"", ""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(KicadLibraryStore::canonicalKey(c.given), c.key) << c.given;
}

TEST_F(StoreBasics, RemovedSymbolsComeBackOnlyWhenTheirFileIsForgotten) {
    KicadLibraryStore store(quiet());
    writeSymbols(root / "lib.kicad_sym", {{"A", "", {"1"}, ""}, {"B", "", {"1"}, ""}});
    const std::string file = text(root / "lib.kicad_sym");
    ASSERT_TRUE(store.loadSymbolLibrary(file));
    const auto parsed = store.filesParsed();
    const auto before = store.currentRevision();

    store.removeSymbols({});
    EXPECT_EQ(store.currentRevision(), before);  // an empty list changes nothing
    store.removeSymbols({"A", "never there"});
    EXPECT_GT(store.currentRevision(), before);
    EXPECT_EQ(store.findSymbol("A"), nullptr);
    ASSERT_NE(store.findSymbol("B"), nullptr);

    // The file still counts as loaded (B is registered from it): no new read.
    EXPECT_TRUE(store.loadSymbolLibrary(file));
    EXPECT_EQ(store.filesParsed(), parsed);
    EXPECT_EQ(store.findSymbol("A"), nullptr);

    // With its last name gone the file is forgotten and loads again in full.
    store.removeSymbol("B");
    EXPECT_TRUE(store.loadSymbolLibrary(file));
    EXPECT_EQ(store.filesParsed(), parsed + 1);
    EXPECT_NE(store.findSymbol("A"), nullptr);
    EXPECT_NE(store.findSymbol("B"), nullptr);
}

TEST_F(StoreBasics, LoaderThreadReloadsTheListedFilesAndRewritesTheList) {
    writeFootprint(root / "single" / "R.kicad_mod", "R_0603");
    writeSymbols(root / "single" / "parts.kicad_sym", {{"OPA", "", {"1", "2"}, ""}});
    writeProject(root / "proj");
    writeSymbols(root / "proj" / "own.kicad_sym", {{"OWN", "", {"1"}, ""}});
    fs::create_directory_symlink("loop", root / "loop");  // reading its status fails
    const std::string footprint = text(root / "single" / "R.kicad_mod");
    const std::string symbols = text(root / "single" / "parts.kicad_sym");
    const std::string original = symbols + "\n" + symbols + " \n" + "\n" + text(root / "gone.kicad_sym") + "\n" +
                                 text(root / "proj" / "own.kicad_sym") + "\n" + text(root / "loop") + "\n" +
                                 footprint + "\n";
    dvtest::writeFile(data / "individual_files_cache.conf", original);

    KicadLibraryStore store(full());
    // The loader clears the start-up flag and then writes the list again.
    while (store.isStartupLoading() || dvtest::readFile(data / "individual_files_cache.conf") == original)
        std::this_thread::yield();
    store.stopBackgroundLoading();
    store.stopBackgroundLoading();  // a second stop does nothing

    EXPECT_NE(store.findSymbol("OPA"), nullptr);
    EXPECT_NE(store.findFootprint("R_0603"), nullptr);
    EXPECT_NE(store.findFootprint("R"), nullptr);
    EXPECT_EQ(store.findSymbol("OWN"), nullptr);  // project libraries come with their project
    EXPECT_EQ(lines("individual_files_cache.conf"), (std::vector<std::string>{symbols, footprint}));
}

TEST_F(StoreBasics, TheStoreServesOtherThreadsWhileTheLoaderLoads) {
    std::string list;
    for (int i = 0; i < 200; ++i) {
        const fs::path f = root / "listed" / ("L" + std::to_string(i) + ".kicad_mod");
        writeFootprint(f, "L" + std::to_string(i));
        list += text(f) + "\n";
    }
    dvtest::writeFile(data / "individual_files_cache.conf", list);
    writeSymbols(root / "ui" / "ui.kicad_sym", {{"UiPart", "", {"1"}, "Lib:L7"}});
    for (int i = 0; i < 50; ++i) writeFootprint(root / "ui" / ("U" + std::to_string(i) + ".kicad_mod"), "U");

    KicadLibraryStore store(full());
    // Meanwhile this thread loads, scans, looks up and removes.
    std::thread other([&] {
        store.scanFolder(text(root / "ui"), true);
        for (int i = 0; i < 200; ++i) store.findFootprint("L" + std::to_string(i));
        store.removeSymbol("UiPart");
        store.loadProjectLibraries(text(root));
    });
    other.join();
    while (store.isStartupLoading()) std::this_thread::yield();
    store.stopBackgroundLoading();
    for (int i = 0; i < 200; ++i) EXPECT_NE(store.findFootprint("L" + std::to_string(i)), nullptr) << i;
    for (int i = 0; i < 50; ++i) EXPECT_NE(store.findFootprint("U" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(store.findSymbol("UiPart"), nullptr);
}

TEST_F(StoreBasics, StoppingBeforeTheLoaderRunsEndsCleanly) {
    std::string list;
    for (int i = 10; i < 60; ++i) {  // names in list order, so that any rewrite would keep it
        const fs::path f = root / ("F" + std::to_string(i) + ".kicad_mod");
        writeFootprint(f, "F" + std::to_string(i));
        list += text(f) + "\n";
    }
    dvtest::writeFile(data / "individual_files_cache.conf", list);
    {
        KicadLibraryStore store(full());
        store.stopBackgroundLoading();
        EXPECT_FALSE(store.isStartupLoading());
    }
    {
        KicadLibraryStore store(full());  // the destructor stops the loader itself
    }
    // A stopped loader does not rewrite the list, whatever it had loaded.
    EXPECT_EQ(dvtest::readFile(data / "individual_files_cache.conf"), list);
}

TEST_F(StoreBasics, OneProcessWideStoreWhenThreadsAskAtOnce) {
    // The process-wide store keeps its files in this program's own folder.
    const fs::path xdg = testStoreSetup().dataFolder / "xdg";
    dvtest::EnvVar dataHome("XDG_DATA_HOME", xdg.c_str());
    KicadLibraryStore* seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = &KicadLibraryStore::instance(); });
    std::thread b([&] { seen[1] = &KicadLibraryStore::instance(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &KicadLibraryStore::instance());
    KicadLibraryStore::instance().stopBackgroundLoading();
    KicadLibraryStore::instance().stopBackgroundLoading();
}

} // namespace
