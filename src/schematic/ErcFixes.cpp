#include "schematic/ErcFixes.hpp"

#include "schematic/SchematicDocument.hpp"

namespace SchERC {

namespace {

// The rule set of this build has no automatic fixes, so no item can be
// repaired yet; the reason names the rule so the person knows what to do.
std::string noFixFor(const Item& item) {
    return "No automatic fix is available for " + (item.ruleId.empty() ? std::string("this finding") : "rule " + item.ruleId) +
           "; it has to be corrected by hand.";
}

std::string sheetMissing(const Item& item, const Report& report) {
    if (item.sheet < 0 || item.sheet >= static_cast<int>(report.sheetPaths.size()))
        return "The finding names no sheet of this check.";
    const std::string& path = report.sheetPaths[static_cast<std::size_t>(item.sheet)];
    return "The sheet " + (path.empty() ? report.sheetNames[static_cast<std::size_t>(item.sheet)] : path) +
           " could not be opened.";
}

} // namespace

std::vector<FixResult> applyFixes(const std::vector<Item>& items, const Report& report, const SheetResolver& resolver,
                                  const CommandJournal::Origin& origin) {
    CommandJournal::ScopedOrigin scope(origin);
    std::vector<FixResult> results;
    results.reserve(items.size());
    for (const Item& item : items) {
        const std::shared_ptr<SchematicDocument> sheet = resolver ? resolver(item.sheet) : nullptr;
        results.push_back({false, item.key, sheet ? noFixFor(item) : sheetMissing(item, report)});
    }
    return results;
}

FixPreview previewFix(const Item& item, const Report& report, const SheetResolver& resolver) {
    const std::shared_ptr<SchematicDocument> sheet = resolver ? resolver(item.sheet) : nullptr;
    FixPreview preview;
    preview.whyNot = sheet ? noFixFor(item) : sheetMissing(item, report);
    return preview;
}

} // namespace SchERC

PlacedComponent makeNoConnectComponent(PointF point, const std::string& designator) {
    PlacedComponent c;
    c.id = designator;
    c.name = "NoConnect";
    c.type = "NoConnect";
    c.x = point.x;
    c.y = point.y;
    c.designatorPrefix = "#NC";
    c.designatorAttribute = TextAttribute(designator, 0.f, 0.f);
    c.designatorAttribute.visible = false;
    c.valueAttribute.visible = false;
    ComponentPin pin;
    pin.number = "1";
    pin.name = "NC";
    pin.length = 0.f;
    pin.electrical_type = "no_connect";
    pin.nameAttribute.visible = false;
    pin.numberAttribute.visible = false;
    c.pins.push_back(pin);
    return c;
}
