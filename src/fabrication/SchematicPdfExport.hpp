#pragma once
// Schematic drawings as one PDF file: the given sheets in order (the active
// one first), one page each.
#include <memory>
#include <string>
#include <vector>

class SchematicDocument;

struct SchematicPdfResult {
    bool ok = false;
    std::string message;  // why not, for the person
};

// This build has no schematic PDF writer yet: nothing is written and the
// result says so.
SchematicPdfResult exportSchematicPdf(const std::vector<std::shared_ptr<SchematicDocument>>& sheets,
                                      const std::string& path);
