#include "documents/ProjectManager.hpp"

#include <algorithm>
#include <system_error>

#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectFile.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

namespace {

std::string normalText(const std::string& path) {
    if (path.empty()) return {};
    return fs::path(platform::normaliseSeparators(path)).lexically_normal().string();
}

template <class T>
const T& emptyOf() {
    static const T empty{};
    return empty;
}

// Both exist and are the same file-system object.
bool sameDirectory(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (a.empty() || b.empty()) return false;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

} // namespace

ProjectManager& ProjectManager::instance() {
    static ProjectManager manager;
    return manager;
}

// ---------------------------------------------------------------------------
// Registry

const ProjectManager::Project* ProjectManager::findProject(const std::string& key) const {
    auto it = projects.find(key);
    return it == projects.end() ? nullptr : &it->second;
}

ProjectManager::Project* ProjectManager::findProject(const std::string& key) {
    auto it = projects.find(key);
    return it == projects.end() ? nullptr : &it->second;
}

const ProjectManager::Project* ProjectManager::activeProject() const {
    return activeKey.empty() ? nullptr : findProject(activeKey);
}

ProjectManager::Project* ProjectManager::activeProject() {
    return activeKey.empty() ? nullptr : findProject(activeKey);
}

ProjectManager::Project* ProjectManager::projectForKeyOrActive(const std::string& key) {
    return key.empty() ? activeProject() : findProject(key);
}

const ProjectManager::Project* ProjectManager::projectForKeyOrActive(const std::string& key) const {
    return key.empty() ? activeProject() : findProject(key);
}

bool ProjectManager::saveIfFiled(const Project& project) {
    return !project.file.empty() && saveProject(project.file);
}

bool ProjectManager::saveActiveProject() { return saveProject(activeKey); }

void ProjectManager::setActiveProject(const std::string& key) {
    activeKey = key;
    if (changeListener) changeListener(key);
}

void ProjectManager::closeProject(const std::string& key) {
    openOrder.erase(std::remove(openOrder.begin(), openOrder.end(), key), openOrder.end());
    saveProject(key);
    projects.erase(key);
    if (key == activeKey) activeKey = openOrder.empty() ? std::string() : openOrder.back();
    DocumentNotices::post("Closed project: " + key, 0);
}

std::string ProjectManager::projectOfFile(const std::string& path) const {
    if (path.empty()) return {};
    const std::string normal = normalText(path);
    for (const auto& [key, project] : projects) {
        for (const auto* list : {&project.schematics, &project.pcbs, &project.simulations})
            if (std::find(list->begin(), list->end(), normal) != list->end()) return key;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Views

std::string ProjectManager::activeProjectName() const {
    const Project* p = activeProject();
    if (!p || p->file.empty()) return "Untitled Project";
    return fs::path(p->file).stem().string();
}

std::string ProjectManager::activeProjectFolder() const {
    const Project* p = activeProject();
    return p ? p->folder : std::string();
}

const std::vector<std::string>& ProjectManager::activeSchematicFiles() const {
    const Project* p = activeProject();
    return p ? p->schematics : emptyOf<std::vector<std::string>>();
}

const std::vector<std::string>& ProjectManager::activePcbFiles() const {
    const Project* p = activeProject();
    return p ? p->pcbs : emptyOf<std::vector<std::string>>();
}

fs::path ProjectManager::activeLibraryFolder() const {
    const Project* p = activeProject();
    if (!p || p->folder.empty()) return {};
    return fs::path(p->folder) / fs::path(platform::normaliseSeparators(p->libFolder));
}

const std::set<std::string>& ProjectManager::activeLibraryNames() const {
    const Project* p = activeProject();
    return p ? p->libraryNames : emptyOf<std::set<std::string>>();
}

std::string ProjectManager::rootSchematicOfPcb(const std::string& pcbPath) const {
    const Project* p = activeProject();
    if (!p) return {};
    auto it = p->pcbRoots.find(normalText(pcbPath));
    return it == p->pcbRoots.end() ? std::string() : it->second;
}

std::string ProjectManager::resolveAgainstActiveProject(const std::string& path) const {
    const Project* p = activeProject();
    if (!p || path.empty() || fs::path(path).is_absolute()) return path;
    return (fs::path(p->folder) / path).string();
}

// ---------------------------------------------------------------------------
// File lists

namespace {

// The project a schematic or board goes to (see addSchematicFile).
ProjectManager::Project* targetForDesignFile(ProjectManager& pm, const std::string& path, const std::string& key) {
    if (!key.empty())
        if (ProjectManager::Project* p = pm.findProject(key)) return p;
    const fs::path parent = fs::path(normalText(path)).parent_path();
    for (auto& [k, project] : pm.projects) {
        if (project.folder.empty()) continue;
        if (sameDirectory(fs::path(project.folder).lexically_normal(), parent)) return &project;
    }
    return pm.activeProject();
}

} // namespace

void ProjectManager::addSchematicFile(const std::string& path, const std::string& key) {
    Project* p = targetForDesignFile(*this, path, key);
    if (!p) return;
    if (std::find(p->schematics.begin(), p->schematics.end(), path) != p->schematics.end()) return;
    p->schematics.push_back(path);
    saveIfFiled(*p);
}

void ProjectManager::addPcbFile(const std::string& path, const std::string& root, const std::string& key) {
    Project* p = targetForDesignFile(*this, path, key);
    if (!p) return;
    const std::string normal = normalText(path);
    if (std::find(p->pcbs.begin(), p->pcbs.end(), normal) == p->pcbs.end()) p->pcbs.push_back(normal);
    if (!root.empty()) p->pcbRoots[normal] = normalText(root);
    saveIfFiled(*p);
}

void ProjectManager::addSimulationFile(const std::string& path, const std::string& key) {
    Project* p = key.empty() ? nullptr : findProject(key);
    if (!p) p = activeProject();
    if (!p) return;
    const std::string normal = normalText(path);
    if (std::find(p->simulations.begin(), p->simulations.end(), normal) != p->simulations.end()) return;
    p->simulations.push_back(normal);
    saveIfFiled(*p);
}

void ProjectManager::removeSchematicFile(const std::string& path) {
    Project* p = activeProject();
    if (!p) return;
    const auto before = p->schematics.size();
    p->schematics.erase(std::remove(p->schematics.begin(), p->schematics.end(), path), p->schematics.end());
    if (p->schematics.size() == before) {
        DocumentNotices::post("Could not find schematic to remove: " + path, 2);
        return;
    }
    saveIfFiled(*p);
}

void ProjectManager::removePcbFile(const std::string& path) {
    Project* p = activeProject();
    if (!p) return;
    const std::string normal = normalText(path);
    auto it = std::find(p->pcbs.begin(), p->pcbs.end(), normal);
    if (it == p->pcbs.end()) return;
    p->pcbs.erase(it);
    p->pcbRoots.erase(normal);
    saveIfFiled(*p);
}

void ProjectManager::removeSimulationFile(const std::string& path) {
    Project* p = activeProject();
    if (!p) return;
    auto it = std::find(p->simulations.begin(), p->simulations.end(), normalText(path));
    if (it == p->simulations.end()) return;
    p->simulations.erase(it);
    saveIfFiled(*p);
}

void ProjectManager::setRootSchematicOfPcb(const std::string& pcbPath, const std::string& root) {
    Project* p = activeProject();
    if (!p) return;
    if (root.empty())
        p->pcbRoots.erase(normalText(pcbPath));
    else
        p->pcbRoots[normalText(pcbPath)] = normalText(root);
    saveIfFiled(*p);
}

void ProjectManager::addLibraryName(const std::string& name) {
    Project* p = activeProject();
    if (!p) return;
    if (!platform::isSingleFileName(name)) {
        DocumentNotices::post("Library name refused (not a plain file name): " + name, 2);
        return;
    }
    if (!p->libraryNames.insert(name).second) return;
    saveIfFiled(*p);
}

void ProjectManager::addStandaloneFile(const std::string& path) {
    if (std::find(standaloneFiles.begin(), standaloneFiles.end(), path) == standaloneFiles.end())
        standaloneFiles.push_back(path);
}

void ProjectManager::removeStandaloneFile(const std::string& path) {
    standaloneFiles.erase(std::remove(standaloneFiles.begin(), standaloneFiles.end(), path), standaloneFiles.end());
}

void ProjectManager::clear() {
    activeKey.clear();
    projects.clear();
    openOrder.clear();
    standaloneFiles.clear();
}
