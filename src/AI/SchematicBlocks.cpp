#include "AI/SchematicBlocks.hpp"

#include "AI/BlockPlacementOrder.hpp"
#include "commands/DrawingItemCommands.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "commands/schematic/SchematicWireCommands.hpp"
#include "design/GraphicItems.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "schematic/GraphicDrawing.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/SheetDrawing.hpp"
#include "schematic/WireList.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using nlohmann::json;

namespace {

std::string stringField(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

float numberField(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

PlacedComponent* findBlockComponent(SchematicSheet& sheet, const std::string& reference) {
    if (reference.empty()) return nullptr;
    if (PlacedComponent* c = sheet.findComponent(reference)) return c;
    return sheet.findComponentByRef(reference);
}

// The block's components on the sheet, in payload order, each once.
std::vector<PlacedComponent*> foundComponents(const json& payload, SchematicSheet& sheet) {
    std::vector<PlacedComponent*> found;
    auto it = payload.find("components");
    if (it == payload.end() || !it->is_array()) return found;
    for (const auto& entry : *it) {
        const std::string id = entry.is_string() ? entry.get<std::string>() : stringField(entry, "id");
        PlacedComponent* c = findBlockComponent(sheet, id);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    }
    return found;
}

float normalizedDegrees(float degrees) {
    float r = std::fmod(degrees, 360.f);
    return r < 0.f ? r + 360.f : r;
}

PointF pinOnSheet(const PlacedComponent& c, const ComponentPin& pin) { return c.localToSheet({pin.x, pin.y}); }

const ComponentPin* findPin(const PlacedComponent& c, const std::string& number) {
    for (const auto& p : c.pins)
        if (p.number == number) return &p;
    return nullptr;
}

// The designators of a ratsnest line's name "AI Ratsnest|U1.2-R3": the text
// after the bar split at '-', each without its pin.
std::vector<std::string> ratsnestReferences(const std::string& name) {
    std::vector<std::string> refs;
    const auto bar = name.find('|');
    if (bar == std::string::npos) return refs;
    std::string rest = name.substr(bar + 1);
    size_t start = 0;
    while (start <= rest.size()) {
        const auto dash = rest.find('-', start);
        std::string part = rest.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        if (const auto dot = part.find('.'); dot != std::string::npos) part.resize(dot);
        if (!part.empty()) refs.push_back(part);
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return refs;
}

} // namespace

json parseBlockPayload(const std::string& text) {
    json payload = json::parse(text, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) return nullptr;
    auto it = payload.find("components");
    if (it == payload.end() || !it->is_array()) return nullptr;
    return payload;
}

std::string blockLabel(const json& payload) {
    std::string title = stringField(payload, "title");
    return title.empty() ? stringField(payload, "id") : title;
}

std::vector<BlockPlacement> blockPlacements(const json& payload, SchematicSheet& sheet, PointF anchor) {
    const std::vector<PlacedComponent*> found = foundComponents(payload, sheet);
    std::vector<BlockPlacement> placements;
    std::map<std::string, size_t> index;  // designator -> placement
    for (PlacedComponent* c : found) {
        index[c->id] = placements.size();
        placements.push_back(BlockPlacement{c->id, c->designatorAttribute.content, {c->x, c->y}, {c->x, c->y},
                                            c->rotation, c->rotation});
    }
    auto arrange = payload.find("arrange");
    if (arrange == payload.end() || !arrange->is_array()) return placements;

    std::vector<ColumnSlot> slots;
    for (const auto& directive : *arrange) {
        if (!directive.is_object()) continue;
        PlacedComponent* c = findBlockComponent(sheet, stringField(directive, "id"));
        if (!c || !index.count(c->id)) continue;
        BlockPlacement& p = placements[index[c->id]];
        if (directive.contains("rotation")) p.targetRotation = normalizedDegrees(numberField(directive, "rotation", 0.f));
        if (directive.contains("side")) {
            const int side = numberField(directive, "side", -1.f) < 0.f ? -1 : 1;
            slots.push_back(ColumnSlot{c->id, side, numberField(directive, "at", 0.f), static_cast<int>(index[c->id])});
        } else if (directive.contains("dx") || directive.contains("dy")) {
            p.target = {anchor.x + numberField(directive, "dx", 0.f), anchor.y + numberField(directive, "dy", 0.f)};
        }
    }
    sortColumnSlots(slots);
    std::map<int, float> columnEnd;  // side -> last place used along it
    for (const ColumnSlot& slot : slots) {
        float along = slot.position;
        if (auto it = columnEnd.find(slot.side); it != columnEnd.end())
            along = std::max(along, it->second + kBlockColumnPitch);
        columnEnd[slot.side] = along;
        placements[index[slot.part]].target = {anchor.x + slot.side * kBlockColumnGap, anchor.y + along};
    }
    return placements;
}

bool matchBlockComponents(const json& payload, SchematicDocument& document, std::vector<BlockPlacement>& placements,
                          PointF& anchor) {
    placements.clear();
    if (!payload.is_object()) return false;
    const std::vector<PlacedComponent*> found = foundComponents(payload, document.sheet);
    if (found.empty()) return false;
    const PlacedComponent* main = nullptr;
    for (const PlacedComponent* c : found)
        if (!main || c->pinCount() > main->pinCount()) main = c;
    if (main->pinCount() > 2) {
        anchor = {main->x, main->y};
    } else {
        double sx = 0.0, sy = 0.0;
        for (const PlacedComponent* c : found) sx += c->x, sy += c->y;
        anchor = {static_cast<float>(sx / found.size()), static_cast<float>(sy / found.size())};
    }
    placements = blockPlacements(payload, document.sheet, anchor);
    return true;
}

BlockClearing collectBlockClearing(const json& payload, SchematicSheet& sheet, WireList& wires,
                                   GraphicItems& drawing) {
    BlockClearing clearing;
    if (!payload.is_object()) return clearing;
    std::set<std::string> block;  // ids and shown references
    for (PlacedComponent* c : foundComponents(payload, sheet)) {
        block.insert(c->id);
        if (!c->designatorAttribute.content.empty()) block.insert(c->designatorAttribute.content);
    }
    std::set<std::string> labels;
    for (const Wire& w : wires.wires) {
        bool ours = false;
        for (const auto& [point, connection] : w.connections) ours = ours || block.count(connection.comp_id) > 0;
        if (!ours) continue;
        clearing.wires.push_back(w.id);
        for (const auto& [point, connection] : w.connections) {
            const PlacedComponent* c = sheet.findComponent(connection.comp_id);
            if (c && isNetLabelComponent(*c) && !block.count(c->id)) labels.insert(c->id);
        }
    }
    // Sheet order, so that undo puts them back where they stood.
    for (const PlacedComponent& c : sheet.components)
        if (labels.count(c.id)) clearing.components.push_back(c.id);

    const std::string frame = "AI Block: " + blockLabel(payload);
    for (const auto& [id, rect] : drawing.rects)
        if (rect.name == frame) clearing.drawingItems.insert(id);
    for (const auto& [id, line] : drawing.lines) {
        if (!isRatsnestLineName(line.name)) continue;
        for (const std::string& ref : ratsnestReferences(line.name))
            if (block.count(ref)) clearing.drawingItems.insert(id);
    }
    return clearing;
}

std::vector<std::shared_ptr<ICommand>> blockClearingCommands(const BlockClearing& clearing, SchematicSheet& sheet,
                                                             WireList& wires, GraphicItems& drawing) {
    std::vector<std::shared_ptr<ICommand>> commands;
    std::vector<PlacedComponent> components;
    for (const std::string& id : clearing.components)
        if (const PlacedComponent* c = sheet.findComponent(id)) components.push_back(*c);
    std::vector<Wire> wireCopies;
    for (int32_t id : clearing.wires)
        if (const Wire* w = wires.find(id)) wireCopies.push_back(*w);
    if (!components.empty() || !wireCopies.empty())
        commands.push_back(std::make_shared<DeleteCommand>(sheet, wires, std::move(components), std::move(wireCopies)));
    if (!clearing.drawingItems.empty())
        commands.push_back(std::make_shared<DeleteGraphicsCommand>(drawing, clearing.drawingItems));
    return commands;
}

bool placeAiBlockOnSheet(const std::string& payloadText, SchematicSheet& sheet, WireList& wires,
                         GraphicItems& drawing, SchematicNetTable& nets, CommandHistory& history, PointF anchor,
                         SchematicDocument& /*document*/, PointF& boxMin, PointF& boxMax,
                         const std::vector<std::shared_ptr<ICommand>>& madeCommands) {
    const json payload = parseBlockPayload(payloadText);
    if (payload.is_null()) return false;
    const std::vector<BlockPlacement> placements = blockPlacements(payload, sheet, anchor);
    if (placements.empty()) return false;

    auto step = std::make_shared<CompositeCommand>();
    for (const auto& command : madeCommands) step->add(command);
    std::vector<PartPlacementChange> changes;
    for (const BlockPlacement& p : placements)
        changes.push_back({p.designator, p.current, p.target, p.currentRotation, p.targetRotation});
    for (auto& command : partPlacementCommands(sheet, wires, changes)) step->add(std::move(command));

    // The parts as they will stand, for pin positions and the frame.
    std::map<std::string, PlacedComponent> placed;
    for (const BlockPlacement& p : placements) {
        PlacedComponent c = *sheet.findComponent(p.designator);
        c.x = p.target.x;
        c.y = p.target.y;
        c.rotation = p.targetRotation;
        placed.emplace(c.id, std::move(c));
    }
    auto partNamed = [&](const std::string& reference) -> const PlacedComponent* {
        PlacedComponent* c = findBlockComponent(sheet, reference);
        if (!c) return nullptr;
        auto it = placed.find(c->id);
        return it != placed.end() ? &it->second : c;
    };

    std::vector<PendingConnection> pending;
    if (auto netList = payload.find("nets"); netList != payload.end() && netList->is_array()) {
        for (const auto& net : *netList) {
            auto pins = net.is_object() ? net.find("pins") : net.end();
            if (!net.is_object() || pins == net.end() || !pins->is_array()) continue;
            std::vector<std::string> refs;
            for (const auto& pin : *pins)
                if (pin.is_string()) refs.push_back(pin.get<std::string>());
            for (size_t i = 0; i + 1 < refs.size(); ++i) {
                PendingConnection c{stringField(net, "name"), refs[i], refs[i + 1]};
                PointF ends[2];
                bool ok = true;
                for (int e = 0; e < 2 && ok; ++e) {
                    const std::string& ref = e == 0 ? c.pinA : c.pinB;
                    const auto dot = ref.rfind('.');
                    const PlacedComponent* part = dot == std::string::npos ? nullptr : partNamed(ref.substr(0, dot));
                    const ComponentPin* pin = part ? findPin(*part, ref.substr(dot + 1)) : nullptr;
                    ok = pin != nullptr;
                    if (ok) ends[e] = pinOnSheet(*part, *pin);
                }
                if (!ok) continue;  // a pin that is not on the sheet is not wired
                c.x1 = ends[0].x, c.y1 = ends[0].y, c.x2 = ends[1].x, c.y2 = ends[1].y;
                pending.push_back(std::move(c));
            }
        }
    }
    sortForWiring(pending);
    for (const PendingConnection& c : pending) {
        Wire w;
        w.net = c.net;
        w.points.push_back({c.x1, c.y1});
        if (c.x1 != c.x2 && c.y1 != c.y2) w.points.push_back({c.x2, c.y1});
        w.points.push_back({c.x2, c.y2});
        for (int e = 0; e < 2; ++e) {
            const std::string& ref = e == 0 ? c.pinA : c.pinB;
            const auto dot = ref.rfind('.');
            const PlacedComponent* part = partNamed(ref.substr(0, dot));
            w.connections[e == 0 ? 0 : static_cast<int32_t>(w.points.size() - 1)] =
                WireConnection{part->id, ref.substr(dot + 1), 0.f, 0.f};
        }
        step->add(std::make_shared<AddWireCommand>(wires, std::move(w)));
    }

    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    auto grow = [&](PointF p) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    };
    for (const auto& [id, c] : placed) {
        grow({c.x, c.y});
        for (const auto& pin : c.pins) grow(pinOnSheet(c, pin));
    }
    boxMin = {minX - kBlockFrameMargin, minY - kBlockFrameMargin};
    boxMax = {maxX + kBlockFrameMargin, maxY + kBlockFrameMargin};
    GraphicItems::Rectangle frame;
    frame.x1 = boxMin.x, frame.y1 = boxMin.y, frame.x2 = boxMax.x, frame.y2 = boxMax.y;
    frame.name = "AI Block: " + blockLabel(payload);
    step->add(std::make_shared<AddGraphicsCommand>(drawing, DrawingItemCopy{frame}));

    try {
        history.execute(step);  // a failing child is taken back by the composite
    } catch (...) {
        return false;
    }
    nets.netsDirty = true;
    SchematicDocument::rebuildNets(nets, sheet, wires);
    return true;
}

int pruneAiRatsnest(GraphicItems& drawing, const SchematicSheet& sheet, const WireList& /*wires*/,
                    const SchematicNetTable& nets) {
    constexpr float kTolerance = 0.01f;
    auto netAt = [&](PointF at) -> std::string {
        for (const PlacedComponent& c : sheet.components)
            for (const ComponentPin& pin : c.pins) {
                const PointF p = pinOnSheet(c, pin);
                if (std::fabs(p.x - at.x) <= kTolerance && std::fabs(p.y - at.y) <= kTolerance) {
                    const std::string& ref = c.designatorAttribute.content.empty() ? c.id : c.designatorAttribute.content;
                    return nets.netOfPin(ref, pin.number);
                }
            }
        return {};
    };
    std::vector<int32_t> joined;
    for (const auto& [id, line] : drawing.lines) {
        if (!isRatsnestLineName(line.name)) continue;
        const std::string a = netAt({line.x1, line.y1});
        if (!a.empty() && a == netAt({line.x2, line.y2})) joined.push_back(id);
    }
    for (int32_t id : joined) drawing.remove(id);
    return static_cast<int>(joined.size());
}
