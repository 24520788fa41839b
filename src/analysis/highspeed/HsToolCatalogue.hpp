#pragma once
// The high-speed group of the agent's tool catalogue: the board tools and
// the six calculators, and their dispatcher.
#include "core/ToolDefinition.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace HSBoard {

// The board probe's high-speed slot: runs a high-speed tool by name on the open board.
using HighSpeedSlot = std::function<std::string(const std::string& name, const nlohmann::json& args)>;

// With `full`, the fourteen board tools first; in every case the six calculators.
std::vector<AIAgent::ToolSpec> highSpeedToolCatalogue(bool full);
// True for the 20 high-speed tool names, compared exactly.
bool isHighSpeedTool(const std::string& name);
// A free-standing calculator: answers from explicit numbers (the arguments, an object).
using Calculator = std::function<std::string(const nlohmann::json& args)>;
// Installs (or, with an empty one, removes) the free-standing calculator of one of
// the six calculator tools; false for any other name.
bool registerCalculator(const std::string& name, Calculator calculator);

// The answer of one high-speed tool: a calculator named without board keys goes
// to its free-standing calculator ("NOT RUN: ..." while none is installed);
// everything else to the slot, with its own answer when the slot is empty.
std::string runCalculatorTool(const std::string& name, const nlohmann::json& args, const HighSpeedSlot& slot);

} // namespace HSBoard
