#pragma once
// One schematic sheet of a project as gathered for a check over the whole
// project. The document is a schematic owned by the caller (open in the
// editor or loaded for the check) and outlives the check.
#include <string>

class Document;

struct ProjectSheet {
    const Document* document = nullptr;
    std::string path;   // empty for an unsaved document
    std::string label;  // sheet label shown with its findings
};
