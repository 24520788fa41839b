#pragma once
// The one process-wide catalogue of KiCad-format symbols and footprints.
// It holds what was loaded from the remembered library folders, the files
// loaded one by one, the open project's libraries and, when the environment
// asks for them, the installed KiCad libraries. Records are handed out as
// shared pointers to const records that never change once registered; the
// change counter `revision` tells indexes and windows when to rebuild.
//
// Every member below is guarded by the recursive `storeMutex` (operations
// nest: a look-up loads a library, a library load loads the library of a
// missing parent symbol) except the imported-library table and the
// pending-import queue, which have their own plain mutexes.
#include "library/KicadFootprintData.hpp"
#include "library/KicadSymbolData.hpp"

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using SymbolPtr = std::shared_ptr<const KicadData::SymbolData>;
using FootprintPtr = std::shared_ptr<const KicadData::FootprintData>;

// One loaded symbol library file.
struct SymbolLibraryFile {
    std::string path;                      // the file key
    std::string fileName;                  // the file's name without folders
    std::vector<std::string> symbolNames;  // registered from it, in reading order
};

enum class ImportedLibraryKind : int32_t { Kicad = 0, Altium = 1, Online = 2 };

struct ImportedLibrary {
    std::string path;
    ImportedLibraryKind kind = ImportedLibraryKind::Kicad;
};

struct PendingImport {
    std::string name;
    std::string path;
    ImportedLibraryKind kind = ImportedLibraryKind::Kicad;
};

class KicadLibraryStore {
public:
    // Built on first use (one construction when several threads ask at once).
    static KicadLibraryStore& instance();

    // How a store starts. The process-wide store uses the defaults; tests
    // and tools build stores of their own with a data folder of their own.
    struct Setup {
        std::filesystem::path dataFolder;  // where the cache files live; empty: the user's data folder
        bool readCaches = true;            // read the cache files and scan their folders
        bool startLoader = true;           // start the loader thread
        bool installedRoots = true;        // honour DRAVOLENT_USE_INSTALLED_KICAD
    };
    explicit KicadLibraryStore(Setup setup);
    // A store that reads no cache file, starts no thread, ignores the
    // installed KiCad libraries and keeps its cache files in that folder.
    static Setup isolated(const std::filesystem::path& dataFolder) { return {dataFolder, false, false, false}; }

    KicadLibraryStore(const KicadLibraryStore&) = delete;
    KicadLibraryStore& operator=(const KicadLibraryStore&) = delete;
    ~KicadLibraryStore();

    // The canonical absolute form of an existing path as UTF-8 text; the
    // text itself in every other case. Never fails.
    static std::string canonicalKey(const std::string& path);

    // Ends the loader thread (waits for it). A second call does nothing.
    void stopBackgroundLoading();

    void removeSymbols(const std::vector<std::string>& names);
    void removeSymbol(const std::string& name);

    // ---- loading (library files into records) ----
    bool loadFootprintLibrary(const std::string& path, bool forceReload = false);
    void registerFootprints(const std::map<std::string, KicadData::FootprintData>& footprints);
    bool loadSymbolLibrary(const std::string& path);
    bool reloadSymbolLibrary(const std::string& path);
    // Loads the symbol libraries, then the footprint files, in the given
    // order as their own loads would (the files are read ahead on every
    // core; the single-file list is rewritten once at the end).
    void loadLibraryFiles(const std::vector<std::string>& symbolFiles, const std::vector<std::string>& footprintFiles);
    void registerSymbols(std::map<std::string, KicadData::SymbolData> symbols, const std::string& libraryKey);
    // One symbol under its own name, from the library file its sourcePath names.
    void registerSymbol(KicadData::SymbolData symbol);
    void loadFootprintsBesideSymbols(const std::string& libraryKey, const std::vector<KicadData::SymbolData>& symbols);

    // ---- folders ----
    void scanFolder(const std::string& folder, bool include = false);
    void removeLibraryFolder(const std::string& folder);

