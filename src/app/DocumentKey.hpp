#pragma once
// Stable key of a document, used to name its companion windows so that the
// interface settings file keeps their placement from run to run.
#include <cstdint>
#include <string>
#include <string_view>

// 64-bit FNV-1a over the bytes of text, started from 1469598103934665603
// (the program's own start value, kept so saved window names stay valid).
std::uint64_t documentKey(std::string_view text);

// The key of a document: of its path, or of its display name when the path
// is empty.
std::uint64_t documentKey(std::string_view path, std::string_view displayName);

// A key in lowercase hexadecimal without leading zeros (as "%llx" prints it).
std::string documentKeyHex(std::uint64_t key);
