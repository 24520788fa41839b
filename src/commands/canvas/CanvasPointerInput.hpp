#pragma once
// One frame of pointer and key input as the canvas gestures read it. The
// canvas window fills it from the interface library each frame; the gesture
// steps never ask the library themselves, so they run without a window.
#include "design/SheetMath.hpp"

struct CanvasPointerInput {
    PointF world;    // the pointer in world units, not snapped
    PointF snapped;  // snapToGrid(world)
    bool hovered = false;        // the canvas window (or one of its children) is hovered
    bool leftDown = false;       // the left button is held
    bool leftDragging = false;   // held and moved past the drag threshold since its press
    bool leftClicked = false;    // pressed this frame (also the second press of a double click)
    bool leftDoubleClicked = false;
    bool leftReleased = false;   // released this frame
    bool leftTravelled = false;  // since its press the pointer went 2 pixels or more from where it was pressed
    bool rightClicked = false;   // the right button came up this frame without having been dragged
    bool enterPressed = false;   // Enter went down this frame (key repeat counts)
    bool spacePressed = false;   // Space went down this frame (no key repeat)
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
};
