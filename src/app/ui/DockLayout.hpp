#pragma once
// Docking for Dear ImGui 1.86: the dock tree of app/DockTree drawn inside the
// main window.
//
// Each frame, inside a host window that covers the work area:
//   Dock::dockSpace(ImGui::GetID("DravolentDockSpace_v1"), ImVec2(w, h), Dock::NodeFlags_NoCloseButton);
// and for every panel, instead of ImGui::Begin / ImGui::End:
//   if (Dock::beginDocked("Properties###Properties_1f", &open)) { ...contents... }
//   Dock::end();
//
// A docked window fills its node below a tab bar of the node's windows (none
// with NodeFlags_NoTabBar); only the selected tab's window is begun, the
// others return false as a hidden tab does. Dragging a tab away from its tab
// bar makes the window float inside the main window; dragging a floating
// window's title bar over a node shows drop targets (centre: as a tab; sides:
// split off), and releasing there docks it. The splitters between nodes are
// dragged to resize. Windows cannot leave the main window: detachable
// platform windows need the docking branch of Dear ImGui.
//
// The layout is built and read through Dock::tree() with the builder-like
// operations of Dock::Tree (addNode, splitNode, dockWindow, ...), and saved
// and restored as text with saveLayout / loadLayout.
#include "app/DockTree.hpp"

#include <imgui.h>

#include <string>

namespace Dock {

// The dock layout of the program (one per process, interface thread only).
Tree& tree();

// Lays out and draws the dock space `id` over the rectangle (screen
// coordinates), creating it as an empty dock space on first use. `flags`
// apply to all its nodes (NodeFlags_NoCloseButton, NodeFlags_NoTabBar,
// NodeFlags_NoSplit, NodeFlags_NoResize, NodeFlags_AutoHideTabBar).
void dockSpace(NodeId id, const Rect& rect, uint32_t flags = 0);
// The same at the current window's cursor, as ImGui::DockSpace: a size of 0
// on an axis takes the room available; the room is taken as one item.
void dockSpace(NodeId id, const ImVec2& size = ImVec2(0, 0), uint32_t flags = 0);

// Docks the next window begun into the node: always, or only when the tree
// does not know the window yet (firstUseOnly, as ImGuiCond_FirstUseEver).
void setNextWindowDock(NodeId node, bool firstUseOnly = true);

// Begins the window docked where the tree puts it, or floating. Returns
// whether its contents should be drawn. Always pair with end().
bool beginDocked(const char* name, bool* open = nullptr, ImGuiWindowFlags flags = 0);
void end();

// A window or tab is being dragged, or a splitter moved, right now.
bool isMovingWindow();
// The window was drawn in the previous frame and is the tab shown by its node
// (or floats).
bool isWindowShown(const std::string& name);
bool isWindowDocked(const std::string& name);

std::string saveLayout();
bool loadLayout(const std::string& text, std::string* error = nullptr);

} // namespace Dock
