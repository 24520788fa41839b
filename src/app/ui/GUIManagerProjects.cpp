// The GUI manager's project and assembly jobs: each queues its work on the
// interface thread's task queue (run a frame later under the waiting
// overlay) or runs the assembly operations of documents/AssemblyActions.
#include <filesystem>
#include <string>

#include "app/ui/GUIManager.hpp"
#include "mechanical/AssemblyActions.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectOpening.hpp"

namespace fs = std::filesystem;

namespace {

// Runs an assembly operation with the Assembly view's flag carried into the
// follow state and back, so the view, the menus and these operations share
// one flag.
template <class Operation>
void withViewFlag(GUIManager& gui, Operation operation) {
    gui.assembly.assemblyViewShown = gui.assemblyViewOpen;
    operation(gui.assembly);
    gui.assemblyViewOpen = gui.assembly.assemblyViewShown;
}

} // namespace

void GUIManager::openProjectInBackground(const std::string& projectFile) {
    queueBackgroundJob(ProjectOpening::openProjectTitle(projectFile), [this, projectFile] {
        ProjectOpening::openProject(projectFile, [this](const std::string& p) { setOpenProjectPath(p); });
    });
}

void GUIManager::openFileInBackground(const std::string& path) {
    if (fs::path(path).extension() == ".asmxml") {
        openAssemblyInBackground(path);
        return;
    }
    queueBackgroundJob(ProjectOpening::openFileTitle(path), [this, path] {
        ProjectOpening::openFile(*documents_, path, [this](const std::string& p) { setOpenProjectPath(p); });
    });
}

void GUIManager::openAssemblyInBackground(const std::string& assemblyFile) {
    queueBackgroundJob(AssemblyActions::openAssemblyTitle(assemblyFile), [this, assemblyFile] {
        withViewFlag(*this, [this, &assemblyFile](AssemblyFollowState& state) {
            AssemblyActions::openAssembly(state, assemblyFile, [this](const std::string& p) { setOpenProjectPath(p); });
        });
    });
}

void GUIManager::newAssembly() {
    withViewFlag(*this, [this](AssemblyFollowState& state) {
        AssemblyActions::newAssembly(
            state,
            [this](const DocumentManager::SaveDialogRequest& request) {
                return documents_->saveDialog ? documents_->saveDialog(request) : nativeSaveDialog(request);
            },
            [this](const std::string& file) { openAssemblyInBackground(file); });
    });
}

void GUIManager::closeAssembly() {
    withViewFlag(*this, [](AssemblyFollowState& state) { AssemblyActions::closeAssembly(state); });
}

void GUIManager::followProjectAssembly() {
    withViewFlag(*this, [](AssemblyFollowState& state) { AssemblyActions::followProjectAssembly(state); });
}
