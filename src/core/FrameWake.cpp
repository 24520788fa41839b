#include "core/FrameWake.hpp"

#include <mutex>
#include <utility>

namespace FrameWake {

namespace {

struct State {
    std::mutex lock;
    std::function<void()> waker;
    Asked asked;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void setWaker(std::function<void()> waker) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.waker = std::move(waker);
}

void request() {
    State& s = state();
    std::function<void()> waker;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.asked.requested = true;
        waker = s.waker;
    }
    if (waker) waker();
}

void animate() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.asked.animating = true;
}

void wakeAt(Clock::time_point when) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.asked.dueAt || when < *s.asked.dueAt) s.asked.dueAt = when;
}

Asked take() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return std::exchange(s.asked, Asked{});
}

} // namespace FrameWake
