#pragma once
// What the schematic Properties window does with an edit, without the
// window: each field edit becomes one undoable command (or a refusal with a
// sentence for the person), the edit buffers of the text fields, the
// footprint a component shows, and linking a footprint file to a library
// symbol (ask first, write the library file only in a user or project
// library folder, relink that symbol's components as one undo step).
#include "commands/DrawingItemCommands.hpp"
#include "design/DocumentRecords.hpp"
#include "documents/ICommand.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CommandHistory;

namespace propedit {

// ---- commands of their own ----

// Sets (or, with no value, removes) one entry of a component's parameter map.
class SetComponentParameterCommand : public ICommand {
public:
    SetComponentParameterCommand(SchematicSheet& sheet, std::string designator, std::string key,
                                 std::optional<std::string> oldValue, std::optional<std::string> newValue);
    void execute() override;
    void undo() override;
    std::string name() const override { return "SetComponentParameterCommand"; }
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const std::optional<std::string>& value);
    SchematicSheet& sheet_;
    std::string designator_, key_;
    std::optional<std::string> old_, new_;
};

// Footprint names of several components before and after.
class SetComponentFootprintsCommand : public ICommand {
public:
    using Footprints = std::map<std::string, std::string>;  // designator -> footprint name
    SetComponentFootprintsCommand(SchematicSheet& sheet, Footprints before, Footprints after);
    void execute() override;
    void undo() override;
    std::string name() const override { return "SetComponentFootprintsCommand"; }
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const Footprints& state);
    SchematicSheet& sheet_;
    Footprints before_, after_;
};

// The whole page and title-block setup of a sheet before and after.
class ChangeSheetSetupCommand : public ICommand {
public:
    ChangeSheetSetupCommand(SheetSetup& target, SheetSetup before, SheetSetup after);
    void execute() override;
    void undo() override;
    std::string name() const override { return "ChangeSheetSetupCommand"; }

private:
    SheetSetup& target_;
    SheetSetup before_, after_;
};

// One drawing item replaced by an edited copy of itself (colour, width,
// text, size); undo puts the copy from before back.
class EditGraphicItemCommand : public ScaleGraphicsCommand {
public:
    EditGraphicItemCommand(GraphicItems& store, const DrawingItemCopy& before, const DrawingItemCopy& after);
    std::string name() const override { return "EditGraphicItemCommand"; }
};

// ---- field edits ----

// An edit turned into a command. No command and no message: nothing to do
// (the text did not change). No command and a message: refused; the message
// says why and the model is unchanged.
struct FieldEdit {
    std::shared_ptr<ICommand> command;
    std::string message;
};

// Renaming a component from the Designator field. An empty or unchanged text
// does nothing; a designator another component holds is refused with
// "Designator 'X' is already used by another component.". The rename also
// carries the designator text and the selection (one undo step).
FieldEdit designatorEdit(SchematicSheet& sheet, WireList& wires, std::set<std::string>& selection,
                         const std::string& designator, const std::string& newDesignator);
FieldEdit valueEdit(SchematicSheet& sheet, const std::string& designator, const std::string& newValue);
FieldEdit commentEdit(SchematicSheet& sheet, const std::string& designator, const std::string& newComment);
// "ExcludeFromPCB" set to "true" or "false".
FieldEdit excludeFromPcbEdit(SchematicSheet& sheet, const std::string& designator, bool exclude);
// True when the property holds exactly "true".
bool excludedFromPcb(const PlacedComponent& component);
// Moves the component; wire ends attached to its pins follow.
FieldEdit positionEdit(SchematicSheet& sheet, WireList& wires, const std::string& designator, float x, float y);
// Turns the component; wire ends attached to its pins follow.
FieldEdit rotationEdit(SchematicSheet& sheet, WireList& wires, const std::string& designator, float rotation);
// Shows or hides one attribute text: kind "CompName", "CompValue", "PinName"
// or "PinNumber" (with the pin's number).
FieldEdit attributeVisibilityEdit(SchematicSheet& sheet, const std::string& designator, const std::string& kind,
                                  const std::string& pinNumber, bool visible);
