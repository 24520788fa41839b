#include "platform/Process.hpp"

#include "platform/ErrnoText.hpp"
#include "platform/NullDevice.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Owns one file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

bool makePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

void setNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The argument or environment vector as the C calls want it.
class CStringVector {
public:
    explicit CStringVector(const std::vector<std::string>& items) {
        for (const auto& s : items) pointers_.push_back(const_cast<char*>(s.c_str()));
        pointers_.push_back(nullptr);
    }
    char* const* data() { return pointers_.data(); }

private:
    std::vector<char*> pointers_;
};

bool holdsNul(const std::string& s) { return s.find('\0') != std::string::npos; }

std::string checkArguments(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return "no program was given";
    for (const auto& a : argv)
        if (holdsNul(a)) return "an argument of " + argv[0] + " holds a NUL character";
    return {};
}

// The caller's environment with the extra variables put over it.
std::vector<std::string> buildEnvironment(const std::vector<std::pair<std::string, std::string>>& extra,
                                          std::string& error) {
    for (const auto& [name, value] : extra) {
        if (name.empty() || name.find('=') != std::string::npos || holdsNul(name) || holdsNul(value)) {
            error = "invalid environment variable name \"" + name + "\"";
            return {};
        }
    }
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = std::any_of(extra.begin(), extra.end(), [&](const auto& kv) { return kv.first == name; });
        if (!replaced) env.push_back(std::move(entry));
    }
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

// Resolves the program to a path; empty with a message when it is not found.
std::string resolveProgram(const std::string& name, std::string& error) {
    auto found = findExecutable(name);
    if (!found) {
        error = "could not start " + name + ": " +
                (name.find('/') == std::string::npos ? "the program was not found on PATH"
                                                     : "not an executable file");
        return {};
    }
    return found->string();
}

// Spawn attributes shared by every child: default handling of the signals
// a parent may ignore, an empty signal mask, and a group or session of its own.
class SpawnAttributes {
public:
    explicit SpawnAttributes(bool newSession) {
        posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM, SIGTTIN,
                        SIGTTOU, SIGTSTP})
            sigaddset(&defaults, sig);
        posix_spawnattr_setsigdefault(&attr_, &defaults);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (newSession) {
            flags |= POSIX_SPAWN_SETSID;
        } else {
            flags |= POSIX_SPAWN_SETPGROUP;
            posix_spawnattr_setpgroup(&attr_, 0);
        }
        posix_spawnattr_setflags(&attr_, flags);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Reads what is there now (a bounded amount, so a child that writes without
// pause cannot keep us from watching the clock); false once the stream has
// ended or failed.
bool readAvailable(int fd, std::string& out, std::size_t limit, bool& truncated) {
    char buffer[65536];
    for (int round = 0; round < 64; ++round) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            std::size_t room = out.size() < limit ? limit - out.size() : 0;
            std::size_t keep = std::min<std::size_t>(room, static_cast<std::size_t>(n));
            out.append(buffer, keep);
            if (keep < static_cast<std::size_t>(n)) truncated = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    return true;
}

int millisecondsUntil(Clock::time_point when) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count() + 1;
    return static_cast<int>(std::clamp<long long>(left, 0, 24LL * 3600 * 1000));
}

int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
#else
    (void)pid;
    return -1;
#endif
}

