#pragma once
// Keys the canvases read straight from the keyboard.
struct CanvasEditor;

// The R key went down this frame (no repeat) while no text field takes
// input, none of Ctrl, Shift, Alt and Super is held, and something the
// rotate key acts on is selected. Without a rotatable selection the keyboard
// is not looked at.
bool rotateKeyPressed(const CanvasEditor& editor);
