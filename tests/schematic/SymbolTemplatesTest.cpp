#include "schematic/SymbolTemplates.hpp"

#include "schematic/BuiltinSymbolLookup.hpp"
#include "schematic/ComponentPalette.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ComponentPaletteTest, CatalogueOrderAndSize) {
    const std::vector<PaletteCategory> categories = componentPaletteCategories();
    ASSERT_EQ(categories.size(), 13u);
    EXPECT_EQ(categories.front().name, "Passives & Discretes");
    EXPECT_EQ(categories[1].name, "Power & Regulators");
    EXPECT_EQ(categories[2].name, "Mechanical & Utilities");
    EXPECT_EQ(categories[3].name, "Sensors & Transducers");
    EXPECT_EQ(categories.back().name, "Standard Pin Headers");
    EXPECT_EQ(categories[0].entries[1], "Potentiometer");
    EXPECT_EQ(categories[1].entries[0], "LDO Regulator");
    size_t fixed = 0;
    for (size_t i = 0; i + 1 < categories.size(); ++i) fixed += categories[i].entries.size();
    EXPECT_EQ(fixed, 115u);
    ASSERT_EQ(categories.back().entries.size(), 40u);
    EXPECT_EQ(categories.back().entries[0], "Header 1x1");
    EXPECT_EQ(categories.back().entries[19], "Header 1x20");
    EXPECT_EQ(categories.back().entries[20], "Header 2x1");

    const std::vector<std::string> names = componentPaletteItemNames();
    ASSERT_EQ(names.size(), 155u);
    EXPECT_EQ(names.front(), "Resistor");
    EXPECT_EQ(names.back(), "Header 2x20");
    // The four headers listed twice.
    for (const char* twice : {"Header 1x4", "Header 1x8", "Header 2x4", "Header 2x8"})
        EXPECT_EQ(std::count(names.begin(), names.end(), twice), 2) << twice;
}

TEST(SymbolTemplatesTest, CategoriesAndNamesMirrorThePalette) {
    const std::vector<PaletteCategory> palette = componentPaletteCategories();
    const std::vector<SymbolTemplateCategory> categories = symbolTemplateCategories();
    ASSERT_EQ(categories.size(), palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        EXPECT_EQ(categories[i].name, palette[i].name);
        EXPECT_EQ(categories[i].templateNames, palette[i].entries);
    }
    EXPECT_EQ(symbolTemplateNames(), componentPaletteItemNames());
}

TEST(SymbolTemplatesTest, TemplatesAreTheBuiltinSymbols) {
    // Every palette entry builds a symbol with pins, the one makeBuiltinSymbol gives.
    for (const std::string& name : symbolTemplateNames()) {
        const KicadData::SymbolData made = makeSymbolFromTemplate(name);
        const KicadData::SymbolData builtin = makeBuiltinSymbol(name, 0);
        EXPECT_EQ(made.name, builtin.name) << name;
        EXPECT_EQ(made.referencePrefix, builtin.referencePrefix) << name;
        EXPECT_EQ(made.pins.size(), builtin.pins.size()) << name;
        EXPECT_FALSE(made.pins.empty()) << name;
    }
    // A name no generator knows: whatever the lookup gives for it, no error.
    const KicadData::SymbolData unknown = makeSymbolFromTemplate("No Such Part 42");
    EXPECT_EQ(unknown.pins.size(), makeBuiltinSymbol("No Such Part 42", 0).pins.size());
    EXPECT_FALSE(unknown.pins.empty());
}

} // namespace
