#pragma once
// Editing state of one canvas as the document model sees it: what is
// selected and what is being dragged, and the clipboard record of a copied
// component. The canvas editing code grows these records.
#include "schematic/SchematicSheet.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct CanvasEditor {
    enum DragState : int32_t {
        DragNone = 0,
        DragRubberBand = 1,
        DragMoveSelection = 6,
        DragGraphicPoint = 8,
        DragTracks = 9,
    };
    std::set<std::string> selectedComponents;
    std::set<int32_t> selectedWires;
    std::set<std::string> selectedFootprints;
    std::set<int32_t> selectedTracks;
    std::map<int32_t, std::set<int32_t>> selectedTrackPoints;
    std::set<int32_t> selectedVias;
    int32_t dragState = DragNone;
};

struct ClipboardComponent {
    std::string id;
    std::string type;
    float x = 0.f;  // relative to the copy origin
    float y = 0.f;
    float rotation = 0.f;
    std::string footprint;
    std::string sourceSymbol;
    std::string designatorPrefix = "U";
    std::string value;
    std::vector<ComponentPin> pins;
    std::vector<SymbolShape> shapes;
    TextAttribute designatorAttribute;
    TextAttribute valueAttribute;
    std::map<std::string, std::string> parameters;
};
