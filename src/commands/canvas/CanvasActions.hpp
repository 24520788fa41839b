#pragma once
// Small editing actions of the schematic canvas that its keys and context
// menu share: rotating the selection, attribute edit mode, synchronising
// attribute placement to similar parts, and the names new markers take.
// Each edit is handed back as one command (null when there is nothing to
// do); the caller executes it through the history, so one gesture is one
// undo step.
#include <memory>
#include <string>

#include "design/TextAttribute.hpp"

class ICommand;
class SchematicSheet;
class WireList;
class GraphicItems;
struct CanvasEditor;
struct AttributeKey;

// The rotation step in degrees: the preference when 0 < step <= 180, else 90.
float rotationStepDegrees(float preference);
// rotation + step, less 360 once when the sum reaches 360.
float rotatedBy(float rotation, float step);

// The selected components (designator order, those the sheet has) and the
// selected text items turned by the step, as one command.
std::shared_ptr<ICommand> rotateSelectionCommand(SchematicSheet& sheet, WireList& wires, GraphicItems& items,
                                                 const CanvasEditor& editor, float step);
// The selected attribute texts turned by the step, as one command.
std::shared_ptr<ICommand> rotateAttributesCommand(SchematicSheet& sheet, const CanvasEditor& editor, float step);
// The target component alone turned by the step.
std::shared_ptr<ICommand> rotateComponentCommand(SchematicSheet& sheet, WireList& wires, const std::string& designator,
                                                 float step);

// The attribute text an attribute key names: the designator ("CompName") or
// value ("CompValue") attribute of the component, or the name ("PinName") or
// number ("PinNumber") attribute of its pin numbered by the key's item; null
// for another kind or a missing component or pin.
TextAttribute* findAttribute(SchematicSheet& sheet, const AttributeKey& key);

// A ModifyAttributeCommand from plain strings.
std::shared_ptr<ICommand> makeAttributeEditCommand(SchematicSheet& sheet, const std::string& component,
                                                   const std::string& item, const std::string& kind,
                                                   const TextAttribute& before, const TextAttribute& after);

// Every similar component (same footprint; same non-empty value or same
// non-empty symbol name) takes the target's placement (offset, rotation,
// size, visibility) for its designator, value, and the name and number of
// each pin the target also has; one command for all, null when nothing
// differs or the target is missing.
std::shared_ptr<ICommand> syncAttributesToSimilar(SchematicSheet& sheet, const std::string& target);

// The context menu's target: the component in attribute edit, else the
// first selected designator; empty when the sheet does not have it.
std::string contextMenuTarget(const CanvasEditor& editor, const SchematicSheet& sheet);

// Enters attribute edit mode for the component (the selection is cleared).
void beginAttributeEdit(CanvasEditor& editor, const std::string& component);

// "#NC" and the smallest number from 1 that no component uses.
std::string nextNoConnectDesignator(const SchematicSheet& sheet);
