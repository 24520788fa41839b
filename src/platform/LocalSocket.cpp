#include "platform/LocalSocket.hpp"

#include "platform/AppPaths.hpp"
#include "platform/ErrnoText.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Milliseconds left before the deadline for poll (-1: none).
int pollWait(const std::optional<Clock::time_point>& deadline) {
    if (!deadline) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

std::optional<Clock::time_point> deadlineAfter(std::chrono::milliseconds timeout) {
    if (timeout.count() < 0) return std::nullopt;
    return Clock::now() + timeout;
}

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address, std::string& error) {
    const std::string& text = path.native();
    address = {};
    address.sun_family = AF_UNIX;
    if (text.empty() || text.size() >= sizeof address.sun_path) {
        error = "the socket path \"" + text + "\" is " +
                (text.empty() ? std::string("empty")
                              : "too long (" + std::to_string(text.size()) + " bytes, at most " +
                                    std::to_string(sizeof address.sun_path - 1) + ")");
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool peerIsThisUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
}

} // namespace

// ---- LocalStream ----

LocalStream::~LocalStream() { close(); }

LocalStream::LocalStream(LocalStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

LocalStream& LocalStream::operator=(LocalStream&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        pending_ = std::move(other.pending_);
    }
    return *this;
}

LineStatus LocalStream::readLine(std::string& line, std::size_t maxLength, std::chrono::milliseconds timeout) {
    line.clear();
    if (fd_ < 0) return LineStatus::Closed;
    auto deadline = deadlineAfter(timeout);
    std::size_t searched = 0;
    for (;;) {
        std::size_t newline = pending_.find('\n', searched);
        if (newline != std::string::npos) {
            std::size_t length = newline;
            if (length > 0 && pending_[length - 1] == '\r') --length;
            if (length > maxLength) {
                pending_.clear();
                return LineStatus::TooLong;
            }
            line.assign(pending_, 0, length);
            pending_.erase(0, newline + 1);
            return LineStatus::Line;
        }
        searched = pending_.size();
        if (pending_.size() > maxLength + 1) {  // +1 leaves room for a '\r'
            pending_.clear();
            return LineStatus::TooLong;
        }

        pollfd p{fd_, POLLIN, 0};
        int ready = ::poll(&p, 1, pollWait(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return LineStatus::Error;
        }
        if (ready == 0) return LineStatus::TimedOut;
        char buffer[65536];
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            pending_.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            if (pending_.empty()) return LineStatus::Closed;
            pending_ += '\n';  // the peer's last line, unterminated
        } else if (errno != EINTR && errno != EAGAIN) {
            return errno == ECONNRESET ? LineStatus::Closed : LineStatus::Error;
        }
    }
}

