#pragma once
// The one seam between the MCP protocol side (methods, tool catalogue,
// dispatcher, jobs, reply shaping) and whatever talks to the agent and the
// design. One host per client connection; it owns the connection's jobs.
//
// Operations answer through their results, never by raising errors: texts,
// lists of refusal texts, or JSON objects with "ok" false and an "error"
// text. They may be called from the connection thread and from the job
// runner thread of the same connection at once, never from the interface
// thread.
#include "AI/ChatMessage.hpp"
#include "mcp/Jobs.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace DvMcp {

// Which groups of top-level tools a host offers.
struct Capabilities {
    bool offersAgent = false;               // ask_velkano, run_command, list_commands
    bool offersDesignTools = false;         // list_design_tools, job_status, call_tool
    bool offersTranscript = false;          // read_transcript, is_busy
    bool offersStop = false;                // stop
    bool offersConfirmAll = false;          // confirm_all
    bool offersAttach = false;              // attach
    bool offersNewSession = false;          // new_session
    bool offersSchematicUpdate = false;     // update_schematic
    bool offersBlockBuild = false;          // build_blocks
    bool offersSchematicPlacement = false;  // place_schematic
    bool offersPcbUpdate = false;           // update_pcb
    bool offersDirectDesign = false;        // read_design, read_guide, design_status, design steps
    bool offersProjects = false;            // list/open/new/close_project

    static Capabilities all();
    static Capabilities none() { return {}; }
};

class Host {
public:
    Host() = default;
    virtual ~Host();  // the jobs member waits for its runner thread
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    virtual Capabilities capabilities() = 0;

    // Why this host offers no tools at all; empty when it offers them. A
    // host with a notice lists no tools, answers every tool call with the
    // notice as a failed result, and its initialize instructions start
    // with "NOT AVAILABLE: " and the notice.
    virtual std::string notice() { return {}; }

    // Why one offered tool cannot run here although its group is offered:
    // the service behind it is not part of this build. Empty when it can.
    virtual std::string unavailableReason(const std::string& tool) {
        (void)tool;
        return {};
    }

    // Empty: the client may use the design; otherwise the refusal text.
    virtual std::string approvalStatus() { return {}; }
    virtual void requestApproval(const std::string& clientName, const std::string& clientVersion) {
        (void)clientName;
        (void)clientVersion;
    }

    virtual void askAgent(const std::string& task) = 0;
    virtual bool waitUntilIdle(std::int32_t limitMs) = 0;
    virtual bool isBusy() = 0;
    virtual void stopAgent() = 0;
    virtual std::vector<ChatMessage> readTranscript() = 0;
    virtual std::vector<std::string> listCommands() { return {}; }
    virtual std::string callDesignTool(const std::string& tool, const nlohmann::json& arguments) = 0;
    virtual nlohmann::json takeLastCallExtras();
    virtual void stopLayout() {}
    virtual nlohmann::json designToolDescriptors();
    virtual std::vector<std::string> attachFiles(const std::vector<std::string>& paths) {
        (void)paths;
        return {};
    }
    virtual std::vector<std::string> confirmAll() { return {}; }
    virtual void newSession() {}
    virtual bool schematicUpdateReady() { return false; }
    virtual std::string schematicUpdateBlocker() { return {}; }
    virtual void applySchematicUpdate() {}
    virtual void groupPartsIntoBlocks() {}
    virtual void planSheetsAndBuild() {}
    virtual std::string blocksStatus() { return {}; }
    virtual std::int32_t placeSchematic() { return 0; }
    virtual nlohmann::json schematicPlacementReview();
    virtual nlohmann::json updatePcb();
    virtual nlohmann::json readDesign(bool withPins, const std::vector<std::string>& parts);
    virtual nlohmann::json submitBom(const nlohmann::json& arguments);
    virtual nlohmann::json submitNetlist(const nlohmann::json& arguments);
    virtual nlohmann::json reviseDesign(const nlohmann::json& arguments);
    virtual nlohmann::json bindPart(const nlohmann::json& arguments);
    virtual nlohmann::json installPart(const nlohmann::json& arguments);
    virtual nlohmann::json confirmParts(const std::vector<std::string>& ids);
    virtual nlohmann::json submitBlocks(const nlohmann::json& arguments);
    virtual nlohmann::json buildSubmittedBlocks();
    virtual nlohmann::json editSchematic(const nlohmann::json& arguments);
    virtual nlohmann::json saveDesign();
    virtual nlohmann::json resolveErc(const nlohmann::json& arguments);
    virtual nlohmann::json listProjects(const std::string& folder);
    virtual nlohmann::json openProject(const std::string& path);
    virtual nlohmann::json closeProject(const std::string& path);
    virtual nlohmann::json newProject(const std::string& folder, const std::string& name);

    // The connection's job registry.
    Jobs jobs;
};

// {"ok": false, "error": "This host cannot write the design."}
nlohmann::json cannotWriteReply();
// {"ok": false, "error": "This host has no projects to open."}
nlohmann::json noProjectsReply();

} // namespace DvMcp
