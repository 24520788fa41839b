#pragma once
// Paints the notification box into the current window (the editor's
// placeholder window). Drops expired messages as a side effect.
#include <chrono>

class Notifications;

// Draws the box of `queue` for the current window at the current time.
void drawNotifications(Notifications& queue);
// The same at an explicit time (tests).
void drawNotificationsAt(Notifications& queue, std::chrono::steady_clock::time_point now);
