#pragma once
// The interface through which agent tools reach the copilot panel: the host
// shows proposals to the person; it never changes the design by itself.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace AIAgent {

class ToolHost {
public:
    virtual ~ToolHost() = default;
    // Names of the host's own commands that the agent may propose, in order.
    virtual std::vector<std::string> availableTools() = 0;
    // Shows a proposed command with the agent's reason as a confirmation
    // button; runs nothing. False when the panel no longer exists.
    virtual bool setStatus(const std::string& command, const std::string& reason) = 0;
    // Shows design edits with the verdict summary and the reason as a
    // confirmation card. Nothing changes until the person applies it.
    virtual bool runTool(const nlohmann::json& edits, const std::string& summary,
                         const std::string& reason) = 0;
};

} // namespace AIAgent
