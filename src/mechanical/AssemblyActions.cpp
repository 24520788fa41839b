#include "mechanical/AssemblyActions.hpp"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "account/Telemetry.hpp"
#include "account/UserConfig.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "mechanical/OpenAssembly.hpp"

namespace fs = std::filesystem;

namespace AssemblyActions {

namespace {

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::path(path), ec) && !ec;
}

// The exact openOrder key whose lexically normal path equals `path`; the
// path itself when none does.
std::string openKeyFor(const std::string& path) {
    const std::string normal = normalizePathText(path);
    for (const std::string& key : ProjectManager::instance().openOrder)
        if (normalizePathText(key) == normal) return key;
    return {};
}

std::string withAssemblyExtension(std::string path) {
    if (fs::path(path).extension() != ".asmxml") path += ".asmxml";
    return path;
}

} // namespace

std::string openAssemblyTitle(const std::string& path) { return "Opening Assembly: " + fileNameOf(path); }

bool openAssembly(AssemblyFollowState& state, const std::string& path,
                  const ProjectOpening::SetCurrentProject& setCurrentProject) {
    OpenAssembly& assembly = OpenAssembly::instance();
    std::string error;
    if (!assembly.open(path, error)) {
        DocumentNotices::toast(3, "Could not open the assembly", error);
        return false;
    }
    Telemetry::track("assembly.open", nlohmann::json::object());
    UserConfig::instance().rememberProjectDir(path);

    ProjectManager& projects = ProjectManager::instance();
    const std::string activeBefore = projects.activeKey;

    std::string missing;
    int opened = assembly.openBoardProjects(missing);

    const std::string own = assembly.projectFile();
    if (!own.empty() && openKeyFor(own).empty()) {
        if (projects.loadProject(own)) {
            ++opened;
            if (!activeBefore.empty()) projects.setActiveProject(activeBefore);
        }
    }

    if (activeBefore.empty()) {
        std::string chosen = own.empty() ? std::string() : openKeyFor(own);
        if (chosen.empty()) {
            for (const AIAssembly::BoardEntry& board : assembly.snapshot().boards) {
                if (AIAssembly::boardIsNotDesignedHere(board) || !assembly.boardProjectIsOpen(board)) continue;
                const std::string file = assembly.boardProjectFile(board);
                chosen = openKeyFor(file);
                if (chosen.empty()) chosen = openProjectKeyOf(file);
                if (!chosen.empty()) break;
            }
        }
        if (!chosen.empty()) {
            projects.setActiveProject(chosen);
            if (setCurrentProject) setCurrentProject(chosen);
        }
    }

    state.followedProjectKey = projects.activeKey;
    DocumentNotices::post("Opened assembly " + fileNameOf(path) + ": " +
                              std::to_string(assembly.snapshot().boards.size()) + " board(s), " +
                              std::to_string(opened) + " project(s) opened",
                          1);
    if (!missing.empty()) DocumentNotices::toast(2, "Some boards of the assembly could not be opened", missing);
    state.assemblyViewShown = true;
    return true;
}

bool newAssembly(AssemblyFollowState& state, const SaveDialog& saveDialog, const OpenInBackground& openInBackground) {
    ProjectManager& projects = ProjectManager::instance();
    OpenAssembly& assembly = OpenAssembly::instance();
    const ProjectManager::Project* active = projects.activeProject();

    if (active) {
        const std::string existing = projects.assemblyFile(projects.activeKey);
        if (fileExists(existing)) {
            DocumentNotices::toast(0, "This project has an assembly", fileNameOf(existing) + " is opened instead.");
            if (openInBackground) openInBackground(existing);
            return false;
        }
    }

    DocumentManager::SaveDialogRequest request;
    request.title = "New Assembly";
    request.pattern = "*.asmxml";
    request.filterDescription = "Dravolent assembly";
    if (active) {
        const fs::path projectFile(projects.activeKey);
        request.defaultPath = (projectFile.parent_path() / (projectFile.stem().string() + ".asmxml")).string();
    } else {
        request.defaultPath = (fs::path(UserConfig::instance().lastProjectDir) / "product.asmxml").string();
    }
    std::string chosen = saveDialog ? saveDialog(request) : std::string();
    if (chosen.empty()) return false;
    chosen = withAssemblyExtension(chosen);

    std::string error;
    if (active) {
        const std::string key = projects.activeKey;
        const std::string stem = fs::path(key).stem().string();
        if (!assembly.createFromProject(key, chosen, stem, error)) {
            DocumentNotices::toast(3, "Could not create the assembly", error);
            return false;
        }
        Telemetry::track("assembly.new", nlohmann::json::object());
        UserConfig::instance().rememberProjectDir(chosen);
        DocumentNotices::post("Created assembly " + fileNameOf(chosen) + " of " + fileNameOf(key) + ": " +
                                  std::to_string(assembly.snapshot().boards.size()) + " PCB(s) as its boards",
                              1);
        state.followedProjectKey = key;
        state.assemblyViewShown = true;
        return true;
    }
    if (!assembly.create(chosen, fs::path(chosen).stem().string(), std::string(), error)) {
        DocumentNotices::toast(3, "Could not create the assembly", error);
        return false;
    }
    Telemetry::track("assembly.new", nlohmann::json::object());
    state.assemblyViewShown = true;
    return true;
}

void closeAssembly(AssemblyFollowState& state) {
    OpenAssembly& assembly = OpenAssembly::instance();
    if (!assembly.isOpen()) return;
    const std::string name = fileNameOf(assembly.filePath());
    assembly.close();
    state.assemblyViewShown = false;
    DocumentNotices::post("Closed assembly " + name + " (its projects stay open)", 0);
}

void followProjectAssembly(AssemblyFollowState& state) {
    ProjectManager& projects = ProjectManager::instance();
    if (projects.activeKey == state.followedProjectKey) return;
    state.followedProjectKey = projects.activeKey;
    if (projects.activeKey.empty()) return;

    const std::string file = projects.assemblyFile(projects.activeKey);
    if (!fileExists(file)) return;
    OpenAssembly& assembly = OpenAssembly::instance();
    const std::string open = assembly.filePath();
    if (!open.empty() && normalizePathText(open) == normalizePathText(file)) return;
    if (!open.empty() && assembly.projectFile().empty()) return;

    std::string error;
    if (!assembly.open(file, error))
        DocumentNotices::post("Could not open the assembly of " + fileNameOf(projects.activeKey) + ": " + error, 2);
}

} // namespace AssemblyActions
