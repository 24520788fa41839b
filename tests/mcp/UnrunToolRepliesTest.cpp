// A design tool that could not run, or whose write was not kept, must reach an
// MCP client as a failed call, whichever road the call took: directly, as a
// job, or through the whole server loop.
#include "McpTestSupport.hpp"

#include "AI/tools/ToolExecutor.hpp"
#include "mcp/Dispatcher.hpp"
#include "mcp/ToolCatalogue.hpp"
#include "mcp/ToolResult.hpp"

#include <gtest/gtest.h>

#include <optional>

using nlohmann::json;

namespace {

struct AllOn : DvMcp::FakeHost {
    AllOn() { capabilitySet = DvMcp::Capabilities::all(); }
};

DvMcp::ToolResult callTool(DvMcp::Host& host, const json& args) {
    return DvMcp::dispatchTool(host, "call_tool", args, 1800000, {});
}

// The executor's own answer for a tool whose handler this build does not
// install, when there is one.
std::optional<std::string> executorNotRunAnswer() {
    for (const std::string& name : AIAgent::unregisteredToolNames()) {
        try {
            std::string answer = AIAgent::executeTool(AIAgent::AppBindings{}, name, json::object());
            if (answer.rfind("NOT RUN: ", 0) == 0) return answer;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

TEST(McpUnrunTools, CouldNotRunNotKeptAndUnknownReadAsFailures) {
    struct Case {
        const char* text;
        bool failure;
    };
    const Case cases[] = {
        {"NOT RUN: get_contract cannot run in this build: the handler is not installed.", true},
        {"NOT RUN: the free-standing calculate_pdn calculator is not part of this build.", true},
        {"Not run: no rail 'VCC' (power_list_rails lists them)", true},
        {"Not solved: the grid did not converge", true},
        {"NOT KEPT \xE2\x80\x94 the board is read-only\n\nMoved U1.", true},
        {"unknown tool: view_board", true},
        // Only at the start, and case and spelling matter.
        {" NOT RUN: leading blank", false},
        {"Not running anything: the board is idle", false},
        {"Not runnable here? Yes it is: 3 rails", false},
        {"Kept 2 rules; NOT RUN: none", false},
        {"Unknown tool count: 0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DvMcp::looksLikeFailure(c.text), c.failure) << c.text;
        EXPECT_EQ(DvMcp::designToolAnswered(c.text), !c.failure) << c.text;
    }
}

TEST(McpUnrunTools, ExecutorNotRunAnswerIsAnErrorDirectAsAJobAndOnTheWire) {
    const std::optional<std::string> notRun = executorNotRunAnswer();
    if (!notRun) GTEST_SKIP() << "every tool of the executor has its handler in this build";

    AllOn host;
    host.toolResults["get_contract"] = *notRun;      // runs on the connection thread
    host.toolResults["analyze_current"] = *notRun;   // one of the long tools: runs as a job

    const DvMcp::ToolResult direct = callTool(host, {{"name", "get_contract"}, {"arguments", {{"selector", "U1"}}}});
    EXPECT_EQ(direct.text, *notRun);
    EXPECT_TRUE(direct.isError);

    const DvMcp::ToolResult job = callTool(host, {{"name", "analyze_current"}});
    EXPECT_EQ(job.text, *notRun);
    EXPECT_TRUE(job.isError);
    const DvMcp::ToolResult collected = DvMcp::dispatchTool(host, "job_status", {{"job", "j1"}}, 1800000, {});
    EXPECT_EQ(collected.text, *notRun);
    EXPECT_TRUE(collected.isError);

    const std::vector<json> replies = mcptest::serveText(
        host, mcptest::toolCall(7, "call_tool", {{"name", "get_contract"}, {"arguments", json::object()}}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].at("id"), 7);
    EXPECT_EQ(replies[0].at("result").at("isError"), true);
    EXPECT_EQ(mcptest::resultText(replies[0]), *notRun);
}

TEST(McpUnrunTools, AnswersThatRanStaySuccesses) {
    AllOn host;
    host.toolResults["calculate_impedance"] = "Z0 = 50.2 ohm (microstrip, closed form).";
    const DvMcp::ToolResult r = callTool(host, {{"name", "calculate_impedance"}});
    EXPECT_EQ(r.text, "Z0 = 50.2 ohm (microstrip, closed form).");
    EXPECT_FALSE(r.isError);
}

} // namespace
