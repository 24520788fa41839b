#include "library/KicadLibraryStore.hpp"

#include <pugixml.hpp>

#include <system_error>

KicadLibraryStore& KicadLibraryStore::instance() {
    static KicadLibraryStore store;
    return store;
}

std::shared_ptr<const KicadData::SymbolData> KicadLibraryStore::findSymbol(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = symbols_.find(name);
    if (it == symbols_.end()) return {};
    return it->second;
}

void KicadLibraryStore::addSymbol(KicadData::SymbolData symbol) {
    auto p = std::make_shared<const KicadData::SymbolData>(std::move(symbol));
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_[p->name] = std::move(p);
}

void KicadLibraryStore::removeSymbol(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_.erase(name);
}

void KicadLibraryStore::clearSymbols() {
    std::lock_guard<std::mutex> lock(mutex_);
    symbols_.clear();
}

void KicadLibraryStore::addLibraryFolder(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& f : folders_)
        if (f == folder) return;
    folders_.push_back(folder);
}

std::vector<std::filesystem::path> KicadLibraryStore::libraryFolders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folders_;
}

void KicadLibraryStore::clearLibraryFolders() {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.clear();
}

namespace {

// A folder name that stays below the project folder: relative, without "..".
bool staysBelow(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::filesystem::path projectLibraryFolder(const std::string& projectFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(projectFile, ec)) return {};
    pugi::xml_document doc;
    if (!doc.load_file(projectFile.c_str())) return {};
    const pugi::xml_node root = doc.child("DravolentProject");
    if (!root) return {};
    const fs::path file(projectFile);
    const fs::path folder = file.parent_path();
    const std::string name = file.stem().string();
    const fs::path named = root.child("Settings").child("LibFolder").text().as_string();
    if (staysBelow(named)) return folder / named;
    if (fs::is_directory(folder / ("lib_" + name), ec)) return folder / ("lib_" + name);
    return folder / (name + "_lib");
}

} // namespace

void KicadLibraryStore::loadProjectLibraries(const std::string& projectFile) {
    std::vector<std::filesystem::path> folders;
    if (!projectFile.empty()) {
        const std::filesystem::path folder = projectLibraryFolder(projectFile);
        if (!folder.empty()) folders.push_back(folder.lexically_normal());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    projectFile_ = folders.empty() ? std::string() : projectFile;
    projectFolders_ = std::move(folders);
}

std::string KicadLibraryStore::projectFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return projectFile_;
}

std::vector<std::filesystem::path> KicadLibraryStore::projectLibraryFolders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return projectFolders_;
}
