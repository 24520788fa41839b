// Finding symbols and footprints by name: exact keys, the name after the
// library nickname, aliases and extracted-side variants, the library's own
// copy of a footprint whose name another library also uses, libraries loaded
// on demand from the installed roots, and the listings.
#include <gtest/gtest.h>

#include "library/KicadLibraryStore.hpp"
#include "library/LibraryNames.hpp"
#include "library/StoreTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using storetest::Sym;
using storetest::writeSymbols;

namespace {

KicadData::SymbolData symbolNamed(const std::string& name, const std::string& source = "") {
    KicadData::SymbolData symbol;
    symbol.name = name;
    symbol.sourcePath = source;
    return symbol;
}

void addSymbol(KicadLibraryStore& store, const std::string& key, const std::string& source = "") {
    store.registerSymbol(symbolNamed(key, source));
}

KicadData::FootprintData footprintFrom(const std::string& source, const std::string& description = "") {
    KicadData::FootprintData footprint;
    footprint.sourcePath = source;
    footprint.description = description;
    return footprint;
}

// Ordinary symbols of the given names, for a generated library.
std::vector<Sym> syms(std::initializer_list<const char*> names) {
    std::vector<Sym> out;
    for (const char* name : names) out.push_back(Sym{name, "", {}, ""});
    return out;
}

std::string sourceOf(const SymbolPtr& symbol) { return symbol ? symbol->sourcePath : "none"; }
std::string nameOf(const SymbolPtr& symbol) { return symbol ? symbol->name : "none"; }
std::string descriptionOf(const FootprintPtr& footprint) { return footprint ? footprint->description : "none"; }
std::string sourceOf(const FootprintPtr& footprint) { return footprint ? footprint->sourcePath : "none"; }

TEST(LibraryNames, FileStemsFollowOneRuleOnEveryPlatform) {
    struct Case {
        const char* text;
        const char* stem;
    } cases[] = {
        {"R_0603", "R_0603"},
        {"R_0603.kicad_mod", "R_0603"},
        {"Sub/R_0603.kicad_mod", "R_0603"},
        {"C:\\libs\\R.pretty\\R_0603.kicad_mod", "R_0603"},  // drive and backslashes
        {"C:R_0603.kicad_mod", "R_0603"},                    // a drive without a folder
        {"Lib:R_0603", "Lib"},                              // the file name is cut at its first colon
        {"archive.tar.gz", "archive.tar"},
        {"name.", "name"},                                   // a final dot alone goes
        {".kicad_mod", ".kicad_mod"},                        // a leading dot is no extension
        {".", "."},
        {"..", ".."},
        {"folder/", ""},
        {"", ""},
        {"LQFP-48_7x7mm_P0.5mm", "LQFP-48_7x7mm_P0"},
    };
    for (const Case& c : cases) EXPECT_EQ(LibraryNames::fileStem(c.text), c.stem) << c.text;
}

TEST(LibraryNames, QualifiedNamesSplitAtTheFirstColon) {
    EXPECT_EQ(LibraryNames::libraryPart("Device:R"), "Device");
    EXPECT_EQ(LibraryNames::namePart("Device:R"), "R");
    EXPECT_EQ(LibraryNames::namePart("A:B:C"), "B:C");
    EXPECT_EQ(LibraryNames::libraryPart("R"), "");
    EXPECT_EQ(LibraryNames::namePart("R"), "R");
    EXPECT_EQ(LibraryNames::namePart(":R"), "R");
}

TEST(LibraryFolderMatches, FolderNamesBelongToANicknameWithoutRegardToCase) {
    struct Case {
        const char* path;
        const char* library;
        bool matches;
    } cases[] = {
        {"/l/LIB_Resistors.pretty/R.kicad_mod", "resistors", true},
        {"/l/Resistor_SMD.pretty/R.kicad_mod", "Resistor_SMD", true},
        {"/l/resistor_smd/R.kicad_mod", "Resistor_SMD", true},  // no .pretty needed
        {"/l/Resistor_SMD_lib/R.kicad_mod", "resistor_smd", true},
        {"/l/lib_Lib/X.kicad_mod", "Lib", true},
        {"/l/other.pretty/X.kicad_mod", "Lib", false},
        {"/l/.pretty/X.kicad_mod", "", true},  // an empty nickname matches everything
        {"", "Lib", true},                     // so does an empty path
        {"/l/.pretty/X.kicad_mod", ".pretty", true},  // a 7-character ".pretty" keeps its name
        {"/l/Lib.pretty.bak/X.kicad_mod", "Lib", false},
        {"/l/MyLib.pretty/X.kicad_mod", "Lib", false},
    };
    for (const Case& c : cases) EXPECT_EQ(libraryFolderMatches(c.path, c.library), c.matches) << c.path << " / " << c.library;
}

// A store of the sandbox without the installed KiCad roots.
class FindSymbol : public storetest::StoreTest {
protected:
    KicadLibraryStore store{quiet()};
};

// A store whose first library root is the sandbox's home/kicad_libraries,
// followed by the installed KiCad roots.
class WithLibraryRoots : public storetest::StoreTest {
protected:
    dvtest::EnvVar installed{"DRAVOLENT_USE_INSTALLED_KICAD", "1"};
    KicadLibraryStore store{KicadLibraryStore::Setup{data, false, false, true}};
    fs::path userRoot = home / "kicad_libraries";

