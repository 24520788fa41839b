#include "library/KicadLibraryStore.hpp"

#include "core/Notifications.hpp"
#include "library/ComponentStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"
#include "platform/AppPaths.hpp"
#include "platform/PathContainment.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;
using KicadStoreDetail::toPath;

// ---------------------------------------------------------------------------
// Helpers shared by the store's source files

namespace KicadStoreDetail {

bool pathCovers(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty()) return false;
    return platform::isSameOrInside(toPath(path), toPath(folder));
}

void post(const std::string& message, int level) { Notifications::instance().push(message, level); }

namespace {
thread_local int t_batchDepth = 0;
thread_local bool t_rewriteDue = false;
thread_local int t_nestedLoads = 0;
} // namespace

ListRewriteBatch::ListRewriteBatch(KicadLibraryStore& store) : store_(store) { ++t_batchDepth; }

ListRewriteBatch::~ListRewriteBatch() {
    if (--t_batchDepth > 0 || !t_rewriteDue) return;
    t_rewriteDue = false;
    try {
        store_.saveIndividualFiles();
    } catch (const std::exception& e) {
        post(std::string("Could not save the list of library files: ") + e.what(), 2);
    }
}

bool ListRewriteBatch::deferRewrite() {
    if (t_batchDepth == 0) return false;
    t_rewriteDue = true;
    return true;
}

NestedLoad::NestedLoad() { ++t_nestedLoads; }
NestedLoad::~NestedLoad() { --t_nestedLoads; }
bool NestedLoad::tooDeep() const { return t_nestedLoads > kMaxDepth; }

} // namespace KicadStoreDetail

// ---------------------------------------------------------------------------
// Construction, the loader thread and shutdown

namespace {

// An AppImage mount of KiCad counts only when it is a real folder (not a
// link) of this user: anyone may create entries in /tmp.
bool isOwnMountFolder(const fs::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

std::vector<std::string> installedKicadRoots(const fs::path& mountFolder) {
    std::vector<std::string> roots;
    const char* wanted = std::getenv("DRAVOLENT_USE_INSTALLED_KICAD");
    if (!wanted || wanted[0] == '\0' || wanted[0] == '0') return roots;
    if (const char* home = std::getenv("HOME")) roots.push_back(std::string(home) + "/kicad_libraries");
    roots.push_back("/usr/share/kicad/symbols");
    roots.push_back("/usr/share/kicad/library");
    roots.push_back("/usr/share/kicad/footprints");
    std::error_code ec;
    if (mountFolder.empty() || !fs::exists(mountFolder, ec)) return roots;
    try {
        for (fs::directory_iterator it(mountFolder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() < 12 || name.compare(0, 12, ".mount_kicad") != 0) continue;
            if (!isOwnMountFolder(it->path())) continue;
            const std::string base = it->path().string();
            for (const char* tail : {"/share/kicad/symbols", "/share/kicad/library", "/share/kicad/footprints",
                                     "/usr/share/kicad/symbols", "/usr/share/kicad/library",
                                     "/usr/share/kicad/footprints"})
                roots.push_back(base + tail);
        }
    } catch (const std::exception&) {
        // the roots found so far stand
    }
    return roots;
}

KicadLibraryStore& KicadLibraryStore::instance() {
    static KicadLibraryStore store{Setup{}};
    return store;
}

KicadLibraryStore::KicadLibraryStore(Setup s) : setup(std::move(s)) {
    // The services the loader thread uses are built first, so that at exit
    // they are destroyed only after this store has ended that thread.
    Notifications::instance();
    ComponentStore::instance();
    if (setup.dataFolder.empty()) setup.dataFolder = platform::dataDir().path;
    if (!setup.dataFolder.empty() && setup.dataFolder.is_relative()) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(setup.dataFolder, ec);
        setup.dataFolder = ec ? fs::path() : absolute;
    }
    if (setup.readCaches) {
        loadLibraryCache();
        loadImportedLibraryCache();
    }
    if (setup.installedRoots) libraryRoots = installedKicadRoots("/tmp");
    if (setup.startLoader)
        loaderThread = std::thread([this] { runLoader(); });
    else
        startupLoading = false;  // nothing is reloaded in the background
}

KicadLibraryStore::~KicadLibraryStore() { stopBackgroundLoading(); }

void KicadLibraryStore::runLoader() {
    try {
        loadIndividualFiles();
    } catch (const std::exception& e) {
        KicadStoreDetail::post(std::string("Could not reload the library files of the last session: ") + e.what(), 2);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(storeMutex);
        startupLoading = false;
    }
    if (stopRequested) return;
    try {
        saveIndividualFiles();
    } catch (const std::exception& e) {
        KicadStoreDetail::post(std::string("Could not save the list of library files: ") + e.what(), 2);
    }
}

void KicadLibraryStore::stopBackgroundLoading() {
    stopRequested = true;
    std::lock_guard<std::mutex> lock(loaderJoinMutex);
    if (loaderThread.joinable()) loaderThread.join();
}

std::string KicadLibraryStore::canonicalKey(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return path;
    try {
        std::error_code ec;
        const fs::path p = toPath(path);
        const fs::path c = fs::canonical(p, ec);
        if (ec) return path;
        const std::u8string text = c.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception&) {
        return path;
    }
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

void KicadLibraryStore::removeSymbols(const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::lock_guard<std::recursive_mutex> lock(storeMutex);
    const std::unordered_set<std::string> gone(names.begin(), names.end());
    for (const std::string& name : gone) {
        symbols.erase(name);
        symbolNameSet.erase(name);
    }
    std::erase_if(symbolNameList, [&](const std::string& n) { return gone.count(n) > 0; });
    for (auto it = symbolFileIndex.begin(); it != symbolFileIndex.end();) {
        std::erase_if(it->second.symbolNames, [&](const std::string& n) { return gone.count(n) > 0; });
        it = it->second.symbolNames.empty() ? symbolFileIndex.erase(it) : std::next(it);
    }
    ++revision;
    if (!startupLoading) saveIndividualFiles();
}
