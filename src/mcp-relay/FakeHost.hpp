#pragma once
// A host for the MCP server with no design and no agent behind it: every
// operation answers from presets, counts its calls and records what it was
// given. The relay program serves with it when it answers alone, prints its
// tool list with it, and tests drive the server with it.
//
// Presets are set before serving and results read after; only the design
// tool log and the hold flag are shared with a job thread while serving.
#include "mcp/Host.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace DvMcp {

class FakeHost : public Host {
public:
    FakeHost();
    ~FakeHost() override;

    // ---- presets, counters and records ----
    Capabilities capabilitySet;  // a new host offers the first seven groups
    std::vector<std::string> askedTasks;
    std::vector<std::string> attachedPaths;
    std::vector<std::string> toolCalls;  // "<name> <compact JSON arguments>"
    std::int32_t stopAgentCalls = 0;
    std::int32_t newSessionCalls = 0;
    std::int32_t applyUpdateCalls = 0;
    std::int32_t groupCalls = 0;
    std::int32_t planBuildCalls = 0;
    std::int32_t placeCalls = 0;
    std::int32_t updatePcbCalls = 0;
    std::string defaultToolResult = "(fake tool result)";
    std::vector<std::string> confirmations;
    bool updateReady = false;
    bool updateSaved = true;
    std::int64_t busyMs = 0;  // how long the fake agent works after each askAgent
    std::string noticeText;   // why no tools are offered (the stand-alone run sets it)
    std::string clientName;
    std::string clientVersion;
    std::string approvalText;
    std::map<std::string, std::string> toolResults;  // canned design tool answers
    nlohmann::json lastCallExtras = nullptr;
    std::atomic<bool> holdToolCalls{false};          // callDesignTool waits while set
    std::int32_t stopLayoutCalls = 0;
    std::mutex toolCallsMutex;
    std::vector<std::string> stagedFiles;
    nlohmann::json pcbUpdateExtra = nlohmann::json::object();
    nlohmann::json designAnswer = nlohmann::json::object();
    nlohmann::json designAfterAsk = nullptr;
    nlohmann::json writeAck = {{"ok", true}};
    std::vector<std::string> designWrites;
    nlohmann::json lastWriteArgs = nullptr;
    std::int32_t buildBlocksCalls = 0;
    std::vector<std::string> readDesignParts;
    std::vector<std::string> openProjects;
    std::string activeProject;
    std::set<std::string> unsavedProjects;
    std::vector<std::string> projectCalls;
    std::vector<ChatMessage> transcript;
    std::chrono::steady_clock::time_point busyUntil{};

    // A copy of the design tool log, taken under its lock.
    std::vector<std::string> toolCallLog();

    // ---- the host interface ----
    Capabilities capabilities() override;
    std::string notice() override;
    std::string approvalStatus() override;
    void requestApproval(const std::string& name, const std::string& version) override;
    void askAgent(const std::string& task) override;
    bool waitUntilIdle(std::int32_t limitMs) override;
    bool isBusy() override;
    void stopAgent() override;
    std::vector<ChatMessage> readTranscript() override;
    std::vector<std::string> listCommands() override;
    std::string callDesignTool(const std::string& tool, const nlohmann::json& arguments) override;
    nlohmann::json takeLastCallExtras() override;
    void stopLayout() override;
    nlohmann::json designToolDescriptors() override;
    std::vector<std::string> attachFiles(const std::vector<std::string>& paths) override;
    std::vector<std::string> confirmAll() override;
    void newSession() override;
    bool schematicUpdateReady() override;
    std::string schematicUpdateBlocker() override;
    void applySchematicUpdate() override;
    void groupPartsIntoBlocks() override;
    void planSheetsAndBuild() override;
    std::string blocksStatus() override;
    std::int32_t placeSchematic() override;
    nlohmann::json schematicPlacementReview() override;
    nlohmann::json updatePcb() override;
    nlohmann::json readDesign(bool withPins, const std::vector<std::string>& parts) override;
    nlohmann::json submitBom(const nlohmann::json& arguments) override;
    nlohmann::json submitNetlist(const nlohmann::json& arguments) override;
    nlohmann::json reviseDesign(const nlohmann::json& arguments) override;
    nlohmann::json bindPart(const nlohmann::json& arguments) override;
    nlohmann::json installPart(const nlohmann::json& arguments) override;
    nlohmann::json confirmParts(const std::vector<std::string>& ids) override;
    nlohmann::json submitBlocks(const nlohmann::json& arguments) override;
    nlohmann::json buildSubmittedBlocks() override;
    nlohmann::json editSchematic(const nlohmann::json& arguments) override;
    nlohmann::json saveDesign() override;
    nlohmann::json resolveErc(const nlohmann::json& arguments) override;
    nlohmann::json listProjects(const std::string& folder) override;
    nlohmann::json openProject(const std::string& path) override;
    nlohmann::json closeProject(const std::string& path) override;
    nlohmann::json newProject(const std::string& folder, const std::string& name) override;

private:
    nlohmann::json designWrite(const char* name, const nlohmann::json& arguments);
};

// The ten slash-command lines the fake agent offers.
const std::vector<std::string>& fakeCommandLines();

} // namespace DvMcp
