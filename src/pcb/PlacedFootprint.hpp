#pragma once
// One footprint standing on a board, with its own copies of the library's
// pads, drawing, texts and 3-D models. Mils, local coordinates, degrees.
#include "pcb/FootprintRecords.hpp"
#include "schematic/DocumentRecords.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KicadData {
struct FootprintData;
}

struct FootprintPad {
    enum Shape : int32_t { Circle = 0, Rect = 1, Oval = 2, Trapezoid = 3, RoundRect = 4, Custom = 5 };

    std::string number;
    float x = 0, y = 0;
    float w = 0, h = 0;
    float rot = 0;
    std::string net;
    std::vector<int32_t> layers;
    int32_t shape = Rect;
    float rratio = 0.25f;
    float drill = 0;
    int32_t drillShape = 0;
    float drillSizeX = 0, drillSizeY = 0;
    float drillOffsetX = 0, drillOffsetY = 0;
    bool plated = true;
    std::vector<Vec2f> outline;
    std::vector<std::vector<Vec2f>> polygons;
    std::vector<FootprintGraphic> primitives;
    bool anchorRect = false;
    std::map<int32_t, std::pair<float, float>> sizeByLayer;
    std::map<int32_t, int32_t> shapeByLayer;
    std::optional<float> maskMargin;
    std::optional<float> pasteMargin;
    std::optional<float> clearance;
    std::optional<int32_t> zoneConnect;
};

struct PlacedFootprint {
    std::string name;     // reference designator; key in the store
    std::string libName;  // library footprint it was made from
    std::string value;
    std::string description; // kept with the record; not stored in the board file
    std::string keywords;    // kept with the record; not stored in the board file
    int32_t layer = 0;       // 0 top, 31 bottom
    std::optional<FootprintGraphic> designator;
    float x = 0, y = 0;
    float rotation = 0;
    std::array<float, 4> localBounds{0, 0, 0, 0}; // minX, minY, maxX, maxY
    float designatorX = 0, designatorY = 0;
    float designatorRadius = 0;
    bool designatorStale = true;
    std::vector<FootprintPad> pads;
    std::vector<FootprintGraphic> graphics;
    std::map<std::string, std::string> properties; // kept with the record; not stored
    std::vector<std::vector<std::string>> netTieGroups;
    std::vector<std::string> attributes;
    VariantOverrideMap variants;
    std::vector<FootprintModel> models;
    std::optional<std::string> displayRef;
    std::optional<FootprintGraphic> valueText;

    // The reference shown on the board: displayRef when present, else name.
    const std::string& shownReference() const { return displayRef ? *displayRef : name; }
    bool hasBounds() const { return localBounds[0] <= localBounds[2] && localBounds[1] <= localBounds[3]; }

    // Recomputes localBounds from the drawing and the pads (5 units of margin)
    // and marks the designator cache stale.
    void updateBounds();
    // Replaces the drawing, pads, texts and models with the library's.
    void loadFromLibrary(const KicadData::FootprintData& lib);
    // Board position of a local point.
    Vec2f toBoard(Vec2f local) const;
};

// The default reference text a footprint gets when its library has none.
FootprintGraphic defaultDesignatorText(int32_t layer = 35);
