#pragma once
// Changes to the shape of a track's path: arcs and chamfers in corners,
// parallel paths, and meanders for length tuning.
#include "core/PlaneGeometry.hpp"

#include <cstdint>
#include <vector>

struct Trace;

struct MeanderResult {
    std::vector<Vec2f> points;
    std::vector<float> bulges;
    float addedLength = 0;
    float shortfall = 0;
    int32_t unitCount = 0;
    bool applied = false;
};

struct MeanderUnit {
    Vec2f start;
    std::vector<Vec2f> points;
    std::vector<float> bulges; // bulge of the segment that ends at each point
};

void filletTrackCorners(Trace& track, float distance);
void chamferTrackCorners(Trace& track, float size);
std::vector<Vec2f> offsetPolyline(const std::vector<Vec2f>& points, float distance);
MeanderUnit meanderUnit(float height, float pitch, int32_t style);
float meanderExtraLength(float height, float pitch, int32_t style);
MeanderResult addMeanders(const std::vector<Vec2f>& points, const std::vector<float>& bulges, int32_t segment,
                          float extraLength, float height, float pitch, int32_t side, int32_t style);
