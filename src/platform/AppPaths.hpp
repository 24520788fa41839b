#pragma once
// Where the program and its per-user files live.
//
// Folders follow the XDG base-directory rules (a relative XDG_* value is
// ignored, as those rules ask):
//   configuration  $XDG_CONFIG_HOME, else $HOME/.config      + "/Dravolent"
//   data           $XDG_DATA_HOME,   else $HOME/.local/share + "/Dravolent"
//   cache          $XDG_CACHE_HOME,  else $HOME/.cache       + "/dravolent"
//   runtime        $XDG_RUNTIME_DIR + "/dravolent", else the data folder + "/run"
// The home folder is $HOME, or the password database's entry when HOME is
// unset. There is never a fallback into a shared folder such as /tmp.
//
// userConfigDir() is where user_config.json, imgui.ini and the saved layouts
// live. It is the data folder: on Windows those files sit in the roaming
// application-data folder, which holds the program's state rather than
// hand-edited configuration, and the data folder is its match here.
//
// Every folder function creates its folder (and missing parents, with mode
// 0700) on demand and reports a failure in the result's message.
#include <filesystem>
#include <string>

namespace platform {

struct FolderResult {
    bool ok = false;
    std::filesystem::path path;
    std::string message;  // why the folder could not be found or made
};

// The program's own file as the kernel knows it (/proc/self/exe); empty when
// it cannot be read.
std::filesystem::path executablePath();
// The folder holding the program's file; empty when unknown.
std::filesystem::path executableDir();

FolderResult homeDir();
FolderResult configDir();
FolderResult dataDir();
FolderResult cacheDir();
FolderResult userConfigDir();
// The folder for the program's sockets: private to the user (mode 0700).
FolderResult runtimeDir();

// Makes the folder and any missing parents (new ones with mode 0700).
FolderResult ensureFolder(const std::filesystem::path& folder);
// Makes the folder like ensureFolder, then insists that it is a real folder
// (not a symbolic link) owned by this user; group and other access is taken
// away when present.
FolderResult ensurePrivateFolder(const std::filesystem::path& folder);
// Checks without changing anything that the folder is a real folder owned by
// this user that neither group nor others can reach.
FolderResult checkPrivateFolder(const std::filesystem::path& folder);

} // namespace platform
