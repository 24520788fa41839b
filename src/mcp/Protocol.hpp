#pragma once
// The Model Context Protocol methods an outside client sends: the handshake,
// the tool list and tool calls, the resources (the design tool catalogue and
// the design guides) and the prompts.
#include "mcp/JsonRpc.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace DvMcp {

class Host;

// The protocol versions served, the default first.
const std::vector<std::string>& supportedProtocolVersions();

// The reply to one valid request; none for a notification.
std::optional<nlohmann::json> handleRequest(Host& host, const Request& request, const ServerOptions& options,
                                            const SendFn& send);

// The initialize instructions (without a host's notice).
const std::string& instructionsText();

nlohmann::json toolsListResult(Host& host);
nlohmann::json resourcesListResult();
nlohmann::json promptsListResult();
nlohmann::json promptResult(const std::string& description, const std::string& text);

} // namespace DvMcp
