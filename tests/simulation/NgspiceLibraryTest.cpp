#include "simulation/engines/NgspiceLibrary.hpp"

#include <gtest/gtest.h>

#include "support/TestSupport.hpp"

namespace {

TEST(NgspiceLibrary, NoCandidateLoadsGivesTheNotFoundText) {
    dvtest::TempDir dir;
    NgspiceLibrary library({(dir / "libngspice.so.0").string(), "libdravolent-no-such-ngspice.so.0"});
    EXPECT_FALSE(library.load());
    EXPECT_EQ(library.loadError, NgspiceLibrary::kNotFoundText);
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.ngSpice_Init, nullptr);
}

TEST(NgspiceLibrary, LibraryWithoutTheEntryPointsIsRefusedAndFreed) {
    // The C maths library loads but exports none of ngspice's functions:
    // every look-up is made and the last missing one is named.
    NgspiceLibrary library({"libm.so.6"});
    EXPECT_FALSE(library.load());
    EXPECT_EQ(library.loadError, "dlsym: ngGet_Vec_Info");
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.ngSpice_Init, nullptr);
    EXPECT_EQ(library.ngSpice_Command, nullptr);
}

TEST(NgspiceLibrary, LaterCandidateLoadsAfterEarlierOnesFail) {
    dvtest::TempDir dir;
    NgspiceLibrary library({(dir / "missing" / "libngspice.so.0").string(), "libngspice.so.0"});
    ASSERT_TRUE(library.load()) << library.loadError;
    EXPECT_TRUE(library.loadError.empty());
    EXPECT_NE(library.ngSpice_Init, nullptr);
    EXPECT_NE(library.ngGet_Vec_Info, nullptr);
    EXPECT_EQ(library.module.name(), "libngspice.so.0");

    // Loaded: a second load searches nothing, even with the list emptied.
    library.candidates.clear();
    EXPECT_TRUE(library.load());

    library.unload();
    EXPECT_EQ(library.ngSpice_Circ, nullptr);
    EXPECT_FALSE(library.isLoaded());
}

TEST(NgspiceLibrary, ExtraPathsAreTriedFirst) {
    NgspiceLibrary library({"libdravolent-no-such-ngspice.so.0"});
    ASSERT_TRUE(library.load({"libngspice.so.0"}));
    EXPECT_EQ(library.module.name(), "libngspice.so.0");
}

TEST(CodeModels, OnlyExactCmFilesCountSortedByByteValue) {
    dvtest::TempDir dir;
    for (const char* name : {"b.cm", "A.cm", "readme.txt", "X.CM", ".cm", "noext"})
        dvtest::writeFile(dir / name, "x");
    std::filesystem::create_directories(dir / "sub.cm");
    dvtest::writeFile(dir / "sub.cm" / "c.cm", "x");

    EXPECT_EQ(listCodeModelFiles(dir.path()), (std::vector<std::string>{"A.cm", "b.cm"}));

    std::vector<std::string> commands;
    int count = loadCodeModels(dir.path(), [&](const std::string& c) { commands.push_back(c); });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(commands, (std::vector<std::string>{"codemodel " + (dir / "A.cm").string(),
                                                  "codemodel " + (dir / "b.cm").string()}));
}

TEST(CodeModels, PathWithBlanksIsQuotedForTheCommandReader) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "code models" / "digital.cm", "x");
    std::vector<std::string> commands;
    loadCodeModels(dir / "code models", [&](const std::string& c) { commands.push_back(c); });
    EXPECT_EQ(commands, (std::vector<std::string>{"codemodel '" + (dir / "code models" / "digital.cm").string() + "'"}));
}

TEST(CodeModels, FolderWithoutCodeModelsSendsNothing) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "readme.txt", "x");
    std::vector<std::string> commands;
    EXPECT_EQ(loadCodeModels(dir.path(), [&](const std::string& c) { commands.push_back(c); }), 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(loadCodeModels(dir / "missing", [&](const std::string& c) { commands.push_back(c); }), 0);
    EXPECT_TRUE(commands.empty());
}

TEST(CodeModels, FirstFolderHoldingCodeModelsWins) {
    dvtest::TempDir dir;
    std::filesystem::create_directories(dir / "empty");
    dvtest::writeFile(dir / "second" / "digital.cm", "x");
    dvtest::writeFile(dir / "third" / "analog.cm", "x");
    EXPECT_EQ(findCodeModelFolder({dir / "missing", dir / "empty", dir / "second", dir / "third"}), dir / "second");
    EXPECT_TRUE(findCodeModelFolder({dir / "empty"}).empty());
}

TEST(CodeModels, ProgramFolderComesFirst) {
    auto folders = defaultCodeModelFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], programFolder() / "ngspice");
    EXPECT_EQ(folders[1], std::filesystem::path("/usr/lib/x86_64-linux-gnu/ngspice"));
}

} // namespace
