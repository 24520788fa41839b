// Locating the footprint of a placed part: the file beside its symbol
// library, the loaded footprints, the project's and the remembered folders,
// and the installed library roots; names that are no single file name never
// reach the disk.
#include <gtest/gtest.h>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using storetest::footprintText;
using storetest::writeFootprint;

namespace {

std::string sourceOf(const FootprintPtr& footprint) { return footprint ? footprint->sourcePath : "none"; }

// A store whose library roots are the sandbox's home/kicad_libraries and the
// installed KiCad roots; the part's symbol library lies in design/symbols.
class LocateFootprint : public storetest::StoreTest {
protected:
    dvtest::EnvVar installed{"DRAVOLENT_USE_INSTALLED_KICAD", "1"};
    KicadLibraryStore store{KicadLibraryStore::Setup{data, false, false, true}};
    fs::path userRoot = home / "kicad_libraries";
    fs::path symbols = root / "design" / "symbols";
    fs::path symbolLibrary = symbols / "Parts.kicad_sym";
};

TEST_F(LocateFootprint, TheFileBesideTheSymbolLibraryComesFirstWhateverTheNickname) {
    writeFootprint(symbols / "R_0603.kicad_mod", "Inside_Name");
    KicadData::FootprintData loaded;
    loaded.sourcePath = "/l/Loaded.pretty/R_0603.kicad_mod";
    store.registerFootprints({{"R_0603", loaded}});
    struct Case {
        const char* reference;
    } cases[] = {{"AnyLib:R_0603"}, {"R_0603"}, {"/some/where/R_0603.kicad_mod"}, {"C:\\libs\\R_0603.kicad_mod"}};
    for (const Case& c : cases) {
        const FootprintPtr found = store.locateFootprint(c.reference, symbolLibrary.string(), "");
        ASSERT_NE(found, nullptr) << c.reference;
        EXPECT_EQ(found->name, "R_0603") << c.reference;  // the asked name, not the one inside
        EXPECT_EQ(found->sourcePath, fs::canonical(symbols / "R_0603.kicad_mod").string()) << c.reference;
        EXPECT_EQ(found->pads.size(), 1u) << c.reference;
    }
    EXPECT_EQ(store.findFootprint("Inside_Name"), nullptr);  // a beside file is never registered
    EXPECT_EQ(sourceOf(store.locateFootprint("R_0603", "", "")), loaded.sourcePath);
}

TEST_F(LocateFootprint, ABesideFileIsReadAgainOnlyWhenItChanges) {
    const fs::path file = symbols / "Cap.kicad_mod";
    writeFootprint(file, "Cap");
    const FootprintPtr first = store.loadFootprintBeside("Cap", symbolLibrary.string());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.loadFootprintBeside("Cap", symbolLibrary.string()), first);
    dvtest::writeFile(file, footprintText("Cap") + "\n");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    const FootprintPtr second = store.loadFootprintBeside("Cap", symbolLibrary.string());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(store.loadFootprintBeside("Cap", symbolLibrary.string()), second);
}

TEST_F(LocateFootprint, BesideFilesThatAreNoSingleFootprintOrNoFile) {
    dvtest::writeFile(symbols / "Pair.kicad_mod", footprintText("PairA") + footprintText("PairB"));
    dvtest::writeFile(symbols / "Broken.kicad_mod", "not a footprint at all");
    fs::create_directories(symbols / "Folder.kicad_mod");
    for (const char* name : {"Pair", "Broken", "Folder", "Missing", ""})
        EXPECT_EQ(store.loadFootprintBeside(name, symbolLibrary.string()), nullptr) << name;
    EXPECT_EQ(store.loadFootprintBeside("Pair", ""), nullptr);
    // The search goes on: the pair's file is loaded, but neither footprint is called Pair.
    EXPECT_EQ(store.locateFootprint("Lib:Pair", symbolLibrary.string(), ""), nullptr);
    EXPECT_NE(store.findFootprint("PairA"), nullptr);
}

