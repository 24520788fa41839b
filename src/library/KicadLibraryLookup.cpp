// Finding symbols and footprints by name, and the listings the library
// windows show.
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"
#include "library/LibraryNames.hpp"
#include "library/kicad/KicadFootprintReader.hpp"
#include "platform/PathContainment.hpp"

#include <algorithm>
#include <exception>
#include <system_error>

namespace fs = std::filesystem;
using KicadStoreDetail::isFolder;
using KicadStoreDetail::lowerAscii;
using KicadStoreDetail::pathExists;

namespace {




bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

// The text after the first colon of a map key, or the whole key.
std::string_view keyBase(std::string_view key) {
    const auto colon = key.find(':');
    return colon == std::string_view::npos ? key : key.substr(colon + 1);
}

} // namespace

SymbolPtr KicadLibraryStore::findSymbol(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    if (auto it = symbols.find(name); it != symbols.end()) return it->second;

    const std::string library = LibraryNames::libraryPart(name);
    const std::string part = LibraryNames::namePart(name);
    if (part != name) {
        if (auto it = symbols.find(part); it != symbols.end()) return it->second;
    }

    refreshSymbolAliasIndex();
    if (auto it = symbolAliasIndex.find(part); it != symbolAliasIndex.end()) return it->second;

    if (name.find(':') == std::string::npos) return {};
    if (!loadSymbolLibraryByNickname(library, part)) return {};

    if (auto it = symbols.find(name); it != symbols.end()) return it->second;
    if (auto it = symbols.find(part); it != symbols.end()) return it->second;
    for (const auto& [key, record] : symbols)
        if (keyBase(key) == part || key == part) return record;
    return {};
}

void KicadLibraryStore::refreshSymbolAliasIndex() {
    const uint64_t now = revision.load();
    if (symbolAliasRevision == now && symbolAliasCount == symbols.size()) return;
    symbolAliasIndex.clear();
    for (const auto& [key, record] : symbols) {
        const std::string_view base = keyBase(key);
        symbolAliasIndex.try_emplace(std::string(base), record);
        // Every tail after a separator: Regulator:LM7805_TO220 is also TO220.
        for (size_t i = 0; i + 1 < base.size(); ++i) {
            const char c = base[i];
            if (c == '_' || c == '-' || c == ':') symbolAliasIndex.try_emplace(std::string(base.substr(i + 1)), record);
        }
    }
    symbolAliasRevision = now;
    symbolAliasCount = symbols.size();
}

bool KicadLibraryStore::loadSymbolLibraryByNickname(const std::string& library, const std::string& part) {
    // The nickname and the symbol name come from design files and user input:
    // they are only ever used as one entry of a root folder.
    if (!platform::isSingleFileName(library)) return false;
    const bool partIsFileName = platform::isSingleFileName(part);
    const auto tryLoad = [this](const fs::path& candidate) {
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return false;
        try {
            return loadSymbolLibrary(candidate.string());
        } catch (const std::exception&) {
            return false;  // a candidate that does not load is passed over
        }
    };
    for (const std::string& root : libraryRoots) {
        const fs::path folder(root);
        if (!pathExists(folder)) continue;
        const fs::path symbolDirectory = folder / (library + ".kicad_symdir");
        if (partIsFileName && isFolder(symbolDirectory) && tryLoad(symbolDirectory / (part + ".kicad_sym"))) return true;
        if (tryLoad(folder / (library + ".kicad_sym"))) return true;
        if (tryLoad(folder / (library + ".lib"))) return true;
    }
    return false;
}

FootprintPtr KicadLibraryStore::findFootprint(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    if (auto it = footprints.find(name); it != footprints.end()) return it->second;

    const std::string library = LibraryNames::libraryPart(name);
    std::string part = LibraryNames::namePart(name);
    if (LibraryNames::isFootprintFileName(part)) part = LibraryNames::fileStem(part);

    if (part != name) {
        if (auto it = footprints.find(part); it != footprints.end()) {
            FootprintPtr candidate = it->second;
            if (!library.empty() && !libraryFolderMatches(candidate ? candidate->sourcePath : std::string(), library)) {
                if (FootprintPtr own = findFootprintInLibrary(library, part)) return own;
            }
            return candidate;
        }
    }

    refreshFootprintVariantIndex();
    if (auto it = footprintVariantIndex.find(part); it != footprintVariantIndex.end()) return it->second;
    return {};
}

void KicadLibraryStore::refreshFootprintVariantIndex() {
    const uint64_t now = revision.load();
    if (footprintVariantRevision == now && footprintVariantCount == footprints.size()) return;
    footprintVariantIndex.clear();
    static constexpr std::string_view kSideSuffixes[] = {"_BottomExtracted", "_TopExtracted"};
    for (const auto& [key, record] : footprints) {
        const std::string stem = LibraryNames::fileStem(key);
        footprintVariantIndex.try_emplace(stem, record);
        for (const std::string_view suffix : kSideSuffixes)
            if (stem.size() > suffix.size() && endsWith(stem, suffix))
                footprintVariantIndex.try_emplace(stem.substr(0, stem.size() - suffix.size()), record);
    }
    footprintVariantRevision = now;
    footprintVariantCount = footprints.size();
}

