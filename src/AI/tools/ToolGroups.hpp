#pragma once
// Fixed facts about tools that other code tests against, the shared schemas
// and the group of power-integrity tools.
#include "core/ToolDefinition.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace AIAgent {

// The 96 tools that change nothing in the design, in their fixed order.
std::vector<std::string> readOnlyToolNames();
// True for the 17 tools that work to the agent's layout rules (exact match).
bool usesLayoutRules(const std::string& toolName);

// The schema of the `release` parameter shared by five layout tools.
nlohmann::json releaseProperty();
inline nlohmann::json releaseParameter() { return releaseProperty(); }

// The set_copper_layers record.
ToolSpec copperLayersToolDefinition();
inline ToolSpec setCopperLayersTool() { return copperLayersToolDefinition(); }

// Power-integrity tools.
using PowerToolHook = std::function<std::string(const std::string& name, const nlohmann::json& args)>;
// The ten names, in order.
const std::vector<std::string>& powerToolNames();
// The ten definitions when offered, else an empty list.
std::vector<ToolSpec> powerToolDefinitions(bool offered);
inline std::vector<ToolSpec> powerToolSpecs(bool enabled) { return powerToolDefinitions(enabled); }
bool isPowerTool(const std::string& name);
// Runs one power tool through the board probe's power hook (possibly empty).
std::string runPowerTool(const std::string& name, const nlohmann::json& args, const PowerToolHook& hook);
inline std::string powerToolDispatch(const std::string& name, const nlohmann::json& args,
                                     const PowerToolHook& hook) {
    return runPowerTool(name, args, hook);
}
// The progress label of a power tool call; the name itself outside the group.
std::string powerToolLabel(const std::string& name, const nlohmann::json& args, bool vietnamese);

} // namespace AIAgent
