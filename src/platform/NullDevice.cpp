#include "platform/NullDevice.hpp"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool redirectStdStreamsToNull() {
    std::fflush(stdout);
    std::fflush(stderr);
    bool out = std::freopen(kNullDevice, "w", stdout) != nullptr;
    bool err = std::freopen(kNullDevice, "w", stderr) != nullptr;
    return out && err;
}

namespace {
int g_originalStderr = -1;
} // namespace

void keepOriginalStandardError() {
    if (g_originalStderr >= 0) return;
    std::fflush(stderr);
    g_originalStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
}

bool writeToOriginalStandardError(const std::string& text) {
    const int fd = g_originalStderr >= 0 ? g_originalStderr : STDERR_FILENO;
    if (fd == STDERR_FILENO) std::fflush(stderr);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace platform