    // ---- project libraries ----
    void loadProjectLibraries(const std::string& projectPath);
    std::string projectFolder();
    // The open project's library folders (its Settings/LibFolder, else
    // lib_<name>, else <name>_lib) and its project file.
    std::vector<std::filesystem::path> projectLibraryFolders();
    std::string projectFile();

    // ---- one file's own definition of a symbol ----
    SymbolPtr symbolFromFile(const std::string& libraryPath, const std::string& name);

    // ---- look-ups and listings ----
    SymbolPtr findSymbol(const std::string& name);
    FootprintPtr findFootprint(const std::string& name);
    FootprintPtr findFootprintInLibrary(const std::string& library, const std::string& name);
    std::string footprintDescription(const std::string& name);
    std::vector<std::string> libraryFootprintNames(const std::string& library);
    std::vector<std::string> librarySymbolNames(const std::string& library);
    std::vector<std::string> allFootprintNames();
    std::vector<std::string> allSymbolNames();
    std::vector<SymbolLibraryFile> symbolFiles();
    std::vector<SymbolLibraryFile> symbolFilesUnder(const std::string& folder);
    std::map<std::string, ImportedLibrary> importedLibraries();
    std::vector<std::string> scannedFolders();

    // ---- linking a footprint to a library symbol ----
    bool linkFootprintToSymbol(const std::string& symbolName, const std::string& footprintPath);

    // ---- locating a footprint for a part ----
    FootprintPtr locateFootprint(const std::string& reference, const std::string& symbolSourcePath,
                                 const std::string& documentPath);
    FootprintPtr loadFootprintBeside(const std::string& name, const std::string& nearPath);

    // ---- cache files in the user's data folder ----
    void loadLibraryCache();
    void saveLibraryCache();
    void loadImportedLibraryCache();
    void saveImportedLibraryCache();
    void loadIndividualFiles();
    void saveIndividualFiles();

    // ---- imported libraries ----
    void queueImportedLibrary(const std::string& name, const std::string& path, ImportedLibraryKind kind);
    void registerQueuedImports();
    void registerImportedLibrary(const std::string& name, const std::string& path, ImportedLibraryKind kind);
    void removeImportedLibrary(const std::string& name);

    std::vector<std::string> roots();  // the installed-KiCad library roots, in search order
    uint64_t currentRevision() const { return revision.load(); }
    bool isStartupLoading();
    // How many library files this store has handed to a reader so far.
    uint64_t filesParsed() const { return parseCount.load(); }
    // The folder that holds this store's cache files.
    const std::filesystem::path& dataFolder() const { return setup.dataFolder; }

private:
    // ---- members of the store itself ----
    Setup setup;
    std::map<std::string, SymbolPtr> symbols;
    std::map<std::string, FootprintPtr> footprints;
    std::vector<std::string> symbolNameList;
    std::unordered_set<std::string> symbolNameSet;
    std::map<std::string, std::map<std::string, SymbolPtr>> fileSymbolCache;
    std::set<std::string> libraryFolders;
    std::map<std::string, SymbolLibraryFile> symbolFileIndex;
    std::set<std::string> loadedFootprintFiles;
    std::vector<std::string> libraryRoots;

    std::mutex importedMutex;
    std::map<std::string, ImportedLibrary> importedTable;
    std::atomic<bool> importBusy{false};
    std::string importStatus;
    std::mutex pendingMutex;
    std::deque<PendingImport> pendingImports;

    std::recursive_mutex storeMutex;
    bool startupLoading = true;
    std::string currentProjectFolder;
    struct ProjectSymbolEntry {
        std::filesystem::file_time_type writeTime;
        std::vector<SymbolPtr> symbols;
    };
    struct ProjectFootprintEntry {
        std::filesystem::file_time_type writeTime;
        std::vector<std::pair<std::string, FootprintPtr>> footprints;
    };
    std::map<std::string, ProjectSymbolEntry> projectSymbolCache;
    std::map<std::string, ProjectFootprintEntry> projectFootprintCache;
    std::string currentProjectFile;
    std::vector<std::filesystem::path> currentProjectLibraryFolders;
    std::thread loaderThread;
    std::mutex loaderJoinMutex;  // one joiner at a time
    std::atomic<bool> stopRequested{false};
    std::atomic<uint64_t> revision{0};
    std::atomic<uint64_t> parseCount{0};
    // While the folder list is read at start-up, its rewrites are gathered
    // into one at the end.
    bool holdLibraryCacheSave = false;
    bool libraryCacheSaveHeld = false;

