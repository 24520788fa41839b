#pragma once
// Which MCP tool calls act on the design or drive the agent (held back while
// the agent is busy or a job runs) and which only read.
#include <nlohmann/json_fwd.hpp>

#include <set>
#include <string>

namespace DvMcp {

bool isActingCall(const std::string& tool, const nlohmann::json& arguments);

// The design tools that change nothing, built once from the agent tool
// catalogue's read-only list.
const std::set<std::string>& readOnlyDesignTools();

} // namespace DvMcp
