#pragma once
// The result of one MCP tool call and the routines that shape reply texts:
// the failure test, the cut of over-long replies, the wait for the agent,
// pictures as MCP content blocks, and a few JSON readers of the tool layer.
// ToolResult holds a JSON value by value, so this header needs the full type.
#include "mcp/JsonRpc.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace DvMcp {

class Host;

struct ToolResult {
    std::string text;               // may hold picture markers
    bool isError = false;           // a refusal or a failure
    nlohmann::json extras = nullptr;// sent as structuredContent when an object

    // {"content": blocks, "isError": bool, "structuredContent": extras when
    // extras is an object}. Never fails.
    nlohmann::json toJson() const;
};

ToolResult textResult(std::string text);
ToolResult errorResult(std::string text);

// The "content" array of a tools/call result: one text block, then one image
// block per picture marker the text carries (each marker's place reading
// "[the picture below: <caption>]").
nlohmann::json contentBlocks(const std::string& text);

// True when a design tool's reply reads as a refusal or failure: it begins
// with one of the failure prefixes (refusals, errors, no board or project, a
// tool that could not run or whose write was not kept, an unknown tool), or
// names a design tool the project does not offer.
bool looksLikeFailure(const std::string& text);

// Cuts a reply longer than limit bytes to a head and a tail around a note of
// the bytes left out. A reply holding a picture marker is never cut.
std::string trimLongReply(const std::string& text, std::size_t limit);

// Waits for the host's agent to become idle within the budget; with a
// progress callback, in steps of at most 15 s with a progress line after each.
bool waitForAgent(Host& host, std::int32_t budgetMs, const Progress& progress);

// {"type": "string", "description": description}
nlohmann::json stringProperty(const std::string& description);

// The string elements of the array member `key`; empty in every other case.
std::vector<std::string> stringList(const nlohmann::json& arguments, const std::string& key);

// The elements of the array member `arrayKey` that are objects holding
// `textKey` as a string, by that string (a later element replaces an
// earlier one).
std::map<std::string, nlohmann::json> indexByKey(const nlohmann::json& object, const std::string& arrayKey,
                                                 const std::string& textKey);

} // namespace DvMcp
