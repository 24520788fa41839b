#include "library/LibraryNames.hpp"

#include <filesystem>

namespace LibraryNames {

std::string libraryPart(std::string_view name) {
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return {};
    return std::string(name.substr(0, colon));
}

std::string namePart(std::string_view name) {
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return std::string(name);
    return std::string(name.substr(colon + 1));
}

std::string fileStem(std::string_view path) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') path.remove_prefix(2);
    const auto slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto colon = file.find(':');
    if (colon != std::string_view::npos) file = file.substr(0, colon);
    if (file == "." || file == "..") return std::string(file);
    const auto dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(file);
    return std::string(file.substr(0, dot));
}

bool isFootprintFileName(std::string_view name) {
    constexpr std::string_view kExtension = ".kicad_mod";
    return name.size() > kExtension.size() && name.substr(name.size() - kExtension.size()) == kExtension;
}

std::string footprintReferenceForFile(const std::string& footprintPath) {
    const std::filesystem::path path(footprintPath);
    const std::string stem = path.stem().string();
    std::string nickname = path.parent_path().filename().string();
    constexpr std::string_view kPretty = ".pretty";
    if (nickname.size() >= 8 && std::string_view(nickname).substr(nickname.size() - kPretty.size()) == kPretty)
        nickname.resize(nickname.size() - kPretty.size());
    return nickname.empty() ? stem : nickname + ":" + stem;
}

} // namespace LibraryNames
