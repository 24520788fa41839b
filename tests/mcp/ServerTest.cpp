#include "McpTestSupport.hpp"

#include "mcp/Approval.hpp"
#include "mcp/PanelHost.hpp"
#include "mcp/Server.hpp"
#include "platform/LocalSocket.hpp"
#include "platform/LocalSocketBytes.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Waits (polling) until the condition holds; false when it never did.
template <class F>
bool eventually(F condition) {
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

struct Client {
    platform::LocalStream stream;
    explicit Client(const std::string& path) {
        auto c = platform::connectLocal(path);
        EXPECT_TRUE(c.ok) << c.message;
        stream = std::move(c.stream);
    }
    json ask(const std::string& line) {
        EXPECT_TRUE(stream.writeAll(line));
        std::string reply;
        EXPECT_EQ(stream.readLine(reply, 1 << 24, 10s), platform::LineStatus::Line);
        return reply.empty() ? json() : json::parse(reply);
    }
    // Everything until the peer closes.
    std::string drain() {
        std::string all;
        char buffer[512];
        for (;;) {
            auto r = platform::receiveSome(stream, buffer, sizeof buffer, 10s);
            if (r.status != platform::ReceiveStatus::Data) break;
            all.append(buffer, r.size);
        }
        return all;
    }
};

struct Hosts {
    std::atomic<int> made{0};
    DvMcp::HostFactory factory() {
        return [this](std::shared_ptr<std::atomic<bool>>) -> std::unique_ptr<DvMcp::Host> {
            ++made;
            auto host = std::make_unique<DvMcp::FakeHost>();
            host->capabilitySet = DvMcp::Capabilities::all();
            return host;
        };
    }
};

TEST(McpServer, ServesOneClientAndTurnsASecondAway) {
    dvtest::TempDir dir;
    const std::string path = (dir / "mcp.sock").string();
    Hosts hosts;
    DvMcp::Server server(hosts.factory());
    server.setSocketPath(path);
    std::string error;
    ASSERT_TRUE(DvMcp::startListener(&server, error)) << error;

    {
        Client first(path);
        EXPECT_EQ(first.ask(mcptest::request(1, "initialize"))["result"]["serverInfo"]["name"], "dravolent");
        ASSERT_TRUE(eventually([&] { return server.clientConnected(); }));

        Client second(path);
        const std::string refused = second.drain();
        EXPECT_EQ(refused, DvMcp::kSecondClientLine);
        EXPECT_EQ(refused.size(), 122u);

        EXPECT_EQ(first.ask(mcptest::request(2, "tools/list"))["result"]["tools"].size(), 33u);
        DvMcp::Approval::instance().request("someone");
    }
    // The first client went away: the approval is cleared and the next one
    // gets a fresh host.
    ASSERT_TRUE(eventually([&] { return !server.clientConnected(); }));
    EXPECT_EQ(DvMcp::Approval::instance().state(), DvMcp::ApprovalState::None);
    Client third(path);
    EXPECT_EQ(third.ask(mcptest::request(3, "ping"))["id"], 3);
    EXPECT_EQ(hosts.made.load(), 2);
}

TEST(McpServer, StopEndsTheConnectionAndRemovesTheSocket) {
    dvtest::TempDir dir;
    const std::string path = (dir / "mcp.sock").string();
    Hosts hosts;
    auto server = std::make_unique<DvMcp::Server>(hosts.factory());
    server->setSocketPath(path);
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;
    EXPECT_TRUE(fs::exists(path));
    struct stat st {};
    ASSERT_EQ(::stat(dir.path().c_str(), &st), 0);

    Client client(path);
    client.ask(mcptest::request(1, "ping"));
    server->stop();
    EXPECT_EQ(client.drain(), "") << "the client sees the end of the stream";
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(server->running());
    server->stop();  // a second stop does nothing
    server.reset();

    // Stopping a server that no client ever reached wakes its blocked accept.
    DvMcp::Server idle(hosts.factory());
    idle.setSocketPath(path);
    ASSERT_TRUE(idle.start(error)) << error;
    idle.stop();
    EXPECT_FALSE(fs::exists(path));
}

TEST(McpServer, AnotherInstanceIsRefusedAndAStaleSocketIsReplaced) {
    dvtest::TempDir dir;
    const std::string path = (dir / "mcp.sock").string();
    Hosts hosts;
    std::string error;
    {
        DvMcp::Server first(hosts.factory());
        first.setSocketPath(path);
        ASSERT_TRUE(first.start(error)) << error;
        DvMcp::Server second(hosts.factory());
        second.setSocketPath(path);
        EXPECT_FALSE(second.start(error));
        EXPECT_EQ(error, "another Dravolent is already serving MCP on " + path);
        EXPECT_TRUE(fs::exists(path)) << "the other instance keeps its socket";
    }
    // A socket file left by a crashed run: bound, never listened on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    DvMcp::Server after(hosts.factory());
    after.setSocketPath(path);
    EXPECT_TRUE(after.start(error)) << error;
}

TEST(McpServer, SocketPathLengthLimit) {
    dvtest::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    ASSERT_LT(folder.size(), 100u);
    Hosts hosts;
    std::string error;
    DvMcp::Server tooLong(hosts.factory());
    tooLong.setSocketPath(folder + std::string(108 - folder.size(), 's'));
    EXPECT_FALSE(tooLong.start(error));
    EXPECT_EQ(error, "the socket path is too long for this platform");
    DvMcp::Server longest(hosts.factory());
    longest.setSocketPath(folder + std::string(107 - folder.size(), 's'));
    EXPECT_TRUE(longest.start(error)) << error;
}

TEST(McpServer, SocketPathIsInThePrivateRuntimeFolder) {
    dvtest::TempDir dir;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    const std::string path = DvMcp::socketPath();
    if (old)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(path, (dir / "dravolent" / "mcp.sock").string());
    struct stat st {};
    ASSERT_EQ(::stat((dir / "dravolent").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(McpServer, TheApplicationHostHoldsTheClientUntilThePersonAllowsIt) {
    ::unsetenv("DRAVOLENT_MCP_AUTO_ALLOW");
    dvtest::TempDir dir;
    const std::string path = (dir / "mcp.sock").string();
    DvMcp::AppServices services;
    // An interface thread that is never busy: the step runs at once.
    services.postToUiThread = [](std::function<void()> task) { task(); };
    DvMcp::Server server([services](std::shared_ptr<std::atomic<bool>> stopping) -> std::unique_ptr<DvMcp::Host> {
        return std::make_unique<DvMcp::PanelHost>(nullptr, "unknown", std::move(stopping), services);
    });
    server.setSocketPath(path);
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    {
        Client client(path);
        client.ask(mcptest::request(1, "initialize", {{"clientInfo", {{"name", "Claude Code"}}}}));
        EXPECT_EQ(DvMcp::Approval::instance().state(), DvMcp::ApprovalState::Waiting);
        EXPECT_EQ(DvMcp::Approval::instance().clientName(), "claude-code");
        json waiting = client.ask(mcptest::toolCall(2, "list_commands"));
        EXPECT_EQ(mcptest::resultText(waiting), DvMcp::kApprovalWaitingText);
        json catalogue = client.ask(mcptest::request(3, "resources/read", {{"uri", "dravolent://tools"}}));
        EXPECT_EQ(catalogue["error"]["message"], DvMcp::kApprovalWaitingText);

        DvMcp::Approval::instance().allow();  // the person presses Allow
        json commands = client.ask(mcptest::toolCall(4, "list_commands"));
        EXPECT_FALSE(commands["result"]["isError"]);
        EXPECT_EQ(mcptest::resultText(commands).rfind("/review \xE2\x80\x94 ", 0), 0u);
    }
    ASSERT_TRUE(eventually([&] { return !server.clientConnected(); }));
    EXPECT_EQ(DvMcp::Approval::instance().state(), DvMcp::ApprovalState::None) << "consent ends with the connection";
}

TEST(McpServer, StopDoesNotWaitForeverOnABusyToolCall) {
    struct Stuck {
        std::atomic<bool> entered{false}, release{false}, hostGone{false};
    };
    auto stuck = std::make_shared<Stuck>();
    struct StuckHost : DvMcp::FakeHost {
        std::shared_ptr<Stuck> s;
        ~StuckHost() override { s->hostGone = true; }
        std::string callDesignTool(const std::string&, const json&) override {
            s->entered = true;
            while (!s->release) std::this_thread::sleep_for(2ms);  // ignores every stop request
            return "late";
        }
    };
    dvtest::TempDir dir;
    const std::string path = (dir / "mcp.sock").string();
    DvMcp::Server server([stuck](std::shared_ptr<std::atomic<bool>>) -> std::unique_ptr<DvMcp::Host> {
        auto host = std::make_unique<StuckHost>();
        host->s = stuck;
        return host;
    });
    server.setSocketPath(path);
    server.setStopWait(200);
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    Client client(path);
    ASSERT_TRUE(client.stream.writeAll(mcptest::toolCall(1, "call_tool", {{"name", "score_board"}})));
    ASSERT_TRUE(eventually([&] { return stuck->entered.load(); }));
    server.stop();  // returns although the call is still stuck
    EXPECT_FALSE(server.running());
    EXPECT_FALSE(stuck->hostGone.load());
    stuck->release = true;
    EXPECT_TRUE(eventually([&] { return stuck->hostGone.load(); })) << "the left connection finishes on its own";
}

} // namespace
