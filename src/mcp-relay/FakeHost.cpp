#include "mcp-relay/FakeHost.hpp"

#include "mcp/JsonRpc.hpp"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace DvMcp {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

const std::vector<std::string>& fakeCommandLines() {
    static const std::vector<std::string> lines = {
        "/layout [place,route | fresh reseed | fix | apply | discard | check] \xE2\x80\x94 lay the PCB out",
        "/board <describe the board> \xE2\x80\x94 set the board's shape",
        "/fix <REF> <what is wrong> \xE2\x80\x94 repair one part",
        "/missing \xE2\x80\x94 parts with no library symbol",
        "/bom \xE2\x80\x94 the planned BOM and what is unresolved",
        "/nets \xE2\x80\x94 every net and its pins",
        "/findings \xE2\x80\x94 what the checks found (no model call)",
        "/review \xE2\x80\x94 review the open board",
        "/topology \xE2\x80\x94 one board or a stack, measured",
        "/erc review \xE2\x80\x94 sort real faults from intended ones",
    };
    return lines;
}

FakeHost::FakeHost() {
    capabilitySet.offersAgent = capabilitySet.offersDesignTools = capabilitySet.offersTranscript = true;
    capabilitySet.offersStop = capabilitySet.offersConfirmAll = capabilitySet.offersAttach = true;
    capabilitySet.offersNewSession = true;
}

FakeHost::~FakeHost() {
    // A job still running uses this host's fields: let it finish first.
    holdToolCalls = false;
    jobs.join();
}

std::vector<std::string> FakeHost::toolCallLog() {
    std::lock_guard<std::mutex> guard(toolCallsMutex);
    return toolCalls;
}

Capabilities FakeHost::capabilities() { return capabilitySet; }
std::string FakeHost::notice() { return noticeText; }
std::string FakeHost::approvalStatus() { return approvalText; }

void FakeHost::requestApproval(const std::string& name, const std::string& version) {
    clientName = name;
    clientVersion = version;
}

void FakeHost::askAgent(const std::string& task) {
    askedTasks.push_back(task);
    transcript.push_back({"user", task, 0});
    busyUntil = Clock::now() + std::chrono::milliseconds(busyMs);
    transcript.push_back({"assistant", "fake answer to: " + task, 0});
    if (!designAfterAsk.is_null()) designAnswer = designAfterAsk;
}

