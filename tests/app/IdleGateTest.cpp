// The frame loop's rest decision: settle frames after input, moving pictures
// at the monitor rate, due times, the caret's blink and the longest rest.
#include <gtest/gtest.h>

#include <chrono>

#include "app/IdleGate.hpp"

namespace {

using Clock = IdleGate::Clock;
using namespace std::chrono_literals;

IdleGate settled(Clock::time_point now) {
    IdleGate gate;
    for (int i = 0; i < IdleGate::kSettleFrames; ++i) EXPECT_TRUE(gate.afterFrame({}, now).draw);
    return gate;
}

} // namespace

TEST(IdleGate, DrawsTheSettleFramesThenRests) {
    const Clock::time_point now = Clock::now();
    IdleGate gate = settled(now);
    const IdleGate::Decision d = gate.afterFrame({}, now);
    EXPECT_FALSE(d.draw);
    EXPECT_DOUBLE_EQ(d.restSeconds, IdleGate::kLongestRestSeconds);

    // A rest that ran out with nothing asked rests again.
    EXPECT_FALSE(gate.afterRest({}, now + 250ms).draw);

    // Input during the rest: the settle frames run again, then it rests.
    gate.woken();
    for (int i = 0; i < IdleGate::kSettleFrames; ++i) EXPECT_TRUE(gate.afterFrame({}, now).draw);
    EXPECT_FALSE(gate.afterFrame({}, now).draw);
}

TEST(IdleGate, AskedOrMovingFramesKeepDrawing) {
    const Clock::time_point now = Clock::now();
    struct Case {
        const char* what;
        IdleGate::Frame frame;
    };
    const Case cases[] = {
        {"a request from another thread", {true, false, false, {}}},
        {"a moving picture", {false, true, false, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdleGate gate = settled(now);
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(gate.afterFrame(c.frame, now).draw);
        // Once it stops, the settle frames follow before the rest.
        for (int i = 0; i < IdleGate::kSettleFrames; ++i) EXPECT_TRUE(gate.afterFrame({}, now).draw);
        EXPECT_FALSE(gate.afterFrame({}, now).draw);
        // Asked while resting (found after the rest's timers ran): draw.
        EXPECT_TRUE(gate.afterRest(c.frame, now).draw);
    }
}

TEST(IdleGate, DueTimesAndTheCaretShortenTheRest) {
    const Clock::time_point now = Clock::now();
    {
        IdleGate gate = settled(now);
        IdleGate::Frame f;
        f.dueAt = now + 100ms;
        const IdleGate::Decision d = gate.afterFrame(f, now);
        EXPECT_FALSE(d.draw);
        EXPECT_NEAR(d.restSeconds, 0.1, 1e-6);
        // The rest ran out at the due time: draw.
        EXPECT_TRUE(gate.afterRest({}, now + 100ms).draw);
        // Due once only.
        EXPECT_FALSE(gate.afterRest({}, now + 150ms).draw);
    }
    {
        // A due time beyond the longest rest still lets the timers run on time.
        IdleGate gate = settled(now);
        IdleGate::Frame f;
        f.dueAt = now + 5s;
        EXPECT_DOUBLE_EQ(gate.afterFrame(f, now).restSeconds, IdleGate::kLongestRestSeconds);
        EXPECT_FALSE(gate.afterRest({}, now + 1s).draw);
        EXPECT_TRUE(gate.afterRest({}, now + 5s).draw);
    }
    {
        // A text field with the keyboard: the caret blinks on time, even
        // though the blink period is longer than the longest rest.
        IdleGate gate = settled(now);
        IdleGate::Frame f;
        f.typing = true;
        EXPECT_FALSE(gate.afterFrame(f, now).draw);
        EXPECT_FALSE(gate.afterRest({}, now + 250ms).draw);
        EXPECT_TRUE(gate.afterRest({}, now + 400ms).draw);
    }
    {
        // A due time already passed: draw at once.
        IdleGate gate = settled(now);
        IdleGate::Frame f;
        f.dueAt = now - 1ms;
        EXPECT_TRUE(gate.afterFrame(f, now).draw);
    }
}
