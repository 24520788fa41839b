#include <gtest/gtest.h>

#include "app/ui/CommandLine.hpp"

using namespace AppCommandLine;
using Args = std::vector<std::string>;

TEST(CommandLine, SelfTestSwitchIsTheFirstOneFoundAnywhere) {
    struct Case {
        Args args;
        SelfTest expected;
    };
    const Case cases[] = {
        {{}, SelfTest::None},
        {{"--check-pdf-tools", "--check-simulator"}, SelfTest::PdfTools},
        {{"--check-simulator", "--check-pdf-tools"}, SelfTest::Simulator},
        {{"--project", "a.prjxml", "--check-simulator"}, SelfTest::Simulator},
        {{"--CHECK-PDF-TOOLS"}, SelfTest::None},
        {{"board.pcbxml"}, SelfTest::None},
    };
    for (const Case& c : cases) EXPECT_EQ(findSelfTest(c.args), c.expected) << testing::PrintToString(c.args);
}

TEST(CommandLine, PreScanAndMainScanTable) {
    struct Case {
        Args args;
        bool skipRestore;
        std::string project;
        std::string pcb;
        bool sheets;
    };
    const Case cases[] = {
        {{}, false, "", "", false},
        // A switch whose value is missing is ignored, yet the pre-scan saw it.
        {{"--project"}, true, "", "", false},
        {{"--pcb"}, true, "", "", false},
        {{"--project", "a.prjxml"}, true, "a.prjxml", "", false},
        {{"--pcb", "/x/board.pcbxml", "--open-sheets"}, true, "", "/x/board.pcbxml", true},
        // The last of two positional projects wins.
        {{"first.prjxml", "second.prjxml"}, true, "second.prjxml", "", false},
        // ".prjxml" alone is not longer than seven characters.
        {{".prjxml"}, false, "", "", false},
        {{"a.prjxml"}, true, "a.prjxml", "", false},
        {{"--test-project", "demo.prjxml"}, true, "", "", false},
        {{"--test-project"}, false, "", "", false},
        {{"--verbose", "x.txt", "--open-sheets"}, false, "", "", true},
        {{"--project", "--pcb"}, true, "--pcb", "", false},
        {{"--pcb", "one.pcbxml", "two.pcbxml"}, true, "", "two.pcbxml", false},
        {{"--some.prjxml"}, false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(namesProjectOrBoard(c.args), c.skipRestore);
        const StartupOptions o = parseStartupOptions(c.args);
        EXPECT_EQ(o.projectPath, c.project);
        EXPECT_EQ(o.pcbPath, c.pcb);
        EXPECT_EQ(o.openSheets, c.sheets);
    }
}
