#include "commands/schematic/PropertyEdits.hpp"

#include "commands/schematic/SchematicComponentCommands.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/CommandJournal.hpp"
#include "library/LibraryNames.hpp"
#include "platform/PathContainment.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

namespace fs = std::filesystem;

namespace propedit {

// ---- SetComponentParameterCommand ----

SetComponentParameterCommand::SetComponentParameterCommand(SchematicSheet& sheet, std::string designator,
                                                           std::string key, std::optional<std::string> oldValue,
                                                           std::optional<std::string> newValue)
    : sheet_(sheet), designator_(std::move(designator)), key_(std::move(key)), old_(std::move(oldValue)),
      new_(std::move(newValue)) {}

void SetComponentParameterCommand::apply(const std::optional<std::string>& value) {
    PlacedComponent* c = sheet_.findComponent(designator_);
    if (!c) return;
    if (value)
        c->parameters[key_] = *value;
    else
        c->parameters.erase(key_);
}

void SetComponentParameterCommand::execute() { apply(new_); }
void SetComponentParameterCommand::undo() { apply(old_); }
void SetComponentParameterCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(CommandJournal::partRef(designator_));
}

// ---- SetComponentFootprintsCommand ----

SetComponentFootprintsCommand::SetComponentFootprintsCommand(SchematicSheet& sheet, Footprints before,
                                                             Footprints after)
    : sheet_(sheet), before_(std::move(before)), after_(std::move(after)) {}

void SetComponentFootprintsCommand::apply(const Footprints& state) {
    for (const auto& [designator, footprint] : state)
        if (PlacedComponent* c = sheet_.findComponent(designator)) c->footprint = footprint;
}

void SetComponentFootprintsCommand::execute() { apply(after_); }
void SetComponentFootprintsCommand::undo() { apply(before_); }
void SetComponentFootprintsCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& [designator, footprint] : after_) ids.push_back(CommandJournal::partRef(designator));
}

// ---- ChangeSheetSetupCommand ----

ChangeSheetSetupCommand::ChangeSheetSetupCommand(SheetSetup& target, SheetSetup before, SheetSetup after)
    : target_(target), before_(std::move(before)), after_(std::move(after)) {}

void ChangeSheetSetupCommand::execute() { target_ = after_; }
void ChangeSheetSetupCommand::undo() { target_ = before_; }

// ---- EditGraphicItemCommand ----

EditGraphicItemCommand::EditGraphicItemCommand(GraphicItems& store, const DrawingItemCopy& before,
                                               const DrawingItemCopy& after)
    : ScaleGraphicsCommand(store, {{before.id(), before}}, {{after.id(), after}}) {}

// ---- field edits ----

namespace {

FieldEdit none() { return {}; }
FieldEdit refused(std::string message) { return {nullptr, std::move(message)}; }
FieldEdit accepted(std::shared_ptr<ICommand> command) { return {std::move(command), {}}; }

// The fields the Properties window edits on a drawing item.
bool sameEditedFields(const DrawingItemCopy& a, const DrawingItemCopy& b) {
    if (a.kind() != b.kind()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b.item);
            if constexpr (requires { x.color; })
                if (x.color != y.color) return false;
            if constexpr (requires { x.thickness; })
                if (x.thickness != y.thickness) return false;
            if constexpr (std::is_same_v<T, GraphicItems::Text>)
                if (x.content != y.content || x.size != y.size) return false;
            return true;
        },
        a.item);
}

bool sameSetup(const SheetSetup& a, const SheetSetup& b) {
    return a.paper_size == b.paper_size && a.custom_width == b.custom_width && a.custom_height == b.custom_height &&
           a.title == b.title && a.company == b.company && a.revision == b.revision && a.date == b.date &&
           a.drawn_by == b.drawn_by && a.sheet_num == b.sheet_num && a.sheet_total == b.sheet_total &&
           a.comment1 == b.comment1 && a.comment2 == b.comment2 && a.comment3 == b.comment3 &&
           a.comment4 == b.comment4 && a.logo_base64 == b.logo_base64 && a.border_color == b.border_color &&
           a.title_width == b.title_width && a.title_height == b.title_height;
}

} // namespace

FieldEdit designatorEdit(SchematicSheet& sheet, WireList& wires, std::set<std::string>& selection,
                         const std::string& designator, const std::string& newDesignator) {
    if (newDesignator.empty() || newDesignator == designator) return none();
    if (!sheet.findComponent(designator)) return none();
    if (sheet.findComponent(newDesignator))
        return refused("Designator '" + newDesignator + "' is already used by another component.");
    return accepted(std::make_shared<ChangeComponentIdCommand>(sheet, wires, selection, designator, newDesignator));
}

