#include "commands/canvas/MarkerPlacement.hpp"

#include "commands/canvas/CanvasActions.hpp"

#include "schematic/ErcFixes.hpp"

#include "commands/schematic/SchematicComponentCommands.hpp"
#include "core/Notifications.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/MarkerSymbols.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <cstdint>
#include <set>

namespace {

constexpr float kProbeWireSnap = 5.f;    // sheet units
constexpr float kProbeWirePickPx = 5.f;  // screen pixels
constexpr int kNotificationWarning = 2;

} // namespace

std::shared_ptr<AddComponentCommand> makePowerSymbolCommand(SchematicSheet& sheet, const std::string& symbolName,
                                                            PointF point) {
    return std::make_shared<AddComponentCommand>(sheet, symbolName, std::string(), point.x, point.y);
}

std::string nextNetLabelName(const SchematicSheet& sheet, const WireList& wires) {
    std::set<std::string> taken;
    for (const PlacedComponent& c : sheet.components) {
        taken.insert(c.id);
        taken.insert(c.name);
        taken.insert(c.value);
    }
    for (const Wire& w : wires.wires) taken.insert(w.net);
    // At most taken.size() names can be in use, so a free one is found by then.
    for (size_t n = 1;; ++n) {
        std::string name = "NET_" + std::to_string(n);
        if (!taken.count(name)) return name;
    }
}

std::shared_ptr<AddComponentCommand> makeNetLabelCommand(SchematicSheet& sheet, const WireList& wires, PointF point) {
    return std::make_shared<AddComponentCommand>(sheet, "NetLabel", nextNetLabelName(sheet, wires), point.x, point.y);
}

std::string probeNetAt(PointF mouse, const SchematicSheet& sheet, const WireList& wires,
                       const SchematicNetTable& nets, const CanvasView& view) {
    int32_t segment = -1;
    const int32_t wireId = wires.findSegmentNear(mouse, view, kProbeWirePickPx, segment);
    if (wireId >= 0)
        if (const Wire* w = wires.find(wireId); w && !w->net.empty()) return w->net;

    if (const PlacedComponent* c = hitComponent(mouse, sheet)) {
        if (c->type == "NetLabel" || c->type == "Power" || c->type == "VCC" || c->type == "GND") {
            const std::string& text = c->valueAttribute.content.empty() ? c->name : c->valueAttribute.content;
            if (!text.empty()) return text;
        }
    }

    if (const std::optional<PinHit> pin = hitPin(mouse, sheet)) {
        const PlacedComponent& c = *pin->component;
        const std::string& reference =
            c.designatorAttribute.content.empty() ? c.id : c.designatorAttribute.content;
        return nets.netOfPin(reference, pin->pin->number);
    }
    return {};
}

PointF probePosition(PointF mouse, const WireList& wires) {
    for (const Wire& w : wires.wires) {
        for (size_t i = 0; i + 1 < w.points.size(); ++i) {
            const PointF a = w.points[i];
            const PointF b = w.points[i + 1];
            const PointF d = b - a;
            if (d.x * d.x + d.y * d.y < 0.01f * 0.01f) continue;
            PointF closest{};
            if (distancePointToSegment(mouse, a, b, &closest) <= kProbeWireSnap) return closest;
        }
    }
    return mouse;
}

std::shared_ptr<AddComponentCommand> makeProbeCommand(SchematicSheet& sheet, const WireList& wires,
                                                      const SchematicNetTable& nets, const CanvasView& view,
                                                      PointF mouse) {
    const std::string net = probeNetAt(mouse, sheet, wires, nets, view);
    if (net.empty()) return nullptr;
    if (const PlacedComponent* holder = sheet.findComponent(net)) {
        if (holder->type == "Probe")
            Notifications::instance().push("Net " + net + " already has a probe.", kNotificationWarning);
        else
            Notifications::instance().push("Cannot place a probe on net " + net + ": part " + net +
                                               " already uses that designator.",
                                           kNotificationWarning);
        return nullptr;
    }
    const PointF at = probePosition(mouse, wires);
    return std::make_shared<AddComponentCommand>(sheet, "Probe", net, at.x, at.y);
}

std::shared_ptr<ICommand> makeNoConnectCommand(SchematicSheet& sheet, PointF mouse) {
    PointF target = mouse;
    float best = 10.f * 10.f;
    for (const PlacedComponent& c : sheet.components) {
        if (c.type == "NoConnect" || c.type == "NetLabel") continue;
        for (const ComponentPin& pin : c.pins) {
            const PointF p = c.localToSheet({pin.x, pin.y});
            const float dx = p.x - mouse.x, dy = p.y - mouse.y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                target = p;
            }
        }
    }
    for (const PlacedComponent& c : sheet.components) {
        if (c.type != "NoConnect") continue;
        const float dx = c.x - target.x, dy = c.y - target.y;
        if (dx * dx + dy * dy < 4.f) return nullptr;
    }
    return std::make_shared<AddPlacedComponentsCommand>(
        sheet, std::vector<PlacedComponent>{makeNoConnectComponent(target, nextNoConnectDesignator(sheet))}, false);
}
