#pragma once
// Files dropped onto a window wait here for a moment, with the point where
// they were dropped, so that the widget under that point can claim them in
// its next frame. A drop that nobody claims within 1.5 seconds is stale and
// goes with the next push or prune.
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace DroppedFiles {

using Clock = std::chrono::steady_clock;

struct Entry {
    std::vector<std::string> paths;  // in the order the window system gave them
    float x = 0, y = 0;              // drop point in the interface's coordinates
    Clock::time_point time;
};

// An entry older than this is stale; one exactly this old is not.
inline constexpr std::chrono::nanoseconds kStaleAfter{1'500'000'000};

// The queue, oldest first (created on first use). Hold mutex() for any access.
std::deque<Entry>& queue();
std::mutex& mutex();

// Adds a drop (nothing for an empty list), pruning stale entries first.
void push(const std::vector<std::string>& paths, float x, float y);
void pushAt(const std::vector<std::string>& paths, float x, float y, Clock::time_point when);

// Removes stale entries; the caller holds mutex().
void pruneStale(Clock::time_point now = Clock::now());

// For a widget: under the lock, prunes and then removes every entry whose
// point lies in the rectangle (edges included), returning them in order.
std::vector<Entry> takeInside(float minX, float minY, float maxX, float maxY);

} // namespace DroppedFiles
