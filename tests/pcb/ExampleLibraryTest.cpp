// The example project's parts come from its own KiCad library files: opening
// the project registers them, and every footprint of the example board and
// every symbol of its schematic is found there.
#include "library/KicadLibraryStore.hpp"
#include "pcb/LibraryLookup.hpp"
#include "pcb/PcbDocument.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool under(const std::string& path, const fs::path& folder) {
    const std::string f = fs::weakly_canonical(folder).string() + "/";
    return path.rfind(f, 0) == 0;
}

TEST(ExampleProject, PartsComeFromTheProjectsOwnLibraryFiles) {
    dvtest::TempDir dir;
    fs::copy(fs::path(DV_SOURCE_DIR) / "examples" / "Blinky", dir / "Blinky", fs::copy_options::recursive);
    const fs::path lib = dir / "Blinky" / "lib_Blinky";

    KicadLibraryStore& store = KicadLibraryStore::instance();
    // What opening the project does: its libraries take precedence and its
    // own library folder is loaded.
    store.loadProjectLibraries((dir / "Blinky" / "Blinky.prjxml").string());
    ASSERT_EQ(store.projectLibraryFolders(), std::vector<fs::path>{lib});
    store.scanFolder(lib.string(), true);

    PcbDocument board((dir / "Blinky" / "Blinky.pcbxml").string(), false);
    ASSERT_TRUE(board.load());
    ASSERT_EQ(board.footprints.footprints.size(), 3u);
    for (const auto& [name, fp] : board.footprints.footprints) {
        const auto found = findLibraryFootprint(fp.libName);
        ASSERT_NE(found, nullptr) << fp.libName;
        EXPECT_TRUE(under(found->sourcePath, lib / "Blinky.pretty")) << found->sourcePath;
        EXPECT_EQ(found->pads.size(), fp.pads.size()) << name;
    }
    for (const char* symbol : {"R", "LED", "Conn_01x02"}) {
        const auto s = store.findSymbol(symbol);
        ASSERT_NE(s, nullptr) << symbol;
        EXPECT_TRUE(under(s->sourcePath, lib)) << s->sourcePath;
        EXPECT_EQ(s->pins.size(), 2u) << symbol;
    }
    store.loadProjectLibraries("");
}

} // namespace
