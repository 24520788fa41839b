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
// A pour whose geometry, or that of an item it must clear, is not finite or
// lies beyond the board's range (kBoardLengthLimit), and a pour whose fill
// fails otherwise, is left unfilled with the reason in fillProblem (naming
// the item).
std::vector<PcbZone> fillZones(const std::vector<PcbZone>& zones, const std::map<std::string, PlacedFootprint>& footprints,
                               const TraceStore& traces, const std::set<int32_t>& ids, const std::atomic<bool>& cancel);
