// Every symbol and footprint library of an installed KiCad, loaded through
// the store: nothing fails, every symbol and footprint arrives, and every
// derived symbol carries its parent's pins.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"

namespace fs = std::filesystem;
using namespace storetest;

namespace {

const fs::path kSymbols = "/usr/share/kicad/symbols";
const fs::path kFootprints = "/usr/share/kicad/footprints";

class InstalledKicad : public StoreTest {};

std::vector<fs::path> sortedEntries(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == extension) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(InstalledKicad, EveryLibraryLoadsWithItsDerivedSymbolsComplete) {
    if (!fs::is_directory(kSymbols) || !fs::is_directory(kFootprints))
        GTEST_SKIP() << "KiCad's libraries are not installed in /usr/share/kicad";
    KicadLibraryStore store(quiet());

    // Symbols: one file at a time.
    const std::vector<fs::path> symbolFiles = sortedEntries(kSymbols, ".kicad_sym");
    for (const fs::path& file : symbolFiles) {
        ASSERT_TRUE(store.loadSymbolLibrary(file.string())) << file;
        ASSERT_EQ(messages(2), std::vector<std::string>{}) << file;
    }
    EXPECT_EQ(symbolFiles.size(), 223u);

    // The counts come from the store's index of what each file registered;
    // each file's own view of a derived symbol ends with its parent's pins.
    std::size_t symbols = 0;
    std::size_t derived = 0;
    std::size_t inheritedPins = 0;
    const std::vector<SymbolLibraryFile> files = store.symbolFiles();
    EXPECT_EQ(files.size(), 223u);
    for (const SymbolLibraryFile& file : files) {
        symbols += file.symbolNames.size();
        for (const std::string& name : file.symbolNames) {
            const SymbolPtr s = store.symbolFromFile(file.path, name);
            ASSERT_NE(s, nullptr) << name << " in " << file.path;
            EXPECT_TRUE(s->resolved) << name;
            if (s->extends.empty()) continue;
            ++derived;
            const SymbolPtr parent = store.symbolFromFile(file.path, s->extends);
            ASSERT_NE(parent, nullptr) << s->extends << " in " << file.path;  // KiCad keeps parents in the file
            ASSERT_GE(s->pins.size(), parent->pins.size()) << name;
            const std::size_t own = s->pins.size() - parent->pins.size();
            for (std::size_t i = 0; i < parent->pins.size(); ++i) {
                EXPECT_EQ(s->pins[own + i].number, parent->pins[i].number) << name;
                EXPECT_EQ(s->pins[own + i].name, parent->pins[i].name) << name;
            }
            inheritedPins += parent->pins.size();
        }
    }
    EXPECT_EQ(symbols, 22583u);
    EXPECT_EQ(derived, 12127u);
    EXPECT_GT(inheritedPins, 12127u);  // derived symbols have pins from their parents

    // Footprints: each .pretty folder scanned with the include flag (the
    // footprints folder itself is a broad folder and is never scanned).
    const std::vector<fs::path> pretty = sortedEntries(kFootprints, ".pretty");
    std::vector<std::string> footprintFiles;
    const auto parsedBefore = store.filesParsed();
    for (const fs::path& folder : pretty) {
        store.scanFolder(folder.string(), true);
        ASSERT_EQ(messages(2), std::vector<std::string>{}) << folder;
        for (const fs::path& file : sortedEntries(folder, ".kicad_mod")) footprintFiles.push_back(file.string());
    }
    EXPECT_EQ(pretty.size(), 155u);
    EXPECT_EQ(footprintFiles.size(), 15415u);
    EXPECT_EQ(store.filesParsed() - parsedBefore, 15415u);  // each file read once
    // Every file was registered: asking again reads nothing.
    const auto parsedAfter = store.filesParsed();
    std::size_t withPads = 0;
    for (const std::string& file : footprintFiles) {
        ASSERT_TRUE(store.loadFootprintLibrary(file)) << file;
        const FootprintPtr f = store.findFootprint(fs::path(file).stem().string());
        ASSERT_NE(f, nullptr) << file;
        if (!f->pads.empty()) ++withPads;
    }
    EXPECT_EQ(store.filesParsed(), parsedAfter);
    EXPECT_GT(withPads, 15000u);
    EXPECT_TRUE(store.scannedFolders().empty());
}

} // namespace
