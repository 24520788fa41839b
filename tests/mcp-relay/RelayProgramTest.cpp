// Runs the built dv-mcp-server as a child process.
#include "mcp-relay/FakeHost.hpp"
#include "mcp/Server.hpp"
#include "platform/AppPaths.hpp"
#include "platform/LocalSocket.hpp"
#include "platform/Process.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <sys/stat.h>
#include <thread>

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(DV_BIN_DIR) + "/dv-mcp-server";

std::string request(int id, const std::string& method, const json& params = nullptr) {
    json r = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
    if (!params.is_null()) r["params"] = params;
    return r.dump() + "\n";
}

struct ProgramRun {
    platform::ProcessResult result;
    std::vector<json> replies;
};

// Runs the program with the arguments and input, its runtime folder in `runtime`.
ProgramRun run(const std::vector<std::string>& args, const std::string& input, const fs::path& runtime) {
    std::vector<std::string> argv = {kProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::ProcessOptions options;
    options.stdinText = input;
    options.timeout = 60s;
    options.extraEnv = {{"XDG_RUNTIME_DIR", runtime.string()}};
    ProgramRun r;
    r.result = platform::runProcess(argv, options);
    std::istringstream lines(r.result.stdoutText);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') r.replies.push_back(json::parse(line));
    return r;
}

class RelayProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(kProgram)) << kProgram; }
    dvtest::TempDir runtime;
};

TEST_F(RelayProgram, StandaloneAnswersTheProtocolForEachVersion) {
    for (const char* version : {"2025-06-18", "2025-03-26", "2024-11-05"}) {
        const ProgramRun r = run({"--standalone"},
                          request(1, "initialize",
                                  {{"protocolVersion", version}, {"clientInfo", {{"name", "test"}, {"version", "1"}}}}) +
                              R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n" +
                              request(2, "tools/list") + request(3, "resources/list") +
                              request(4, "resources/read", {{"uri", "dravolent://tools"}}) +
                              request(5, "prompts/list") + request(6, "prompts/get", {{"name", "guide_routing"}}) +
                              request(7, "tools/call", {{"name", "read_guide"}}),
                          runtime.path());
        ASSERT_EQ(r.result.exitCode, 0) << r.result.stderrText;
        ASSERT_EQ(r.replies.size(), 7u) << r.result.stdoutText;
        const json init = r.replies[0]["result"];
        EXPECT_EQ(init["protocolVersion"], version);
        EXPECT_EQ(init["serverInfo"], json({{"name", "dravolent"}, {"version", "2.0.4"}}));
        EXPECT_EQ(init["instructions"].get<std::string>().rfind("NOT AVAILABLE: running standalone", 0), 0u);
        EXPECT_EQ(r.replies[1]["result"]["tools"], json::array());
        EXPECT_EQ(r.replies[2]["result"]["resources"].size(), 12u);
        EXPECT_NE(r.replies[3]["result"]["contents"][0]["text"].get<std::string>().find("score_board"),
                  std::string::npos);
        EXPECT_EQ(r.replies[4]["result"]["prompts"][0]["name"], "design_board");
        EXPECT_EQ(r.replies[5]["result"]["description"], "Routing to zero");
        EXPECT_TRUE(r.replies[6]["result"]["isError"]);
        EXPECT_NE(r.result.stderrText.find("dv-mcp-server: running standalone: no Dravolent is attached"),
                  std::string::npos);
    }
}

TEST_F(RelayProgram, PrintersAndArguments) {
    ProgramRun tools = run({"--standalone", "--tools"}, "", runtime.path());
    ASSERT_EQ(tools.result.exitCode, 0);
    const json list = json::parse(tools.result.stdoutText);
    ASSERT_EQ(list.size(), 33u);
    EXPECT_EQ(list[0].dump(), R"({"description":)" + json(list[0]["description"]).dump() + R"(,"name":"read_design"})");
    EXPECT_NE(tools.result.stdoutText.find("\n  {\n    \"description\": "), std::string::npos) << "indented by two";

    ProgramRun socket = run({"--socket"}, "", runtime.path());
    EXPECT_EQ(socket.result.exitCode, 0);
    EXPECT_EQ(socket.result.stdoutText, (runtime / "dravolent" / "mcp.sock").string() + "\n");
    struct stat st {};
    ASSERT_EQ(::stat((runtime / "dravolent").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ProgramRun help = run({"--help"}, "", runtime.path());
    EXPECT_EQ(help.result.exitCode, 0);
    EXPECT_EQ(help.result.stderrText.rfind("usage: dv-mcp-server [--trace FILE] [--standalone] [--socket] [--tools]\n", 0),
              0u);
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"-h"}, std::vector<std::string>{"--trace"}}) {
        ProgramRun r = run(bad, "", runtime.path());
        EXPECT_EQ(r.result.exitCode, 2);
        EXPECT_EQ(r.result.stderrText, "dv-mcp-server: unknown argument " + bad[0] + " (try --help)\n");
    }
    ProgramRun noFolder = run({"--trace", (runtime / "missing" / "t.log").string(), "--standalone"}, "", runtime.path());
    EXPECT_EQ(noFolder.result.exitCode, 1);
    EXPECT_EQ(noFolder.result.stderrText, "dv-mcp-server: cannot write the trace file\n");
}