FieldEdit valueEdit(SchematicSheet& sheet, const std::string& designator, const std::string& newValue) {
    const PlacedComponent* c = sheet.findComponent(designator);
    if (!c || c->value == newValue) return none();
    return accepted(std::make_shared<ChangeComponentValueCommand>(sheet, designator, c->value, newValue));
}

FieldEdit commentEdit(SchematicSheet& sheet, const std::string& designator, const std::string& newComment) {
    const PlacedComponent* c = sheet.findComponent(designator);
    if (!c || c->comment == newComment) return none();
    return accepted(std::make_shared<ChangeComponentCommentCommand>(sheet, designator, c->comment, newComment));
}

bool excludedFromPcb(const PlacedComponent& component) {
    auto it = component.parameters.find("ExcludeFromPCB");
    return it != component.parameters.end() && it->second == "true";
}

FieldEdit excludeFromPcbEdit(SchematicSheet& sheet, const std::string& designator, bool exclude) {
    const PlacedComponent* c = sheet.findComponent(designator);
    if (!c) return none();
    const std::string wanted = exclude ? "true" : "false";
    std::optional<std::string> old;
    if (auto it = c->parameters.find("ExcludeFromPCB"); it != c->parameters.end()) old = it->second;
    if (old == wanted) return none();
    return accepted(
        std::make_shared<SetComponentParameterCommand>(sheet, designator, "ExcludeFromPCB", old, wanted));
}

FieldEdit positionEdit(SchematicSheet& sheet, WireList& wires, const std::string& designator, float x, float y) {
    const PlacedComponent* c = sheet.findComponent(designator);
    if (!c || (c->x == x && c->y == y)) return none();
    return accepted(std::make_shared<MoveCommand>(sheet, wires, MoveCommand::Positions{{designator, {c->x, c->y}}},
                                                  MoveCommand::WirePoints{},
                                                  MoveCommand::Positions{{designator, {x, y}}},
                                                  MoveCommand::WirePoints{}));
}

FieldEdit rotationEdit(SchematicSheet& sheet, WireList& wires, const std::string& designator, float rotation) {
    const PlacedComponent* c = sheet.findComponent(designator);
    if (!c || c->rotation == rotation) return none();
    return accepted(
        std::make_shared<ChangeComponentRotationCommand>(sheet, wires, designator, c->rotation, rotation));
}

FieldEdit attributeVisibilityEdit(SchematicSheet& sheet, const std::string& designator, const std::string& kind,
                                  const std::string& pinNumber, bool visible) {
    PlacedComponent* c = sheet.findComponent(designator);
    if (!c) return none();
    const TextAttribute* attribute = addressedAttribute(*c, kind, pinNumber);
    if (!attribute || attribute->visible == visible) return none();
    TextAttribute after = *attribute;
    after.visible = visible;
    return accepted(
        std::make_shared<ModifyAttributeCommand>(sheet, designator, kind, pinNumber, *attribute, std::move(after)));
}

FieldEdit graphicItemEdit(GraphicItems& store, const DrawingItemCopy& edited) {
    const std::optional<DrawingItemCopy> current = DrawingItemCopy::find(store, edited.id());
    if (!current || current->kind() != edited.kind() || sameEditedFields(*current, edited)) return none();
    return accepted(std::make_shared<EditGraphicItemCommand>(store, *current, edited));
}

FieldEdit sheetSetupEdit(SheetSetup& target, const SheetSetup& edited) {
    if (sameSetup(target, edited)) return none();
    return accepted(std::make_shared<ChangeSheetSetupCommand>(target, target, edited));
}

bool run(CommandHistory& history, const FieldEdit& edit) {
    if (!edit.command) return false;
    history.execute(edit.command);
    return true;
}

// ---- buffers ----

void ComponentBuffers::refresh(const PlacedComponent* component) {
    if (!component) {
        editedComponentId.clear();
        return;
    }
    const std::string& id = component->id;
    std::string& designator = designatorEdits[id];
    std::string& value = valueEdits[id];
    std::string& comment = commentEdits[id];
    if (editedComponentId == id && designator == component->id && value == component->value &&
        comment == component->comment)
        return;
    editedComponentId = id;
    designator = component->id;
    value = component->value;
    comment = component->comment;
}

// ---- footprints ----

