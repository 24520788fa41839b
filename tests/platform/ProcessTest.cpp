#include "platform/Process.hpp"

#include "PlatformTestHelpers.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::ProcessOptions;
using platform::runProcess;

namespace {

struct RunCase {
    const char* name;
    std::vector<std::string> argv;
    std::optional<std::string> input;
    int exitCode;
    std::string out;
    std::string err;
};

class RunCases : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunCases, ExitCodeAndOutputs) {
    const RunCase& c = GetParam();
    ProcessOptions options;
    options.stdinText = c.input;
    auto r = runProcess(c.argv, options);
    ASSERT_TRUE(r.started) << r.errorMessage;
    EXPECT_FALSE(r.signaled);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.stdoutText, c.out);
    EXPECT_EQ(r.stderrText, c.err);
    EXPECT_EQ(r.succeeded(), c.exitCode == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Process, RunCases,
    ::testing::Values(
        RunCase{"EchoByPath", {"/bin/echo", "hello", "world"}, {}, 0, "hello world\n", ""},
        // Looked up on PATH; shell syntax in arguments stays literal text.
        RunCase{"NoShell", {"echo", "a b", "$HOME", ";", "|", "`id`"}, {}, 0, "a b $HOME ; | `id`\n", ""},
        RunCase{"ExitCode", {"/bin/sh", "-c", "exit 3"}, {}, 3, "", ""},
        RunCase{"SeparateStreams", {"/bin/sh", "-c", "echo out; echo err >&2"}, {}, 0, "out\n", "err\n"},
        RunCase{"StdinFed", {"cat"}, std::string("line1\nline2"), 0, "line1\nline2", ""},
        RunCase{"EmptyStdin", {"cat"}, std::string(), 0, "", ""},
        RunCase{"NoStdinReadsNullDevice", {"cat"}, std::nullopt, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Process, LargeOutputOnBothStreamsAndLargeInputDoNotDeadlock) {
    auto r = runProcess({"/bin/sh", "-c", "head -c 1000000 /dev/zero; head -c 700000 /dev/zero >&2"});
    ASSERT_TRUE(r.succeeded()) << r.errorMessage;
    EXPECT_EQ(r.stdoutText.size(), 1000000u);
    EXPECT_EQ(r.stderrText.size(), 700000u);

    // cat echoes while we are still writing: both directions must flow at once.
    std::string input;
    for (int i = 0; i < 200000; ++i) input += std::to_string(i) + "\n";
    ProcessOptions options;
    options.stdinText = input;
    auto echoed = runProcess({"cat"}, options);
    ASSERT_TRUE(echoed.succeeded());
    EXPECT_EQ(echoed.stdoutText, input);
}

TEST(Process, ChildThatStopsReadingEarlyDoesNotHurtTheCaller) {
    ProcessOptions options;
    options.stdinText = std::string(4 * 1024 * 1024, 'x');
    auto r = runProcess({"/bin/sh", "-c", "head -c 10 >/dev/null; exit 4"}, options);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 4);
}

TEST(Process, TimeOutTerminatesTheChild) {
    ProcessOptions options;
    options.timeout = 200ms;
    auto r = runProcess({"sleep", "30"}, options);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_TRUE(r.signaled);
    EXPECT_EQ(r.termSignal, SIGTERM);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_FALSE(r.succeeded());
}

TEST(Process, TimeOutKillsAChildThatIgnoresTerm) {
    ProcessOptions options;
    options.timeout = 200ms;
    options.killGrace = 200ms;
    // The shell and its sleeping child both ignore SIGTERM.
    auto r = runProcess({"/bin/sh", "-c", "trap '' TERM; echo ready; sleep 30; echo never"}, options);
    EXPECT_TRUE(r.timedOut);
    EXPECT_TRUE(r.signaled);
    EXPECT_EQ(r.termSignal, SIGKILL);
    EXPECT_EQ(r.stdoutText, "ready\n");
}

TEST(Process, ReturnsWhenTheChildEndsEvenIfADescendantHoldsItsOutput) {
    // The background sleep keeps stdout open long after the shell has gone.
    auto r = runProcess({"/bin/sh", "-c", "sleep 30 & echo $!"});
    ASSERT_TRUE(r.succeeded());
    pid_t descendant = std::stoi(r.stdoutText);
    ASSERT_GT(descendant, 1);
    ::kill(descendant, SIGKILL);
}

TEST(Process, WorkingFolderAndEnvironment) {
    dvtest::TempDir dir;
    platformtest::ScopedEnv old("DV_TEST_REPLACED", std::string("old"));
    ProcessOptions options;
    options.workingDir = dir.path();
    options.extraEnv = {{"DV_TEST_VALUE", "x y;$z"}, {"DV_TEST_REPLACED", "new"}};
    auto r = runProcess({"/bin/sh", "-c", "pwd -P; printf '%s\\n' \"$DV_TEST_VALUE\"; env | grep -c '^DV_TEST_REPLACED=new$'"},
                        options);
    ASSERT_TRUE(r.succeeded()) << r.errorMessage << r.stderrText;
    EXPECT_EQ(r.stdoutText, std::filesystem::canonical(dir.path()).string() + "\nx y;$z\n1\n");
}

TEST(Process, OutputBeyondTheLimitIsDroppedAndFlagged) {
    ProcessOptions options;
    options.outputLimit = 10;
    auto r = runProcess({"/bin/sh", "-c", "head -c 5000 /dev/zero"}, options);
    ASSERT_TRUE(r.succeeded());
    EXPECT_EQ(r.stdoutText.size(), 10u);
    EXPECT_TRUE(r.outputTruncated);
}

TEST(Process, UncapturedStreamsAreLeftToTheCaller) {
    ProcessOptions options;
    options.captureStdout = false;
    options.captureStderr = true;
    testing::internal::CaptureStdout();
    auto r = runProcess({"/bin/sh", "-c", "echo visible; echo captured >&2"}, options);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.stdoutText, "");
    EXPECT_EQ(r.stderrText, "captured\n");
}

