#include "schematic/AIRouteUndo.hpp"

#include <mutex>

namespace AIRouteUndo {
namespace {

std::mutex& handlerLock()
{
    static std::mutex m;
    return m;
}

Handler& handlerSlot()
{
    static Handler h;
    return h;
}

} // namespace

void setHandler(Handler handler)
{
    std::lock_guard<std::mutex> guard(handlerLock());
    handlerSlot() = std::move(handler);
}

bool hasHandler()
{
    std::lock_guard<std::mutex> guard(handlerLock());
    return static_cast<bool>(handlerSlot());
}

bool handle(Document& document, const Record& record)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> guard(handlerLock());
        handler = handlerSlot();
    }
    if (!handler)
        return false;
    handler(document, record);
    return true;
}

} // namespace AIRouteUndo
