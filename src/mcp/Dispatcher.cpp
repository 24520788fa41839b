#include "mcp/Dispatcher.hpp"

#include "mcp/ActingCall.hpp"
#include "mcp/DesignToolReply.hpp"
#include "mcp/Guides.hpp"
#include "mcp/Host.hpp"
#include "mcp/McpJobs.hpp"
#include "mcp/ToolCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace DvMcp {

using nlohmann::json;

namespace {

// ok: the result's "ok" read as a boolean (false when missing).
bool okOf(const json& result) {
    if (!result.is_object()) (void)result.at("ok");  // raises the library's type error
    auto it = result.find("ok");
    if (it == result.end()) return false;
    return it->get<bool>();
}

// The "error" text, or the whole result as compact JSON when it has none.
std::string errorTextOf(const json& result) {
    auto it = result.find("error");
    if (it == result.end()) return compactJson(result);
    return it->get<std::string>();
}

// The reply rule of resolve_erc, save_design and the project tools.
ToolResult okOrError(const json& result) {
    if (okOf(result)) return textResult(compactJson(result));
    return errorResult(errorTextOf(result));
}

// Shapes the answer of a host step that may have changed the design. When the
// answer cannot be read as expected, the client gets it as it stands rather
// than "the tool failed": the change may well have been made, and a client
// told that it failed would make it again. Only an explicit "ok": false
// counts as an error then.
ToolResult afterWrite(const json& result, const std::function<ToolResult(const json&)>& shape) {
    try {
        return shape(result);
    } catch (const std::exception& e) {
        ToolResult r;
        r.text = std::string("Dravolent's answer came in an unexpected form (") + e.what() +
                 "), so here it is as it stands; the step may have changed the design: " + compactJson(result);
        r.isError = result.is_object() && result.contains("ok") && result["ok"].is_boolean() &&
                    !result["ok"].get<bool>();
        return r;
    }
}

// The client's reply of a design tool that ran: shaped, or, when shaping
// fails on an argument or an answer of an unexpected form, the full answer cut
// to size (the tool has run either way).
std::string shapedDesignToolText(const std::string& tool, const json& arguments, const std::string& text) {
    try {
        return designToolReplyText(tool, arguments, text);
    } catch (const std::exception&) {
        return trimLongReply(text, 49152);
    }
}

// The three waits of the stages and submit_blocks.
bool waitIdle(Host& host, std::int32_t budget, const Progress& progress) {
    return waitForAgent(host, budget, progress);
}

ToolResult admissionBusy() {
    return errorResult(
        "Velkano is still working on the last request, so nothing was sent. Poll is_busy, then read_transcript; or "
        "call stop.");
}

ToolResult admissionJob(const Jobs::Status& job) {
    return errorResult("Job " + job.id + " (" + job.tool +
                       ") is still running, so nothing was sent. job_status gives its answer, stop cancels it, "
                       "and reads keep working.");
}

ToolResult readTranscriptTool(Host& host, const json& arguments) {
    std::vector<ChatMessage> messages = host.readTranscript();
    if (arguments.is_object()) {
        auto it = arguments.find("last");
        if (it != arguments.end() && (it->is_number_integer() || it->is_number_unsigned())) {
            long long keep = it->is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                                            it->get<std::uint64_t>(), 1ULL << 62))
                                                      : it->get<long long>();
            keep = std::max(keep, 0LL);
            if (static_cast<unsigned long long>(keep) < messages.size())
                messages.erase(messages.begin(), messages.end() - static_cast<std::ptrdiff_t>(keep));
        }
    }
    if (messages.empty()) return textResult("The conversation is empty.");
    std::string text;
    for (const ChatMessage& m : messages) text += m.role + ": " + m.content + "\n";
    return textResult(text);
}

