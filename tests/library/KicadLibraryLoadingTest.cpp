// Loading library files into the store: the names footprints are found
// under, derived symbols, the footprints beside a symbol library, the rule
// that keeps the open project's parts, and one file's own view of a symbol.
#include <gtest/gtest.h>

#include "library/KicadLibraryStore.hpp"
#include "library/StoreTestSupport.hpp"

namespace fs = std::filesystem;
using namespace storetest;

namespace {

class Loading : public StoreTest {
protected:
    KicadLibraryStore store{quiet()};

    std::vector<std::string> pinNumbers(const SymbolPtr& s) {
        std::vector<std::string> out;
        if (s)
            for (const auto& p : s->pins) out.push_back(p.number);
        return out;
    }
};

TEST_F(Loading, OneFootprintFileIsFoundUnderItsNameAndItsFileName) {
    writeFootprint(root / "R.kicad_mod", "R_0603", "${KICAD9_3DMODEL_DIR}/Resistor_SMD.3dshapes/R_0603.wrl");
    dvtest::writeFile(root / "Two.kicad_mod", footprintText("First") + footprintText("Second"));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "R.kicad_mod")));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "Two.kicad_mod")));

    for (const char* name : {"R_0603", "R", "First", "Second"}) {
        const FootprintPtr f = store.findFootprint(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->name, name);
    }
    EXPECT_EQ(store.findFootprint("R")->sourcePath, text(root / "R.kicad_mod"));
    EXPECT_EQ(store.findFootprint("Two"), nullptr);  // two footprints: only their own names

    // The model is handed to the part repository once, with no target folder.
    const auto requests = ComponentStore::instance().queuedModels();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].model.path, "${KICAD9_3DMODEL_DIR}/Resistor_SMD.3dshapes/R_0603.wrl");
    EXPECT_EQ(requests[0].targetFolder, "");
}

TEST_F(Loading, AFootprintFileIsReadOnceUnlessForced) {
    writeFootprint(root / "R.kicad_mod", "R_0603");
    const std::string file = text(root / "R.kicad_mod");
    ASSERT_TRUE(store.loadFootprintLibrary(file));
    const auto parsed = store.filesParsed();
    const FootprintPtr first = store.findFootprint("R_0603");
    EXPECT_TRUE(store.loadFootprintLibrary(text(root / "." / "R.kicad_mod")));  // same file, other spelling
    EXPECT_EQ(store.filesParsed(), parsed);
    EXPECT_EQ(store.findFootprint("R_0603"), first);

    writeFootprint(root / "R.kicad_mod", "R_0603");
    EXPECT_TRUE(store.loadFootprintLibrary(file, true));
    EXPECT_EQ(store.filesParsed(), parsed + 1);
    EXPECT_NE(store.findFootprint("R_0603"), first);  // registered again
}

TEST_F(Loading, FootprintFilesThatGiveNothingAreNotMarkedLoaded) {
    dvtest::writeFile(root / "empty.kicad_mod", "");
    fs::create_directories(root / "folder.kicad_mod");
    dvtest::writeFile(root / "broken.kicad_mod",
                      "(footprint \"X\" (pad \"1\" smd rect (at 0 0) (size 1 1) (layers \"F.Cu\"))"
                      " (model \"m.wrl\" (rotate (xyz 1 two 3))))");
    for (const char* name : {"missing.kicad_mod", "empty.kicad_mod", "folder.kicad_mod", "broken.kicad_mod"})
        EXPECT_FALSE(store.loadFootprintLibrary(text(root / name))) << name;
    EXPECT_EQ(store.findFootprint("X"), nullptr);
    // A later call reads the file again.
    writeFootprint(root / "missing.kicad_mod", "Late");
    EXPECT_TRUE(store.loadFootprintLibrary(text(root / "missing.kicad_mod")));
    EXPECT_NE(store.findFootprint("Late"), nullptr);
}

