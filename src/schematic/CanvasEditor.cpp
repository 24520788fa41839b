#include "schematic/CanvasEditor.hpp"

#include "core/KeyBindings.hpp"
#include "core/KeyCodes.hpp"

#include <type_traits>

GraphicItemCopy GraphicItemCopy::of(const GraphicItems::ItemRef& ref) {
    GraphicItemCopy copy;
    if (!ref) return copy;
    copy.kind = ref.kind;
    std::visit(
        [&copy](const auto& p) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(p)>>) {
                if (p) copy.item = *p;
            }
        },
        ref.item);
    return copy;
}

CanvasEditor::CanvasEditor() {
    GraphicItems::Line line;
    line.id = 0;
    line.color = 0xffff00ffu;
    line.thickness = 1.f;
    line.name = "Line";
    shapeItemCopy.kind = GraphicItems::KindLine;
    shapeItemCopy.item = line;
}

void CanvasEditor::clearSelection() {
    selectedComponents.clear();
    selectedWires.clear();
    selectedGraphics.clear();
    selectionName.clear();
    highlightedNet.clear();
    selectedSegments.clear();
    selectedVias.clear();
    selectedHoles.clear();
    selectedZones.clear();
    zoneFillOrigins.clear();
    selectedDesignators.clear();
}

void CanvasEditor::commitPendingClick() {
    const PendingClick click = pendingClick;
    pendingClick = PendingClick{};
    if (click.kind == PendingClick::None) return;
    clearSelection();
    switch (click.kind) {
        case PendingClick::Component: selectedComponents.insert(click.id); break;
        case PendingClick::Wire: selectedWires.insert(click.index); break;
        case PendingClick::Graphic: selectedGraphics.insert(click.index); break;
        case PendingClick::Via: selectedVias.insert(click.index); break;
        case PendingClick::Hole: selectedHoles.insert(click.index); break;
        case PendingClick::Zone: selectedZones.insert(click.index); break;
        default: break;
    }
}

bool CanvasEditor::hasNoSelection() const {
    return selectedComponents.empty() && selectedWires.empty() && selectedGraphics.empty() && selectedZones.empty();
}

bool CanvasEditor::hasRotatableSelection() const {
    return !selectedComponents.empty() || !selectedFootprints.empty() || !selectedGraphics.empty() ||
           !selectedDesignators.empty() || (attributeEditMode && !selectedAttributes.empty());
}

bool CanvasEditor::rotateKeyPressed(const KeyInput& input, bool textInput) const {
    if (!hasRotatableSelection() || textInput) return false;
    if (input.ctrl() || input.shift() || input.alt() || input.super()) return false;
    return input.pressed(keycode::letter('R'), false);
}

std::vector<PointF> CanvasEditor::shapePointsInProgress() const {
    if (editMode != ModePlaceShape) return {};
    if (shapeTool == ToolPolygon) return shapeVertices;
    return {shapeStart};
}

void CanvasEditor::beginShapeHandleEdit(int32_t itemId, int32_t handle, GraphicItems& items, PointF start) {
    editMode = ModeShapeHandleDrag;
    shapeItemId = itemId;
    shapeHandle = handle;
    dragStart = start;
    shapeItemCopy = GraphicItemCopy::of(items.find(itemId));
}

void CanvasEditor::finishAttributeEdit() {
    attributeEditMode = false;
    attributeEditComponent.clear();
    selectedAttributes.clear();
}
