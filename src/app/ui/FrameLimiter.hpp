#pragma once
// Pacing of the frame loop. The main window does not wait for vertical blank;
// after each frame the loop sleeps (while more than 2.5 ms remain, stopping
// 2 ms short of the target) and then yields until the frame period is used up.
#include <cstdint>
#include <functional>

namespace FrameLimiter {

// The refresh rate the loop aims at: the primary monitor's rate when one is
// known and above 0, else 60.
int targetRefreshRate(int monitorRate);

// The length of one frame for a refresh rate, in seconds.
double framePeriod(int refreshRate);

struct Step {
    enum class Kind { Done, Sleep, Yield };
    Kind kind = Kind::Done;
    // For Sleep: how long to sleep, in whole milliseconds, rounded up and
    // never longer than a day.
    std::int64_t sleepMs = 0;
};

// What the limiter does next when `elapsed` seconds of a frame of `period`
// seconds have gone: nothing left -> Done; more than 2.5 ms left -> Sleep for
// (left - 2 ms); else Yield.
Step nextStep(double period, double elapsed);

// Runs the limiter: asks `now` (seconds, same clock as `frameStart`) after
// each sleep or yield. `sleepMs` and `yield` default to the operating
// system's; tests pass their own.
struct Hooks {
    std::function<double()> now;
    std::function<void(std::int64_t)> sleepMs;
    std::function<void()> yield;
};
void waitForFrameEnd(double frameStart, double period, const Hooks& hooks);

} // namespace FrameLimiter
