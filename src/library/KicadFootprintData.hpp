#pragma once
// A library footprint as the local part libraries hand it out: pads, drawing,
// 3-D models and texts in board units (mils), local coordinates.
#include "pcb/FootprintRecords.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KicadData {

struct PadData {
    std::string number;
    float x = 0, y = 0;
    float w = 0, h = 0;
    float rot = 0;
    int32_t shape = 1;
    float rratio = 0.25f;
    float drill = 0;
    int32_t drillShape = 0;
    float drillSizeX = 0, drillSizeY = 0;
    float drillOffsetX = 0, drillOffsetY = 0;
    bool plated = true;
    std::vector<int32_t> layers;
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

struct FootprintData {
    std::string name;
    std::vector<PadData> pads;
    std::vector<FootprintGraphic> graphics;
    std::vector<FootprintModel> models;
    std::optional<FootprintGraphic> referenceText;
    std::optional<FootprintGraphic> valueText;
    std::vector<std::string> attributes;
    std::vector<std::vector<std::string>> netTieGroups;
    bool bottomSide = false;
    std::string sourceFile;
};

} // namespace KicadData
