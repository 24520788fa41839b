// Binding a footprint to a library symbol: the two text editors (.kicad_sym
// and legacy .lib), the reference made from a footprint file's path, and the
// whole link through a store, including a library file that cannot be
// written and KiCad's own Device library.
#include <gtest/gtest.h>

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/LibraryNames.hpp"
#include "library/kicad/KicadSymbolReader.hpp"
#include "library/StoreTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One symbol as KiCad writes it, with Reference and Value properties; an
// empty footprint leaves the Footprint property out.
std::string symbolText(const std::string& name, const std::string& footprint = "") {
    std::string text = "  (symbol \"" + name + "\" (in_bom yes) (on_board yes)\n" +
                       "    (property \"Reference\" \"R\" (at 0 0 0) (effects (font (size 1.27 1.27))))\n" +
                       "    (property \"Value\" \"" + name + "\" (at 0 0 0) (effects (font (size 1.27 1.27))))\n";
    if (!footprint.empty())
        text += "    (property \"Footprint\" \"" + footprint + "\" (at 0 0 0) (effects (font (size 1.27 1.27)) hide))\n";
    text += "    (symbol \"" + name + "_1_1\" (pin passive line (at 0 3.81 270) (length 1.27) (name \"~\") (number \"1\")))\n";
    return text + "  )\n";
}

std::string symbolLibraryText(const std::string& symbols) {
    return "(kicad_symbol_lib (version 20231120) (generator \"test\")\n" + symbols + ")\n";
}

// The messages posted at exactly one level.
std::vector<std::string> messagesAt(int level) {
    std::vector<std::string> out;
    for (const Notifications::Entry& entry : Notifications::instance().entries())
        if (entry.level == level) out.push_back(entry.message);
    return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return "(" + from + " not in the text)";
    return text.replace(at, from.size(), to);
}

const std::string kInsertedTail = " (id 2) (at 0 0 0)\n      (effects (font (size 1.27 1.27)) hide)\n    )";

TEST(FootprintReference, FolderAndStemOfTheFootprintFile) {
    struct Case {
        const char* path;
        const char* reference;
    } cases[] = {
        {"/l/Resistor_SMD.pretty/R_0603.kicad_mod", "Resistor_SMD:R_0603"},
        {"/l/x.pretty/R.kicad_mod", "x:R"},                // 8 characters: the suffix goes
        {"/l/.pretty/R.kicad_mod", ".pretty:R"},           // 7 characters: kept whole
        {"/l/Lib.PRETTY/R.kicad_mod", "Lib.PRETTY:R"},     // the suffix test is case-sensitive
        {"/l/plain/R.kicad_mod", "plain:R"},
        {"R.kicad_mod", "R"},                              // no folder, no nickname
    };
    for (const Case& c : cases) EXPECT_EQ(LibraryNames::footprintReferenceForFile(c.path), c.reference) << c.path;
}

