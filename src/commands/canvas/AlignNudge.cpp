#include "commands/canvas/AlignNudge.hpp"

#include "commands/schematic/SchematicComponentCommands.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

// Executes the attribute edits as one step; none when there are none.
bool executeAsOneStep(CommandHistory& history, std::vector<std::shared_ptr<ICommand>> edits) {
    if (edits.empty()) return false;
    if (edits.size() == 1) {
        history.execute(edits.front());
        return true;
    }
    auto step = std::make_shared<CompositeCommand>();
    for (auto& e : edits) step->add(std::move(e));
    history.execute(step);
    return true;
}

std::shared_ptr<ICommand> offsetEdit(SchematicSheet& sheet, const AttributeKey& key, const TextAttribute& now,
                                     PointF offset) {
    TextAttribute after = now;
    after.x = offset.x;
    after.y = offset.y;
    return std::make_shared<ModifyAttributeCommand>(sheet, key.owner, key.kind, key.item, now, after);
}

} // namespace

PointF attributeAnchor(const AttributeKey& key, const PlacedComponent& c) {
    if (key.kind == "PinName")
        for (const ComponentPin& pin : c.pins) {
            if (pin.number != key.item) continue;
            const float length = pin.length <= 0.f ? 2.54f : pin.length;
            const float a = pin.angle * kPi / 180.f;
            return c.localToSheet({pin.x + std::cos(a) * (length - 5.f), pin.y - std::sin(a) * (length - 5.f)});
        }
    return {c.x, c.y};
}

bool alignComponents(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, CommandHistory& history,
                     int32_t mode) {
    if (editor.selectedComponents.size() < 2 || mode < AlignLeft || mode > AlignCentreY) return false;
    std::vector<const PlacedComponent*> parts;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, sumX = 0.f, sumY = 0.f;
    for (const std::string& id : editor.selectedComponents) {
        const PlacedComponent* c = sheet.findComponent(id);
        if (!c) continue;
        parts.push_back(c);
        minX = std::fmin(minX, c->x), maxX = std::fmax(maxX, c->x), sumX += c->x;
        minY = std::fmin(minY, c->y), maxY = std::fmax(maxY, c->y), sumY += c->y;
    }
    if (parts.empty()) return false;
    const float n = static_cast<float>(parts.size());
    float target = 0.f;
    switch (mode) {
    case AlignLeft: target = minX; break;
    case AlignRight: target = maxX; break;
    case AlignCentreX: target = sumX / n; break;
    case AlignTop: target = minY; break;
    case AlignBottom: target = maxY; break;
    default: target = sumY / n; break;
    }
    const bool setX = mode <= AlignCentreX;
    MoveCommand::Positions before, after;
    for (const PlacedComponent* c : parts) {
        before[c->id] = {c->x, c->y};
        after[c->id] = setX ? PointF{target, c->y} : PointF{c->x, target};
    }
    history.execute(std::make_shared<MoveCommand>(sheet, wires, before, MoveCommand::WirePoints{}, after,
                                                  MoveCommand::WirePoints{}));
    return true;
}

bool alignAttributes(CanvasEditor& editor, SchematicSheet& sheet, CommandHistory& history, const std::string& side) {
    if (editor.selectedAttributes.size() < 2) return false;
    const bool alongX = side == "Left" || side == "Right";
    if (!alongX && side != "Top" && side != "Bottom") return false;
    struct Entry {
        AttributeKey key;
        const PlacedComponent* component;
        TextAttribute text;
        PointF anchor;
        PointF position;
    };
    std::vector<Entry> entries;
    float reference = (side == "Left" || side == "Top") ? 1e30f : -1e30f;
    for (const AttributeKey& key : editor.selectedAttributes) {
        PlacedComponent* c = sheet.findComponent(key.owner);
        const TextAttribute* text = c ? addressedAttribute(*c, key.kind, key.item) : nullptr;
        if (!text) continue;
        const PointF anchor = attributeAnchor(key, *c);
        const PointF position = anchor + rotatePointAround({text->x, text->y}, c->rotation, {});
        entries.push_back({key, c, *text, anchor, position});
        if (side == "Left") reference = std::fmin(reference, position.x);
        else if (side == "Right") reference = std::fmax(reference, position.x);
        else if (side == "Top") reference = std::fmin(reference, position.y);
        else reference = std::fmax(reference, position.y);
    }
    std::vector<std::shared_ptr<ICommand>> edits;
    for (const Entry& e : entries) {
        const PointF target = alongX ? PointF{reference, e.position.y} : PointF{e.position.x, reference};
        const PointF offset = rotatePointAround(target - e.anchor, -e.component->rotation, {});
        if (offset.x == e.text.x && offset.y == e.text.y) continue;
        edits.push_back(offsetEdit(sheet, e.key, e.text, offset));
    }
    return executeAsOneStep(history, std::move(edits));
}

bool nudgeSelection(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, CommandHistory& history, float dx,
                    float dy) {
    if (dx == 0.f && dy == 0.f) return false;
    if (editor.attributeEditMode && !editor.selectedAttributes.empty()) {
        std::vector<std::shared_ptr<ICommand>> edits;
        for (const AttributeKey& key : editor.selectedAttributes) {
            PlacedComponent* c = sheet.findComponent(key.owner);
            const TextAttribute* text = c ? addressedAttribute(*c, key.kind, key.item) : nullptr;
            if (text) edits.push_back(offsetEdit(sheet, key, *text, {text->x + dx, text->y + dy}));
        }
        return executeAsOneStep(history, std::move(edits));
    }
    MoveCommand::Positions before, after;
    for (const std::string& id : editor.selectedComponents)
        if (const PlacedComponent* c = sheet.findComponent(id)) {
            before[id] = {c->x, c->y};
            after[id] = {c->x + dx, c->y + dy};
        }
    if (before.empty()) return false;
    history.execute(std::make_shared<MoveCommand>(sheet, wires, before, MoveCommand::WirePoints{}, after,
                                                  MoveCommand::WirePoints{}));
    return true;
}
