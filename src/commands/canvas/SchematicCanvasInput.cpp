#include "commands/canvas/SchematicCanvasInput.hpp"

#include <optional>
#include <string>

#include "commands/canvas/AlignNudge.hpp"
#include "commands/canvas/AttributeDrag.hpp"
#include "commands/canvas/BoxSelection.hpp"
#include "commands/canvas/CanvasActions.hpp"
#include "commands/canvas/ClipboardOperations.hpp"
#include "commands/canvas/MarkerPlacement.hpp"
#include "commands/canvas/SelectionMove.hpp"
#include "commands/canvas/ShapeHandles.hpp"
#include "commands/canvas/ShapePlacement.hpp"
#include "commands/canvas/WireEditing.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "documents/ICommand.hpp"
#include "schematic/CanvasPicking.hpp"
#include "schematic/MarkerSymbols.hpp"
#include "schematic/SchematicDocument.hpp"

namespace {

void run(CommandHistory& history, std::shared_ptr<ICommand> command) {
    if (command) history.execute(std::move(command));
}

MoveStores schematicStores(SchematicDocument& doc) {
    MoveStores stores;
    stores.sheet = &doc.sheet;
    stores.wires = &doc.wires;
    stores.graphics = &doc.graphics;
    return stores;
}

// The component under the pointer, else the one whose attribute text is
// under it; empty when none.
std::string targetAt(SchematicDocument& doc, PointF world, const MeasureTextAt& measure) {
    if (const PlacedComponent* c = hitComponent(world, doc.sheet)) return c->id;
    AttributeKey key;
    if (hitAttributeText(world, doc.sheet.components, doc.view, measure, key)) return key.owner;
    return {};
}

// A press that no item took, by the tool.
void toolPress(SchematicDocument& doc, const CanvasPointerInput& in) {
    CanvasEditor& e = doc.editor;
    switch (doc.tool) {
    case 13:
        doc.rebuildNets();
        run(doc.history, makeProbeCommand(doc.sheet, doc.wires, doc.nets, doc.view, in.world));
        return;
    case 1:
        if (const auto pin = hitPin(in.world, doc.sheet))
            startWireAtPin(e, doc.sheet, doc.wires, WirePinTarget{pin->component->id, pin->pin->number});
        return;
    case 15:
        run(doc.history, makeNoConnectCommand(doc.sheet, in.world));
        return;
    case 2:
        run(doc.history, makeNetLabelCommand(doc.sheet, doc.wires, in.world));
        doc.tool = 0;
        return;
    case 11:
    case 12:
        run(doc.history, makePowerSymbolCommand(doc.sheet, doc.tool == 11 ? "GND" : "VCC", in.world));
        doc.tool = 0;
        return;
    case 0:
        if (!in.ctrl) {
            if (e.attributeEditMode)
                e.selectedAttributes.clear();
            else
                e.clearSelection();
        }
        e.boxAdditive = in.ctrl;
        e.dragStart = in.world;
        e.editMode = CanvasEditor::ModeBoxSelect;
        return;
    default:
        e.clearSelection();
        beginShapePlacement(e, doc.tool, in.world);
        return;
    }
}

void leftPress(SchematicDocument& doc, const CanvasPointerInput& in, const MeasureTextAt& measure) {
    CanvasEditor& e = doc.editor;
    e.pendingClick = PendingClick{};
    const size_t selectedBefore = e.selectedComponents.size() + e.selectedWires.size() + e.selectedGraphics.size();
    const bool larger = selectedBefore >= 2;

    if (e.attributeEditMode) {
        AttributeKey key;
        if (hitAttributeText(in.world, doc.sheet.components, doc.view, measure, key) &&
            key.owner == e.attributeEditComponent) {
            if (in.ctrl) {
                if (!e.deselectAttribute(key)) e.selectAttribute(key);
            } else if (!e.isAttributeSelected(key)) {
                e.selectedAttributes.clear();
                e.selectAttribute(key);
            }
            beginAttributeDrag(e, doc.sheet, in.world);
            return;
        }
        if (!in.ctrl) e.selectedAttributes.clear();
        toolPress(doc, in);
        return;
    }

    if (!e.selectedGraphics.empty()) {
        int32_t item = -1;
        const int32_t handle = pickGraphicHandle(e, in.world, doc.graphics, doc.view, item, measure);
        if (handle >= 0) {
            e.beginShapeHandleEdit(item, handle, doc.graphics, in.world);
            return;
        }
    }
    if (doc.tool != 0) {
        toolPress(doc, in);
        return;
    }

    int32_t segment = -1;
    const int32_t wireId = doc.wires.findSegmentNear(in.world, doc.view, 5.f, segment);
    if (const Wire* wire = wireId >= 0 ? doc.wires.find(wireId) : nullptr) {
        e.highlightedNet = wire->net;
        if (in.ctrl || in.super) {
            if (!e.selectedWires.erase(wireId)) e.selectedWires.insert(wireId);
            return;
        }
        const bool more = e.selectedWires.size() >= 2 || !e.selectedComponents.empty() ||
                          !e.selectedGraphics.empty() || !e.selectedAttributes.empty();
        if (e.selectedWires.count(wireId) && more) {
            beginMove(e, in.world, schematicStores(doc));
            e.pendingClick = PendingClick{PendingClick::Wire, "", wireId};
            return;
        }
        e.clearSelection();
        e.selectedWires.insert(wireId);
        e.highlightedNet = wire->net;
        beginWireBodyDrag(e, doc.wires, wireId, segment);
        return;
    }

    const std::string target = targetAt(doc, in.world, measure);
    if (!target.empty()) {
        const PlacedComponent* c = doc.sheet.findComponent(target);
        if (!c) {
            toolPress(doc, in);
            return;
        }
        if (c->type == "NetLabel") e.highlightedNet = c->valueAttribute.content;
        const bool wasSelected = e.selectedComponents.count(target) != 0;
        if (in.ctrl) {
            if (wasSelected)
                e.selectedComponents.erase(target);
            else
                e.selectedComponents.insert(target);
        } else if (!wasSelected) {
            e.clearSelection();
            e.selectedComponents.insert(target);
            if (c->type == "NetLabel") e.highlightedNet = c->valueAttribute.content;
        }
        beginMove(e, in.world, schematicStores(doc));
        if (!in.ctrl && wasSelected && larger) e.pendingClick = PendingClick{PendingClick::Component, target, -1};
        return;
    }

    const int32_t item = pickGraphic(in.world, doc.graphics, doc.view, measure);
    if (item < 0) {
        toolPress(doc, in);
        return;
    }
    const bool wasSelected = e.selectedGraphics.count(item) != 0;
    if (in.ctrl) {
        if (wasSelected)
            e.selectedGraphics.erase(item);
        else
            e.selectedGraphics.insert(item);
    } else if (!wasSelected) {
        e.clearSelection();
        e.selectedGraphics.insert(item);
    }
    beginMove(e, in.world, schematicStores(doc));
    if (!in.ctrl && wasSelected && larger) e.pendingClick = PendingClick{PendingClick::Graphic, "", item};
}

} // namespace