TEST(Process, ChildStartsWithDefaultSignalsAndNoInheritedDescriptors) {
    // A parent that ignores SIGPIPE must not hand that on.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    auto piped = runProcess({"/bin/sh", "-c", "kill -PIPE $$; exit 0"});
    auto fds = runProcess({"/bin/sh", "-c", "ls /proc/$$/fd"});
    ::close(leaked);
    ::sigaction(SIGPIPE, &previous, nullptr);

    EXPECT_TRUE(piped.signaled);
    EXPECT_EQ(piped.termSignal, SIGPIPE);
    ASSERT_TRUE(fds.succeeded());
    EXPECT_EQ(fds.stdoutText.find("\n" + std::to_string(leaked) + "\n"), std::string::npos) << fds.stdoutText;
}

struct StartFailure {
    const char* name;
    std::vector<std::string> argv;
    std::string workingDir;
    std::vector<std::pair<std::string, std::string>> env;
    std::string messagePart;
};

class StartFailures : public ::testing::TestWithParam<StartFailure> {};

TEST_P(StartFailures, NotStartedWithAReason) {
    const StartFailure& c = GetParam();
    ProcessOptions options;
    options.workingDir = c.workingDir;
    options.extraEnv = c.env;
    auto r = runProcess(c.argv, options);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.succeeded());
    EXPECT_NE(r.errorMessage.find(c.messagePart), std::string::npos) << r.errorMessage;
}

INSTANTIATE_TEST_SUITE_P(
    Process, StartFailures,
    ::testing::Values(
        StartFailure{"Empty", {}, "", {}, "no program"},
        StartFailure{"NotOnPath", {"dv-no-such-program-7"}, "", {}, "not found on PATH"},
        StartFailure{"NotAFile", {"/no/such/dir/prog"}, "", {}, "not an executable"},
        StartFailure{"NotExecutable", {"/etc/passwd"}, "", {}, "not an executable"},
        StartFailure{"MissingFolder", {"/bin/echo"}, "/no/such/folder/dv", {}, "/no/such/folder/dv"},
        StartFailure{"BadEnvName", {"/bin/echo"}, "", {{"A=B", "1"}}, "invalid environment variable"},
        StartFailure{"NulInArgument", {"/bin/echo", std::string("a\0b", 3)}, "", {}, "NUL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Process, DetachedChildRunsOnItsOwn) {
    dvtest::TempDir dir;
    platformtest::writeArgumentRecorder(dir / "recorder", dir / "log");
    auto started = platform::startDetached({(dir / "recorder").string(), "one arg", "--two"}, dir.path());
    ASSERT_TRUE(started.ok) << started.message;
    ASSERT_TRUE(platformtest::waitForFile(dir / "log"));
    EXPECT_EQ(dvtest::readFile(dir / "log"), "one arg\n--two\n");

    auto missing = platform::startDetached({"dv-no-such-program-7"});
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("dv-no-such-program-7"), std::string::npos);
}

TEST(Process, FindExecutableSearchesExtraFoldersFirstThenPath) {
    dvtest::TempDir dir;
    std::filesystem::create_directories(dir / "first");
    std::filesystem::create_directories(dir / "plain");
    std::filesystem::create_directories(dir / "folder" / "sh");  // a folder is no program
    platformtest::writeScript(dir / "first" / "sh", "exit 0\n");
    dvtest::writeFile(dir / "plain" / "sh", "not executable");
    auto pathSh = platform::findExecutable("sh");
    ASSERT_TRUE(pathSh);
    EXPECT_TRUE(pathSh->is_absolute());

    EXPECT_EQ(platform::findExecutable("sh", {dir / "first"}), dir / "first" / "sh");
    EXPECT_EQ(platform::findExecutable("sh", {dir / "plain", dir / "folder"}), pathSh);
    EXPECT_EQ(platform::findExecutable("/bin/sh"), std::filesystem::path("/bin/sh"));
    EXPECT_FALSE(platform::findExecutable("/no/such/sh"));
    EXPECT_FALSE(platform::findExecutable(""));
    EXPECT_FALSE(platform::findExecutable("dv-no-such-program-7", {dir / "first"}));
}

TEST(Process, FindExecutableSkipsRelativeAndEmptyPathEntries) {
    dvtest::TempDir dir;
    platformtest::writeScript(dir / "dvtool", "exit 0\n");
    // Relative entries would depend on the working folder; they are not searched.
    auto relative = std::filesystem::relative(dir.path(), std::filesystem::current_path());
    platformtest::ScopedEnv path("PATH", "::" + relative.string() + ":" + "/usr/bin");
    EXPECT_FALSE(platform::findExecutable("dvtool"));
    platformtest::ScopedEnv path2("PATH", "/usr/bin:" + dir.path().string());
    EXPECT_EQ(platform::findExecutable("dvtool"), dir / "dvtool");
}

} // namespace