ToolResult attachTool(Host& host, const json& arguments) {
    const std::vector<std::string> paths = stringList(arguments, "paths");
    if (paths.empty()) return errorResult("`paths` is required and must hold at least one path.");
    const std::vector<std::string> refusals = host.attachFiles(paths);
    const std::size_t n = paths.size(), k = refusals.size();
    if (k == 0) return textResult("staged " + std::to_string(n) + " file(s); the next ask_velkano carries them.");
    std::string text = "staged " + std::to_string(n > k ? n - k : 0) + " of " + std::to_string(n) + ". Refused:\n";
    for (const std::string& refusal : refusals) text += "  " + refusal + "\n";
    ToolResult result = textResult(text);
    result.isError = k >= n;
    return result;
}

ToolResult submitBlocksTool(Host& host, const json& arguments, std::int32_t budget, const Progress& progress) {
    const json submitted = host.submitBlocks(arguments);
    bool saved = false;
    ToolResult first = afterWrite(submitted, [&](const json& r) {
        if (!okOf(r)) return errorResult(errorTextOf(r));
        saved = true;
        return textResult(compactJson(r));
    });
    if (!saved || !boolArgument(arguments, "build", true)) return first;
    const json built = host.buildSubmittedBlocks();
    bool drawn = false;
    ToolResult second = afterWrite(built, [&](const json& r2) {
        if (!okOf(r2)) return errorResult("The blocks are saved but the sheets were not drawn: " + errorTextOf(r2));
        drawn = true;
        return ToolResult{};
    });
    if (!drawn) return second;
    if (!waitIdle(host, budget, progress))
        return textResult("the sheets are still being drawn. Poll is_busy before update_pcb.");
    json r = submitted;
    r["status"] = host.blocksStatus();
    return textResult(compactJson(r));
}

ToolResult editSchematicTool(Host& host, const json& arguments) {
    return afterWrite(host.editSchematic(arguments), [](const json& r) {
        const bool ok = okOf(r);
        ToolResult result;
        if (ok) {
            auto it = r.find("report");
            result.text = it == r.end() ? std::string("applied.") : it->get<std::string>();
        } else {
            result.text = errorTextOf(r);
        }
        result.isError = !ok;
        return result;
    });
}

ToolResult updateSchematicTool(Host& host, std::int32_t budget, const Progress& progress) {
    if (host.schematicUpdateReady()) {
        host.applySchematicUpdate();
        if (waitIdle(host, budget, progress))
            return textResult("the schematic has been updated. Run update_pcb before laying out.");
        return textResult("the schematic update is still running. Poll is_busy before update_pcb.");
    }
    std::string blocker = host.schematicUpdateBlocker();
    if (blocker.empty()) blocker = "There is no schematic update waiting.";
    return errorResult(blocker);
}

ToolResult buildBlocksTool(Host& host, const json& arguments, std::int32_t budget, const Progress& progress) {
    const std::string stage = stringField(arguments, "stage");
    if (stage == "group")
        host.groupPartsIntoBlocks();
    else if (stage == "build")
        host.planSheetsAndBuild();
    else
        return errorResult("`stage` must be \"group\" or \"build\".");
    if (!waitIdle(host, budget, progress))
        return textResult(stage + " is still running. Poll is_busy before the next stage.");
    std::string status = host.blocksStatus();
    return textResult(status.empty() ? stage + " done." : status);
}

ToolResult placeSchematicTool(Host& host, const json& arguments, std::int32_t budget, const Progress& progress) {
    if (boolArgument(arguments, "review_only", false))
        return textResult(host.schematicPlacementReview().dump(2, ' ', false, json::error_handler_t::replace));
    const std::int32_t keys = host.placeSchematic();
    if (!waitIdle(host, budget, progress))
        return textResult("placing is still running. Poll is_busy before update_pcb.");
    return textResult("placed; " + std::to_string(keys) +
                      " key(s) covered. Anything unresolved is marked on the canvas.");
}

