#pragma once
// The main program's MCP endpoint: a local stream socket (AF_UNIX) in the
// user's private runtime folder. One client is served at a time, by a
// connection thread of its own with a host made for it; a second client gets
// one JSON-RPC error line and is disconnected. Only a peer running as this
// user is accepted.
#include "mcp/JsonRpc.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>

namespace platform {
class LocalStream;
}

namespace DvMcp {

class Host;

// Makes the host of one connection; given the server's stopping flag, which
// the host's waits watch.
using HostFactory = std::function<std::unique_ptr<Host>(std::shared_ptr<std::atomic<bool>> stopping)>;

// The line a second client receives before its socket is closed (122 bytes
// with the line feed).
extern const char* const kSecondClientLine;

// The socket path: "mcp.sock" in the private runtime folder
// ($XDG_RUNTIME_DIR/dravolent, else the data folder's "run"), which is made
// with mode 0700. Empty when no such folder can be made.
std::string socketPath();

class Server {
public:
    explicit Server(HostFactory factory, ServerOptions options = standardServerOptions());
    ~Server();  // stops first
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // A path to listen on in place of socketPath() (tests); before start.
    void setSocketPath(std::string path);

    // Listens and starts the accept thread; false with the reason.
    bool start(std::string& error);

    // Ends listening and the current connection, waits for the accept thread
    // and (for a bounded time) the connection thread, and removes the socket
    // file. A connection still busy in a tool call after that time is left to
    // finish on its own. Any number of calls.
    void stop();

    bool running() const;
    bool clientConnected() const;
    const std::string& boundPath() const;

    // How long stop waits for a busy connection.
    static constexpr int kStopWaitMs = 10000;
    void setStopWait(int milliseconds);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// A stream buffer over one connected socket: an 8192-byte get area and no put
// area, so everything written is sent at once. Does not own the socket.
class SocketBuf : public std::streambuf {
public:
    explicit SocketBuf(platform::LocalStream& stream);
    // Sends the whole range; false when the peer is gone.
    bool sendAll(const char* data, std::size_t size);

protected:
    int_type underflow() override;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;

private:
    platform::LocalStream& stream_;
    char buffer_[8192];
};

bool startListener(Server* server, std::string& error);

} // namespace DvMcp
