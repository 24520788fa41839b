#include "library/Kicad3dModels.hpp"

#include "documents/ProjectManager.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/KicadLibraryStoreDetail.hpp"

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;
using KicadStoreDetail::lowerAscii;

namespace Kicad3dModels {

namespace {

using Clock = std::chrono::steady_clock;


bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A reference that names a place by itself: a root, a network root, or a
// drive letter with a colon and a separator (the reference already uses '/').
bool isAbsoluteReference(std::string_view text) {
    if (!text.empty() && text[0] == '/') return true;
    return text.size() >= 3 && isLetter(text[0]) && text[1] == ':' && text[2] == '/';
}

// A reference that climbs out of the folder it is joined to.
bool stepsUp(std::string_view text) {
    size_t from = 0;
    while (from <= text.size()) {
        size_t slash = text.find('/', from);
        if (slash == std::string_view::npos) slash = text.size();
        if (text.substr(from, slash - from) == "..") return true;
        from = slash + 1;
    }
    return false;
}

std::string join(const std::string& folder, const fs::path& rel) {
    if (folder.empty()) return {};
    return (fs::path(folder) / rel).string();
}

std::string envValue(const std::string& name) {
    if (name.empty()) return {};
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

bool installedKicadWanted() {
    const char* value = std::getenv("DRAVOLENT_USE_INSTALLED_KICAD");
    return value && value[0] != '\0' && value[0] != '0';
}

struct CacheKey {
    std::string document;
    std::string footprint;
    std::string reference;
    bool operator<(const CacheKey& o) const {
        return std::tie(document, footprint, reference) < std::tie(o.document, o.footprint, o.reference);
    }
};

struct CacheEntry {
    std::string resolved;
    Clock::time_point time;
};

std::mutex resolutionMutex;
std::map<CacheKey, CacheEntry> resolutionCache;

std::mutex shapeMutex;
std::vector<std::string> shapeList;
std::string shapeKey;
Clock::time_point shapeTime;
bool shapeBuilt = false;

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

ReferenceParts splitModelReference(const std::string& reference) {
    std::string text = reference;
    for (char& c : text)
        if (c == '\\') c = '/';
    ReferenceParts parts;
    if (text.size() > 3 && text[0] == '$' && (text[1] == '{' || text[1] == '(')) {
        const char closer = text[1] == '{' ? '}' : ')';
        const size_t close = text.find(closer, 2);
        if (close != std::string::npos) {
            parts.variable = text.substr(2, close - 2);
            size_t restStart = close + 1;
            while (restStart < text.size() && text[restStart] == '/') ++restStart;
            parts.rest = text.substr(restStart);
            return parts;
        }
    }
    parts.rest = text;
    return parts;
}

std::string shapesRelativePath(const std::string& rest) {
    const fs::path path(rest);
    const std::string folder = path.parent_path().filename().string();
    const std::string lower = lowerAscii(folder);
    if (lower.size() <= 9 || !endsWith(lower, ".3dshapes")) return {};
    return folder + "/" + path.filename().string();
}

std::vector<std::string> fileVariants(const std::string& candidate) {
    std::vector<std::string> variants{candidate};
    const fs::path path(candidate);
    const std::string extension = lowerAscii(path.extension().string());
    if (extension != ".wrl" && extension != ".step" && extension != ".stp") return variants;
    for (const char* replacement : {".step", ".stp", ".STEP", ".STP"}) {
        fs::path other = path;
        other.replace_extension(replacement);
        if (other.string() != candidate) variants.push_back(other.string());
    }
    return variants;
}

std::vector<std::string> systemModelFolders() {
    if (!installedKicadWanted()) return {};
    return {"/usr/share/kicad/3dmodels", "/usr/share/kicad/modules/packages3d",
            "/Applications/KiCad/KiCad.app/Contents/SharedSupport/3dmodels"};
}

std::vector<std::string> shapeFolders(const std::string& userModelsFolder,
                                      const std::vector<std::string>& systemFolders) {
    std::string key = userModelsFolder;
    for (const std::string& folder : systemFolders) key += "|" + folder;
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(shapeMutex);
    if (shapeBuilt && key == shapeKey && now - shapeTime <= std::chrono::seconds(60)) return shapeList;
    std::vector<std::string> found;
    std::vector<std::string> folders{userModelsFolder};
    folders.insert(folders.end(), systemFolders.begin(), systemFolders.end());
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) continue;
        fs::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() > 9 && endsWith(name, ".3dshapes")) found.push_back(it->path().string());
        }
    }
    shapeList = std::move(found);
    shapeKey = std::move(key);
    shapeTime = now;
    shapeBuilt = true;
    return shapeList;
}

