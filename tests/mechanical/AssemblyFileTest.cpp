// The assembly file beyond what the open-assembly tests read and write: the
// form written for an assembly of separate projects, what a reader makes of
// unknown or missing elements, and the wording of its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mechanical/AssemblyFile.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

AIAssembly::Assembly twoBoards() {
    AIAssembly::Assembly a;
    a.name = "Bench";
    a.boards = {{"B1", "Main", "main/main.prjxml", "", "", "main.pcbxml", ""},
                {"B3", "", "", "Pi", "", "", ""}};
    a.connections = {{"X1", 1, "B1:J1", "B3:J8", "", ""}};
    return a;
}

TEST(AssemblyFile, SeparateProjectsWriteVersionOneWithoutEmptyAttributes) {
    dvtest::TempDir dir;
    const std::string file = (dir / "bench.asmxml").string();
    std::string message;
    ASSERT_TRUE(AIAssembly::writeFile(file, twoBoards(), message)) << message;
    const std::string text = dvtest::readFile(file);
    EXPECT_NE(text.find("<DravolentAssembly version=\"1\" name=\"Bench\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<Board id=\"B3\" what=\"Pi\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<Connection id=\"X1\" kind=\"cable\" a=\"B1:J1\" b=\"B3:J8\" />"), std::string::npos) << text;

    AIAssembly::Assembly back;
    ASSERT_TRUE(AIAssembly::readFile(file, back, message)) << message;
    EXPECT_EQ(AIAssembly::fileText(back), text);
    EXPECT_EQ(AIAssembly::newBoardId(back), "B2");  // the smallest free number, not the next one
}

TEST(AssemblyFile, UnknownKindsAndMissingListsRead) {
    dvtest::TempDir dir;
    const fs::path file = dir / "a.asmxml";
    dvtest::writeFile(file, "<DravolentAssembly name=\"A\" colour=\"red\"><Extra/>"
                            "<Connections><Connection id=\"X1\" kind=\"bus\" a=\"B1:J1\" b=\"B2:J1\"/>"
                            "<Connection id=\"X2\" kind=\"direct\"/><Cable id=\"X3\"/></Connections>"
                            "</DravolentAssembly>");
    AIAssembly::Assembly a;
    std::string message;
    ASSERT_TRUE(AIAssembly::readFile(file.string(), a, message)) << message;
    EXPECT_TRUE(a.boards.empty());
    ASSERT_EQ(a.connections.size(), 2u);
    EXPECT_EQ(a.connections[0].kind, 1);  // an unknown kind is a cable
    EXPECT_EQ(a.connections[1].kind, 0);
    EXPECT_EQ(AIAssembly::fileText(a).find("colour"), std::string::npos);
    EXPECT_EQ(AIAssembly::fileText(a).find("Extra"), std::string::npos);
}

TEST(AssemblyFile, AFailedReadSaysWhyAndKeepsTheModel) {
    dvtest::TempDir dir;
    fs::create_directories(dir / "folder.asmxml");
    dvtest::writeFile(dir / "broken.asmxml", "<DravolentAssembly><Boards>");
    struct Case {
        fs::path file;
        std::string message;  // what follows "cannot read <file>: "; empty: any reason
    } cases[] = {
        {dir / "folder.asmxml", "it is a folder"},
        {dir / "broken.asmxml", ""},
        {dir / "missing.asmxml", ""},
    };
    for (const Case& c : cases) {
        AIAssembly::Assembly model = twoBoards();
        std::string message;
        EXPECT_FALSE(AIAssembly::readFile(c.file.string(), model, message)) << c.file;
        const std::string prefix = "cannot read " + c.file.string() + ": ";
        ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
        const std::string reason = message.substr(prefix.size());
        EXPECT_FALSE(reason.empty()) << c.file;
        EXPECT_EQ(reason.find("could not"), std::string::npos) << message;  // one wording, not two
        if (!c.message.empty()) {
            EXPECT_EQ(reason, c.message);
        }
        EXPECT_EQ(AIAssembly::fileText(model), AIAssembly::fileText(twoBoards())) << c.file;
    }
}

TEST(AssemblyFile, AFailedWriteSaysWhyAndLeavesNoTemporaryFile) {
    dvtest::TempDir dir;
    fs::create_directories(dir / "taken.asmxml");
    struct Case {
        fs::path file;
        std::string prefix;
    } cases[] = {
        {dir / "no-folder" / "a.asmxml", "cannot write "},
        {dir / "taken.asmxml", "cannot replace "},  // a folder stands in the file's place
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_FALSE(AIAssembly::writeFile(c.file.string(), twoBoards(), message)) << c.file;
        EXPECT_EQ(message.rfind(c.prefix + c.file.string() + ": ", 0), 0u) << message;
        EXPECT_FALSE(fs::exists(c.file.string() + ".tmp")) << c.file;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.asmxml"));
}

TEST(AssemblyFile, PathTexts) {
    struct Case {
        const char* text;
        const char* resolved;  // against /p/q/a.asmxml
    } cases[] = {
        {"", ""},
        {"b.prjxml", "/p/q/b.prjxml"},
        {"./x/../b.prjxml", "/p/q/b.prjxml"},
        {"..\\r\\b.prjxml", "/p/r/b.prjxml"},
        {"/abs/b.prjxml", "/abs/b.prjxml"},
        {"\\abs\\b.prjxml", "/abs/b.prjxml"},
        {"C:\\w\\b.prjxml", "C:/w/b.prjxml"},  // written on Windows: stays absolute
    };
    for (const Case& c : cases) EXPECT_EQ(AIAssembly::resolveAgainstFile("/p/q/a.asmxml", c.text), c.resolved) << c.text;

    // A board's own absolute board file stays; without a project it has none.
    AIAssembly::Assembly a;
    AIAssembly::BoardEntry board{"B1", "", "sub/s.prjxml", "", "", "/boards/s.pcbxml", ""};
    EXPECT_EQ(AIAssembly::boardPcbFile("/p/q/a.asmxml", a, board), "/boards/s.pcbxml");
    board.project.clear();
    EXPECT_EQ(AIAssembly::boardPcbFile("/p/q/a.asmxml", a, board), "");
    EXPECT_EQ(AIAssembly::makeRelative("a.asmxml", "/p/q/b.prjxml"), "/p/q/b.prjxml");  // no folder to be relative to
}

} // namespace
