#include "platform/ErrnoText.hpp"

#include <cstring>

namespace platform {

std::string errnoText(int err) {
    const char* text = strerrordesc_np(err);
    return text ? text : "error " + std::to_string(err);
}

} // namespace platform