    void registerSymbolsLocked(const std::map<std::string, KicadData::SymbolData>& symbols,
                               const std::string& libraryKey);
    bool registerFootprintLocked(const std::string& name, FootprintPtr footprint);

    // A folder scan reads its files ahead on every core; the loads that
    // follow, one by one in walk order, take what was read (so what is
    // registered never depends on the number of threads). A file whose
    // read-ahead failed is read again by its load, which reports the failure.
    void readAhead(const std::vector<std::string>& symbolFiles, const std::vector<std::string>& footprintFiles);
    bool takeReadAheadSymbols(const std::string& key, std::vector<KicadData::SymbolData>& out);
    bool takeReadAheadFootprints(const std::string& key, std::vector<KicadData::FootprintData>& out);
    void clearReadAhead();
    std::mutex readAheadMutex;
    std::map<std::string, std::vector<KicadData::SymbolData>> readAheadSymbols;
    std::map<std::string, std::vector<KicadData::FootprintData>> readAheadFootprints;
    void runLoader();

    // ---- look-up indexes and caches (rebuilt when their stamps go stale) ----
    // A stamp of ~0 never matches a live change counter, so the first look-up
    // builds every index.
    static constexpr uint64_t kStaleStamp = ~uint64_t{0};
    struct FileFootprint {
        std::filesystem::file_time_type writeTime;
        FootprintPtr footprint;
    };
    // Every base name and every tail after '_', '-' or ':' of a symbol key.
    std::map<std::string, SymbolPtr> symbolAliasIndex;
    uint64_t symbolAliasRevision = kStaleStamp;
    size_t symbolAliasCount = 0;
    // File stems of footprint keys, and stems without _BottomExtracted / _TopExtracted.
    std::map<std::string, FootprintPtr> footprintVariantIndex;
    uint64_t footprintVariantRevision = kStaleStamp;
    size_t footprintVariantCount = 0;
    // "library:name" -> the footprint of that library's own file; empty: a remembered miss.
    std::map<std::string, FootprintPtr> libraryFootprintCache;
    uint64_t libraryFootprintRevision = kStaleStamp;
    // Footprint files parsed for findFootprintInLibrary, by path.
    std::map<std::string, FileFootprint> footprintFileCache;
    // Footprint files read beside a symbol library, by canonical key; never registered.
    std::map<std::string, FileFootprint> besideFootprintCache;

    void refreshSymbolAliasIndex();
    void refreshFootprintVariantIndex();
    // Loads the library named by a nickname from the installed roots; true
    // when one candidate loaded.
    bool loadSymbolLibraryByNickname(const std::string& library, const std::string& symbolName);
};

// ---- free helpers of the store ----
bool isBroadLibraryFolder(const std::string& folder);
std::string normalizeFolderPath(const std::string& path);
bool keepsProjectEntry(const std::string& heldSource, const std::string& newcomerSource, const std::string& projectFolder);
bool fileTimeMatches(const std::string& path, std::filesystem::file_time_type stored);
// Gives a derived symbol its parent's drawing, within one map of symbols.
// A chain of derivations that comes back to a name already on it, or grows
// longer than a sane library needs, ends as if the parent were missing.
void resolveDerivedSymbol(const std::string& name, std::map<std::string, SymbolPtr>& symbols);
// The installed-KiCad library roots that DRAVOLENT_USE_INSTALLED_KICAD asks
// for, in search order; mountFolder is where AppImage mounts appear ("/tmp").
std::vector<std::string> installedKicadRoots(const std::filesystem::path& mountFolder);
bool libraryFolderMatches(const std::string& filePath, const std::string& library);
std::string setKicadSymbolFootprint(const std::string& fileText, const std::string& symbolName,
                                    const std::string& footprintReference);
std::string setLegacySymbolFootprint(const std::string& fileText, const std::string& symbolName,
                                     const std::string& footprintReference);