TEST_F(Loading, DerivedSymbolsCarryTheirParentsDrawing) {
    writeSymbols(root / "lib.kicad_sym", {{"Child", "Middle", {"c1"}, ""},
                                          {"Middle", "Base", {"m1"}, ""},
                                          {"Base", "", {"1", "2"}, ""},  // defined after its children
                                          {"Orphan", "NoSuchParent", {"o1"}, ""}});
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "lib.kicad_sym")));
    EXPECT_EQ(pinNumbers(store.findSymbol("Base")), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(pinNumbers(store.findSymbol("Middle")), (std::vector<std::string>{"m1", "1", "2"}));
    EXPECT_EQ(pinNumbers(store.findSymbol("Child")), (std::vector<std::string>{"c1", "m1", "1", "2"}));
    const SymbolPtr orphan = store.findSymbol("Orphan");
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(orphan->resolved);
    EXPECT_EQ(pinNumbers(orphan), (std::vector<std::string>{"o1"}));
    EXPECT_EQ(orphan->sourcePath, text(root / "lib.kicad_sym"));
}

TEST_F(Loading, DerivationChainsResolveFromTheRootAndCyclesEnd) {
    std::vector<Sym> chain;  // D0 extends D1 ... D29 extends Root
    for (int i = 0; i < 30; ++i)
        chain.push_back({"D" + std::to_string(i), i == 29 ? "Root" : "D" + std::to_string(i + 1), {"p"}, ""});
    chain.push_back({"Root", "", {"root"}, ""});
    std::vector<Sym> endless;  // longer than any sane library: still ends
    for (int i = 0; i < 300; ++i) endless.push_back({"E" + std::to_string(i), "E" + std::to_string(i + 1), {"e"}, ""});
    writeSymbols(root / "chain.kicad_sym", chain);
    writeSymbols(root / "endless.kicad_sym", endless);
    writeSymbols(root / "cycle.kicad_sym", {{"A", "B", {"a"}, ""}, {"B", "A", {"b"}, ""}, {"Self", "Self", {"s"}, ""}});
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "cycle.kicad_sym")));
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "chain.kicad_sym")));
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "endless.kicad_sym")));

    for (int i = 0; i < 30; ++i) {
        const SymbolPtr d = store.findSymbol("D" + std::to_string(i));
        ASSERT_NE(d, nullptr) << i;
        EXPECT_TRUE(d->resolved);
        EXPECT_EQ(d->pins.size(), static_cast<std::size_t>(31 - i)) << i;  // own pin first, the root's last
        EXPECT_EQ(d->pins.back().number, "root") << i;
    }
    for (int i = 0; i < 300; ++i) {
        const SymbolPtr e = store.findSymbol("E" + std::to_string(i));
        ASSERT_NE(e, nullptr) << i;
        EXPECT_TRUE(e->resolved) << i;
        EXPECT_EQ(e->pins.front().number, "e") << i;
    }
    // The cycle is cut where it comes back: each keeps at least its own pin.
    EXPECT_EQ(pinNumbers(store.findSymbol("A")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pinNumbers(store.findSymbol("B")), (std::vector<std::string>{"b"}));
    EXPECT_EQ(pinNumbers(store.findSymbol("Self")), (std::vector<std::string>{"s"}));
    for (const char* name : {"A", "B", "Self"}) EXPECT_TRUE(store.findSymbol(name)->resolved) << name;

    // The per-file view of another file with the same cycle ends the same way.
    fs::copy_file(root / "cycle.kicad_sym", root / "cycle2.kicad_sym");
    EXPECT_EQ(pinNumbers(store.symbolFromFile(text(root / "cycle2.kicad_sym"), "A")),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pinNumbers(store.symbolFromFile(text(root / "cycle2.kicad_sym"), "Self")),
              (std::vector<std::string>{"s"}));
}

