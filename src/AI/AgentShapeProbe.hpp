#pragma once
// The table of callbacks through which the agent's board-fit tools (board
// shape, board stack, sides, copper layers, the 3-D case model, topologies and
// board splits) reach the open project. An empty callback means this host
// cannot do it. Each bindings record owns its own copy; the two shared states
// are shared by every copy.
#include "design/AIBoardDefinition.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AIBoardDefinition {
struct Finding;
}
namespace AIBoardStack {
struct Stack;
}
namespace AIBoardStackTool::Mechanical {
struct Bom;
}
namespace AIPcbMetrics {
struct Part;
}
namespace AIBoardTopologyTool {
struct Evaluated;
}
namespace AIBoardSplitTool {
struct Planned;
}
namespace AIBoardSplitPlan {
struct Plan;
}

namespace AIAgent {

// The 3-D case model part of the shape probe.
struct ModelProbe {
    std::function<std::string()> describeModel;
    std::function<bool(const std::string& body, AIBoardDefinition::Definition& out, double& layerBottomZ,
                       std::string& note)>
        boardFromBody;
    std::function<bool(double seatZ, double clearanceMm, double holeMm, double thicknessMm,
                       AIBoardDefinition::Definition& out, std::vector<AIBoardDefinition::Finding>& findings,
                       std::string& why)>
        cutBoard;
    std::function<bool(AIBoardStack::Stack& out, std::string& why)> stackFromModel;
    std::function<bool(double& floorZ, std::string& where)> modelFloor;
    std::function<AIBoardStackTool::Mechanical::Bom()> mechanicalBom;
    std::string boardOrigin;
    double longMm = 0;
    double shortMm = 0;
    int copperLayers = 0;
};

struct ShapeProbe {
    std::function<AIBoardDefinition::Definition()> boardDefinition;
    // Setters answer an empty text when they kept the value, else why not.
    std::function<std::string(const AIBoardDefinition::Definition&)> setBoardDefinition;
    std::function<AIBoardStack::Stack()> boardStack;
    std::function<std::string(const AIBoardStack::Stack&)> setBoardStack;
    std::function<int()> boardSides;  // 1 top only, 2 both sides
    std::function<std::string(int)> setBoardSides;
    std::function<std::string(int)> setCopperLayers;
    std::function<bool(const std::string& reference, AIPcbMetrics::Part& out)> findBoardPart;
    ModelProbe model;
    std::function<std::string()> pcbEdges;
    std::function<std::string()> readAssembly;
    std::shared_ptr<AIBoardTopologyTool::Evaluated> topologies;
    std::function<std::string()> projectPath;
    std::function<void(const std::string& topic, const std::string& decision)> noteDecision;
    std::shared_ptr<AIBoardSplitTool::Planned> boardSplit;
    std::function<std::string(const AIBoardSplitPlan::Plan&, const AIBoardStack::Stack&, const std::string& folder,
                              std::string& error)>
        applyBoardSplit;
};

} // namespace AIAgent
