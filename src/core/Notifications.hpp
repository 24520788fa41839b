#pragma once
// Short status messages posted from any thread with a level (0 information,
// 1 success, 2 warning, 3 error) and shown for 5 seconds, stacked in one box
// at the bottom left of the editor area, whatever is open there.
//
// The box is worked out here, without a window: Notifications::layoutForDraw
// drops expired entries and returns every rectangle, text, position and
// colour; the interface side only paints the result.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/PlaneGeometry.hpp"

struct NotificationColour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// One row of the box, oldest first. Positions are absolute (screen) pixels.
struct NotificationRow {
    int level = 0;
    std::string icon;     // UTF-8 glyph of the icon font; empty for unknown levels
    std::string message;
    float alpha = 0.0f;   // fade of this entry
    Vec2f iconPos;
    Vec2f textPos;
    NotificationColour iconColour;
    NotificationColour textColour;
};

// Everything the box draws. Paint in order: shadow, body, accent bar (left
// corners rounded only), then rows. Colours still go through the style's
// global alpha when they are painted.
struct NotificationLayout {
    bool visible = false;
    float boxAlpha = 0.0f;  // A: the largest entry alpha
    float slide = 0.0f;     // pixels the box sits below its resting place
    float rounding = 6.0f;
    Vec2f shadowMin, shadowMax;
    NotificationColour shadowColour;
    Vec2f bodyMin, bodyMax;
    NotificationColour bodyColour;
    Vec2f accentMin, accentMax;
    NotificationColour accentColour;
    std::vector<NotificationRow> rows;
};

class Notifications {
public:
    using Clock = std::chrono::steady_clock;

    struct Entry {
        std::string message;
        int level = 0;
        Clock::time_point time;
        float displayTime = 5.0f;
    };

    // Size of a text drawn with the current font, without wrapping.
    using MeasureText = std::function<Vec2f(const std::string&)>;

    static constexpr std::size_t kMaxShown = 8;

    // The process-wide queue.
    static Notifications& instance();

    Notifications() = default;
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // Queues a message. Levels 0 and 1 are dropped while the calling thread
    // suppresses. Entries already older than their display time are dropped
    // too: they could never be drawn again.
    void push(const std::string& message, int level);
    // The same with an explicit time stamp (tests, replays).
    void pushAt(const std::string& message, int level, Clock::time_point when);

    // Per-thread suppression of levels 0 and 1; pair them, or use Suppress.
    static void suppress();
    static void unsuppress();
    static int suppressionDepth();

    class Suppress {
    public:
        Suppress() { Notifications::suppress(); }
        ~Suppress() { Notifications::unsuppress(); }
        Suppress(const Suppress&) = delete;
        Suppress& operator=(const Suppress&) = delete;
    };

    // One frame's draw: under the lock, removes every entry whose age at
    // `now` exceeds its display time, then lays out the newest 8 of the rest
    // for a window at windowPos of windowSize. Call on the interface thread.
    NotificationLayout layoutForDraw(Clock::time_point now, Vec2f windowPos, Vec2f windowSize,
                                     const MeasureText& measure);

    // A copy of the queued entries in posting order.
    std::vector<Entry> entries() const;
    void clear();

private:
    void dropExpiredLocked(Clock::time_point now);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The icon glyph (UTF-8) and colour of a level; empty and fully transparent
// for levels other than 0..3.
std::string notificationIcon(int level);
NotificationColour notificationColour(int level);

// Fade of an entry of the given age: rises over the first 0.3 s, falls over
// the last second of its display time, 1 in between.
float notificationAlpha(float ageSeconds, float displayTime);

// The box for entries that are all still alive at `now` (at most the newest
// 8 of them are laid out). Pure: no lock, no clock, no window.
NotificationLayout computeNotificationLayout(const std::vector<Notifications::Entry>& alive,
                                             Notifications::Clock::time_point now, Vec2f windowPos,
                                             Vec2f windowSize, const Notifications::MeasureText& measure);
