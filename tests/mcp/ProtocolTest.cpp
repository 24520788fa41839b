#include "McpTestSupport.hpp"

#include "mcp/Guides.hpp"
#include "mcp/Protocol.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using namespace mcptest;

namespace {

json initializeWith(DvMcp::FakeHost& host, const json& params,
                    const DvMcp::ServerOptions& options = DvMcp::standardServerOptions()) {
    auto replies = serveText(host, request(1, "initialize", params), options);
    return replies.at(0).at("result");
}

TEST(McpProtocol, InitializeAnswersEachSupportedVersionAndDefaultsTheRest) {
    for (const char* version : {"2025-06-18", "2025-03-26", "2024-11-05"}) {
        DvMcp::FakeHost host;
        const json result = initializeWith(host, {{"protocolVersion", version},
                                                   {"clientInfo", {{"name", "claude"}, {"version", "3"}}}});
        EXPECT_EQ(result["protocolVersion"], version);
        EXPECT_EQ(result["serverInfo"], json({{"name", "dravolent"}, {"version", "2.0.4"}}));
        EXPECT_EQ(result["capabilities"], json({{"tools", json::object()},
                                                {"resources", json::object()},
                                                {"prompts", json::object()}}));
        EXPECT_EQ(result["instructions"].get<std::string>().rfind("Dravolent EDA, with you in command.", 0), 0u);
        EXPECT_EQ(host.clientName, "claude");
        EXPECT_EQ(host.clientVersion, "3");
    }
    for (const json& params : {json({{"protocolVersion", "2099-01-01"}}), json::object()}) {
        DvMcp::FakeHost host;
        EXPECT_EQ(initializeWith(host, params)["protocolVersion"], "2025-06-18");
        EXPECT_EQ(host.clientName, "unknown");
        EXPECT_EQ(host.clientVersion, "");
    }
    DvMcp::FakeHost host;
    DvMcp::ServerOptions noVersion;
    noVersion.serverVersion.clear();
    EXPECT_EQ(initializeWith(host, json::object(), noVersion)["serverInfo"]["version"], "0.0.0");
}

TEST(McpProtocol, AHostNoticeEmptiesTheToolListAndAnswersEveryCall) {
    DvMcp::FakeHost host;
    host.capabilitySet = DvMcp::Capabilities::all();
    host.noticeText = "no Dravolent here.";
    const auto replies = serveText(host, request(1, "initialize") + request(2, "tools/list") +
                                             toolCall(3, "read_guide") + toolCall(4, "nonsense"));
    EXPECT_EQ(replies[0]["result"]["instructions"].get<std::string>().rfind("NOT AVAILABLE: no Dravolent here.\n\n", 0),
              0u);
    EXPECT_EQ(replies[1]["result"]["tools"], json::array());
    for (int i : {2, 3}) {
        EXPECT_EQ(resultText(replies[i]), "no Dravolent here.");
        EXPECT_TRUE(replies[i]["result"]["isError"]);
    }
    EXPECT_TRUE(host.toolCallLog().empty());
}

TEST(McpProtocol, ToolsListCarriesSchemasAndAnnotationsOnlyWhenSet) {
    DvMcp::FakeHost host;
    host.capabilitySet = DvMcp::Capabilities::all();
    const json tools = serveText(host, request(1, "tools/list")).at(0)["result"]["tools"];
    ASSERT_EQ(tools.size(), 33u);
    EXPECT_EQ(tools[0]["name"], "read_design");
    EXPECT_EQ(tools[32]["name"], "call_tool");
    for (const json& tool : tools) {
        EXPECT_EQ(tool["inputSchema"]["type"], "object") << tool["name"];
        EXPECT_TRUE(tool.contains("annotations")) << tool["name"];
    }
}

TEST(McpProtocol, ToolsCallArgumentsAndProgressTokens) {
    DvMcp::FakeHost host;
    host.capabilitySet = DvMcp::Capabilities::all();
    host.busyMs = 0;
    const auto replies = serveText(
        host, request(1, "tools/call", json::object()) +
                  request(2, "tools/call", {{"name", "read_guide"}, {"arguments", json::array({1})}}) +
                  request(3, "tools/call",
                          {{"name", "call_tool"},
                           {"arguments", {{"name", "propose_layout"}, {"wait_s", 0}}},
                           {"_meta", {{"progressToken", true}}}}) +
                  request(4, "tools/call",
                          {{"name", "job_status"}, {"arguments", {{"wait_s", 5}}}, {"_meta", {{"progressToken", 9}}}}));
    EXPECT_EQ(replies[0]["error"]["code"], -32602);
    EXPECT_EQ(replies[0]["error"]["message"], "\"name\" is required");
    EXPECT_EQ(resultText(replies[1]), DvMcp::guideIndex()) << "array arguments read as none";
    // No progress notifications anywhere: a boolean token asks for none, and
    // the job_status wait sends none.
    for (const json& reply : replies) EXPECT_FALSE(reply.contains("method"));
    EXPECT_EQ(replies.size(), 4u);
}

TEST(McpProtocol, ProgressNotificationsCountOneTwoThree) {
    // An agent wait of 30 s in 15 s steps: the host answers each step at once.
    class SlowAgent : public DvMcp::FakeHost {
    public:
        bool waitUntilIdle(std::int32_t) override { return false; }
    } host;
    host.capabilitySet = DvMcp::Capabilities::all();
    DvMcp::ServerOptions options;
    options.toolWaitMs = 45000;
    const auto replies = serveText(host,
                                   request(7, "tools/call",
                                           {{"name", "build_blocks"},
                                            {"arguments", {{"stage", "group"}}},
                                            {"_meta", {{"progressToken", "p"}}}}),
                                   options);
    ASSERT_EQ(replies.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replies[i]["method"], "notifications/progress");
        EXPECT_EQ(replies[i]["params"]["progress"], i + 1);
        EXPECT_EQ(replies[i]["params"]["progressToken"], "p");
    }
    EXPECT_EQ(replies[2]["params"]["message"], "still working (45 s)");
    EXPECT_EQ(resultText(replies[3]), "group is still running. Poll is_busy before the next stage.");
}

