#pragma once
// Helpers of the MCP server tests: run the server loop over text, and a host
// whose operations a test can script.
#include "mcp-relay/FakeHost.hpp"
#include "mcp/JsonRpc.hpp"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace mcptest {

// Serves the lines (each followed by '\n' unless raw) and returns the reply lines.
inline std::vector<nlohmann::json> serveText(DvMcp::Host& host, const std::string& input,
                                             const DvMcp::ServerOptions& options = DvMcp::standardServerOptions()) {
    std::istringstream in(input);
    std::ostringstream out;
    DvMcp::serve(host, in, out, options);
    std::vector<nlohmann::json> replies;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) replies.push_back(nlohmann::json::parse(line));
    return replies;
}

inline std::string request(int id, const std::string& method, const nlohmann::json& params = nullptr) {
    nlohmann::json r = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
    if (!params.is_null()) r["params"] = params;
    return r.dump() + "\n";
}

inline std::string toolCall(int id, const std::string& name, const nlohmann::json& arguments = nlohmann::json::object()) {
    return request(id, "tools/call", {{"name", name}, {"arguments", arguments}});
}

// The text of the first content block of a tools/call result.
inline std::string resultText(const nlohmann::json& reply) {
    return reply.at("result").at("content").at(0).at("text").get<std::string>();
}

} // namespace mcptest