TEST(SetKicadSymbolFootprint, EditsOnlyTheNamedSymbol) {
    const std::string withFootprint = symbolLibraryText(symbolText("R", "Old:X"));
    const std::string withEmpty = replaced(withFootprint, "\"Old:X\"", "\"\"");
    const std::string noFootprint = symbolLibraryText(symbolText("A"));
    const std::string valueLine = "(property \"Value\" \"A\" (at 0 0 0) (effects (font (size 1.27 1.27))))";
    const std::string twoSymbols = symbolLibraryText(symbolText("A") + symbolText("B", "Lib:B_fp"));
    const std::string nearNames = symbolLibraryText(symbolText("RR", "Lib:RR") + symbolText("R", "Lib:R"));
    const std::string longProperty = "    (property \"Description\" \"" + std::string(3000, 'd') + "\" (at 0 0 0))\n";
    const std::string farFootprint =
        symbolLibraryText("  (symbol \"F\"\n" + longProperty +
                          "    (property \"Value\" \"F\" (at 0 0 0))\n    (property \"Footprint\" \"Far:Old\" (at 0 0 0))\n  )\n");
    const std::string decoy = symbolLibraryText(
        "  (symbol \"D\" (property \"Description\" \"(property \\\"Footprint\\\" \\\"fake\\\") (symbol \\\"E\\\"\")\n"
        "    (property \"Footprint\" \"real\"))\n  (symbol \"E\" (property \"Value\" \"E\"))\n");
    const std::string quotedName = symbolLibraryText("  (symbol \"A\\\"B\" (property \"Footprint\" \"x\"))\n");
    const std::string valueOnly = symbolLibraryText("  (symbol \"V\" (property \"Value\" \"V\"))\n");
    const std::string neither = symbolLibraryText("  (symbol \"N\" (property \"Reference\" \"U\"))\n");
    const std::string unclosed = "(kicad_symbol_lib (symbol \"U\" (property \"Value\" \"U\")";

    struct Case {
        const char* what;
        std::string text;
        std::string symbol;
        std::string reference;
        std::string expected;  // empty: the edit is refused
    } cases[] = {
        {"an existing value is replaced", withFootprint, "R", "New:Y",
         replaced(withFootprint, "\"Old:X\"", "\"New:Y\"")},
        {"an empty value is replaced", withEmpty, "R", "New:Y", replaced(withFootprint, "\"Old:X\"", "\"New:Y\"")},
        {"a missing property follows Value", noFootprint, "A", "Lib:A_fp",
         replaced(noFootprint, valueLine, valueLine + "\n    (property \"Footprint\" \"Lib:A_fp\"" + kInsertedTail)},
        {"another symbol's property is never taken", twoSymbols, "A", "Lib:New",
         replaced(twoSymbols, valueLine, valueLine + "\n    (property \"Footprint\" \"Lib:New\"" + kInsertedTail)},
        {"names compare whole", nearNames, "R", "Lib:New", replaced(nearNames, "\"Lib:R\"", "\"Lib:New\"")},
        {"a property far into the symbol is found", farFootprint, "F", "Far:New",
         replaced(farFootprint, "\"Far:Old\"", "\"Far:New\"")},
        {"quoted texts hide parentheses and keywords", decoy, "D", "Lib:D", replaced(decoy, "\"real\"", "\"Lib:D\"")},
        {"a name inside a quoted text is no symbol", decoy, "E", "Lib:E",
         replaced(decoy, "(property \"Value\" \"E\")",
                  "(property \"Value\" \"E\")\n    (property \"Footprint\" \"Lib:E\"" + kInsertedTail)},
        {"quotes and backslashes are escaped", withFootprint, "R", "Lib:A\"B\\C",
         replaced(withFootprint, "\"Old:X\"", "\"Lib:A\\\"B\\\\C\"")},
        {"an escaped symbol name matches", quotedName, "A\"B", "Lib:Q", replaced(quotedName, "\"x\"", "\"Lib:Q\"")},
        {"a value-only symbol gains the property", valueOnly, "V", "Lib:V",
         replaced(valueOnly, "(property \"Value\" \"V\")",
                  "(property \"Value\" \"V\")\n    (property \"Footprint\" \"Lib:V\"" + kInsertedTail)},
        {"the named symbol is missing: no other symbol is edited", twoSymbols, "C", "Lib:C", ""},
        {"a file without symbols", "(kicad_symbol_lib (version 1))", "R", "Lib:R", ""},
        {"neither Footprint nor Value", neither, "N", "Lib:N", ""},
        {"the symbol never closes", unclosed, "U", "Lib:U", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(setKicadSymbolFootprint(c.text, c.symbol, c.reference), c.expected) << c.what;
}

// The editor and the symbol reader agree on where a Footprint value with
// escapes ends: the reader finds the old value whole, and reads back the new
// one exactly as linked, with the properties after it intact.
TEST(SetKicadSymbolFootprint, TheSymbolReaderReadsEscapedValuesWhole) {
    const std::string text = symbolLibraryText(
        "  (symbol \"R\"\n    (property \"Value\" \"R\")\n"
        "    (property \"Footprint\" \"Old:A\\\") (x \\\\\" (at 0 0 0))\n"
        "    (property \"Description\" \"after\")\n  )\n");
    std::vector<KicadData::SymbolData> before;
    KicadData::readSymbolLibraryText(text, before);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].footprint, "Old:A\") (x \\");
    EXPECT_EQ(KicadData::findPropertyValue(text, "Footprint"), before[0].footprint);

    const std::string reference = "Lib:B\"C\\D";
    const std::string edited = setKicadSymbolFootprint(text, "R", reference);
    ASSERT_FALSE(edited.empty());
    std::vector<KicadData::SymbolData> after;
    KicadData::readSymbolLibraryText(edited, after);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].footprint, reference);
    EXPECT_EQ(KicadData::findPropertyValue(edited, "Footprint"), reference);
    EXPECT_EQ(after[0].properties.at("Description"), "after");
}

