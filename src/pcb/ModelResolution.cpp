#include "pcb/ModelResolution.hpp"

#include "core/Notifications.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "library/Kicad3dModels.hpp"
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

std::string repositoryModelFile(const std::string& reference) {
    const std::string f = fs::path(platform::normaliseSeparators(reference)).filename().string();
    if (f.empty()) return {};
    RepositoryIndex& index = repositoryIndex();
    std::lock_guard<std::mutex> lock(index.mutex);
    if (!index.built) {
        index.built = true;
        fs::path folder = libraryCacheDir() / "repos" / "kicad-packages3D";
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
    return {};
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
            std::string r = Kicad3dModels::resolve(path, lib ? lib->sourcePath : std::string(), this->path);
            if (r.empty()) r = repositoryModelFile(path);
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
