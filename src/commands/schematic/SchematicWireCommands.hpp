#pragma once
// Undoable edits of the wires of one schematic: add one wire, change one
// wire's points and pin attachments, and commit a schematic auto-route run
// (the whole wire list and some component placements before and after).
#include "documents/ICommand.hpp"
#include "schematic/AIRouteUndo.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <map>
#include <string>
#include <vector>

class Document;

// The journal references of a wire: "wire:" id, "net:" name, then for each
// pin attachment the part and the pin reference.
void appendWireReferences(const Wire& wire, std::vector<std::string>& ids);
void appendAttachmentReferences(const std::map<int32_t, WireConnection>& attachments, std::vector<std::string>& ids);

// Adds one wire. A wire built with a negative id gets a fresh one on the
// first execute and keeps it on every redo.
class AddWireCommand : public ICommand {
public:
    AddWireCommand(WireList& wires, Wire wire);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    int32_t wireId() const { return wire_.id; }

private:
    WireList& wires_;
    Wire wire_;
};

class ModifyWireCommand : public ICommand {
public:
    using Attachments = std::map<int32_t, WireConnection>;
    ModifyWireCommand(WireList& wires, int32_t wireId, std::vector<PointF> oldPoints, Attachments oldAttachments,
                      std::vector<PointF> newPoints, Attachments newAttachments);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const std::vector<PointF>& points, const Attachments& attachments);
    WireList& wires_;
    int32_t id_;
    std::vector<PointF> oldPoints_;
    Attachments oldAttachments_;
    std::vector<PointF> newPoints_;
    Attachments newAttachments_;
};

// The result of a schematic auto-route: built applied, because the router
// has already changed the sheet; undo restores the wires and placements from
// before, a later execute those from after.
class AiRouteCommand : public ICommand {
public:
    using Placement = AIRouteUndo::ItemPlacement;
    AiRouteCommand(WireList& wires, SchematicSheet& sheet, std::vector<Wire> wiresBefore, std::vector<Wire> wiresAfter,
                   std::vector<Placement> placementsBefore, std::vector<Placement> placementsAfter);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    bool applied() const { return applied_; }

private:
    void apply(const std::vector<Wire>& wires, const std::vector<Placement>& placements);
    WireList& wires_;
    SchematicSheet& sheet_;
    std::vector<Wire> wiresBefore_, wiresAfter_;
    std::vector<Placement> placementsBefore_, placementsAfter_;
    bool applied_ = true;
};

// The route-undo handler the program installs at start-up
// (AIRouteUndo::setHandler): turns the router's record into one undoable
// step on the schematic's history, under the tool origin
// "schematic.autoroute". Nothing for a document that is not a schematic.
void applySchematicAutorouteEdit(Document& document, const AIRouteUndo::Record& record);
// Installs applySchematicAutorouteEdit as the process-wide handler.
void installSchematicAutorouteUndo();
