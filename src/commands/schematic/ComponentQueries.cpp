#include "commands/schematic/ComponentQueries.hpp"

#include <array>

ComponentPin* findPin(PlacedComponent& component, const std::string& number) {
    for (auto& p : component.pins)
        if (p.number == number) return &p;
    return nullptr;
}

const ComponentPin* findPin(const PlacedComponent& component, const std::string& number) {
    for (const auto& p : component.pins)
        if (p.number == number) return &p;
    return nullptr;
}

bool isExcludedFromPcb(const PlacedComponent& c) {
    static const std::array<const char*, 15> kExcludedTypes = {
        "NetLabel",       "Power",       "Probe",           "VCC",         "GND",
        "Text",           "HierarchicalSheet", "GlobalLabel", "HierarchicalLabel", "NoConnect",
        "SheetPin",       "GraphicPolyLine",   "GraphicLine", "GraphicText", "GraphicBox"};
    for (const char* t : kExcludedTypes)
        if (c.type == t) return true;
    if (c.id.size() >= 4 && c.id.rfind("#PWR", 0) == 0) return true;
    if (c.id.rfind("#FLG", 0) == 0) return true;
    auto it = c.parameters.find("ExcludeFromPCB");
    return it != c.parameters.end() && it->second == "true";
}

const std::string& designatorKey(const PlacedComponent& c) {
    return c.designatorAttribute.content.empty() ? c.id : c.designatorAttribute.content;
}

std::string addComponentTracked(SchematicSheet& sheet, PlacedComponent& component) {
    sheet.addPlacedComponent(component);
    const PlacedComponent& added = sheet.components.back();
    if (added.id != component.id) {
        component.id = added.id;
        component.designatorAttribute = added.designatorAttribute;
    }
    return added.id;
}

bool removeLastComponentWithId(SchematicSheet& sheet, const std::string& id) {
    for (size_t i = sheet.components.size(); i-- > 0;) {
        if (sheet.components[i].id == id) {
            sheet.components.erase(sheet.components.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

bool removeFirstComponentWithId(SchematicSheet& sheet, const std::string& id) {
    long i = indexOfComponent(sheet, id);
    if (i < 0) return false;
    sheet.components.erase(sheet.components.begin() + i);
    return true;
}

long indexOfComponent(const SchematicSheet& sheet, const std::string& id) {
    for (size_t i = 0; i < sheet.components.size(); ++i)
        if (sheet.components[i].id == id) return static_cast<long>(i);
    return -1;
}
