#pragma once
// The 3-D view of a board as the shell draws it.
class PcbDocument;

// The "3D View" window of the board while the flag is set.
void draw3DViewWindow(bool* open, PcbDocument& board);
// The 3-D view resets its camera on its next frame.
void request3dCameraReset();
// Takes (returns and clears) the camera-reset request.
bool take3dCameraResetRequest();
