// The main program's MCP server: each client connection gets a PanelHost
// bound to the copilot panel, the interface thread's task queue, the open
// documents and the projects.
#include "mcp/McpListener.hpp"

#include "AI/OpenBoardProbe.hpp"
#include "AI/tools/ToolCatalogue.hpp"
#include "AI/tools/ToolExecutor.hpp"
#include "account/UserConfig.hpp"
#include "app/ui/GUIManager.hpp"
#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectOpening.hpp"
#include "mcp/PanelHost.hpp"
#include "pcb/PcbDocument.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

namespace DvMcp {

namespace {

namespace fs = std::filesystem;

void rememberCurrentProject(const std::string& key) { GUIManager::instance().setOpenProjectPath(key); }

// The editor positions of the documents whose files the project lists.
std::vector<std::uint32_t> projectDocumentIndices(const std::string& key) {
    std::vector<std::uint32_t> indices;
    const ProjectManager::Project* project = ProjectManager::instance().findProject(key);
    if (!project) return indices;
    std::set<std::string> files;
    for (const auto* list : {&project->schematics, &project->pcbs, &project->simulations}) {
        for (const std::string& file : *list) {
            fs::path p(file);
            if (p.is_relative() && !project->folder.empty()) p = fs::path(project->folder) / p;
            files.insert(normalPathText(p.string()));
        }
    }
    const DocumentManager& docs = GUIManager::instance().documents();
    for (std::size_t i = 0; i < docs.documents.size(); ++i) {
        const auto& doc = docs.documents[i];
        if (doc && !doc->path.empty() && files.count(normalPathText(doc->path)))
            indices.push_back(static_cast<std::uint32_t>(i));
    }
    return indices;
}

void openProjectInBackground(const std::string& file) {
    GUIManager::instance().queueBackgroundJob(ProjectOpening::openProjectTitle(file), [file] {
        ProjectOpening::openProject(file, rememberCurrentProject);
    });
}

void createProject(const std::string& folder, const std::string& name) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const ProjectOpening::NewProject made = ProjectOpening::createNewProject(folder, name);
    if (made.created) openProjectInBackground(made.projectFile);
}

// The host refuses to close a project with unsaved changes before it gets
// here, so every document of the project can close at once.
void closeProject(const std::string& key) {
    GUIManager& gui = GUIManager::instance();
    const std::vector<std::uint32_t> indices = projectDocumentIndices(key);
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) gui.documents().closeTab(static_cast<int>(*it));
    ProjectManager::instance().closeProject(key);
    if (gui.openProjectPath() == key) gui.setOpenProjectPath(ProjectManager::instance().activeKey);
}

// The board of the active project open in the program: the tab in front when
// it is one, else the first such tab. Interface thread.
std::shared_ptr<PcbDocument> activeProjectBoard() {
    const DocumentManager& docs = GUIManager::instance().documents();
    auto board = [](const std::shared_ptr<Document>& doc) -> std::shared_ptr<PcbDocument> {
        if (!doc || doc->documentType() != 2 || !inActiveProject(doc->path)) return nullptr;
        return std::dynamic_pointer_cast<PcbDocument>(doc);
    };
    if (auto front = board(docs.activeDocument())) return front;
    for (const auto& doc : docs.documents)
        if (auto found = board(doc)) return found;
    return nullptr;
}

// The bindings of one design tool call: the open board's probe when a board of
// the active project is open, read on the interface thread for as long as
// that board stays open. Without one the tools that need a board say that no
// PCB is open.
AIAgent::AppBindings designToolBindings() {
    AIAgent::AppBindings bindings;
    MainThreadTasks& tasks = GUIManager::instance().tasks();
    const std::optional<std::weak_ptr<PcbDocument>> board =
        tasks.callOnUiThread([]() -> std::weak_ptr<PcbDocument> { return activeProjectBoard(); });
    if (!board || board->expired()) return bindings;
    bindings.boardProbe = AIAgent::makeOpenBoardProbe([weak = *board](const AIAgent::BoardStep& step) {
        return GUIManager::instance().tasks().callOnUiThread([&] {
            const std::shared_ptr<PcbDocument> open = weak.lock();
            if (open) step(*open);
            return open != nullptr;
        }).value_or(false);
    });
    return bindings;
}

AppServices applicationServices() {
    AppServices s;
    s.postToUiThread = [](std::function<void()> task) { GUIManager::instance().postToMainThread(std::move(task)); };
    s.documents = []() -> DocumentManager* { return &GUIManager::instance().documents(); };
    s.lastProjectDir = [] { return UserConfig::instance().lastProjectDir; };
    s.setCurrentProject = rememberCurrentProject;
    s.projectDocumentIndices = projectDocumentIndices;
    s.openProjectInBackground = openProjectInBackground;
    s.createProject = createProject;
    s.closeProject = closeProject;

    // The copilot panel builds no agent bindings for the open design yet, so
    // the design tools offered are those that need no binding; the catalogue
    // and the executor decide which those are. A call still reaches the open
    // board, so that a calculator asked about a board layer reads that board.
    s.designToolDescriptors = [] {
        return AIAgent::toolDescriptorsJson(AIAgent::toolCatalogue(AIAgent::AppBindings{}));
    };
    s.runDesignTool = [](const std::string& tool, const nlohmann::json& args) {
        return AIAgent::executeTool(designToolBindings(), tool, args);
    };
    // The Library Workspace, the agent's busy state, the design graph and the
    // per-thread extras of the board tools are not offered by this build:
    // their callbacks stay empty and the tools that need them say so.
    return s;
}

} // namespace

Listener* createListener(AI_Copilot_Panel* panel) {
    return new Server([panel](std::shared_ptr<std::atomic<bool>> stopping) -> std::unique_ptr<Host> {
        return std::make_unique<PanelHost>(panel, "unknown", std::move(stopping), applicationServices());
    });
}

} // namespace DvMcp
