#include "core/ToolDefinition.hpp"

namespace AIAgent {

nlohmann::json schemaProperty(const std::string& typeName, const std::string& description) {
    return {{"type", typeName}, {"description", description}};
}

nlohmann::json stringParam(const std::string& description) { return schemaProperty("string", description); }
nlohmann::json booleanParam(const std::string& description) { return schemaProperty("boolean", description); }
nlohmann::json numberParam(const std::string& description) { return schemaProperty("number", description); }

nlohmann::json stringListParam(const std::string& description) {
    return {{"type", "array"}, {"items", {{"type", "string"}}}, {"description", description}};
}

nlohmann::json objectSchema(nlohmann::json properties, std::vector<std::string> required) {
    nlohmann::json schema = nlohmann::json::object();
    schema["type"] = "object";
    schema["properties"] = properties.is_null() ? nlohmann::json::object() : std::move(properties);
    if (!required.empty())
        schema["required"] = std::move(required);
    return schema;
}

void addTool(std::vector<ToolSpec>& out, std::string name, std::string description, nlohmann::json properties,
             std::vector<std::string> required) {
    ToolSpec spec;
    spec.name = std::move(name);
    spec.description = std::move(description);
    spec.inputSchema = objectSchema(std::move(properties), std::move(required));
    out.push_back(std::move(spec));
}

void addToolDefinition(std::vector<ToolSpec>& out, std::string name, std::string description,
                       nlohmann::json properties, std::vector<std::string> required) {
    addTool(out, std::move(name), std::move(description), std::move(properties), std::move(required));
}

nlohmann::json toolDescriptorsJson(const std::vector<ToolSpec>& tools) {
    nlohmann::json list = nlohmann::json::array();
    for (const ToolSpec& t : tools)
        list.push_back({{"name", t.name}, {"description", t.description}, {"parameters", t.inputSchema}});
    return list;
}

} // namespace AIAgent