TEST_F(Loading, AParentInAFileOfItsOwnNameBesideTheLibrary) {
    writeSymbols(root / "lib.kicad_sym", {{"Derived", "Parent", {"d"}, ""}, {"Lonely", "Nowhere", {"l"}, ""}});
    writeSymbols(root / "Parent.kicad_sym", {{"Parent", "", {"1", "2", "3"}, ""}});
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "lib.kicad_sym")));
    EXPECT_EQ(pinNumbers(store.findSymbol("Derived")), (std::vector<std::string>{"d", "1", "2", "3"}));
    EXPECT_NE(store.findSymbol("Parent"), nullptr);
    EXPECT_EQ(pinNumbers(store.findSymbol("Lonely")), (std::vector<std::string>{"l"}));
}

TEST_F(Loading, NamesFromLibraryFilesNeverBecomePaths) {
    // Files a hostile name would reach if it were joined to the library's folder.
    const fs::path lib = root / "libs" / "inner";
    writeSymbols(root / "libs" / "Evil.kicad_sym", {{"Evil", "", {"x"}, ""}});
    writeSymbols(lib / "sub" / "Evil.kicad_sym", {{"sub/Evil", "", {"x"}, ""}});
    writeFootprint(root / "libs" / "Trap.kicad_mod", "Trap");
    writeFootprint(lib / "sub" / "Trap.kicad_mod", "SubTrap");
    fs::create_directories(root / "libs" / "Pkg.pretty");
    writeFootprint(root / "libs" / "Pkg.pretty" / "InPkg.kicad_mod", "InPkg");
    struct Case {
        const char* extends;
        const char* footprint;  // the Footprint property
    } cases[] = {
        {"../Evil", "Lib:../Trap"},
        {"sub/Evil", "Lib:sub/Trap"},
        {"..\\Evil", "Lib:..\\Trap"},
        {"/etc/passwd", "Lib:/etc/passwd"},
        {"..", "Lib:../Trap.kicad_mod"},
        {".", "../Pkg:Anything"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "S" + std::to_string(n++);
        writeSymbols(lib / (name + ".kicad_sym"), {{name, c.extends, {"1"}, c.footprint}});
        const auto before = store.filesParsed();
        ASSERT_TRUE(store.loadSymbolLibrary(text(lib / (name + ".kicad_sym")))) << name;
        EXPECT_EQ(store.filesParsed(), before + 1) << c.extends << " " << c.footprint;  // nothing else was read
        EXPECT_EQ(pinNumbers(store.findSymbol(name)), std::vector<std::string>{"1"}) << name;
    }
    // A legacy library keeps the whole reference, library part included.
    dvtest::writeFile(lib / "legacy.lib", "EESchema-LIBRARY Version 2.4\n#\nDEF Leg U 0 40 Y Y 1 F N\n"
                                          "F0 \"U\" 0 0 50 H V C CNN\nF2 \"../Pkg:Anything\" 0 0 50 H I C CNN\n"
                                          "DRAW\nX A 1 0 100 50 D 50 50 1 1 I\nENDDRAW\nENDDEF\n");
    const auto before = store.filesParsed();
    ASSERT_TRUE(store.loadSymbolLibrary(text(lib / "legacy.lib")));
    ASSERT_NE(store.findSymbol("Leg"), nullptr);
    EXPECT_EQ(store.findSymbol("Leg")->footprintName, "../Pkg:Anything");
    EXPECT_EQ(store.filesParsed(), before + 1);

    for (const char* name : {"Evil", "sub/Evil"}) EXPECT_EQ(store.findSymbol(name), nullptr) << name;
    for (const char* name : {"Trap", "SubTrap", "InPkg"}) EXPECT_EQ(store.findFootprint(name), nullptr) << name;
}

TEST_F(Loading, FootprintsBesideASymbolLibrary) {
    writeSymbols(root / "lib.kicad_sym", {{"R", "", {"1"}, "Lib:R_0603"},
                                          {"C", "", {"1"}, "Caps:C_Pkg"},
                                          {"L", "", {"1"}, "Coil.kicad_mod"},
                                          {"R2", "", {"1"}, "Lib:R_0603"}});
    writeFootprint(root / "R_0603.kicad_mod", "R_0603");
    writeFootprint(root / "C_Pkg.pretty" / "C1.kicad_mod", "C1");
    writeFootprint(root / "C_Pkg.pretty" / "C2.kicad_mod", "C2");
    writeFootprint(root / "C_Pkg.pretty" / "C3.KICAD_MOD", "C3");  // the extension compares exactly
    writeFootprint(root / "Coil.kicad_mod", "Coil");
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "lib.kicad_sym")));
    for (const char* name : {"R_0603", "C1", "C2", "Coil"}) EXPECT_NE(store.findFootprint(name), nullptr) << name;
    EXPECT_EQ(store.findFootprint("C3"), nullptr);
    EXPECT_EQ(store.filesParsed(), 1u + 4u);  // R_0603 once although two symbols name it
}

