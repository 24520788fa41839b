#pragma once
// The entry of the schematic electrical rules check: the sheets of a project
// and its settings go in, a report comes out.
#include <string>
#include <vector>

#include "design/ErcSettings.hpp"
#include "documents/ProjectSheets.hpp"

class Document;
class DocumentManager;

namespace SchERC {

// One sheet to check (see ProjectSheet).
using CheckSheet = ProjectSheet;

struct Finding {
    std::string rule;
    int level = 0;  // 0 ignore, 1 warning, 2 error
    std::string sheet;
    std::string message;
};

enum class RunState { NotRun, Ran };

struct Report {
    RunState state = RunState::NotRun;
    std::string message;
    std::vector<std::string> sheets;  // labels of the sheets handed in, in order
    // Parallel to each other (items name a sheet by its index here): the
    // sheet's file path (empty for an unsaved sheet) and its document name.
    std::vector<std::string> sheetPaths;
    std::vector<std::string> sheetNames;
    std::vector<Finding> findings;
};

// "No schematic sheet to check." for an empty list. This build has no rule
// set yet: the report lists the sheets and says the check did not run, so a
// missing check is never read as a pass.
Report check(const std::vector<CheckSheet>& sheets, const ErcSettings& settings);

// Runs the check over every sheet of the active project (or every open
// schematic without one) with the active project's settings.
Report checkProject(DocumentManager& documents);

} // namespace SchERC
