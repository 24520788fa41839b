#pragma once
// The process-wide cache of 3-D part models. request() queues a model file
// once; the cache's loader works through the queue in the background.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ModelCache {
public:
    enum Status { Unknown = 0, Queued = 1, Loaded = 2, Failed = 3 };

    static ModelCache& instance();
    ModelCache() = default;
    ~ModelCache();
    ModelCache(const ModelCache&) = delete;
    ModelCache& operator=(const ModelCache&) = delete;

    // Queues the path unless it is loaded or already queued.
    void request(const std::string& path);
    Status status(const std::string& path) const;
    // Paths queued so far and not yet taken by the loader, in order.
    std::vector<std::string> pending() const;
    // Blocks until the queue is empty (tests, shutdown).
    void waitIdle();

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> queue_;
    std::map<std::string, Status> status_;
    std::thread worker_;
    bool stop_ = false;
    bool busy_ = false;
};

namespace ModelHeightCache {
// Measures the models in the background (a detached thread) when the list is not empty.
void prefetch(const std::vector<std::string>& paths);
// How many prefetch runs were started in this process.
int prefetchRuns();
} // namespace ModelHeightCache
