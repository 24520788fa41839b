#pragma once
// Toasts: short cards stacked at the top right of the main window, each with
// a kind, a title and an optional text. Any thread may queue one; the frame
// pass draws them (account/ui/Toasts.hpp), lets them expire and lets the
// person close them. Only drawing removes entries; push only appends, so the
// indices of a copy taken for drawing stay valid until it erases.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Toasts {

enum Kind : int { Info = 0, Success = 1, Warning = 2, Error = 3 };

struct Entry {
    int kind = Info;
    std::string title;
    std::string text;     // may be empty
    double created = 0.0;  // now() when queued
};

// At most this many toasts are shown; older ones are dropped at drawing.
inline constexpr std::size_t kMaxShown = 5;

// Appends an entry stamped with now(). Any thread.
void push(int kind, const std::string& title, const std::string& text);

// Seconds on the toasts' monotonic clock.
double now();

// How long a toast of that kind stays, in seconds; negative: until closed.
// Unknown kinds count as Info (5.5 s).
float lifetimeSeconds(int kind);
// The kind's accent colour (opaque RGB) and icon; unknown kinds as Info.
struct Accent {
    std::uint8_t r = 0, g = 0, b = 0;
};
Accent accentColour(int kind);
const char* icon(int kind);

// True when the toast should go: it has a lifetime, is not hovered, and is
// older than its lifetime. Hovering only postpones the removal.
bool expired(const Entry& entry, double now, bool hovered);

// Drops all but the kMaxShown newest entries and returns a copy, oldest
// first. Drawing works on the copy without holding the list's lock.
std::vector<Entry> takeForDrawing();
// Erases the given indices of the list (as takeForDrawing returned it),
// highest first; an index beyond the list is ignored, and an index marked
// twice (closed and expired in one frame) is erased once.
void eraseMarked(std::vector<std::size_t> indices);

// The waiting entries, oldest first; how many; forget them all.
std::vector<Entry> entries();
int count();
void clear();

} // namespace Toasts
