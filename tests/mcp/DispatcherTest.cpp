#include "McpTestSupport.hpp"

#include "mcp/ActingCall.hpp"
#include "mcp/Dispatcher.hpp"
#include "mcp/Guides.hpp"
#include "mcp/ToolCatalogue.hpp"

#include <gtest/gtest.h>

#include <thread>

using nlohmann::json;
using DvMcp::dispatchTool;
using DvMcp::FakeHost;
using DvMcp::ToolResult;

namespace {

ToolResult call(DvMcp::Host& host, const std::string& name, const json& args = json::object(),
                const DvMcp::Progress& progress = {}) {
    return dispatchTool(host, name, args, 1800000, progress);
}

struct AllOn : FakeHost {
    AllOn() { capabilitySet = DvMcp::Capabilities::all(); }
};

// Holds calls of one design tool until the layout is asked to stop.
struct GatedHost : AllOn {
    std::string gated;
    std::atomic<bool> released{false};
    std::string callDesignTool(const std::string& tool, const json& args) override {
        while (tool == gated && !released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return FakeHost::callDesignTool(tool, args);
    }
    void stopLayout() override {
        released = true;
        FakeHost::stopLayout();
    }
};

TEST(McpCatalogue, FlagsChooseTheGroupsInListOrder) {
    FakeHost host;
    host.capabilitySet = DvMcp::Capabilities::none();
    EXPECT_TRUE(DvMcp::toolDescriptors(host).empty());
    const ToolResult none = DvMcp::unavailableToolReply(host, "Nothing here.");
    EXPECT_EQ(none.text, "Nothing here. Available here: ");
    EXPECT_TRUE(none.isError);

    host.capabilitySet.offersDesignTools = true;
    const auto tools = DvMcp::toolDescriptors(host);
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].name, "list_design_tools");
    EXPECT_EQ(tools[1].name, "job_status");
    EXPECT_EQ(tools[2].name, "call_tool");
    EXPECT_EQ(tools[0].annotations, json({{"readOnlyHint", true}, {"openWorldHint", false}}));
    EXPECT_EQ(tools[2].annotations, json({{"readOnlyHint", false}, {"destructiveHint", true}}));
}

TEST(McpCatalogue, SchemasFollowTheOneShape) {
    std::map<std::string, DvMcp::ToolDescriptor> byName;
    for (auto& d : DvMcp::allToolDescriptors()) byName[d.name] = d;
    ASSERT_EQ(byName.size(), 33u);
    for (const char* name : {"design_status", "save_design", "list_commands", "is_busy", "stop", "confirm_all",
                             "new_session", "update_schematic", "update_pcb"}) {
        EXPECT_EQ(byName[name].inputSchema, json({{"type", "object"}, {"properties", json::object()}})) << name;
    }
    for (const char* name : {"read_design", "read_guide", "install_part", "revise_design", "resolve_erc",
                             "list_projects", "close_project", "read_transcript", "place_schematic",
                             "list_design_tools", "job_status"}) {
        EXPECT_FALSE(byName[name].inputSchema.contains("required")) << name;
    }
    EXPECT_EQ(byName["read_design"].inputSchema["properties"]["pins"],
              json({{"description", "true, or a list of designators. Default none."}}));
    EXPECT_EQ(byName["edit_schematic"].inputSchema["required"], json({"edits", "reason"}));
    EXPECT_EQ(byName["submit_bom"].inputSchema["properties"]["components"]["items"]["required"], json({"id", "name"}));
    EXPECT_EQ(byName["open_project"].annotations["destructiveHint"], false);
    EXPECT_FALSE(byName["read_guide"].annotations.contains("destructiveHint"));
    for (auto& [name, d] : byName) {
        const std::string text = d.inputSchema.dump();
        EXPECT_EQ(text.find("\"enum\""), std::string::npos) << name;
        EXPECT_EQ(text.find("\"default\""), std::string::npos) << name;
    }
    // Tools that write say so at the end of their description.
    for (const char* name : {"save_design", "new_project"})
        EXPECT_TRUE(byName[name].description.ends_with(" THIS WRITES TO DISK.")) << name;
    for (const char* name : {"submit_bom", "bind_part", "revise_design", "edit_schematic", "update_schematic"})
        EXPECT_TRUE(byName[name].description.ends_with(" THIS WRITES TO THE DESIGN.")) << name;
    for (const char* name : {"install_part", "submit_blocks", "update_pcb"})
        EXPECT_TRUE(byName[name].description.ends_with(" THIS WRITES TO THE DESIGN AND TO DISK.")) << name;
}