// Replaces a drawing item by an edited copy (same id, same kind).
FieldEdit graphicItemEdit(GraphicItems& store, const DrawingItemCopy& edited);
// Replaces the sheet's page and title-block setup.
FieldEdit sheetSetupEdit(SheetSetup& target, const SheetSetup& edited);
// Runs an accepted edit through the history; true when a command ran.
bool run(CommandHistory& history, const FieldEdit& edit);

// ---- edit buffers of the Designator, Value and Comment fields ----

struct ComponentBuffers {
    std::unordered_map<std::string, std::string> designatorEdits, valueEdits, commentEdits;
    std::string editedComponentId;

    // Once a frame with the single selected component (null: none): fills
    // the three buffers of its designator from the component unless they
    // already match it.
    void refresh(const PlacedComponent* component);
};

// ---- the footprint a component shows ----

// The part after the first ':' ("Package_SO:SOIC-8" -> "SOIC-8").
std::string shortFootprintName(const std::string& name);
// The footprint name of the component's library symbol: the symbol named
// like its value, else (when the symbol name is set and differs from the
// value) the one of its symbol name; empty when neither names one.
std::string symbolFootprintName(KicadLibraryStore& store, const PlacedComponent& component);

struct FootprintView {
    std::string name;       // the name looked up (possibly the symbol's)
    std::string shortName;  // without the library part
    FootprintPtr footprint; // null: not found
    // The symbol names a footprint that can be found while the component's
    // own cannot: the repair offers to switch to it.
    std::string repairName;
};
// What the component shows under "Linked Footprint" (or, with
// `symbolFallback` false, on the 3-D tab). Never changes the component.
FootprintView resolveFootprint(KicadLibraryStore& store, const PlacedComponent& component,
                               const std::string& documentPath, bool symbolFallback);
// The repair as one undo step: the component's footprint becomes `name`.
FieldEdit footprintRepairEdit(SchematicSheet& sheet, const std::string& designator, const std::string& name);

// ---- "Link Footprint & Save to File" ----

struct FootprintLinkPlan {
    std::string footprintFile;    // the chosen .kicad_mod
    std::string stem;             // its name without extension: the new footprint name
    std::string symbolName;       // the library symbol (empty: none found)
    std::string libraryFile;      // the symbol's library file (empty: none)
    bool writeLibrary = false;    // the library file may be and will be written
    std::string noWriteReason;    // why it will not be, when it will not
    std::vector<std::string> designators;  // components to relink, in sheet order
    std::string question;         // what the confirmation asks
};

// True when the file lies in one of the store's user library folders (the
// folders the person added) or the open project's library folders, after
// following links, and not in an installed KiCad library.
bool isWritableLibraryFile(KicadLibraryStore& store, const std::string& file);

// Works out what linking the chosen file to the component's library symbol
// would do: the symbol is the one the component's symbol name names (else its
// value); the components relinked are those whose library symbol is that
// same symbol (the component alone when it has none). Reads only.
FootprintLinkPlan planFootprintLink(KicadLibraryStore& store, const SchematicSheet& sheet,
                                    const PlacedComponent& component, const std::string& footprintFile);
// The same for the library preview's item: the symbol of that name.
FootprintLinkPlan planFootprintLinkForSymbol(KicadLibraryStore& store, const SchematicSheet* sheet,
                                             const std::string& symbolName, const std::string& footprintFile);

struct FootprintLinkResult {
    bool ok = false;
    std::string message;  // for the person, success or failure
    int level = 0;        // notification level
};
// Carries the plan out once it was confirmed: writes the library file when
// the plan says so (atomically, through the store); when that write fails
// nothing else changes and the result says so. Then relinks the planned
// components as one undo step (when a sheet and history are given).
FootprintLinkResult applyFootprintLink(KicadLibraryStore& store, SchematicSheet* sheet, CommandHistory* history,
                                       const FootprintLinkPlan& plan);

// ---- title block texts ----

// "A4", "A3", "A2" or "Custom" for the paper kind.
const char* paperSizeName(int paperKind);

} // namespace propedit
