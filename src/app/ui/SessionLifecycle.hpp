#pragma once
// The start and end of a run around the GUI manager: the session restore on
// its own thread behind the loading screen, and the shutdown steps that store
// the session, stop the restore and the long-lived workers with bounded
// waits, and report requests abandoned in flight.
#include <chrono>

// Whole minutes since the GUI manager started (truncated).
long minutesSinceStart();

// The first steps of the shutdown: stops the restore thread (waiting at most
// `wait`; a restore that does not end in time is left), then stores the
// session unless the restore was still under way (its saved lists are kept
// then, so quitting early loses nothing).
void finishSessionForShutdown(std::chrono::milliseconds wait);

// True while the restore thread is running.
bool sessionRestoreRunning();