TEST_F(Loading, FileSystemFailuresWhileLookingBesideALibraryBecomeMessages) {
    // Links that point at themselves: asking for their status fails.
    fs::create_directory_symlink("Parent.kicad_sym", root / "Parent.kicad_sym");
    fs::create_directory_symlink("Fp.kicad_mod", root / "Fp.kicad_mod");
    writeSymbols(root / "lib.kicad_sym", {{"Child", "Parent", {"c"}, "Lib:Fp"}});
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "lib.kicad_sym")));
    EXPECT_EQ(pinNumbers(store.findSymbol("Child")), std::vector<std::string>{"c"});
    EXPECT_EQ(countStartingWith("Could not look for library file " + text(root / "Parent.kicad_sym"), 2), 1);
    EXPECT_EQ(countStartingWith("Could not look for library file " + text(root / "Fp.kicad_mod"), 2), 1);
}

TEST_F(Loading, NestedParentFilesStopAtABoundedDepth) {
    // Each file's only symbol derives from a symbol named after the next file.
    const int files = 60;
    for (int i = 0; i < files; ++i)
        writeSymbols(root / ("F" + std::to_string(i) + ".kicad_sym"),
                     {{"S" + std::to_string(i), "F" + std::to_string(i + 1), {"p"}, ""}});
    EXPECT_TRUE(store.loadSymbolLibrary(text(root / "F0.kicad_sym")));
    EXPECT_NE(store.findSymbol("S0"), nullptr);
    EXPECT_NE(store.findSymbol("S20"), nullptr);
    EXPECT_EQ(store.findSymbol("S59"), nullptr);
    EXPECT_EQ(countStartingWith("Library files nest too deeply; not loaded: ", 2), 1);
}

TEST_F(Loading, ALegacyLibraryThatFailsToReadRegistersNothing) {
    const std::string head = "EESchema-LIBRARY Version 2.4\n#\nDEF Part U 0 40 Y Y 1 F N\nF0 \"U\" 0 0 50 H V C CNN\n";
    dvtest::writeFile(root / "bad.lib", head + "DRAW\nX A 1 zz 0 100 R 50 50 1 1 I\nENDDRAW\nENDDEF\n");
    EXPECT_FALSE(store.loadSymbolLibrary(text(root / "bad.lib")));
    EXPECT_EQ(store.findSymbol("Part"), nullptr);
    // Not entered as loaded: a corrected file is read on the next call.
    dvtest::writeFile(root / "bad.lib", head + "DRAW\nX A 1 0 100 50 D 50 50 1 1 I\nENDDRAW\nENDDEF\n");
    EXPECT_TRUE(store.loadSymbolLibrary(text(root / "bad.lib")));
    EXPECT_NE(store.findSymbol("Part"), nullptr);
}

