#pragma once
// One footprint standing on a board, with its own copies of the library's
// pads, drawing, texts and 3-D models. Mils, local coordinates, degrees.
#include "design/FootprintRecords.hpp"
#include "design/BoardLayerId.hpp"
#include "design/DocumentRecords.hpp"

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

struct PlacedFootprint {
    std::string name;     // reference designator; key in the store
    std::string libName;  // library footprint it was made from
    std::string value;
    std::string description; // kept with the record; not stored in the board file
    std::string keywords;    // kept with the record; not stored in the board file
    int32_t layer = LayerFCu;  // LayerFCu top, LayerBCu bottom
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
FootprintGraphic defaultDesignatorText(int32_t layer = LayerFSilkS);
