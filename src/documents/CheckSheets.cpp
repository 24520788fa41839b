// Gathering every schematic sheet of the active project for the electrical
// rules check: the hierarchy from the root sheet, the project's other
// schematics and the unsaved ones. Sheets open in the editor are checked as
// they are in memory; the others are loaded for the check only.
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "documents/DocumentKinds.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "documents/Recovery.hpp"

namespace fs = std::filesystem;

namespace {

bool isPlainSchematic(const std::shared_ptr<Document>& d) { return d && d->documentType() == 1 && !d->isSimulation(); }

std::string sheetLabel(const Document& doc, const std::string& given)
{
    if (!given.empty())
        return given;
    if (!doc.path.empty())
        return fs::path(doc.path).stem().string();
    return doc.displayName;
}

class SheetCollector {
public:
    std::map<std::string, std::shared_ptr<Document>> open;  // by normal path
    std::vector<std::shared_ptr<Document>> loaded;
    std::vector<std::pair<std::string, std::string>> stack;  // path, label
    std::set<std::string> visited;
    std::vector<ProjectSheet> sheets;

    std::shared_ptr<Document> findOrLoad(const std::string& path)
    {
        if (auto it = open.find(normalizePathText(path)); it != open.end())
            return it->second;
        std::error_code ec;
        if (!fs::exists(fs::path(path), ec))
            return {};
        try {
            auto make = DocumentKinds::makers(DocumentKinds::kSchematic).fromPath;
            if (!make)
                return {};
            std::shared_ptr<Document> doc = make(path);
            if (!doc || !doc->load())
                return {};
            loaded.push_back(doc);
            return doc;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[SHEETS] reading %s: %s\n", path.c_str(), e.what());
            return {};
        }
    }

    void addSheet(const std::shared_ptr<Document>& doc, const std::string& label)
    {
        sheets.push_back({doc.get(), doc->path, sheetLabel(*doc, label)});
    }

    void walk()
    {
        while (!stack.empty()) {
            const auto [path, label] = stack.back();
            stack.pop_back();
            if (!visited.insert(normalizePathText(path)).second)
                continue;
            const std::shared_ptr<Document> doc = findOrLoad(path);
            if (!doc)
                continue;
            addSheet(doc, label);
            const std::vector<SheetLink> links = doc->sheetLinks();
            for (auto it = links.rbegin(); it != links.rend(); ++it)
                stack.emplace_back(childSheetPath(path, it->value), it->label);
        }
    }
};

} // namespace

std::vector<ProjectSheet> DocumentManager::collectCheckSheets(std::vector<std::shared_ptr<Document>>& keepAlive)
{
    SheetCollector c;
    std::vector<std::shared_ptr<Document>> unsaved;
    for (const auto& d : documents) {
        if (!isPlainSchematic(d))
            continue;
        if (d->path.empty())
            unsaved.push_back(d);
        else
            c.open[normalizePathText(d->path)] = d;
    }
    try {
        ProjectManager& projects = ProjectManager::instance();
        if (!projects.activeKey.empty()) {
            const std::string root = projectRootSchematic(*this);
            if (!root.empty()) {
                c.stack.emplace_back(root, std::string());
                c.walk();
            }
            const std::vector<std::string> listed = projects.activeSchematicFiles();
            for (const std::string& path : listed) {
                if (c.visited.count(normalizePathText(path)))
                    continue;
                c.stack.emplace_back(path, std::string());
                c.walk();
            }
            for (const auto& d : unsaved)
                c.addSheet(d, {});
        } else {
            for (const auto& [path, d] : c.open)
                c.addSheet(d, {});
            for (const auto& d : unsaved)
                c.addSheet(d, {});
        }
    } catch (const std::exception& e) {
        DocumentNotices::post(std::string("Could not gather the project's sheets: ") + e.what(), 3);
    }
    keepAlive.insert(keepAlive.end(), c.loaded.begin(), c.loaded.end());
    return c.sheets;
}

std::shared_ptr<Document> DocumentManager::findOrOpenSchematic(const std::string& path, const std::string& name)
{
    const std::string normal = path.empty() ? std::string() : normalizePathText(path);
    for (const auto& d : documents) {
        if (!isPlainSchematic(d))
            continue;
        if (!path.empty() && !d->path.empty() && normalizePathText(d->path) == normal)
            return d;
        if (path.empty() && d->path.empty() && d->displayName == name)
            return d;
    }
    if (path.empty())
        return {};
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec))
        return {};
    if (hasNewerAutosave(path)) {
        queueOpen(path);
        return {};
    }
    try {
        auto make = DocumentKinds::makers(DocumentKinds::kSchematic).fromPath;
        if (!make)
            return {};
        std::shared_ptr<Document> doc = make(path);
        if (!doc || !doc->load())
            return {};
        documents.push_back(doc);
        activeIndex = static_cast<int>(documents.size()) - 1;
        bringToFront = true;
        return doc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[SHEETS] reading %s: %s\n", path.c_str(), e.what());
        return {};
    }
}