TEST_F(Loading, ReloadingASymbolLibraryKeepsNamesThatLeftTheFile) {
    writeSymbols(root / "lib.kicad_sym", {{"Old", "", {"1"}, ""}, {"Kept", "", {"1"}, ""}});
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "lib.kicad_sym")));
    writeSymbols(root / "lib.kicad_sym", {{"Kept", "", {"1", "2"}, ""}, {"New", "", {"1"}, ""}});
    EXPECT_TRUE(store.loadSymbolLibrary(text(root / "lib.kicad_sym")));  // already loaded: nothing read
    EXPECT_EQ(store.findSymbol("New"), nullptr);
    ASSERT_TRUE(store.reloadSymbolLibrary(text(root / "lib.kicad_sym")));
    EXPECT_NE(store.findSymbol("New"), nullptr);
    EXPECT_EQ(pinNumbers(store.findSymbol("Kept")), (std::vector<std::string>{"1", "2"}));
    EXPECT_NE(store.findSymbol("Old"), nullptr);
}

TEST_F(Loading, TheOpenProjectKeepsItsOwnParts) {
    writeProject(root / "Proj");
    writeSymbols(root / "Proj" / "lib" / "own.kicad_sym", {{"LM358", "", {"1", "2", "3"}, ""}});
    writeFootprint(root / "Proj" / "lib" / "SO8.kicad_mod", "SO8");
    writeSymbols(root / "outside" / "other.kicad_sym", {{"LM358", "", {"9"}, ""}});
    writeFootprint(root / "outside" / "SO8.kicad_mod", "SO8");
    const std::string own = text(root / "Proj" / "lib" / "own.kicad_sym");
    const std::string ownFp = text(root / "Proj" / "lib" / "SO8.kicad_mod");

    store.loadProjectLibraries(text(root / "Proj" / "Proj.prjxml"));
    ASSERT_TRUE(store.loadSymbolLibrary(own));
    ASSERT_TRUE(store.loadFootprintLibrary(ownFp));
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "outside" / "other.kicad_sym")));
    ASSERT_TRUE(store.loadFootprintLibrary(text(root / "outside" / "SO8.kicad_mod")));
    EXPECT_EQ(store.findSymbol("LM358")->sourcePath, own);
    EXPECT_EQ(store.findFootprint("SO8")->sourcePath, ownFp);

    // With no project open the last library loaded wins.
    KicadLibraryStore open{quiet()};
    ASSERT_TRUE(open.loadSymbolLibrary(own));
    ASSERT_TRUE(open.loadSymbolLibrary(text(root / "outside" / "other.kicad_sym")));
    EXPECT_EQ(open.findSymbol("LM358")->sourcePath, text(root / "outside" / "other.kicad_sym"));
}