bool LocalStream::writeAll(std::string_view data) {
    while (!data.empty()) {
        if (fd_ < 0) return false;
        ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool LocalStream::writeLine(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line += '\n';
    return writeAll(line);
}

void LocalStream::shutdown() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void LocalStream::close() {
    closeFd(fd_);
    pending_.clear();
}

// ---- LocalServer ----

LocalServer::~LocalServer() { close(); }

LocalServer::LocalServer(LocalServer&& other) noexcept
    : listenFd_(std::exchange(other.listenFd_, -1)),
      wakeFd_(std::exchange(other.wakeFd_, -1)),
      path_(std::move(other.path_)),
      device_(other.device_),
      inode_(other.inode_) {
    other.path_.clear();
}

LocalServer& LocalServer::operator=(LocalServer&& other) noexcept {
    if (this != &other) {
        close();
        listenFd_ = std::exchange(other.listenFd_, -1);
        wakeFd_ = std::exchange(other.wakeFd_, -1);
        path_ = std::move(other.path_);
        other.path_.clear();
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

ListenResult LocalServer::listen(const std::filesystem::path& socketPath, int backlog) {
    ListenResult result;
    auto refuse = [&](const std::string& why) {
        result.message = "could not listen on " + socketPath.string() + ": " + why;
        std::cerr << "[platform] " << result.message << "\n";
        return std::move(result);
    };

    sockaddr_un address{};
    std::string error;
    if (!fillAddress(socketPath, address, error)) return refuse(error);
    std::filesystem::path folder = socketPath.parent_path();
    FolderResult privateFolder = checkPrivateFolder(folder.empty() ? std::filesystem::path(".") : folder);
    if (!privateFolder.ok) return refuse(privateFolder.message);

    struct stat st {};
    if (::lstat(socketPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return refuse("a file that is not a socket is in the way");
        ConnectResult probe = connectLocal(socketPath);
        if (probe.ok || probe.errorCode == EAGAIN) return refuse("another program is already listening there");
        if (probe.errorCode != ECONNREFUSED) return refuse(probe.message);
        if (::unlink(socketPath.c_str()) != 0 && errno != ENOENT)
            return refuse("could not remove the old socket file: " + errnoText(errno));
    }

    LocalServer server;
    server.listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server.listenFd_ < 0) return refuse(errnoText(errno));
    if (::bind(server.listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return refuse(errnoText(errno));
    server.path_ = socketPath;
    ::chmod(socketPath.c_str(), 0600);
    if (::lstat(socketPath.c_str(), &st) == 0) {
        server.device_ = st.st_dev;
        server.inode_ = st.st_ino;
    }
    if (::listen(server.listenFd_, backlog) != 0) return refuse(errnoText(errno));
    server.wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (server.wakeFd_ < 0) return refuse(errnoText(errno));
    result.ok = true;
    result.server = std::move(server);
    return result;
}

AcceptResult LocalServer::accept(std::chrono::milliseconds timeout) {
    AcceptResult result;
    if (listenFd_ < 0) {
        result.status = AcceptStatus::Stopped;
        return result;
    }
    auto deadline = deadlineAfter(timeout);
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int ready = ::poll(fds, 2, pollWait(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            result.message = "could not wait for a client: " + errnoText(errno);
            return result;
        }
        if (fds[1].revents) {
            result.status = AcceptStatus::Stopped;
            return result;
        }
        if (ready == 0) {
            result.status = AcceptStatus::TimedOut;
            return result;
        }
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
            result.message = "could not accept a client: " + errnoText(errno);
            return result;
        }
        if (!peerIsThisUser(fd)) {
            std::cerr << "[platform] refused a client of another user on " << path_.string() << "\n";
            ::close(fd);
            continue;
        }
        result.status = AcceptStatus::Accepted;
        result.stream = LocalStream(fd);
        return result;
    }
}

void LocalServer::stop() {
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
    }
}

void LocalServer::close() {
    if (listenFd_ >= 0 && !path_.empty()) {
        // Remove the file only if it is still the one we bound; a newer
        // server may have taken the path over.
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
            ::unlink(path_.c_str());
    }
    closeFd(listenFd_);
    closeFd(wakeFd_);
    path_.clear();
}

// ---- client ----

ConnectResult connectLocal(const std::filesystem::path& socketPath) {
    ConnectResult result;
    auto fail = [&](int err, const std::string& why) {
        result.errorCode = err;
        result.message = "could not connect to " + socketPath.string() + ": " + why;
        return std::move(result);
    };
    sockaddr_un address{};
    std::string error;
    if (!fillAddress(socketPath, address, error)) return fail(ENAMETOOLONG, error);

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail(errno, errnoText(errno));
    LocalStream stream(fd);
    // Non-blocking so a server with a full queue gives EAGAIN at once.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        int err = errno;
        return fail(err, err == EAGAIN ? "the server is busy" : errnoText(err));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!peerIsThisUser(fd)) return fail(EPERM, "the server runs as another user");
    result.ok = true;
    result.stream = std::move(stream);
    return result;
}

} // namespace platform
