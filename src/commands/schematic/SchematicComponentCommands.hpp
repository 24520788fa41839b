#pragma once
// Undoable edits of the placed components of one schematic sheet: add
// (with every unit of a multi-unit symbol), delete with wires, change value,
// comment or designator, replace, rotate, move, and edit or turn the
// attribute texts. A component is found by its designator (exact match);
// a target that has gone is skipped.
#include "documents/ICommand.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

// Places a library symbol; for a symbol of several units every unit, side by
// side, named after the first ("U7", "U7B", "U7C"). The first execute asks the
// library; a redo puts back the stored units under the designators they had.
class AddComponentCommand : public ICommand {
public:
    AddComponentCommand(SchematicSheet& sheet, std::string symbolName, std::string designator, float x, float y);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

    const std::vector<PlacedComponent>& placedUnits() const { return units_; }
    const std::string& designator() const { return designator_; }

private:
    SchematicSheet& sheet_;
    std::string symbolName_;
    std::string designator_;
    float x_ = 0.f;
    float y_ = 0.f;
    bool placed_ = false;
    std::vector<PlacedComponent> units_;
};

// Adds whole components. Built applied (the caller already put them on the
// sheet) its first execute only records the step.
class AddPlacedComponentsCommand : public ICommand {
public:
    AddPlacedComponentsCommand(SchematicSheet& sheet, std::vector<PlacedComponent> components, bool applied);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    SchematicSheet& sheet_;
    std::vector<PlacedComponent> components_;
    bool applied_ = false;
};

// Removes components and wires (copies given by the caller); undo puts them
// back at their former places in the lists, wires under their ids.
class DeleteCommand : public ICommand {
public:
    DeleteCommand(SchematicSheet& sheet, WireList& wires, std::vector<PlacedComponent> components,
                  std::vector<Wire> wireCopies);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    SchematicSheet& sheet_;
    WireList& wires_;
    std::vector<PlacedComponent> components_;
    std::vector<Wire> wireCopies_;
    // Where each removed item stood when execute removed it (-1: not found).
    std::vector<long> componentIndex_;
    std::vector<long> wireIndex_;
};

class ChangeComponentValueCommand : public ICommand {
public:
    ChangeComponentValueCommand(SchematicSheet& sheet, std::string designator, std::string oldValue,
                                std::string newValue);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const std::string& value);
    SchematicSheet& sheet_;
    std::string designator_, oldValue_, newValue_;
};

class ChangeComponentCommentCommand : public ICommand {
public:
    ChangeComponentCommentCommand(SchematicSheet& sheet, std::string designator, std::string oldComment,
                                  std::string newComment);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    SchematicSheet& sheet_;
    std::string designator_, oldComment_, newComment_;
};

// Renames a component: its id, the shown designator text (what the board
// update keys on), the wire attachments and the canvas selection. A rename
// onto a designator that another component holds changes nothing.
class ChangeComponentIdCommand : public ICommand {
public:
    ChangeComponentIdCommand(SchematicSheet& sheet, WireList& wires, std::set<std::string>& selection,
                             std::string oldDesignator, std::string newDesignator);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    SchematicSheet& sheet_;
    WireList& wires_;
    std::set<std::string>& selection_;
    std::string old_, new_;
    bool applied_ = false;
    std::string oldShown_;  // designator text before the rename
    std::string newShown_;  // designator text the rename set
};

// The designator text a rename gives: the new id for a text that showed the
// old id; for a unit text ("U7" on "U7B") the new id without the same unit
// letter; an empty text stays empty; any other text becomes the new id.
std::string renamedDesignatorText(const std::string& shown, const std::string& oldId, const std::string& newId);

class ReplaceComponentCommand : public ICommand {
public:
    ReplaceComponentCommand(SchematicSheet& sheet, PlacedComponent oldComponent, PlacedComponent newComponent);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    SchematicSheet& sheet_;
    PlacedComponent old_, new_;
};

class ChangeComponentRotationCommand : public ICommand {
public:
    ChangeComponentRotationCommand(SchematicSheet& sheet, WireList& wires, std::string designator, float oldRotation,
                                   float newRotation);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    SchematicSheet& sheet_;
    WireList& wires_;
    std::string designator_;
    float old_ = 0.f, new_ = 0.f;
};

// Positions of components and whole point lists of wires before and after
// a move. Attached wire ends follow the pins, except on wires whose points
// the command stores.
class MoveCommand : public ICommand {
public:
    using Positions = std::map<std::string, PointF>;
    using WirePoints = std::map<int32_t, std::vector<PointF>>;

    MoveCommand(SchematicSheet& sheet, WireList& wires, Positions oldPositions, WirePoints oldWirePoints,
                Positions newPositions, WirePoints newWirePoints);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const Positions& positions, const WirePoints& wirePoints);
    SchematicSheet& sheet_;
    WireList& wires_;
    Positions oldPositions_, newPositions_;
    WirePoints oldWirePoints_, newWirePoints_;
};

// The attribute text a key addresses: "CompName" (designator text),
// "CompValue" (value text), "PinName" and "PinNumber" (texts of the pin with
// that number). nullptr for another key, or a pin that is not there.
TextAttribute* addressedAttribute(PlacedComponent& component, const std::string& key, const std::string& pinNumber);

class ModifyAttributeCommand : public ICommand {
public:
    ModifyAttributeCommand(SchematicSheet& sheet, std::string designator, std::string key, std::string pinNumber,
                           TextAttribute oldAttribute, TextAttribute newAttribute);
    void execute() override;
    void undo() override;
    void affectedIds(std::vector<std::string>& ids) const override;

private:
    void apply(const TextAttribute& value);
    SchematicSheet& sheet_;
    std::string designator_, key_, pin_;
    TextAttribute old_, new_;
};

// Turns an attribute text; "PinNumber" texts are not turned.
class RotateAttributeCommand : public ICommand {
public:
    RotateAttributeCommand(SchematicSheet& sheet, std::string designator, std::string key, std::string pinNumber,
                           float newRotation);
    void execute() override;
    void undo() override;

    float oldRotation() const { return old_; }

private:
    void apply(float rotation);
    TextAttribute* target();
    SchematicSheet& sheet_;
    std::string designator_, key_, pin_;
    float new_ = 0.f;
    float old_ = 0.f;
};
