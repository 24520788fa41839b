#pragma once
// The frameless main window's own frame: maximise and restore, moving it by
// its caption band, and resizing it from its edges. Coordinates are the
// interface's (the window's client pixels).
struct GLFWwindow;

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// True when the window is maximised, or fills its monitor's work area within
// 8 pixels on every side.
bool isWindowMaximized(GLFWwindow* window);
bool fillsWorkArea(const FrameRect& window, const FrameRect& workArea);
// Maximises the window, or restores it when it is maximised.
void toggleWindowMaximized(GLFWwindow* window);

// The caption band (left, right, top, bottom): pressing the mouse in it while
// no interface item is hovered or active moves the window while the button
// is held; a double-click toggles maximised; dragging a maximised window
// first restores it.
void handleCaptionDrag(GLFWwindow* window, float left, float right, float top, float bottom);

// Edges of a resize (bit set).
enum FrameEdge : int { EdgeNone = 0, EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8 };
// Which edges the mouse (client coordinates) is within `grip` pixels of.
int frameEdgesAt(float mouseX, float mouseY, int width, int height, float grip = 6.0f);
// The window after dragging the given edges by (dx, dy) from `start`, never
// below 640 x 400 (the opposite edge stays put).
FrameRect resizedFrame(const FrameRect& start, int edges, int dx, int dy);

// Every frame: while the window is not maximised, a mouse near an edge or
// corner shows the resize cursor and pressing there resizes the window.
void handleWindowEdgeResize(GLFWwindow* window);
