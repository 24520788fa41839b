#pragma once
// The main dock space's layout as the GUI manager keeps it: the slots of the
// default arrangement (built on a first start or a reset, adopted from the
// previous run otherwise), panels kept in their slots, the layout stored in
// the interface's settings file (imgui.ini, section "[DravolentDock]"), and
// named layout presets in the folder "layouts" beside user_config.json.
#include <filesystem>
#include <string>
#include <vector>

#include "app/DockSlots.hpp"

// The slots of the main dock space as they stand.
const DockSlots::Slots& dockSlots();

// Registers the dock layout with the interface's settings file. Call once,
// after the interface context exists and before its first frame.
void installDockLayoutSettings();

// Planned-feature windows are begun through the dock layout, so one whose
// name has a slot stands where the feature's panel will; a docked one, or
// one that opens for the first time, does not take the keyboard focus from
// the drawing. Each frame's layout step makes the editor area the place
// where floating ones open. Call once with installDockLayoutSettings.
void installPlannedWindowDocking();

// Docks the window into the node when it is loose (see
// DockSlots::shouldDockLoose) and nothing is being dragged right now.
void dockWindowIfLoose(const std::string& window, Dock::NodeId node);

// Docks the windows as tabs into the editor slot, in order (those already
// there stay).
void dockWindowsIntoEditor(const std::vector<std::string>& windows);

// ---- Layout presets ----
// A preset name must be one plain file name (platform::isSingleFileName);
// other names are refused (false). The preset file is "<name>.ini".

// The folder "layouts" beside user_config.json, created when missing; empty
// when there is no configuration folder.
std::filesystem::path layoutPresetsFolder();
// Names of the saved presets ("<name>.ini" regular files), sorted by bytes.
std::vector<std::string> layoutPresetNames();
// Writes the current layout to the settings file and copies it to the preset.
bool saveLayoutPreset(const std::string& name);
// Reads the preset, copies it over the settings file (so the next start
// restores it) and applies it at the start of the next frame. False when the
// name is refused or the preset cannot be read.
bool loadLayoutPreset(const std::string& name);
bool removeLayoutPreset(const std::string& name);
