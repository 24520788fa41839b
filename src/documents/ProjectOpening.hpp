#pragma once
// The road by which a project or a design file becomes open: the bodies of
// the open-project and open-file jobs (the shell queues them on its
// interface-thread task queue and runs them a frame later), writing a new
// project on disk, forgetting the current project, and keeping the user
// configuration's list of open projects in step from one run to the next.
// Interface thread only. File-system errors end in messages, never in an
// exception reaching the caller.
#include <functional>
#include <string>
#include <vector>

class DocumentManager;
class UserConfig;

namespace ProjectOpening {

// Stores the current project path (the shell's own, guarded by its lock).
using SetCurrentProject = std::function<void(const std::string& path)>;

// Titles of the waiting overlay: "Opening Project: " / "Opening File: " and
// the file name.
std::string openProjectTitle(const std::string& path);
std::string openFileTitle(const std::string& path);

// The open-project job. A missing path posts "Project path not found: " and
// the full path; anything but an existing regular ".prjxml" file (letter
// case exact) is ignored silently; otherwise the current project becomes the
// path and the project loads ("Opened Project: " or "Failed to open
// project: " with the file name). True when the project loaded.
bool openProject(const std::string& path, const SetCurrentProject& setCurrentProject);

// The open-file job: queues the file with the document manager, then brings
// its project along: the loaded project that lists it, else the first
// ".prjxml" in its folder (loaded when not open yet: "Auto-loaded project: ").
// Returns the project key made active, or empty.
std::string openFile(DocumentManager& documents, const std::string& path, const SetCurrentProject& setCurrentProject);

// The exact text of a new project file with that library folder name.
std::string newProjectFileText(const std::string& libFolderName);

struct NewProject {
    bool created = false;
    std::string projectFile;  // the file written (when created)
    std::string message;      // what was posted
};

// Writes a new project in the folder: "<name>.prjxml" ("Untitled_Project"
// when the name is empty) and its "lib_<stem>" folder, never replacing an
// existing file. Posts "Created new project: " + name, or an error. The
// caller then opens NewProject::projectFile (the shell queues the job).
NewProject createNewProject(const std::string& folder, const std::string& name);

// Forgets the current project: the copilot saves its per-project state, the
// current project path becomes empty, and the copilot's chat state is reset.
void clearCurrentProject(const SetCurrentProject& setCurrentProject);

// Keeps the user configuration's "openProjects" and "openAssembly" equal to
// the open projects (whose files exist) and the open assembly.
class OpenProjectsMemory {
public:
    // One frame's step. Nothing while no user is signed in or when the run
    // was started with a project or board named on the command line. Saves
    // the configuration only when a list it holds changed.
    void update(UserConfig& config, bool signedIn, bool startedWithFile);

    std::vector<std::string> rememberedProjects;  // openOrder as last compared
    std::string rememberedAssembly;
};

// At start-up: loads every remembered project that still exists, in order,
// and makes the last of them active. Returns the keys loaded.
std::vector<std::string> restoreOpenProjects(const UserConfig& config);

} // namespace ProjectOpening
