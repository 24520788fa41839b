#pragma once
// Decides, after each frame, whether the frame loop draws the next frame at
// once or rests until an event, a wake request or a time-out. A resting
// window costs nothing; a moving picture still runs at the monitor rate.
#include <chrono>
#include <optional>

class IdleGate {
public:
    using Clock = std::chrono::steady_clock;

    // Frames drawn after any input or wake-up so that the layout settles
    // (windows that size themselves, hover states, popups opening).
    static constexpr int kSettleFrames = 3;
    // Longest rest: the loop's timers (file watch, auto-save, a termination
    // request) are looked at least this often, without drawing.
    static constexpr double kLongestRestSeconds = 0.25;
    // A focused text field's cursor blinks: wake this often to draw it.
    static constexpr double kCaretBlinkSeconds = 0.4;

    // What the frame just drawn reported.
    struct Frame {
        bool requested = false;  // something asked for the next frame
        bool moving = false;     // the picture moves by itself (fades, progress, work running)
        bool typing = false;     // a text field has the keyboard
        std::optional<Clock::time_point> dueAt;  // a frame is due then
    };

    struct Decision {
        bool draw = true;
        double restSeconds = 0.0;  // with draw false: the longest wait
    };

    // After a frame was drawn at `now`.
    Decision afterFrame(const Frame& frame, Clock::time_point now);
    // Input or a wake request arrived while resting: the next frames settle.
    void woken() { settle_ = kSettleFrames; }
    // The rest ended by its time-out with nothing asked: whether a frame is
    // due now (a due time passed), else how long to rest again.
    Decision afterRest(const Frame& frame, Clock::time_point now);

private:
    Decision rest(Clock::time_point now);
    int settle_ = kSettleFrames;
    std::optional<Clock::time_point> due_;
};
