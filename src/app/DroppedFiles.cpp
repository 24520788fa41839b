#include "app/DroppedFiles.hpp"

#include <algorithm>

namespace DroppedFiles {

std::deque<Entry>& queue() {
    static std::deque<Entry> q;
    return q;
}

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

void pushAt(const std::vector<std::string>& paths, float x, float y, Clock::time_point when) {
    if (paths.empty()) return;
    std::lock_guard<std::mutex> lock(mutex());
    pruneStale(std::max(when, Clock::now()));
    queue().push_back(Entry{paths, x, y, when});
}

void push(const std::vector<std::string>& paths, float x, float y) { pushAt(paths, x, y, Clock::now()); }

void pruneStale(Clock::time_point now) {
    auto& q = queue();
    q.erase(std::remove_if(q.begin(), q.end(), [&](const Entry& e) { return now - e.time > kStaleAfter; }), q.end());
}

std::vector<Entry> takeInside(float minX, float minY, float maxX, float maxY) {
    std::lock_guard<std::mutex> lock(mutex());
    pruneStale();
    std::vector<Entry> taken;
    auto& q = queue();
    for (auto it = q.begin(); it != q.end();) {
        if (it->x >= minX && it->x <= maxX && it->y >= minY && it->y <= maxY) {
            taken.push_back(std::move(*it));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

} // namespace DroppedFiles