SearchContext buildSearchContext(const std::string& footprintSourcePath, const std::string& documentPath,
                                 KicadLibraryStore& store) {
    SearchContext context;
    context.footprintSourcePath = footprintSourcePath;

    ProjectManager& projects = ProjectManager::instance();
    std::vector<std::string> projectFiles;
    if (!documentPath.empty()) {
        const std::string owner = projects.projectOfFile(documentPath);
        if (!owner.empty()) projectFiles.push_back(owner);
    }
    for (const std::string& key : projects.openOrder)
        if (!key.empty()) projectFiles.push_back(key);

    if (!documentPath.empty()) context.projectFolders.push_back(fs::path(documentPath).parent_path().string());
    if (const std::string active = projects.activeProjectFolder(); !active.empty())
        context.projectFolders.push_back(active);
    for (const std::string& file : projectFiles) {
        const fs::path folder = fs::path(file).parent_path();
        context.projectFolders.push_back(folder.string());
        context.projectFolders.push_back(folder.parent_path().string());
    }

    for (const std::string& file : projectFiles) {
        const fs::path folder = fs::path(file).parent_path();
        const std::string stem = fs::path(file).stem().string();
        if (const ProjectManager::Project* project = projects.findProject(file); project && !project->libFolder.empty())
            context.libraryFolders.push_back((folder / project->libFolder).string());
        context.libraryFolders.push_back((folder / ("lib_" + stem)).string());
        context.libraryFolders.push_back((folder / (stem + "_lib")).string());
        context.libraryFolders.push_back((folder / "lib").string());
        context.libraryFolders.push_back((folder / "Library" / "3d_model").string());
    }
    if (const fs::path active = projects.activeLibraryFolder(); !active.empty())
        context.libraryFolders.insert(context.libraryFolders.begin(), active.string());
    for (const std::string& folder : store.scannedFolders()) context.libraryFolders.push_back(folder);
    for (const auto& [name, library] : store.importedLibraries()) context.libraryFolders.push_back(library.path);

    const fs::path& data = store.dataFolder();
    context.userModelsFolder = data.empty() ? std::string() : (data / "3dmodels").string();
    context.systemModelFolders = systemModelFolders();
    context.shapeFolders = shapeFolders(context.userModelsFolder, context.systemModelFolders);
    return context;
}

SearchContext buildSearchContext(const std::string& footprintSourcePath, const std::string& documentPath) {
    return buildSearchContext(footprintSourcePath, documentPath, KicadLibraryStore::instance());
}

