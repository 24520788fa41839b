#pragma once
// Starting child programs. Every child gets an argument vector that goes to
// the program unchanged: no shell ever reads it, so no argument can turn
// into a second command.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ProcessOptions {
    // Folder the child starts in; empty keeps the caller's.
    std::filesystem::path workingDir;
    // Variables added to (or replacing those of) the caller's environment.
    std::vector<std::pair<std::string, std::string>> extraEnv;
    // Collect the child's standard output / error into the result; when
    // false the child writes to the caller's own stream.
    bool captureStdout = true;
    bool captureStderr = true;
    // Text fed to the child's standard input, which then sees end of file.
    // Without it the child reads from the null device.
    std::optional<std::string> stdinText;
    // Longest run allowed; zero means no limit. When it passes the child's
    // process group gets SIGTERM, and SIGKILL after killGrace.
    std::chrono::milliseconds timeout{0};
    std::chrono::milliseconds killGrace{2000};
    // Most bytes kept per captured stream; the rest is read and dropped.
    std::size_t outputLimit = 64u * 1024u * 1024u;
};

struct ProcessResult {
    bool started = false;     // the program was found and began to run
    int exitCode = -1;        // its exit status; -1 when it did not exit normally
    bool signaled = false;    // it was ended by a signal
    int termSignal = 0;       // that signal
    bool timedOut = false;    // it ran past ProcessOptions::timeout and was killed
    bool outputTruncated = false;  // a captured stream passed outputLimit
    std::string stdoutText;
    std::string stderrText;
    std::string errorMessage; // why it could not start or be waited for

    // Started, ran to its end on its own and returned 0.
    bool succeeded() const { return started && !signaled && !timedOut && exitCode == 0; }
};

// Runs argv[0] (looked up on PATH when it holds no '/') with the arguments
// argv[1..] and waits for it. The child runs in a process group of its own
// with default signal handling and only descriptors 0, 1 and 2 open.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

struct DetachedResult {
    bool ok = false;
    std::string message;
};

// Starts argv[0] in a session of its own with its standard streams on the
// null device and does not wait for it (a background thread reaps it).
DetachedResult startDetached(const std::vector<std::string>& argv,
                             const std::filesystem::path& workingDir = {});

// The full path of an executable program. A name holding '/' is checked as
// it stands. Otherwise the extra folders are searched first, in order (for
// example the program's own folder), then each folder of PATH (the system's
// default path when PATH is unset). Empty and relative PATH entries are
// skipped, so the working folder is never searched by accident.
std::optional<std::filesystem::path> findExecutable(const std::string& name,
                                                    const std::vector<std::filesystem::path>& extraFolders = {});

} // namespace platform