std::string shortFootprintName(const std::string& name) {
    const auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string symbolFootprintName(KicadLibraryStore& store, const PlacedComponent& component) {
    std::string name;
    if (!component.value.empty())
        if (SymbolPtr s = store.findSymbol(component.value)) name = s->footprint;
    if (name.empty() && !component.name.empty() && component.name != component.value)
        if (SymbolPtr s = store.findSymbol(component.name)) name = s->footprint;
    return name;
}

namespace {

// By the short name as the library files name their footprints, then by the
// whole name, which the store keeps for footprints registered under their
// library's nickname.
FootprintPtr locateByName(KicadLibraryStore& store, const std::string& name, const PlacedComponent& component,
                          const std::string& documentPath) {
    const std::string shortName = shortFootprintName(name);
    if (FootprintPtr found = store.locateFootprint(shortName, component.sourceFolderPath, documentPath)) return found;
    if (shortName != name) return store.findFootprint(name);
    return nullptr;
}

} // namespace

FootprintView resolveFootprint(KicadLibraryStore& store, const PlacedComponent& component,
                               const std::string& documentPath, bool symbolFallback) {
    FootprintView view;
    view.name = component.footprint;
    if (view.name.empty() && symbolFallback) view.name = symbolFootprintName(store, component);
    if (view.name.empty()) return view;
    view.shortName = shortFootprintName(view.name);
    view.footprint = locateByName(store, view.name, component, documentPath);
    if (view.footprint) return view;
    const std::string fromSymbol = symbolFootprintName(store, component);
    if (!fromSymbol.empty() && fromSymbol != component.footprint &&
        locateByName(store, fromSymbol, component, documentPath))
        view.repairName = fromSymbol;
    return view;
}

FieldEdit footprintRepairEdit(SchematicSheet& sheet, const std::string& designator, const std::string& name) {
    const PlacedComponent* c = sheet.findComponent(designator);
    if (!c || name.empty() || c->footprint == name) return none();
    return accepted(std::make_shared<SetComponentFootprintsCommand>(
        sheet, SetComponentFootprintsCommand::Footprints{{designator, c->footprint}},
        SetComponentFootprintsCommand::Footprints{{designator, name}}));
}

// ---- linking a footprint file to a library symbol ----

namespace {

fs::path settledPath(const std::string& text) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(text), ec);
    if (ec) p = fs::absolute(fs::path(text), ec).lexically_normal();
    return p;
}

// The library symbol a placed component came from: by its symbol name,
// else by its value.
SymbolPtr symbolOf(KicadLibraryStore& store, const PlacedComponent& c) {
    if (!c.name.empty())
        if (SymbolPtr s = store.findSymbol(c.name)) return s;
    if (!c.value.empty() && c.value != c.name) return store.findSymbol(c.value);
    return nullptr;
}

bool sameSymbol(const SymbolPtr& a, const SymbolPtr& b) {
    if (!a || !b) return false;
    return a == b || (a->name == b->name && a->sourcePath == b->sourcePath);
}

std::string joinedDesignators(const std::vector<std::string>& designators) {
    std::string out;
    for (size_t i = 0; i < designators.size(); ++i) {
        if (i) out += ", ";
        out += designators[i];
    }
    return out;
}

void finishPlan(KicadLibraryStore& store, FootprintLinkPlan& plan, const SymbolPtr& symbol) {
    plan.stem = fs::path(plan.footprintFile).stem().string();
    if (symbol) {
        plan.symbolName = symbol->name;
        plan.libraryFile = symbol->sourcePath;
    }
    if (!symbol)
        plan.noWriteReason = "no library symbol was found for it";
    else if (plan.libraryFile.empty())
        plan.noWriteReason = "the symbol '" + plan.symbolName + "' has no library file";
    else if (!isWritableLibraryFile(store, plan.libraryFile))
        plan.noWriteReason = "'" + plan.libraryFile + "' is not in a user or project library folder";
    else
        plan.writeLibrary = true;

    std::string q;
    if (plan.writeLibrary)
        q = "Link footprint '" + plan.stem + "' to symbol '" + plan.symbolName + "' and save it to the library file '" +
            plan.libraryFile + "'?";
    else
        q = "The library file will not be changed: " + plan.noWriteReason + ".";
    if (!plan.designators.empty())
        q += "\nComponents to relink to '" + plan.stem + "': " + joinedDesignators(plan.designators) + ".";
    else
        q += "\nNo component of this sheet is relinked.";
    plan.question = std::move(q);
}

} // namespace

