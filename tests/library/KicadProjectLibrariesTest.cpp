// The open project's libraries: which project is open, and bringing a
// project's unchanged libraries back from memory when it is opened again.
#include <gtest/gtest.h>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"

namespace fs = std::filesystem;
using namespace storetest;

namespace {

class ProjectLibraries : public StoreTest {
protected:
    KicadLibraryStore store{quiet()};
};

TEST_F(ProjectLibraries, TheProjectFolderAnyPathNames) {
    writeProject(root / "MyProj");
    fs::create_directories(root / "MyProj" / "sub");
    const std::string folder = text(root / "MyProj");
    const fs::path relative = fs::relative(root / "MyProj", fs::current_path());
    struct Case {
        std::string given;
        std::string folder;
    } cases[] = {
        {text(root / "MyProj" / "MyProj.prjxml"), folder},
        {folder, folder},
        {folder + "/", folder},
        {text(root / "MyProj" / "." / "sub" / ".."), folder},
        {text(root / "MyProj" / "missing.txt"), folder},  // a path naming nothing: its folder
        {text(relative), folder},
        {"", ""},
    };
    for (const Case& c : cases) {
        store.loadProjectLibraries(c.given);
        EXPECT_EQ(store.projectFolder(), c.folder) << c.given;
    }
}

TEST_F(ProjectLibraries, SwitchingBackRestoresUnchangedLibrariesWithoutReading) {
    writeProject(root / "A");
    writeProject(root / "B");
    writeSymbols(root / "A" / "lib.kicad_sym", {{"LM358", "", {"1", "2", "3"}, ""}, {"Kid", "LM358", {"k"}, ""}});
    writeFootprint(root / "A" / "SO8.kicad_mod", "SO-8");
    writeSymbols(root / "outside" / "other.kicad_sym", {{"LM358", "", {"9"}, ""}});
    writeFootprint(root / "outside" / "SO8.kicad_mod", "SO-8");
    const std::string aLib = text(root / "A" / "lib.kicad_sym");
    const std::string aFp = text(root / "A" / "SO8.kicad_mod");

    store.loadProjectLibraries(text(root / "A" / "A.prjxml"));
    ASSERT_TRUE(store.loadSymbolLibrary(aLib));
    ASSERT_TRUE(store.loadFootprintLibrary(aFp));
    const SymbolPtr ownSymbol = store.findSymbol("LM358");
    const FootprintPtr ownFootprint = store.findFootprint("SO-8");

    store.loadProjectLibraries(text(root / "B"));
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "outside" / "other.kicad_sym")));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "outside" / "SO8.kicad_mod")));
    ASSERT_EQ(store.findSymbol("LM358")->sourcePath, text(root / "outside" / "other.kicad_sym"));
    ASSERT_EQ(store.findFootprint("SO8")->sourcePath, text(root / "outside" / "SO8.kicad_mod"));

    const auto parsed = store.filesParsed();
    const auto revision = store.currentRevision();
    store.loadProjectLibraries(text(root / "A" / "A.prjxml"));
    EXPECT_EQ(store.filesParsed(), parsed);  // from memory
    EXPECT_GT(store.currentRevision(), revision);
    EXPECT_EQ(store.findSymbol("LM358"), ownSymbol);
    EXPECT_EQ(store.findFootprint("SO-8"), ownFootprint);
    EXPECT_EQ(store.findFootprint("SO8")->sourcePath, aFp);  // the file-name entry too
    EXPECT_EQ(store.findSymbol("Kid")->pins.size(), 4u);

    // The same project again: nothing happens.
    const auto again = store.currentRevision();
    store.loadProjectLibraries(text(root / "A"));
    EXPECT_EQ(store.currentRevision(), again);

    // Closing the project unloads nothing.
    store.loadProjectLibraries("");
    EXPECT_EQ(store.projectFolder(), "");
    EXPECT_EQ(store.findSymbol("LM358"), ownSymbol);
}

TEST_F(ProjectLibraries, AFileChangedMeanwhileIsReadAgain) {
    writeProject(root / "A");
    writeProject(root / "B");
    writeSymbols(root / "A" / "lib.kicad_sym", {{"LM358", "", {"1"}, ""}});
    writeFootprint(root / "A" / "SO8.kicad_mod", "SO-8");
    const std::string aLib = text(root / "A" / "lib.kicad_sym");
    store.loadProjectLibraries(text(root / "A"));
    ASSERT_TRUE(store.loadSymbolLibrary(aLib));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "A" / "SO8.kicad_mod")));

    store.loadProjectLibraries(text(root / "B"));
    writeSymbols(root / "A" / "lib.kicad_sym", {{"LM358", "", {"1", "2"}, ""}});
    fs::last_write_time(root / "A" / "lib.kicad_sym",
                        fs::last_write_time(root / "A" / "lib.kicad_sym") + std::chrono::seconds(5));
    const auto parsed = store.filesParsed();
    store.loadProjectLibraries(text(root / "A"));
    EXPECT_EQ(store.filesParsed(), parsed + 1);  // only the changed file
    EXPECT_EQ(store.findSymbol("LM358")->pins.size(), 2u);
}

} // namespace