TEST(McpDispatcher, RefusesUnofferedAndUnknownToolsWithTheOfferedList) {
    FakeHost host;  // the first seven groups only
    host.approvalText = "not allowed";
    const ToolResult notOffered = call(host, "update_pcb");
    EXPECT_TRUE(notOffered.isError);
    // ask_velkano and run_command are offered but cannot run in this build:
    // the list leaves them out.
    EXPECT_EQ(notOffered.text.rfind("This host cannot update a PCB. Available here: list_commands, read_transcript, "
                                    "is_busy, stop,",
                                    0),
              0u)
        << notOffered.text;
    EXPECT_EQ(call(host, "frobnicate").text.rfind("There is no tool called \"frobnicate\". Available here: ", 0), 0u);
    // design_status is listed under direct design but gated on the design tools.
    host.capabilitySet = DvMcp::Capabilities::none();
    host.capabilitySet.offersDirectDesign = true;
    host.approvalText.clear();
    EXPECT_EQ(call(host, "design_status").text.rfind("No project is open, so there is nothing to judge.", 0), 0u);
    EXPECT_EQ(call(host, "read_guide", {{"topic", "parts"}}).text, DvMcp::findGuide("parts")->text);
}

TEST(McpDispatcher, ApprovalRefusesEveryOfferedToolReadsIncluded) {
    AllOn host;
    host.approvalText = "Dravolent is waiting for the person.";
    for (const char* name : {"is_busy", "read_design", "read_guide", "call_tool", "list_projects"}) {
        const ToolResult r = call(host, name, {{"name", "score_board"}});
        EXPECT_EQ(r.text, host.approvalText) << name;
        EXPECT_TRUE(r.isError);
    }
    EXPECT_TRUE(host.toolCallLog().empty());
}

TEST(McpDispatcher, BusyAgentHoldsBackActingCallsOnly) {
    AllOn host;
    host.busyMs = 60000;
    host.askAgent("work");  // busy for a minute
    for (const char* name : {"ask_velkano", "confirm_all", "save_design", "open_project", "update_pcb"}) {
        const ToolResult r = call(host, name, {{"task", "x"}, {"path", "/p.prjxml"}});
        EXPECT_TRUE(r.isError) << name;
        EXPECT_NE(r.text.find("still working on the last request"), std::string::npos) << name;
    }
    EXPECT_EQ(call(host, "is_busy").text, "working");
    EXPECT_FALSE(call(host, "read_transcript").isError);
    EXPECT_FALSE(call(host, "place_schematic", {{"review_only", true}}).isError);
    EXPECT_EQ(host.updatePcbCalls, 0);
}

TEST(McpDispatcher, RunningJobHoldsBackActingCallsAndOtherLongTools) {
    GatedHost host;
    host.gated = "optimize_layout";
    const ToolResult started = call(host, "call_tool", {{"name", "optimize_layout"}, {"wait_s", 0}});
    EXPECT_FALSE(started.isError);
    EXPECT_EQ(started.text.rfind("Still running as job j1 (optimize_layout, 0 s so far).", 0), 0u) << started.text;
    EXPECT_NE(started.text.find("job_status {\"job\":\"j1\"} gives its answer."), std::string::npos);
    EXPECT_EQ(started.extras["job"], "j1");
    EXPECT_TRUE(started.extras["seconds"].is_number_float());

    for (const json& args : {json({{"name", "propose_layout"}}), json({{"name", "apply_layout"}})}) {
        const ToolResult r = call(host, "call_tool", args);
        EXPECT_TRUE(r.isError);
        EXPECT_EQ(r.text.rfind("Job j1 (optimize_layout) is still running", 0), 0u) << r.text;
    }
    EXPECT_EQ(call(host, "call_tool", {{"name", "score_board"}}).text, "(fake tool result)");
    EXPECT_FALSE(call(host, "job_status").isError);

    // stop asks the layout to stop; the job then finishes with its answer.
    EXPECT_EQ(call(host, "stop").text, "asked the agent to stop. An unapplied layout changes nothing.");
    EXPECT_EQ(host.stopLayoutCalls, 1);
    const ToolResult done = call(host, "job_status", {{"job", "j1"}, {"wait_s", 10}});
    EXPECT_EQ(done.text, "(fake tool result)");
    EXPECT_FALSE(done.isError);
    EXPECT_EQ(call(host, "job_status", {{"job", "j9"}}).text, "There is no job \"j9\".");
}

