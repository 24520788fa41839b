#pragma once
// The top-level MCP tools offered to outside clients (at most 33), chosen by
// the host's capability flags, with their input schemas and annotations.
// The many internal design tools are reached through list_design_tools and
// call_tool, not listed here.
// ToolDescriptor holds JSON values by value, so this header needs the full type.
#include "mcp/ToolResult.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace DvMcp {

class Host;

struct ToolDescriptor {
    std::string name;
    std::string description;
    nlohmann::json inputSchema;
    nlohmann::json annotations = nlohmann::json::object();  // written only when not empty
};

// The host's tools in list order; asks the host only for its capabilities.
std::vector<ToolDescriptor> toolDescriptors(Host& host);

// Every tool the server can offer (all groups on), for listings.
std::vector<ToolDescriptor> allToolDescriptors();

// The host's tools that can run here, in list order: those offered whose
// service this build has (missingToolService) and the host has
// (Host::unavailableReason). An offered tool without its service answers
// that it cannot run here, so it is left out.
std::vector<std::string> runnableToolNames(Host& host);

// An error result: the message, " Available here: " and runnableToolNames.
ToolResult unavailableToolReply(Host& host, const std::string& message);

// False when a design tool's reply names a tool the project does not offer
// or reads as a refusal or failure.
bool designToolAnswered(const std::string& text);

// Elements of the array member `key`; 0 when the value is no object, lacks
// the member or the member is no array.
std::size_t arrayMemberCount(const nlohmann::json& value, const std::string& key);

} // namespace DvMcp
