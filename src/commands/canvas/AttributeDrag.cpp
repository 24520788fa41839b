#include "commands/canvas/AttributeDrag.hpp"

#include "commands/schematic/SchematicComponentCommands.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicSheet.hpp"

#include <memory>
#include <vector>

namespace {

constexpr float kMovedSquaredDistance = 0.000001f;

TextAttribute* attributeOf(SchematicSheet& sheet, const AttributeKey& key, PlacedComponent** owner = nullptr) {
    PlacedComponent* c = sheet.findComponent(key.owner);
    if (!c) return nullptr;
    if (owner) *owner = c;
    return addressedAttribute(*c, key.kind, key.item);
}

} // namespace

void beginAttributeDrag(CanvasEditor& editor, SchematicSheet& sheet, PointF pointer) {
    editor.dragStart = pointer;
    editor.attributeOrigins.clear();
    for (const auto& key : editor.selectedAttributes)
        if (const TextAttribute* a = attributeOf(sheet, key)) editor.attributeOrigins[key] = PointF{a->x, a->y};
    editor.editMode = CanvasEditor::ModeAttributeDrag;
}

void dragAttributeTexts(CanvasEditor& editor, SchematicSheet& sheet, CommandHistory& history,
                        const CanvasPointerInput& input) {
    if (input.leftDown && !input.leftReleased) {
        if (!input.leftDragging) return;
        const PointF step = snapToGrid(input.world - editor.dragStart);
        for (const auto& key : editor.selectedAttributes) {
            auto origin = editor.attributeOrigins.find(key);
            if (origin == editor.attributeOrigins.end()) continue;
            PlacedComponent* owner = nullptr;
            TextAttribute* a = attributeOf(sheet, key, &owner);
            if (!a) continue;
            const PointF local = rotateAboutOrigin(step, -owner->rotation);
            a->x = origin->second.x + local.x;
            a->y = origin->second.y + local.y;
        }
        return;
    }

    std::vector<std::shared_ptr<ICommand>> edits;
    for (const auto& key : editor.selectedAttributes) {
        auto origin = editor.attributeOrigins.find(key);
        if (origin == editor.attributeOrigins.end()) continue;
        TextAttribute* a = attributeOf(sheet, key);
        if (!a) continue;
        const float dx = a->x - origin->second.x, dy = a->y - origin->second.y;
        if (dx * dx + dy * dy <= kMovedSquaredDistance) {
            // Back where it started: exactly as before the drag.
            a->x = origin->second.x;
            a->y = origin->second.y;
            continue;
        }
        TextAttribute before = *a;
        before.x = origin->second.x;
        before.y = origin->second.y;
        TextAttribute after = *a;
        after.moved = true;
        edits.push_back(
            std::make_shared<ModifyAttributeCommand>(sheet, key.owner, key.kind, key.item, before, after));
    }
    if (edits.size() == 1) {
        history.execute(edits.front());
    } else if (!edits.empty()) {
        auto step = std::make_shared<CompositeCommand>();
        for (auto& e : edits) step->add(std::move(e));
        history.execute(step);
    }
    editor.editMode = CanvasEditor::ModeIdle;
    editor.attributeOrigins.clear();
}