TEST(SetKicadSymbolFootprint, AHundredThousandCharacterValueIsReplaced) {
    const std::string huge(100000, 'h');
    const std::string text = symbolLibraryText(symbolText("R", "Lib:" + huge) + symbolText("S", "Lib:" + huge));
    const std::string edited = setKicadSymbolFootprint(text, "S", "Lib:Small");
    ASSERT_FALSE(edited.empty());
    EXPECT_EQ(edited.size(), text.size() - huge.size() + 5);
    EXPECT_NE(edited.find("\"Lib:Small\""), std::string::npos);
    EXPECT_EQ(edited.find("\"Lib:" + huge + "\""), text.find("\"Lib:" + huge + "\""));  // R's value stays
}

TEST(SetLegacySymbolFootprint, ReplacesTheF2FieldOfTheNamedSymbol) {
    const auto def = [](const std::string& header, const std::string& f2) {
        return header + " R 0 40 Y Y 1 F N\nF0 \"R\" 0 0 50 H V C CNN\nF1 \"R\" 0 0 50 H V C CNN\n" + f2 +
               "DRAW\nENDDRAW\nENDDEF\n";
    };
    const std::string head = "EESchema-LIBRARY Version 2.4\n#encoding utf-8\n";
    const std::string plain = head + def("DEF RES", "F2 \"Old:X\" 0 0 50 H I C CNN\n");
    const std::string hidden = head + def("DEF ~RES", "F2 \"\" 0 0 50 H I C CNN\n");
    const std::string first = def("DEF RES", "F2 \"Old:X\" 0 0 50 H I C CNN\n");
    const std::string escaped = head + def("DEF RES", "F2 \"a\\\"b\" 0 0 50 H I C CNN\n");
    const std::string noF2 = head + def("DEF RES", "") + def("DEF OTHER", "F2 \"Other:X\" 0 0 50 H I C CNN\n");
    const std::string prefix = head + def("DEF RESISTOR", "F2 \"Long:X\" 0 0 50 H I C CNN\n") +
                               def("DEF RES", "F2 \"Short:X\" 0 0 50 H I C CNN\n");
    struct Case {
        const char* what;
        std::string text;
        std::string reference;
        std::string expected;
        std::string error;  // the error notification of a refused edit
    } cases[] = {
        {"plain header", plain, "New:Y", replaced(plain, "\"Old:X\"", "\"New:Y\""), ""},
        {"hidden-name header", hidden, "New:Y", replaced(hidden, "F2 \"\"", "F2 \"New:Y\""), ""},
        {"a symbol at the start of the text", first, "New:Y", replaced(first, "\"Old:X\"", "\"New:Y\""), ""},
        {"an escaped quote in the old value", escaped, "New:Y", replaced(escaped, "\"a\\\"b\"", "\"New:Y\""), ""},
        {"quotes and backslashes are escaped", plain, "A\"B\\C", replaced(plain, "\"Old:X\"", "\"A\\\"B\\\\C\""), ""},
        {"the header names the whole symbol", prefix, "New:Y", replaced(prefix, "\"Short:X\"", "\"New:Y\""), ""},
        {"no F2 before ENDDEF", noF2, "New:Y", "", "Could not find F2 field for symbol RES"},
        {"a line break would split the field", plain, "New\nY", "", "Could not find F2 field for symbol RES"},
        {"symbol missing", head + def("DEF OTHER", "F2 \"x\" 0 0 50 H I C CNN\n"), "New:Y", "",
         "Could not find symbol RES in legacy lib."},
    };
    for (const Case& c : cases) {
        Notifications::instance().clear();
        EXPECT_EQ(setLegacySymbolFootprint(c.text, "RES", c.reference), c.expected) << c.what;
        if (c.error.empty()) EXPECT_TRUE(messagesAt(3).empty()) << c.what;
        else EXPECT_EQ(messagesAt(3), std::vector<std::string>{c.error}) << c.what;
    }
}

