#include "schematic/ComponentSearch.hpp"

#include "schematic/SchematicSheet.hpp"

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void fill(SchematicSheet& sheet, std::initializer_list<std::pair<const char*, const char*>> parts) {
    for (const auto& [id, value] : parts) {
        PlacedComponent c;
        c.id = id;
        c.designatorAttribute.content = id;
        c.value = value;
        c.valueAttribute.content = value;
        c.name = "Device:R";
        sheet.components.push_back(c);
    }
}

void setQuery(ComponentSearchState& s, const char* q) { std::strncpy(s.query, q, sizeof s.query - 1); }

TEST(ComponentSearchTest, MatchesDesignatorValueSymbolOrIdWithOptionalCase) {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet(store);
    fill(sheet, {{"R1", "10k"}, {"C1", "100n"}, {"R2", "4K7"}});
    EXPECT_EQ(findMatchingComponents(sheet, "r", false), (std::vector<size_t>{0, 1, 2}));  // "Device:R"
    EXPECT_EQ(findMatchingComponents(sheet, "k", false), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(findMatchingComponents(sheet, "K", true), (std::vector<size_t>{2}));
    EXPECT_TRUE(findMatchingComponents(sheet, "", false).empty());
}

TEST(ComponentSearchTest, EnterCyclesWrapsAndRestartsOnANewQuery) {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet(store);
    fill(sheet, {{"R1", "10k"}, {"C1", "100n"}, {"R2", "4K7"}});
    ComponentSearchState s;
    EXPECT_EQ(componentSearchTitle(s), "Search (Ctrl+F)");
    setQuery(s, "k");
    EXPECT_EQ(stepComponentSearch(s, sheet), 0);
    EXPECT_EQ(componentSearchTitle(s), "Search (1/2)");
    EXPECT_EQ(stepComponentSearch(s, sheet), 2);
    EXPECT_EQ(stepComponentSearch(s, sheet), 0);  // wraps
    setQuery(s, "1");
    EXPECT_EQ(stepComponentSearch(s, sheet), 0);  // a new query starts at the first match
    EXPECT_EQ(stepComponentSearch(s, sheet), 1);

    // No match: the remembered query and the current match stay.
    setQuery(s, "zz");
    EXPECT_EQ(stepComponentSearch(s, sheet), -1);
    EXPECT_EQ(s.rememberedQuery, "1");
    EXPECT_EQ(s.currentMatch, 1);
    EXPECT_EQ(componentSearchTitle(s), "Search (0/0)");

    closeComponentSearch(s);
    EXPECT_FALSE(s.open);
    EXPECT_STREQ(s.query, "");
    EXPECT_EQ(s.matchCount, 0);
}

}  // namespace