TEST(McpDispatcher, LongToolWithinItsWaitAnswersLikeADirectCall) {
    AllOn host;
    host.toolResults["analyze_current"] = "Refused: no board";
    host.lastCallExtras = {{"findings", 2}};
    std::vector<std::string> progress;
    const ToolResult r =
        call(host, "call_tool", {{"name", "analyze_current"}}, [&](const std::string& m) { progress.push_back(m); });
    EXPECT_EQ(r.text, "Refused: no board");
    EXPECT_TRUE(r.isError);
    EXPECT_EQ(r.extras, json({{"findings", 2}}));
    EXPECT_TRUE(progress.empty());
    FakeHost fresh;
    EXPECT_EQ(call(fresh, "job_status").text, "No job has run on this connection.");
}

TEST(McpDispatcher, DirectDesignToolShapesTextButJudgesTheFullText) {
    AllOn host;
    std::string hs = "High-speed checks on revision 3 (solver x): {}\n";
    hs += json({{"results", json::array({{{"status", "PASS"}, {"title", "a"}, {"message", "m"}},
                                         {{"status", "UNKNOWN"}, {"title", "b"}, {"message", "m"}},
                                         {{"status", "FAIL"}, {"title", "Decoupling"}, {"message", "C3 far"},
                                          {"next_action", "move C3"}}})}})
              .dump();
    host.toolResults["run_hs_checks"] = hs;
    const ToolResult r = call(host, "call_tool", {{"name", "run_hs_checks"}, {"arguments", {{"limit", 1}}}});
    EXPECT_EQ(r.text, "High-speed checks on revision 3 (solver x): {}\nFAIL Decoupling: C3 far Next: move C3\n"
                      "1 passed, 1 unknown (nothing stated to judge them against; not a pass). Arguments "
                      "{\"detail\":\"full\"} give every check's inputs and assumptions.\n");
    EXPECT_EQ(host.toolCallLog().back(), "run_hs_checks {\"limit\":1}");
    EXPECT_EQ(call(host, "call_tool", {{"name", "run_hs_checks"}, {"arguments", {{"detail", "full"}}}}).text, hs);
    EXPECT_EQ(call(host, "call_tool", {{"name", "__throw"}}).text, "the tool failed: the fake was asked to fail");
    EXPECT_EQ(call(host, "call_tool").text, "`name` is required.");
}

TEST(McpDispatcher, ListDesignToolsAndFirstSentence) {
    AllOn host;
    EXPECT_EQ(call(host, "list_design_tools").text, "score_board: (fake) the numbers the board is judged by\n");
    EXPECT_EQ(call(host, "list_design_tools", {{"name", "score_board"}}).text,
              R"({"description":"(fake) the numbers the board is judged by","name":"score_board","parameters":{"type":"object"}})");
    EXPECT_EQ(call(host, "list_design_tools", {{"name", "nope"}}).text,
              "\"nope\" is not one of the design tools this project offers.");
    EXPECT_EQ(DvMcp::firstSentence("Reads the board. Then more."), "Reads the board.");
    const std::string longText(300, 'a');
    EXPECT_EQ(DvMcp::firstSentence(longText), std::string(157, 'a') + "...");
}

TEST(McpDispatcher, AgentAndTranscriptTools) {
    AllOn host;
    host.transcript = {{"user", "a", 0}, {"assistant", "b", 0}, {"assistant", "c", 1}};
    EXPECT_EQ(call(host, "read_transcript").text, "user: a\nassistant: b\nassistant: c\n");
    EXPECT_EQ(call(host, "read_transcript", {{"last", 2}}).text, "assistant: b\nassistant: c\n");
    EXPECT_EQ(call(host, "read_transcript", {{"last", 0}}).text, "The conversation is empty.");
    EXPECT_EQ(call(host, "read_transcript", {{"last", -3}}).text, "The conversation is empty.");
    EXPECT_EQ(call(host, "read_transcript", {{"last", 2.5}}).text, "user: a\nassistant: b\nassistant: c\n");
    EXPECT_EQ(call(host, "list_commands").text.substr(0, 8), "/layout ");
    EXPECT_EQ(call(host, "new_session").text, "a fresh conversation, same BOM.");
    EXPECT_EQ(host.newSessionCalls, 1);
    EXPECT_EQ(call(host, "confirm_all").text, "Nothing was offered, so nothing was confirmed.");
    host.confirmations = {"R1", "C2"};
    EXPECT_EQ(call(host, "confirm_all").text, "confirmed 2:\n  R1\n  C2\n");
    // The agent relay is not part of this build: named, with the tools on offer.
    const ToolResult ask = call(host, "ask_velkano", {{"task", "pick a regulator"}});
    EXPECT_TRUE(ask.isError);
    EXPECT_NE(ask.text.find("ask_velkano cannot run here"), std::string::npos);
    EXPECT_NE(ask.text.find(" Available here: read_design,"), std::string::npos);
    EXPECT_TRUE(host.askedTasks.empty());
}

