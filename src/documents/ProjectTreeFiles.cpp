// What the Project Structure panel's menus and dialogs do to files: rename,
// delete and create design files, exclude and re-include them, and show
// them in the file manager.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectFile.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectTree.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "platform/OpenUrl.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

void DocumentManager::closeFiles(const std::vector<std::string>& paths) {
    std::set<int> positions;
    for (const std::string& path : paths) {
        const int index = indexOfPath(path);
        if (index >= 0) positions.insert(index);
    }
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) closeTab(*it);
}

namespace {

// The design-file kind a name's extension gives: ".schxml" and ".pcbxml"
// exactly, ".simxml" in any letter case when `anyCaseSimulation`.
TreeFileKind designKind(const fs::path& path, bool anyCaseSimulation) {
    const std::string ext = path.extension().string();
    if (ext == ".schxml") return TreeFileKind::Schematic;
    if (ext == ".pcbxml") return TreeFileKind::Pcb;
    if (ext == ".simxml" || (anyCaseSimulation && ext.size() == 7 && endsWithIgnoreCase(ext, ".simxml")))
        return TreeFileKind::Simulation;
    return TreeFileKind::Other;
}

std::vector<std::string>* listOf(ProjectManager::Project& project, TreeFileKind kind) {
    switch (kind) {
    case TreeFileKind::Schematic: return &project.schematics;
    case TreeFileKind::Pcb: return &project.pcbs;
    case TreeFileKind::Simulation: return &project.simulations;
    default: return nullptr;
    }
}

const char* sectionOf(TreeFileKind kind) {
    switch (kind) {
    case TreeFileKind::Schematic: return "Schematics";
    case TreeFileKind::Pcb: return "PCBs";
    case TreeFileKind::Simulation: return "Simulations";
    default: return nullptr;
    }
}

std::string normal(const std::string& path) { return normalizePathText(platform::normaliseSeparators(path)); }

// Position of the entry of `list` that names `normalPath`, or -1.
int findListed(const std::vector<std::string>& list, const std::string& normalPath) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (normal(list[i]) == normalPath) return static_cast<int>(i);
    return -1;
}

// Takes the file out of one open project's list (and its board's root
// link) and saves the project. True when it was listed.
bool removeFromProject(ProjectManager& projects, const std::string& key, TreeFileKind kind,
                       const std::string& normalPath) {
    ProjectManager::Project* project = projects.findProject(key);
    if (!project) return false;
    std::vector<std::string>* list = listOf(*project, kind);
    if (!list) return false;
    const int at = findListed(*list, normalPath);
    if (at < 0) return false;
    list->erase(list->begin() + at);
    if (kind == TreeFileKind::Pcb) project->pcbRoots.erase(normalPath);
    projects.saveProject(key);
    return true;
}

// The keys of the open projects whose list of that kind names the file.
std::vector<std::string> projectsListing(ProjectManager& projects, TreeFileKind kind,
                                         const std::string& normalPath) {
    std::vector<std::string> keys;
    for (auto& [key, project] : projects.projects) {
        if (const std::vector<std::string>* list = listOf(project, kind); list && findListed(*list, normalPath) >= 0)
            keys.push_back(key);
    }
    return keys;
}

void addToProject(ProjectManager& projects, TreeFileKind kind, const std::string& path, const std::string& key) {
    switch (kind) {
    case TreeFileKind::Schematic: projects.addSchematicFile(path, key); break;
    case TreeFileKind::Pcb: projects.addPcbFile(path, std::string(), key); break;
    case TreeFileKind::Simulation: projects.addSimulationFile(path, key); break;
    default: break;
    }
}

std::string quoted(const std::string& text) {
    std::ostringstream out;
    out << std::quoted(text);
    return out.str();
}

TreeFileResult refuse(const std::string& message) {
    TreeFileResult r;
    r.closeDialog = false;
    r.message = message;
    return r;
}

bool entryExists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    // A status that cannot be read is taken as taken: never write over it.
    return ec ? ec != std::errc::no_such_file_or_directory : fs::exists(st);
}

// The open project registered under the project file `path`, moved to the
// key `newPath` after the file was renamed.
void followProjectRename(ProjectManager& projects, const std::string& oldKey, const std::string& newPath) {
    auto node = projects.projects.extract(oldKey);
    if (node.empty()) return;
    node.key() = newPath;
    node.mapped().file = newPath;
    projects.projects.insert(std::move(node));
    std::replace(projects.openOrder.begin(), projects.openOrder.end(), oldKey, newPath);
    if (projects.activeKey == oldKey) projects.setActiveProject(newPath);
}

} // namespace

void requestDeleteFiles(ProjectTreeState& state, const std::string& path) {
    state.pendingDeletions.clear();
    if (!path.empty() && !state.selection.count(path))
        state.pendingDeletions.push_back(path);
    else
        state.pendingDeletions.assign(state.selection.begin(), state.selection.end());
    if (!state.pendingDeletions.empty()) {
        state.contextPath = state.pendingDeletions.front();
        state.deleteRequested = true;
    }
}

