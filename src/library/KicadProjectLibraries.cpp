// The open project's libraries: which project is open, and bringing its
// libraries back into the store when it is opened again, from memory for
// files that have not changed since they were read.
#include "documents/ProjectFile.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"

#include "documents/ProjectWorkspace.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <system_error>

namespace fs = std::filesystem;
using KicadStoreDetail::toPath;

bool fileTimeMatches(const std::string& path, fs::file_time_type stored) {
    std::error_code ec;
    const fs::file_time_type now = fs::last_write_time(toPath(path), ec);
    return !ec && now == stored;
}

namespace {

// The library folder a project file names (its Settings/LibFolder), else
// lib_<name> when it exists, else <name>_lib; empty for anything that is
// not a readable project file.
fs::path projectLibraryFolder(const std::string& projectFile) {
    std::error_code ec;
    if (!fs::is_regular_file(toPath(projectFile), ec)) return {};
    pugi::xml_document doc;
    if (!doc.load_file(projectFile.c_str())) return {};
    const pugi::xml_node root = doc.child("DravolentProject");
    if (!root) return {};
    const fs::path file = toPath(projectFile);
    const fs::path folder = file.parent_path();
    const std::string name = file.stem().string();
    const std::string named = root.child("Settings").child("LibFolder").text().as_string();
    if (!named.empty() && staysInsideProjectFolder(named)) return folder / toPath(named);
    if (fs::is_directory(folder / ("lib_" + name), ec)) return folder / ("lib_" + name);
    return folder / (name + "_lib");
}

// The project folder a project path names, in absolute normal form.
std::string projectFolderOf(const std::string& projectPath) {
    if (projectPath.empty()) return {};
    fs::path p = toPath(projectPath);
    std::error_code ec;
    if (p.extension() == ".prjxml" || !fs::is_directory(p, ec)) p = p.parent_path();
    const fs::path absolute = fs::absolute(p, ec);
    if (!ec) p = absolute;
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

} // namespace

void KicadLibraryStore::loadProjectLibraries(const std::string& projectPath) {
    std::vector<fs::path> libraryFolderList;
    try {
        if (!projectPath.empty()) {
            const fs::path folder = projectLibraryFolder(projectPath);
            if (!folder.empty()) libraryFolderList.push_back(folder.lexically_normal());
        }
    } catch (const std::exception&) {
        libraryFolderList.clear();
    }
    const std::string folder = projectFolderOf(projectPath);

    std::vector<std::string> symbolReloads;
    std::vector<std::string> footprintReloads;
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        currentProjectFile = libraryFolderList.empty() ? std::string() : projectPath;
        currentProjectLibraryFolders = std::move(libraryFolderList);
        if (folder == currentProjectFolder) return;
        currentProjectFolder = folder;
        if (folder.empty()) return;

        std::vector<std::string> restored;
        for (const auto& [file, entry] : symbolFileIndex) {
            if (projectFolderContaining(file) != folder) continue;
            const auto cached = projectSymbolCache.find(file);
            if (cached == projectSymbolCache.end() || !fileTimeMatches(file, cached->second.writeTime)) {
                symbolReloads.push_back(file);
                continue;
            }
            const std::vector<std::string>& names = entry.symbolNames;
            for (const SymbolPtr& symbol : cached->second.symbols) {
                if (!symbol || std::find(names.begin(), names.end(), symbol->name) == names.end()) continue;
                const auto held = symbols.find(symbol->name);
                if (held != symbols.end() && held->second && held->second->sourcePath == file) continue;
                symbols[symbol->name] = symbol;
                if (symbolNameSet.insert(symbol->name).second) symbolNameList.push_back(symbol->name);
                restored.push_back(symbol->name);
            }
        }
        bool footprintChanged = false;
        for (const std::string& file : loadedFootprintFiles) {
            if (projectFolderContaining(file) != folder) continue;
            const auto cached = projectFootprintCache.find(file);
            if (cached == projectFootprintCache.end() || !fileTimeMatches(file, cached->second.writeTime)) {
                footprintReloads.push_back(file);
                continue;
            }
            for (const auto& [name, footprint] : cached->second.footprints) {
                FootprintPtr& slot = footprints[name];
                if (slot != footprint) footprintChanged = true;
                slot = footprint;
            }
        }
        for (const std::string& name : restored) resolveDerivedSymbol(name, symbols);
        if (!restored.empty() || footprintChanged) ++revision;
    }
    for (const std::string& file : symbolReloads) {
        reloadSymbolLibrary(file);
    }
    for (const std::string& file : footprintReloads) loadFootprintLibrary(file, true);
}

std::string KicadLibraryStore::projectFolder() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return currentProjectFolder;
}

std::string KicadLibraryStore::projectFile() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return currentProjectFile;
}

std::vector<fs::path> KicadLibraryStore::projectLibraryFolders() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return currentProjectLibraryFolders;
}
