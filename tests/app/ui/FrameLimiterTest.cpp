#include <gtest/gtest.h>

#include <vector>

#include "app/ui/FrameLimiter.hpp"

using FrameLimiter::Step;

TEST(FrameLimiter, RefreshRateFallsBackTo60) {
    EXPECT_EQ(FrameLimiter::targetRefreshRate(0), 60);
    EXPECT_EQ(FrameLimiter::targetRefreshRate(-5), 60);
    EXPECT_EQ(FrameLimiter::targetRefreshRate(144), 144);
    EXPECT_DOUBLE_EQ(FrameLimiter::framePeriod(0), 1.0 / 60.0);
}

TEST(FrameLimiter, StepTable) {
    struct Case {
        double period, elapsed;
        Step::Kind kind;
        long long sleepMs;
    };
    const double p60 = 1.0 / 60.0;
    const Case cases[] = {
        {p60, p60, Step::Kind::Done, 0},
        {p60, 0.020, Step::Kind::Done, 0},
        // 16.667 ms left: sleep to 2 ms short, rounded up to whole ms -> 15.
        {p60, 0.0, Step::Kind::Sleep, 15},
        // 2.6 ms left: above the 2.5 ms threshold, 0.6 ms rounds up to 1.
        {0.010, 0.0074, Step::Kind::Sleep, 1},
        // 2.5 ms left or less: yield.
        {0.010, 0.0076, Step::Kind::Yield, 0},
        {0.010, 0.0099, Step::Kind::Yield, 0},
        // a 1 Hz frame: 998 ms of sleep.
        {1.0, 0.0005, Step::Kind::Sleep, 998},
        // one sleep never exceeds a day.
        {1e9, 0.0, Step::Kind::Sleep, 86400000},
    };
    for (const Case& c : cases) {
        const Step s = FrameLimiter::nextStep(c.period, c.elapsed);
        EXPECT_EQ(s.kind, c.kind) << c.period << " " << c.elapsed;
        if (c.kind == Step::Kind::Sleep) {
            EXPECT_EQ(s.sleepMs, c.sleepMs) << c.period << " " << c.elapsed;
        }
    }
}

TEST(FrameLimiter, WaitSleepsThenYieldsUntilThePeriodIsUsed) {
    double now = 0.0012;  // the frame's work took 1.2 ms
    std::vector<std::string> calls;
    FrameLimiter::Hooks hooks;
    hooks.now = [&] { return now; };
    hooks.sleepMs = [&](std::int64_t ms) {
        calls.push_back("sleep " + std::to_string(ms));
        now += ms / 1000.0 + 0.0003;  // the system wakes a little late
    };
    hooks.yield = [&] {
        calls.push_back("yield");
        now += 0.0004;
    };
    FrameLimiter::waitForFrameEnd(0.0, 0.010, hooks);
    // 8.8 ms left -> sleep 7; then 1.5 ms left -> yields until past 10 ms.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "sleep 7");
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i], "yield");
    EXPECT_GE(now, 0.010);
    EXPECT_LT(now, 0.0105);
}
