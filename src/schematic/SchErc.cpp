#include "schematic/SchErc.hpp"

#include <memory>

#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"

namespace SchERC {

int Report::countBySeverity(int severity) const {
    int n = 0;
    for (const Item& item : items)
        if (!item.excluded && item.severity == severity) ++n;
    return n;
}

int Report::excludedCount() const {
    int n = 0;
    for (const Item& item : items)
        if (item.excluded) ++n;
    return n;
}

int Report::ordinal(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size()) || items[static_cast<std::size_t>(index)].excluded)
        return 0;
    int n = 0;
    for (int i = 0; i <= index; ++i)
        if (!items[static_cast<std::size_t>(i)].excluded) ++n;
    return n;
}

std::string fixLabel(const std::string& fixId) {
    static const struct {
        const char* id;
        const char* label;
    } kLabels[] = {
        {"add_no_connect", "Mark as No-Connect"}, {"remove_no_connect", "Remove No-Connect flag"},
        {"add_pwr_flag", "Add PWR_FLAG"},         {"annotate", "Annotate"},
        {"delete_wires", "Delete wires"},         {"delete_label", "Delete label"},
        {"rename_label", "Rename label"},
    };
    for (const auto& entry : kLabels)
        if (fixId == entry.id) return entry.label;
    return fixId;
}

Report check(const std::vector<CheckSheet>& sheets, const ErcSettings& settings) {
    (void)settings;
    Report report;
    if (sheets.empty()) {
        report.message = "No schematic sheet to check.";
        return report;
    }
    for (const CheckSheet& sheet : sheets) {
        report.sheets.push_back(sheet.label);
        report.sheetPaths.push_back(sheet.path);
        report.sheetNames.push_back(sheet.document ? sheet.document->displayName : sheet.label);
    }
    report.message = "NOT RUN: the electrical rules are not available in this build (" +
                     std::to_string(sheets.size()) + (sheets.size() == 1 ? " sheet" : " sheets") + " collected).";
    return report;
}

Report checkProject(DocumentManager& documents) {
    std::vector<std::shared_ptr<Document>> keepAlive;
    const std::vector<CheckSheet> sheets = documents.collectCheckSheets(keepAlive);
    const ErcSettings settings = ProjectManager::instance().ercSettings();
    return check(sheets, settings);
}

} // namespace SchERC
