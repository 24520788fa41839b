#pragma once
// The tables of function objects through which agent tools reach the open
// board and the schematic sheets. An entry is offered when its function object
// is not empty; every caller tests the entry it uses. Copying a probe copies
// every entry, so a copy's entries can be replaced without touching the
// process-wide instance.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace AIPcbMetrics {
struct NetCopper;
}

namespace AIAgent {

using JsonTool = std::function<std::string(const nlohmann::json& args)>;
using NamedJsonTool = std::function<std::string(const std::string& name, const nlohmann::json& args)>;

struct BoardProbe {
    std::function<bool()> hasOpenBoard;                 // a board of the open project is open
    std::function<int()> ledgerBoard;                   // hands the board to the design ledger
    std::function<std::string()> getBoard;              // board summary; first line = one-line state
    std::function<std::string()> scoreBoard;            // layout measures
    std::function<std::map<std::string, AIPcbMetrics::NetCopper>()> netCopper;
    std::function<std::string(const std::string&)> proposeLayoutIntent;
    JsonTool proposePlacement;
    JsonTool proposeFloorplans;
    JsonTool editFloorplan;
    std::function<std::string()> applyPlacement;
    JsonTool alignParts;
    JsonTool compareSpots;
    std::function<std::string()> getLayoutRules;
    JsonTool setLayoutRules;
    JsonTool editZones;
    JsonTool proposeLayout;
    JsonTool evaluateLayouts;
    JsonTool readLayout;
    JsonTool viewPlacement;
    JsonTool optimizeLayout;
    JsonTool applyLayout;
    JsonTool checkBoard;
    std::function<std::vector<std::string>()> runDrcNow;
    JsonTool planLayout;  // serves plan_layout, update_plan and report_step
    JsonTool verifyLayout;
    JsonTool checkpointBoard;
    JsonTool restoreBoard;
    JsonTool closeOpenConnections;
    JsonTool analyzeCurrent;
    JsonTool analyzeThermal;
    JsonTool analyzeNoise;
    JsonTool checkManufacturing;
    JsonTool viewBoard;
    JsonTool repeatChannel;
    JsonTool planHalfBridges;
    JsonTool planDecoupling;
    JsonTool addVias;
    JsonTool researchLayout;
    JsonTool highSpeed;
    NamedJsonTool highSpeedTools;  // runs the high-speed tools by name
    NamedJsonTool powerTools;      // runs the power tools by name
    std::function<void(const std::string& topic, const std::string& decision)> recordDecision;
    std::function<std::string(const std::string& topic)> readDecision;
    std::function<int()> projectCopperLayers;  // 0 when the project states none
    std::function<void(int)> setProjectCopperLayers;
};

struct LayoutProbe {
    std::function<std::string(const std::string& block)> blockLayout;
    JsonTool viewSheet;
    JsonTool arrangeBlock;
    std::function<std::string(const std::string& block)> sheetLayout;
    std::function<std::string(const std::string& block, const std::string& placements)> previewLayoutCandidate;
    std::function<std::string(const std::string& block, const std::string& placements)> previewRouteCandidate;
};

} // namespace AIAgent
