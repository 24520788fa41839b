#include "schematic/SchErc.hpp"

#include <memory>

#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"

namespace SchERC {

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
