#include "commands/canvas/ReloadFromLibrary.hpp"

#include "commands/schematic/SchematicComponentCommands.hpp"
#include "commands/schematic/SchematicWireCommands.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <map>
#include <memory>
#include <utility>

std::optional<PlacedComponent> reloadedComponent(KicadLibraryStore& library, const PlacedComponent& component) {
    const std::string& symbolName = component.name.empty() ? component.type : component.name;
    if (symbolName.empty()) return std::nullopt;
    auto symbol = library.findSymbol(symbolName);
    if (!symbol) return std::nullopt;

    // Name texts the person placed away from the origin, by pin number (the
    // last of a shared number wins).
    std::map<std::string, std::pair<float, float>> nameOffsets;
    for (const ComponentPin& pin : component.pins) {
        const float x = pin.nameAttribute.x, y = pin.nameAttribute.y;
        if (x * x + y * y > 0.000001f) nameOffsets[pin.number] = {x, y};
    }

    PlacedComponent fresh;
    fresh.applySymbol(extractSymbolUnit(*symbol, component.part));

    PlacedComponent out = component;  // every field the reload does not name stays
    out.shapes = fresh.shapes;
    out.pins = fresh.pins;
    out.designatorPrefix = fresh.designatorPrefix;
    if (out.footprint.empty() && !fresh.footprint.empty()) out.footprint = fresh.footprint;
    for (ComponentPin& pin : out.pins) {
        auto it = nameOffsets.find(pin.number);
        if (it == nameOffsets.end()) continue;
        pin.nameAttribute.x = it->second.first;
        pin.nameAttribute.y = it->second.second;
    }
    return out;
}

bool reloadFromLibrary(SchematicSheet& sheet, WireList& wires, KicadLibraryStore& library, CommandHistory& history,
                       const std::string& designator) {
    const PlacedComponent* current = sheet.findComponent(designator);
    if (!current) return false;
    std::optional<PlacedComponent> reloaded = reloadedComponent(library, *current);
    if (!reloaded) return false;

    auto step = std::make_shared<CompositeCommand>();
    step->add(std::make_shared<ReplaceComponentCommand>(sheet, *current, *reloaded));
    // Wire ends attached to the component move onto its new pins in the
    // same step; worked out on copies so the sheet changes only by the step.
    WireList moved;
    for (const Wire& w : wires.wires)
        for (const auto& [index, conn] : w.connections)
            if (conn.comp_id == designator) {
                moved.wires.push_back(w);
                break;
            }
    moved.followComponentPins(*reloaded);
    for (const Wire& after : moved.wires) {
        const Wire* before = wires.find(after.id);
        if (!before || before->points == after.points) continue;
        step->add(std::make_shared<ModifyWireCommand>(wires, after.id, before->points, before->connections,
                                                      after.points, after.connections));
    }
    history.execute(step);
    return true;
}
