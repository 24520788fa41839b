#pragma once
// The main window's close and file-drop callbacks. Closing the window through
// the window system (Alt+F4, the task bar) goes through the unsaved-changes
// question; dropped files wait in DroppedFiles for the widget under the drop
// point.
struct GLFWwindow;

void installWindowCallbacks(GLFWwindow* window);

// What the close callback does: true when the window may close now; with
// unsaved documents it takes the close request back and asks instead.
bool handleWindowCloseRequest(GLFWwindow* window);
