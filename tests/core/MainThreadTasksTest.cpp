#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/MainThreadTasks.hpp"
#include "core/Notifications.hpp"

namespace {

using namespace std::chrono_literals;

// Waits (as a synchronisation, not a measurement) until cond holds.
template <class Cond>
bool eventually(Cond cond) {
    for (int i = 0; i < 2000 && !cond(); ++i) std::this_thread::sleep_for(5ms);
    return cond();
}

bool notificationPosted(const std::string& message, int level) {
    for (const auto& e : Notifications::instance().entries())
        if (e.message == message && e.level == level) return true;
    return false;
}

TEST(MainThreadTasks, EmptyTaskAndEmptyQueue) {
    MainThreadTasks q;
    q.postToMainThread(nullptr);
    EXPECT_FALSE(q.hasPendingWork());
    EXPECT_FALSE(q.runOnePostedTask());
}

TEST(MainThreadTasks, OneTaskPerCallInPostingOrder) {
    MainThreadTasks q;
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) q.postToMainThread([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(q.hasPendingWork());
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_TRUE(q.runOnePostedTask());
        EXPECT_EQ(ran.size(), std::size_t(frame));
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(q.runOnePostedTask());
}

TEST(MainThreadTasks, TaskPostedByATaskRunsInALaterFrame) {
    MainThreadTasks q;
    std::vector<std::string> ran;
    q.postToMainThread([&] {
        ran.push_back("first");
        q.postToMainThread([&] { ran.push_back("second"); }); // the lock is not held here
    });
    EXPECT_TRUE(q.runOnePostedTask());
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(q.queuedTaskCount(), 1u);
    EXPECT_TRUE(q.runOnePostedTask());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(MainThreadTasks, TaskIsDestroyedAfterItRan) {
    MainThreadTasks q;
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    q.postToMainThread([t = std::move(token)] {});
    EXPECT_FALSE(watch.expired());
    q.runOnePostedTask();
    EXPECT_TRUE(watch.expired());
}

TEST(MainThreadTasks, TitledJobShowsTheOverlayUntilNothingIsPending) {
    MainThreadTasks q;
    bool ran = false;
    q.queueBackgroundJob("Opening Project: demo.prjxml", [&] { ran = true; });
    EXPECT_TRUE(q.isWaiting());
    EXPECT_EQ(q.waitingTitle(), "Opening Project: demo.prjxml");
    EXPECT_FALSE(q.clearWaitingIfIdle()); // frame N: job still queued
    EXPECT_TRUE(q.isWaiting());
    EXPECT_TRUE(q.runOnePostedTask());    // frame N + 1
    EXPECT_TRUE(ran);
    EXPECT_TRUE(q.clearWaitingIfIdle());
    EXPECT_FALSE(q.isWaiting());
}

TEST(MainThreadTasks, EmptyJobSetsTheFlagAndCountsAsNoTaskRun) {
    MainThreadTasks q;
    int drained = 0;
    q.queueBackgroundJob("Auto Wire...", MainThreadTasks::Task{});
    q.postToMainThread([&] { ++drained; });
    EXPECT_TRUE(q.isWaiting());
    while (q.runOnePostedTask()) ++drained; // a drain stops at the empty job
    EXPECT_EQ(drained, 0);
    EXPECT_EQ(q.queuedTaskCount(), 1u);
}

TEST(MainThreadTasks, OverlayTitleIsTheLastOneSet) {
    MainThreadTasks q;
    q.queueBackgroundJob("Opening File: a.schxml", [] {});
    std::promise<void> release;
    auto gate = release.get_future().share();
    q.runInBackgroundThread("Exporting", [gate] { gate.wait(); });
    EXPECT_EQ(q.waitingTitle(), "Exporting");
    q.queueBackgroundJob("Opening Assembly: x.asmxml", [] {});
    EXPECT_EQ(q.waitingTitle(), "Opening Assembly: x.asmxml");
    EXPECT_TRUE(q.hideWaitingOverlay());
    EXPECT_FALSE(q.hideWaitingOverlay());
    release.set_value();
    EXPECT_TRUE(eventually([&] { return q.runningJobCount() == 0; }));
}

TEST(MainThreadTasks, BackgroundThreadJobCountsAsPendingWhileItRuns) {
    MainThreadTasks q;
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::atomic<bool> offUiThread{false};
    const auto here = std::this_thread::get_id();
    q.runInBackgroundThread("Checking", [&, gate] {
        offUiThread = std::this_thread::get_id() != here;
        gate.wait();
    });
    EXPECT_EQ(q.runningJobCount(), 1);
    EXPECT_TRUE(q.hasPendingWork());
    EXPECT_FALSE(q.clearWaitingIfIdle());
    release.set_value();
    ASSERT_TRUE(eventually([&] { return !q.hasPendingWork(); }));
    EXPECT_TRUE(offUiThread);
    EXPECT_TRUE(q.clearWaitingIfIdle());
}

TEST(MainThreadTasks, BackgroundThreadFailuresBecomeErrorNotifications) {
    MainThreadTasks q;
    q.runInBackgroundThread("Failing", [] { throw std::runtime_error("disk full (unique 7f3a)"); });
    q.runInBackgroundThread("Failing oddly", [] { throw 42; });
    ASSERT_TRUE(eventually([&] { return q.runningJobCount() == 0; }));
    EXPECT_TRUE(notificationPosted("Background task failed: disk full (unique 7f3a)", 3));
    EXPECT_TRUE(notificationPosted("Background task failed", 3));
    q.runInBackgroundThread("Nothing", MainThreadTasks::Task{});
    EXPECT_EQ(q.runningJobCount(), 0);
}

TEST(MainThreadTasks, PostsFromManyThreadsAllRunInPerThreadOrder) {
    MainThreadTasks q;
    constexpr int kThreads = 6, kEach = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) q.postToMainThread([&seen, t, i] { seen[t].push_back(i); });
        });
    int ran = 0;
    while (ran < kThreads * kEach) {
        if (q.runOnePostedTask()) ++ran;
        else std::this_thread::yield();
    }
    for (auto& p : posters) p.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), std::size_t(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
    EXPECT_FALSE(q.hasPendingWork());
}

