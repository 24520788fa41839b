#pragma once
// Handing web addresses, files and folders to the desktop's default
// application (xdg-open), started apart from this program.
#include <filesystem>
#include <string>

namespace platform {

struct LaunchResult {
    bool ok = false;
    std::string message;  // what was started, or why nothing was
};

// True for an http: or https: address (scheme in any case) with a host and
// no control or space characters. Nothing else is ever handed to xdg-open
// as an address, so a file path or a "javascript:" link cannot slip through.
bool isWebUrl(const std::string& url);

// Opens the web address in the default browser.
LaunchResult openUrl(const std::string& url);

// Opens an existing local file or folder with its default application.
LaunchResult openPath(const std::filesystem::path& path);

} // namespace platform