std::string checkTreeFileName(const std::string& name) {
    if (name.empty()) return "Enter a file name.";
    if (!platform::isSingleFileName(name))
        return "\"" + name + "\" is not a plain file name: it cannot hold \"/\" or \"\\\", nor be \".\" or \"..\".";
    return {};
}

std::string newTreeFileText(int kind) {
    // A board starts with the root element the board reader takes; a
    // schematic and a simulation with an empty schematic.
    return kind == 1 ? "<pcb_design></pcb_design>" : "<Schematic></Schematic>";
}

int removeFileFromProjectFile(const std::string& projectFile, const std::string& deletedFile) {
    const TreeFileKind kind = designKind(fs::path(deletedFile), false);
    const char* section = sectionOf(kind);
    if (!section) return 0;
    try {
        pugi::xml_document doc;
        if (!doc.load_file(fs::path(projectFile).c_str())) return -1;
        pugi::xml_node root = doc.child("DravolentProject");
        if (!root) return -1;
        const std::string folder = fs::path(projectFile).parent_path().string();
        const std::string target = normal(deletedFile);
        int removed = 0;
        pugi::xml_node list = root.child(section);
        for (pugi::xml_node f = list.child("File"); f;) {
            const pugi::xml_node next = f.next_sibling("File");
            const std::string text = f.text().as_string();
            if (!text.empty() && resolveListedPath(folder, text) == target) {
                list.remove_child(f);
                ++removed;
            }
            f = next;
        }
        if (removed == 0) return 0;
        std::string error;
        if (!writeProjectFileAtomically(fs::path(projectFile), doc, &error)) {
            std::fprintf(stderr, "[PROJECT] %s\n", error.c_str());
            return -1;
        }
        return removed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[PROJECT] could not edit %s: %s\n", projectFile.c_str(), e.what());
        return -1;
    }
}

TreeFileResult renameTreeFile(ProjectTreeState& state, DocumentManager& documents) {
    TreeFileResult result;
    const std::string name(state.nameBuffer);
    if (const std::string refusal = checkTreeFileName(name); !refusal.empty()) return refuse(refusal);
    const std::string oldPath = state.contextPath;
    if (oldPath.empty()) return result;

    const fs::path o(oldPath);
    fs::path n = o.parent_path() / name;
    if (!n.has_extension() && o.has_extension()) n += o.extension();
    const bool projectFile = o.extension() == ".prjxml";
    if (projectFile && n.extension() != ".prjxml")
        return refuse("A project file keeps the extension .prjxml.");
    if (n == o) return result;  // the same name: nothing to do
    if (entryExists(n))
        return refuse("A file named \"" + n.filename().string() + "\" already exists here; choose another name.");

    ProjectManager& projects = ProjectManager::instance();
    std::string projectKey;
    if (projectFile)
        for (const std::string& key : projects.openOrder)
            if (key == oldPath || sameFileOnDisk(key, oldPath)) projectKey = key;

    std::error_code ec;
    fs::rename(o, n, ec);
    if (ec) {
        std::fprintf(stderr, "[PROJECT] could not rename %s: %s\n", oldPath.c_str(), ec.message().c_str());
        result.message = "Could not rename " + o.filename().string() + ": " + ec.message();
        return result;
    }
    const std::string newPath = n.string();
    const std::string oNormal = normal(oldPath), nNormal = normal(newPath);

    // The projects that list the file list it under its new name.
    const TreeFileKind oldKind = designKind(o, true);
    const TreeFileKind newKind = designKind(n, true);
    if (newKind != TreeFileKind::Other) {
        for (auto& [key, project] : projects.projects) {
            bool changed = false;
            std::vector<std::string>* oldList = listOf(project, oldKind);
            const int at = oldList ? findListed(*oldList, oNormal) : -1;
            if (at >= 0) {
                if (oldKind == newKind) {
                    (*oldList)[static_cast<std::size_t>(at)] = nNormal;
                } else {
                    oldList->erase(oldList->begin() + at);
                    std::vector<std::string>* newList = listOf(project, newKind);
                    if (findListed(*newList, nNormal) < 0) newList->push_back(nNormal);
                }
                changed = true;
            }
            if (auto it = project.pcbRoots.find(oNormal); it != project.pcbRoots.end()) {
                const std::string root = it->second;
                project.pcbRoots.erase(it);
                if (newKind == TreeFileKind::Pcb) project.pcbRoots[nNormal] = root;
                changed = true;
            }
            for (auto& [board, root] : project.pcbRoots)
                if (normal(root) == oNormal) {
                    root = nNormal;
                    changed = true;
                }
            if (changed) projects.saveProject(key);
        }
    }
    if (!projectKey.empty()) followProjectRename(projects, projectKey, newPath);
    std::replace(projects.standaloneFiles.begin(), projects.standaloneFiles.end(), oldPath, newPath);

    documents.renameOpenDocument(oldPath, newPath);

    if (state.selection.erase(oldPath)) state.selection.insert(newPath);
    if (state.anchor == oldPath) state.anchor = newPath;
    if (state.cursor == oldPath) state.cursor = newPath;
    if (state.contextPath == oldPath) state.contextPath = newPath;

    result.done = true;
    result.path = newPath;
    return result;
}

