#pragma once
// Small immediate-mode helpers shared by preference pages and many panels:
// a segmented selector, a section heading, keeping a floating window inside
// the main window's work area, and the case-insensitive filter
// (matchesFilter, app/WidgetMath.hpp).
#include <string>
#include <vector>

#include "uikit/WidgetMath.hpp"

// A row of adjacent segments, one per label; true in the frame in which a
// click changed `selected`. A width of 0 or less takes the available width.
bool segmentedControl(const char* id, int& selected, const std::vector<std::string>& labels, float width = 0.0f);
void drawSectionHeading(const char* icon, const char* title, const char* subtitle = nullptr);
// Between a window's begin and end: pulls the window back into the main
// viewport's work area (not while it is being dragged).
void keepWindowInWorkArea();
