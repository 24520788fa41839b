#pragma once
// The arithmetic of the shared widgets, kept apart from drawing so that it is
// tested without a window: segment widths of a segmented control, the on/off
// switch's size and animation, keeping a window inside a work area, the
// cascade of newly opened windows, the case-insensitive filter, and grid
// steps and snapping.
#include <string_view>
#include <vector>

// Widths of the segments of a segmented control of total `width` whose
// labels want `natural` widths: the spare width is shared out equally, a
// shortfall scales every segment down in proportion.
std::vector<float> segmentWidths(const std::vector<float>& natural, float width);

// Track of an on/off switch on a row of `frameHeight`.
struct SwitchTrack {
    float width = 0.0f, height = 0.0f;
};
SwitchTrack switchTrackSize(float frameHeight);
// One frame of the switch animation: `t` moves toward `target` by
// min(1, 18 x frameTime) of the remaining way and snaps within 0.01.
float switchAnimationStep(float t, float target, float frameTime);

// A window's place and size pulled into a work area.
struct WindowBox {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
WindowBox clampToWorkArea(const WindowBox& window, const WindowBox& workArea);

// The place of the `index`-th window (from 0) of a cascade of windows of
// size w x h inside `area`: each one `step` right of and below the one
// before, the first `step` in from the area's top-left corner. When the next
// one would reach past the area's right or bottom edge the cascade starts
// again at the first place. The box is kept inside the area.
WindowBox cascadeWindow(int index, const WindowBox& area, float w, float h, float step);

// True when `filter` is empty or occurs in `text`, ASCII letters compared
// without regard to case.
bool matchesFilter(std::string_view text, std::string_view filter);

// Grid steps in mils: with mils 1, 2.5, 5, 10, 25, 50, 100; otherwise the
// metric steps 0.025 .. 1 mm and then 100 mils.
const std::vector<float>& gridStepPresets(bool milUnits);
// A stored grid step, or 25 mils when it is 0.001 or less.
float effectiveGridStep(float stored);
// round(v / step) x step, halves away from zero.
float snapCoordinate(float v, float step);
