#include "commands/schematic/SchematicComponentCommands.hpp"

#include "commands/schematic/ComponentQueries.hpp"
#include "documents/CommandJournal.hpp"
#include "library/KicadLibraryStore.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>

using CommandJournal::partRef;

namespace {

// Inserts items back at recorded places: ascending index order, so that each
// lands where it stood when the list held all of them; an index past the end
// appends.
template <class T>
void insertAtRecorded(std::vector<T>& list, const std::vector<T>& items, const std::vector<long>& at) {
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        long ia = at[a] < 0 ? static_cast<long>(1) << 40 : at[a];
        long ib = at[b] < 0 ? static_cast<long>(1) << 40 : at[b];
        return ia < ib;
    });
    for (size_t k : order) {
        long idx = at[k];
        if (idx < 0 || static_cast<size_t>(idx) > list.size()) list.push_back(items[k]);
        else list.insert(list.begin() + idx, items[k]);
    }
}

} // namespace

// ---- AddComponentCommand ----

AddComponentCommand::AddComponentCommand(SchematicSheet& sheet, std::string symbolName, std::string designator,
                                         float x, float y)
    : sheet_(sheet), symbolName_(std::move(symbolName)), designator_(std::move(designator)), x_(x), y_(y) {}

void AddComponentCommand::execute() {
    if (placed_) {
        // A redo puts back the units of the first run. When a designator has
        // been taken in the meantime the sheet renames the unit; the stored
        // copy follows, so undo removes exactly this unit.
        for (auto& unit : units_) addComponentTracked(sheet_, unit);
        return;
    }
    std::shared_ptr<const KicadData::SymbolData> symbol =
        sheet_.libraryStore ? sheet_.libraryStore->findSymbol(symbolName_) : nullptr;
    const int32_t unitCount = symbol ? symbolUnitCount(*symbol) : 1;
    float x = x_;
    for (int32_t i = 1; i <= unitCount; ++i) {
        std::string designator = designator_;
        if (i > 1 && !designator.empty()) designator += static_cast<char>(64 + i);
        std::optional<PlacedComponent> placed = sheet_.placeSymbol(symbolName_, x, y_, designator, i);
        if (!placed) break;
        if (i == 1 && designator_.empty() && unitCount > 1) designator_ = placed->id;
        float m = 0.f;
        for (const auto& pin : placed->pins) m = std::max(m, std::fabs(pin.x));
        units_.push_back(std::move(*placed));
        x += std::max(2.f * m + 80.f, 200.f) + 60.f;
    }
    if (!units_.empty()) placed_ = true;
}

void AddComponentCommand::undo() {
    if (!placed_) return;
    for (const auto& unit : units_) removeLastComponentWithId(sheet_, unit.id);
}

void AddComponentCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(partRef(designator_));
    for (const auto& unit : units_) ids.push_back(partRef(unit.id));
}

// ---- AddPlacedComponentsCommand ----

AddPlacedComponentsCommand::AddPlacedComponentsCommand(SchematicSheet& sheet, std::vector<PlacedComponent> components,
                                                       bool applied)
    : sheet_(sheet), components_(std::move(components)), applied_(applied) {}

void AddPlacedComponentsCommand::execute() {
    if (applied_) return;
    for (auto& c : components_) addComponentTracked(sheet_, c);
    applied_ = true;
}

void AddPlacedComponentsCommand::undo() {
    if (!applied_) return;
    for (const auto& c : components_) removeLastComponentWithId(sheet_, c.id);
    applied_ = false;
}

void AddPlacedComponentsCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& c : components_) ids.push_back(partRef(c.id));
}

// ---- DeleteCommand ----

DeleteCommand::DeleteCommand(SchematicSheet& sheet, WireList& wires, std::vector<PlacedComponent> components,
                             std::vector<Wire> wireCopies)
    : sheet_(sheet), wires_(wires), components_(std::move(components)), wireCopies_(std::move(wireCopies)) {}

