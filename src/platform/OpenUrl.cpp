#include "platform/OpenUrl.hpp"

#include "platform/Process.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace platform {

namespace {

constexpr std::size_t kLongestUrl = 32768;

LaunchResult refuse(std::string message) {
    std::cerr << "[platform] " << message << "\n";
    return {false, std::move(message)};
}

LaunchResult launchOpener(const std::string& argument, const std::string& what) {
    auto opener = findExecutable("xdg-open");
    if (!opener) return refuse("Could not open " + what + ": xdg-open was not found on PATH.");
    DetachedResult started = startDetached({opener->string(), argument});
    if (!started.ok) return refuse("Could not open " + what + ": " + started.message + ".");
    return {true, "Opened " + what + "."};
}

} // namespace

bool isWebUrl(const std::string& url) {
    if (url.empty() || url.size() > kLongestUrl) return false;
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || u == ' ';
    });
    if (!clean) return false;
    std::size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    // "//" and at least one character of host.
    if (url.compare(colon + 1, 2, "//") != 0) return false;
    std::size_t hostStart = colon + 3;
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

LaunchResult openUrl(const std::string& url) {
    if (!isWebUrl(url))
        return refuse("Refused to open \"" + url.substr(0, 200) + "\": only http and https web addresses are opened.");
    return launchOpener(url, url);
}

LaunchResult openPath(const std::filesystem::path& path) {
    if (path.empty()) return refuse("Could not open a file: no path was given.");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return refuse("Could not open " + path.string() + ": it does not exist.");
    // An absolute path cannot be mistaken for an option or an address.
    std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) return refuse("Could not open " + path.string() + ": " + ec.message() + ".");
    return launchOpener(full.string(), full.string());
}

} // namespace platform
