#pragma once
// Turning a footprint's 3-D model reference (often written with KiCad path
// variables) into an existing file on this machine.
#include <string>

// The candidate when it exists; for a missing ".wrl" a ".step" or ".stp" of
// the same stem; else empty text.
std::string findModelFile(const std::string& candidate);

// The path of an existing model file for the reference, or the reference
// after variable expansion when none is found. `hint` may be empty.
std::string resolveModelPath(const std::string& reference, const std::string& hint);