bool handleSchematicCanvasKeys(SchematicDocument& doc, const SchematicCanvasKeys& keys) {
    CanvasEditor& e = doc.editor;
    if (keys.escape && e.editMode == CanvasEditor::ModeDrawWire) {
        cancelWire(e, doc.wires);
        return true;
    }
    if (keys.escape && e.editMode == CanvasEditor::ModePlaceShape) {
        cancelShapePlacement(e, doc.tool);
        return true;
    }
    if (e.editMode != CanvasEditor::ModeIdle) return false;
    if (keys.escape) {
        if (e.attributeEditMode) {
            e.finishAttributeEdit();
            return true;
        }
        if (doc.tool != 0) {
            doc.tool = 0;
            return true;
        }
    }
    bool acted = false;
    if (keys.copy) acted |= copySelection(doc);
    if (keys.paste) acted |= paste(doc);
    if (keys.erase) acted |= deleteSelection(doc);
    if (keys.cut) acted |= cutSelection(doc);
    if (keys.rotate) {
        const float step = rotationStepDegrees(keys.rotationStepPreference);
        auto command = e.attributeEditMode ? rotateAttributesCommand(doc.sheet, e, step)
                                           : rotateSelectionCommand(doc.sheet, doc.wires, doc.graphics, e, step);
        if (command) {
            doc.history.execute(std::move(command));
            acted = true;
        }
    }
    if (keys.alignHorizontal || keys.alignVertical) {
        const bool horizontal = keys.alignHorizontal;
        if (!e.selectedComponents.empty())
            acted |= alignComponents(e, doc.sheet, doc.wires, doc.history, horizontal ? AlignCentreY : AlignCentreX);
        if (!e.selectedAttributes.empty())
            acted |= alignAttributes(e, doc.sheet, doc.history, horizontal ? "Bottom" : "Left");
    }
    if ((keys.nudge.x != 0.f || keys.nudge.y != 0.f) &&
        (!e.selectedComponents.empty() || !e.selectedAttributes.empty()))
        acted |= nudgeSelection(e, doc.sheet, doc.wires, doc.history, keys.nudge.x, keys.nudge.y);
    return acted;
}

