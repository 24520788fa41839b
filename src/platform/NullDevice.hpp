#pragma once

namespace platform {

// The path of the device that discards everything written to it.
inline constexpr const char* kNullDevice = "/dev/null";

} // namespace platform
