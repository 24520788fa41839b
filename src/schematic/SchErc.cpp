#include "schematic/SchErc.hpp"

#include "documents/Document.hpp"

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

} // namespace SchERC
