#pragma once
// The single entry of the MCP tool layer: admits or refuses one tools/call
// (notice, client approval, busy agent, running job) and routes each offered
// top-level tool to the host or to the code that builds its answer. Every
// refusal and failure is a tool result with the error flag set.
#include "mcp/JsonRpc.hpp"
#include "mcp/ToolResult.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace DvMcp {

class Host;

ToolResult dispatchTool(Host& host, const std::string& name, const nlohmann::json& arguments, std::int32_t waitBudgetMs,
                        const Progress& progress);

bool isProjectTool(const std::string& name);
bool isLongDesignTool(const std::string& name);

// The member's value when it is a JSON boolean; the default otherwise.
bool boolArgument(const nlohmann::json& arguments, const std::string& key, bool fallback);

// The short description of list_design_tools: up to the first ". ", at most
// 160 bytes (157 and "..." when longer).
std::string firstSentence(const std::string& text);

// Why a top-level tool cannot run in this build whatever the host: the code
// that builds its answer is not part of it yet. Empty when it can run.
std::string missingToolService(const std::string& name);

} // namespace DvMcp