    std::vector<std::string> loadedFiles() {
        std::vector<std::string> files;
        for (const SymbolLibraryFile& file : store.symbolFiles()) files.push_back(file.path);
        return files;
    }
};

TEST_F(FindSymbol, QualifiedBareAndAliasNames) {
    addSymbol(store, "R", "/elsewhere/Passives.kicad_sym");
    addSymbol(store, "Regulator:LM7805_TO220", "/libs/Regulator.kicad_sym");
    addSymbol(store, "Opamp-Dual-LM358", "/libs/Amp.kicad_sym");
    addSymbol(store, "Trailing_", "/libs/T.kicad_sym");
    struct Case {
        const char* asked;
        const char* found;  // the record's name, or "none"
    } cases[] = {
        {"R", "R"},
        {"Device:R", "R"},  // the bare name, whichever library it came from
        {"Regulator:LM7805_TO220", "Regulator:LM7805_TO220"},
        {"LM7805_TO220", "Regulator:LM7805_TO220"},  // the key's base
        {"TO220", "Regulator:LM7805_TO220"},         // the tail after an underscore
        {"LM7805", "none"},                         // heads are no aliases
        {"Dual-LM358", "Opamp-Dual-LM358"},
        {"LM358", "Opamp-Dual-LM358"},              // after a hyphen
        {"Any:LM358", "Opamp-Dual-LM358"},          // the name part is what the aliases serve
        {"Trailing", "none"},
        {"Lib:", "none"},                           // a key ending in a separator adds no empty alias
        {"r", "none"},                              // byte-wise, case-sensitive
        {"", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameOf(store.findSymbol(c.asked)), c.found) << c.asked;
    EXPECT_TRUE(store.symbolFiles().empty());  // nothing was loaded for any of them
}

TEST_F(FindSymbol, TheAliasIndexFollowsTheStore) {
    addSymbol(store, "Regulator:LM7805_TO220");
    ASSERT_EQ(nameOf(store.findSymbol("TO220")), "Regulator:LM7805_TO220");
    addSymbol(store, "Other:AAA_TO220");  // sorts first: wins the alias after the rebuild
    EXPECT_EQ(nameOf(store.findSymbol("TO220")), "Other:AAA_TO220");
    store.removeSymbol("Other:AAA_TO220");
    store.removeSymbol("Regulator:LM7805_TO220");
    EXPECT_EQ(store.findSymbol("TO220"), nullptr);
}

using FindSymbolOnDisk = WithLibraryRoots;

TEST_F(FindSymbolOnDisk, ASymbolDirectoryLoadsOnlyTheSymbolsOwnFile) {
    writeSymbols(userRoot / "Lib.kicad_symdir" / "Sym.kicad_sym", syms({"Sym"}));
    writeSymbols(userRoot / "Lib.kicad_symdir" / "Other.kicad_sym", syms({"Other"}));
    writeSymbols(userRoot / "Lib.kicad_sym", syms({"Sym"}));
    const SymbolPtr found = store.findSymbol("Lib:Sym");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "Sym");
    const std::string own = fs::canonical(userRoot / "Lib.kicad_symdir" / "Sym.kicad_sym").string();
    EXPECT_EQ(found->sourcePath, own);
    EXPECT_EQ(loadedFiles(), std::vector<std::string>{own});
}

TEST_F(FindSymbolOnDisk, TheLibraryFileServesWhenTheDirectoryLacksTheSymbol) {
    writeSymbols(userRoot / "Lib.kicad_symdir" / "Other.kicad_sym", syms({"Other"}));
    writeSymbols(userRoot / "Lib.kicad_sym", syms({"Sym", "Second"}));
    EXPECT_EQ(sourceOf(store.findSymbol("Lib:Sym")), fs::canonical(userRoot / "Lib.kicad_sym").string());
    EXPECT_EQ(loadedFiles().size(), 1u);
    EXPECT_NE(store.findSymbol("Second"), nullptr);  // the whole library came along
}

TEST_F(FindSymbolOnDisk, ALegacyLibraryIsTheLastCandidate) {
    dvtest::writeFile(userRoot / "Old.lib",
                      "EESchema-LIBRARY Version 2.4\n#encoding utf-8\nDEF OLDPART U 0 40 Y Y 1 F N\n"
                      "F0 \"U\" 0 0 50 H V C CNN\nF1 \"OLDPART\" 0 0 50 H V C CNN\nF2 \"\" 0 0 50 H I C CNN\n"
                      "DRAW\nENDDRAW\nENDDEF\n#End Library\n");
    EXPECT_EQ(sourceOf(store.findSymbol("Old:OLDPART")), fs::canonical(userRoot / "Old.lib").string());
}

TEST_F(FindSymbolOnDisk, TheFirstRootThatLoadsEndsTheSearch) {
    // The user's root comes before /usr/share/kicad/symbols, so its Device
    // library is the one loaded for a name it defines.
    writeSymbols(userRoot / "Device.kicad_sym", syms({"MyOwnPart"}));
    EXPECT_EQ(sourceOf(store.findSymbol("Device:MyOwnPart")), fs::canonical(userRoot / "Device.kicad_sym").string());
    EXPECT_EQ(loadedFiles().size(), 1u);
}

TEST_F(FindSymbolOnDisk, AfterALoadTheNameIsFoundUnderAnotherKeyOfTheLibrary) {
    writeSymbols(userRoot / "Mixed.kicad_sym", syms({"Mixed:Part"}));
    EXPECT_EQ(nameOf(store.findSymbol("Mixed:Part")), "Mixed:Part");
    writeSymbols(userRoot / "Tail.kicad_sym", syms({"Prefix:Wanted"}));
    EXPECT_EQ(nameOf(store.findSymbol("Tail:Wanted")), "Prefix:Wanted");  // the key's part after its colon
}

TEST_F(FindSymbolOnDisk, BareNamesAndMissingLibrariesNeverTouchTheDisk) {
    writeSymbols(userRoot / "Bare.kicad_sym", syms({"Bare"}));
    EXPECT_EQ(store.findSymbol("Bare"), nullptr);
    EXPECT_EQ(store.findSymbol("Nowhere:Thing"), nullptr);
    EXPECT_TRUE(loadedFiles().empty());
}

TEST_F(FindSymbolOnDisk, NicknamesAndNamesThatAreNoSingleFileNameNeverBecomePaths) {
    // Libraries one step above the root, or anywhere else, must stay out of
    // reach of a name from a design file.
    writeSymbols(home / "Evil.kicad_sym", syms({"R"}));
    writeSymbols(userRoot / "Sub" / "Evil.kicad_sym", syms({"R"}));
    writeSymbols(userRoot / "Other.kicad_sym", syms({"R"}));
    fs::create_directories(userRoot / "Lib.kicad_symdir");
    const std::string absolute = (home / "Evil").string();
    const std::vector<std::string> names = {"../Evil:R", "..\\Evil:R", "Sub/Evil:R", absolute + ":R",
                                            "..:R",      ".:R",        "Lib:../Other"};
    for (const std::string& name : names) {
        EXPECT_EQ(store.findSymbol(name), nullptr) << name;
    }
    EXPECT_TRUE(loadedFiles().empty());
}

using FindSymbolInstalled = WithLibraryRoots;

TEST_F(FindSymbolInstalled, DeviceRLoadsTheInstalledDeviceLibraryOnDemand) {
    const fs::path device = "/usr/share/kicad/symbols/Device.kicad_sym";
    if (!fs::exists(device)) GTEST_SKIP() << "KiCad's symbol libraries are not installed (" << device << ")";
    ASSERT_EQ(store.findSymbol("R"), nullptr);  // nothing is loaded up front
    const SymbolPtr r = store.findSymbol("Device:R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "R");
    EXPECT_EQ(r->sourcePath, fs::canonical(device).string());
    EXPECT_EQ(r->referencePrefix, "R");
    EXPECT_EQ(r->pins.size(), 2u);
    EXPECT_NE(store.findSymbol("Device:C"), nullptr);  // the whole library is loaded now
    ASSERT_EQ(store.symbolFiles().size(), 1u);
    EXPECT_EQ(store.symbolFiles().front().fileName, "Device.kicad_sym");
}

class FindFootprint : public storetest::StoreTest {
protected:
    KicadLibraryStore store{quiet()};

    void add(const std::string& key, const std::string& source, const std::string& description = "") {
        store.registerFootprints({{key, footprintFrom(source, description)}});
    }
};

TEST_F(FindFootprint, QualifiedBareFileAndVariantNames) {
    add("R_0603", "/l/Resistor_SMD.pretty/R_0603.kicad_mod", "r0603");
    add(".kicad_mod", "/l/Odd.pretty/.kicad_mod", "odd");
    add("X_BottomExtracted", "/l/Sides.pretty/X_BottomExtracted.kicad_mod", "bottom");
    add("X_TopExtracted", "/l/Sides.pretty/X_TopExtracted.kicad_mod", "top");
    add("Y_TopExtracted", "/l/Sides.pretty/Y_TopExtracted.kicad_mod", "y top");
    add("QFN-16.kicad_mod", "/l/Pkg.pretty/QFN-16.kicad_mod", "qfn");
    struct Case {
        const char* asked;
        const char* found;  // the description, or "none"
    } cases[] = {
        {"R_0603", "r0603"},
        {"Resistor_SMD:R_0603", "r0603"},
        {"Lib:R_0603.kicad_mod", "r0603"},          // a file name counts by its stem
        {"Lib:Sub/R_0603.kicad_mod", "r0603"},
        {"Lib:C:\\libs\\R_0603.kicad_mod", "r0603"},
        {"Lib:.kicad_mod", "odd"},                  // 10 characters: not a file name, kept as it is
        {"X", "bottom"},                            // _BottomExtracted wins the shared base
        {"Sides:X", "bottom"},
        {"Y", "y top"},
        {"QFN-16", "qfn"},                          // the key's own stem
        {"X_TopExtracted", "top"},
        {"Z", "none"},
        {"r_0603", "none"},
        {"", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(descriptionOf(store.findFootprint(c.asked)), c.found) << c.asked;
}

TEST_F(FindFootprint, ANameOfAnotherLibraryIsReadFromTheLibrarysOwnFile) {
    const fs::path own = root / "lib_Lib" / "X.kicad_mod";
    const fs::path other = root / "other.pretty" / "X.kicad_mod";
    storetest::writeFootprint(own, "X_inside");
    storetest::writeFootprint(other, "X");
    ASSERT_TRUE(store.loadFootprintLibrary(own.string()));
    ASSERT_TRUE(store.loadFootprintLibrary(other.string()));
    ASSERT_EQ(sourceOf(store.findFootprint("X")), other.string());

    const FootprintPtr found = store.findFootprint("Lib:X");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sourcePath, own.string());
    EXPECT_EQ(found->name, "X");  // named as asked, not as inside the file
    EXPECT_EQ(store.findFootprint("Lib:X"), found);  // served from the cache the second time

    EXPECT_EQ(sourceOf(store.findFootprint("Nowhere:X")), other.string());  // no such library: the map's X
    EXPECT_EQ(sourceOf(store.findFootprint("other:X")), other.string());
}

TEST_F(FindFootprint, ARememberedMissIsForgottenWhenTheStoreChanges) {
    const fs::path other = root / "other.pretty" / "X.kicad_mod";
    const fs::path own = root / "Lib.pretty" / "X.kicad_mod";
    const fs::path keep = root / "Lib.pretty" / "Keep.kicad_mod";
    storetest::writeFootprint(other, "X");
    ASSERT_TRUE(store.loadFootprintLibrary(other.string()));
    EXPECT_EQ(store.findFootprintInLibrary("Lib", "X"), nullptr);
    EXPECT_EQ(sourceOf(store.findFootprint("Lib:X")), other.string());

    storetest::writeFootprint(own, "X");
    storetest::writeFootprint(keep, "Keep");
    ASSERT_TRUE(store.loadFootprintLibrary(keep.string()));
    EXPECT_EQ(store.findFootprintInLibrary("Lib", "X"), nullptr);  // X of Lib.pretty is not loaded yet
    // Loading Lib's X moves the counter; the other X then takes the bare name back.
    ASSERT_TRUE(store.loadFootprintLibrary(own.string()));
    ASSERT_TRUE(store.loadFootprintLibrary(other.string(), true));
    ASSERT_EQ(sourceOf(store.findFootprint("X")), other.string());
    EXPECT_EQ(sourceOf(store.findFootprint("Lib:X")), own.string());
}

TEST_F(FindFootprint, AVariantIndexFollowsTheStore) {
    add("P_TopExtracted", "/l/a.pretty/P_TopExtracted.kicad_mod", "top");
    EXPECT_EQ(descriptionOf(store.findFootprint("P")), "top");
    add("P_BottomExtracted", "/l/a.pretty/P_BottomExtracted.kicad_mod", "bottom");
    EXPECT_EQ(descriptionOf(store.findFootprint("P")), "bottom");
    add("P", "/l/a.pretty/P.kicad_mod", "exact");
    EXPECT_EQ(descriptionOf(store.findFootprint("P")), "exact");
}

TEST_F(FindFootprint, DescriptionsAndSortedListings) {
    add("B_fp", "/l/b.pretty/B_fp.kicad_mod", "second");
    add("A_fp", "/l/a.pretty/A_fp.kicad_mod", "first");
    EXPECT_EQ(store.footprintDescription("A_fp"), "first");
    EXPECT_EQ(store.footprintDescription("Lib:A_fp"), "");  // exact keys only
    EXPECT_EQ(store.allFootprintNames(), (std::vector<std::string>{"A_fp", "B_fp"}));
    addSymbol(store, "Zeta", "/x/z.kicad_sym");
    addSymbol(store, "Alpha", "/x/a.kicad_sym");
    EXPECT_EQ(store.allSymbolNames(), (std::vector<std::string>{"Alpha", "Zeta"}));
}

class LibraryListings : public storetest::StoreTest {
protected:
    KicadLibraryStore store{quiet()};
};

TEST_F(LibraryListings, SymbolFilesUnderAFolderSortByFileName) {
    const fs::path libs = root / "libs";
    writeSymbols(libs / "b" / "Alpha.kicad_sym", syms({"A1"}));
    writeSymbols(libs / "a" / "Beta.kicad_sym", syms({"B1"}));
    writeSymbols(root / "elsewhere" / "Gamma.kicad_sym", syms({"G1"}));
    for (const fs::path& p : {libs / "a" / "Beta.kicad_sym", libs / "b" / "Alpha.kicad_sym",
                              root / "elsewhere" / "Gamma.kicad_sym"})
        ASSERT_TRUE(store.loadSymbolLibrary(p.string())) << p;

    std::vector<std::string> names;
    for (const SymbolLibraryFile& file : store.symbolFilesUnder((libs / "." / "").string())) names.push_back(file.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.kicad_sym", "Beta.kicad_sym"}));  // the canonical form counts too
    names.clear();
    for (const SymbolLibraryFile& file : store.symbolFiles()) names.push_back(file.fileName);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(store.symbolFilesUnder("").size(), 3u);  // an empty folder covers everything
}

TEST_F(LibraryListings, ImportedLibrariesListTheirFootprintsFromDiskAndTheirLoadedSymbols) {
    const fs::path lib = root / "Imported";
    storetest::writeFootprint(lib / "Parts.pretty" / "Zed.kicad_mod", "Zed");
    storetest::writeFootprint(lib / "Parts.pretty" / "Abc.kicad_mod", "Abc");
    storetest::writeFootprint(lib / "deep" / "more" / "Mid.kicad_mod", "Mid");
    storetest::writeFootprint(lib / "Parts.pretty" / "Upper.KICAD_MOD", "Upper");
    writeSymbols(lib / "Parts.kicad_sym", syms({"S2", "S1"}));
    store.registerImportedLibrary("Imported", lib.string(), ImportedLibraryKind::Kicad);
    store.loadSymbolLibrary((lib / "Parts.kicad_sym").string());

    EXPECT_EQ(store.libraryFootprintNames("Imported"), (std::vector<std::string>{"Abc", "Mid", "Zed"}));
    EXPECT_EQ(store.librarySymbolNames("Imported"), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_TRUE(store.libraryFootprintNames("Unknown").empty());
    EXPECT_TRUE(store.librarySymbolNames("Unknown").empty());
    ASSERT_EQ(store.importedLibraries().count("Imported"), 1u);
}

} // namespace
