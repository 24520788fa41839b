#include "platform/NullDevice.hpp"

#include <cstdio>

namespace platform {

bool redirectStdStreamsToNull() {
    std::fflush(stdout);
    std::fflush(stderr);
    bool out = std::freopen(kNullDevice, "w", stdout) != nullptr;
    bool err = std::freopen(kNullDevice, "w", stderr) != nullptr;
    return out && err;
}

} // namespace platform
