// Library folders: scanning one into the store (with the start-up limits
// for remembered folders) and forgetting one with everything loaded from it.
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"

#include "documents/ProjectWorkspace.hpp"

#include <cstdlib>
#include <exception>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;
using KicadStoreDetail::pathCovers;
using KicadStoreDetail::pathText;
using KicadStoreDetail::toPath;

namespace {

// Library files a remembered folder may hold before start-up refuses it.
constexpr std::size_t kMaxStartupLibraryFiles = 2500;


} // namespace

std::string normalizeFolderPath(const std::string& path) {
    std::string text;
    try {
        text = pathText(toPath(path).lexically_normal());
    } catch (const std::exception&) {
        text = path;
    }
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

bool isBroadLibraryFolder(const std::string& folder) {
    const std::string c = normalizeFolderPath(folder);
    std::vector<std::string> broad = {"/usr/share/kicad/symbols", "/usr/share/kicad/footprints"};
    if (const char* homeText = std::getenv("HOME")) {
        const fs::path home = toPath(homeText);
        for (const fs::path& p : {home, home / "Documents", home / "Downloads", home / "Desktop", home / ".cache",
                                  home / ".config", home / ".local", home / ".local" / "share" / "kicad",
                                  home / ".config" / "kicad"})
            broad.push_back(normalizeFolderPath(pathText(p)));
    }
    const fs::path repos = libraryCacheDir() / "repos";
    for (const char* name : {"kicad-symbols", "kicad-footprints", "digikey-kicad-library", "SparkFun-KiCad-Libraries"})
        broad.push_back(normalizeFolderPath(pathText(repos / name)));
    for (const std::string& b : broad)
        if (c == b) return true;
    return false;
}

void KicadLibraryStore::scanFolder(const std::string& folder, bool include) {
    std::error_code ec;
    if (folder.empty() || !fs::exists(toPath(folder), ec) || ec) return;
    const std::string key = canonicalKey(folder);
    const bool inProject = !include && !projectFolderContaining(key).empty();
    const bool remember = !include && !inProject;

    auto forget = [&] {
        if (!remember) return;
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        libraryFolders.erase(key);
        ++revision;
        saveLibraryCache();
    };

    if (isBroadLibraryFolder(key)) {
        KicadStoreDetail::post("Skipped broad library folder to protect startup performance: " + key, 2);
        forget();
        return;
    }

    std::vector<std::string> symbolFiles;
    std::vector<std::string> footprintFiles;
    try {
        const fs::path root = toPath(folder);
        fs::recursive_directory_iterator it(root, ec);
        if (ec) throw fs::filesystem_error("recursive_directory_iterator", root, ec);
        for (const fs::recursive_directory_iterator end; it != end;) {
            const bool regular = it->is_regular_file(ec);
            if (ec) throw fs::filesystem_error("status", it->path(), ec);
            if (regular) {
                const fs::path ext = it->path().extension();
                if (ext == ".kicad_sym" || ext == ".lib")
                    symbolFiles.push_back(pathText(it->path()));
                else if (ext == ".kicad_mod")
                    footprintFiles.push_back(pathText(it->path()));
                if (remember && symbolFiles.size() + footprintFiles.size() > kMaxStartupLibraryFiles) {
                    KicadStoreDetail::post("Skipped library folder with too many files for startup cache: " + key, 2);
                    forget();
                    return;
                }
            }
            it.increment(ec);
            if (ec) throw fs::filesystem_error("recursive_directory_iterator::operator++", root, ec);
        }
    } catch (const std::exception& e) {
        KicadStoreDetail::post(std::string("Error scanning lib: ") + e.what(), 3);
        return;
    }

    if (remember) {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        if (libraryFolders.insert(key).second) {
            ++revision;
            saveLibraryCache();
        }
    }
    KicadStoreDetail::ListRewriteBatch batch(*this);
    loadLibraryFiles(symbolFiles, footprintFiles);
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    if (!startupLoading) KicadStoreDetail::ListRewriteBatch::deferRewrite();
}

namespace {

// Whether a footprint's source lies in the folder, also when it was
// registered under another spelling of the same folder.
class FolderTest {
public:
    FolderTest(std::string key, std::string folder) : key_(std::move(key)), folder_(std::move(folder)) {}

    bool covers(const std::string& path) const { return pathCovers(key_, path) || pathCovers(folder_, path); }

    bool containsFootprint(const std::string& source) {
        if (covers(source)) return true;
        if (source.empty()) return false;
        const fs::path p = toPath(source);
        const std::string parent = pathText(p.parent_path());
        auto it = parentKeys_.find(parent);
        if (it == parentKeys_.end()) it = parentKeys_.emplace(parent, KicadLibraryStore::canonicalKey(parent)).first;
        return covers(pathText(toPath(it->second) / p.filename()));
    }

private:
    std::string key_;
    std::string folder_;
    std::unordered_map<std::string, std::string> parentKeys_;
};

} // namespace

void KicadLibraryStore::removeLibraryFolder(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    const std::string key = canonicalKey(folder);
    if (!libraryFolders.erase(key)) libraryFolders.erase(folder);
    FolderTest under(key, folder);

    // Symbols: a name goes only while the record it holds came from under
    // the folder; a name another library has taken over since stays.
    std::unordered_set<std::string> removed;
    std::vector<std::string> files;
    for (const auto& [file, entry] : symbolFileIndex) {
        if (!under.covers(file)) continue;
        files.push_back(file);
        for (const std::string& name : entry.symbolNames) {
            const auto held = symbols.find(name);
            if (held == symbols.end()) continue;
            if (held->second && !under.covers(held->second->sourcePath)) continue;
            symbols.erase(held);
            symbolNameSet.erase(name);
            removed.insert(name);
        }
    }
    if (!removed.empty())
        std::erase_if(symbolNameList, [&](const std::string& n) { return removed.count(n) > 0; });
    for (const std::string& file : files) {
        symbolFileIndex.erase(file);
        projectSymbolCache.erase(file);
    }

    for (auto it = footprints.begin(); it != footprints.end();)
        it = (it->second && under.containsFootprint(it->second->sourcePath)) ? footprints.erase(it) : std::next(it);
    for (auto it = loadedFootprintFiles.begin(); it != loadedFootprintFiles.end();) {
        if (!under.covers(*it)) {
            ++it;
            continue;
        }
        projectFootprintCache.erase(*it);
        it = loadedFootprintFiles.erase(it);
    }
    ++revision;
    saveLibraryCache();
}
