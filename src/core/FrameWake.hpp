#pragma once
// What lets the interface's frame loop rest while nothing can change the
// picture, and wakes it when something does.
//
// Any thread calls request() when it changed what the next frame must show
// (a posted task, a finished job, a new message); the window code installs a
// waker that interrupts the loop's wait. Drawing code calls animate() for a
// frame whose picture moves on by itself (a fade, a progress bar), so the
// next frame follows at the monitor rate, and wakeAt() for a change due at a
// known time.
#include <chrono>
#include <functional>
#include <optional>

namespace FrameWake {

using Clock = std::chrono::steady_clock;

// Installs how to interrupt the loop's wait (any thread may call it).
void setWaker(std::function<void()> waker);

// The next frame must be drawn. Any thread.
void request();
// The frame being drawn moves by itself: draw the next one too.
void animate();
// A frame is due at `when` (the earliest asked for is kept).
void wakeAt(Clock::time_point when);

// What was asked since the last take(); take() clears it. Loop only.
struct Asked {
    bool requested = false;
    bool animating = false;
    std::optional<Clock::time_point> dueAt;
};
Asked take();

} // namespace FrameWake