TreeFileResult deletePendingFiles(ProjectTreeState& state, DocumentManager& documents) {
    TreeFileResult result;
    std::vector<std::string> list = state.pendingDeletions;
    if (list.empty() && !state.contextPath.empty()) list.push_back(state.contextPath);
    documents.closeFiles(list);

    ProjectManager& projects = ProjectManager::instance();
    for (const std::string& path : list) {
        const fs::path file(path);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(file, ec);
        if (!ec && fs::is_directory(st)) {
            // A row is one file: a folder that took its place is left alone.
            DocumentNotices::post("Not deleted, it is a folder: " + path, 2);
        } else if (!ec && fs::exists(st)) {
            fs::remove(file, ec);
            if (ec) std::fprintf(stderr, "[PROJECT] could not delete %s: %s\n", path.c_str(), ec.message().c_str());
        }
        projects.removeStandaloneFile(path);

        const TreeFileKind kind = designKind(file, false);
        if (kind != TreeFileKind::Other) {
            try {
                // Every project file of the file's folder that lists it.
                std::vector<fs::path> projectFiles;
                fs::directory_iterator it(file.parent_path(), ec), end;
                for (; !ec && it != end; it.increment(ec))
                    if (it->path().extension() == ".prjxml") projectFiles.push_back(it->path());
                std::sort(projectFiles.begin(), projectFiles.end());
                for (const fs::path& project : projectFiles) removeFileFromProjectFile(project.string(), path);
                // And the open projects that list it, in memory as on disk.
                const std::string target = normal(path);
                for (const std::string& key : projectsListing(projects, kind, target))
                    removeFromProject(projects, key, kind, target);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[PROJECT] %s: %s\n", path.c_str(), e.what());
            }
        }
        state.selection.erase(path);
    }
    state.pendingDeletions.clear();
    state.anchor.clear();
    state.cursor.clear();
    result.done = true;
    return result;
}

TreeFileResult createTreeFile(ProjectTreeState& state, DocumentManager& documents) {
    TreeFileResult result;
    static const char* const kExtensions[] = {".schxml", ".pcbxml", ".simxml"};
    const int kind = std::clamp(state.newFileKind, 0, 2);
    const std::string ext = kExtensions[kind];
    std::string name(state.nameBuffer);
    if (name.empty()) name = "New_Design";
    if (!endsWithIgnoreCase(name, ext)) name += ext;
    if (const std::string refusal = checkTreeFileName(name); !refusal.empty()) return refuse(refusal);

    const std::string projectFile = state.contextPath;
    const fs::path path = (fs::path(projectFile).parent_path() / name).lexically_normal();
    if (entryExists(path))
        return refuse("A file named \"" + name + "\" already exists here; choose another name.");

    // Created exclusively: a file that appeared meanwhile is never replaced.
    errno = 0;
    std::FILE* out = std::fopen(path.c_str(), "wbx");
    if (!out) {
        if (errno == EEXIST)
            return refuse("A file named \"" + name + "\" already exists here; choose another name.");
        std::cerr << "[Error] Cannot create file: " << std::quoted(path.string()) << "\n";
        result.message = "Cannot create file: " + quoted(path.string());
        return result;
    }
    const std::string text = newTreeFileText(kind);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::error_code ec;
        fs::remove(path, ec);
        std::cerr << "[Error] Cannot create file: " << std::quoted(path.string()) << "\n";
        result.message = "Cannot create file: " + quoted(path.string());
        return result;
    }

    ProjectManager& projects = ProjectManager::instance();
    if (projects.loadProject(projectFile)) {
        const TreeFileKind kinds[] = {TreeFileKind::Schematic, TreeFileKind::Pcb, TreeFileKind::Simulation};
        addToProject(projects, kinds[kind], path.string(), projectFile);
        projects.saveActiveProject();
    }
    documents.queueOpen(path.string());
    result.done = true;
    result.path = path.string();
    return result;
}

void excludeFromProject(const std::string& path, const std::string& projectKey) {
    ProjectManager& projects = ProjectManager::instance();
    const TreeFileKind kind = designKind(fs::path(path), true);
    if (kind == TreeFileKind::Other) return;
    const std::string key = projectKey.empty() ? projects.activeKey : projectKey;
    if (!removeFromProject(projects, key, kind, normal(path)) && kind == TreeFileKind::Schematic)
        DocumentNotices::post("Could not find schematic to remove: " + path, 2);
}

void includeInProject(const std::string& path, const std::string& projectKey) {
    addToProject(ProjectManager::instance(), designKind(fs::path(path), true), path, projectKey);
}

void revealInExplorer(const std::string& path) {
    // The desktop's file manager shows the file's folder; the start is not
    // waited for and its outcome not looked at.
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) (void)platform::openPath(folder);
}
