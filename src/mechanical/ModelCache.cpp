#include "mechanical/ModelCache.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>

ModelCache& ModelCache::instance() {
    static ModelCache cache;
    return cache;
}

ModelCache::~ModelCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ModelCache::request(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = status_.find(path);
    if (it != status_.end() && (it->second == Queued || it->second == Loaded)) return;
    status_[path] = Queued;
    queue_.push_back(path);
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_one();
}

ModelCache::Status ModelCache::status(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = status_.find(path);
    return it == status_.end() ? Unknown : it->second;
}

std::vector<std::string> ModelCache::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {queue_.begin(), queue_.end()};
}

void ModelCache::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ModelCache::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::string path = queue_.front();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // The mesh loaders read the file; here the file is checked for being readable.
        // A folder opens as a stream too; only a regular file counts as loaded.
        std::error_code ec;
        bool ok = std::filesystem::is_regular_file(path, ec);
        if (ok) ok = static_cast<bool>(std::ifstream(path, std::ios::binary));
        lock.lock();
        status_[path] = ok ? Loaded : Failed;
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

namespace ModelHeightCache {

namespace {
std::atomic<int> runs{0};
}

void prefetch(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    ++runs;
    std::thread([paths] {
        std::error_code ec;
        for (const std::string& p : paths) (void)std::filesystem::file_size(p, ec);
    }).detach();
}

int prefetchRuns() { return runs.load(); }

} // namespace ModelHeightCache