// Runs file access on this thread as an ordinary user while the tests run as
// root, whom a read-only folder would not stop.
class UnprivilegedFiles {
public:
    UnprivilegedFiles() {
        if (::geteuid() != 0) return;
        ::setfsuid(65534);
        active_ = ::setfsuid(static_cast<uid_t>(-1)) == 65534;
    }
    ~UnprivilegedFiles() {
        if (active_) ::setfsuid(0);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;
    bool works() const { return ::geteuid() != 0 || active_; }

private:
    bool active_ = false;
};

class LinkFootprint : public storetest::StoreTest {
protected:
    KicadLibraryStore store{quiet()};
    fs::path library = root / "symbols" / "Parts.kicad_sym";
    fs::path footprint = root / "footprints" / "Resistor_SMD.pretty" / "R_0603.kicad_mod";

    void SetUp() override {
        storetest::StoreTest::SetUp();
        storetest::writeFootprint(footprint, "R_0603");
    }
    void load(const fs::path& path, const std::string& text) {
        dvtest::writeFile(path, text);
        ASSERT_TRUE(store.loadSymbolLibrary(path.string()));
    }
};

TEST_F(LinkFootprint, TheLibraryFileAndTheRecordCarryTheNewReference) {
    const std::string before = symbolLibraryText(symbolText("R", "Old:X") + symbolText("C", "Old:C"));
    load(library, before);
    const SymbolPtr old = store.findSymbol("R");
    const uint64_t revision = store.currentRevision();

    ASSERT_TRUE(store.linkFootprintToSymbol("Device:R", footprint.string()));  // found as R
    EXPECT_EQ(dvtest::readFile(library), replaced(before, "\"Old:X\"", "\"Resistor_SMD:R_0603\""));
    const SymbolPtr now = store.findSymbol("R");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->footprint, "Resistor_SMD:R_0603");
    EXPECT_EQ(now->footprintName, "Resistor_SMD:R_0603");
    EXPECT_EQ(old->footprint, "Old:X");  // the record handed out earlier is unchanged
    EXPECT_GT(store.currentRevision(), revision);
    EXPECT_EQ(store.findSymbol("C")->footprint, "Old:C");
    ASSERT_NE(store.findFootprint("Resistor_SMD:R_0603"), nullptr);  // the footprint is loaded at once
    EXPECT_EQ(messagesAt(0), std::vector<std::string>{"Linked footprint 'Resistor_SMD:R_0603' to symbol 'Device:R'"});
    EXPECT_FALSE(fs::exists(library.string() + ".dv-tmp"));
}

TEST_F(LinkFootprint, ATailOfAKeyFindsTheSymbolAndItsOwnNameIsEdited) {
    const std::string before = symbolLibraryText(symbolText("Amp_LM358") + symbolText("LM3580"));
    load(library, before);
    ASSERT_TRUE(store.linkFootprintToSymbol("LM358", footprint.string()));
    const std::string valueLine = "(property \"Value\" \"Amp_LM358\" (at 0 0 0) (effects (font (size 1.27 1.27))))";
    EXPECT_EQ(dvtest::readFile(library),
              replaced(before, valueLine, valueLine + "\n    (property \"Footprint\" \"Resistor_SMD:R_0603\"" + kInsertedTail));
    EXPECT_EQ(store.findSymbol("Amp_LM358")->footprint, "Resistor_SMD:R_0603");
}

TEST_F(LinkFootprint, AnUnknownSymbolWarnsAndStillLoadsTheFootprint) {
    const std::string before = symbolLibraryText(symbolText("R", "Old:X"));
    load(library, before);
    EXPECT_FALSE(store.linkFootprintToSymbol("Nothing", footprint.string()));
    EXPECT_EQ(messagesAt(2), std::vector<std::string>{"linkFootprintToSymbol: symbol 'Nothing' not found in library."});
    EXPECT_NE(store.findFootprint("R_0603"), nullptr);
    EXPECT_EQ(dvtest::readFile(library), before);
}

TEST_F(LinkFootprint, ASymbolMissingFromItsFileLeavesTheFileAlone) {
    load(library, symbolLibraryText(symbolText("R", "Old:X") + symbolText("Gone", "Old:G")));
    const std::string edited = symbolLibraryText(symbolText("R", "Old:X"));  // Gone was deleted by hand
    dvtest::writeFile(library, edited);
    EXPECT_FALSE(store.linkFootprintToSymbol("Gone", footprint.string()));
    EXPECT_EQ(dvtest::readFile(library), edited);
    EXPECT_EQ(store.findSymbol("Gone")->footprint, "Old:G");
    EXPECT_TRUE(messagesAt(0).empty());
}