TEST(McpDispatcher, AttachCountsStagedAndRefused) {
    AllOn host;
    EXPECT_EQ(call(host, "attach", {{"paths", json::array({1})}}).text,
              "`paths` is required and must hold at least one path.");
    EXPECT_EQ(call(host, "attach", {{"paths", {"/a", "/b", "/c"}}}).text,
              "staged 3 file(s); the next ask_velkano carries them.");
    host.stagedFiles = {"/b: not a file"};
    ToolResult some = call(host, "attach", {{"paths", {"/a", "/b", "/c"}}});
    EXPECT_EQ(some.text, "staged 2 of 3. Refused:\n  /b: not a file\n");
    EXPECT_FALSE(some.isError);
    host.stagedFiles = {"1", "2", "3"};
    EXPECT_TRUE(call(host, "attach", {{"paths", {"/a", "/b", "/c"}}}).isError);
}

TEST(McpDispatcher, StagesAndBoardUpdate) {
    AllOn host;
    EXPECT_EQ(call(host, "update_schematic").text, "nothing is waiting to be drawn");
    host.updateReady = true;
    EXPECT_EQ(call(host, "update_schematic").text, "the schematic has been updated. Run update_pcb before laying out.");
    EXPECT_EQ(call(host, "build_blocks", {{"stage", "Group"}}).text, "`stage` must be \"group\" or \"build\".");
    EXPECT_EQ(call(host, "build_blocks", {{"stage", "build"}}).text, "(fake) 3 blocks");
    EXPECT_EQ(call(host, "place_schematic").text, "placed; 7 key(s) covered. Anything unresolved is marked on the canvas.");
    EXPECT_EQ(call(host, "place_schematic", {{"review_only", true}}).text, "{\n  \"ready\": 7,\n  \"waiting\": 0\n}");
    EXPECT_EQ(host.placeCalls, 1);

    host.updateSaved = false;
    host.pcbUpdateExtra = {{"vias_removed", 2}};
    ToolResult pcb = call(host, "update_pcb");
    EXPECT_EQ(pcb.text,
              "the netlist was pushed onto the PCB but nothing was saved \xE2\x80\x94 check that a PCB document is open. 2 "
              "via(s) of a pad's own net that its plated hole drilled through were taken up (the barrel joins those "
              "layers). Refill the pours and check the board.");
    EXPECT_TRUE(pcb.isError);
    host.pcbUpdateExtra = {{"saved", true}, {"vias_removed", 1}, {"vias_removed_in", {"U1 pad 3", 5}}};
    pcb = call(host, "update_pcb");
    EXPECT_FALSE(pcb.isError);
    EXPECT_NE(pcb.text.find("layers): U1 pad 3. Refill"), std::string::npos) << pcb.text;
}

TEST(McpDispatcher, DesignWritesAndProjects) {
    AllOn host;
    host.writeAck = {{"ok", false}, {"error", "ERC has not run."}};
    ToolResult erc = call(host, "resolve_erc", {{"fix", {1}}});
    EXPECT_EQ(erc.text, "ERC has not run.");
    EXPECT_TRUE(erc.isError);
    host.writeAck = {{"ok", true}, {"report", "moved R1"}};
    EXPECT_EQ(call(host, "edit_schematic", {{"edits", json::array()}, {"reason", "r"}}).text, "moved R1");
    host.writeAck = {{"ok", true}};
    EXPECT_EQ(call(host, "submit_blocks", {{"blocks", json::array()}}).text, R"({"ok":true,"status":"(fake) 3 blocks"})");
    EXPECT_EQ(call(host, "submit_blocks", {{"build", false}}).text, R"({"ok":true})");
    EXPECT_EQ(host.buildBlocksCalls, 1);

    EXPECT_EQ(call(host, "open_project").text, "`path` is required: the project's .prjxml, or its folder.");
    EXPECT_TRUE(call(host, "new_project", {{"folder", "/f"}}).isError);
    EXPECT_EQ(call(host, "open_project", {{"path", "/a/x.prjxml"}}).text,
              R"({"ok":true,"project":{"path":"/a/x.prjxml"}})");
    EXPECT_EQ(call(host, "new_project", {{"folder", "/f"}, {"name", "N"}}).isError, false);
    EXPECT_EQ(host.projectCalls.back(), "open /f/N/N.prjxml");
    EXPECT_EQ(call(host, "close_project", {{"path", "/nope.prjxml"}}).text, "not open");
    EXPECT_EQ(call(host, "list_projects").text,
              R"({"active":"/f/N/N.prjxml","ok":true,"open":[{"active":false,"path":"/a/x.prjxml"},{"active":true,"path":"/f/N/N.prjxml"}]})");
}

