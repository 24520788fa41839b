#pragma once
// The entry of the schematic electrical rules check: the sheets of a project
// and its settings go in, a report comes out.
#include <cstdint>
#include <string>
#include <vector>

#include "design/ErcSettings.hpp"
#include "design/SheetMath.hpp"
#include "documents/ProjectSheets.hpp"

class Document;
class DocumentManager;

namespace SchERC {

// One sheet to check (see ProjectSheet).
using CheckSheet = ProjectSheet;

// Severity of a finding: 0 ignore, 1 warning, 2 error.
inline constexpr int kSeverityIgnore = 0;
inline constexpr int kSeverityWarning = 1;
inline constexpr int kSeverityError = 2;

// One finding of a check.
struct Item {
    std::string key;      // stable key of the finding across runs ("rule|sheet|...")
    std::string ruleId;
    int severity = kSeverityWarning;
    std::string message;
    int sheet = -1;           // index into Report::sheetPaths / sheetNames
    std::string sheetPath;    // file of the sheet's document; empty for an unsaved sheet
    std::string sheetName;
    PointF location{};        // sheet world units
    bool excluded = false;    // left as designed by a person
    std::string excludeReason;
    std::string excludedBy;
    std::string fixId;        // empty: the check offers no quick fix
};

enum class RunState { NotRun, Ran };

struct Report {
    // NotRun until the rules actually ran over the sheets; a report that did
    // not run says why in `message` and must never read as a clean pass.
    RunState state = RunState::NotRun;
    std::string message;
    std::vector<std::string> sheets;  // labels of the sheets handed in, in order
    // Parallel to each other (items name a sheet by its index here): the
    // sheet's file path (empty for an unsaved sheet) and its document name.
    std::vector<std::string> sheetPaths;
    std::vector<std::string> sheetNames;
    std::vector<Item> items;
    std::vector<std::string> notChecked;  // names of sheets that could not be checked
    std::uint32_t pinCount = 0;
    std::uint32_t netCount = 0;
    std::uint32_t partCount = 0;

    bool ran() const { return state == RunState::Ran; }
    // Items of that severity that are not excluded.
    int countBySeverity(int severity) const;
    int excludedCount() const;
    // The 1-based number of the item at `index` among the items that are not
    // excluded; 0 for an excluded item or an index outside the items.
    int ordinal(int index) const;
};

// The button text of a quick fix ("add_no_connect" -> "Mark as No-Connect");
// an unknown fix id is given back unchanged.
std::string fixLabel(const std::string& fixId);

// "No schematic sheet to check." for an empty list. This build has no rule
// set yet: the report lists the sheets and says the check did not run, so a
// missing check is never read as a pass.
Report check(const std::vector<CheckSheet>& sheets, const ErcSettings& settings);

// Runs the check over every sheet of the active project (or every open
// schematic without one) with the active project's settings.
Report checkProject(DocumentManager& documents);

} // namespace SchERC
