#pragma once
// The working footprint of the footprint library editor as one value, and
// the editor state that its undo history swaps in and out. Images are not
// part of a footprint's drawing and are not kept by a state.
#include "library/KicadFootprintData.hpp"
#include "design/GraphicItems.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The working footprint less its drawing: pads, footprint-level settings
// (margins of courtyard, solder mask and paste as left, top, right, bottom,
// and the paste ratio), names, texts and 3-D models.
struct EditedFootprint {
    std::vector<KicadData::PadData> pads;
    std::array<float, 4> courtyardMargins{0, 0, 0, 0};
    std::array<float, 4> maskMargins{0, 0, 0, 0};
    std::array<float, 4> pasteMargins{0, 0, 0, 0};
    float pasteRatio = 0.f;
    std::string name;
    std::string description;
    std::vector<std::string> keywords;
    bool smd = true;
    std::optional<FootprintGraphic> referenceText;
    std::optional<FootprintGraphic> valueText;
    std::vector<FootprintModel> models;
};

// A whole copy of the working footprint.
struct LibState : EditedFootprint {
    // The drawing, kinds line to dimension, keyed by item id.
    std::map<int32_t, GraphicItems::Line> lines;
    std::map<int32_t, GraphicItems::Rectangle> rects;
    std::map<int32_t, GraphicItems::Circle> circles;
    std::map<int32_t, GraphicItems::Text> texts;
    std::map<int32_t, GraphicItems::Arc> arcs;
    std::map<int32_t, GraphicItems::Polygon> polygons;
    std::map<int32_t, GraphicItems::Junction> junctions;
    std::map<int32_t, GraphicItems::Harness> harnesses;
    std::map<int32_t, GraphicItems::Dimension> dimensions;
};

// The editor's working footprint with its selection.
struct FootprintEditorState : EditedFootprint {
    GraphicItems graphics;
    std::set<int32_t> selectedPads;
    std::set<int32_t> selectedItems;
    int32_t activePad = -1;

    // A copy of the working footprint (the drawing's images left out).
    void captureState(LibState& out) const {
        static_cast<EditedFootprint&>(out) = *this;
        out.lines = graphics.lines;
        out.rects = graphics.rects;
        out.circles = graphics.circles;
        out.texts = graphics.texts;
        out.arcs = graphics.arcs;
        out.polygons = graphics.polygons;
        out.junctions = graphics.junctions;
        out.harnesses = graphics.harnesses;
        out.dimensions = graphics.dimensions;
    }

    // Puts a state into the editor: the footprint is replaced, the drawing's
    // ids made unique again, the selection emptied and no pad active. Images
    // the drawing holds stay (a state has none to give).
    void restoreState(const LibState& s) {
        static_cast<EditedFootprint&>(*this) = s;
        auto images = std::move(graphics.images);
        graphics.clear();
        graphics.images = std::move(images);
        graphics.lines = s.lines;
        graphics.rects = s.rects;
        graphics.circles = s.circles;
        graphics.texts = s.texts;
        graphics.arcs = s.arcs;
        graphics.polygons = s.polygons;
        graphics.junctions = s.junctions;
        graphics.harnesses = s.harnesses;
        graphics.dimensions = s.dimensions;
        graphics.makeIdsUnique();
        selectedPads.clear();
        selectedItems.clear();
        activePad = -1;
    }
};
