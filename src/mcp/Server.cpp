#include "mcp/Server.hpp"

#include "mcp/Approval.hpp"
#include "mcp/Host.hpp"
#include "platform/AppPaths.hpp"
#include "platform/LocalSocket.hpp"
#include "platform/LocalSocketBytes.hpp"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <istream>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>

namespace DvMcp {

const char* const kSecondClientLine =
    "{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32000,\"message\":\"another MCP client is already "
    "connected to this Dravolent\"}}\n";

std::string socketPath() {
    platform::FolderResult folder = platform::runtimeDir();
    if (!folder.ok) return {};
    return (folder.path / "mcp.sock").string();
}

// ---- SocketBuf ----

SocketBuf::SocketBuf(platform::LocalStream& stream) : stream_(stream) { setg(buffer_, buffer_, buffer_); }

bool SocketBuf::sendAll(const char* data, std::size_t size) {
    return stream_.writeAll(std::string_view(data, size));
}

SocketBuf::int_type SocketBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const platform::ReceiveResult r = platform::receiveSome(stream_, buffer_, sizeof buffer_);
    if (r.status != platform::ReceiveStatus::Data || r.size == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + r.size);
    return traits_type::to_int_type(*gptr());
}

SocketBuf::int_type SocketBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
    const char byte = traits_type::to_char_type(c);
    return sendAll(&byte, 1) ? c : traits_type::eof();
}

std::streamsize SocketBuf::xsputn(const char* data, std::streamsize count) {
    if (count <= 0) return 0;
    return sendAll(data, static_cast<std::size_t>(count)) ? count : 0;
}

// ---- Server ----

struct Server::State {
    HostFactory factory;
    ServerOptions options;
    std::string socketPath;
    std::shared_ptr<std::atomic<bool>> stopping = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> running{false};
    std::atomic<bool> clientConnected{false};
    int stopWaitMs = Server::kStopWaitMs;

    platform::LocalServer listener;
    std::thread acceptThread;
    std::thread connectionThread;

    // The socket of the client being served (stop shuts it down).
    std::mutex clientMutex;
    std::shared_ptr<platform::LocalStream> client;

    // Whether the connection thread has finished its work.
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool connectionDone = true;
};

namespace {

using StatePtr = std::shared_ptr<Server::State>;

void serveConnection(Server::State& state, std::shared_ptr<platform::LocalStream> stream) {
    std::unique_ptr<Host> host;
    try {
        host = state.factory(state.stopping);
        if (host) {
            SocketBuf buffer(*stream);
            std::istream in(&buffer);
            std::ostream out(&buffer);
            serve(*host, in, out, state.options);
        }
    } catch (...) {
        // The client's end is over either way; clean up below.
    }
    Approval::instance().reset();
    {
        std::lock_guard<std::mutex> guard(state.clientMutex);
        if (state.client == stream) state.client.reset();
    }
    stream.reset();  // closes the socket unless stop is shutting it down right now
    host.reset();    // waits for a job thread that is still running
}

void connectionBody(const StatePtr& state, std::shared_ptr<platform::LocalStream> stream) {
    serveConnection(*state, std::move(stream));
    state->clientConnected.store(false);
    std::lock_guard<std::mutex> guard(state->doneMutex);
    state->connectionDone = true;
    state->doneSignal.notify_all();
}

void acceptLoop(const StatePtr& state) {
    while (state->running.load()) {
        platform::AcceptResult accepted = state->listener.accept();
        if (accepted.status == platform::AcceptStatus::Stopped) return;
        if (accepted.status != platform::AcceptStatus::Accepted) {
            if (!state->running.load()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        bool expected = false;
        if (!state->clientConnected.compare_exchange_strong(expected, true)) {
            accepted.stream.writeAll(kSecondClientLine);
            continue;  // the newcomer's socket closes here
        }
        if (state->connectionThread.joinable()) state->connectionThread.join();
        auto stream = std::make_shared<platform::LocalStream>(std::move(accepted.stream));
        {
            std::lock_guard<std::mutex> guard(state->clientMutex);
            state->client = stream;
        }
        {
            std::lock_guard<std::mutex> guard(state->doneMutex);
            state->connectionDone = false;
        }
        try {
            state->connectionThread =
                std::thread([state, stream]() mutable { connectionBody(state, std::move(stream)); });
        } catch (const std::system_error& e) {
            std::fprintf(stderr, "[MCP] could not start a thread for a client: %s\n", e.what());
            {
                std::lock_guard<std::mutex> guard(state->clientMutex);
                state->client.reset();
            }
            stream.reset();
            state->clientConnected.store(false);
            std::lock_guard<std::mutex> guard(state->doneMutex);
            state->connectionDone = true;
        }
    }
}

} // namespace

Server::Server(HostFactory factory, ServerOptions options) : state_(std::make_shared<State>()) {
    state_->factory = std::move(factory);
    state_->options = std::move(options);
}

Server::~Server() { stop(); }

void Server::setSocketPath(std::string path) { state_->socketPath = std::move(path); }
void Server::setStopWait(int milliseconds) { state_->stopWaitMs = milliseconds; }

bool Server::running() const { return state_->running.load(); }
bool Server::clientConnected() const { return state_->clientConnected.load(); }
const std::string& Server::boundPath() const { return state_->socketPath; }

bool Server::start(std::string& error) {
    State& s = *state_;
    if (s.running.load()) return true;
    if (s.socketPath.empty()) s.socketPath = socketPath();
    if (s.socketPath.empty()) {
        error = "no runtime directory to put the socket in";
        return false;
    }
    if (s.socketPath.size() > 107) {
        error = "the socket path is too long for this platform";
        return false;
    }
    platform::ConnectResult probe = platform::connectLocal(s.socketPath);
    if (probe.ok || probe.errorCode == EAGAIN) {
        error = "another Dravolent is already serving MCP on " + s.socketPath;
        return false;
    }
    platform::ListenResult listening = platform::LocalServer::listen(s.socketPath, 4);
    if (!listening.ok) {
        error = listening.message;
        return false;
    }
    s.listener = std::move(listening.server);
    s.stopping->store(false);
    s.running.store(true);
    try {
        s.acceptThread = std::thread([state = state_] { acceptLoop(state); });
    } catch (const std::system_error& e) {
        s.running.store(false);
        s.listener.close();
        error = std::string("could not start the accept thread: ") + e.what();
        return false;
    }
    return true;
}

void Server::stop() {
    State& s = *state_;
    if (!s.running.exchange(false)) return;
    s.stopping->store(true);
    s.listener.stop();
    if (s.acceptThread.joinable()) s.acceptThread.join();
    s.listener.close();  // also removes the socket file

    std::shared_ptr<platform::LocalStream> client;
    {
        std::lock_guard<std::mutex> guard(s.clientMutex);
        client = std::move(s.client);
    }
    if (client) client->shutdown();
    client.reset();

    bool done = false;
    {
        std::unique_lock<std::mutex> guard(s.doneMutex);
        done = s.doneSignal.wait_for(guard, std::chrono::milliseconds(s.stopWaitMs), [&] { return s.connectionDone; });
    }
    if (s.connectionThread.joinable()) {
        if (done) {
            s.connectionThread.join();
        } else {
            std::fprintf(stderr, "[MCP] a tool call is still running; not waiting for it any longer\n");
            s.connectionThread.detach();
        }
    }
}

bool startListener(Server* server, std::string& error) {
    if (!server) {
        error = "no MCP server";
        return false;
    }
    return server->start(error);
}

} // namespace DvMcp