Resolution resolveInContext(const std::string& reference, const SearchContext& context) {
    Resolution resolution;
    if (reference.empty() || reference.find('\0') != std::string::npos) return resolution;
    const ReferenceParts parts = splitModelReference(reference);
    // A reference never climbs out of the folder it is looked for in.
    if (stepsUp(parts.rest)) return resolution;
    const fs::path rel(parts.rest);
    const std::string file = rel.filename().string();

    std::string footprintFolder;
    if (!context.footprintSourcePath.empty()) {
        std::error_code ec;
        footprintFolder = fs::is_directory(context.footprintSourcePath, ec)
                              ? context.footprintSourcePath
                              : fs::path(context.footprintSourcePath).parent_path().string();
    }

    std::vector<std::string> candidates;
    const auto add = [&](std::string candidate) {
        if (!candidate.empty()) candidates.push_back(std::move(candidate));
    };

    if (!parts.variable.empty()) {
        std::vector<std::string> roots;
        if (std::string value = envValue(parts.variable); !value.empty()) roots.push_back(std::move(value));
        const std::string& v = parts.variable;
        if (v == "KIPRJMOD" || v == "KIPROJMOD") {
            roots.insert(roots.end(), context.projectFolders.begin(), context.projectFolders.end());
            if (!footprintFolder.empty()) roots.push_back(footprintFolder);
        } else if (v == "KISYS3DMOD" || (v.size() > 10 && v.find("3DMODEL_DIR") != std::string::npos)) {
            if (!context.userModelsFolder.empty()) roots.push_back(context.userModelsFolder);
            roots.insert(roots.end(), context.systemModelFolders.begin(), context.systemModelFolders.end());
        }
        for (const std::string& root : roots) add(join(root, rel));
    } else if (isAbsoluteReference(parts.rest)) {
        // Named by a library file, an absolute place is not opened as such;
        // its file name is still looked for in the folders below.
    } else if (!parts.rest.empty()) {
        add(join(footprintFolder, rel));
        for (const std::string& folder : context.projectFolders) add(join(folder, rel));
    }

    if (!file.empty()) {
        add(join(footprintFolder, file));
        add(join(footprintFolder, fs::path("3dmodels") / file));
        for (const std::string& folder : context.libraryFolders) add(join(folder, file));
        const std::string shapes = shapesRelativePath(parts.rest);
        if (!shapes.empty()) {
            add(join(context.userModelsFolder, shapes));
            for (const std::string& folder : context.systemModelFolders) add(join(folder, shapes));
        } else {
            for (const std::string& folder : context.shapeFolders) add(join(folder, file));
        }
    }

    std::set<std::string> seen;
    for (const std::string& candidate : candidates) {
        for (const std::string& variant : fileVariants(candidate)) {
            if (!seen.insert(variant).second) continue;
            resolution.tried.push_back(variant);
            if (isRegularFile(variant)) {
                resolution.resolved = variant;
                return resolution;
            }
        }
    }
    return resolution;
}

std::string resolveWith(const std::string& reference, const std::string& footprintSourcePath,
                        const std::string& documentPath, const ContextBuilder& build) {
    const Clock::time_point now = Clock::now();
    const CacheKey key{documentPath, footprintSourcePath, reference};
    {
        std::lock_guard<std::mutex> lock(resolutionMutex);
        auto it = resolutionCache.find(key);
        if (it != resolutionCache.end()) {
            if (!it->second.resolved.empty() && isRegularFile(it->second.resolved)) return it->second.resolved;
            if (it->second.resolved.empty() && now - it->second.time < std::chrono::seconds(2)) return {};
        }
    }
    const Resolution result = resolveInContext(reference, build(footprintSourcePath, documentPath));
    std::lock_guard<std::mutex> lock(resolutionMutex);
    resolutionCache[key] = CacheEntry{result.resolved, now};
    return result.resolved;
}

std::string resolve(const std::string& reference, const std::string& footprintSourcePath,
                    const std::string& documentPath) {
    return resolveWith(reference, footprintSourcePath, documentPath,
                       [](const std::string& footprint, const std::string& document) {
                           return buildSearchContext(footprint, document);
                       });
}

std::string footprintSourcePath(const std::string& footprintName, KicadLibraryStore& store) {
    if (footprintName.empty()) return {};
    if (FootprintPtr found = store.findFootprint(footprintName)) return found->sourcePath;
    const auto colon = footprintName.find(':');
    if (colon == std::string::npos) return {};
    if (FootprintPtr found = store.findFootprint(footprintName.substr(colon + 1))) return found->sourcePath;
    return {};
}

std::string footprintSourcePath(const std::string& footprintName) {
    return footprintSourcePath(footprintName, KicadLibraryStore::instance());
}

} // namespace Kicad3dModels
