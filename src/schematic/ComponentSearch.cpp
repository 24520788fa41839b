#include "schematic/ComponentSearch.hpp"

#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicSheet.hpp"

ComponentSearchState& componentSearchState() {
    static ComponentSearchState state;
    return state;
}

std::vector<size_t> findMatchingComponents(const SchematicSheet& sheet, const std::string& query, bool matchCase) {
    std::vector<size_t> matches;
    if (query.empty()) return matches;
    const std::string needle = matchCase ? query : toLowerCopy(query);
    auto holds = [&](const std::string& text) {
        return (matchCase ? text : toLowerCopy(text)).find(needle) != std::string::npos;
    };
    for (size_t i = 0; i < sheet.components.size(); ++i) {
        const PlacedComponent& c = sheet.components[i];
        if (holds(c.designatorAttribute.content) || holds(c.valueAttribute.content) || holds(c.name) ||
            holds(c.id))
            matches.push_back(i);
    }
    return matches;
}

int64_t stepComponentSearch(ComponentSearchState& state, const SchematicSheet& sheet) {
    const std::string query(state.query);
    if (query.empty()) return -1;
    const std::vector<size_t> matches = findMatchingComponents(sheet, query, state.matchCase);
    state.matchCount = static_cast<int32_t>(matches.size());
    if (matches.empty()) return -1;
    if (query == state.rememberedQuery) {
        state.currentMatch = (state.currentMatch + 1) % state.matchCount;
    } else {
        state.rememberedQuery = query;
        state.currentMatch = 0;
    }
    if (state.currentMatch >= state.matchCount) state.currentMatch = 0;
    return static_cast<int64_t>(matches[static_cast<size_t>(state.currentMatch)]);
}

std::string componentSearchTitle(const ComponentSearchState& state) {
    if (state.matchCount > 0)
        return "Search (" + std::to_string(state.currentMatch + 1) + "/" + std::to_string(state.matchCount) + ")";
    if (!state.rememberedQuery.empty()) return "Search (0/0)";
    return "Search (Ctrl+F)";
}

void closeComponentSearch(ComponentSearchState& state) {
    state.open = false;
    state.query[0] = '\0';
    state.matchCount = 0;
    state.currentMatch = 0;
}