bool isWritableLibraryFile(KicadLibraryStore& store, const std::string& file) {
    if (file.empty()) return false;
    const fs::path target = settledPath(file);
    for (const std::string& root : store.roots())
        if (platform::isSameOrInside(target, settledPath(root))) return false;
    if (platform::isInside(target, settledPath("/usr/share/kicad"))) return false;
    std::vector<fs::path> folders;
    for (const std::string& folder : store.scannedFolders()) folders.push_back(settledPath(folder));
    for (const fs::path& folder : store.projectLibraryFolders()) folders.push_back(settledPath(folder.string()));
    for (const auto& [name, library] : store.importedLibraries()) {
        if (library.kind != ImportedLibraryKind::Kicad || library.path.empty()) continue;
        const fs::path p = settledPath(library.path);
        std::error_code ec;
        folders.push_back(fs::is_directory(p, ec) ? p : p.parent_path());
    }
    return std::any_of(folders.begin(), folders.end(),
                       [&](const fs::path& folder) { return !folder.empty() && platform::isInside(target, folder); });
}

FootprintLinkPlan planFootprintLink(KicadLibraryStore& store, const SchematicSheet& sheet,
                                    const PlacedComponent& component, const std::string& footprintFile) {
    FootprintLinkPlan plan;
    plan.footprintFile = footprintFile;
    const SymbolPtr symbol = symbolOf(store, component);
    if (symbol) {
        for (const PlacedComponent& c : sheet.components)
            if (c.id == component.id || sameSymbol(symbolOf(store, c), symbol)) plan.designators.push_back(c.id);
    } else {
        plan.designators.push_back(component.id);
    }
    finishPlan(store, plan, symbol);
    return plan;
}

FootprintLinkPlan planFootprintLinkForSymbol(KicadLibraryStore& store, const SchematicSheet* sheet,
                                             const std::string& symbolName, const std::string& footprintFile) {
    FootprintLinkPlan plan;
    plan.footprintFile = footprintFile;
    const SymbolPtr symbol = store.findSymbol(symbolName);
    if (sheet && symbol)
        for (const PlacedComponent& c : sheet->components)
            if (sameSymbol(symbolOf(store, c), symbol)) plan.designators.push_back(c.id);
    finishPlan(store, plan, symbol);
    return plan;
}

FootprintLinkResult applyFootprintLink(KicadLibraryStore& store, SchematicSheet* sheet, CommandHistory* history,
                                       const FootprintLinkPlan& plan) {
    FootprintLinkResult result;
    if (plan.footprintFile.empty() || plan.stem.empty()) {
        result.message = "No footprint file was chosen; nothing was changed.";
        result.level = 2;
        return result;
    }
    if (plan.writeLibrary) {
        // The store patches the symbol's footprint field in its file and
        // replaces the file atomically; a failure leaves the file as it was.
        // The store links by name: it must still name the symbol of that file.
        const SymbolPtr target = store.findSymbol(plan.symbolName);
        if (!target || target->sourcePath != plan.libraryFile) {
            result.message = "The symbol '" + plan.symbolName + "' of '" + plan.libraryFile +
                             "' is no longer loaded under that name; nothing was changed.";
            result.level = 3;
            return result;
        }
        bool written = false;
        try {
            written = store.linkFootprintToSymbol(plan.symbolName, plan.footprintFile);
        } catch (const std::exception&) {
            written = false;
        }
        const SymbolPtr now = written ? store.findSymbol(plan.symbolName) : nullptr;
        if (!written || !now || now->sourcePath != plan.libraryFile) {
            result.message = "Could not save the footprint link to '" + plan.libraryFile +
                             "'; nothing was changed.";
            result.level = 3;
            return result;
        }
    } else {
        try {
            store.loadFootprintLibrary(plan.footprintFile, false);
        } catch (const std::exception&) {
        }
    }

    SetComponentFootprintsCommand::Footprints before, after;
    if (sheet)
        for (const std::string& d : plan.designators)
            if (const PlacedComponent* c = sheet->findComponent(d); c && c->footprint != plan.stem) {
                before[d] = c->footprint;
                after[d] = plan.stem;
            }
    if (sheet && history && !after.empty())
        history->execute(std::make_shared<SetComponentFootprintsCommand>(*sheet, before, after));

    result.ok = true;
    result.level = 1;
    if (plan.writeLibrary)
        result.message = "Linked footprint '" + plan.stem + "' to symbol '" + plan.symbolName + "' in '" +
                         plan.libraryFile + "'";
    else
        result.message = "Footprint '" + plan.stem + "' not saved to a library file (" + plan.noWriteReason + ")";
    if (!after.empty()) {
        std::vector<std::string> names;
        for (const auto& [d, f] : after) names.push_back(d);
        result.message += "; relinked " + joinedDesignators(names);
    }
    result.message += ".";
    return result;
}

const char* paperSizeName(int paperKind) {
    switch (paperKind) {
    case 0: return "A4";
    case 1: return "A3";
    case 2: return "A2";
    default: return "Custom";
    }
}

} // namespace propedit
