// The library sources the Library Manager lists: the store's folders of KiCad
// libraries first, then the symbol files added one by one, with the symbols
// each holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"
#include "library/LibrarySources.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

std::string symbolFile(std::initializer_list<const char*> names) {
    std::string text = "(kicad_symbol_lib (version 20211014)\n";
    for (const char* n : names) text += std::string("  (symbol \"") + n + "\")\n";
    return text + ")\n";
}

// The symbol-file sources are kept for the whole process: each test takes
// out what it added.
class LibrarySources : public ::testing::Test {
protected:
    void TearDown() override {
        const std::vector<LibrarySource> left = LibraryManager::sources(store);
        for (const LibrarySource& s : left) removeLibrarySource(store, s);
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const LibrarySource& s : LibraryManager::sources(store)) out.push_back(s.name);
        return out;
    }
    dvtest::TempDir dir;
    KicadLibraryStore store{testStoreSetup()};
};

TEST(LibrarySymbolCount, UnitsAreNotSymbols) {
    struct Case {
        const char* text;
        int symbols;
    } cases[] = {
        {"(symbol \"R\" (symbol \"R_0_1\") (symbol \"R_1_1\"))", 1},
        {"(symbol \"Amp_1\")", 1},                          // one number is part of the name
        {"(symbol \"Quad_10_22\")", 0},                     // many-digit unit and style
        {"(symbol \"_1_1\")", 1},                           // no symbol before the unit numbers
        {"(symbol \"A_x_1\")", 1},
        {"(symbol \"A\") (symbol \"B", 1},                  // a name without its closing quote ends the count
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(countKicadSymbols(c.text), c.symbols) << c.text;
}

TEST(LibrarySymbolCount, AFolderCountsItsOwnSymbolFilesOnly) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "a.kicad_sym", symbolFile({"R", "R_0_1", "C"}));
    dvtest::writeFile(dir / "b.kicad_sym", symbolFile({"L"}));
    dvtest::writeFile(dir / "notes.txt", symbolFile({"X"}));
    dvtest::writeFile(dir / "sub" / "c.kicad_sym", symbolFile({"Y"}));
    fs::create_directories(dir / "d.kicad_sym");
    EXPECT_EQ(countSymbolsInFolder(dir.path()), 3);
    EXPECT_EQ(countSymbolsInFolder(dir / "missing"), 0);
    EXPECT_EQ(countSymbolsInFolder(dir / "notes.txt"), 0);
}

TEST_F(LibrarySources, FoldersComeFirstThenSymbolFilesInTheOrderAdded) {
    dvtest::writeFile(dir / "Passives" / "rc.kicad_sym", symbolFile({"R", "R_0_1", "C"}));
    const std::string one = (dir / "single" / "Amps.kicad_sym").string();
    const std::string two = (dir / "pair" / "x.kicad_sym").string();
    const std::string three = (dir / "pair" / "y.kicad_sym").string();
    dvtest::writeFile(one, symbolFile({"OPA1", "OPA1_1_1", "OPA2"}));
    dvtest::writeFile(two, symbolFile({"X"}));
    dvtest::writeFile(three, symbolFile({"Y", "Z"}));

    addSymbolFileSource({one});
    addLibraryFolderSource(store, dir / "Passives");
    addLibraryFolderSource(store, dir / "Passives");  // once only
    addSymbolFileSource({two, three});
    addSymbolFileSource({});                           // adds nothing

    const std::vector<LibrarySource> list = LibraryManager::sources(store);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, 0);
    EXPECT_EQ(list[0].name, "Passives");
    EXPECT_EQ(list[0].path, (dir / "Passives").string());
    EXPECT_EQ(list[0].symbolCount, 2);

    EXPECT_EQ(list[1].kind, 2);
    EXPECT_EQ(list[1].name, "Amps");
    EXPECT_EQ(list[1].path, one);
    EXPECT_EQ(list[1].memberFiles, 1);
    EXPECT_EQ(list[1].symbolCount, 2);

    EXPECT_EQ(list[2].name, "2 symbol files");
    EXPECT_EQ(list[2].path, (dir / "pair").string());
    EXPECT_EQ(list[2].members, (std::vector<std::string>{two, three}));
    EXPECT_EQ(list[2].symbolCount, 3);
}

TEST_F(LibrarySources, TheListFollowsTheStoreAndRemovalLeavesTheFiles) {
    dvtest::writeFile(dir / "A" / "a.kicad_sym", symbolFile({"A"}));
    const std::string file = (dir / "f.kicad_sym").string();
    dvtest::writeFile(file, symbolFile({"F"}));
    addLibraryFolderSource(store, dir / "A");
    addSymbolFileSource({file});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "f"}));

    // A folder given to the store directly, here with a closing separator,
    // is listed as well, named after the folder.
    dvtest::writeFile(dir / "B" / "b.kicad_sym", symbolFile({"B"}));
    store.scanFolder((dir / "B").string() + "/");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "f"}));

    // Each store has its own folders; the symbol files are shared.
    KicadLibraryStore other{testStoreSetup()};
    EXPECT_EQ(LibraryManager::sources(other).size(), 1u);

    const std::vector<LibrarySource> list = LibraryManager::sources(store);
    removeLibrarySource(store, list[0]);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "f"}));
    EXPECT_EQ(store.scannedFolders().size(), 1u);
    removeLibrarySource(store, list[2]);
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(dir / "A" / "a.kicad_sym"));
}

} // namespace
