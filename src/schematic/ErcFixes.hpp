#pragma once
// Fixing the findings of an electrical rules check: the items a person (or the
// agent) chose, what applying their fixes would do, and applying them on their
// sheets. Interface thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "documents/CommandJournal.hpp"
#include "schematic/SchErc.hpp"
#include "schematic/SchematicSheet.hpp"

class SchematicDocument;

namespace SchERC {

// What applying a list of fixes did: (item key, what was done) for each fixed
// item, (item key, why not) for each item left as it was.
struct FixOutcome {
    std::vector<std::pair<std::string, std::string>> fixed;
    std::vector<std::pair<std::string, std::string>> unfixed;
};

// One item's result of applyFixes.
struct FixResult {
    bool fixed = false;
    std::string key;
    std::string text;  // what was done, or why not
};

// What applying one item's fix would do.
struct FixPreview {
    bool possible = false;
    std::string action;  // what it would do
    std::string whyNot;
};

// Gives the schematic of a sheet index of the report, or none.
using SheetResolver = std::function<std::shared_ptr<SchematicDocument>(int sheetIndex)>;

// Applies the items' fixes on their sheets, one undo step per sheet under
// the origin; returns one result per item, in order. A sheet the resolver
// cannot give leaves its items unfixed.
std::vector<FixResult> applyFixes(const std::vector<Item>& items, const Report& report, const SheetResolver& resolver,
                                  const CommandJournal::Origin& origin);

// Tells what applying the item's fix would do, without applying it.
FixPreview previewFix(const Item& item, const Report& report, const SheetResolver& resolver);

} // namespace SchERC

// A placed "NoConnect" flag at the point (sheet units) under the designator:
// one pin "1" at its origin, no texts shown.
PlacedComponent makeNoConnectComponent(PointF point, const std::string& designator);
