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

ToastSink& toastSlot()
{
    static ToastSink s;
    return s;
}

} // namespace

void setToastSink(ToastSink sink)
{
    std::lock_guard<std::mutex> guard(sinkLock());
    toastSlot() = std::move(sink);
}

void toast(int kind, const std::string& title, const std::string& text)
{
    ToastSink sink;
    {
        std::lock_guard<std::mutex> guard(sinkLock());
        sink = toastSlot();
    }
    if (sink) {
        sink(kind, title, text);
        return;
    }
    std::fprintf(stderr, "[DOCS] %s: %s\n", title.c_str(), text.c_str());
}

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
