#include "mcp-relay/FakeHost.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using DvMcp::FakeHost;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

TEST(FakeHost, CannedDesignToolsAreLoggedEvenWhenTheyFail) {
    FakeHost host;
    EXPECT_EQ(host.callDesignTool("score_board", json::object()), "(fake tool result)");
    host.toolResults["score_board"] = "unrouted 0 mm over 0 link(s)";
    EXPECT_EQ(host.callDesignTool("score_board", {{"a", "\xC3\xA9"}}), "unrouted 0 mm over 0 link(s)");
    EXPECT_THROW(host.callDesignTool("__throw", json::object()), std::runtime_error);
    EXPECT_EQ(host.toolCallLog(), (std::vector<std::string>{"score_board {}", "score_board {\"a\":\"\xC3\xA9\"}",
                                                             "__throw {}"}));
    host.lastCallExtras = {{"picture", 1}};
    EXPECT_EQ(host.takeLastCallExtras(), json({{"picture", 1}}));
    EXPECT_TRUE(host.takeLastCallExtras().is_null());
}

TEST(FakeHost, AHeldCallReturnsWhenTheLayoutIsStoppedFromAnotherThread) {
    FakeHost host;
    host.holdToolCalls = true;
    std::string answer;
    std::thread caller([&] { answer = host.callDesignTool("optimize_layout", json::object()); });
    while (host.toolCallLog().empty()) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(answer, "");
    host.stopLayout();
    caller.join();
    EXPECT_EQ(answer, "(fake tool result)");
    EXPECT_EQ(host.stopLayoutCalls, 1);
}

TEST(FakeHost, DestroyingTheHostLetsItsRunningJobFinishFirst) {
    auto host = std::make_unique<FakeHost>();
    auto answer = std::make_shared<std::string>();
    host->holdToolCalls = true;
    host->jobs.start("optimize_layout", [h = host.get(), answer] {
        DvMcp::Jobs::Outcome o;
        o.text = h->callDesignTool("optimize_layout", json::object());
        *answer = o.text;  // reads the host's canned answer after the hold
        return o;
    });
    while (host->toolCallLog().empty()) std::this_thread::sleep_for(1ms);
    host.reset();  // releases the held call and waits for the job
    EXPECT_EQ(*answer, "(fake tool result)");
}

TEST(FakeHost, FakeAgentTurnsAndBusyTime) {
    FakeHost host;
    host.askAgent("find a 3.3 V LDO");
    EXPECT_FALSE(host.isBusy());
    EXPECT_TRUE(host.waitUntilIdle(0));
    ASSERT_EQ(host.transcript.size(), 2u);
    EXPECT_EQ(host.transcript[1].content, "fake answer to: find a 3.3 V LDO");
    host.busyMs = 60000;
    host.designAfterAsk = {{"components", json::array()}};
    host.askAgent("again");
    EXPECT_TRUE(host.isBusy());
    EXPECT_FALSE(host.waitUntilIdle(100));
    host.busyMs = 200;
    host.askAgent("briefly");
    EXPECT_TRUE(host.waitUntilIdle(10000));
    EXPECT_EQ(host.readDesign(false, {}), host.designAfterAsk);
    host.askAgent("stop me");
    host.stopAgent();
    EXPECT_FALSE(host.isBusy());
    host.newSession();
    EXPECT_TRUE(host.readTranscript().empty());
}

TEST(FakeHost, FakeProjects) {
    FakeHost host;
    EXPECT_TRUE(host.openProject("/a/one.prjxml")["ok"]);
    EXPECT_TRUE(host.openProject("/a/two.prjxml")["ok"]);
    EXPECT_EQ(host.openProject("/a/three.PRJXML")["error"], "/a/three.PRJXML is not a Dravolent project.");
    json listed = host.listProjects("/x");
    EXPECT_EQ(listed["active"], "/a/two.prjxml");
    EXPECT_EQ(listed["open"].size(), 2u);
    EXPECT_EQ(host.closeProject("")["active"], "/a/one.prjxml");
    host.unsavedProjects.insert("/a/one.prjxml");
    EXPECT_EQ(host.closeProject("/a/one.prjxml")["error"], "Not closed: unsaved changes");
    host.unsavedProjects.clear();
    EXPECT_EQ(host.closeProject("")["active"], "");
    EXPECT_EQ(host.closeProject("")["error"], "not open");
    host.newProject("F", "N");
    EXPECT_EQ(host.projectCalls[host.projectCalls.size() - 2], "new F N");
    EXPECT_EQ(host.projectCalls.back(), "open F/N/N.prjxml");
}

TEST(FakeHost, DesignWritesAndBoardUpdate) {
    FakeHost host;
    EXPECT_EQ(host.confirmParts({"R1", "C2"}), json({{"ok", true}}));
    EXPECT_EQ(host.lastWriteArgs, json({"R1", "C2"}));
    EXPECT_EQ(host.designWrites.back(), "confirm_parts");
    host.saveDesign();
    EXPECT_TRUE(host.lastWriteArgs.is_null());
    host.pcbUpdateExtra = {{"saved", false}};
    EXPECT_EQ(host.updatePcb(), json({{"saved", false}}));
    host.pcbUpdateExtra = json::array();
    EXPECT_THROW(host.updatePcb(), json::type_error);
    EXPECT_EQ(host.listCommands().size(), 10u);
}

} // namespace