TEST_F(RelayProgram, TraceFileIsPrivateAndOnlyTheLastOneIsWritten) {
    dvtest::TempDir logs;
    const fs::path first = logs / "first.log", second = logs / "second.log";
    const std::string ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
    const ProgramRun r = run({"--trace", first.string(), "--trace", second.string(), "--standalone"}, ping + "\r\n",
                      runtime.path());
    ASSERT_EQ(r.result.exitCode, 0) << r.result.stderrText;
    EXPECT_EQ(dvtest::readFile(first), "");
    EXPECT_EQ(dvtest::readFile(second), "in " + ping + "\r\nout {\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
    for (const fs::path& file : {first, second}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

TEST_F(RelayProgram, NoSocketMeansANonZeroExitButTheClientIsStillAnswered) {
    const ProgramRun r = run({}, request(1, "initialize"), runtime.path());
    EXPECT_EQ(r.result.exitCode, 3);
    ASSERT_EQ(r.replies.size(), 1u);
    EXPECT_EQ(r.replies[0]["result"]["instructions"].get<std::string>().rfind(
                  "NOT AVAILABLE: Dravolent is not running, or has no project open.", 0),
              0u);
    EXPECT_NE(r.result.stderrText.find("dv-mcp-server: could not reach Dravolent's socket"), std::string::npos);
}

// A server in this process, on the socket the child will find.
struct LiveServer {
    std::unique_ptr<DvMcp::Server> server;
    explicit LiveServer(const fs::path& runtime) {
        EXPECT_TRUE(platform::ensurePrivateFolder(runtime / "dravolent").ok);
        server = std::make_unique<DvMcp::Server>([](std::shared_ptr<std::atomic<bool>>) -> std::unique_ptr<DvMcp::Host> {
            auto host = std::make_unique<DvMcp::FakeHost>();
            host->capabilitySet = DvMcp::Capabilities::all();
            host->toolResults["score_board"] = "unrouted 0 mm over 0 link(s)";
            return host;
        });
        server->setSocketPath((runtime / "dravolent" / "mcp.sock").string());
        std::string error;
        started = server->start(error);
        EXPECT_TRUE(started) << error;
    }
    bool started = false;
};

TEST_F(RelayProgram, RelaysToTheRunningProgram) {
    LiveServer live(runtime.path());
    ASSERT_TRUE(live.started);
    const std::string big(2 * 1024 * 1024, 'b');
    const ProgramRun r = run({},
                      request(1, "tools/list") +
                          request(2, "tools/call", {{"name", "call_tool"}, {"arguments", {{"name", "score_board"}}}}) +
                          request(3, "ping", {{"pad", big}}) + request(4, "ping") +
                          R"({"jsonrpc":"2.0","id":5,"method":"ping"})",  // no final line feed
                      runtime.path());
    EXPECT_EQ(r.result.exitCode, 0) << r.result.stderrText;
    EXPECT_NE(r.result.stderrText.find("dv-mcp-server: connected to Dravolent"), std::string::npos);
    ASSERT_EQ(r.replies.size(), 5u) << r.result.stderrText;
    EXPECT_EQ(r.replies[0]["result"]["tools"].size(), 33u);
    EXPECT_EQ(r.replies[1]["result"]["content"][0]["text"], "unrouted 0 mm over 0 link(s)");
    EXPECT_EQ(r.replies[2]["id"], 3);
    EXPECT_EQ(r.replies[4]["id"], 5);
}

TEST_F(RelayProgram, ASecondClientIsAnsweredAloneWithTheReason) {
    LiveServer live(runtime.path());
    ASSERT_TRUE(live.started);
    auto first = platform::connectLocal(runtime / "dravolent" / "mcp.sock");
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(first.stream.writeAll(request(1, "ping")));
    std::string line;
    ASSERT_EQ(first.stream.readLine(line, 1 << 20, 10s), platform::LineStatus::Line);
    const ProgramRun r = run({}, request(1, "initialize") + request(2, "tools/list"), runtime.path());
    EXPECT_EQ(r.result.exitCode, 0);
    ASSERT_EQ(r.replies.size(), 2u) << r.result.stdoutText;
    EXPECT_EQ(r.replies[0]["result"]["instructions"].get<std::string>().rfind(
                  "NOT AVAILABLE: another MCP client is already connected to this Dravolent.", 0),
              0u);
    EXPECT_EQ(r.replies[1]["result"]["tools"], json::array());
    EXPECT_EQ(r.result.stdoutText.find("already connected\"}}"), std::string::npos) << "the refusal line is not relayed";
}

} // namespace