bool FakeHost::waitUntilIdle(std::int32_t limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    while (Clock::now() < busyUntil) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool FakeHost::isBusy() { return Clock::now() < busyUntil; }

void FakeHost::stopAgent() {
    ++stopAgentCalls;
    busyUntil = {};
}

std::vector<ChatMessage> FakeHost::readTranscript() { return transcript; }
std::vector<std::string> FakeHost::listCommands() { return fakeCommandLines(); }

std::string FakeHost::callDesignTool(const std::string& tool, const json& arguments) {
    {
        std::lock_guard<std::mutex> guard(toolCallsMutex);
        toolCalls.push_back(tool + " " + compactJson(arguments));
    }
    if (tool == "__throw") throw std::runtime_error("the fake was asked to fail");
    while (holdToolCalls.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto it = toolResults.find(tool);
    return it != toolResults.end() ? it->second : defaultToolResult;
}

json FakeHost::takeLastCallExtras() { return std::exchange(lastCallExtras, nullptr); }

void FakeHost::stopLayout() {
    ++stopLayoutCalls;
    holdToolCalls.exchange(false);
}

json FakeHost::designToolDescriptors() {
    return json::array({{{"name", "score_board"},
                         {"description", "(fake) the numbers the board is judged by"},
                         {"parameters", {{"type", "object"}}}}});
}

std::vector<std::string> FakeHost::attachFiles(const std::vector<std::string>& paths) {
    attachedPaths.insert(attachedPaths.end(), paths.begin(), paths.end());
    return stagedFiles;
}

std::vector<std::string> FakeHost::confirmAll() { return confirmations; }

void FakeHost::newSession() {
    ++newSessionCalls;
    transcript.clear();
}

bool FakeHost::schematicUpdateReady() { return updateReady; }
std::string FakeHost::schematicUpdateBlocker() { return "nothing is waiting to be drawn"; }
void FakeHost::applySchematicUpdate() { ++applyUpdateCalls; }
void FakeHost::groupPartsIntoBlocks() { ++groupCalls; }
void FakeHost::planSheetsAndBuild() { ++planBuildCalls; }
std::string FakeHost::blocksStatus() { return "(fake) 3 blocks"; }

std::int32_t FakeHost::placeSchematic() {
    ++placeCalls;
    return 7;
}

json FakeHost::schematicPlacementReview() { return {{"ready", 7}, {"waiting", 0}}; }

json FakeHost::updatePcb() {
    ++updatePcbCalls;
    json answer = {{"saved", updateSaved}};
    answer.update(pcbUpdateExtra);  // raises when the extra is not an object
    return answer;
}

json FakeHost::readDesign(bool, const std::vector<std::string>& parts) {
    readDesignParts = parts;
    return designAnswer;
}

json FakeHost::designWrite(const char* name, const json& arguments) {
    designWrites.emplace_back(name);
    lastWriteArgs = arguments;
    return writeAck;
}

json FakeHost::submitBom(const json& a) { return designWrite("submit_bom", a); }
json FakeHost::submitNetlist(const json& a) { return designWrite("submit_netlist", a); }
json FakeHost::reviseDesign(const json& a) { return designWrite("revise_design", a); }
json FakeHost::bindPart(const json& a) { return designWrite("bind_part", a); }
json FakeHost::installPart(const json& a) { return designWrite("install_part", a); }
json FakeHost::confirmParts(const std::vector<std::string>& ids) { return designWrite("confirm_parts", json(ids)); }
json FakeHost::submitBlocks(const json& a) { return designWrite("submit_blocks", a); }

json FakeHost::buildSubmittedBlocks() {
    ++buildBlocksCalls;
    return {{"ok", true}};
}

json FakeHost::editSchematic(const json& a) { return designWrite("edit_schematic", a); }
json FakeHost::saveDesign() { return designWrite("save_design", nullptr); }
json FakeHost::resolveErc(const json& a) { return designWrite("resolve_erc", a); }

json FakeHost::listProjects(const std::string& folder) {
    projectCalls.push_back("list " + folder);
    json open = json::array();
    for (const std::string& p : openProjects) open.push_back({{"path", p}, {"active", p == activeProject}});
    return {{"ok", true}, {"active", activeProject}, {"open", open}};
}

json FakeHost::openProject(const std::string& path) {
    projectCalls.push_back("open " + path);
    static const std::string kExt = ".prjxml";
    if (path.size() < 7 || path.compare(path.size() - kExt.size(), kExt.size(), kExt) != 0)
        return {{"ok", false}, {"error", path + " is not a Dravolent project."}};
    if (std::find(openProjects.begin(), openProjects.end(), path) == openProjects.end()) openProjects.push_back(path);
    activeProject = path;
    return {{"ok", true}, {"project", {{"path", path}}}};
}

json FakeHost::closeProject(const std::string& path) {
    projectCalls.push_back("close " + path);
    const std::string target = path.empty() ? activeProject : path;
    auto it = std::find(openProjects.begin(), openProjects.end(), target);
    if (target.empty() || it == openProjects.end()) return {{"ok", false}, {"error", "not open"}};
    if (unsavedProjects.count(target)) return {{"ok", false}, {"error", "Not closed: unsaved changes"}};
    openProjects.erase(it);
    if (activeProject == target) activeProject = openProjects.empty() ? std::string() : openProjects.back();
    return {{"ok", true}, {"closed", target}, {"active", activeProject}};
}

json FakeHost::newProject(const std::string& folder, const std::string& name) {
    projectCalls.push_back("new " + folder + " " + name);
    return openProject(folder + "/" + name + "/" + name + ".prjxml");
}

} // namespace DvMcp
