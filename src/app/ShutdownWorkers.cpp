#include "app/ShutdownWorkers.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace ShutdownWorkers {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::function<void()>>> stops;
};

Registry& registry() {
    static Registry* r = new Registry;  // used until the very end of the process
    return *r;
}

} // namespace

void add(const std::string& name, std::function<void()> stop) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& entry : r.stops)
        if (entry.first == name) {
            entry.second = std::move(stop);
            return;
        }
    r.stops.emplace_back(name, std::move(stop));
}

void remove(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.stops.erase(std::remove_if(r.stops.begin(), r.stops.end(), [&](const auto& e) { return e.first == name; }),
                  r.stops.end());
}

bool runBounded(std::function<void()> fn, std::chrono::milliseconds limit) {
    if (!fn) return true;
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    std::thread helper;
    try {
        helper = std::thread([shared, fn = std::move(fn)] {
            try {
                fn();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[Shutdown] a worker's stop failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "[Shutdown] a worker's stop failed\n");
            }
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->done = true;
            shared->cv.notify_all();
        });
    } catch (const std::exception&) {
        return false;  // no thread could be started: nothing is waited for
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    const bool done = shared->cv.wait_for(lock, limit, [&] { return shared->done; });
    lock.unlock();
    if (done)
        helper.join();
    else
        helper.detach();
    return done;
}

std::vector<std::string> stopAll(std::chrono::milliseconds each) {
    std::vector<std::pair<std::string, std::function<void()>>> stops;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        stops.swap(r.stops);
    }
    std::vector<std::string> late;
    for (auto& [name, stop] : stops)
        if (!runBounded(std::move(stop), each)) {
            std::fprintf(stderr, "[Shutdown] %s did not stop within %lld ms; left to end on its own\n", name.c_str(),
                         static_cast<long long>(each.count()));
            late.push_back(name);
        }
    return late;
}

} // namespace ShutdownWorkers