TEST(McpDispatcher, AnAnswerOfAnUnexpectedFormNeverSaysAStepThatRanFailed) {
    AllOn host;
    // The shaping of a design tool's reply trips on the client's "detail"
    // (not a text) after the tool has run: the full answer goes back.
    host.toolResults["set_layout_rules"] = "Kept 1 rule edit.\nnet GND: pour";
    const ToolResult rules =
        call(host, "call_tool", {{"name", "set_layout_rules"}, {"arguments", {{"detail", 5}}}});
    EXPECT_FALSE(rules.isError);
    EXPECT_EQ(rules.text, "Kept 1 rule edit.\nnet GND: pour");
    // Host answers of an unexpected form after a write.
    host.writeAck = json::array();
    ToolResult saved = call(host, "save_design");
    EXPECT_EQ(saved.text.rfind("Dravolent's answer came in an unexpected form (", 0), 0u) << saved.text;
    EXPECT_FALSE(saved.isError);
    host.writeAck = {{"ok", true}, {"report", 5}};
    EXPECT_EQ(call(host, "edit_schematic", {{"edits", json::array()}, {"reason", "r"}}).text.find("the tool failed"),
              std::string::npos);
    host.writeAck = {{"ok", false}, {"error", 3}};
    EXPECT_TRUE(call(host, "resolve_erc").isError) << "an explicit ok false stays an error";
    host.pcbUpdateExtra = {{"vias_removed", "two"}};
    const ToolResult pcb = call(host, "update_pcb");
    EXPECT_EQ(pcb.text.find("the tool failed"), std::string::npos);
    EXPECT_NE(pcb.text.find("\"vias_removed\":\"two\""), std::string::npos);
}

TEST(McpActingCall, Classification) {
    using DvMcp::isActingCall;
    EXPECT_TRUE(isActingCall("submit_bom", json::object()));
    EXPECT_FALSE(isActingCall("Submit_bom", json::object()));
    EXPECT_FALSE(isActingCall("place_schematic", {{"review_only", true}}));
    EXPECT_TRUE(isActingCall("place_schematic", {{"review_only", "true"}}));
    EXPECT_TRUE(isActingCall("place_schematic", json::object()));
    EXPECT_TRUE(isActingCall("call_tool", {{"name", "repeat_channel"}, {"arguments", {{"commit", true}}}}));
    EXPECT_FALSE(isActingCall("call_tool", {{"name", "repeat_channel"}, {"arguments", {{"commit", false}}}}));
    EXPECT_FALSE(isActingCall("call_tool", {{"name", "repeat_channel"}}));
    EXPECT_FALSE(isActingCall("call_tool", {{"name", "repeat_channel"}, {"arguments", "commit"}}));
    EXPECT_THROW(isActingCall("call_tool", {{"name", "repeat_channel"}, {"arguments", {{"commit", 1}}}}),
                 nlohmann::json::type_error);
    EXPECT_FALSE(isActingCall("call_tool", {{"name", "power_get_results"}}));
    EXPECT_TRUE(isActingCall("call_tool", {{"name", "power_setup_rail"}}));
    EXPECT_TRUE(isActingCall("call_tool", {{"name", "apply_layout"}}));
    EXPECT_TRUE(isActingCall("call_tool", json::object()));
    for (const char* reads : {"read_design", "stop", "attach", "open_project", "list_projects"})
        EXPECT_FALSE(isActingCall(reads, json::object())) << reads;
    EXPECT_EQ(DvMcp::readOnlyDesignTools().size(), 96u);
}

} // namespace
