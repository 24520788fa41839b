#include "uikit/PathPromptModel.hpp"

#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

using namespace PathPrompt;

TEST(PathPromptModel, PatternsMatchByGlobIgnoringCase) {
    struct Case {
        const char* path;
        std::vector<std::string> patterns;
        bool matches;
    };
    for (const Case& c : {Case{"/a/R.kicad_sym", {"*.kicad_sym"}, true}, Case{"/a/R.KICAD_SYM", {"*.kicad_sym"}, true},
                          Case{"/a/R.lib", {"*.kicad_sym"}, false}, Case{"/a/R.lib", {"*.kicad_sym", "*.lib"}, true},
                          Case{"/a/anything", {}, true}, Case{"/a/anything", {"*"}, true},
                          Case{"/a.step/x.txt", {"*.step"}, false}, Case{"/a/top.gbr", {"top.g??"}, true},
                          Case{"/a/top.gbrx", {"top.g??"}, false}})
        EXPECT_EQ(matchesPatterns(c.path, c.patterns), c.matches) << c.path;
}

TEST(PathPromptModel, FilterLabelsAndSplitting) {
    EXPECT_EQ(filterLabel({"*.pcbxml"}, "Boards"), "Boards (*.pcbxml)");
    EXPECT_EQ(filterLabel({"*.step", "*.stp"}, ""), "*.step *.stp");
    EXPECT_EQ(filterLabel({}, "ignored"), "All files");
    EXPECT_EQ(splitTyped(" a.lib ; b.lib\n\n c.lib;"), (std::vector<std::string>{"a.lib", "b.lib", "c.lib"}));
}

class PathPromptCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dvtest::writeFile(dir_ / "libs" / "R.kicad_sym", "x");
        dvtest::writeFile(dir_ / "libs" / "C.kicad_sym", "x");
        dvtest::writeFile(dir_ / "libs" / "notes.txt", "x");
        dvtest::writeFile(dir_ / "board.pcbxml", "x");
    }
    Request request(Mode mode, std::vector<std::string> patterns = {}) {
        Request r;
        r.mode = mode;
        r.defaultPath = dir_.path().string();
        r.patterns = std::move(patterns);
        r.filterDescription = "Libraries";
        return r;
    }
    dvtest::TempDir dir_;
};

TEST_F(PathPromptCheck, OpenFileNeedsAnExistingMatchingFile) {
    const Request r = request(Mode::OpenFile, {"*.kicad_sym"});
    Check ok = checkTyped(r, "libs/R.kicad_sym");  // relative to the default folder
    ASSERT_TRUE(ok.ok) << ok.message;
    EXPECT_EQ(ok.paths, std::vector<std::string>{(dir_ / "libs" / "R.kicad_sym").string()});
    EXPECT_TRUE(checkTyped(r, "  " + (dir_ / "libs/./C.kicad_sym").string() + " ").ok);

    struct Case {
        std::string typed;
        std::string messagePart;
    };
    for (const Case& c : {Case{"", "Type the path of a file."}, Case{"libs/none.kicad_sym", "There is no file"},
                          Case{"libs", "is a folder"}, Case{"libs/notes.txt", "notes.txt is not one of Libraries (*.kicad_sym)"}}) {
        Check bad = checkTyped(r, c.typed);
        EXPECT_FALSE(bad.ok) << c.typed;
        EXPECT_NE(bad.message.find(c.messagePart), std::string::npos) << bad.message;
        EXPECT_TRUE(bad.paths.empty());
    }
}

TEST_F(PathPromptCheck, OpenFilesChecksEveryPath) {
    const Request r = request(Mode::OpenFiles, {"*.kicad_sym"});
    Check ok = checkTyped(r, "libs/R.kicad_sym; libs/C.kicad_sym");
    ASSERT_TRUE(ok.ok) << ok.message;
    EXPECT_EQ(ok.paths.size(), 2u);
    Check bad = checkTyped(r, "libs/R.kicad_sym; libs/notes.txt");
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.paths.empty());
}

TEST_F(PathPromptCheck, SaveFileAddsExtensionAndFlagsOverwrite) {
    const Request r = request(Mode::SaveFile, {"*.pcbxml"});
    Check fresh = checkTyped(r, "new-board");
    ASSERT_TRUE(fresh.ok) << fresh.message;
    EXPECT_EQ(fresh.paths.front(), (dir_ / "new-board.pcbxml").string());
    EXPECT_FALSE(fresh.overwrites);

    Check existing = checkTyped(r, "board.pcbxml");
    ASSERT_TRUE(existing.ok);
    EXPECT_TRUE(existing.overwrites);

    EXPECT_NE(checkTyped(r, "board.txt").message.find("is not one of"), std::string::npos);
    EXPECT_NE(checkTyped(r, "missing-folder/b.pcbxml").message.find("does not exist"), std::string::npos);
    EXPECT_NE(checkTyped(r, "libs").message.find("is a folder"), std::string::npos);
}

TEST_F(PathPromptCheck, SelectFolderAndHomeExpansion) {
    const Request r = request(Mode::SelectFolder);
    EXPECT_TRUE(checkTyped(r, "libs").ok);
    EXPECT_NE(checkTyped(r, "libs/R.kicad_sym").message.find("There is no folder"), std::string::npos);
    EXPECT_EQ(checkTyped(r, "").message, "Type the path of a folder.");

    const char* oldHome = std::getenv("HOME");
    const std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", dir_.path().c_str(), 1);
    Check home = checkTyped(r, "~/libs");
    if (oldHome) ::setenv("HOME", saved.c_str(), 1); else ::unsetenv("HOME");
    ASSERT_TRUE(home.ok) << home.message;
    EXPECT_EQ(home.paths.front(), (dir_ / "libs").string());
}
