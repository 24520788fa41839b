#pragma once

namespace platform {

// The path of the device that discards everything written to it.
inline constexpr const char* kNullDevice = "/dev/null";

// Points standard output and standard error at the null device (the main
// program runs this way). Returns false when either could not be reopened.
bool redirectStdStreamsToNull();

} // namespace platform
