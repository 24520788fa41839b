#include "documents/ProjectWorkspace.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "documents/DocumentKinds.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "platform/AppPaths.hpp"
#include "platform/PathContainment.hpp"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Closing and reloading

bool DocumentManager::closeWorkspace(bool discardUnsaved)
{
    if (!discardUnsaved && hasUnsavedChanges()) {
        std::string names;
        for (const auto& d : documents)
            if (d && d->modified)
                names += (names.empty() ? "" : ", ") + d->displayName;
        DocumentNotices::post("The project workspace was not closed: unsaved changes in " + names, 2);
        return false;
    }
    if (!documents.empty())
        DocumentNotices::post("Closing project workspace...", 0);
    for (auto& doc : documents)
        if (doc)
            releaseInBackground(std::move(doc));
    documents.clear();
    activeIndex = -1;
    openQueue.clear();
    return true;
}

bool DocumentManager::reload(int index, bool discardUnsaved)
{
    if (index < 0 || index >= static_cast<int>(documents.size()))
        return false;
    std::shared_ptr<Document>& slot = documents[static_cast<std::size_t>(index)];
    if (!slot || slot->path.empty() || slot->untitled)
        return false;
    const std::string path = slot->path;
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec)) {
        DocumentNotices::post("Cannot reload \xE2\x80\x94 file not found: " + path, 3);
        return false;
    }
    if (slot->modified && !discardUnsaved) {
        DocumentNotices::post("Not reloaded: " + slot->displayName +
                                  " has unsaved changes. Save them, or choose to discard them first.",
                              2);
        return false;
    }
    std::shared_ptr<Document> fresh;
    try {
        fresh = openFromFile(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[DOCS] reloading %s: %s\n", path.c_str(), e.what());
        fresh.reset();
    } catch (...) {
        fresh.reset();
    }
    if (!fresh) {
        DocumentNotices::post("Failed to reload: " + path, 3);
        return false;
    }
    std::shared_ptr<Document> old = std::exchange(slot, fresh);
    releaseInBackground(std::move(old));
    DocumentNotices::post(" Reloaded: " + documentFileName(path), 1);
    bringToFront = true;
    return true;
}

// ---------------------------------------------------------------------------
// Sheet hierarchy

std::string childSheetPath(const std::string& parentSheetPath, const std::string& sheetItemValue)
{
    std::string file = sheetItemValue;
    const auto dot = file.rfind('.');
    if (dot != std::string::npos)
        file.resize(dot);
    file += ".schxml";
    const fs::path parent = fs::path(platform::normaliseSeparators(parentSheetPath)).parent_path();
    return (parent / fs::path(platform::normaliseSeparators(file))).lexically_normal().string();
}

SheetHierarchy sheetHierarchy(const DocumentManager& documents)
{
    SheetHierarchy hierarchy;
    const std::vector<std::string> sheets = ProjectManager::instance().activeSchematicFiles();
    for (const std::string& path : sheets) {
        std::error_code ec;
        if (!fs::exists(fs::path(path), ec)) {
            if (ec && ec != std::errc::no_such_file_or_directory)
                std::fprintf(stderr, "[SHEETS] %s: %s\n", path.c_str(), ec.message().c_str());
            continue;
        }
        std::shared_ptr<Document> doc;
        const int open = documents.indexOfPath(path);
        if (open >= 0) {
            const auto& d = documents.documents[static_cast<std::size_t>(open)];
            if (d && d->documentType() == 1)
                doc = d;
        }
        if (!doc) {
            try {
                if (auto make = DocumentKinds::makers(DocumentKinds::kSchematic).fromPath) {
                    doc = make(path);
                    if (doc && !doc->load())
                        doc.reset();
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[SHEETS] reading %s: %s\n", path.c_str(), e.what());
                doc.reset();
            }
        }
        if (!doc)
            continue;
        std::vector<std::string>& children = hierarchy[normalizePathText(path)];
        for (const SheetLink& link : doc->sheetLinks())
            children.push_back(childSheetPath(path, link.value));
    }
    return hierarchy;
}

std::set<std::string> childSheetSet(const SheetHierarchy& hierarchy)
{
    std::set<std::string> children;
    for (const auto& [sheet, list] : hierarchy)
        children.insert(list.begin(), list.end());
    return children;
}

std::set<std::string> subSheetPaths(const DocumentManager& documents)
{
    return childSheetSet(sheetHierarchy(documents));
}

std::string pickTopLevelSheet(const SheetHierarchy& hierarchy, const std::string& fallback)
{
    const std::set<std::string> children = childSheetSet(hierarchy);
    const std::string* best = nullptr;
    std::size_t bestCount = 0;
    for (const auto& [sheet, list] : hierarchy) {
        if (children.count(sheet))
            continue;
        if (!best || list.size() > bestCount) {
            best = &sheet;
            bestCount = list.size();
        }
    }
    return best ? *best : fallback;
}

std::string topLevelSchematic(const DocumentManager& documents, const std::string& fallback)
{
    return pickTopLevelSheet(sheetHierarchy(documents), fallback);
}

std::string projectRootSchematic(const DocumentManager& documents)
{
    const std::vector<std::string>& sheets = ProjectManager::instance().activeSchematicFiles();
    if (sheets.empty())
        return {};
    const std::string first = sheets.front();
    return topLevelSchematic(documents, first);
}

// ---------------------------------------------------------------------------
// Path helpers

fs::path libraryCacheDir()
{
    if (const char* env = std::getenv("DRAVOLENT_LIBRARY_CACHE"); env && *env)
        return fs::path(env);
    if (const char* profile = std::getenv("USERPROFILE"); profile && *profile)
        return fs::path(profile) / ".dravolent" / "library_cache";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".dravolent" / "library_cache";
    if (const platform::FolderResult home = platform::homeDir(); home.ok)
        return home.path / ".dravolent" / "library_cache";
    return fs::path(".dravolent") / "library_cache";
}

std::string normalizePathText(const std::string& path)
{
    try {
        return fs::path(path).lexically_normal().string();
    } catch (const std::exception&) {
        return path;
    }
}

namespace {

std::mutex g_projectFolderMutex;
std::unordered_map<std::string, bool> g_projectFolderCache;

bool holdsProjectFile(const fs::path& folder)
{
    const std::string key = folder.string();
    {
        std::lock_guard<std::mutex> lock(g_projectFolderMutex);
        auto it = g_projectFolderCache.find(key);
        if (it != g_projectFolderCache.end())
            return it->second;
    }
    bool found = false;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (it->is_regular_file(e) && !e && it->path().extension() == ".prjxml") {
            found = true;
            break;
        }
    }
    std::lock_guard<std::mutex> lock(g_projectFolderMutex);
    g_projectFolderCache.emplace(key, found);
    return found;
}

} // namespace

