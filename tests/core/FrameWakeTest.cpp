// Waking the resting frame loop: requests from any thread reach the waker,
// and what was asked is handed over once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/FrameWake.hpp"
#include "core/MainThreadTasks.hpp"
#include "core/Notifications.hpp"

using namespace std::chrono_literals;

TEST(FrameWake, RequestsWakeTheLoopAndAreTakenOnce) {
    std::atomic<int> wakes{0};
    FrameWake::setWaker([&] { ++wakes; });
    FrameWake::take();

    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([] { FrameWake::request(); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wakes.load(), 4);

    const FrameWake::Asked asked = FrameWake::take();
    EXPECT_TRUE(asked.requested);
    EXPECT_FALSE(asked.animating);
    EXPECT_FALSE(FrameWake::take().requested);

    // Animation and due times wake nothing (the loop is drawing then); the
    // earliest due time is kept.
    const auto now = FrameWake::Clock::now();
    FrameWake::animate();
    FrameWake::wakeAt(now + 2s);
    FrameWake::wakeAt(now + 1s);
    FrameWake::wakeAt(now + 3s);
    EXPECT_EQ(wakes.load(), 4);
    const FrameWake::Asked later = FrameWake::take();
    EXPECT_TRUE(later.animating);
    ASSERT_TRUE(later.dueAt.has_value());
    EXPECT_EQ(*later.dueAt, now + 1s);
    FrameWake::setWaker({});
}

TEST(FrameWake, PostedTasksFinishedJobsAndMessagesWakeTheLoop) {
    std::atomic<int> wakes{0};
    FrameWake::setWaker([&] { ++wakes; });
    MainThreadTasks tasks;

    tasks.postToMainThread([] {});
    EXPECT_EQ(wakes.load(), 1);

    Notifications::instance().push("Saved", 1);
    EXPECT_EQ(wakes.load(), 2);

    tasks.runInBackgroundThread("job", [] {});
    for (int i = 0; i < 500 && tasks.runningJobCount() > 0; ++i) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(tasks.runningJobCount(), 0);
    for (int i = 0; i < 500 && wakes.load() < 3; ++i) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(wakes.load(), 3);  // the job's end

    FrameWake::setWaker({});
    Notifications::instance().clear();
    while (tasks.runOnePostedTask()) {
    }
}
