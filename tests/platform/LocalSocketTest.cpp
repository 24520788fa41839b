#include "platform/LocalSocket.hpp"

#include "PlatformTestHelpers.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::AcceptStatus;
using platform::LineStatus;
using platform::LocalServer;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxLine = 1 << 20;

LocalServer gRunning;  // the server in the way for "AnotherServerListens"

// Leaves a socket file behind, as a server that crashed would.
void leaveStaleSocket(const fs::path& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(LocalSocket, ServerAndClientExchangeLines) {
    dvtest::TempDir dir;
    auto listening = LocalServer::listen(dir / "mcp.sock");
    ASSERT_TRUE(listening.ok) << listening.message;

    std::vector<std::string> received;
    std::thread server([&] {
        auto client = listening.server.accept(10s);
        ASSERT_EQ(client.status, AcceptStatus::Accepted) << client.message;
        std::string line;
        while (client.stream.readLine(line, kMaxLine, 10s) == LineStatus::Line) {
            received.push_back(line);
            client.stream.writeLine("echo:" + line);
        }
    });

    auto connected = platform::connectLocal(dir / "mcp.sock");
    ASSERT_TRUE(connected.ok) << connected.message;
    auto& stream = connected.stream;
    const std::string big(200000, 'j');
    // Several lines in one write, a CRLF line, an empty line and one big line.
    ASSERT_TRUE(stream.writeAll("{\"id\":1}\n{\"id\":2}\r\n\n" + big + "\n"));
    std::string line;
    for (const std::string& expected : {std::string("{\"id\":1}"), std::string("{\"id\":2}"), std::string(), big}) {
        ASSERT_EQ(stream.readLine(line, kMaxLine, 10s), LineStatus::Line);
        EXPECT_EQ(line, "echo:" + expected);
    }
    ASSERT_TRUE(stream.writeAll("last without newline"));
    stream.shutdown();  // our end is done: the server sees the end after that line
    server.join();
    EXPECT_EQ(received.back(), "last without newline");
    EXPECT_EQ(received.size(), 5u);

    listening.server.close();
    EXPECT_FALSE(fs::exists(dir / "mcp.sock"));
}

TEST(LocalSocket, LineLongerThanTheLimitIsRefused) {
    dvtest::TempDir dir;
    auto listening = LocalServer::listen(dir / "s.sock");
    ASSERT_TRUE(listening.ok) << listening.message;
    auto connected = platform::connectLocal(dir / "s.sock");
    ASSERT_TRUE(connected.ok);
    auto accepted = listening.server.accept(10s);
    ASSERT_EQ(accepted.status, AcceptStatus::Accepted);

    std::string line;
    connected.stream.writeAll("0123456789\n");
    EXPECT_EQ(accepted.stream.readLine(line, 10, 10s), LineStatus::Line);  // exactly the limit
    EXPECT_EQ(line, "0123456789");
    connected.stream.writeAll("0123456789A\n");
    EXPECT_EQ(accepted.stream.readLine(line, 10, 10s), LineStatus::TooLong);
    connected.stream.writeAll(std::string(100, 'x'));  // no newline at all
    EXPECT_EQ(accepted.stream.readLine(line, 10, 10s), LineStatus::TooLong);
}

TEST(LocalSocket, WaitsEndAndPeerLossAreReported) {
    dvtest::TempDir dir;
    auto listening = LocalServer::listen(dir / "s.sock");
    ASSERT_TRUE(listening.ok);
    EXPECT_EQ(listening.server.accept(20ms).status, AcceptStatus::TimedOut);

    auto connected = platform::connectLocal(dir / "s.sock");
    auto accepted = listening.server.accept(10s);
    ASSERT_EQ(accepted.status, AcceptStatus::Accepted);
    std::string line;
    EXPECT_EQ(connected.stream.readLine(line, kMaxLine, 20ms), LineStatus::TimedOut);

    accepted.stream.close();
    EXPECT_EQ(connected.stream.readLine(line, kMaxLine, 10s), LineStatus::Closed);
    // Writing to a peer that has gone fails instead of raising SIGPIPE.
    bool wrote = true;
    for (int i = 0; i < 4 && wrote; ++i) wrote = connected.stream.writeAll(std::string(100000, 'x'));
    EXPECT_FALSE(wrote);

    std::thread stopper([&] { listening.server.stop(); });
    EXPECT_EQ(listening.server.accept().status, AcceptStatus::Stopped);
    stopper.join();
    EXPECT_EQ(listening.server.accept(10s).status, AcceptStatus::Stopped);
}

TEST(LocalSocket, StaleSocketFileIsReplaced) {
    dvtest::TempDir dir;
    leaveStaleSocket(dir / "s.sock");
    auto refused = platform::connectLocal(dir / "s.sock");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.errorCode, ECONNREFUSED);

    auto listening = LocalServer::listen(dir / "s.sock");
    ASSERT_TRUE(listening.ok) << listening.message;
    EXPECT_TRUE(platform::connectLocal(dir / "s.sock").ok);

    auto missing = platform::connectLocal(dir / "none.sock");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.errorCode, ENOENT);
    EXPECT_NE(missing.message.find("none.sock"), std::string::npos);
}

