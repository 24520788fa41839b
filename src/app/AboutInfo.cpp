#include "app/AboutInfo.hpp"

#include <cctype>
#include <vector>

namespace about {

std::string osName() { return "Linux"; }

std::string platformText() {
#if defined(__x86_64__)
    return osName() + " x86_64";
#elif defined(__aarch64__)
    return osName() + " aarch64";
#else
    return osName() + " unknown";
#endif
}

std::string buildDate() { return __DATE__; }
std::string buildTime() { return __TIME__; }

std::string copyInfoText() {
    return std::string("Dravolent EDA ") + kVersion + " (" + kBuildKind + ") | Built " + buildDate() + " | " +
           platformText();
}

std::string siteUrl(std::string_view path) { return std::string(kMakerSite) + std::string(path); }

const std::vector<Component>& builtWith() {
    static const std::vector<Component> list = {
        {"Dear ImGui 1.86", "the interface, with the program's own dock layout"},
        {"GLFW", "the window and its input"},
        {"GLEW", "OpenGL 3.3"},
        {"pugixml", "the design files"},
        {"nlohmann/json", "settings and messages"},
        {"libcurl", "web requests"},
        {"libzip", "zip archives"},
        {"libsodium", "the sealed secret store"},
        {"Clipper 1 (polyclipping)", "polygon operations, behind the program's polygon adapter"},
        {"stb_image", "images"},
        {"ngspice", "SPICE simulation, loaded when needed"},
        {"poppler-utils", "reading and drawing PDF pages"},
        {"zenity", "file dialogs and message boxes"},
        {"xdg-open", "web pages and folders"},
        {"Font Awesome 6", "icons"},
        {"Roboto", "the interface font"},
    };
    return list;
}

std::string builtWithText() {
    std::string text = "Built with ";
    const std::vector<Component>& list = builtWith();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += i + 1 == list.size() ? " and " : ", ";
        text += list[i].name;
    }
    return text + ".";
}

namespace {

bool parseVersion(std::string_view text, std::vector<long>& parts) {
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    if (text.empty()) return false;
    long value = 0;
    bool digits = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (value > 100000000) return false;
            value = value * 10 + (c - '0');
            digits = true;
        } else if (c == '.') {
            if (!digits) return false;
            parts.push_back(value);
            value = 0;
            digits = false;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    parts.push_back(value);
    return true;
}

} // namespace

bool isNewerVersion(std::string_view candidate, std::string_view current) {
    std::vector<long> a, b;
    if (!parseVersion(candidate, a) || !parseVersion(current, b)) return false;
    const std::size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    return a > b;
}

} // namespace about