std::string owningProjectFolder(const std::string& path)
{
    try {
        const fs::path p(path);
        const std::string ext = p.extension().string();
        fs::path folder;
        std::error_code ec;
        if (ext == ".kicad_sym" || ext == ".kicad_mod" || ext == ".lib" || ext == ".mod")
            folder = p.parent_path();
        else
            folder = fs::is_directory(p, ec) ? p : p.parent_path();
        folder = folder.lexically_normal();
        // A trailing separator leaves an empty last component: drop it.
        if (!folder.empty() && folder.filename().empty() && folder != folder.root_path())
            folder = folder.parent_path();

        const fs::path cacheRoot = libraryCacheDir().lexically_normal();
        for (int step = 0; step < 3; ++step) {
            if (folder.empty())
                return {};
            if (!cacheRoot.empty() && platform::isSameOrInside(folder, cacheRoot))
                return {};
            if (holdsProjectFile(folder))
                return folder.string();
            const fs::path parent = folder.parent_path();
            if (parent.empty() || parent == folder)
                return {};
            const std::string parentName = parent.filename().string();
            const std::string name = folder.filename().string();
            if (!parentName.empty() && (name == "lib_" + parentName || name == parentName + "_lib"))
                return parent.string();
            folder = parent;
        }
    } catch (const std::exception&) {
    }
    return {};
}

namespace {

std::mutex g_containingMutex;
std::unordered_map<std::string, std::string> g_containingCache;

std::string findProjectFolderAbove(const std::string& path)
{
    fs::path p(path);
    if (p.empty())
        return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(p, ec);
    if (!ec)
        p = absolute;
    const std::string ext = p.extension().string();
    fs::path folder;
    if (ext == ".kicad_sym" || ext == ".kicad_mod" || ext == ".lib" || ext == ".mod" || ext == ".prjxml")
        folder = p.parent_path();
    else
        folder = fs::is_directory(p, ec) ? p : p.parent_path();
    folder = folder.lexically_normal();
    // A trailing separator leaves an empty last component: drop it.
    if (!folder.empty() && folder.filename().empty() && folder != folder.root_path())
        folder = folder.parent_path();

    const fs::path cacheRoot = libraryCacheDir().lexically_normal();
    while (!folder.empty()) {
        const fs::path parent = folder.parent_path();
        if (parent == folder || folder == folder.root_path())
            return {};  // the file-system root
        if (!cacheRoot.empty() && folder == cacheRoot)
            return {};
        if (holdsProjectFile(folder))
            return folder.string();
        folder = parent;
    }
    return {};
}

} // namespace

std::string projectFolderContaining(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(g_containingMutex);
        auto it = g_containingCache.find(path);
        if (it != g_containingCache.end())
            return it->second;
    }
    std::string answer;
    try {
        answer = findProjectFolderAbove(path);
    } catch (const std::exception&) {
        answer.clear();
    }
    std::lock_guard<std::mutex> lock(g_containingMutex);
    g_containingCache.emplace(path, answer);
    return answer;
}

std::vector<std::string> splitBracketList(const std::string& text)
{
    if (text.empty())
        return {};
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        std::vector<std::string> items;
        const std::string inner = text.substr(1, text.size() - 2);
        std::string piece;
        auto flush = [&] {
            const auto b = piece.find_first_not_of(" \t");
            if (b != std::string::npos) {
                const auto e = piece.find_last_not_of(" \t");
                items.push_back(piece.substr(b, e - b + 1));
            }
            piece.clear();
        };
        for (char c : inner) {
            if (c == ',' || c == ';' || c == '/')
                flush();
            else
                piece += c;
        }
        flush();
        if (items.empty())
            return {text};
        return items;
    }
    return {text};
}