TEST(MainThreadTasks, CallOnUiThreadRunsDirectlyOnTheUiThread) {
    MainThreadTasks q;
    MainThreadTasks::setUiThread();
    EXPECT_TRUE(MainThreadTasks::isUiThread());
    const auto v = q.callOnUiThread([] { return 7; });
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, 7);
    EXPECT_EQ(q.queuedTaskCount(), 0u);
    bool ran = false;
    EXPECT_TRUE(q.callOnUiThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(MainThreadTasks, CallOnUiThreadFromAWorkerIsAnsweredByTheFramePass) {
    MainThreadTasks q;
    MainThreadTasks::setUiThread();
    const auto ui = std::this_thread::get_id();
    std::atomic<bool> workerDone{false};
    std::optional<std::string> result;
    bool ranOnUi = false;
    std::thread worker([&] {
        EXPECT_FALSE(MainThreadTasks::isUiThread());
        result = q.callOnUiThread([&] {
            ranOnUi = std::this_thread::get_id() == ui;
            return std::string("board summary");
        });
        workerDone = true;
    });
    while (!workerDone) {
        q.runOnePostedTask();
        std::this_thread::yield();
    }
    worker.join();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "board summary");
    EXPECT_TRUE(ranOnUi);
}

TEST(MainThreadTasks, CallOnUiThreadRethrowsTheWorksFailureInTheCaller) {
    MainThreadTasks q;
    MainThreadTasks::setUiThread();
    std::atomic<bool> workerDone{false};
    std::string caught;
    std::thread worker([&] {
        try {
            q.callOnUiThread([]() -> int { throw std::runtime_error("no board open"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        workerDone = true;
    });
    while (!workerDone) {
        q.runOnePostedTask();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(caught, "no board open");
}

TEST(MainThreadTasks, TimedOutTaskIsAbandonedAndDoesNothingLater) {
    MainThreadTasks q;
    MainThreadTasks::setUiThread();
    std::atomic<bool> workRan{false};
    std::optional<int> result{-1};
    std::thread worker([&] {
        result = q.callOnUiThread([&] {
            workRan = true;
            return 1;
        }, 20ms);
    });
    worker.join(); // nobody works off the queue: the wait times out
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(q.queuedTaskCount(), 1u);
    q.runOnePostedTask(); // the late task does nothing
    EXPECT_FALSE(workRan);
}

} // namespace