// The update_pcb reply of one host answer.
ToolResult updatePcbReply(const json& r) {
    bool saved = false;
    if (r.is_object()) {
        auto it = r.find("saved");
        if (it != r.end()) saved = it->get<bool>();
    }
    std::string text = saved ? "the schematic's netlist is on the PCB and the .pcbxml is saved."
                             : "the netlist was pushed onto the PCB but nothing was saved \xE2\x80\x94 check that a "
                               "PCB document is open.";
    long long vias = 0;
    if (r.is_object()) {
        auto it = r.find("vias_removed");
        if (it != r.end()) vias = it->get<long long>();
    }
    if (vias > 0) {
        text += " " + std::to_string(vias) +
                " via(s) of a pad's own net that its plated hole drilled through were taken up (the barrel joins "
                "those layers)";
        std::vector<std::string> where = stringList(r, "vias_removed_in");
        if (!where.empty()) {
            text += ": ";
            for (std::size_t i = 0; i < where.size(); ++i) text += (i ? ", " : "") + where[i];
        }
        text += ". Refill the pours and check the board.";
    }
    ToolResult result = textResult(text);
    result.isError = !saved;
    return result;
}

ToolResult updatePcbTool(Host& host) { return afterWrite(host.updatePcb(), updatePcbReply); }

ToolResult listDesignToolsTool(Host& host, const json& arguments) {
    const json descriptors = host.designToolDescriptors();
    const std::string name = stringField(arguments, "name");
    if (!name.empty()) {
        if (descriptors.is_array())
            for (const json& d : descriptors)
                if (d.is_object() && stringField(d, "name") == name) return textResult(compactJson(d));
        return errorResult("\"" + name + "\" is not one of the design tools this project offers.");
    }
    std::string text;
    if (descriptors.is_array())
        for (const json& d : descriptors)
            if (d.is_object()) text += stringField(d, "name") + ": " + firstSentence(stringField(d, "description")) + "\n";
    if (text.empty()) return textResult("No design tools are available yet.");
    return textResult(text);
}

ToolResult callToolTool(Host& host, const json& arguments, const Progress& progress) {
    const std::string name = stringField(arguments, "name");
    if (name.empty()) return errorResult("`name` is required.");
    json inner = json::object();
    if (arguments.is_object()) {
        auto it = arguments.find("arguments");
        if (it != arguments.end() && it->is_object()) inner = *it;
    }
    if (isLongDesignTool(name)) return runDesignToolAsJob(host, name, inner, arguments, progress);
    const std::string text = host.callDesignTool(name, inner);
    ToolResult result;
    result.extras = host.takeLastCallExtras();
    result.isError = looksLikeFailure(text);
    result.text = shapedDesignToolText(name, inner, text);
    return result;
}

