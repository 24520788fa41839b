#pragma once
// Named panel-layout presets: copies of the interface's settings file
// (window places and the dock layout) kept as "<name>.ini" in the folder
// "layouts" beside user_config.json. A preset name must be a single file
// name (platform::isSingleFileName): names that would reach outside the
// folder ("../x", "a/b", "") are refused.
//
// This file only handles the files; app/ui/WorkspacePage writes the live
// settings into the settings file before a save and loads them after an
// apply.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace LayoutPresets {

struct Result {
    bool ok = false;
    std::string message;
};

// "layouts" beside the configuration file, created with its parents (an
// error while creating it is ignored); empty when there is no configuration
// folder.
std::filesystem::path folder();
std::filesystem::path folderBeside(const std::filesystem::path& configFile);

// A name that stays inside the presets folder.
bool isValidName(std::string_view name);
// <folder>/<name>.ini, or empty for an invalid name.
std::filesystem::path presetFile(const std::filesystem::path& folder, std::string_view name);

// Regular files ending exactly in ".ini", without it, sorted by bytes. A
// folder that cannot be read gives an empty list.
std::vector<std::string> list(const std::filesystem::path& folder);
std::vector<std::string> list();

// Copies the settings file to the preset's file (replacing it).
Result saveFrom(const std::filesystem::path& folder, std::string_view name,
                const std::filesystem::path& settingsFile);
// The preset's text when its file exists as a regular file; also copies it
// over the settings file (when one is given) so that the next start restores
// it. Empty optional-like result: ok false.
struct Loaded {
    bool ok = false;
    std::string text;
};
Loaded applyTo(const std::filesystem::path& folder, std::string_view name,
               const std::filesystem::path& settingsFile);
Result remove(const std::filesystem::path& folder, std::string_view name);

// The dock layout travels in the settings text as its own section, which
// Dear ImGui's own reader skips.
inline constexpr const char* kDockSectionHeader = "[DravolentDock][Layout]";
// Replaces (or appends) the dock section of an ini text.
std::string withDockSection(const std::string& iniText, const std::string& dockText);
// The dock section's text, or empty.
std::string dockSection(const std::string& iniText);

} // namespace LayoutPresets