SchematicCanvasOutcome handleSchematicCanvasPointer(SchematicDocument& doc, const CanvasPointerInput& in,
                                                    const MeasureTextAt& measure, float gridStep) {
    SchematicCanvasOutcome out;
    CanvasEditor& e = doc.editor;

    // The context menu: the part under the pointer becomes (or joins) the
    // selection first.
    if (in.hovered && in.rightClicked) {
        out.takeFocus = true;
        if (!e.attributeEditMode) {
            const std::string target = targetAt(doc, in.world, measure);
            if (!target.empty()) {
                if (!e.selectedComponents.count(target)) {
                    if (!in.ctrl) e.clearSelection();
                    e.selectedComponents.insert(target);
                }
            } else if (!in.ctrl) {
                e.clearSelection();
            }
        }
        out.openContextMenu = true;
    }

    switch (e.editMode) {
    case CanvasEditor::ModeIdle: break;
    case CanvasEditor::ModeMoveSelection:
        moveSchematicSelection(e, doc.sheet, doc.wires, doc.graphics, doc.history,
                               MovePointerInput{in.world, in.leftDragging, in.leftReleased, in.leftTravelled});
        return out;
    case CanvasEditor::ModeBoxSelect:
        finishSchematicBoxSelection(e, doc.sheet, doc.wires, doc.graphics, doc.view,
                                    BoxReleaseInput{in.world, in.leftReleased, in.ctrl}, measure);
        return out;
    case CanvasEditor::ModeDrawWire: {
        std::optional<WirePinTarget> pin;
        if (in.leftClicked)
            if (const auto hit = hitPin(in.world, doc.sheet)) pin = WirePinTarget{hit->component->id, hit->pin->number};
        continueWire(e, doc.sheet, doc.wires, doc.history, in, pin ? &*pin : nullptr);
        return out;
    }
    case CanvasEditor::ModeWireVertexDrag: dragWireVertex(e, doc.wires, doc.history, in); return out;
    case CanvasEditor::ModeWireBodyDrag: dragWireBody(e, doc.sheet, doc.wires, doc.history, in); return out;
    case CanvasEditor::ModeAttributeDrag: dragAttributeTexts(e, doc.sheet, doc.history, in); return out;
    case CanvasEditor::ModePlaceShape:
        placeShape(e, doc.graphics, doc.view, doc.history, doc.tool, 0, 0xFFFFFFFFu, gridStep, in);
        return out;
    case CanvasEditor::ModeShapeHandleDrag: dragShapeHandle(e, doc.graphics, doc.history, in); return out;
    default: return out;  // the board's modes
    }

    if (in.hovered) {
        AttributeKey key;
        if (e.attributeEditMode)
            out.handCursor = hitAttributeText(in.world, doc.sheet.components, doc.view, measure, key) &&
                             key.owner == e.attributeEditComponent;
        else
            out.handCursor = doc.tool == 13 || hitComponent(in.world, doc.sheet) ||
                             hitAttributeText(in.world, doc.sheet.components, doc.view, measure, key);
    }
    if (in.hovered && in.leftClicked) {
        out.takeFocus = true;
        leftPress(doc, in, measure);
    }
    return out;
}