void DeleteCommand::execute() {
    // Remember where each item stands (with all of them still in place), so
    // that undo gives the lists back their old order.
    wireIndex_.assign(wireCopies_.size(), -1);
    for (size_t k = 0; k < wireCopies_.size(); ++k)
        for (size_t i = 0; i < wires_.wires.size(); ++i)
            if (wires_.wires[i].id == wireCopies_[k].id) {
                wireIndex_[k] = static_cast<long>(i);
                break;
            }
    componentIndex_.assign(components_.size(), -1);
    for (size_t k = 0; k < components_.size(); ++k) componentIndex_[k] = indexOfComponent(sheet_, components_[k].id);

    for (const auto& w : wireCopies_) wires_.remove(w.id);
    for (const auto& c : components_) removeFirstComponentWithId(sheet_, c.id);
}

void DeleteCommand::undo() {
    insertAtRecorded(sheet_.components, components_, componentIndex_.size() == components_.size()
                                                         ? componentIndex_
                                                         : std::vector<long>(components_.size(), -1));
    sheet_.reindexDesignators();
    insertAtRecorded(wires_.wires, wireCopies_,
                     wireIndex_.size() == wireCopies_.size() ? wireIndex_ : std::vector<long>(wireCopies_.size(), -1));
    for (const auto& w : wireCopies_)
        if (w.id >= wires_.nextId && w.id < INT32_MAX) wires_.nextId = w.id + 1;
}

void DeleteCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& c : components_) ids.push_back(partRef(c.id));
    for (const auto& w : wireCopies_) {
        ids.push_back(CommandJournal::wireRef(w.id));
        ids.push_back(CommandJournal::netRef(w.net));
        for (const auto& [index, conn] : w.connections) {
            ids.push_back(partRef(conn.comp_id));
            ids.push_back(CommandJournal::pinRef(conn.comp_id, conn.pin_num));
        }
    }
}

// ---- value and comment ----

ChangeComponentValueCommand::ChangeComponentValueCommand(SchematicSheet& sheet, std::string designator,
                                                         std::string oldValue, std::string newValue)
    : sheet_(sheet), designator_(std::move(designator)), oldValue_(std::move(oldValue)),
      newValue_(std::move(newValue)) {}

void ChangeComponentValueCommand::apply(const std::string& value) {
    PlacedComponent* c = sheet_.findComponent(designator_);
    if (!c) return;
    c->value = value;
    c->valueAttribute.content = value;
    // A net label's symbol name names its net.
    if (c->type == "NetLabel") c->name = value;
}

void ChangeComponentValueCommand::execute() { apply(newValue_); }
void ChangeComponentValueCommand::undo() { apply(oldValue_); }
void ChangeComponentValueCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(partRef(designator_));
}

ChangeComponentCommentCommand::ChangeComponentCommentCommand(SchematicSheet& sheet, std::string designator,
                                                             std::string oldComment, std::string newComment)
    : sheet_(sheet), designator_(std::move(designator)), oldComment_(std::move(oldComment)),
      newComment_(std::move(newComment)) {}

void ChangeComponentCommentCommand::execute() {
    if (PlacedComponent* c = sheet_.findComponent(designator_)) c->comment = newComment_;
}
void ChangeComponentCommentCommand::undo() {
    if (PlacedComponent* c = sheet_.findComponent(designator_)) c->comment = oldComment_;
}
void ChangeComponentCommentCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(partRef(designator_));
}

// ---- ChangeComponentIdCommand ----

std::string renamedDesignatorText(const std::string& shown, const std::string& oldId, const std::string& newId) {
    if (shown.empty()) return shown;
    if (shown == oldId) return newId;
    // A unit of a multi-unit part shows its designator without the unit
    // letter: "U7" on "U7B". A rename to "U9B" shows "U9".
    if (oldId.size() == shown.size() + 1 && oldId.compare(0, shown.size(), shown) == 0) {
        const char unit = oldId.back();
        if (unit >= 'A' && unit <= 'Z' && newId.size() > 1 && newId.back() == unit)
            return newId.substr(0, newId.size() - 1);
    }
    return newId;
}

