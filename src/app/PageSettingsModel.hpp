#pragma once
// The page settings of schematic sheets without the dialog: sheet numbering
// from the project's sheet list, the border colour presets, logo import, and
// copying the active sheet's setup to the project's other sheets, open or
// closed, with every write checked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/DocumentRecords.hpp"

class Document;
class SchematicDocument;

namespace pagesettings {

inline constexpr const char* kFormats[4] = {"A4 (297x210mm)", "A3 (420x297mm)", "A2 (594x420mm)", "Custom"};

struct BorderPreset {
    const char* name;
    float swatch[4];      // what the button shows
    std::uint32_t value;  // what it stores (red in the low byte)
};
const std::vector<BorderPreset>& borderPresets();

// Field by field equality (the unstored `file_name` is ignored).
bool sameSetup(const SheetSetup& a, const SheetSetup& b);

// When the path is in the project's sheet list (exact text), writes the
// sheet number (position + 1) and total; returns whether it did.
bool numberSheet(SheetSetup& setup, const std::string& path, const std::vector<std::string>& projectSheets);

// The active sheet's setup for another sheet, keeping that sheet's title,
// sheet number and total.
void copySetupKeepingIdentity(const SheetSetup& from, SheetSetup& to);

struct LogoImport {
    bool ok = false;
    std::string message;  // the notification text
};
// Reads the file as Base64 into the setup's logo; an unreadable or empty
// file leaves the logo as it was.
LogoImport importLogo(SheetSetup& setup, const std::string& path);

struct ApplyResult {
    bool ok = true;                 // every sheet that should change did
    int openUpdated = 0;            // open sheets changed (and marked modified)
    int closedWritten = 0;          // closed sheets rewritten
    std::vector<std::string> failed;  // closed sheets that could not be read or written
    std::string message;            // the notification text
    int level = 0;                  // its level
    std::vector<const SchematicDocument*> logoChanged;  // open sheets whose logo changed
};

// The dialog edits the active sheet in place: when its setup differs from
// the one it had when the dialog opened, the sheet is marked modified so
// that the edits are saved with it. Returns whether it was.
bool markIfChanged(SchematicDocument& sheet, const SheetSetup& before);

// OK of the dialog. With a project open: every other open schematic (when
// neither it nor the active sheet is a simulation) takes the setup and is
// marked modified; every project sheet that is not open is loaded, changed
// and saved. The result says "Page settings updated" only when all of that
// succeeded; otherwise it names the sheets left unchanged, at level 3.
ApplyResult applyToProject(const SchematicDocument& active, const std::vector<std::shared_ptr<Document>>& open,
                           const std::vector<std::string>& projectSheets, bool projectOpen);

} // namespace pagesettings
