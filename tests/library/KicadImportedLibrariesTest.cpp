// Imported libraries: registering (also through the queue that worker
// threads fill), and removing one, which deletes files only where the
// program made them.
#include <gtest/gtest.h>

#include <thread>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"

namespace fs = std::filesystem;
using namespace storetest;

namespace {

class Imported : public StoreTest {
protected:
    KicadLibraryStore store{quiet()};
};

TEST_F(Imported, RegisteringANameAgainReplacesItsEntry) {
    writeSymbols(root / "one" / "a.kicad_sym", {{"A", "", {"1"}, ""}});
    writeSymbols(root / "two" / "b.kicad_sym", {{"B", "", {"1"}, ""}});
    store.registerImportedLibrary("Lib", text(root / "one"), ImportedLibraryKind::Altium);
    store.registerImportedLibrary("Lib", text(root / "two") + "/", ImportedLibraryKind::Online);
    const auto table = store.importedLibraries();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at("Lib").path, text(root / "two"));
    EXPECT_EQ(table.at("Lib").kind, ImportedLibraryKind::Online);
    EXPECT_NE(store.findSymbol("A"), nullptr);
    EXPECT_NE(store.findSymbol("B"), nullptr);
    EXPECT_TRUE(store.scannedFolders().empty());
    EXPECT_EQ(lines("imported_lib_cache.conf"), std::vector<std::string>{"Lib|" + text(root / "two") + "|online"});
    EXPECT_EQ(messages(), (std::vector<std::string>{"Registered imported library: Lib (" + text(root / "one") + ")",
                                                    "Registered imported library: Lib (" + text(root / "two") + ")"}));
}

TEST_F(Imported, QueuedImportsAreRegisteredInQueueOrder) {
    for (const char* name : {"first", "second"}) writeFootprint(root / name / "F.kicad_mod", name);
    std::thread worker([&] {
        store.queueImportedLibrary("First", text(root / "first"), ImportedLibraryKind::Online);
        store.queueImportedLibrary("Second", text(root / "second"), ImportedLibraryKind::Kicad);
    });
    worker.join();
    EXPECT_TRUE(store.importedLibraries().empty());  // nothing until the next frame
    store.registerQueuedImports();
    EXPECT_EQ(store.importedLibraries().size(), 2u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Registered imported library: First (" + text(root / "first") + ")",
                                                    "Registered imported library: Second (" + text(root / "second") +
                                                        ")"}));
    EXPECT_EQ(lines("imported_lib_cache.conf"),
              (std::vector<std::string>{"First|" + text(root / "first") + "|online",
                                        "Second|" + text(root / "second") + "|kicad"}));
    store.registerQueuedImports();  // an empty queue does nothing
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(Imported, RemovingALibraryOutsideTheDataFolderLeavesItsFiles) {
    writeSymbols(root / "A" / "a.kicad_sym", {{"SymA", "", {"1"}, ""}, {"Shared", "", {"1"}, ""}});
    writeFootprint(root / "A" / "X.kicad_mod", "FpA");
    writeSymbols(root / "AB.kicad_sym", {{"SymAB", "", {"1"}, ""}});
    writeFootprint(root / "AB" / "Y.kicad_mod", "FpAB");
    writeFootprint(root / "other" / "X.kicad_mod", "OtherX");
    writeSymbols(root / "other" / "s.kicad_sym", {{"Shared", "", {"2"}, ""}});
    store.registerImportedLibrary("A", text(root / "A"), ImportedLibraryKind::Kicad);
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "AB.kicad_sym")));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "AB" / "Y.kicad_mod")));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "other" / "X.kicad_mod")));  // takes the name X
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "other" / "s.kicad_sym")));
    Notifications::instance().clear();

    const auto before = store.currentRevision();
    store.removeImportedLibrary("A");
    EXPECT_GT(store.currentRevision(), before);
    EXPECT_TRUE(store.importedLibraries().empty());
    EXPECT_EQ(store.findSymbol("SymA"), nullptr);
    EXPECT_EQ(store.findFootprint("FpA"), nullptr);
    EXPECT_NE(store.findSymbol("SymAB"), nullptr);    // "A" does not cover "AB"
    EXPECT_NE(store.findFootprint("FpAB"), nullptr);
    EXPECT_NE(store.findFootprint("X"), nullptr);     // another folder's X stays
    EXPECT_EQ(store.findFootprint("X")->sourcePath, text(root / "other" / "X.kicad_mod"));
    EXPECT_EQ(store.findSymbol("Shared")->sourcePath, text(root / "other" / "s.kicad_sym"));
    EXPECT_TRUE(fs::exists(root / "A" / "a.kicad_sym"));
    EXPECT_EQ(messages(), std::vector<std::string>{"Removed imported library: A (files stay on disk)"});
    EXPECT_EQ(lines("imported_lib_cache.conf"), std::vector<std::string>{});

    // Its files count as unloaded: loading them reads them again.
    const auto parsed = store.filesParsed();
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "A" / "X.kicad_mod")));
    EXPECT_EQ(store.filesParsed(), parsed + 1);

    store.removeImportedLibrary("never registered");
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(Imported, RemovingALibraryTheProgramMadeDeletesItsFolder) {
    const fs::path made = data / "Altium_Lib" / "Conv";
    writeSymbols(made / "conv.kicad_sym", {{"Conv", "", {"1"}, ""}});
    writeFootprint(made / "conv.pretty" / "P.kicad_mod", "P");
    writeSymbols(data / "Altium_Lib" / "Convert2" / "keep.kicad_sym", {{"Keep", "", {"1"}, ""}});
    // A link inside the data folder that leads out of it.
    writeSymbols(root / "mine" / "m.kicad_sym", {{"Mine", "", {"1"}, ""}});
    fs::create_directory_symlink(root / "mine", data / "Altium_Lib" / "Linked");

    store.registerImportedLibrary("Conv", text(made), ImportedLibraryKind::Altium);
    store.registerImportedLibrary("Linked", text(data / "Altium_Lib" / "Linked"), ImportedLibraryKind::Altium);
    store.registerImportedLibrary("Data", text(data), ImportedLibraryKind::Altium);
    Notifications::instance().clear();

    store.removeImportedLibrary("Conv");
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(fs::exists(data / "Altium_Lib" / "Convert2" / "keep.kicad_sym"));
    EXPECT_EQ(store.findSymbol("Conv"), nullptr);
    EXPECT_EQ(store.findFootprint("P"), nullptr);

    store.removeImportedLibrary("Linked");  // registered under the link's target: outside
    EXPECT_TRUE(fs::exists(root / "mine" / "m.kicad_sym"));
    store.removeImportedLibrary("Data");     // the data folder itself is not the program's to delete
    EXPECT_TRUE(fs::exists(data / "Altium_Lib" / "Convert2" / "keep.kicad_sym"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Removed imported library: Conv",
                                                    "Removed imported library: Linked (files stay on disk)",
                                                    "Removed imported library: Data (files stay on disk)"}));
}

} // namespace
