#pragma once
// The slots of the main dock space: where the side panels, the bottom panel
// and the editor windows go. The default arrangement is built here, a layout
// restored from the previous run is adopted when it still has every slot,
// slots are followed and re-created when dragging panels removed them, and
// documents whose editor lives in a dock tree of its own get companion slots
// there. Plain model code over Dock::Tree; the interface layer calls it once
// per frame and persists the ids.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/DockTree.hpp"

namespace DockSlots {

using Dock::NodeId;

struct Slots {
    NodeId leftColumn = 0, rightColumn = 0, centreColumn = 0;
    NodeId leftTop = 0, leftBottom = 0, rightTop = 0, rightBottom = 0, bottom = 0;
    NodeId editor = 0;  // not persisted: recomputed when built or adopted

    // The eight persisted ids in the order of the user configuration's keys:
    // left, right, centre column, left-top, left-bottom, right-top,
    // right-bottom, bottom.
    std::array<NodeId, 8> persisted() const {
        return {leftColumn, rightColumn, centreColumn, leftTop, leftBottom, rightTop, rightBottom, bottom};
    }
    void setPersisted(const std::array<NodeId, 8>& ids);
    bool operator==(const Slots& o) const = default;
};

// Windows the default layout docks into each slot, by name.
extern const std::vector<std::string> kLeftTopWindows;
extern const std::vector<std::string> kLeftBottomWindows;
extern const std::vector<std::string> kRightTopWindows;
extern const std::vector<std::string> kRightBottomWindows;
extern const std::vector<std::string> kBottomWindows;
extern const std::vector<std::string> kEditorWindows;

// The layout of the previous run, when it still meets every condition: the
// dock space is split and has a central node; the five saved leaf slots
// exist in its tree, none is the central node, the bottom slot is a leaf;
// each pair of side slots are two children of one split column; and the
// bottom slot's sibling holds the central node. Ids of nodes that no longer
// exist count as 0.
std::optional<Slots> adopt(const Dock::Tree& tree, NodeId space, const Slots& saved);

// Replaces the dock space by the default arrangement (left column 20 % of
// the width, right column 25 % of the rest, bottom slot 30 % of the centre
// column's height, each side column halved) and docks the default windows.
Slots buildDefault(Dock::Tree& tree, NodeId space, float width, float height);

// Where editor windows go: the editor slot while it is missing or a leaf;
// else the central node when it is a leaf inside the editor slot; else the
// first leaf under the editor slot.
NodeId editorDockNode(const Dock::Tree& tree, NodeId space, const Slots& slots);

// One frame's follow-up: column ids follow their pairs' parents; a pair that
// lost a node is split again out of its column when the column is a leaf.
// True when a slot was re-created (the caller then saves the ids and resets
// every document's companion slots).
bool track(Dock::Tree& tree, NodeId space, Slots& slots);

// Companion slots of a document whose editor window sits in `node`.
struct Companions {
    NodeId root = 0;
    NodeId layers = 0, library = 0, properties = 0, zoneManager = 0;
};
// In the main dock space the layout's slots serve (layers: left-bottom,
// DFM and library: right-top, properties: right-bottom, zone manager:
// bottom; 0 for a slot whose node is gone). In a tree of its own the
// editor's node is split: layers left (0.2), then right (0.26) the DFM and
// library slot above the properties slot, and the zone manager below
// (0.28) the editor.
Companions companionsFor(Dock::Tree& tree, NodeId space, const Slots& slots, NodeId editorNode);

// Whether a loose panel should be put into the slot: the slot is a leaf that
// exists, the window is known and shown, and it is either docked in another
// node or floats with its centre inside the main area.
bool shouldDockLoose(const Dock::Tree& tree, const std::string& window, NodeId slot, const Dock::Rect& mainArea);

// The layout text without the records of document windows, whose ids
// ("###0x...", the document's address) mean nothing in another run.
std::string withoutDocumentWindows(const std::string& layoutText);

// "ids=" and the eight persisted ids, comma-separated; and back (nullopt
// for anything else).
std::string slotsLine(const Slots& slots);
std::optional<Slots> parseSlotsLine(const std::string& line);

} // namespace DockSlots
