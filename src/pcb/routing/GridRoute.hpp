#pragma once
// The grid router behind automatic route legs, and path cleaning.
#include "core/PlaneGeometry.hpp"

#include <cstdint>
#include <string>
#include <vector>

class FootprintStore;
class TraceStore;
class BoardConnectivity;
struct DesignSettings;

// A path from `start` to `end` (the start left out, the end included) on a
// 20 mil grid over the two points' box grown by 120 mil, every segment
// accepted by findSegmentClashes; empty when none is found.
std::vector<Vec2f> gridRouteLeg(Vec2f start, Vec2f end, float width, int32_t layer, const std::string& net,
                                FootprintStore& footprints, TraceStore& traces, const BoardConnectivity* connectivity,
                                const DesignSettings& settings);

// Drops points closer than 0.2 to their predecessor and joins straight runs.
// With bulges, the list ends with one entry per segment.
void cleanPath(std::vector<Vec2f>& points, std::vector<float>& bulges);
