#pragma once
// A library footprint as the local part libraries hand it out: pads, drawing,
// 3-D models and texts in board units (mils), local coordinates.
#include "design/FootprintRecords.hpp"

#include <optional>
#include <string>
#include <vector>

namespace KicadData {

// A library pad is the board's pad record; its `net` stays empty.
using PadData = FootprintPad;
// A library drawing item (and custom pad primitive) is the board's graphic record.
using GraphicData = FootprintGraphic;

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
    std::string description;
};

} // namespace KicadData
