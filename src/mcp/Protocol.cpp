#include "mcp/Protocol.hpp"

#include "mcp/Dispatcher.hpp"
#include "mcp/Guides.hpp"
#include "mcp/Host.hpp"
#include "mcp/ToolCatalogue.hpp"

#include <algorithm>

namespace DvMcp {

using nlohmann::json;

namespace {

const char* const kGuidePrefix = "dravolent://guide/";
const char* const kToolsUri = "dravolent://tools";

json initializeResult(Host& host, const Request& request, const ServerOptions& options) {
    const json& params = request.params;
    json clientInfo = json::object();
    if (auto it = params.find("clientInfo"); it != params.end() && it->is_object()) clientInfo = *it;
    std::string name = stringField(clientInfo, "name");
    if (name.empty()) name = "unknown";
    host.requestApproval(name, stringField(clientInfo, "version"));

    std::string version = stringField(params, "protocolVersion");
    const auto& versions = supportedProtocolVersions();
    if (std::find(versions.begin(), versions.end(), version) == versions.end()) version = versions.front();

    std::string instructions = instructionsText();
    if (std::string notice = host.notice(); !notice.empty())
        instructions = "NOT AVAILABLE: " + notice + "\n\n" + instructions;
    return {{"protocolVersion", version},
            {"capabilities", {{"tools", json::object()}, {"resources", json::object()}, {"prompts", json::object()}}},
            {"serverInfo",
             {{"name", options.serverName},
              {"version", options.serverVersion.empty() ? std::string("0.0.0") : options.serverVersion}}},
            {"instructions", instructions}};
}

json toolCall(Host& host, const Request& request, const ServerOptions& options, const SendFn& send, bool& failed,
              std::string& message) {
    const json& params = request.params;
    const std::string name = stringField(params, "name");
    if (name.empty()) {
        failed = true;
        message = "\"name\" is required";
        return nullptr;
    }
    json arguments = json::object();
    if (auto it = params.find("arguments"); it != params.end() && it->is_object()) arguments = *it;
    Progress progress;
    if (auto meta = params.find("_meta"); meta != params.end() && meta->is_object()) {
        if (auto token = meta->find("progressToken");
            token != meta->end() && (token->is_string() || token->is_number())) {
            progress = ProgressReporter(send, *token);
        }
    }
    return dispatchTool(host, name, arguments, options.toolWaitMs, progress).toJson();
}

} // namespace

const std::vector<std::string>& supportedProtocolVersions() {
    static const std::vector<std::string> versions = {"2025-06-18", "2025-03-26", "2024-11-05"};
    return versions;
}

const std::string& instructionsText() {
    static const std::string text =
        "Dravolent EDA, with you in command. You are the captain of this design: you decide the requirements, the "
        "parts, the wiring and the layout, and you judge whether the work is good. Velkano, the built-in agent, is "
        "your co-pilot: hand it bounded jobs with ask_velkano or run_command, check what it reports against the "
        "measured change that comes back with it, and overrule it whenever you disagree. A usual order of work: "
        "read_design, submit_bom, bind_part or confirm_parts, read_design with pins, submit_netlist, submit_blocks, "
        "place_schematic, update_pcb, call_tool for the board and layout engines (list_design_tools), "
        "revise_design or edit_schematic for changes, save_design. Call read_guide with topic start_here before you "
        "begin, and read each stage's guide before that stage: the guides say what good work looks like here. "
        "design_status says whether the board is done; look at your work after every stage (view_sheet, "
        "view_placement, view_board). Everything you write passes the same checks as Velkano's work, is one undo "
        "step where it edits a document, and is recorded against this client. The person allowed you to work here "
        "and can take that back; ask them only what they alone know, such as budget, enclosure or preference.";
    return text;
}

json toolsListResult(Host& host) {
    json tools = json::array();
    if (!host.notice().empty()) return {{"tools", tools}};
    for (const ToolDescriptor& d : toolDescriptors(host)) {
        json tool = {{"name", d.name}, {"description", d.description}, {"inputSchema", d.inputSchema}};
        if (!d.annotations.is_null() && !d.annotations.empty()) tool["annotations"] = d.annotations;
        tools.push_back(std::move(tool));
    }
    return {{"tools", tools}};
}

json resourcesListResult() {
    json resources = json::array();
    resources.push_back({{"uri", kToolsUri},
                         {"name", "Dravolent design tools"},
                         {"description", "Every internal design tool the open project supports right now, with its "
                                         "JSON schema \xE2\x80\x94 the catalogue for call_tool."},
                         {"mimeType", "application/json"}});
    for (const Guide& g : guides())
        resources.push_back({{"uri", kGuidePrefix + g.key},
                             {"name", g.title},
                             {"description", g.summary},
                             {"mimeType", "text/markdown"}});
    return {{"resources", resources}};
}

json promptsListResult() {
    json prompts = json::array();
    prompts.push_back({{"name", "design_board"},
                       {"description", "Design a board in Dravolent with this agent in command."},
                       {"arguments", json::array({{{"name", "brief"},
                                                   {"description", "What the board must do, its budget and size."},
                                                   {"required", false}}})}});
    for (const Guide& g : guides()) prompts.push_back({{"name", "guide_" + g.key}, {"description", g.summary}});
    return {{"prompts", prompts}};
}

json promptResult(const std::string& description, const std::string& text) {
    return {{"description", description},
            {"messages", json::array({{{"role", "user"}, {"content", {{"type", "text"}, {"text", text}}}}})}};
}

std::optional<json> handleRequest(Host& host, const Request& request, const ServerOptions& options,
                                  const SendFn& send) {
    if (!request.id) return std::nullopt;
    const std::string& method = request.method;
    const json& params = request.params;

    if (method == "initialize") return resultReply(request, initializeResult(host, request, options));
    if (method == "tools/list") return resultReply(request, toolsListResult(host));
    if (method == "tools/call") {
        bool failed = false;
        std::string message;
        json result = toolCall(host, request, options, send, failed, message);
        if (failed) return errorReply(request, kInvalidParams, message);
        return resultReply(request, std::move(result));
    }
    if (method == "resources/list") return resultReply(request, resourcesListResult());
    if (method == "prompts/list") return resultReply(request, promptsListResult());
    if (method == "prompts/get") {
        const std::string name = stringField(params, "name");
        if (name == "design_board") {
            std::string brief;
            if (auto it = params.find("arguments"); it != params.end() && it->is_object())
                brief = stringField(*it, "brief");
            return resultReply(request, promptResult("Design a board in Dravolent.", designBoardPrompt(brief)));
        }
        if (name.rfind("guide_", 0) == 0) {
            if (const Guide* g = findGuide(name.substr(6))) return resultReply(request, promptResult(g->title, g->text));
        }
        return errorReply(request, kInvalidParams, "no prompt \"" + name + "\"");
    }
    if (method == "resources/read") {
        const std::string uri = stringField(params, "uri");
        const std::string prefix = kGuidePrefix;
        if (uri.rfind(prefix, 0) == 0) {
            const Guide* g = findGuide(uri.substr(prefix.size()));
            if (!g) return errorReply(request, kInvalidParams, "no resource at \"" + uri + "\"");
            return resultReply(request,
                               {{"contents", json::array({{{"uri", uri}, {"mimeType", "text/markdown"}, {"text", g->text}}})}});
        }
        if (uri == kToolsUri) {
            // The catalogue reads the open project: the same consent as a tool call.
            if (std::string status = host.approvalStatus(); !status.empty())
                return errorReply(request, kServerError, status);
            const std::string text =
                host.designToolDescriptors().dump(2, ' ', false, json::error_handler_t::replace);
            return resultReply(request,
                               {{"contents", json::array({{{"uri", uri}, {"mimeType", "application/json"}, {"text", text}}})}});
        }
        return errorReply(request, kInvalidParams, "no resource at \"" + uri + "\"");
    }
    if (method == "ping") return resultReply(request, json::object());
    return errorReply(request, kMethodNotFound, "no method \"" + method + "\"");
}

} // namespace DvMcp
