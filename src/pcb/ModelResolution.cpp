#include "pcb/ModelResolution.hpp"

#include "core/Notifications.hpp"
#include "documents/ProjectManager.hpp"
#include "library/KicadFootprintData.hpp"
#include "mechanical/ModelCache.hpp"
#include "pcb/LibraryLookup.hpp"
#include "pcb/PcbDocument.hpp"
#include "platform/PathContainment.hpp"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool entryExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::vector<std::string> projectFiles() {
    const ProjectManager& pm = ProjectManager::instance();
    return pm.openOrder;
}

fs::path activeLibraryFolder() {
    const ProjectManager::Project* p = ProjectManager::instance().activeProject();
    if (!p || p->file.empty()) return {};
    return fs::path(p->folder) / p->libFolder;
}

std::string libraryCacheDir() {
    if (const char* v = std::getenv("DRAVOLENT_LIBRARY_CACHE"); v && *v) return v;
    for (const char* var : {"USERPROFILE", "HOME"})
        if (const char* v = std::getenv(var); v && *v) return (fs::path(v) / ".dravolent" / "library_cache").string();
    return (fs::path(".dravolent") / "library_cache").string();
}

std::string variableValue(const std::string& name) {
    if (name == "KIPRJMOD" || name == "KIPROJMOD") {
        auto files = projectFiles();
        return files.empty() ? std::string() : fs::path(files.front()).parent_path().string();
    }
    if (const char* v = std::getenv(name.c_str())) return v;
    if (name.find("3DMODEL_DIR") != std::string::npos || name == "KISYS3DMOD") {
        std::vector<fs::path> folders;
        fs::path lib = activeLibraryFolder();
        folders.push_back(lib.parent_path() / "Library" / "3d_model");
        folders.push_back("/usr/share/kicad/3dmodels");
        folders.push_back("/usr/share/kicad/modules/packages3d");
        std::error_code ec;
        for (const fs::path& f : folders)
            if (fs::is_directory(f, ec)) return f.string();
    }
    return {};
}

std::string expandVariables(std::string t) {
    size_t pos = 0;
    for (;;) {
        size_t a = t.find("${", pos), b = t.find("$(", pos);
        size_t open = std::min(a, b);
        if (open == std::string::npos) break;
        char close = open == a ? '}' : ')';
        size_t end = t.find(close, open + 2);
        if (end == std::string::npos) break;
        std::string name = t.substr(open + 2, end - open - 2);
        std::string value = variableValue(name);
        if (!value.empty()) {
            t.replace(open, end - open + 1, value);
            pos = open + value.size();
        } else {
            pos = end + 1;
        }
    }
    return t;
}

struct RepositoryIndex {
    std::mutex mutex;
    bool built = false;
    std::map<std::string, std::string> files;
};

RepositoryIndex& repositoryIndex() {
    static RepositoryIndex index;
    return index;
}

} // namespace

std::string findModelFile(const std::string& candidate) {
    if (candidate.empty()) return {};
    if (entryExists(candidate)) return candidate;
    fs::path p(candidate);
    if (lower(p.extension().string()) == ".wrl") {
        for (const char* ext : {".step", ".stp"}) {
            fs::path alt = p;
            alt.replace_extension(ext);
            if (entryExists(alt)) return alt.string();
        }
    }
    return {};
}

std::string resolveModelPath(const std::string& reference, const std::string& hint) {
    std::string t = expandVariables(reference);
    std::string generic = platform::normaliseSeparators(t);
    fs::path p(generic);
    std::string f = p.filename().string();
    std::vector<fs::path> candidates{p};
    fs::path lib = activeLibraryFolder();
    candidates.push_back(lib / f);
    candidates.push_back(lib.parent_path() / "Library" / "3d_model" / f);
    for (const std::string& proj : projectFiles()) {
        fs::path d = fs::path(proj).parent_path();
        std::string stem = fs::path(proj).stem().string();
        candidates.push_back(d / ("lib_" + stem) / f);
        candidates.push_back(d / "lib" / f);
        candidates.push_back(d / "Library" / "3d_model" / f);
    }
    if (!hint.empty()) {
        candidates.push_back(fs::path(hint) / f);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(hint, ec)) {
            std::string name = entry.path().filename().string();
            bool libFolder = name.size() > 4 && (name.rfind("lib_", 0) == 0 || name.compare(name.size() - 4, 4, "_lib") == 0);
            if (libFolder && entry.is_directory(ec)) candidates.push_back(entry.path() / f);
        }
    }
    for (const fs::path& c : candidates) {
        std::string found = findModelFile(c.string());
        if (!found.empty()) return found;
    }
    RepositoryIndex& index = repositoryIndex();
    std::lock_guard<std::mutex> lock(index.mutex);
    if (!index.built) {
        index.built = true;
        fs::path folder = fs::path(libraryCacheDir()) / "repos" / "kicad-packages3D";
        std::error_code ec;
        if (fs::is_directory(folder, ec)) {
            for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec)) {
                if (!it->is_regular_file(ec)) continue;
                index.files.emplace(lower(it->path().filename().string()), it->path().string());
            }
        }
    }
    std::string key = lower(f);
    if (auto it = index.files.find(key); it != index.files.end()) return it->second;
    std::string stem = lower(fs::path(f).stem().string());
    for (const char* ext : {".step", ".stp", ".wrl"})
        if (auto it = index.files.find(stem + ext); it != index.files.end()) return it->second;
    return t;
}

void PcbDocument::preloadModels() {
    std::set<std::string> working;
    int count = 0;
    for (const auto& [name, fp] : footprints.footprints) {
        auto lib = findLibraryFootprint(fp.libName);
        std::vector<std::string> paths;
        if (!fp.models.empty()) {
            for (const FootprintModel& m : fp.models) paths.push_back(m.path);
        } else if (lib) {
            for (const FootprintModel& m : lib->models) paths.push_back(m.path);
        }
        for (const std::string& path : paths) {
            if (path.empty()) continue;
            std::string r = resolveModelPath(path, {});
            if (r.empty() || !fs::exists(fs::path(r))) {
                Notifications::instance().push("Failed to resolve 3D model for: " + path + " (resolved to: " + r + ")", 2);
                continue;
            }
            if (working.insert(r).second) {
                Notifications::instance().push("Pre-loading 3D model: " + r, 0);
                ModelCache::instance().request(r);
                ++count;
            }
        }
    }
    if (count > 0)
        Notifications::instance().push("Pre-loading " + std::to_string(count) + " 3D models in background", 0);
    ModelHeightCache::prefetch(std::vector<std::string>(working.begin(), working.end()));
}
