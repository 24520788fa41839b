#include "pcb/zones/ZoneListEdits.hpp"

#include <algorithm>
#include <climits>

void removeZonesWithId(PcbZoneList& list, int32_t id) {
    std::erase_if(list.zones, [id](const PcbZone& z) { return z.id == id; });
}

void insertZoneAt(PcbZoneList& list, const PcbZone& zone, std::size_t index) {
    if (zone.id >= list.nextZoneId && zone.id < INT32_MAX) list.nextZoneId = zone.id + 1;
    for (auto& z : list.zones) {
        if (z.id == zone.id) {
            z = zone;
            return;
        }
    }
    if (index >= list.zones.size()) list.zones.push_back(zone);
    else list.zones.insert(list.zones.begin() + static_cast<std::ptrdiff_t>(index), zone);
}

void updateZoneBounds(PcbZone& zone) {
    if (zone.outline.empty()) {
        zone.bounds = {1e30f, 1e30f, -1e30f, -1e30f};
        return;
    }
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vec2f& p : zone.outline) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float grow = 2.f * zone.minClearance;
    zone.bounds = {minX - grow, minY - grow, maxX + grow, maxY + grow};
}