TEST_F(LinkFootprint, ALegacyLibraryGetsItsF2Field) {
    const fs::path legacy = root / "symbols" / "Old.lib";
    const std::string before =
        "EESchema-LIBRARY Version 2.4\n#encoding utf-8\nDEF OLDPART U 0 40 Y Y 1 F N\n"
        "F0 \"U\" 0 0 50 H V C CNN\nF1 \"OLDPART\" 0 0 50 H V C CNN\nF2 \"\" 0 0 50 H I C CNN\n"
        "DRAW\nENDDRAW\nENDDEF\n#End Library\n";
    load(legacy, before);
    ASSERT_TRUE(store.linkFootprintToSymbol("OLDPART", footprint.string()));
    EXPECT_EQ(dvtest::readFile(legacy), replaced(before, "F2 \"\"", "F2 \"Resistor_SMD:R_0603\""));
    EXPECT_EQ(store.findSymbol("OLDPART")->footprintName, "Resistor_SMD:R_0603");
}

TEST_F(LinkFootprint, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
    const std::string before = symbolLibraryText(symbolText("R", "Old:X"));
    load(library, before);
    // Anyone may read the library; nobody may add a file beside it.
    for (const fs::path& p : {tmp.path(), root, library.parent_path()})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(library.parent_path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    bool linked = true;
    {
        UnprivilegedFiles asUser;
        ASSERT_TRUE(asUser.works());
        linked = store.linkFootprintToSymbol("R", footprint.string());
    }
    fs::permissions(library.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_FALSE(linked);
    EXPECT_EQ(dvtest::readFile(library), before);
    EXPECT_EQ(store.findSymbol("R")->footprint, "Old:X");
    ASSERT_EQ(messagesAt(3).size(), 1u);
    EXPECT_EQ(messagesAt(3).front().rfind("Could not link footprint 'Resistor_SMD:R_0603' to symbol 'R': ", 0), 0u)
        << messagesAt(3).front();
    EXPECT_TRUE(messagesAt(0).empty());
    EXPECT_FALSE(fs::exists(library.string() + ".dv-tmp"));
}

TEST_F(LinkFootprint, AHundredThousandCharacterFootprintValueLoadsAndLinks) {
    const std::string huge = "Lib:" + std::string(100000, 'f');
    load(library, symbolLibraryText(symbolText("R", huge)));
    ASSERT_EQ(store.findSymbol("R")->footprint, huge);
    ASSERT_TRUE(store.linkFootprintToSymbol("R", footprint.string()));
    EXPECT_EQ(dvtest::readFile(library), symbolLibraryText(symbolText("R", "Resistor_SMD:R_0603")));
}

TEST_F(LinkFootprint, KicadsDeviceLibraryChangesInOneLineOnly) {
    const fs::path installed = "/usr/share/kicad/symbols/Device.kicad_sym";
    if (!fs::exists(installed)) GTEST_SKIP() << "KiCad's symbol libraries are not installed (" << installed << ")";
    const fs::path copy = root / "symbols" / "Device.kicad_sym";
    fs::create_directories(copy.parent_path());
    fs::copy_file(installed, copy);
    const std::string before = dvtest::readFile(copy);
    ASSERT_TRUE(store.loadSymbolLibrary(copy.string()));
    const std::string capacitorFootprint = store.findSymbol("C")->footprint;

    ASSERT_TRUE(store.linkFootprintToSymbol("Device:R", footprint.string()));
    const std::string after = dvtest::readFile(copy);
    std::istringstream a(before), b(after);
    std::string lineA, lineB;
    std::vector<std::string> changed;
    while (std::getline(a, lineA) && std::getline(b, lineB))
        if (lineA != lineB) changed.push_back(lineB);
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), std::count(after.begin(), after.end(), '\n'));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front(), "\t\t(property \"Footprint\" \"Resistor_SMD:R_0603\"");

    ASSERT_TRUE(store.reloadSymbolLibrary(copy.string()));
    EXPECT_EQ(store.findSymbol("R")->footprint, "Resistor_SMD:R_0603");
    EXPECT_EQ(store.findSymbol("C")->footprint, capacitorFootprint);
}

} // namespace
