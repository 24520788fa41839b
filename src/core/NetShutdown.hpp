#pragma once
// Program exit and the network: once `stopping` is set (by the GUI manager's
// shutdown, just before it waits for the requests in flight, and never
// cleared), account transfers stop and usage statistics send nothing more.
// A Worker counts one request in flight for as long as it lives.
#include <atomic>

#include "core/BackgroundWork.hpp"

struct NetShutdown {
    static inline std::atomic<bool> stopping{false};

    class Worker {
    public:
        Worker() { BackgroundWork::begin(); }
        ~Worker() { BackgroundWork::done(); }
        Worker(const Worker&) = delete;
        Worker& operator=(const Worker&) = delete;
    };
};
