#include "platform/FileDialogs.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

extern char** environ;

namespace platform::dialogs {

namespace {

constexpr size_t kMaxOutput = 16u << 20;

std::string joinPatterns(const std::vector<std::string>& patterns) {
    std::string out;
    for (const auto& p : patterns) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

// zenity splits a filter at '|': keep the description free of it.
std::string filterText(const std::string& description, const std::vector<std::string>& patterns) {
    const std::string pats = joinPatterns(patterns);
    std::string label = description.empty() ? pats : description;
    for (char& c : label)
        if (c == '|') c = '/';
    return label + " | " + pats;
}

void addFilters(std::vector<std::string>& args, const std::vector<std::string>& patterns,
                const std::string& description) {
    if (joinPatterns(patterns).empty()) return;
    args.push_back("--file-filter=" + filterText(description, patterns));
    args.push_back("--file-filter=All files | *");
}

std::vector<std::string> baseArgs(const std::string& title, const std::string& defaultPath) {
    std::vector<std::string> args{"zenity", "--file-selection"};
    if (!title.empty()) args.push_back("--title=" + title);
    if (!defaultPath.empty()) args.push_back("--filename=" + defaultPath);
    return args;
}

std::optional<std::string> findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir.front() != '/') continue;  // never the working folder
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

struct RunResult {
    bool started = false;
    int exitCode = -1;
    std::string out;
    std::string error;
};

// Runs the program with the argument vector (no shell), its standard output
// collected, standard input and error on the null device.
RunResult run(const std::string& program, const std::vector<std::string>& args) {
    RunResult r;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        r.error = std::string("could not create a pipe: ") + std::strerror(errno);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        r.error = "could not start " + program + ": " + std::strerror(rc);
        return r;
    }
    r.started = true;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (r.out.size() < kMaxOutput) r.out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

DialogResult runZenity(const std::vector<std::string>& args, bool multiple) {
    DialogResult result;
    if (!nativeDialogsAvailable()) {
        result.status = DialogStatus::NoNativeDialog;
        result.message = "no native file dialog is available";
        return result;
    }
    const std::optional<std::string> zenity = findOnPath("zenity");
    if (!zenity) {
        result.status = DialogStatus::NoNativeDialog;
        result.message = "zenity was not found";
        return result;
    }
    RunResult proc = run(*zenity, args);
    if (!proc.started) {
        result.status = DialogStatus::Failed;
        result.message = proc.error;
        return result;
    }
    return parseZenityOutput(proc.exitCode, proc.out, multiple);
}

// A folder given as the start must end in '/' for zenity to open inside it.
std::string startPath(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path + "/";
    return path;
}

} // namespace

std::string DialogResult::joined(char separator) const {
    std::string out;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i) out += separator;
        out += paths[i];
    }
    return out;
}

std::vector<std::string> zenityOpenFileArgs(const OpenFileRequest& request) {
    std::vector<std::string> args = baseArgs(request.title, request.defaultPath);
    if (request.allowMultiple) {
        args.push_back("--multiple");
        args.push_back(std::string("--separator=") + kMultipleSeparator);
    }
    addFilters(args, request.patterns, request.filterDescription);
    return args;
}

std::vector<std::string> zenitySaveFileArgs(const SaveFileRequest& request) {
    std::vector<std::string> args = baseArgs(request.title, request.defaultPath);
    args.push_back("--save");
    if (request.confirmOverwrite) args.push_back("--confirm-overwrite");
    addFilters(args, request.patterns, request.filterDescription);
    return args;
}

std::vector<std::string> zenitySelectFolderArgs(const FolderRequest& request) {
    std::vector<std::string> args = baseArgs(request.title, request.defaultPath);
    args.push_back("--directory");
    return args;
}

DialogResult parseZenityOutput(int exitCode, const std::string& stdoutText, bool multiple) {
    DialogResult result;
    if (exitCode == 1) {
        result.status = DialogStatus::Cancelled;
        return result;
    }
    if (exitCode != 0) {
        result.status = DialogStatus::Failed;
        result.message = "the file dialog failed (zenity exit status " + std::to_string(exitCode) + ")";
        return result;
    }
    std::string text = stdoutText;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (multiple) {
        const std::string sep = kMultipleSeparator;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(sep, start);
            if (end == std::string::npos) end = text.size();
            if (end > start) result.paths.push_back(text.substr(start, end - start));
            start = end + sep.size();
        }
    } else if (!text.empty()) {
        result.paths.push_back(text);
    }
    result.status = result.paths.empty() ? DialogStatus::Cancelled : DialogStatus::Chosen;
    return result;
}

bool nativeDialogsAvailable() {
    const char* off = std::getenv("DV_NO_NATIVE_DIALOGS");
    if (off && *off) return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(w && *w)) return false;
    return findOnPath("zenity").has_value();
}

DialogResult openFile(const OpenFileRequest& request) {
    OpenFileRequest r = request;
    r.defaultPath = startPath(r.defaultPath);
    return runZenity(zenityOpenFileArgs(r), r.allowMultiple);
}

DialogResult saveFile(const SaveFileRequest& request) {
    SaveFileRequest r = request;
    r.defaultPath = startPath(r.defaultPath);
    return runZenity(zenitySaveFileArgs(r), false);
}

DialogResult selectFolder(const FolderRequest& request) {
    FolderRequest r = request;
    r.defaultPath = startPath(r.defaultPath);
    return runZenity(zenitySelectFolderArgs(r), false);
}

} // namespace platform::dialogs
