#include "McpTestSupport.hpp"

#include "mcp/JsonRpc.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using nlohmann::json;
using namespace mcptest;

namespace {

// A ping request padded with a string parameter to exactly `size` bytes.
std::string pingOfSize(std::size_t size) {
    const std::string head = R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"pad":")";
    const std::string tail = R"("}})";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

// n levels of arrays around the id's value... inside params.
std::string nested(int levels) {
    std::string open(static_cast<std::size_t>(levels - 1), '[');
    std::string close(static_cast<std::size_t>(levels - 1), ']');
    return R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"a":)" + open + close + "}}";
}

class ThrowingHost : public DvMcp::FakeHost {
public:
    void requestApproval(const std::string&, const std::string&) override { throw std::runtime_error("boom"); }
};

TEST(JsonRpcLimits, MessageSizeAtAndPastTheLimit) {
    // The boundaries with a small limit (the same code path as 8 MiB) ...
    DvMcp::FakeHost host;
    DvMcp::ServerOptions options;
    options.maxMessageBytes = 1000;
    auto replies = serveText(host, pingOfSize(1000) + "\n" + pingOfSize(1001) + "\n" + std::string(1050, 'y') + "\n" +
                                       request(2, "ping"),
                             options);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0]["result"], json::object());
    EXPECT_EQ(replies[1]["error"]["code"], -32000);
    EXPECT_EQ(replies[1]["error"]["message"], "message is 1001 bytes; the limit is 1000");
    EXPECT_TRUE(replies[1]["id"].is_null());
    EXPECT_EQ(replies[2]["error"]["code"], -32000);
    EXPECT_EQ(replies[2]["error"]["message"], "message is longer than 1000 bytes");
    EXPECT_TRUE(replies[2]["id"].is_null());
    // The over-long line was consumed to its end: the next request is in step.
    EXPECT_EQ(replies[3]["id"], 2);

    // ... and the programs' own limit.
    EXPECT_EQ(DvMcp::standardServerOptions().maxMessageBytes, 8388608u);
    EXPECT_EQ(DvMcp::standardServerOptions().maxDepth, 64u);
    replies = serveText(host, std::string(8388609, 'z') + "\n");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["error"]["message"], "message is 8388609 bytes; the limit is 8388608");
}

