#pragma once
// The "Performance" window: frame rate, work per frame, the timed phases and
// the last frame's draw data, drawn while its open flag is set.
class PerfMonitor;

// Draws the window for the process-wide monitor.
void drawPerformanceOverlay();
// Draws the window for a given monitor (tests).
void drawPerformanceOverlayFor(PerfMonitor& monitor);
