#pragma once
// Local stream sockets (AF_UNIX) carrying newline-delimited messages between
// programs of the same user, as the MCP server and its relay do.
//
// The server's socket file must lie in a folder that is a real folder owned
// by this user and closed to group and others (see ensurePrivateFolder); the
// file system then keeps other users out. Both ends also check that the peer
// runs as this user.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class LineStatus { Line, Closed, TooLong, TimedOut, Error };

// One connected socket; closed when the object goes.
class LocalStream {
public:
    LocalStream() = default;
    explicit LocalStream(int fd) : fd_(fd) {}
    ~LocalStream();
    LocalStream(const LocalStream&) = delete;
    LocalStream& operator=(const LocalStream&) = delete;
    LocalStream(LocalStream&& other) noexcept;
    LocalStream& operator=(LocalStream&& other) noexcept;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Reads the next line into `line`, without its '\n' (and a '\r' before
    // it). A last line the peer ends without '\n' still comes back as a
    // line; after it, Closed. A line longer than maxLength gives TooLong and
    // the stream should then be closed. A negative timeout waits for ever.
    LineStatus readLine(std::string& line, std::size_t maxLength,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

    // Writes every byte (never raising SIGPIPE); false when the peer is gone.
    bool writeAll(std::string_view data);
    // The text followed by '\n'.
    bool writeLine(std::string_view text);

    // Ends both directions; another thread blocked in readLine wakes with Closed.
    void shutdown();
    void close();

private:
    int fd_ = -1;
    std::string pending_;  // bytes received past the last line handed out
};

enum class AcceptStatus { Accepted, TimedOut, Stopped, Error };

struct AcceptResult {
    AcceptStatus status = AcceptStatus::Error;
    LocalStream stream;
    std::string message;
};

struct ListenResult;

class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    LocalServer(LocalServer&& other) noexcept;
    LocalServer& operator=(LocalServer&& other) noexcept;

    // Listens on socketPath. Refuses when the folder is not private, when the
    // path is too long for a socket, when a file that is not a socket is in
    // the way, or when another server answers there. A socket file left by a
    // server that has gone is removed first.
    static ListenResult listen(const std::filesystem::path& socketPath, int backlog = 8);

    bool isListening() const { return listenFd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    // Waits for the next client of this user. A negative timeout waits for ever.
    AcceptResult accept(std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

    // Makes a waiting accept (on any thread) and every later one return
    // Stopped. Safe to call from another thread.
    void stop();

    // Stops listening and removes the socket file if it is still ours.
    void close();

private:
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::filesystem::path path_;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

struct ListenResult {
    bool ok = false;
    LocalServer server;
    std::string message;
};

struct ConnectResult {
    bool ok = false;
    LocalStream stream;
    std::string message;
    // errno of the failure (ENOENT: no socket file, ECONNREFUSED: nobody
    // listening, EAGAIN: the server is busy); 0 otherwise.
    int errorCode = 0;
};

ConnectResult connectLocal(const std::filesystem::path& socketPath);

} // namespace platform
