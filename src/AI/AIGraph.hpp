#pragma once
// The design graph: the agent's read-only picture of the open project — its
// sheets (blocks), components, board parts, nets with their copper, and the
// findings of the design checks. A graph is immutable once built and shared as
// a shared pointer to const; the queries below only read it.
#include "design/AIBoardDefinition.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace AIGraph {

enum class NetKind : int32_t { Plain = 0, Ground = 1, Supply = 2, Generated = 3 };

// A net's copper on the board, in mils (0 while no board was read).
struct NetCopper {
    float trackLength = 0;     // summed length of the net's tracks
    float minWidth = 0;        // narrowest track width; 0 while no track with a width was seen
    float maxWidth = 0;        // widest track width
    float minWidthLength = 0;  // summed length of the tracks at exactly minWidth

    // Resistance of the copper at the narrowest width, in milliohms, for 1 oz
    // copper whatever the stack-up: L * 6.614e-4 / (W * 1.37) * 1000; 0 when
    // the width or the length is not above 0.
    float narrowMilliohms() const;
};

// One schematic sheet, which the agent calls a block.
struct Sheet {
    std::string path;          // the path the sheet was read from
    std::string name;          // file name without its last extension
    std::string instanceName;  // reference of the sheet symbol that placed it; empty for the root
    int32_t parentIndex = -1;
    bool isRoot = false;
    std::string title;         // the block's title; may be empty

    // instanceName when not empty, else name.
    const std::string& displayName() const { return instanceName.empty() ? name : instanceName; }
};

struct Pin {
    std::string number;
    std::string name;
    std::string type;  // electrical type, e.g. "power_in"
    std::string net;   // canonical net name; empty when on no net
};

struct Component {
    std::string reference;
    std::string value;
    std::string kind;
    std::string footprint;
    int32_t sheetIndex = -1;
    bool isLabel = false;      // kind is "Power", "NetLabel" or "GlobalLabel"
    bool noFootprint = false;  // footprint is empty
    std::vector<Pin> pins;
    float x = 0, y = 0;
    bool hasPosition = false;
    std::map<std::string, std::string> attributes;
};

struct Net : NetCopper {
    std::string name;
    NetKind kind = NetKind::Plain;
    std::vector<std::string> members;  // "REF:PIN"
    std::set<int32_t> sheets;
    int32_t trackSegments = 0;
    int32_t viaCount = 0;
    bool hasZone = false;
    std::set<int32_t> layers;
    bool routed = false;
};

struct BoardPad {
    std::string number;
    std::string net;
    bool platedHole = false;
    double x = 0, y = 0;
};

struct BoardPart {
    std::string reference;
    std::string footprint;
    int32_t side = 0;  // copper layer: 0 top, 31 bottom
    std::vector<BoardPad> pads;
};

struct Placement {
    double x = 0, y = 0;
    double rotation = 0;
    bool bottom = false;
};

struct Library {
    std::string path;
    std::string name;
    bool isFootprintLibrary = false;
};

struct RailFact {
    std::string net;
    double vMin = 0, vMax = 0;
    std::string quote;
    std::string source;
};

struct Finding {
    std::string code;      // e.g. "RAIL_SHORT"
    std::string severity;  // "error", "warning" or "info"
    std::string subject;   // "board", a reference, or REF:PIN
    std::string message;
    std::string note;
    std::string category;  // "structural" or "contract"
};

struct Design {
    std::string projectPath;
    std::string projectName;
    std::vector<Sheet> sheets;          // the blocks, in reading order
    std::vector<Component> components;  // sorted by reference
    std::map<std::string, Net> nets;    // by canonical name
    std::vector<BoardPart> boardParts;  // sorted by reference
    std::vector<Finding> findings;
    std::vector<Library> libraries;
    std::vector<RailFact> railFacts;
    bool built = false;
    std::string error;
    std::string origin;  // left empty by the graph build; other producers may name themselves
    uint64_t journalMark = 0;
    uint64_t captureSequence = 0;
    std::map<std::string, Placement> placements;
    bool placementsKnown = false;
    bool placementsFromOpenBoard = false;
    AIBoardDefinition::Definition boardShape;
    bool boardHasStoredOutline = false;
    std::string boardPath;
    std::string rootSheetPath;

    // The first component whose reference equals the text exactly, or null.
    const Component* findComponent(const std::string& reference) const;
    // The first board part whose reference equals the text exactly, or null.
    const BoardPart* findBoardPart(const std::string& reference) const;
    // The net stored under exactly that name, or null.
    const Net* findNet(const std::string& name) const;
    // Position of the block whose normalised name (or else title) equals the
    // normalised text; with allowPartial, else the first whose normalised name
    // or title contains it. -1 when none.
    int findBlock(const std::string& text, bool allowPartial) const;
    // How many findings carry exactly that code.
    int countFindings(const std::string& code) const;
};

// Removes spaces, hyphens and underscores, lower-cases ASCII letters, then cuts
// the text at its last full stop unless that full stop is its first character.
std::string normaliseBlockName(const std::string& text);

// The entity a chat message names, exactly as written: a pin reference (U3:4),
// a net name, a component reference or a block phrase; empty when none.
std::string resolveMention(const Design& design, const std::string& text);

} // namespace AIGraph
