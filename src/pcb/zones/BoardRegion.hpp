#pragma once
// The board's shape for containment tests: rings in board units (a ring of
// negative signed area is a hole), built from the Edge.Cuts drawing and the
// footprints' Edge.Cuts graphics.
#include "core/PlaneGeometry.hpp"

#include <array>
#include <map>
#include <string>
#include <vector>

class GraphicItems;
struct PlacedFootprint;

struct BoardRegionPoint {
    double x = 0, y = 0;
};

struct BoardRegion {
    std::vector<std::vector<BoardRegionPoint>> polygons;
    std::array<float, 4> bounds{1e30f, 1e30f, -1e30f, -1e30f};
    bool hasShape = false;

    static BoardRegion build(const GraphicItems& items, const std::map<std::string, PlacedFootprint>& footprints);
    void addRing(std::vector<BoardRegionPoint> ring);

    bool contains(Vec2f p) const;
    bool containsFootprint(const PlacedFootprint& fp) const;
};
