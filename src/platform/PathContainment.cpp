#include "platform/PathContainment.hpp"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The components of the normalised path, without "." and empty parts.
std::vector<std::filesystem::path> components(const std::filesystem::path& p) {
    std::vector<std::filesystem::path> parts;
    for (const auto& part : p.lexically_normal()) {
        if (part.empty() || part == ".") continue;
        parts.push_back(part);
    }
    return parts;
}

// How many components child has below parent; -1 when it is not at or below it.
long depthBelow(const std::filesystem::path& child, const std::filesystem::path& parent) {
    if (child.empty() || parent.empty() || child.is_absolute() != parent.is_absolute()) return -1;
    auto c = components(child);
    auto p = components(parent);
    if (c.size() < p.size() || !std::equal(p.begin(), p.end(), c.begin())) return -1;
    // A leftover ".." (possible only when parent is "." or a chain of "..")
    // climbs out of parent.
    if (std::any_of(c.begin() + static_cast<long>(p.size()), c.end(), [](const auto& s) { return s == ".."; }))
        return -1;
    return static_cast<long>(c.size() - p.size());
}

} // namespace

bool isInside(const std::filesystem::path& child, const std::filesystem::path& parent) {
    return depthBelow(child, parent) > 0;
}

bool isSameOrInside(const std::filesystem::path& child, const std::filesystem::path& parent) {
    return depthBelow(child, parent) >= 0;
}

bool isSingleFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string normaliseSeparators(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace platform
