// Finding the footprint of a placed part: beside its symbol library, among
// the loaded footprints, then in the project's, the remembered and the
// installed library folders, loading candidate files on the way.
#include "documents/ProjectManager.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"
#include "library/LibraryNames.hpp"
#include "library/kicad/KicadFootprintReader.hpp"
#include "platform/PathContainment.hpp"

#include <exception>
#include <system_error>

namespace fs = std::filesystem;
using KicadStoreDetail::isFolder;
using KicadStoreDetail::pathExists;

namespace {



// The ".pretty" folders directly inside a folder, in listing order. A folder
// that cannot be listed (or stops listing) gives what was seen so far.
std::vector<fs::path> prettyFoldersIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (it->path().extension() == ".pretty" && it->is_directory(statusError) && !statusError)
            found.push_back(it->path());
    }
    return found;
}

} // namespace

FootprintPtr KicadLibraryStore::loadFootprintBeside(const std::string& name, const std::string& nearPath) {
    // The name comes from a design or library file: it may only ever name one
    // file of the folder beside the symbol library.
    if (nearPath.empty() || !platform::isSingleFileName(name)) return {};
    const fs::path file = fs::path(nearPath).parent_path() / (name + ".kicad_mod");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const std::string key = canonicalKey(file.string());
    const auto written = fs::last_write_time(file, ec);
    if (ec) return {};

    if (FootprintPtr loaded = findFootprint(name); loaded && canonicalKey(loaded->sourcePath) == key) return loaded;
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        auto it = besideFootprintCache.find(key);
        if (it != besideFootprintCache.end() && it->second.writeTime == written) return it->second.footprint;
    }

    std::vector<KicadData::FootprintData> read;
    if (!KicadData::loadFootprintFile(file.string(), read) || read.size() != 1) return {};
    KicadData::FootprintData copy = std::move(read.front());
    copy.sourcePath = key;
    copy.name = name;
    FootprintPtr record = std::make_shared<const KicadData::FootprintData>(std::move(copy));

    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    besideFootprintCache[key] = FileFootprint{written, record};
    return record;
}

FootprintPtr KicadLibraryStore::locateFootprint(const std::string& reference, const std::string& symbolSourcePath,
                                                const std::string& documentPath) {
    const std::string nickname = LibraryNames::libraryPart(reference);
    std::string name = LibraryNames::namePart(reference);
    if (LibraryNames::isFootprintFileName(name)) name = LibraryNames::fileStem(name);

    if (FootprintPtr beside = loadFootprintBeside(name, symbolSourcePath)) return beside;
    if (FootprintPtr loaded = findFootprint(name)) return loaded;

    // Everything below turns the name (and the nickname) into file names in
    // folders; a name with a folder part, "..", or an absolute path never is.
    if (!platform::isSingleFileName(name)) return {};

    std::vector<fs::path> folders;
    if (!symbolSourcePath.empty()) folders.push_back(fs::path(symbolSourcePath).parent_path());
    if (!documentPath.empty()) {
        const fs::path documentFolder = fs::path(documentPath).parent_path();
        fs::path libraryFolder = ProjectManager::instance().activeLibraryFolder();
        if (libraryFolder.empty() || !pathExists(libraryFolder)) libraryFolder = documentFolder / "lib";
        if (pathExists(libraryFolder)) folders.push_back(libraryFolder);
        folders.push_back(documentFolder);
    }
    std::vector<std::string> remembered;
    std::vector<std::string> roots;
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        remembered.assign(libraryFolders.begin(), libraryFolders.end());
        roots = libraryRoots;
    }
    for (const std::string& folder : remembered)
        if (pathExists(folder)) folders.emplace_back(folder);
    {
        std::error_code ec;
        const fs::path working = fs::current_path(ec);
        if (!ec) folders.push_back(working);
    }

    const std::string fileName = LibraryNames::isFootprintFileName(name) ? name : name + ".kicad_mod";
    const std::string symbolStem = symbolSourcePath.empty() ? std::string() : fs::path(symbolSourcePath).stem().string();

    // Loads an existing candidate and asks for the name again.
    const auto tryCandidate = [&](const fs::path& candidate) -> FootprintPtr {
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return {};
        try {
            if (!loadFootprintLibrary(candidate.string(), false)) return {};
        } catch (const std::exception&) {
            return {};
        }
        return findFootprint(name);
    };

    for (const fs::path& folder : folders) {
        if (FootprintPtr found = tryCandidate(folder / fileName)) return found;
        if (!symbolStem.empty()) {
            if (FootprintPtr found = tryCandidate(folder / (symbolStem + ".pretty") / fileName)) return found;
            if (FootprintPtr found = tryCandidate(folder / (symbolStem + ".kicad_mod"))) return found;
        }
        if (isFolder(folder))
            for (const fs::path& pretty : prettyFoldersIn(folder))
                if (FootprintPtr found = tryCandidate(pretty / fileName)) return found;
    }

    if (platform::isSingleFileName(nickname)) {
        for (const std::string& root : roots) {
            const fs::path pretty = fs::path(root) / (nickname + ".pretty");
            if (!pathExists(root) || !isFolder(pretty)) continue;
            if (FootprintPtr found = tryCandidate(pretty / fileName)) return found;
        }
    }
    for (const std::string& root : roots) {
        if (!pathExists(root)) continue;
        for (const fs::path& pretty : prettyFoldersIn(root))
            if (FootprintPtr found = tryCandidate(pretty / fileName)) return found;
    }
    return {};
}
