#include "pcb/zones/ConnectivityRequests.hpp"

#include "pcb/FootprintStore.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/zones/BoardConnectivity.hpp"

#include <set>

void requestNetUpdate(BoardConnectivity& connectivity, const std::unordered_set<std::string>& nets,
                      const FootprintStore& footprints, const TraceStore& traces, const PcbZoneList& zones) {
    std::set<std::string> sorted;
    for (const auto& n : nets)
        if (!n.empty()) sorted.insert(n);
    if (sorted.empty()) return;
    std::string tag = "nets:";
    bool first = true;
    for (const auto& n : sorted) {
        if (!first) tag += ",";
        tag += n;
        first = false;
    }
    connectivity.rebuildAsync(footprints, traces, zones, tag);
}

void requestConnectivityRebuild(BoardConnectivity& connectivity, const FootprintStore& footprints,
                                const TraceStore& traces, const PcbZoneList& zones, const std::string& tag) {
    connectivity.rebuildAsync(footprints, traces, zones, tag);
}
