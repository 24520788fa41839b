#pragma once
// Byte-level use of a connected local stream, for code that does its own
// framing (a stream buffer over the socket, a relay that copies bytes as they
// come): receive what has arrived, look at it without taking it, and close
// only the sending direction. Do not mix these with LocalStream::readLine on
// the same stream: bytes readLine has buffered are not seen here.
#include "platform/LocalSocket.hpp"

#include <chrono>
#include <cstddef>

namespace platform {

enum class ReceiveStatus { Data, Closed, TimedOut, Error };

struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::Error;
    std::size_t size = 0;  // bytes received (Data only)
};

// Waits for bytes (a negative timeout waits for ever) and receives at most
// `capacity` of them. Closed when the peer has ended its side (or reset it).
ReceiveResult receiveSome(LocalStream& stream, char* buffer, std::size_t capacity,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

// As receiveSome, but the bytes stay in the stream for the next receive.
ReceiveResult peekSome(LocalStream& stream, char* buffer, std::size_t capacity, std::chrono::milliseconds timeout);

// Ends the sending direction: the peer reads the end of its input, while this
// side can still receive what the peer sends back.
void shutdownSending(LocalStream& stream);

} // namespace platform
