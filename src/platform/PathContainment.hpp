#pragma once
// Whether one path lies inside another, decided on path components after
// lexical normalisation ("a/./b/../c" is "a/c"), never on text prefixes:
// "lib_x2" is not inside "lib_x", and a name such as "..name" is an ordinary
// name, not a step up. Nothing is looked up on disk, so symbolic links are
// not followed: callers that must see through links canonicalise first.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// True when child lies strictly below parent. Both must be absolute or both
// relative (to the same folder); an empty path is inside nothing.
bool isInside(const std::filesystem::path& child, const std::filesystem::path& parent);

// isInside, or the two name the same folder.
bool isSameOrInside(const std::filesystem::path& child, const std::filesystem::path& parent);

// True for a name that can only mean one entry of a folder: not empty, not
// "." or "..", and free of '/', '\\' and NUL (so never an absolute path).
bool isSingleFileName(std::string_view name);

// Turns every '\\' into '/', for paths read from files written on Windows.
std::string normaliseSeparators(std::string text);

} // namespace platform