// Everything after admission, under the dispatcher's guard.
ToolResult route(Host& host, const Capabilities& c, const std::string& name, const json& args, std::int32_t budget,
                 const Progress& progress) {
    auto unavailable = [&](const std::string& message) { return unavailableToolReply(host, message); };
    // A tool whose group is offered but whose service is missing here.
    auto missing = [&]() -> std::optional<ToolResult> {
        std::string why = missingToolService(name);
        if (why.empty()) why = host.unavailableReason(name);
        if (why.empty()) return std::nullopt;
        return unavailable(why);
    };
    static const char* const kCannotWrite = "This host cannot write the design.";
    static const char* const kNoAgent = "No agent is connected.";
    static const char* const kNoProjects = "This host has no projects.";

    if (name == "read_guide") {
        const std::string topic = stringField(args, "topic");
        if (topic.empty()) return textResult(guideIndex());
        if (const Guide* guide = findGuide(topic)) return textResult(guide->text);
        return errorResult("There is no guide \"" + topic + "\".\n" + guideIndex());
    }
    if (name == "read_design") {
        if (!c.offersDirectDesign) return unavailable("This host has no design to read.");
        if (auto r = missing()) return *r;
        const std::vector<std::string> pins = stringList(args, "pins");
        const bool withPins = boolArgument(args, "pins", false) || !pins.empty();
        return textResult(compactJson(host.readDesign(withPins, pins)));
    }
    if (name == "design_status") {
        if (!c.offersDesignTools) return unavailable("No project is open, so there is nothing to judge.");
        if (auto r = missing()) return *r;
        return errorResult("design_status has no handler.");  // not reached: missingToolService names it
    }
    if (name == "job_status") {
        if (!c.offersDesignTools) return unavailable("This host runs no jobs.");
        if (auto r = missing()) return *r;
        return jobStatusTool(host, args);
    }
    static const std::set<std::string> kDesignWrites = {"submit_bom",   "submit_netlist", "revise_design",
                                                        "install_part", "bind_part",      "confirm_parts",
                                                        "submit_blocks", "edit_schematic", "resolve_erc",
                                                        "save_design"};
    if (kDesignWrites.count(name)) {
        if (!c.offersDirectDesign) return unavailable(kCannotWrite);
        if (auto r = missing()) return *r;
        if (name == "submit_blocks") return submitBlocksTool(host, args, budget, progress);
        if (name == "edit_schematic") return editSchematicTool(host, args);
        if (name == "resolve_erc") return afterWrite(host.resolveErc(args), okOrError);
        if (name == "save_design") return afterWrite(host.saveDesign(), okOrError);
        return errorResult(name + " has no handler.");  // the six steps: not reached, see missingToolService
    }
    if (isProjectTool(name) || name == "list_projects") {
        if (!c.offersProjects) return unavailable(kNoProjects);
        if (auto r = missing()) return *r;
        if (name == "list_projects") return okOrError(host.listProjects(stringField(args, "folder")));
        if (name == "open_project") {
            const std::string path = stringField(args, "path");
            if (path.empty()) return errorResult("`path` is required: the project's .prjxml, or its folder.");
            return okOrError(host.openProject(path));
        }
        if (name == "close_project") return okOrError(host.closeProject(stringField(args, "path")));
        const std::string folder = stringField(args, "folder"), projectName = stringField(args, "name");
        if (folder.empty() || projectName.empty())
            return errorResult("`folder` and `name` are both required: the folder the project's own folder goes "
                               "in, and the project's name.");
        return okOrError(host.newProject(folder, projectName));
    }
    if (name == "ask_velkano" || name == "run_command" || name == "list_commands") {
        if (!c.offersAgent) return unavailable(kNoAgent);
        if (auto r = missing()) return *r;
        if (name == "ask_velkano" && stringField(args, "task").empty())
            return errorResult("`task` is required and must not be empty.");
        if (name == "run_command" && stringField(args, "command").empty()) return errorResult("`command` is required.");
        if (name == "list_commands") {
            const std::vector<std::string> lines = host.listCommands();
            if (lines.empty()) return textResult("No commands are offered from this surface.");
            std::string text;
            for (const std::string& line : lines) text += line + "\n";
            return textResult(text);
        }
        return errorResult(name + " has no handler.");  // not reached, see missingToolService
    }
    if (name == "read_transcript" || name == "is_busy") {
        if (!c.offersTranscript) return unavailable(kNoAgent);
        if (auto r = missing()) return *r;
        if (name == "is_busy") return textResult(host.isBusy() ? "working" : "idle");
        return readTranscriptTool(host, args);
    }
    if (name == "stop") {
        if (!c.offersStop) return unavailable("This host cannot cancel a run.");
        if (auto r = missing()) return *r;
        if (host.jobs.isRunning()) host.stopLayout();
        host.stopAgent();
        return textResult("asked the agent to stop. An unapplied layout changes nothing.");
    }
    if (name == "confirm_all") {
        if (!c.offersConfirmAll) return unavailable("This host has nothing to confirm.");
        if (auto r = missing()) return *r;
        const std::vector<std::string> items = host.confirmAll();
        if (items.empty()) return textResult("Nothing was offered, so nothing was confirmed.");
        std::string text = "confirmed " + std::to_string(items.size()) + ":\n";
        for (const std::string& item : items) text += "  " + item + "\n";
        return textResult(text);
    }
    if (name == "attach") {
        if (!c.offersAttach) return unavailable("This host cannot take attachments.");
        if (auto r = missing()) return *r;
        return attachTool(host, args);
    }
    if (name == "new_session") {
        if (!c.offersNewSession) return unavailable("This host cannot start a session.");
        if (auto r = missing()) return *r;
        host.newSession();
        return textResult("a fresh conversation, same BOM.");
    }
    if (name == "update_schematic") {
        if (!c.offersSchematicUpdate) return unavailable("This host cannot draw a schematic.");
        if (auto r = missing()) return *r;
        return updateSchematicTool(host, budget, progress);
    }
    if (name == "build_blocks") {
        if (!c.offersBlockBuild) return unavailable("This host has no Blocks stage.");
        if (auto r = missing()) return *r;
        return buildBlocksTool(host, args, budget, progress);
    }
    if (name == "place_schematic") {
        if (!c.offersSchematicPlacement) return unavailable("This host cannot place a schematic.");
        if (auto r = missing()) return *r;
        return placeSchematicTool(host, args, budget, progress);
    }
    if (name == "update_pcb") {
        if (!c.offersPcbUpdate) return unavailable("This host cannot update a PCB.");
        if (auto r = missing()) return *r;
        return updatePcbTool(host);
    }
    if (name == "list_design_tools" || name == "call_tool") {
        if (!c.offersDesignTools) return unavailable("No project is open, so the design tools are not available.");
        if (auto r = missing()) return *r;
        if (name == "list_design_tools") return listDesignToolsTool(host, args);
        return callToolTool(host, args, progress);
    }
    return unavailable("There is no tool called \"" + name + "\".");
}

} // namespace

