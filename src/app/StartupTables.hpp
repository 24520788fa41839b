#pragma once
// Process-wide constant tables built while the program loads and read by
// many subsystems: symbol kinds that are not real parts, the router's
// reserved net names, tool-result picture markers, a shared JSON-schema
// fragment, the footprint editor's layer list, the agent's tool-name lists,
// the simulation status text, the Base64 alphabet and four land patterns of
// the package catalogue. All are read-only after start-up except
// simulationStatusText, which the simulation code overwrites on the
// interface thread.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

extern const std::set<std::string> pseudoPartKinds;

// 0x01 "edge" and 0x01 "keepout": net names of router obstacles that no real
// net can carry.
extern const std::string routerEdgeNet;
extern const std::string routerKeepoutNet;

extern const std::string pictureEndMarker;   // "[[/dv-image]]"
extern const std::string pictureIntroText;   // "Pictures from the tools you just called"

// {"type": "array", "items": {"type": "string"}}
const nlohmann::json& stringListSchema();

extern const std::vector<std::pair<int, std::string>> footprintEditorLayers;

extern const std::vector<std::string> highSpeedToolNames;
extern const std::vector<std::string> analysisToolNames;
extern const std::vector<std::string> powerToolNames;

extern std::string simulationStatusText;

extern const std::string base64Alphabet;

// A pad row of a catalogue land pattern (millimetres, degrees).
struct CatalogPadRow {
    std::string name;
    int shape = 0;  // 0 circle, 1 rect, 2 oval, 3 trapezoid, 4 roundrect, 5 custom
    bool plated = true;
    float x = 0, y = 0;
    float rotation = 0;
    float width = 0, height = 0;
    float drillWidth = 0, drillHeight = 0;  // 0: surface pad
    float cornerRatio = 0.25f;
    std::vector<int> layers;
};

extern const std::vector<CatalogPadRow> esp12eLandPattern;
extern const std::vector<CatalogPadRow> esp32WroomLandPattern;
extern const std::vector<CatalogPadRow> usbCLandPattern;
extern const std::vector<CatalogPadRow> usbMicroBLandPattern;

// Whether a schematic component counts as a real part for a design block:
// a reference that is not empty and does not begin with "#", and a symbol
// name that is not a pseudo-part kind.
bool countsAsRealPart(const std::string& reference, const std::string& symbolName);
// The agent tool groups a tool name belongs to (exact, case-sensitive).
bool isHighSpeedToolName(const std::string& name);
bool isPowerToolName(const std::string& name);
