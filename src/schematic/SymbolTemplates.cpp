#include "schematic/SymbolTemplates.hpp"

#include "schematic/BuiltinSymbolLookup.hpp"
#include "schematic/ComponentPalette.hpp"

std::vector<SymbolTemplateCategory> symbolTemplateCategories() {
    std::vector<SymbolTemplateCategory> out;
    for (const PaletteCategory& category : componentPaletteCategories())
        out.push_back(SymbolTemplateCategory{category.name, category.entries});
    return out;
}

std::vector<std::string> symbolTemplateNames() { return componentPaletteItemNames(); }

KicadData::SymbolData makeSymbolFromTemplate(const std::string& templateName) {
    return makeBuiltinSymbol(templateName, 0);
}