ChangeComponentIdCommand::ChangeComponentIdCommand(SchematicSheet& sheet, WireList& wires,
                                                   std::set<std::string>& selection, std::string oldDesignator,
                                                   std::string newDesignator)
    : sheet_(sheet), wires_(wires), selection_(selection), old_(std::move(oldDesignator)),
      new_(std::move(newDesignator)) {}

void ChangeComponentIdCommand::execute() {
    applied_ = false;
    if (old_ == new_) return;
    PlacedComponent* c = sheet_.findComponent(old_);
    if (!c) return;
    // Two components under one designator could no longer be told apart
    // (undo would rename the wrong one): such a rename is not made.
    if (sheet_.findComponent(new_)) {
        std::cerr << "[SCH] Not renamed: " << old_ << " -> " << new_ << " (the designator is in use)\n";
        return;
    }
    oldShown_ = c->designatorAttribute.content;
    newShown_ = renamedDesignatorText(oldShown_, old_, new_);
    c->id = new_;
    c->designatorAttribute.content = newShown_;
    wires_.renameComponent(old_, new_);
    if (selection_.erase(old_)) selection_.insert(new_);
    applied_ = true;
}

void ChangeComponentIdCommand::undo() {
    if (!applied_) return;
    applied_ = false;
    PlacedComponent* c = sheet_.findComponent(new_);
    if (!c) return;
    c->id = old_;
    // The text goes back unless it has been edited since.
    if (c->designatorAttribute.content == newShown_) c->designatorAttribute.content = oldShown_;
    wires_.renameComponent(new_, old_);
    if (selection_.erase(new_)) selection_.insert(old_);
}

void ChangeComponentIdCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(partRef(old_));
    ids.push_back(partRef(new_));
}

// ---- ReplaceComponentCommand ----

ReplaceComponentCommand::ReplaceComponentCommand(SchematicSheet& sheet, PlacedComponent oldComponent,
                                                 PlacedComponent newComponent)
    : sheet_(sheet), old_(std::move(oldComponent)), new_(std::move(newComponent)) {}

void ReplaceComponentCommand::execute() {
    if (PlacedComponent* c = sheet_.findComponent(old_.id)) *c = new_;
}
void ReplaceComponentCommand::undo() {
    if (PlacedComponent* c = sheet_.findComponent(new_.id)) *c = old_;
}
void ReplaceComponentCommand::affectedIds(std::vector<std::string>& ids) const { ids.push_back(partRef(old_.id)); }

// ---- ChangeComponentRotationCommand ----

ChangeComponentRotationCommand::ChangeComponentRotationCommand(SchematicSheet& sheet, WireList& wires,
                                                               std::string designator, float oldRotation,
                                                               float newRotation)
    : sheet_(sheet), wires_(wires), designator_(std::move(designator)), old_(oldRotation), new_(newRotation) {}

void ChangeComponentRotationCommand::execute() {
    PlacedComponent* c = sheet_.findComponent(designator_);
    if (!c) return;
    c->rotation = new_;
    if (c->type == "NetLabel" || c->name == "NetLabel") c->oriented = true;
    wires_.followComponentPins(*c);
}

void ChangeComponentRotationCommand::undo() {
    PlacedComponent* c = sheet_.findComponent(designator_);
    if (!c) return;
    c->rotation = old_;
    wires_.followComponentPins(*c);
}

void ChangeComponentRotationCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(partRef(designator_));
}

// ---- MoveCommand ----

MoveCommand::MoveCommand(SchematicSheet& sheet, WireList& wires, Positions oldPositions, WirePoints oldWirePoints,
                         Positions newPositions, WirePoints newWirePoints)
    : sheet_(sheet), wires_(wires), oldPositions_(std::move(oldPositions)), newPositions_(std::move(newPositions)),
      oldWirePoints_(std::move(oldWirePoints)), newWirePoints_(std::move(newWirePoints)) {}

