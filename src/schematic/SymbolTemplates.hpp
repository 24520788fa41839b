#pragma once
// What the symbol editor's templates popup shows and loads: the component
// palette grouped by category, every template name in one list, and the
// symbol of one template.
#include "library/KicadSymbolData.hpp"

#include <string>
#include <vector>

struct SymbolTemplateCategory {
    std::string name;
    std::vector<std::string> templateNames;  // in catalogue order
};

// One entry per palette category, in the palette's order, with copies of its
// name and template names (empty categories included; nothing filtered).
std::vector<SymbolTemplateCategory> symbolTemplateCategories();

// Every template name of the palette, category after category.
std::vector<std::string> symbolTemplateNames();

// The symbol that makeBuiltinSymbol builds for the template name (option 0);
// a name no generator knows gives its generic symbol.
KicadData::SymbolData makeSymbolFromTemplate(const std::string& templateName);
