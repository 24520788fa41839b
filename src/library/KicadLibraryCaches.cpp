// The store's lists in the user's data folder: remembered library folders
// ("lib_cache.conf"), imported libraries ("imported_lib_cache.conf") and
// single library files ("individual_files_cache.conf"). Each is rewritten
// whole by atomic replacement; a path that would break the line format is
// left out rather than written.
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"

#include "documents/ProjectWorkspace.hpp"
#include "platform/AtomicFile.hpp"

#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;
using KicadStoreDetail::pathCovers;
using KicadStoreDetail::toPath;

namespace {

const char* const kFolderList = "lib_cache.conf";
const char* const kImportedList = "imported_lib_cache.conf";
const char* const kFileList = "individual_files_cache.conf";

// The lines of a list file; empty when it does not exist or cannot be read.
std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    // Without a data folder there is no list: a bare file name would be
    // read from whatever the working folder is.
    if (!file.parent_path().is_absolute()) return lines;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || ec) return lines;
    const platform::FileReadResult read = platform::readFileText(file);
    if (!read.ok) return lines;
    std::istringstream in(read.text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeList(const fs::path& file, const std::string& text, const char* what) {
    if (!file.parent_path().is_absolute()) return;
    const platform::FileWriteResult written = platform::writeFileAtomic(file, text);
    if (!written.ok) KicadStoreDetail::post(std::string("Could not save the ") + what + ": " + written.message, 2);
}

bool fitsOnALine(const std::string& text) { return text.find('\n') == std::string::npos; }

const char* kindText(ImportedLibraryKind kind) {
    switch (kind) {
    case ImportedLibraryKind::Altium: return "altium";
    case ImportedLibraryKind::Online: return "online";
    default: return "kicad";
    }
}

ImportedLibraryKind kindOf(const std::string& text) {
    if (text == "altium") return ImportedLibraryKind::Altium;
    if (text == "online") return ImportedLibraryKind::Online;
    return ImportedLibraryKind::Kicad;
}

} // namespace

// ---------------------------------------------------------------------------
// Remembered library folders

void KicadLibraryStore::loadLibraryCache() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    const std::vector<std::string> lines = readLines(setup.dataFolder / kFolderList);
    if (lines.empty()) return;
    bool dropped = false;
    holdLibraryCacheSave = true;
    libraryCacheSaveHeld = false;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (isBroadLibraryFolder(line) || !projectFolderContaining(line).empty()) {
            dropped = true;
            continue;
        }
        scanFolder(line, false);
    }
    holdLibraryCacheSave = false;
    if (dropped || libraryCacheSaveHeld) saveLibraryCache();
}

void KicadLibraryStore::saveLibraryCache() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    if (holdLibraryCacheSave) {
        libraryCacheSaveHeld = true;
        return;
    }
    std::string text;
    for (const std::string& folder : libraryFolders) {
        if (!fitsOnALine(folder) || isBroadLibraryFolder(folder) || !projectFolderContaining(folder).empty()) continue;
        text += folder;
        text += '\n';
    }
    writeList(setup.dataFolder / kFolderList, text, "list of library folders");
}

// ---------------------------------------------------------------------------
// Imported libraries
//
// Older versions kept this list in the working folder; nothing is taken
// over from there, since any file planted in a working folder would become
// the library list.

void KicadLibraryStore::loadImportedLibraryCache() {
    for (const std::string& line : readLines(setup.dataFolder / kImportedList)) {
        const auto bar = line.find('|');
        if (line.empty() || bar == std::string::npos) continue;
        const std::string name = line.substr(0, bar);
        const std::string rest = line.substr(bar + 1);
        const auto second = rest.find('|');
        const std::string path = second == std::string::npos ? rest : rest.substr(0, second);
        const ImportedLibraryKind kind =
            second == std::string::npos ? ImportedLibraryKind::Altium : kindOf(rest.substr(second + 1));
        std::error_code ec;
        if (path.empty() || !fs::exists(toPath(path), ec) || ec || isBroadLibraryFolder(path)) continue;
        {
            std::lock_guard<std::mutex> lock(importedMutex);
            importedTable[name] = {path, kind};
        }
        ++revision;
        scanFolder(path, true);
    }
}

void KicadLibraryStore::saveImportedLibraryCache() {
    std::lock_guard<std::mutex> lock(importedMutex);
    std::string text;
    for (const auto& [name, library] : importedTable) {
        if (!fitsOnALine(name) || !fitsOnALine(library.path) || name.find('|') != std::string::npos ||
            library.path.find('|') != std::string::npos)
            continue;
        text += name + "|" + library.path + "|" + kindText(library.kind) + "\n";
    }
    writeList(setup.dataFolder / kImportedList, text, "list of imported libraries");
}

// ---------------------------------------------------------------------------
// Single library files

void KicadLibraryStore::loadIndividualFiles() {
    for (const std::string& line : readLines(setup.dataFolder / kFileList)) {
        if (stopRequested) return;
        if (line.empty()) continue;
        std::error_code ec;
        if (!fs::is_regular_file(toPath(line), ec) || ec) continue;
        if (!projectFolderContaining(line).empty()) continue;
        if (line.size() > 10 && line.compare(line.size() - 10, 10, ".kicad_mod") == 0)
            loadFootprintLibrary(line, false);
        else
            loadSymbolLibrary(line);
    }
}

void KicadLibraryStore::saveIndividualFiles() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    std::vector<std::string> paths;
    for (const auto& [key, entry] : symbolFileIndex) paths.push_back(key);
    std::set<std::string> seen;
    for (const auto& [name, footprint] : footprints)
        if (footprint && !footprint->sourcePath.empty() && seen.insert(footprint->sourcePath).second)
            paths.push_back(footprint->sourcePath);
    std::vector<std::string> imported;
    {
        std::lock_guard<std::mutex> importedLock(importedMutex);
        for (const auto& [name, library] : importedTable) imported.push_back(library.path);
    }
    // A folder with an empty path stands for everything: nothing is listed.
    for (const std::string& folder : libraryFolders)
        if (folder.empty()) paths.clear();
    for (const std::string& folder : imported)
        if (folder.empty()) paths.clear();

    std::string text;
    for (const std::string& path : paths) {
        if (!fitsOnALine(path)) continue;
        bool covered = false;
        for (const std::string& folder : libraryFolders) covered = covered || pathCovers(folder, path);
        for (const std::string& folder : imported) covered = covered || pathCovers(folder, path);
        if (covered || !projectFolderContaining(path).empty()) continue;
        std::error_code ec;
        if (!fs::is_regular_file(toPath(path), ec) || ec) continue;
        text += path;
        text += '\n';
    }
    writeList(setup.dataFolder / kFileList, text, "list of library files");
}
