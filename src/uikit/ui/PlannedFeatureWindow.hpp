#pragma once
// The window of a feature that this build does not hold yet: it opens where
// the feature's own window will, under the same window name, and says what
// it will hold, so the menu entries that lead to it already work.
//
// Where that is: the shell installs its dock layer as the way these windows
// are begun (setPlannedWindowFrame), so a window whose name the panel layout
// has a slot for is docked there. Any other opens floating, the first time
// at the next place of a cascade inside the area the shell names
// (setPlannedWindowArea: the editor area), each newly opened one offset from
// the one before; later it keeps the place the person gave it.
#include <functional>
#include <string>
#include <vector>

// Draws the window while *open is set (its close box clears it).
// `purpose`: one or two sentences on what the window will hold; `details`:
// optional lines (the board or files it is for). Every text wraps at the
// window's edge.
void drawPlannedFeatureWindow(const char* windowName, bool* open, const std::string& purpose,
                              const std::vector<std::string>& details = {});

// Begins a panel of the shell the way planned windows are begun: docked in
// its slot of the panel layout, or floating at the next place of the cascade
// the first time (width x height). Returns whether the contents are to be
// drawn; endShellWindow must follow every call.
bool beginShellWindow(const char* windowName, bool* open, float width, float height);
void endShellWindow(const char* windowName);

// How planned windows are begun and ended: `begin` returns whether the
// contents are to be drawn, and `end` is called after every `begin`. Empty
// functions (the default) stand for ImGui::Begin and ImGui::End.
struct PlannedWindowFrame {
    std::function<bool(const char* windowName, bool* open)> begin;
    std::function<void()> end;
};
void setPlannedWindowFrame(PlannedWindowFrame frame);

// The area (screen coordinates) inside which floating planned windows open
// the first time; the main viewport's work area until one is set.
void setPlannedWindowArea(float x, float y, float width, float height);
// How many planned windows have opened at a place of the cascade so far.
int plannedWindowsCascaded();

// Tells the person that a command's feature is not built into this version
// yet (an information toast titled with the feature).
void announceFeatureNotBuilt(const std::string& feature, const std::string& whatItWillDo);
