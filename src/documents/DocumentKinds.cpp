#include "documents/DocumentKinds.hpp"

#include <map>
#include <mutex>

namespace DocumentKinds {
namespace {

struct Registry {
    std::mutex lock;
    std::map<int, Makers> byType;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void setMakers(int documentType, Makers m)
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.byType[documentType] = std::move(m);
}

Makers makers(int documentType)
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.byType.find(documentType);
    return it == r.byType.end() ? Makers{} : it->second;
}

void clearMakers()
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.byType.clear();
}

} // namespace DocumentKinds