TEST_F(Loading, WhichHeldEntryTheProjectKeeps) {
    writeProject(root / "P");
    writeProject(root / "Q");
    const std::string p = text(root / "P");
    const std::string inP = text(root / "P" / "a.kicad_sym");
    const std::string inP2 = text(root / "P" / "sub" / "b.kicad_sym");
    const std::string inQ = text(root / "Q" / "c.kicad_sym");
    const std::string out = text(root / "d.kicad_sym");
    struct Case {
        std::string held, newcomer, project;
        bool keeps;
    } cases[] = {
        {inP, out, p, true},     {inP, inQ, p, true},   {inP, inP2, p, false}, {out, inP, p, false},
        {inP, inP, p, false},    {"", out, p, false},   {inP, "", p, false},   {inP, out, "", false},
        {inQ, out, p, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepsProjectEntry(c.held, c.newcomer, c.project), c.keeps) << c.held << " <- " << c.newcomer;
}

TEST_F(Loading, SymbolAsOneFileDefinesIt) {
    writeSymbols(root / "F.kicad_sym", {{"R1", "", {"1"}, ""}, {"Kid", "Elsewhere", {"k"}, ""}});
    writeSymbols(root / "other" / "G.kicad_sym", {{"R1", "", {"1", "2"}, ""}, {"Elsewhere", "", {"e1", "e2"}, ""}});
    const std::string f = text(root / "F.kicad_sym");
    ASSERT_TRUE(store.loadSymbolLibrary(f));
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "other" / "G.kicad_sym")));
    ASSERT_EQ(store.findSymbol("R1")->sourcePath, text(root / "other" / "G.kicad_sym"));

    // A file whose symbol is still the registered one answers without reading.
    writeSymbols(root / "H.kicad_sym", {{"Only", "", {"1"}, ""}});
    ASSERT_TRUE(store.loadSymbolLibrary(text(root / "H.kicad_sym")));
    auto parsed = store.filesParsed();
    EXPECT_EQ(store.symbolFromFile(text(root / "H.kicad_sym"), "Only"), store.findSymbol("Only"));
    EXPECT_EQ(store.filesParsed(), parsed);

    const auto revision = store.currentRevision();
    const SymbolPtr own = store.symbolFromFile(f, "R1");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->sourcePath, f);
    EXPECT_EQ(pinNumbers(own), std::vector<std::string>{"1"});
    EXPECT_EQ(store.findSymbol("R1")->sourcePath, text(root / "other" / "G.kicad_sym"));
    EXPECT_EQ(store.currentRevision(), revision);
    // Kid's parent is only in the registered map; the registered Kid was
    // resolved when F was loaded, before G came.
    EXPECT_EQ(pinNumbers(store.symbolFromFile(f, "Kid")), (std::vector<std::string>{"k"}));

    // Asked again after the file changed: the first answer, not read again.
    parsed = store.filesParsed();
    writeSymbols(root / "F.kicad_sym", {{"R1", "", {"1", "2", "3"}, ""}});
    EXPECT_EQ(store.symbolFromFile(f, "R1"), own);
    EXPECT_EQ(store.symbolFromFile(f, "Missing"), nullptr);
    EXPECT_EQ(store.filesParsed(), parsed);

    // A file never loaded: its derived symbol takes the registered parent.
    writeSymbols(root / "K.kicad_sym", {{"Kid2", "Elsewhere", {"k"}, ""}, {"Bad", "../F", {"b"}, ""}});
    parsed = store.filesParsed();
    EXPECT_EQ(pinNumbers(store.symbolFromFile(text(root / "K.kicad_sym"), "Kid2")),
              (std::vector<std::string>{"k", "e1", "e2"}));
    EXPECT_EQ(pinNumbers(store.symbolFromFile(text(root / "K.kicad_sym"), "Bad")), std::vector<std::string>{"b"});
    EXPECT_EQ(store.filesParsed(), parsed + 1);  // "../F" was never turned into a file
    EXPECT_EQ(store.findSymbol("Kid2"), nullptr);  // nothing registered

    // A missing file gives nothing and is read once it exists.
    EXPECT_EQ(store.symbolFromFile(text(root / "late.kicad_sym"), "L"), nullptr);
    writeSymbols(root / "late.kicad_sym", {{"L", "", {"1"}, ""}});
    EXPECT_NE(store.symbolFromFile(text(root / "late.kicad_sym"), "L"), nullptr);
}

TEST_F(Loading, SymbolFromFileFindsAParentFileBesideIt) {
    writeSymbols(root / "K.kicad_sym", {{"Kid", "Mom", {"k"}, ""}});
    writeSymbols(root / "Mom.kicad_sym", {{"Mom", "Gran", {"m"}, ""}});
    writeSymbols(root / "Gran.kicad_sym", {{"Gran", "", {"g"}, ""}});
    EXPECT_EQ(pinNumbers(store.symbolFromFile(text(root / "K.kicad_sym"), "Kid")),
              (std::vector<std::string>{"k", "m", "g"}));
    EXPECT_EQ(store.symbolFromFile(text(root / "K.kicad_sym"), "Mom"), nullptr);  // only the file's own symbols
}

} // namespace