TEST(JsonRpcLimits, NestingDepthCountsOnlyBracketsOutsideStrings) {
    DvMcp::ServerOptions options;
    std::string message;
    // The outer object is level 1, params level 2, so 62 more arrays make 64.
    EXPECT_TRUE(DvMcp::checkMessageLimits(nested(63), options, message));
    EXPECT_FALSE(DvMcp::checkMessageLimits(nested(64), options, message));
    EXPECT_EQ(message, "message nests 65 levels deep; the limit is 64");

    const std::string inString = R"({"a":"[[[[\"[[[[{{{{","b":1})";
    DvMcp::ServerOptions shallow;
    shallow.maxDepth = 1;
    EXPECT_TRUE(DvMcp::checkMessageLimits(inString, shallow, message)) << message;
    EXPECT_TRUE(DvMcp::checkMessageLimits("]]]]{}", shallow, message)) << "surplus closers never go below zero";
    EXPECT_FALSE(DvMcp::checkMessageLimits("]]]][[", shallow, message));
}

TEST(JsonRpcParse, RequestShapeErrors) {
    DvMcp::FakeHost host;
    const auto replies = serveText(host,
                                   "{not json\n"
                                   "[1,2]\n"
                                   R"({"jsonrpc":"2.0","id":true,"method":"ping"})" "\n"
                                   R"({"jsonrpc":"2.0","id":7,"method":5})" "\n"
                                   R"({"jsonrpc":"1.0","id":8,"method":"ping"})" "\n"
                                   R"({"jsonrpc":"2.0","id":1,"method":"ping","params":[1]})" "\n"
                                   R"({"jsonrpc":"2.0","id":9,"method":"ping","params":null})" "\n");
    ASSERT_EQ(replies.size(), 7u);
    struct Expected { int code; const char* message; json id; };
    const Expected expected[] = {
        {-32700, "not JSON", nullptr},
        {-32600, "a request must be a JSON object", nullptr},
        {-32600, "\"id\" must be a string, a number or null", nullptr},
        {-32600, "\"method\" must be a string", 7},
        {-32600, "\"jsonrpc\" must be \"2.0\"", 8},
        {-32602, "\"params\" must be an object", 1},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replies[i]["error"]["code"], expected[i].code);
        EXPECT_EQ(replies[i]["error"]["message"], expected[i].message);
        EXPECT_EQ(replies[i]["id"], expected[i].id);
    }
    EXPECT_EQ(replies[6]["id"], 9);
    EXPECT_EQ(replies[6]["result"], json::object());
}

TEST(JsonRpcServe, NotificationsBlankLinesAndAFinalLineWithoutLineFeed) {
    DvMcp::FakeHost host;
    std::vector<std::pair<std::string, std::string>> trace;
    DvMcp::ServerOptions options;
    options.trace = [&](const std::string& d, const std::string& l) { trace.emplace_back(d, l); };
    const auto replies = serveText(host,
                                   "\n\n"
                                   R"({"jsonrpc":"2.0","method":"ping"})" "\n"
                                   R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"__throw"}})" "\n"
                                   R"({"method":"ping"})" "\n"
                                   R"({"jsonrpc":"2.0","id":null,"method":"ping"})" "\n"
                                   R"({"jsonrpc":"2.0","id":"last","method":"ping"})",
                                   options);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0]["error"]["code"], -32600) << "an invalid notification still gets an error line";
    EXPECT_TRUE(replies[0]["id"].is_null());
    EXPECT_TRUE(replies[1]["id"].is_null());
    EXPECT_TRUE(replies[1].contains("result"));
    EXPECT_EQ(replies[2]["id"], "last");
    EXPECT_TRUE(host.toolCallLog().empty()) << "a tools/call without an id runs nothing";
    // Five lines in, three out; blank lines are not traced.
    ASSERT_EQ(trace.size(), 8u);
    EXPECT_EQ(trace[0].first, "in");
    EXPECT_EQ(trace.back().first, "out");
    EXPECT_EQ(trace.back().second, replies[2].dump());
}

TEST(JsonRpcServe, HandlerExceptionBecomesInternalErrorAndTheLoopGoesOn) {
    ThrowingHost host;
    const auto replies = serveText(host, request(4, "initialize") + request(5, "ping"));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0]["id"], 4);
    EXPECT_EQ(replies[0]["error"]["code"], -32603);
    EXPECT_EQ(replies[0]["error"]["message"], "Dravolent failed: boom");
    EXPECT_EQ(replies[1]["result"], json::object());
}

TEST(JsonRpcServe, RepliesAreCompactSortedUtf8WithInvalidBytesReplaced) {
    DvMcp::FakeHost host;
    host.toolResults["score_board"] = std::string("ok \xC3\xA9 bad \xFF end");
    host.capabilitySet = DvMcp::Capabilities::all();
    std::istringstream in(toolCall(1, "call_tool", {{"name", "score_board"}}));
    std::ostringstream out;
    DvMcp::serve(host, in, out, DvMcp::standardServerOptions());
    const std::string line = out.str();
    EXPECT_EQ(line.rfind("{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":", 0), 0u) << line;
    EXPECT_NE(line.find("ok \xC3\xA9 bad \xEF\xBF\xBD end"), std::string::npos) << line;
    EXPECT_EQ(line.find(' ', line.find("\"result\"")), line.find("ok ") + 2) << "no blanks outside strings";
}

TEST(JsonRpcServe, ProgressReporterCountsPerCall) {
    std::vector<json> sent;
    DvMcp::ProgressReporter progress([&](const json& m) { sent.push_back(m); }, "tok");
    progress("one");
    progress("two");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], json({{"jsonrpc", "2.0"},
                             {"method", "notifications/progress"},
                             {"params", {{"progressToken", "tok"}, {"progress", 2}, {"message", "two"}}}}));
}

} // namespace
