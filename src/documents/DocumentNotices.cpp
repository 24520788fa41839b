#include "documents/DocumentNotices.hpp"

#include <cstdio>
#include <mutex>

namespace DocumentNotices {
namespace {

std::mutex& sinkLock()
{
    static std::mutex m;
    return m;
}

Sink& sinkSlot()
{
    static Sink s;
    return s;
}

} // namespace

void setSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(sinkLock());
    sinkSlot() = std::move(sink);
}

void post(const std::string& message, int level)
{
    Sink sink;
    {
        std::lock_guard<std::mutex> guard(sinkLock());
        sink = sinkSlot();
    }
    if (sink) {
        sink(message, level);
        return;
    }
    std::fprintf(stderr, "[DOCS] %s\n", message.c_str());
}

} // namespace DocumentNotices
