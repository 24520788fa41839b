#include "mcp/Jobs.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using DvMcp::Jobs;

namespace {

Jobs::Work quick(const std::string& text) {
    return [text] {
        Jobs::Outcome o;
        o.text = text;
        return o;
    };
}

// Work that runs until the test lets it go.
struct Gate {
    std::atomic<bool> open{false};
    Jobs::Work work() {
        return [this] {
            while (!open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return Jobs::Outcome{"let go", nullptr, false};
        };
    }
};

TEST(McpJobs, IdsCountPerRegistryAndOnlyOneRuns) {
    Gate gate;
    Jobs jobs;
    EXPECT_FALSE(jobs.status("").found);
    EXPECT_TRUE(jobs.waitDone("", 0)) << "no job counts as done";
    EXPECT_EQ(jobs.start("propose_layout", gate.work()), "j1");
    EXPECT_TRUE(jobs.isRunning());
    EXPECT_EQ(jobs.start("optimize_layout", quick("x")), "") << "refused while the newest runs";
    EXPECT_FALSE(jobs.waitDone("j1", 0));
    const Jobs::Status running = jobs.status("");
    EXPECT_TRUE(running.running);
    EXPECT_EQ(running.tool, "propose_layout");
    gate.open = true;
    EXPECT_TRUE(jobs.waitDone("j1", 10000));
    const Jobs::Status done = jobs.status("j1");
    EXPECT_FALSE(done.running);
    EXPECT_EQ(done.text, "let go");
    EXPECT_EQ(jobs.start("optimize_layout", quick("x")), "j2");
    jobs.join();
    Jobs other;
    EXPECT_EQ(other.start("t", quick("y")), "j1");
}

TEST(McpJobs, KeepsTheEightNewest) {
    Jobs jobs;
    for (int i = 1; i <= 10; ++i) {
        ASSERT_EQ(jobs.start("t", quick(std::to_string(i))), "j" + std::to_string(i));
        ASSERT_TRUE(jobs.waitDone("", 10000));
    }
    EXPECT_FALSE(jobs.status("j1").found);
    EXPECT_FALSE(jobs.status("j2").found);
    EXPECT_TRUE(jobs.waitDone("j2", 1000)) << "an evicted job counts as done";
    EXPECT_EQ(jobs.status("j3").text, "3");
    EXPECT_EQ(jobs.status("").text, "10");
}

TEST(McpJobs, FailingWorkEndsAsAnErrorOutcome) {
    Jobs jobs;
    jobs.start("t", [] () -> Jobs::Outcome { throw std::runtime_error("boom"); });
    ASSERT_TRUE(jobs.waitDone("", 10000));
    EXPECT_EQ(jobs.status("").text, "the tool failed: boom");
    EXPECT_TRUE(jobs.status("").isError);
    jobs.start("t", [] () -> Jobs::Outcome { throw 42; });
    ASSERT_TRUE(jobs.waitDone("", 10000));
    EXPECT_EQ(jobs.status("").text, "the tool failed for an unknown reason.");
}

TEST(McpJobs, AJobWhoseThreadCannotStartEndsFailedAndNeverBlocksTheNext) {
    bool failNext = true;
    Jobs jobs([&](std::function<void()> body) {
        if (failNext) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(body));
    });
    const std::string id = jobs.start("optimize_layout", quick("never"));
    EXPECT_EQ(id, "j1");
    const Jobs::Status s = jobs.status(id);
    EXPECT_FALSE(s.running);
    EXPECT_TRUE(s.isError);
    EXPECT_EQ(s.text.rfind("the tool failed: no thread could be started for it", 0), 0u) << s.text;
    EXPECT_FALSE(jobs.isRunning());
    failNext = false;
    EXPECT_EQ(jobs.start("t", quick("ok")), "j2");
    EXPECT_TRUE(jobs.waitDone("j2", 10000));
}

TEST(McpJobs, DestroyingTheRegistryWaitsForItsRunner) {
    std::atomic<bool> finished{false};
    {
        Jobs jobs;
        jobs.start("t", [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
            return Jobs::Outcome{};
        });
    }
    EXPECT_TRUE(finished.load());
}

} // namespace
