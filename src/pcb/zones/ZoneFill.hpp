#pragma once
// The fill of copper pours, computed on copies of the board's stores.
#include "pcb/PcbZone.hpp"

#include <atomic>
#include <map>
#include <string>
#include <vector>

struct PlacedFootprint;
class TraceStore;

// Computes fillPolygons and bounds of the listed pours (all when `ids` is
// empty): outline less cut-outs, keep-outs that forbid pours, and copper of
// other nets grown by the pour's clearance. Stops early when `cancel` is set.
std::vector<PcbZone> fillZones(const std::vector<PcbZone>& zones, const std::map<std::string, PlacedFootprint>& footprints,
                               const TraceStore& traces, const std::set<int32_t>& ids, const std::atomic<bool>& cancel);