void MoveCommand::apply(const Positions& positions, const WirePoints& wirePoints) {
    for (auto& c : sheet_.components) {
        auto it = positions.find(c.id);
        if (it == positions.end()) continue;
        c.x = it->second.x;
        c.y = it->second.y;
        wires_.followComponentPins(c);
    }
    // Stored wire geometry wins over the pin following above.
    for (auto& w : wires_.wires) {
        auto it = wirePoints.find(w.id);
        if (it != wirePoints.end()) w.points = it->second;
    }
}

void MoveCommand::execute() { apply(newPositions_, newWirePoints_); }
void MoveCommand::undo() { apply(oldPositions_, oldWirePoints_); }

void MoveCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& [d, p] : oldPositions_) ids.push_back(partRef(d));
    for (const auto& [d, p] : newPositions_) ids.push_back(partRef(d));
    for (const auto& [id, pts] : oldWirePoints_) ids.push_back(CommandJournal::wireRef(id));
    for (const auto& [id, pts] : newWirePoints_) ids.push_back(CommandJournal::wireRef(id));
}

// ---- attributes ----

TextAttribute* addressedAttribute(PlacedComponent& c, const std::string& key, const std::string& pinNumber) {
    if (key == "CompName") return &c.designatorAttribute;
    if (key == "CompValue") return &c.valueAttribute;
    if (key == "PinName" || key == "PinNumber") {
        ComponentPin* pin = findPin(c, pinNumber);
        if (!pin) return nullptr;
        return key == "PinName" ? &pin->nameAttribute : &pin->numberAttribute;
    }
    return nullptr;
}

ModifyAttributeCommand::ModifyAttributeCommand(SchematicSheet& sheet, std::string designator, std::string key,
                                               std::string pinNumber, TextAttribute oldAttribute,
                                               TextAttribute newAttribute)
    : sheet_(sheet), designator_(std::move(designator)), key_(std::move(key)), pin_(std::move(pinNumber)),
      old_(std::move(oldAttribute)), new_(std::move(newAttribute)) {}

void ModifyAttributeCommand::apply(const TextAttribute& value) {
    PlacedComponent* c = sheet_.findComponent(designator_);
    if (!c) return;
    if (TextAttribute* a = addressedAttribute(*c, key_, pin_)) *a = value;
}

void ModifyAttributeCommand::execute() { apply(new_); }
void ModifyAttributeCommand::undo() { apply(old_); }
void ModifyAttributeCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(partRef(designator_));
    ids.push_back(CommandJournal::pinRef(designator_, pin_));
}

RotateAttributeCommand::RotateAttributeCommand(SchematicSheet& sheet, std::string designator, std::string key,
                                               std::string pinNumber, float newRotation)
    : sheet_(sheet), designator_(std::move(designator)), key_(std::move(key)), pin_(std::move(pinNumber)),
      new_(newRotation) {
    PlacedComponent* c = sheet_.findComponent(designator_);
    if (!c) return;
    if (TextAttribute* a = target()) {
        old_ = a->rotation;
    } else {
        std::cerr << "[RotateCmd] Warning: Invalid attribute key or pin not found: " << key_ << " (Pin: " << pin_
                  << ")" << std::endl;
    }
}

TextAttribute* RotateAttributeCommand::target() {
    if (key_ == "PinNumber") return nullptr;
    PlacedComponent* c = sheet_.findComponent(designator_);
    return c ? addressedAttribute(*c, key_, pin_) : nullptr;
}

void RotateAttributeCommand::apply(float rotation) {
    if (TextAttribute* a = target()) a->rotation = rotation;
}

void RotateAttributeCommand::execute() { apply(new_); }
void RotateAttributeCommand::undo() { apply(old_); }
