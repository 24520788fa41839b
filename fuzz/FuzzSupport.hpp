#pragma once
// What the fuzz targets share: a scratch folder of their own for the files
// they read and write, and the way a target reports a broken promise.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzing {

// This process's scratch folder (made on first use, removed at exit).
const std::filesystem::path& scratchFolder();

// Writes the input to <scratch>/<name>; returns the file's path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);

// A finding that is no crash (a promise of the reader broken): printed, then
// the run stops the way a crash stops it, so libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

// The newest notification's text (what a failed read said), or "".
std::string lastNotification();

} // namespace fuzzing
