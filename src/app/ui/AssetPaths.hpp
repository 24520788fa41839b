#pragma once
// Where the program finds its assets (icon, fonts) and the font files it may
// borrow from the system when the assets folder lacks them.
#include <filesystem>
#include <string>
#include <vector>

// The assets folder for a program folder: the first that exists of
// <program>/../Resources/assets, <program>/assets, /usr/share/dravolent/assets
// and the `extra` folders in order; else <cwd>/assets (not tested).
std::filesystem::path findAssetsFolderFrom(const std::filesystem::path& programFolder,
                                           const std::vector<std::filesystem::path>& extra = {});

// The assets folder of this program (the program's own folder, else the
// working folder; the source tree's assets folder is the last candidate).
std::filesystem::path findAssetsFolder();

// The first of `candidates` that is a regular file; empty when none is.
std::filesystem::path firstExistingFile(const std::vector<std::filesystem::path>& candidates);

// Font files: the assets folder's copy first, then the system's.
std::filesystem::path robotoRegularFont(const std::filesystem::path& assets);
std::filesystem::path robotoBoldFont(const std::filesystem::path& assets);
// The icon font: iconFontPath (app/FontFiles.hpp), beside the program first.
std::filesystem::path iconFont(const std::filesystem::path& assets);