TEST(LocalSocket, ServerLeavesASocketFileThatIsNoLongerItsOwn) {
    dvtest::TempDir dir;
    auto listening = LocalServer::listen(dir / "s.sock");
    ASSERT_TRUE(listening.ok);
    fs::remove(dir / "s.sock");
    dvtest::writeFile(dir / "s.sock", "someone else's");
    listening.server.close();
    EXPECT_EQ(dvtest::readFile(dir / "s.sock"), "someone else's");
}

struct RefusalCase {
    const char* name;
    // Prepares the folder; returns the socket path to listen on.
    fs::path (*prepare)(const fs::path& dir);
    const char* messagePart;
};

class ListenRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ListenRefusals, RefusedWithAReason) {
    dvtest::TempDir dir;
    const RefusalCase& c = GetParam();
    fs::path path = c.prepare(dir.path());
    if (path.empty()) GTEST_SKIP() << "needs root";
    auto r = LocalServer::listen(path);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.server.isListening());
    EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
    gRunning.close();
}  // the server in the way for "AnotherServerListens"

INSTANTIATE_TEST_SUITE_P(
    LocalSocket, ListenRefusals,
    ::testing::Values(
        RefusalCase{"OpenFolder",
                    [](const fs::path& d) {
                        ::chmod(d.c_str(), 0755);
                        return d / "s.sock";
                    },
                    "can be reached by other users"},
        RefusalCase{"MissingFolder", [](const fs::path& d) { return d / "missing" / "s.sock"; }, "cannot be used"},
        RefusalCase{"LinkedFolder",
                    [](const fs::path& d) {
                        fs::create_directory(d / "real");
                        ::chmod((d / "real").c_str(), 0700);
                        fs::create_directory_symlink(d / "real", d / "link");
                        return d / "link" / "s.sock";
                    },
                    "symbolic link"},
        RefusalCase{"ForeignFolder",
                    [](const fs::path& d) {
                        if (::geteuid() != 0) return fs::path();
                        fs::create_directory(d / "theirs");
                        ::chmod((d / "theirs").c_str(), 0700);
                        (void)!::chown((d / "theirs").c_str(), 65534, 65534);
                        return d / "theirs" / "s.sock";
                    },
                    "another user"},
        RefusalCase{"PathTooLong", [](const fs::path& d) { return d / std::string(120, 'n'); }, "too long"},
        RefusalCase{"RegularFileInTheWay",
                    [](const fs::path& d) {
                        dvtest::writeFile(d / "s.sock", "data");
                        return d / "s.sock";
                    },
                    "not a socket"},
        RefusalCase{"AnotherServerListens",
                    [](const fs::path& d) {
                        gRunning = std::move(LocalServer::listen(d / "s.sock").server);
                        return d / "s.sock";
                    },
                    "already listening"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
