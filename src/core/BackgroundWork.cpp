#include "core/BackgroundWork.hpp"

#include <chrono>
#include <thread>

std::atomic<std::int32_t> BackgroundWork::inFlight{0};

bool BackgroundWork::waitIdle(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (inFlight.load() > 0) {
        if (Clock::now() >= deadline) return false;
        // sleep_until repeats its sleep until the moment has passed.
        std::this_thread::sleep_until(Clock::now() + std::chrono::milliseconds(10));
    }
    return true;
}
