// The built program, started as a child process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Process.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(DV_BIN_DIR) / "Dravolent";

platform::ProcessResult runProgram(const std::vector<std::string>& args,
                                   std::vector<std::pair<std::string, std::string>> env) {
    std::vector<std::string> argv{kProgram.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::ProcessOptions options;
    options.extraEnv = std::move(env);
    options.timeout = std::chrono::seconds(60);
    return platform::runProcess(argv, options);
}

} // namespace

TEST(Program, FailedInitialisationEndsWithStatusMinusOneAndNoDialog) {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "build the Dravolent target first";
    dvtest::TempDir dir;
    // No display: GLFW cannot start.
    const auto r = runProgram({"--project", "x.prjxml"}, {{"DISPLAY", ""},
                                                          {"WAYLAND_DISPLAY", ""},
                                                          {"DV_NO_STARTUP_DIALOG", ""},
                                                          {"DV_KEEP_STDERR", "1"},
                                                          {"XDG_DATA_HOME", (dir / "data").string()}});
    ASSERT_TRUE(r.started) << r.errorMessage;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.stderrText.find("[FATAL] GUIManager::init() failed: GLFW init failed"), std::string::npos)
        << r.stderrText;
    // Silenced standard output: nothing reaches it.
    EXPECT_EQ(r.stdoutText, "");
}

TEST(Program, StartupFailureReachesTheTerminalThoughStandardErrorIsSilenced) {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "build the Dravolent target first";
    dvtest::TempDir dir;
    // No display and no DV_KEEP_STDERR: the program points its standard
    // error at the null device, yet the reason it could not start reaches
    // the standard error it was started with, once.
    const auto r = runProgram({}, {{"DISPLAY", ""},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"DV_NO_STARTUP_DIALOG", "1"},
                                   {"XDG_DATA_HOME", (dir / "data").string()},
                                   {"XDG_CONFIG_HOME", (dir / "config").string()}});
    ASSERT_TRUE(r.started) << r.errorMessage;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 255);
    const std::string& err = r.stderrText;
    const std::size_t title = err.find("Dravolent EDA could not start.");
    ASSERT_NE(title, std::string::npos) << err;
    EXPECT_EQ(err.find("Dravolent EDA could not start.", title + 1), std::string::npos) << err;
    EXPECT_NE(err.find("Details: GLFW init failed\n"), std::string::npos) << err;
    // The program's own diagnostic lines stay silenced.
    EXPECT_EQ(err.find("[FATAL]"), std::string::npos) << err;
    EXPECT_EQ(r.stdoutText, "");
}

TEST(Program, PdfToolsSelfCheckAnswersOnTheRealStandardOutput) {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "build the Dravolent target first";
    const auto r = runProgram({"--open-sheets", "--check-pdf-tools", "--check-simulator"}, {});
    ASSERT_TRUE(r.started) << r.errorMessage;
    EXPECT_FALSE(r.timedOut);
    // Only the first self-test switch runs; it reports PASSED or FAILED.
    const bool passed = r.stdoutText.find("PASSED: ") != std::string::npos;
    const bool failed = r.stdoutText.find("FAILED: ") != std::string::npos;
    EXPECT_TRUE(passed != failed) << r.stdoutText;
    EXPECT_EQ(r.exitCode, passed ? 0 : 1) << r.stdoutText;
    EXPECT_EQ(r.stdoutText.find("ngspice: "), std::string::npos);
}

TEST(Program, ScriptedRunOpensTheNamedProjectAndEndsWithStatusZero) {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "build the Dravolent target first";
    if (!std::getenv("DISPLAY")) DV_NO_DISPLAY("needs a display (run under Xvfb)");
    dvtest::TempDir dir;
    const fs::path blinky = fs::path(DV_SOURCE_DIR) / "examples" / "Blinky";
    const std::string project = (blinky / "Blinky.prjxml").string();
    const std::string board = (blinky / "Blinky.pcbxml").string();
    // Closing the display at exit unloads the GL driver, whose own
    // allocations would then count as leaks of an unknown module.
    const auto r = runProgram({project, "--open-sheets", "--pcb", board}, {{"ASAN_OPTIONS", "detect_leaks=0"},
                                          {"DV_KEEP_STDERR", "1"},
                                          {"DV_QUIT_AFTER_FRAMES", "5"},
                                          {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                          {"XDG_DATA_HOME", (dir / "data").string()},
                                          {"XDG_CONFIG_HOME", (dir / "config").string()},
                                          {"XDG_RUNTIME_DIR", (dir / "run").string()}});
    ASSERT_TRUE(r.started) << r.errorMessage;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("[PROJECT] opened " + project), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("[SHEETS] 1 of 1 open"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("[PCB] opened and active: " + board), std::string::npos) << r.stderrText;
    const bool mcpLine = r.stderrText.find("[MCP] listening on ") != std::string::npos ||
                         r.stderrText.find("[MCP] not available: ") != std::string::npos;
    EXPECT_TRUE(mcpLine) << r.stderrText;
    EXPECT_EQ(r.stdoutText, "");
}
