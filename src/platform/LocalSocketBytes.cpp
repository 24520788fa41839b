#include "platform/LocalSocketBytes.hpp"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace platform {

namespace {

ReceiveResult receive(LocalStream& stream, char* buffer, std::size_t capacity, std::chrono::milliseconds timeout,
                      int flags) {
    ReceiveResult result;
    const int fd = stream.fd();
    if (fd < 0) {
        result.status = ReceiveStatus::Closed;
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int wait = -1;
        if (timeout.count() >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            wait = static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return result;
        }
        if (ready == 0) {
            result.status = ReceiveStatus::TimedOut;
            return result;
        }
        const ssize_t n = ::recv(fd, buffer, capacity, flags);
        if (n > 0) {
            result.status = ReceiveStatus::Data;
            result.size = static_cast<std::size_t>(n);
            return result;
        }
        if (n == 0) {
            result.status = ReceiveStatus::Closed;
            return result;
        }
        if (errno == EINTR || errno == EAGAIN) continue;
        result.status = errno == ECONNRESET ? ReceiveStatus::Closed : ReceiveStatus::Error;
        return result;
    }
}

} // namespace

ReceiveResult receiveSome(LocalStream& stream, char* buffer, std::size_t capacity, std::chrono::milliseconds timeout) {
    return receive(stream, buffer, capacity, timeout, 0);
}

ReceiveResult peekSome(LocalStream& stream, char* buffer, std::size_t capacity, std::chrono::milliseconds timeout) {
    return receive(stream, buffer, capacity, timeout, MSG_PEEK);
}

void shutdownSending(LocalStream& stream) {
    if (stream.fd() >= 0) ::shutdown(stream.fd(), SHUT_WR);
}

} // namespace platform