TEST(McpProtocol, ResourcesListAndRead) {
    DvMcp::FakeHost host;
    const auto replies = serveText(
        host, request(1, "resources/list") + request(2, "resources/read", {{"uri", "dravolent://guide/routing"}}) +
                  request(3, "resources/read", {{"uri", "dravolent://guide/"}}) +
                  request(4, "resources/read", {{"uri", "file:///etc/passwd"}}) +
                  request(5, "resources/read", {{"uri", "dravolent://tools"}}));
    const json resources = replies[0]["result"]["resources"];
    ASSERT_EQ(resources.size(), 12u);
    EXPECT_EQ(resources[0]["uri"], "dravolent://tools");
    EXPECT_EQ(resources[0]["mimeType"], "application/json");
    EXPECT_EQ(resources[1]["uri"], "dravolent://guide/start_here");
    EXPECT_EQ(resources[11]["name"], "Independent review");
    const json guide = replies[1]["result"]["contents"][0];
    EXPECT_EQ(guide["mimeType"], "text/markdown");
    EXPECT_EQ(guide["text"], DvMcp::findGuide("routing")->text);
    EXPECT_EQ(replies[2]["error"]["message"], "no resource at \"dravolent://guide/\"");
    EXPECT_EQ(replies[3]["error"]["code"], -32602);
    const json tools = json::parse(replies[4]["result"]["contents"][0]["text"].get<std::string>());
    EXPECT_EQ(tools[0]["name"], "score_board");
}

TEST(McpProtocol, ReadingTheToolCatalogueNeedsTheSameConsentAsATool) {
    DvMcp::FakeHost host;
    host.approvalText = "waiting for the person";
    const auto replies = serveText(host, request(1, "resources/read", {{"uri", "dravolent://tools"}}) +
                                             request(2, "resources/read", {{"uri", "dravolent://guide/parts"}}));
    EXPECT_EQ(replies[0]["error"]["message"], "waiting for the person");
    EXPECT_FALSE(replies[0].contains("result"));
    EXPECT_TRUE(replies[1].contains("result")) << "the guides are not the design";
}

TEST(McpProtocol, PromptsListAndGet) {
    DvMcp::FakeHost host;
    const auto replies =
        serveText(host, request(1, "prompts/list") +
                            request(2, "prompts/get", {{"name", "design_board"}, {"arguments", {{"brief", "A 5 V PSU"}}}}) +
                            request(3, "prompts/get", {{"name", "guide_thermal"}}) +
                            request(4, "prompts/get", {{"name", "guide_Thermal"}}) + request(5, "ping") +
                            request(6, "sampling/createMessage"));
    const json prompts = replies[0]["result"]["prompts"];
    ASSERT_EQ(prompts.size(), 12u);
    EXPECT_EQ(prompts[0]["arguments"][0], json({{"name", "brief"},
                                                {"description", "What the board must do, its budget and size."},
                                                {"required", false}}));
    EXPECT_EQ(prompts[9]["name"], "guide_thermal");
    const json board = replies[1]["result"];
    EXPECT_EQ(board["description"], "Design a board in Dravolent.");
    EXPECT_EQ(board["messages"][0]["role"], "user");
    EXPECT_EQ(board["messages"][0]["content"]["text"], DvMcp::designBoardPrompt("A 5 V PSU"));
    EXPECT_EQ(replies[2]["result"]["description"], "Heat");
    EXPECT_EQ(replies[3]["error"]["message"], "no prompt \"guide_Thermal\"");
    EXPECT_EQ(replies[4]["result"], json::object());
    EXPECT_EQ(replies[5]["error"]["code"], -32601);
    EXPECT_EQ(replies[5]["error"]["message"], "no method \"sampling/createMessage\"");
}

TEST(McpGuides, IndexLookupAndDesignPrompt) {
    const auto& all = DvMcp::guides();
    ASSERT_EQ(all.size(), 11u);
    const std::string index = DvMcp::guideIndex();
    EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 12);
    EXPECT_EQ(index.rfind("Guides (read_guide with `topic`):\n  start_here: ", 0), 0u);
    EXPECT_NE(index.find("\n  review: A fresh reader"), std::string::npos);
    for (const auto& guide : all) {
        EXPECT_EQ(guide.text.rfind("# ", 0), 0u) << guide.key;
        EXPECT_NE(guide.text.find("\n## "), std::string::npos) << guide.key;
    }
    EXPECT_EQ(DvMcp::findGuide("Start_here"), nullptr);
    EXPECT_EQ(DvMcp::findGuide(" start_here"), nullptr);

    const std::string start = DvMcp::findGuide("start_here")->text;
    const std::string empty = DvMcp::designBoardPrompt("");
    EXPECT_EQ(empty, start + "\n---\n\nThe board to design: ask the person what it must do, its budget and its size."
                             "\n\nStart by reading the design with read_design, then call read_guide for each stage "
                             "before you begin it.");
    const std::string spaces = DvMcp::designBoardPrompt("  ");
    EXPECT_NE(spaces.find("The board to design:\n\n  \n\nStart by"), std::string::npos);
}

} // namespace
