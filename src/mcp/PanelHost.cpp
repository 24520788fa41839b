#include "mcp/PanelHost.hpp"

#include "documents/CommandJournal.hpp"
#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "mcp/Approval.hpp"
#include "mcp/JsonRpc.hpp"
#include "mcp/SlashCommands.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <system_error>
#include <thread>

namespace DvMcp {

using nlohmann::json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kNotAnsweringText = "Dravolent is not answering";

namespace {

constexpr std::int32_t kUiLimitMs = 60000;
constexpr std::int32_t kShortPollMs = 5000;
constexpr std::int32_t kOpeningLimitMs = 600000;

json notAnswering() { return {{"ok", false}, {"error", kNotAnsweringText}}; }
json refusal(const std::string& error) { return {{"ok", false}, {"error", error}}; }

bool isSchematic(const Document& doc) { return doc.documentType() == 1 && !doc.isSimulation(); }
bool isBoard(const Document& doc) { return doc.documentType() == 2; }

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

const std::set<std::string>& sheetTools() {
    static const std::set<std::string> names = {"view_sheet", "arrange_block", "get_block_layout", "score_layout"};
    return names;
}

// The groups of tools by the service they need, for unavailableReason.
const std::set<std::string>& agentTools() {
    static const std::set<std::string> names = {"read_transcript", "is_busy",    "stop",
                                                "confirm_all",     "attach",     "new_session"};
    return names;
}
const std::set<std::string>& stagedDesignTools() {
    static const std::set<std::string> names = {"read_design",   "submit_blocks", "edit_schematic",
                                                "resolve_erc",   "save_design",   "submit_bom",
                                                "submit_netlist", "revise_design", "bind_part",
                                                "install_part",  "confirm_parts"};
    return names;
}
const std::set<std::string>& stageTools() {
    static const std::set<std::string> names = {"update_schematic", "build_blocks", "place_schematic", "update_pcb"};
    return names;
}

} // namespace

// ---- construction ----

PanelHost::PanelHost(AI_Copilot_Panel* panel, std::string clientName, std::shared_ptr<std::atomic<bool>> stopFlag,
                     AppServices services)
    : panel_(panel),
      clientLabel_(clientName.empty() ? std::string("unknown") : std::move(clientName)),
      stopFlag_(std::move(stopFlag)),
      services_(std::move(services)) {}

PanelHost::~PanelHost() {
    // A job still running uses this host's members: let it finish first.
    jobs.join();
}

bool PanelHost::stopping() const { return stopFlag_ && stopFlag_->load(); }

Capabilities PanelHost::capabilities() { return Capabilities::all(); }

std::string PanelHost::unavailableReason(const std::string& tool) {
    if (agentTools().count(tool))
        return tool + " cannot run here: Velkano's conversation is not part of this build yet.";
    if (stagedDesignTools().count(tool))
        return tool + " cannot run here: the copilot panel's staged design (the plan an outside client reads and "
                      "writes) is not part of this build yet.";
    if (stageTools().count(tool))
        return tool + " cannot run here: the copilot panel's schematic and board stages are not part of this build "
                      "yet.";
    if (tool == "list_design_tools" || tool == "call_tool" || tool == "job_status") {
        if (!services_.designToolDescriptors || !services_.runDesignTool || !services_.postToUiThread)
            return tool + " cannot run here: the open project's design tools are not connected to the copilot "
                          "panel in this build.";
        return {};
    }
    if (tool == "list_projects" || tool == "open_project" || tool == "close_project" || tool == "new_project") {
        std::string missing;
        auto need = [&](bool present, const char* what) {
            if (!present) missing += std::string(missing.empty() ? "" : ", ") + what;
        };
        need(static_cast<bool>(services_.postToUiThread), "the interface thread's task queue");
        need(static_cast<bool>(services_.documents), "the open documents");
        need(static_cast<bool>(services_.projectDocumentIndices), "the documents of a project");
        if (tool == "open_project") {
            need(static_cast<bool>(services_.openProjectInBackground), "opening a project");
            need(static_cast<bool>(services_.setCurrentProject), "the remembered current project");
        } else if (tool == "close_project") {
            need(static_cast<bool>(services_.closeProject), "closing a project");
            need(static_cast<bool>(services_.setCurrentProject), "the remembered current project");
        } else if (tool == "new_project") {
            need(static_cast<bool>(services_.createProject), "creating a project");
        }
        if (!missing.empty()) return tool + " cannot run here: this build lacks " + missing + ".";
        return {};
    }
    if (tool == "list_commands" && !services_.postToUiThread)
        return "list_commands cannot run here: the interface thread's task queue is not connected.";
    return {};
}

// ---- approval ----

std::string PanelHost::labelFor(const std::string& clientName) {
    std::string label;
    for (const char c : clientName) {
        if (label.size() >= 40) break;
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80)
            label.push_back(static_cast<char>(std::tolower(u)));
        else if (c == '-' || c == '.' || c == '_')
            label.push_back(c);
        else
            label.push_back('-');
    }
    return label.empty() ? "unknown" : label;
}

