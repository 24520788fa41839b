#include "documents/OpenAssemblyPath.hpp"

#include <mutex>
#include <utility>

namespace OpenAssemblyPath {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::function<std::string()>& slot() {
    static std::function<std::string()> f;
    return f;
}
} // namespace

void setSource(std::function<std::string()> source) {
    std::lock_guard<std::mutex> guard(lock());
    slot() = std::move(source);
}

std::string current() {
    std::function<std::string()> source;
    {
        std::lock_guard<std::mutex> guard(lock());
        source = slot();
    }
    return source ? source() : std::string();
}

} // namespace OpenAssemblyPath
