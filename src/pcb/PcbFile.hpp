#pragma once
// The board file (.pcbxml): writePcbXml stores a board's stores, readPcbXml
// replaces them with a file's content.
#include "design/AIBoardDefinition.hpp"
#include "core/PlaneGeometry.hpp"

#include <pugixml.hpp>

#include <string>
#include <vector>

class FootprintStore;
class TraceStore;
class BoardLayers;
class BoardConnectivity;
class GraphicItems;
class PcbZoneList;
struct DesignSettings;
struct PlacedFootprint;

// The stores of one board that the file holds.
struct PcbBoardStores {
    FootprintStore& footprints;
    TraceStore& traces;
    BoardLayers& layers;
    BoardConnectivity& connectivity;
    GraphicItems& graphics;
    DesignSettings& settings;
    PcbZoneList& zones;
    Vec2f& outlineMin;
    Vec2f& outlineMax;
    bool& outlineEnabled;
    AIBoardDefinition::Definition& boardDefinition;
};

// Builds the document of the board. `boardPath` (may be empty) decides how
// picture paths inside the board's folder are written (relative to it).
void buildPcbXml(pugi::xml_document& doc, const PcbBoardStores& board, bool outlineEnabled,
                 const std::string& boardPath = {});

// Writes the board atomically; reports "Saved PCB: <file name>" or
// "Failed to save PCB: <path>".
bool writePcbXml(const std::string& path, const PcbBoardStores& board, bool outlineEnabled);

// Reads the file into the stores. A file that does not parse, or that holds a
// number that is not finite or a coordinate or size beyond the board's range
// (kBoardLengthLimit), leaves the stores untouched and returns false with a
// message naming the element and attribute; a file without "pcb_design"
// empties the stores and returns false. Tracks, vias and holes whose id is
// not positive or repeats an earlier one of their kind are given fresh ids,
// with a warning naming them.
bool readPcbXml(const std::string& path, const PcbBoardStores& board);

// One footprint element (written under `parent`), and the reading of one.
void writeFootprintXml(pugi::xml_node parent, const PlacedFootprint& fp, const BoardConnectivity* connectivity);
// Builds the footprint of one element, merged with its library footprint.
// A pad mismatch appends the warning text to `warnings`.
PlacedFootprint readFootprintXml(const pugi::xml_node& element, std::vector<std::string>& warnings);