std::string PanelHost::approvalStatus() { return Approval::instance().statusText(); }

void PanelHost::requestApproval(const std::string& clientName, const std::string& clientVersion) {
    clientLabel_ = labelFor(clientName);
    Approval::instance().request(clientLabel_, clientVersion);
}

// ---- the agent (its conversation is not part of this build) ----

void PanelHost::askAgent(const std::string&) {}
bool PanelHost::waitUntilIdle(std::int32_t limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max<std::int32_t>(limitMs, 0));
    while (isBusy()) {
        if (Clock::now() >= deadline || stopping()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return true;
}
bool PanelHost::isBusy() { return services_.agentBusy && services_.agentBusy(); }
void PanelHost::stopAgent() {}
std::vector<ChatMessage> PanelHost::readTranscript() { return {}; }

// ---- the interface thread ----

bool PanelHost::runOnUiThread(const std::function<void()>& task, std::int32_t limitMs) {
    if (!services_.postToUiThread) return false;
    auto claim = std::make_shared<std::atomic<int>>(0);  // 0 not started, 1 started, 2 given up
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    services_.postToUiThread([claim, done, task] {
        int expected = 0;
        if (!claim->compare_exchange_strong(expected, 1)) return;
        try {
            task();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    const auto start = Clock::now();
    for (;;) {
        if (finished.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
        if (Clock::now() - start >= std::chrono::milliseconds(limitMs) || stopping()) break;
    }
    if (finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        finished.get();
        return true;
    }
    int expected = 0;
    if (claim->compare_exchange_strong(expected, 2)) return false;
    finished.get();  // it started: wait for its end
    return true;
}

void PanelHost::runAsJournalAction(const std::function<void()>& work) {
    CommandJournal::ScopedOrigin origin(CommandJournal::agentOrigin("mcp." + clientLabel_));
    work();
}

bool inActiveProject(const std::string& documentPath) {
    const ProjectManager& projects = ProjectManager::instance();
    if (projects.projects.size() < 2) return true;
    const std::string owner = projects.projectOfFile(documentPath);
    if (owner.empty()) return true;
    return owner == projects.activeKey;
}

bool PanelHost::showBoardTab() {
    int activeStreak = 0;
    for (int poll = 0; poll < 200; ++poll) {
        if (stopping()) return false;
        bool found = false, wasActive = false;
        const bool ran = runOnUiThread(
            [&] {
                DocumentManager* docs = services_.documents ? services_.documents() : nullptr;
                if (!docs) return;
                for (std::size_t i = 0; i < docs->documents.size(); ++i) {
                    const auto& doc = docs->documents[i];
                    if (!doc || !isBoard(*doc) || !inActiveProject(doc->path)) continue;
                    found = true;
                    wasActive = docs->activeIndex == static_cast<int>(i);
                    if (!wasActive) {
                        docs->activeIndex = static_cast<int>(i);
                        docs->bringToFront = true;
                    }
                    return;
                }
            },
            kShortPollMs);
        if (!ran || !found) return false;
        if (poll == 0) {
            if (wasActive) return false;
        } else {
            activeStreak = wasActive ? activeStreak + 1 : 0;
            if (activeStreak >= 12) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return false;
}

void PanelHost::waitForDocuments(std::size_t wantedSchematics, bool boardInFront) {
    const auto start = Clock::now();
    for (;;) {
        if (Clock::now() - start >= std::chrono::seconds(60)) return;
        bool done = false;
        const bool ran = runOnUiThread(
            [&] {
                DocumentManager* docs = services_.documents ? services_.documents() : nullptr;
                if (!docs) return;
                std::size_t schematics = 0;
                for (const auto& doc : docs->documents)
                    if (doc && isSchematic(*doc)) ++schematics;
                const auto active = docs->activeDocument();
                done = schematics >= wantedSchematics && (!boardInFront || (active && isBoard(*active)));
                // Nothing left to open: a file that failed to load ends the wait too.
                if (!docs->loading && docs->openQueue.empty()) done = true;
            },
            kShortPollMs);
        if (!ran || done || stopping()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<std::string> PanelHost::openProjectDocuments() {
    std::size_t wanted = 0;
    bool queued = false, boardQueued = false;
    std::vector<std::string> files;
    auto open = [&files](DocumentManager& docs, const std::string& file) {
        docs.queueOpen(file);
        if (std::find(docs.openQueue.begin(), docs.openQueue.end(), file) != docs.openQueue.end())
            files.push_back(file);
    };
    runOnUiThread(
        [&] {
            DocumentManager* docs = services_.documents ? services_.documents() : nullptr;
            if (!docs) return;
            const ProjectManager& projects = ProjectManager::instance();
            std::size_t openSchematics = 0;
            bool projectSchematic = false, projectBoard = false;
            for (const auto& doc : docs->documents) {
                if (!doc) continue;
                if (isSchematic(*doc)) ++openSchematics;
                if (!inActiveProject(doc->path)) continue;
                if (isSchematic(*doc)) projectSchematic = true;
                if (isBoard(*doc)) projectBoard = true;
            }
            if (!projectSchematic) {
                for (const std::string& file : projects.activeSchematicFiles()) {
                    open(*docs, file);
                    ++wanted;
                    queued = true;
                }
                if (queued) wanted += openSchematics;
            }
            const auto& boards = projects.activePcbFiles();
            if (!projectBoard && !boards.empty()) {
                open(*docs, boards.front());
                queued = boardQueued = true;
            }
        },
        kUiLimitMs);
    if (queued) waitForDocuments(wanted, boardQueued);
    return files;
}

void PanelHost::openProjectSheets() {
    bool boardWasInFront = false;
    std::size_t count = 0, queuedCount = 0;
    runOnUiThread(
        [&] {
            DocumentManager* docs = services_.documents ? services_.documents() : nullptr;
            if (!docs) return;
            const auto active = docs->activeDocument();
            boardWasInFront = active && isBoard(*active);
            std::set<std::string> open;
            for (const auto& doc : docs->documents) {
                if (!doc || !isSchematic(*doc)) continue;
                open.insert(normalPathText(doc->path));
            }
            count = open.size();
            for (const std::string& file : ProjectManager::instance().activeSchematicFiles()) {
                const std::string normal = normalPathText(file);
                if (open.count(normal)) continue;
                docs->queueOpen(file);
                open.insert(normal);
                ++queuedCount;
                ++count;
            }
        },
        kUiLimitMs);
    if (queuedCount == 0) return;
    waitForDocuments(count, false);
    if (boardWasInFront) showBoardTab();
}

void PanelHost::waitForDesignGraph() {
    if (!services_.designGraphCurrent) return;  // no design graph to wait for
    const auto start = Clock::now();
    for (;;) {
        bool current = false;
        runOnUiThread([&] { current = services_.designGraphCurrent(); }, kUiLimitMs);
        if (current) return;
        if (Clock::now() - start >= std::chrono::seconds(120)) return;
        if (stopping()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

// ---- slash commands ----

std::vector<std::string> PanelHost::listCommands() {
    std::vector<std::string> lines;
    runOnUiThread(
        [&] {
            const bool workspace = services_.libraryWorkspaceInFront && services_.libraryWorkspaceInFront();
            lines = commandLines(workspace ? libraryWorkspaceCommands() : slashCommands());
        },
        kUiLimitMs);
    return lines;
}

// ---- design tools ----

json PanelHost::designToolDescriptors() {
    json descriptors = json::array();
    if (!services_.designToolDescriptors) return descriptors;
    runOnUiThread([&] { descriptors = services_.designToolDescriptors(); }, kUiLimitMs);
    return descriptors;
}

json PanelHost::takeLastCallExtras() {
    if (!services_.takeLastCallExtras) return nullptr;
    return services_.takeLastCallExtras();
}

std::string PanelHost::callDesignTool(const std::string& tool, const json& arguments) {
    const std::string notOffered =
        "\"" + tool + "\" is not one of the design tools this project offers. list_design_tools shows them.";
    if (!services_.runDesignTool || !services_.designToolDescriptors) return notOffered;
    waitForDesignGraph();
    openProjectDocuments();
    if (sheetTools().count(tool)) openProjectSheets();

    auto offered = [&] {
        bool found = false;
        runOnUiThread(
            [&] {
                const json descriptors = services_.designToolDescriptors();
                if (!descriptors.is_array()) return;
                for (const json& d : descriptors) {
                    if (!d.is_object()) continue;
                    auto name = d.find("name");
                    const std::string text = name != d.end() && name->is_string() ? name->get<std::string>() : "";
                    if (text == tool) found = true;
                }
            },
            kUiLimitMs);
        return found;
    };
    if (!offered()) {
        if (!showBoardTab() || !offered()) return notOffered;
    }

    std::string answer;
    runAsJournalAction([&] {
        answer = services_.runDesignTool(tool, arguments);
        if ((answer.rfind("No PCB is open", 0) == 0 || answer.rfind("No board is open", 0) == 0) && showBoardTab())
            answer = services_.runDesignTool(tool, arguments);
        if (tool == "set_layout_rules" && answer.find("Kept ") != std::string::npos &&
            answer.rfind("Nothing changed", 0) != 0 && services_.noteLayoutRules)
            services_.noteLayoutRules();
    });
    return answer;
}

// ---- projects ----

namespace {

bool isAbsolutePath(const std::string& path) { return !path.empty() && fs::path(path).is_absolute(); }

bool isProjectFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && lowerExtension(path.string()) == ".prjxml";
}

// The record of one project key; interface thread.
json projectRecord(const AppServices& services, const std::string& key) {
    const ProjectManager& projects = ProjectManager::instance();
    json schematics = json::array(), boards = json::array(), unsaved = json::array();
    if (const ProjectManager::Project* project = projects.findProject(key)) {
        for (const std::string& file : project->schematics) schematics.push_back(fileNameOf(file));
        for (const std::string& file : project->pcbs) boards.push_back(fileNameOf(file));
    }
    DocumentManager* docs = services.documents ? services.documents() : nullptr;
    if (docs && services.projectDocumentIndices) {
        for (const std::uint32_t index : services.projectDocumentIndices(key)) {
            if (index >= docs->documents.size()) continue;
            const auto& doc = docs->documents[index];
            if (doc && doc->modified) unsaved.push_back(fileNameOf(doc->path));
        }
    }
    return {{"name", fs::path(key).stem().string()},
            {"path", key},
            {"active", key == projects.activeKey},
            {"schematics", schematics},
            {"boards", boards},
            {"unsaved", unsaved}};
}

} // namespace

std::string normalPathText(const std::string& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::path(path), ec);
    if (ec || canonical.empty()) return fs::path(path).lexically_normal().string();
    return canonical.string();
}

bool samePath(const std::string& a, const std::string& b) {
    if (a.empty()) return false;
    return normalPathText(a) == normalPathText(b);
}

std::string lowerExtension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

json findProjects(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (!isAbsolutePath(folder) || !fs::is_directory(folder, ec)) {
        error = "`folder` must be an existing absolute folder: " + folder;
        return nullptr;
    }
    json found = json::array();
    bool stoppedEarly = false;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return {{"projects", found}};
    std::size_t examined = 0;
    for (const fs::recursive_directory_iterator end; it != end;) {
        if (examined >= 20000 || found.size() >= 50) {
            stoppedEarly = true;
            break;
        }
        ++examined;
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        if (entry.is_directory(typeError)) {
            const std::string name = entry.path().filename().string();
            if (it.depth() >= 2 || (!name.empty() && name[0] == '.') || name == "node_modules")
                it.disable_recursion_pending();
        } else if (isProjectFile(entry.path())) {
            found.push_back(entry.path().string());
        }
        it.increment(ec);
        if (ec) break;
    }
    json result = {{"projects", found}};
    if (stoppedEarly) result["note"] = "Stopped early; name a folder nearer the project to see the rest.";
    return result;
}

std::string resolveProjectFile(const std::string& path, std::string& error) {
    if (!isAbsolutePath(path)) {
        error = "`path` must be absolute: " + path;
        return {};
    }
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        if (lowerExtension(path) == ".prjxml") return normalPathText(path);
        error = path +
                " is not a Dravolent project: a project is a .prjxml file. To bring in a KiCad or Altium design, ask "
                "the person to import it from the File menu.";
        return {};
    }
    if (fs::is_directory(path, ec)) {
        std::vector<std::string> files;
        for (fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (isProjectFile(it->path())) files.push_back(it->path().string());
        }
        if (files.size() == 1) return normalPathText(files.front());
        if (files.empty()) {
            error = "No Dravolent project (.prjxml) directly in " + path +
                    ". list_projects with `folder` looks deeper; new_project makes one.";
            return {};
        }
        error = path + " holds " + std::to_string(files.size()) + " projects; name one:";
        for (const std::string& file : files) error += "\n  " + file;
        return {};
    }
    error = "Nothing at " + path + ".";
    return {};
}

json PanelHost::listProjects(const std::string& folder) {
    std::string active, lastFolder;
    json open = json::array();
    const bool ran = runOnUiThread(
        [&] {
            const ProjectManager& projects = ProjectManager::instance();
            active = projects.activeKey;
            for (const std::string& key : projects.openOrder) open.push_back(projectRecord(services_, key));
            if (services_.lastProjectDir) lastFolder = services_.lastProjectDir();
        },
        kUiLimitMs);
    if (!ran) return notAnswering();
    json answer = {{"ok", true}, {"active", active}, {"open", open}};
    if (!lastFolder.empty()) answer["last_folder"] = lastFolder;
    if (!folder.empty()) {
        std::string error;
        json found = findProjects(folder, error);
        if (found.is_null()) return refusal(error);
        answer["found"] = std::move(found);
    }
    return answer;
}

json PanelHost::openProject(const std::string& path) {
    std::string error;
    const std::string file = resolveProjectFile(path, error);
    if (file.empty()) return refusal(error);

    bool alreadyOpen = false;
    if (!runOnUiThread(
            [&] {
                ProjectManager& projects = ProjectManager::instance();
                for (const std::string& key : projects.openOrder) {
                    if (!samePath(key, file)) continue;
                    alreadyOpen = true;
                    projects.setActiveProject(key);
                    services_.setCurrentProject(key);
                    return;
                }
                services_.openProjectInBackground(file);
            },
            kUiLimitMs))
        return notAnswering();

    // Queued behind the opening job, so it sees the opening's outcome.
    std::string active;
    if (!runOnUiThread([&] { active = ProjectManager::instance().activeKey; }, kOpeningLimitMs)) return notAnswering();
    if (!samePath(active, file))
        return refusal("Dravolent could not open " + file + " (its log says why). The project in use is still " +
                       (active.empty() ? std::string("none") : active) + ".");

    const std::vector<std::string> requested = openProjectDocuments();
    showBoardTab();
    json answer = {{"ok", true}, {"already_open", alreadyOpen}};
    json record;
    json warnings = json::array(), notOpen = json::array();
    if (runOnUiThread(
            [&] {
                const ProjectManager& projects = ProjectManager::instance();
                record = projectRecord(services_, projects.activeKey);
                if (const ProjectManager::Project* project = projects.activeProject())
                    for (const std::string& warning : project->loadWarnings) warnings.push_back(warning);
                // A sheet or board that failed to load is not open: it leaves the lists.
                DocumentManager* docs = services_.documents ? services_.documents() : nullptr;
                for (const std::string& file : requested) {
                    if (!docs || docs->indexOfPath(file) >= 0) continue;
                    const std::string name = fileNameOf(file);
                    std::error_code ec;
                    warnings.push_back(name + (fs::exists(file, ec) ? " failed to load" : " is missing") +
                                       " and is not open (" + file + ").");
                    notOpen.push_back(file);
                    for (const char* list : {"schematics", "boards"}) {
                        json& names = record[list];
                        auto it = std::find(names.begin(), names.end(), json(name));
                        if (it != names.end()) {
                            names.erase(it);
                            break;
                        }
                    }
                }
            },
            kUiLimitMs))
        answer["project"] = record;
    if (!warnings.empty()) answer["warnings"] = warnings;
    if (!notOpen.empty()) answer["not_open"] = notOpen;
    return answer;
}

json PanelHost::closeProject(const std::string& path) {
    json answer = notAnswering();
    runOnUiThread(
        [&] {
            ProjectManager& projects = ProjectManager::instance();
            std::string target;
            if (!path.empty()) {
                for (const std::string& key : projects.openOrder)
                    if (samePath(key, path)) target = key;
                if (target.empty()) {
                    answer = refusal(path + " is not open; list_projects shows the open ones.");
                    return;
                }
            } else {
                target = projects.activeKey;
                if (target.empty()) {
                    answer = refusal("No project is open.");
                    return;
                }
            }
            const json record = projectRecord(services_, target);
            if (!record["unsaved"].empty()) {
                answer = refusal("Not closed: " + fs::path(target).stem().string() + " has unsaved changes in " +
                                 compactJson(record["unsaved"]) +
                                 ". save_design writes them; or leave the closing to the person, who can choose to "
                                 "discard them.");
                return;
            }
            const bool wasActive = target == projects.activeKey;
            services_.closeProject(target);
            const std::string now = ProjectManager::instance().activeKey;
            if (wasActive && !now.empty()) services_.setCurrentProject(now);
            answer = {{"ok", true}, {"closed", target}, {"active", now}};
            if (now.empty()) answer["note"] = "No project is open now: open_project or new_project to go on.";
        },
        kUiLimitMs);
    return answer;
}

json PanelHost::newProject(const std::string& folder, const std::string& name) {
    bool nameOk = !name.empty() && name.size() <= 64 && name.front() != ' ' && name.back() != ' ';
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(u < 0x80 && (std::isalnum(u) || c == ' ' || c == '-' || c == '_'))) nameOk = false;
    }
    if (!nameOk)
        return refusal(
            "`name` must be 1 to 64 letters, digits, spaces, - or _, not starting or ending with a space: \"" + name +
            "\"");
    std::error_code ec;
    if (!isAbsolutePath(folder) || !fs::is_directory(folder, ec))
        return refusal("`folder` must be an existing absolute folder: " + folder);
    const std::string projectFolder = (fs::path(folder) / name).string();
    const std::string projectFile = (fs::path(projectFolder) / (name + ".prjxml")).string();
    if (fs::exists(projectFolder, ec)) {
        std::string ignored;
        if (!resolveProjectFile(projectFolder, ignored).empty() || fs::exists(projectFile, ec))
            return refusal(projectFolder + " already holds a project. open_project opens it; or choose another name.");
    }
    if (!runOnUiThread([&] { services_.createProject(projectFolder, name); }, kUiLimitMs)) return notAnswering();
    std::string active;
    if (!runOnUiThread([&] { active = ProjectManager::instance().activeKey; }, kOpeningLimitMs)) return notAnswering();
    if (fs::exists(projectFile, ec) && samePath(active, projectFile)) {
        json answer = {{"ok", true},
                       {"next", "The project is empty and active: submit_bom, then submit_netlist and submit_blocks, "
                                "draw it."}};
        json record;
        if (runOnUiThread([&] { record = projectRecord(services_, ProjectManager::instance().activeKey); },
                          kUiLimitMs))
            answer["project"] = record;
        return answer;
    }
    return refusal("Dravolent could not create " + projectFile + " (its log says why).");
}

} // namespace DvMcp
