#pragma once
// Paints the notification box over a screen rectangle (the editor area), in
// front of every window, so a message is seen whatever is open. Drops expired
// messages as a side effect.
#include <chrono>

class Notifications;

struct NotificationArea {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// Draws the box of `queue` at the bottom left of `area` at the current time.
void drawNotifications(Notifications& queue, const NotificationArea& area);
// The same at an explicit time (tests).
void drawNotificationsAt(Notifications& queue, const NotificationArea& area,
                         std::chrono::steady_clock::time_point now);
