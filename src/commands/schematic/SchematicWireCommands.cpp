#include "commands/schematic/SchematicWireCommands.hpp"

#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "commands/DrawingItemCommands.hpp"
#include "documents/CommandJournal.hpp"
#include "schematic/SchematicDocument.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

void appendAttachmentReferences(const std::map<int32_t, WireConnection>& attachments, std::vector<std::string>& ids) {
    for (const auto& [index, conn] : attachments) {
        ids.push_back(CommandJournal::partRef(conn.comp_id));
        ids.push_back(CommandJournal::pinRef(conn.comp_id, conn.pin_num));
    }
}

void appendWireReferences(const Wire& wire, std::vector<std::string>& ids) {
    ids.push_back(CommandJournal::wireRef(wire.id));
    ids.push_back(CommandJournal::netRef(wire.net));
    appendAttachmentReferences(wire.connections, ids);
}

namespace {

// Keeps the list's counter above every id it holds, so that a later add
// never hands out an id that a restored wire carries.
void keepCounterAbove(WireList& list) {
    for (const auto& w : list.wires)
        if (w.id >= list.nextId && w.id < INT32_MAX) list.nextId = w.id + 1;
}

} // namespace

// ---- AddWireCommand ----

AddWireCommand::AddWireCommand(WireList& wires, Wire wire) : wires_(wires), wire_(std::move(wire)) {}

void AddWireCommand::execute() {
    if (wire_.id < 0) {
        wire_.id = wires_.add(wire_);
        return;
    }
    wires_.wires.push_back(wire_);
    keepCounterAbove(wires_);
}

void AddWireCommand::undo() { wires_.remove(wire_.id); }

void AddWireCommand::affectedIds(std::vector<std::string>& ids) const { appendWireReferences(wire_, ids); }

// ---- ModifyWireCommand ----

ModifyWireCommand::ModifyWireCommand(WireList& wires, int32_t wireId, std::vector<PointF> oldPoints,
                                     Attachments oldAttachments, std::vector<PointF> newPoints,
                                     Attachments newAttachments)
    : wires_(wires), id_(wireId), oldPoints_(std::move(oldPoints)), oldAttachments_(std::move(oldAttachments)),
      newPoints_(std::move(newPoints)), newAttachments_(std::move(newAttachments)) {}

void ModifyWireCommand::apply(const std::vector<PointF>& points, const Attachments& attachments) {
    Wire* w = wires_.find(id_);
    if (!w) return;
    w->points = points;
    w->connections = attachments;
}

void ModifyWireCommand::execute() { apply(newPoints_, newAttachments_); }
void ModifyWireCommand::undo() { apply(oldPoints_, oldAttachments_); }

void ModifyWireCommand::affectedIds(std::vector<std::string>& ids) const {
    ids.push_back(CommandJournal::wireRef(id_));
    appendAttachmentReferences(oldAttachments_, ids);
    appendAttachmentReferences(newAttachments_, ids);
}

// ---- AiRouteCommand ----

AiRouteCommand::AiRouteCommand(WireList& wires, SchematicSheet& sheet, std::vector<Wire> wiresBefore,
                               std::vector<Wire> wiresAfter, std::vector<Placement> placementsBefore,
                               std::vector<Placement> placementsAfter)
    : wires_(wires), sheet_(sheet), wiresBefore_(std::move(wiresBefore)), wiresAfter_(std::move(wiresAfter)),
      placementsBefore_(std::move(placementsBefore)), placementsAfter_(std::move(placementsAfter)) {}

void AiRouteCommand::apply(const std::vector<Wire>& wires, const std::vector<Placement>& placements) {
    for (const auto& p : placements) {
        if (PlacedComponent* c = sheet_.findComponent(p.itemId)) {
            c->x = p.x;
            c->y = p.y;
            c->rotation = p.rotation;
        }
    }
    // The stored wires are complete: no end is moved to follow a pin.
    wires_.wires = wires;
    keepCounterAbove(wires_);
}

void AiRouteCommand::execute() {
    if (applied_) return;
    apply(wiresAfter_, placementsAfter_);
    applied_ = true;
}

void AiRouteCommand::undo() {
    if (!applied_) return;
    apply(wiresBefore_, placementsBefore_);
    applied_ = false;
}

void AiRouteCommand::affectedIds(std::vector<std::string>& ids) const {
    for (const auto& w : wiresBefore_) appendWireReferences(w, ids);
    for (const auto& w : wiresAfter_) appendWireReferences(w, ids);
    for (const auto& p : placementsBefore_) ids.push_back(CommandJournal::partRef(p.itemId));
    for (const auto& p : placementsAfter_) ids.push_back(CommandJournal::partRef(p.itemId));
}

// ---- the route-undo handler ----

namespace {

// A drawing-item id written as decimal text; none for anything else.
bool parseItemId(const std::string& text, int32_t& id) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || v <= 0 || v > INT32_MAX) return false;
    id = static_cast<int32_t>(v);
    return true;
}

} // namespace

void applySchematicAutorouteEdit(Document& document, const AIRouteUndo::Record& record) {
    auto* doc = dynamic_cast<SchematicDocument*>(&document);
    if (!doc) return;
    auto composite = std::make_shared<CompositeCommand>();
    composite->add(std::make_shared<AiRouteCommand>(doc->wires, doc->sheet, record.wiresBefore, record.wiresAfter,
                                                    record.placementsBefore, record.placementsAfter));
    if (!record.graphicsToDelete.empty()) {
        std::set<int32_t> ids;
        for (const auto& text : record.graphicsToDelete) {
            int32_t id = 0;
            if (parseItemId(text, id)) ids.insert(id);
        }
        if (!ids.empty()) composite->add(std::make_shared<DeleteGraphicsCommand>(doc->graphics, std::move(ids)));
    }
    CommandJournal::ScopedOrigin origin(CommandJournal::toolOrigin("schematic.autoroute"));
    doc->history.execute(composite);
}

void installSchematicAutorouteUndo() { AIRouteUndo::setHandler(&applySchematicAutorouteEdit); }
