#include "commands/canvas/CanvasActions.hpp"

#include <set>
#include <vector>

#include "commands/DrawingItemCommands.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "design/GraphicItems.hpp"
#include "documents/CompositeCommand.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

float rotationStepDegrees(float preference) { return preference > 0.f && preference <= 180.f ? preference : 90.f; }

float rotatedBy(float rotation, float step) {
    float r = rotation + step;
    if (r >= 360.f) r -= 360.f;
    return r;
}

namespace {

// One command for the collected children: the child alone, a composite of
// several, or null.
std::shared_ptr<ICommand> asOneStep(std::vector<std::shared_ptr<ICommand>> children) {
    if (children.empty()) return nullptr;
    if (children.size() == 1) return children.front();
    auto composite = std::make_shared<CompositeCommand>();
    for (auto& c : children) composite->add(std::move(c));
    return composite;
}

} // namespace

std::shared_ptr<ICommand> rotateSelectionCommand(SchematicSheet& sheet, WireList& wires, GraphicItems& items,
                                                 const CanvasEditor& editor, float step) {
    std::vector<std::shared_ptr<ICommand>> children;
    for (const std::string& id : editor.selectedComponents) {
        const PlacedComponent* c = sheet.findComponent(id);
        if (!c) continue;
        children.push_back(
            std::make_shared<ChangeComponentRotationCommand>(sheet, wires, id, c->rotation, rotatedBy(c->rotation, step)));
    }
    std::map<int32_t, float> before, after;
    for (int32_t id : editor.selectedGraphics) {
        const auto it = items.texts.find(id);
        if (it == items.texts.end()) continue;
        before[id] = it->second.angle;
        after[id] = rotatedBy(it->second.angle, step);
    }
    if (!before.empty()) children.push_back(std::make_shared<RotateGraphicsCommand>(items, before, after));
    return asOneStep(std::move(children));
}

std::shared_ptr<ICommand> rotateAttributesCommand(SchematicSheet& sheet, const CanvasEditor& editor, float step) {
    std::vector<std::shared_ptr<ICommand>> children;
    for (const AttributeKey& key : editor.selectedAttributes) {
        const TextAttribute* a = findAttribute(sheet, key);
        if (!a) continue;
        children.push_back(std::make_shared<RotateAttributeCommand>(sheet, key.owner, key.kind, key.item,
                                                                    rotatedBy(a->rotation, step)));
    }
    return asOneStep(std::move(children));
}

std::shared_ptr<ICommand> rotateComponentCommand(SchematicSheet& sheet, WireList& wires, const std::string& designator,
                                                 float step) {
    const PlacedComponent* c = sheet.findComponent(designator);
    if (!c) return nullptr;
    return std::make_shared<ChangeComponentRotationCommand>(sheet, wires, designator, c->rotation,
                                                            rotatedBy(c->rotation, step));
}

TextAttribute* findAttribute(SchematicSheet& sheet, const AttributeKey& key) {
    PlacedComponent* c = sheet.findComponent(key.owner);
    return c ? addressedAttribute(*c, key.kind, key.item) : nullptr;
}

std::shared_ptr<ICommand> makeAttributeEditCommand(SchematicSheet& sheet, const std::string& component,
                                                   const std::string& item, const std::string& kind,
                                                   const TextAttribute& before, const TextAttribute& after) {
    return std::make_shared<ModifyAttributeCommand>(sheet, component, kind, item, before, after);
}

namespace {

bool samePlacement(const TextAttribute& a, const TextAttribute& b) {
    return a.x == b.x && a.y == b.y && a.rotation == b.rotation && a.fontSize == b.fontSize && a.visible == b.visible;
}

// The component's attribute with the target's placement, its own text.
TextAttribute placedLike(const TextAttribute& own, const TextAttribute& target) {
    TextAttribute a = own;
    a.x = target.x;
    a.y = target.y;
    a.rotation = target.rotation;
    a.fontSize = target.fontSize;
    a.visible = target.visible;
    return a;
}

} // namespace

std::shared_ptr<ICommand> syncAttributesToSimilar(SchematicSheet& sheet, const std::string& targetId) {
    const PlacedComponent* found = sheet.findComponent(targetId);
    if (!found) return nullptr;
    const PlacedComponent target = *found;
    std::vector<std::shared_ptr<ICommand>> children;
    auto collect = [&](const PlacedComponent& c, const std::string& item, const std::string& kind,
                       const TextAttribute& own, const TextAttribute& theirs) {
        if (!samePlacement(own, theirs))
            children.push_back(makeAttributeEditCommand(sheet, c.id, item, kind, own, placedLike(own, theirs)));
    };
    for (const PlacedComponent& c : sheet.components) {
        if (c.id == target.id || c.footprint != target.footprint) continue;
        const bool similar = (!target.value.empty() && c.value == target.value) ||
                             (!target.name.empty() && c.name == target.name);
        if (!similar) continue;
        collect(c, "", "CompName", c.designatorAttribute, target.designatorAttribute);
        collect(c, "", "CompValue", c.valueAttribute, target.valueAttribute);
        for (const ComponentPin& pin : c.pins)
            for (const ComponentPin& theirs : target.pins) {
                if (theirs.number != pin.number) continue;
                collect(c, pin.number, "PinName", pin.nameAttribute, theirs.nameAttribute);
                collect(c, pin.number, "PinNumber", pin.numberAttribute, theirs.numberAttribute);
                break;
            }
    }
    if (children.empty()) return nullptr;
    auto composite = std::make_shared<CompositeCommand>();
    for (auto& child : children) composite->add(std::move(child));
    return composite;
}

std::string contextMenuTarget(const CanvasEditor& editor, const SchematicSheet& sheet) {
    std::string id;
    if (editor.attributeEditMode && !editor.attributeEditComponent.empty())
        id = editor.attributeEditComponent;
    else if (!editor.selectedComponents.empty())
        id = *editor.selectedComponents.begin();
    return !id.empty() && sheet.findComponent(id) ? id : std::string();
}

void beginAttributeEdit(CanvasEditor& editor, const std::string& component) {
    editor.attributeEditMode = true;
    editor.attributeEditComponent = component;
    editor.clearSelection();
}

std::string nextNoConnectDesignator(const SchematicSheet& sheet) {
    std::set<std::string> used;
    for (const PlacedComponent& c : sheet.components) used.insert(c.id);
    for (int n = 1;; ++n) {
        std::string name = "#NC" + std::to_string(n);
        if (!used.count(name)) return name;
    }
}
