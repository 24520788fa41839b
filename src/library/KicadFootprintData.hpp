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

using ModelData = FootprintModel;

struct FootprintData {
    std::string name;
    std::string extraText;    // carried with the footprint; never read from or written to files
    std::string description;  // the file's "descr"
    std::string sourcePath;   // key of the .kicad_mod file it came from; empty when none
    std::string attribute;    // the attr word the writer puts out ("smd"); empty writes none
    std::vector<std::string> tags;
    bool onBottom = false;    // the footprint's own layer is B.Cu or B.Fab
    std::optional<GraphicData> referenceText;
    std::optional<GraphicData> valueText;
    std::vector<PadData> pads;
    std::vector<GraphicData> graphics;
    std::vector<ModelData> models;
    std::vector<std::vector<std::string>> netTieGroups;  // groups of two or more pad numbers
    std::vector<std::string> attributeWords;             // the words of the file's attr list
};

} // namespace KicadData
