#pragma once
// The system's words for an errno value, for messages.
#include <string>

namespace platform {

// The description of `err` ("No such file or directory"), or "error N" for a
// value the system does not know.
std::string errnoText(int err);

} // namespace platform
