#include "app/IdleGate.hpp"

#include <algorithm>

namespace {

void keepEarliest(std::optional<IdleGate::Clock::time_point>& due, std::optional<IdleGate::Clock::time_point> when) {
    if (when && (!due || *when < *due)) due = when;
}

} // namespace

IdleGate::Decision IdleGate::afterFrame(const Frame& frame, Clock::time_point now) {
    due_.reset();
    if (frame.requested || frame.moving) {
        settle_ = kSettleFrames;
        return {};
    }
    if (settle_ > 0) {
        --settle_;
        return {};
    }
    keepEarliest(due_, frame.dueAt);
    if (frame.typing)
        keepEarliest(due_, now + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(kCaretBlinkSeconds)));
    return rest(now);
}

IdleGate::Decision IdleGate::afterRest(const Frame& frame, Clock::time_point now) {
    if (frame.requested || frame.moving) {
        settle_ = kSettleFrames;
        return {};
    }
    keepEarliest(due_, frame.dueAt);
    return rest(now);
}

IdleGate::Decision IdleGate::rest(Clock::time_point now) {
    double seconds = kLongestRestSeconds;
    if (due_) {
        const double left = std::chrono::duration<double>(*due_ - now).count();
        if (left <= 0.0) {
            due_.reset();
            return {};
        }
        seconds = std::min(seconds, left);
    }
    return {false, seconds};
}