void decodeStatus(int status, ProcessResult& result) {
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signaled = true;
        result.termSignal = WTERMSIG(status);
    }
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ProcessResult result;
    if (std::string bad = checkArguments(argv); !bad.empty()) {
        result.errorMessage = bad;
        return result;
    }
    std::string program = resolveProgram(argv[0], result.errorMessage);
    if (program.empty()) return result;
    if (program.front() != '/') program = std::filesystem::absolute(program).string();

    std::string envError;
    std::vector<std::string> env = buildEnvironment(options.extraEnv, envError);
    if (!envError.empty()) {
        result.errorMessage = "could not start " + argv[0] + ": " + envError;
        return result;
    }

    Fd outRead, outWrite, errRead, errWrite, inParent, inChild;
    if ((options.captureStdout && !makePipe(outRead, outWrite)) ||
        (options.captureStderr && !makePipe(errRead, errWrite))) {
        result.errorMessage = "could not start " + argv[0] + ": " + errnoText(errno);
        return result;
    }
    if (options.stdinText) {
        // A socket pair rather than a pipe: send() with MSG_NOSIGNAL lets a
        // child that stops reading early end our writing without SIGPIPE.
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            result.errorMessage = "could not start " + argv[0] + ": " + errnoText(errno);
            return result;
        }
        inParent.reset(pair[0]);
        inChild.reset(pair[1]);
        ::shutdown(inChild.get(), SHUT_WR);
    }

    FileActions actions;
    if (inChild.valid())
        posix_spawn_file_actions_adddup2(actions.get(), inChild.get(), 0);
    else
        posix_spawn_file_actions_addopen(actions.get(), 0, kNullDevice, O_RDONLY, 0);
    if (outWrite.valid()) posix_spawn_file_actions_adddup2(actions.get(), outWrite.get(), 1);
    if (errWrite.valid()) posix_spawn_file_actions_adddup2(actions.get(), errWrite.get(), 2);
    if (!options.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(actions.get(), options.workingDir.c_str());
    posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
    SpawnAttributes attributes(false);

    CStringVector childArgv(argv);
    CStringVector childEnv(env);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), childArgv.data(), childEnv.data());
    if (rc != 0) {
        result.errorMessage = "could not start " + argv[0];
        if (!options.workingDir.empty()) result.errorMessage += " in " + options.workingDir.string();
        result.errorMessage += ": " + errnoText(rc);
        std::cerr << "[platform] " << result.errorMessage << "\n";
        return result;
    }
    result.started = true;
    outWrite.reset();
    errWrite.reset();
    inChild.reset();
    for (const Fd* fd : {&outRead, &errRead, &inParent})
        if (fd->valid()) setNonBlocking(fd->get());
    Fd pidFd(openPidFd(pid));

    std::string_view pendingInput = options.stdinText ? std::string_view(*options.stdinText) : std::string_view();
    if (inParent.valid() && pendingInput.empty()) inParent.reset();

    std::optional<Clock::time_point> deadline;
    if (options.timeout.count() > 0) deadline = Clock::now() + options.timeout;
    std::optional<Clock::time_point> killAt;
    bool exited = false;
    int status = 0;

    while (!exited) {
        pollfd fds[4];
        int count = 0, outIndex = -1, errIndex = -1, inIndex = -1;
        if (outRead.valid()) { outIndex = count; fds[count++] = {outRead.get(), POLLIN, 0}; }
        if (errRead.valid()) { errIndex = count; fds[count++] = {errRead.get(), POLLIN, 0}; }
        if (inParent.valid()) { inIndex = count; fds[count++] = {inParent.get(), POLLOUT, 0}; }
        if (pidFd.valid()) fds[count++] = {pidFd.get(), POLLIN, 0};

        // Without a pid descriptor the child's end is noticed by looking now and then.
        int waitMs = pidFd.valid() ? -1 : 20;
        auto tighten = [&](Clock::time_point when) {
            int ms = millisecondsUntil(when);
            waitMs = waitMs < 0 ? ms : std::min(waitMs, ms);
        };
        if (deadline && !result.timedOut) tighten(*deadline);
        if (killAt) tighten(*killAt);

        int ready = ::poll(fds, static_cast<nfds_t>(count), waitMs);
        if (ready < 0 && errno != EINTR) {
            result.errorMessage = "could not wait for " + argv[0] + ": " + errnoText(errno);
            // Do not leave it running unwatched.
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        if (ready > 0) {
            if (outIndex >= 0 && fds[outIndex].revents &&
                !readAvailable(outRead.get(), result.stdoutText, options.outputLimit, result.outputTruncated))
                outRead.reset();
            if (errIndex >= 0 && fds[errIndex].revents &&
                !readAvailable(errRead.get(), result.stderrText, options.outputLimit, result.outputTruncated))
                errRead.reset();
            if (inIndex >= 0 && fds[inIndex].revents) {
                if (fds[inIndex].revents & (POLLERR | POLLHUP)) {
                    inParent.reset();
                } else {
                    ssize_t n = ::send(inParent.get(), pendingInput.data(), pendingInput.size(),
                                       MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n > 0) pendingInput.remove_prefix(static_cast<std::size_t>(n));
                    if ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || pendingInput.empty())
                        inParent.reset();  // closing gives the child end of file
                }
            }
        }

        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            exited = true;
        } else if (done < 0 && errno != EINTR) {
            result.errorMessage = "could not wait for " + argv[0] + ": " + errnoText(errno);
            break;
        }
        if (exited) break;

        auto now = Clock::now();
        if (deadline && !result.timedOut && now >= *deadline) {
            result.timedOut = true;
            ::kill(-pid, SIGTERM);
            killAt = now + options.killGrace;
        } else if (killAt && now >= *killAt) {
            ::kill(-pid, SIGKILL);
            killAt.reset();
        }
    }

    if (exited) {
        decodeStatus(status, result);
        // Take what the child left behind without waiting for descendants
        // that may still hold the pipes open.
        if (outRead.valid()) readAvailable(outRead.get(), result.stdoutText, options.outputLimit, result.outputTruncated);
        if (errRead.valid()) readAvailable(errRead.get(), result.stderrText, options.outputLimit, result.outputTruncated);
    }
    if (result.timedOut) ::kill(-pid, SIGKILL);  // descendants of a child that overran
    return result;
}

