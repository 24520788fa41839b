// Imported libraries: libraries an import or a download produced, kept in a
// table by name so that a person can later remove one as a whole.
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"

#include "platform/PathContainment.hpp"

#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;
using KicadStoreDetail::pathCovers;
using KicadStoreDetail::toPath;

namespace {

bool storable(const std::string& text) { return text.find_first_of("|\n") == std::string::npos; }

// Whether path lies strictly inside folder once both are resolved on disk,
// so that a link cannot lead a deletion out of the folder.
bool resolvedInside(const std::string& path, const fs::path& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(toPath(path), ec);
    if (ec) return false;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    return target.is_absolute() && platform::isInside(target, root);
}

} // namespace

void KicadLibraryStore::queueImportedLibrary(const std::string& name, const std::string& path,
                                             ImportedLibraryKind kind) {
    std::lock_guard<std::mutex> lock(pendingMutex);
    pendingImports.push_back({name, path, kind});
}

void KicadLibraryStore::registerQueuedImports() {
    std::deque<PendingImport> taken;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        taken.swap(pendingImports);
    }
    for (const PendingImport& p : taken) registerImportedLibrary(p.name, p.path, p.kind);
}

void KicadLibraryStore::registerImportedLibrary(const std::string& name, const std::string& path,
                                                ImportedLibraryKind kind) {
    const std::string key = canonicalKey(path);
    // The table is kept as lines of name|path|kind: a name or path holding a
    // bar or a line break could not be read back as it was written.
    if (name.empty() || key.empty() || !storable(name) || !storable(key)) {
        KicadStoreDetail::post("Library not registered: its name or folder holds a \"|\" or a line break: " + name, 2);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(importedMutex);
        importedTable[name] = {key, kind};
    }
    ++revision;
    scanFolder(key, true);
    saveImportedLibraryCache();
    KicadStoreDetail::post("Registered imported library: " + name + " (" + key + ")", 0);
}

void KicadLibraryStore::removeImportedLibrary(const std::string& name) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(importedMutex);
        const auto it = importedTable.find(name);
        if (it == importedTable.end()) return;
        path = it->second.path;
    }
    const std::string key = canonicalKey(path);
    auto under = [&](const std::string& p) { return pathCovers(path, p) || pathCovers(key, p); };
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        std::unordered_set<std::string> removed;
        for (auto it = symbolFileIndex.begin(); it != symbolFileIndex.end();) {
            if (!under(it->first)) {
                ++it;
                continue;
            }
            for (const std::string& symbol : it->second.symbolNames) {
                const auto held = symbols.find(symbol);
                if (held == symbols.end()) continue;
                if (held->second && !under(held->second->sourcePath)) continue;  // another library's now
                symbols.erase(held);
                symbolNameSet.erase(symbol);
                removed.insert(symbol);
            }
            it = symbolFileIndex.erase(it);
        }
        if (!removed.empty())
            std::erase_if(symbolNameList, [&](const std::string& n) { return removed.count(n) > 0; });
    }
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        for (auto it = footprints.begin(); it != footprints.end();)
            it = (it->second && under(it->second->sourcePath)) ? footprints.erase(it) : std::next(it);
        for (auto it = loadedFootprintFiles.begin(); it != loadedFootprintFiles.end();)
            it = under(*it) ? loadedFootprintFiles.erase(it) : std::next(it);
    }
    // Only what the program made in its own data folder is deleted; any
    // other library folder is the person's, and stays on disk.
    bool deleted = false;
    if (resolvedInside(path, setup.dataFolder)) {
        std::error_code ec;
        fs::remove_all(toPath(path), ec);
        deleted = !ec;
    }
    {
        std::lock_guard<std::mutex> lock(importedMutex);
        importedTable.erase(name);
    }
    ++revision;
    saveImportedLibraryCache();
    KicadStoreDetail::post("Removed imported library: " + name + (deleted ? "" : " (files stay on disk)"), 0);
}
