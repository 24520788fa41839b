#include "app/AppCallbacks.hpp"

#include <filesystem>

#include "account/UserConfig.hpp"
#include "documents/Document.hpp"
#include "schematic/SchematicDocument.hpp"
#include "simulation/SimEngines.hpp"

namespace AppCallbacks {

PrivateSheetCache& PrivateSheetCache::instance() {
    static PrivateSheetCache cache;
    return cache;
}

void PrivateSheetCache::bindTo(const std::shared_ptr<const SchERC::Report>& report) {
    const bool same = bound_ && !report_.owner_before(report) && !report.owner_before(report_);
    if (same) return;
    entries_.clear();
    report_ = report;
    bound_ = true;
}

std::shared_ptr<SchematicDocument>& PrivateSheetCache::entry(const std::string& path) { return entries_[path]; }

void PrivateSheetCache::clear() {
    entries_.clear();
    report_.reset();
    bound_ = false;
}

bool sheetOf(const SchERC::Report& report, int index, std::string& path, std::string& name) {
    if (index < 0 || static_cast<std::size_t>(index) >= report.sheetPaths.size() ||
        static_cast<std::size_t>(index) >= report.sheetNames.size())
        return false;
    path = report.sheetPaths[static_cast<std::size_t>(index)];
    name = report.sheetNames[static_cast<std::size_t>(index)];
    return true;
}

std::shared_ptr<SchematicDocument> loadSheetPrivately(const std::string& path) {
    auto doc = std::make_shared<SchematicDocument>(path);
    try {
        if (!doc->load()) return nullptr;
    } catch (...) {
        return nullptr;
    }
    return doc;
}

SchERC::SheetResolver makeSheetResolver(std::shared_ptr<const SchERC::Report> report, SheetMode mode,
                                        SheetAccess access, PrivateSheetCache& cache) {
    return [report = std::move(report), mode, access = std::move(access),
            &cache](int index) -> std::shared_ptr<SchematicDocument> {
        if (!report) return nullptr;
        std::string path, name;
        if (!sheetOf(*report, index, path, name)) return nullptr;

        if (mode == SheetMode::OpenForEditing) {
            if (!access.openSheet) return nullptr;
            return std::dynamic_pointer_cast<SchematicDocument>(access.openSheet(path, name));
        }

        cache.bindTo(report);
        if (access.openDocuments) {
            for (const std::shared_ptr<Document>& doc : access.openDocuments()) {
                auto sheet = std::dynamic_pointer_cast<SchematicDocument>(doc);
                if (!sheet || sheet->isSimulation()) continue;
                if (path.empty() ? sheet->displayName == name : sheet->path == path) return sheet;
            }
        }
        if (path.empty()) return nullptr;
        std::shared_ptr<SchematicDocument>& slot = cache.entry(path);
        if (!slot) {
            slot = access.loadSheet ? access.loadSheet(path) : nullptr;
            if (!slot) return nullptr;
        }
        return slot;
    };
}

SchERC::FixOutcome applyErcFixes(const std::vector<SchERC::Item>& items, bool approvedProposal,
                                 const std::shared_ptr<const SchERC::Report>& report,
                                 const SchERC::SheetResolver& resolver, const ApplyFixesFn& apply,
                                 const RememberFn& remember) {
    SchERC::FixOutcome outcome;
    if (!report || !apply) return outcome;
    const CommandJournal::Origin origin = approvedProposal ? CommandJournal::agentOrigin(kErcFixTool)
                                                           : CommandJournal::toolOrigin(kErcFixTool);
    const std::vector<SchERC::FixResult> results = apply(items, *report, resolver, origin);
    const std::string who = approvedProposal ? "proposed by Velkano, approved" : "by hand";
    for (const SchERC::FixResult& r : results) {
        if (!r.fixed) continue;
        outcome.fixed.emplace_back(r.key, r.text);
        if (remember) remember("erc:" + r.key, "ERC fix applied (" + who + "): " + r.text);
    }
    for (const SchERC::FixResult& r : results)
        if (!r.fixed) outcome.unfixed.emplace_back(r.key, r.text);
    return outcome;
}

std::vector<std::pair<bool, std::string>> previewErcFixes(const std::vector<SchERC::Item>& items,
                                                          const std::shared_ptr<const SchERC::Report>& report,
                                                          const SchERC::SheetResolver& resolver,
                                                          const PreviewFixFn& preview) {
    std::vector<std::pair<bool, std::string>> entries;
    entries.reserve(items.size());
    for (const SchERC::Item& item : items) {
        if (!report || !preview) {
            entries.emplace_back(false, std::string());
            continue;
        }
        const SchERC::FixPreview p = preview(item, *report, resolver);
        entries.emplace_back(p.possible, p.possible ? p.action : p.whyNot);
    }
    return entries;
}

std::atomic<bool>& offThreadWarningFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::string offThreadWarning(const std::string& path) {
    return "Design journal: an edit to " + std::filesystem::path(path).filename().string() +
           " was made off the UI thread; it is not recorded.";
}

std::function<std::string(const std::string& path)> makeJournalResolver(
    std::thread::id interfaceThread, std::function<std::string(const std::string& path)> projectOfFile,
    std::function<void(const std::string& text)> warn, std::atomic<bool>& warned) {
    return [interfaceThread, projectOfFile = std::move(projectOfFile), warn = std::move(warn),
            &warned](const std::string& path) -> std::string {
        if (path.empty()) return {};
        if (std::this_thread::get_id() == interfaceThread) return projectOfFile ? projectOfFile(path) : std::string();
        if (!warned.exchange(true) && warn) warn(offThreadWarning(path));
        return {};
    };
}

void persistEngineSettings(UserConfig& config) {
    config.simEngineNgspiceCliPath = SimEngines::enginePath(SimEngines::NgspiceCli);
    config.simEngineXycePath = SimEngines::enginePath(SimEngines::Xyce);
    config.simEngineLTspicePath = SimEngines::enginePath(SimEngines::LTspice);
    config.simSelectedEngine = SimEngines::selectedEngine();
    config.save();
}

std::string firstOpenProject(const std::vector<std::string>& openOrder) {
    return openOrder.empty() ? std::string() : openOrder.front();
}

std::string graphProject(const std::string& openProjectPath, const std::vector<std::string>& openOrder) {
    return openProjectPath.empty() ? firstOpenProject(openOrder) : openProjectPath;
}

bool runSuggestedAction(const std::string& name,
                        const std::function<void(const std::string& title, const std::function<void()>& job)>& queue,
                        const std::function<void()>& updateJob) {
    if (name != kUpdatePcbAction || !queue) return false;
    queue(kUpdatePcbTitle, updateJob);
    return true;
}

} // namespace AppCallbacks
