#pragma once
// The main program's MCP host: ties one client connection to the copilot
// panel and to the open documents and projects. Everything that touches the
// interface or a document is handed to the user-interface thread with a time
// limit; a step that the interface does not take in time is never run later.
//
// The host reaches the application through AppServices, a table of callbacks
// the program fills at start-up (the window-bound half lives in mcp/ui). A
// callback left empty means the service is not part of this build: the tools
// that need it answer that they are unavailable, naming what is missing.
#include "mcp/Host.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AI_Copilot_Panel;
class DocumentManager;

namespace DvMcp {

struct AppServices {
    // GUIManager::postToMainThread: runs the task on the interface thread,
    // one per frame, first in first out.
    std::function<void(std::function<void()>)> postToUiThread;

    // Interface thread only, inside posted tasks.
    std::function<DocumentManager*()> documents;
    std::function<void(const std::string& projectFile)> openProjectInBackground;
    std::function<void(const std::string& folder, const std::string& name)> createProject;
    std::function<void(const std::string& key)> closeProject;
    std::function<void(const std::string& key)> setCurrentProject;
    std::function<std::vector<std::uint32_t>(const std::string& key)> projectDocumentIndices;
    std::function<std::string()> lastProjectDir;
    std::function<bool()> libraryWorkspaceInFront;

    // The copilot panel.
    std::function<bool()> agentBusy;                          // any thread
    std::function<bool()> designGraphCurrent;                 // interface thread
    std::function<nlohmann::json()> designToolDescriptors;    // interface thread
    std::function<std::string(const std::string& tool, const nlohmann::json& args)> runDesignTool;  // caller's thread
    std::function<void()> noteLayoutRules;                    // caller's thread
    std::function<nlohmann::json()> takeLastCallExtras;       // the calling thread's extras
};

extern const char* const kNotAnsweringText;  // "Dravolent is not answering"

class PanelHost : public Host {
public:
    PanelHost(AI_Copilot_Panel* panel, std::string clientName, std::shared_ptr<std::atomic<bool>> stopFlag,
              AppServices services);
    ~PanelHost() override;

    Capabilities capabilities() override;
    std::string unavailableReason(const std::string& tool) override;
    std::string approvalStatus() override;
    void requestApproval(const std::string& clientName, const std::string& clientVersion) override;

    void askAgent(const std::string& task) override;
    bool waitUntilIdle(std::int32_t limitMs) override;
    bool isBusy() override;
    void stopAgent() override;
    std::vector<ChatMessage> readTranscript() override;
    std::vector<std::string> listCommands() override;

    std::string callDesignTool(const std::string& tool, const nlohmann::json& arguments) override;
    nlohmann::json takeLastCallExtras() override;
    nlohmann::json designToolDescriptors() override;

    nlohmann::json listProjects(const std::string& folder) override;
    nlohmann::json openProject(const std::string& path) override;
    nlohmann::json closeProject(const std::string& path) override;
    nlohmann::json newProject(const std::string& folder, const std::string& name) override;

    // Runs the task on the interface thread and waits at most limitMs (less
    // when the server stops). True when it ran to its end; false when it
    // never ran, and then it never will. The task's exception is rethrown here.
    bool runOnUiThread(const std::function<void()>& task, std::int32_t limitMs);

    // Runs work with this client's agent origin on the calling thread's
    // journal stack ("mcp." + the client label).
    void runAsJournalAction(const std::function<void()>& work);

    bool showBoardTab();
    void waitForDocuments(std::size_t wantedSchematics, bool boardInFront);
    // Opens the active project's sheets and first board unless one of them is
    // open; returns the files it asked to open (some may fail to load).
    std::vector<std::string> openProjectDocuments();
    void openProjectSheets();
    void waitForDesignGraph();

    const std::string& clientLabel() const { return clientLabel_; }
    bool stopping() const;

    // The label of a client name: letters, digits, '-', '.', '_' lower-cased,
    // other bytes '-', at most 40 bytes; "unknown" when empty.
    static std::string labelFor(const std::string& clientName);

private:
    AI_Copilot_Panel* panel_;
    std::string clientLabel_;
    std::shared_ptr<std::atomic<bool>> stopFlag_;
    AppServices services_;
};

// True when the document belongs to the active project (interface thread).
bool inActiveProject(const std::string& documentPath);

// Project paths and records (Linux: a path is absolute when it starts at the
// root).
std::string normalPathText(const std::string& path);
bool samePath(const std::string& a, const std::string& b);
std::string lowerExtension(const std::string& path);
// {"projects": [...], "note" when a limit ended the scan}, or null with error.
nlohmann::json findProjects(const std::string& folder, std::string& error);
// The normal text of the project file a path names, or empty with error.
std::string resolveProjectFile(const std::string& path, std::string& error);

} // namespace DvMcp