FootprintPtr KicadLibraryStore::findFootprintInLibrary(const std::string& library, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    const uint64_t now = revision.load();
    if (libraryFootprintRevision != now) {
        libraryFootprintCache.clear();
        libraryFootprintRevision = now;
    }
    const std::string key = library + ":" + name;
    if (auto it = libraryFootprintCache.find(key); it != libraryFootprintCache.end()) return it->second;
    libraryFootprintCache.emplace(key, FootprintPtr{});  // a miss is remembered too

    for (const std::string& path : loadedFootprintFiles) {
        if (LibraryNames::fileStem(path) != name || !libraryFolderMatches(path, library)) continue;
        std::error_code ec;
        const auto written = fs::last_write_time(path, ec);
        if (ec) continue;
        if (auto cached = footprintFileCache.find(path);
            cached != footprintFileCache.end() && cached->second.writeTime == written) {
            libraryFootprintCache[key] = cached->second.footprint;
            return cached->second.footprint;
        }
        std::vector<KicadData::FootprintData> read;
        if (!KicadData::loadFootprintFile(path, read) || read.size() != 1) continue;
        KicadData::FootprintData copy = std::move(read.front());
        copy.name = name;
        copy.sourcePath = path;
        FootprintPtr record = std::make_shared<const KicadData::FootprintData>(std::move(copy));
        footprintFileCache[path] = FileFootprint{written, record};
        libraryFootprintCache[key] = record;
        return record;
    }
    return {};
}

bool libraryFolderMatches(const std::string& filePath, const std::string& library) {
    if (filePath.empty() || library.empty()) return true;
    std::string folder = lowerAscii(fs::path(platform::normaliseSeparators(filePath)).parent_path().filename().string());
    if (folder.size() >= 8 && endsWith(folder, ".pretty")) folder.resize(folder.size() - 7);
    const std::string nick = lowerAscii(library);
    return folder == nick || folder == nick + "_lib" || folder == "lib_" + nick;
}

std::string KicadLibraryStore::footprintDescription(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    auto it = footprints.find(name);
    if (it == footprints.end() || !it->second) return {};
    return it->second->description;
}

std::vector<std::string> KicadLibraryStore::libraryFootprintNames(const std::string& library) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(importedMutex);
        auto it = importedTable.find(library);
        if (it == importedTable.end()) return {};
        path = it->second.path;
    }
    std::vector<std::string> names;
    std::error_code ec;
    fs::recursive_directory_iterator walk(path, ec), end;
    for (; !ec && walk != end; walk.increment(ec)) {
        std::error_code statusError;
        if (!walk->is_regular_file(statusError) || statusError) continue;
        if (walk->path().extension() == ".kicad_mod") names.push_back(LibraryNames::fileStem(walk->path().string()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> KicadLibraryStore::librarySymbolNames(const std::string& library) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(importedMutex);
        auto it = importedTable.find(library);
        if (it == importedTable.end()) return {};
        path = it->second.path;
    }
    std::vector<std::string> names;
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        for (const auto& [key, file] : symbolFileIndex)
            if (startsWith(key, path)) names.insert(names.end(), file.symbolNames.begin(), file.symbolNames.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> KicadLibraryStore::allFootprintNames() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    std::vector<std::string> names;
    names.reserve(footprints.size());
    for (const auto& entry : footprints) names.push_back(entry.first);
    return names;  // the map's order is byte-wise already
}

std::vector<std::string> KicadLibraryStore::allSymbolNames() {
    std::vector<std::string> names;
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        names = symbolNameList;
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<SymbolLibraryFile> KicadLibraryStore::symbolFiles() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    std::vector<SymbolLibraryFile> files;
    files.reserve(symbolFileIndex.size());
    for (const auto& entry : symbolFileIndex) files.push_back(entry.second);
    return files;
}

std::vector<SymbolLibraryFile> KicadLibraryStore::symbolFilesUnder(const std::string& folder) {
    const std::string canonical = canonicalKey(folder);
    std::vector<SymbolLibraryFile> files;
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        for (const auto& [key, file] : symbolFileIndex)
            if (startsWith(file.path, folder) || startsWith(file.path, canonical)) files.push_back(file);
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const SymbolLibraryFile& a, const SymbolLibraryFile& b) { return a.fileName < b.fileName; });
    return files;
}

std::map<std::string, ImportedLibrary> KicadLibraryStore::importedLibraries() {
    std::lock_guard<std::mutex> lock(importedMutex);
    return importedTable;
}

std::vector<std::string> KicadLibraryStore::scannedFolders() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    return {libraryFolders.begin(), libraryFolders.end()};
}
