#include "app/SheetProjects.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <pugixml.hpp>

#include "app/HomePaths.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

namespace {

fs::path normalised(const std::string& path) {
    return fs::path(platform::normaliseSeparators(expandHomeTilde(path))).lexically_normal();
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool sheetInsideProject(const std::string& sheetPath, const std::string& projectFile) {
    if (sheetPath.empty() || projectFile.empty()) return false;
    const fs::path sheet = normalised(sheetPath);
    const fs::path folder = normalised(projectFile).parent_path();
    if (folder.empty()) return false;
    return platform::isInside(sheet, folder);
}

std::string projectClaimingSheet(const std::string& sheetPath, const std::vector<std::string>& projectFiles) {
    if (sheetPath.empty()) return {};
    for (const std::string& project : projectFiles)
        if (sheetInsideProject(sheetPath, project)) return project;
    return {};
}

std::vector<std::string> boardsOfProjectFile(const std::string& projectFile) {
    std::vector<std::string> boards;
    pugi::xml_document doc;
    const fs::path file = normalised(projectFile);
    if (!doc.load_file(file.c_str())) return boards;
    const fs::path folder = file.parent_path();
    for (pugi::xml_node f : doc.child("DravolentProject").child("PCBs").children("File")) {
        const std::string text = f.text().as_string();
        if (text.empty()) continue;
        boards.push_back((folder / fs::path(platform::normaliseSeparators(text))).lexically_normal().string());
    }
    return boards;
}

UpdateTargets updateTargets(const std::string& activeDocumentPath, const std::vector<std::string>& openProjects,
                            const std::string& openProjectPath, const std::vector<std::string>& activePcbFiles) {
    UpdateTargets t;
    t.projectPath = projectClaimingSheet(activeDocumentPath, openProjects);
    if (!t.projectPath.empty() && t.projectPath != openProjectPath)
        t.boards = boardsOfProjectFile(t.projectPath);
    else
        t.boards = activePcbFiles;
    return t;
}

std::string firstProjectFileIn(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> found;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->path().extension() == ".prjxml") found.push_back(it->path().string());
    }
    if (found.empty()) return {};
    return *std::min_element(found.begin(), found.end());
}

OpenedFileRoute routeForOpenedFile(const std::string& absolutePath) {
    if (endsWith(absolutePath, ".prjxml")) return OpenedFileRoute::Project;
    if (endsWith(absolutePath, ".asmxml")) return OpenedFileRoute::Assembly;
    return OpenedFileRoute::Document;
}