DetachedResult startDetached(const std::vector<std::string>& argv, const std::filesystem::path& workingDir) {
    DetachedResult result;
    if (std::string bad = checkArguments(argv); !bad.empty()) {
        result.message = bad;
        return result;
    }
    std::string program = resolveProgram(argv[0], result.message);
    if (program.empty()) return result;
    if (program.front() != '/') program = std::filesystem::absolute(program).string();

    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 0, kNullDevice, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 1, kNullDevice, O_WRONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 2, kNullDevice, O_WRONLY, 0);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), workingDir.c_str());
    posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
    SpawnAttributes attributes(true);

    CStringVector childArgv(argv);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), childArgv.data(), environ);
    if (rc != 0) {
        result.message = "could not start " + argv[0] + ": " + errnoText(rc);
        std::cerr << "[platform] " << result.message << "\n";
        return result;
    }
    // Reap the child whenever it ends so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    result.ok = true;
    result.message = "started " + argv[0];
    return result;
}

namespace {

bool isExecutableFile(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

std::string searchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    std::string fallback(::confstr(_CS_PATH, nullptr, 0), '\0');
    if (!fallback.empty()) {
        ::confstr(_CS_PATH, fallback.data(), fallback.size());
        fallback.pop_back();
    }
    return fallback.empty() ? "/bin:/usr/bin" : fallback;
}

} // namespace

std::optional<std::filesystem::path> findExecutable(const std::string& name,
                                                    const std::vector<std::filesystem::path>& extraFolders) {
    if (name.empty() || holdsNul(name)) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isExecutableFile(name)) return std::filesystem::path(name);
        return std::nullopt;
    }
    for (const auto& folder : extraFolders) {
        if (folder.empty()) continue;
        if (auto candidate = folder / name; isExecutableFile(candidate)) return candidate;
    }
    std::string path = searchPath();
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find(':', begin);
        if (end == std::string::npos) end = path.size();
        std::string folder = path.substr(begin, end - begin);
        begin = end + 1;
        if (folder.empty() || folder.front() != '/') continue;
        if (auto candidate = std::filesystem::path(folder) / name; isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

} // namespace platform
