#include "app/ui/FrameLimiter.hpp"

#include <chrono>
#include <cmath>
#include <thread>

namespace FrameLimiter {

namespace {
constexpr double kSleepThreshold = 0.0025;  // sleep only while more than this remains
constexpr double kSleepMargin = 0.002;      // wake this much before the target
constexpr std::int64_t kLongestSleepMs = 24LL * 60 * 60 * 1000;
} // namespace

int targetRefreshRate(int monitorRate) { return monitorRate > 0 ? monitorRate : 60; }

double framePeriod(int refreshRate) { return 1.0 / static_cast<double>(targetRefreshRate(refreshRate)); }

Step nextStep(double period, double elapsed) {
    Step step;
    const double remaining = period - elapsed;
    if (!(remaining > 0.0)) return step;
    if (remaining > kSleepThreshold) {
        const double ms = std::ceil((remaining - kSleepMargin) * 1000.0);
        step.kind = Step::Kind::Sleep;
        step.sleepMs = ms > static_cast<double>(kLongestSleepMs) ? kLongestSleepMs : static_cast<std::int64_t>(ms);
        if (step.sleepMs < 1) step.sleepMs = 1;
        return step;
    }
    step.kind = Step::Kind::Yield;
    return step;
}

void waitForFrameEnd(double frameStart, double period, const Hooks& hooks) {
    for (;;) {
        const Step step = nextStep(period, hooks.now() - frameStart);
        if (step.kind == Step::Kind::Done) return;
        if (step.kind == Step::Kind::Sleep) {
            if (hooks.sleepMs) hooks.sleepMs(step.sleepMs);
            else std::this_thread::sleep_for(std::chrono::milliseconds(step.sleepMs));
        } else {
            if (hooks.yield) hooks.yield();
            else std::this_thread::yield();
        }
    }
}

} // namespace FrameLimiter