bool isProjectTool(const std::string& name) {
    return name == "open_project" || name == "close_project" || name == "new_project";
}

bool isLongDesignTool(const std::string& name) {
    static const std::set<std::string> kLong = {
        "propose_layout",   "optimize_layout",        "evaluate_layouts", "propose_placement",
        "propose_floorplans", "close_open_connections", "analyze_current",  "analyze_thermal",
        "run_simulation",   "research_layout",        "repeat_channel"};
    return kLong.count(name) != 0;
}

bool boolArgument(const json& arguments, const std::string& key, bool fallback) {
    if (!arguments.is_object()) return fallback;
    auto it = arguments.find(key);
    if (it == arguments.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

std::string firstSentence(const std::string& text) {
    std::string out = text;
    if (text.size() >= 2) {
        const std::size_t at = text.find(". ");
        if (at != std::string::npos) out = text.substr(0, at + 1);
    }
    if (out.size() > 160) out = out.substr(0, 157) + "...";
    return out;
}

std::string missingToolService(const std::string& name) {
    if (name == "design_status")
        return "design_status cannot run here: the design status check is not part of this build yet.";
    if (name == "ask_velkano" || name == "run_command")
        return name +
               " cannot run here: handing a request to Velkano and measuring what it changed is not part of this "
               "build yet.";
    static const std::set<std::string> kSteps = {"submit_bom", "submit_netlist", "revise_design",
                                                 "install_part", "bind_part", "confirm_parts"};
    if (kSteps.count(name))
        return name +
               " cannot run here: the reply to a design step (waiting for the library match and summarising the "
               "BOM) is not part of this build yet.";
    return {};
}

ToolResult dispatchTool(Host& host, const std::string& name, const json& arguments, std::int32_t waitBudgetMs,
                        const Progress& progress) {
    if (std::string notice = host.notice(); !notice.empty()) return errorResult(notice);

    // Admission. Exceptions here leave the dispatcher (a JSON-RPC error).
    const Capabilities c = host.capabilities();
    bool offered = false;
    for (const ToolDescriptor& tool : toolDescriptors(host))
        if (tool.name == name) offered = true;
    if (offered) {
        if (std::string status = host.approvalStatus(); !status.empty()) return errorResult(status);
        const bool acting = isActingCall(name, arguments) || isProjectTool(name);
        if (acting && host.isBusy()) return admissionBusy();
        if (host.jobs.isRunning() &&
            (acting || (name == "call_tool" && isLongDesignTool(stringField(arguments, "name")))))
            return admissionJob(host.jobs.status(""));
    }

    try {
        return route(host, c, name, arguments, waitBudgetMs, progress);
    } catch (const std::exception& e) {
        return errorResult(std::string("the tool failed: ") + e.what());
    } catch (...) {
        return errorResult("the tool failed for an unknown reason.");
    }
}

} // namespace DvMcp
