#include "commands/schematic/PasteCommand.hpp"

#include "commands/schematic/ComponentQueries.hpp"
#include "documents/CommandJournal.hpp"

#include <algorithm>
#include <climits>

PasteCommand::PasteCommand(SchematicSheet& sheet, WireList& wires, std::vector<ClipboardComponent> components,
                           std::vector<ClipboardWire> wireEntries, PointF offset)
    : sheet_(sheet), wires_(wires), components_(std::move(components)), wireEntries_(std::move(wireEntries)),
      offset_(offset) {}

void PasteCommand::execute() {
    if (pasted_) pasteAgain();
    else pasteFirstTime();
}

void PasteCommand::pasteFirstTime() {
    pastedDesignators_.clear();
    pastedWireIds_.clear();
    std::map<std::string, std::string> renamed;  // source designator -> new designator

    for (const auto& entry : components_) {
        PointF at{entry.x + offset_.x, entry.y + offset_.y};
        PlacedComponent* c = sheet_.addFromClipboard(entry, at);
        if (!c) continue;
        c->footprint = entry.footprint;
        c->sourceSymbol = entry.sourceSymbol;
        c->designatorPrefix = entry.designatorPrefix;
        c->id = sheet_.nextDesignator(c->designatorPrefix);
        c->designatorAttribute.content = c->id;
        if (!entry.pins.empty()) c->pins = entry.pins;
        renamed[entry.id] = c->id;
        pastedDesignators_.push_back(c->id);
    }

    for (const auto& entry : wireEntries_) {
        Wire w;
        w.id = -1;
        for (const auto& p : entry.points) w.points.push_back({p.x + offset_.x, p.y + offset_.y});
        for (const auto& [index, text] : entry.attachments) {
            auto colon = text.find(':');
            if (colon == std::string::npos) continue;
            auto it = renamed.find(text.substr(0, colon));
            if (it == renamed.end()) continue;  // attached to a part that was not pasted
            w.connections[index] = WireConnection{it->second, text.substr(colon + 1), 0.f, 0.f};
        }
        pastedWireIds_.push_back(wires_.add(w));
    }

    for (const auto& d : pastedDesignators_)
        if (const PlacedComponent* c = sheet_.findComponent(d)) wires_.followComponentPins(*c);

    pastedComponents_.clear();
    for (const auto& d : pastedDesignators_)
        if (const PlacedComponent* c = sheet_.findComponent(d)) pastedComponents_.push_back(*c);
    pastedWires_.clear();
    for (int32_t id : pastedWireIds_)
        if (const Wire* w = wires_.find(id)) pastedWires_.push_back(*w);
    pasted_ = true;
}

void PasteCommand::pasteAgain() {
    pastedDesignators_.clear();
    pastedWireIds_.clear();
    for (auto& c : pastedComponents_) {
        // A designator taken in the meantime gets a fresh one; the stored
        // wires follow the new name.
        if (sheet_.findComponent(c.id)) {
            const std::string old = c.id;
            const std::string fresh = sheet_.nextDesignator(c.designatorPrefix);
            c.designatorAttribute.content = fresh;
            c.id = fresh;
            for (auto& w : pastedWires_)
                for (auto& [index, conn] : w.connections)
                    if (conn.comp_id == old) conn.comp_id = fresh;
        }
        sheet_.components.push_back(c);
        pastedDesignators_.push_back(c.id);
    }
    for (auto& w : pastedWires_) {
        if (wires_.find(w.id)) {
            w.id = wires_.add(w);
        } else {
            wires_.wires.push_back(w);
            if (w.id >= wires_.nextId && w.id < INT32_MAX) wires_.nextId = w.id + 1;
        }
        pastedWireIds_.push_back(w.id);
    }
}

void PasteCommand::undo() {
    for (const auto& d : pastedDesignators_) removeLastComponentWithId(sheet_, d);
    for (int32_t id : pastedWireIds_) wires_.remove(id);
}

void PasteCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& d : pastedDesignators_) ids.push_back(CommandJournal::partRef(d));
    for (int32_t id : pastedWireIds_) ids.push_back(CommandJournal::wireRef(id));
}
