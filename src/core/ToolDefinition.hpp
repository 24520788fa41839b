#pragma once
// One tool of the agent's design-tool catalogue and the helpers that build
// tool input schemas.
// ToolSpec holds its schema by value, so this header needs the full JSON type.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace AIAgent {

// One catalogue entry: the tool's snake_case name, the description the
// language model reads, and the JSON Schema of its arguments (an object
// schema: {"type":"object","properties":{...}} plus "required" when at least
// one parameter is required). A fresh record has empty texts and a null schema.
struct ToolSpec {
    std::string name;
    std::string description;
    nlohmann::json inputSchema;
};

// The same record under the name some callers use.
using ToolDefinition = ToolSpec;

// {"type":"string","description":d}
nlohmann::json stringParam(const std::string& description);
// {"type":"boolean","description":d}
nlohmann::json booleanParam(const std::string& description);
// {"type":"number","description":d}
nlohmann::json numberParam(const std::string& description);
// {"type":"array","items":{"type":"string"},"description":d}
nlohmann::json stringListParam(const std::string& description);
// {"type":typeName,"description":d}
nlohmann::json schemaProperty(const std::string& typeName, const std::string& description);

// The object schema of a tool: {"type":"object","properties":properties}
// plus "required" (the names in order) when the list is not empty.
nlohmann::json objectSchema(nlohmann::json properties, std::vector<std::string> required = {});

// Appends one tool whose schema is objectSchema(properties, required).
void addTool(std::vector<ToolSpec>& out, std::string name, std::string description,
             nlohmann::json properties, std::vector<std::string> required = {});
// The same, under the name some callers use.
void addToolDefinition(std::vector<ToolSpec>& out, std::string name, std::string description,
                       nlohmann::json properties, std::vector<std::string> required = {});

// The tool list as offered to outside clients: a JSON array with one
// {"name","description","parameters"} object per tool, in list order.
nlohmann::json toolDescriptorsJson(const std::vector<ToolSpec>& tools);

} // namespace AIAgent