TEST_F(LocateFootprint, FoldersNamedAfterTheSymbolLibraryAndPrettyFoldersBesideIt) {
    const fs::path inPretty = symbols / "Parts.pretty" / "InPretty.kicad_mod";
    const fs::path elsewhere = symbols / "Other.pretty" / "Elsewhere.kicad_mod";
    writeFootprint(inPretty, "InPretty");
    writeFootprint(elsewhere, "Elsewhere");
    EXPECT_EQ(sourceOf(store.locateFootprint("X:InPretty", symbolLibrary.string(), "")), inPretty.string());
    EXPECT_EQ(sourceOf(store.locateFootprint("X:Elsewhere", symbolLibrary.string(), "")), elsewhere.string());
    // Loaded now: found among the store's footprints without a symbol library.
    EXPECT_EQ(sourceOf(store.locateFootprint("Elsewhere", "", "")), elsewhere.string());
}

TEST_F(LocateFootprint, TheProjectsLibraryFolderFallsBackToLibBesideTheDocument) {
    const fs::path project = root / "project";
    const fs::path document = project / "board.dvpcb";
    const fs::path inLib = project / "lib" / "InLib.kicad_mod";
    const fs::path inFolder = project / "InDocFolder.kicad_mod";
    const fs::path inPretty = project / "Board.pretty" / "InBoardPretty.kicad_mod";
    writeFootprint(inLib, "InLib");
    writeFootprint(inFolder, "InDocFolder");
    writeFootprint(inPretty, "InBoardPretty");
    EXPECT_EQ(sourceOf(store.locateFootprint("InLib", "", document.string())), inLib.string());
    EXPECT_EQ(sourceOf(store.locateFootprint("InDocFolder", "", document.string())), inFolder.string());
    EXPECT_EQ(sourceOf(store.locateFootprint("InBoardPretty", "", document.string())), inPretty.string());
    EXPECT_EQ(store.locateFootprint("NotThere", "", document.string()), nullptr);
}

TEST_F(LocateFootprint, TheLibraryRootsByNicknameAndEveryPrettyFolder) {
    const fs::path byNick = userRoot / "Mine.pretty" / "ByNick.kicad_mod";
    const fs::path anyPretty = userRoot / "Yours.pretty" / "AnyPretty.kicad_mod";
    writeFootprint(byNick, "ByNick");
    writeFootprint(anyPretty, "AnyPretty");
    EXPECT_EQ(sourceOf(store.locateFootprint("Mine:ByNick", "", "")), byNick.string());
    EXPECT_EQ(sourceOf(store.locateFootprint("AnyPretty", "", "")), anyPretty.string());  // no nickname needed
}

TEST_F(LocateFootprint, NamesAndNicknamesThatAreNoSingleFileNameNeverBecomePaths) {
    // Footprint files around the places searched, reachable only by climbing.
    fs::create_directories(userRoot);
    writeFootprint(root / "design" / "Secret.kicad_mod", "Secret");
    writeFootprint(home / "Escaped.pretty" / "Nick.kicad_mod", "Nick");
    writeFootprint(symbols / "sub" / "Deep.kicad_mod", "Deep");
    const std::string cases[] = {"Lib:../Secret", "../Secret", "..\\Secret", "Lib:sub/Deep", "sub\\Deep",
                                 "../Escaped:Nick", "/abs:Nick", "..:Nick", "Lib:..", "Lib:."};
    for (const std::string& reference : cases)
        EXPECT_EQ(store.locateFootprint(reference, symbolLibrary.string(), ""), nullptr) << reference;
    EXPECT_TRUE(store.allFootprintNames().empty());  // nothing was loaded on the way
    EXPECT_EQ(store.loadFootprintBeside("../Secret", (symbols / "x").string()), nullptr);
}

TEST_F(LocateFootprint, AnInstalledKicadFootprintIsFoundThroughItsNickname) {
    const fs::path file = "/usr/share/kicad/footprints/Resistor_SMD.pretty/R_0603_1608Metric.kicad_mod";
    if (!fs::exists(file)) GTEST_SKIP() << "KiCad's footprint libraries are not installed (" << file << ")";
    const FootprintPtr found = store.locateFootprint("Resistor_SMD:R_0603_1608Metric", "", "");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sourcePath, fs::canonical(file).string());
    EXPECT_EQ(found->pads.size(), 2u);
    EXPECT_EQ(store.findFootprint("Resistor_SMD:R_0603_1608Metric"), found);
}

} // namespace
