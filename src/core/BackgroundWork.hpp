#pragma once
// Process-wide count of background network requests in flight. Every
// request raises it before it starts and lowers it when it ends, whatever the
// outcome; an orderly exit waits a bounded time for it to reach zero.
#include <atomic>
#include <cstdint>

struct BackgroundWork {
    static std::atomic<std::int32_t> inFlight;

    static void begin() { inFlight.fetch_add(1, std::memory_order_seq_cst); }
    static void done() { inFlight.fetch_sub(1, std::memory_order_seq_cst); }

    // Waits until no request is in flight (counter 0 or less), looking every
    // 10 ms. True when it got there, false when timeoutMs passed first.
    static bool waitIdle(int timeoutMs);

    // begin() on construction, done() on destruction, so that every path out
    // of a request's scope (an exception included) lowers the count.
    class Scope {
    public:
        Scope() { begin(); }
        ~Scope() { done(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};
