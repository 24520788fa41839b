#include "library/KicadLibraryStore.hpp"

#include <pugixml.hpp>

#include <system_error>

namespace fs = std::filesystem;

KicadLibraryStore& KicadLibraryStore::instance() {
    static KicadLibraryStore store{Setup{}};
    return store;
}

KicadLibraryStore::KicadLibraryStore(Setup s) : setup(std::move(s)) {}

KicadLibraryStore::~KicadLibraryStore() { stopBackgroundLoading(); }

std::string KicadLibraryStore::canonicalKey(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (path.empty() || !fs::exists(p, ec) || ec) return path;
    const fs::path c = fs::canonical(p, ec);
    return ec ? path : c.string();
}

void KicadLibraryStore::stopBackgroundLoading() {
    stopRequested = true;
    if (loaderThread.joinable()) loaderThread.join();
}

bool KicadLibraryStore::isStartupLoading() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return startupLoading;
}

std::vector<std::string> KicadLibraryStore::roots() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return libraryRoots;
}

void KicadLibraryStore::removeSymbol(const std::string& name) { removeSymbols({name}); }

// replaced by the loading code
void KicadLibraryStore::removeSymbols(const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    for (const std::string& n : names) {
        symbols.erase(n);
        symbolNameSet.erase(n);
        std::erase(symbolNameList, n);
    }
    ++revision;
}

// replaced by the loading code
void KicadLibraryStore::registerSymbols(std::map<std::string, KicadData::SymbolData> given, const std::string& libraryKey) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    for (auto& [name, symbol] : given) {
        symbol.sourcePath = libraryKey;
        symbols[name] = std::make_shared<const KicadData::SymbolData>(std::move(symbol));
        if (symbolNameSet.insert(name).second) symbolNameList.push_back(name);
    }
    ++revision;
}

// replaced by the loading code
void KicadLibraryStore::registerFootprints(const std::map<std::string, KicadData::FootprintData>& given) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    for (const auto& [name, footprint] : given) {
        auto copy = footprint;
        if (copy.name.empty()) copy.name = name;
        footprints[name] = std::make_shared<const KicadData::FootprintData>(std::move(copy));
    }
    ++revision;
}

// replaced by the look-up code
SymbolPtr KicadLibraryStore::findSymbol(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    auto it = symbols.find(name);
    return it == symbols.end() ? nullptr : it->second;
}

// replaced by the look-up code
FootprintPtr KicadLibraryStore::findFootprint(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    auto exact = [&](const std::string& n) -> FootprintPtr {
        auto it = footprints.find(n);
        return it == footprints.end() ? nullptr : it->second;
    };
    for (const char* suffix : {"", "_TopExtracted", "_BottomExtracted"})
        if (auto fp = exact(name + suffix)) return fp;
    const auto colon = name.find(':');
    if (colon != std::string::npos && colon + 1 < name.size()) {
        const std::string bare = name.substr(colon + 1);
        for (const char* suffix : {"", "_TopExtracted", "_BottomExtracted"})
            if (auto fp = exact(bare + suffix)) return fp;
    }
    return nullptr;
}

// replaced by the look-up code
std::vector<std::string> KicadLibraryStore::scannedFolders() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return {libraryFolders.begin(), libraryFolders.end()};
}

// replaced by the folder code
void KicadLibraryStore::scanFolder(const std::string& folder, bool) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    libraryFolders.insert(canonicalKey(folder));
    ++revision;
}

// replaced by the folder code
void KicadLibraryStore::removeLibraryFolder(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    if (!libraryFolders.erase(canonicalKey(folder))) libraryFolders.erase(folder);
    ++revision;
}

namespace {

// A folder name that stays below the project folder: relative, without "..".
bool staysBelow(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

fs::path projectLibraryFolder(const std::string& projectFile) {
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

// replaced by the project code
void KicadLibraryStore::loadProjectLibraries(const std::string& projectFile) {
    std::vector<fs::path> folders;
    if (!projectFile.empty()) {
        const fs::path folder = projectLibraryFolder(projectFile);
        if (!folder.empty()) folders.push_back(folder.lexically_normal());
    }
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    currentProjectFile = folders.empty() ? std::string() : projectFile;
    currentProjectLibraryFolders = std::move(folders);
}

std::string KicadLibraryStore::projectFile() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return currentProjectFile;
}

std::vector<fs::path> KicadLibraryStore::projectLibraryFolders() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return currentProjectLibraryFolders;
}
