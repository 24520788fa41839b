#pragma once
// The floating component search of the schematic canvases (Ctrl+F): which
// components match a query, and stepping through the matches. One search
// state is shared by every schematic canvas.
#include <cstdint>
#include <string>
#include <vector>

class SchematicSheet;

struct ComponentSearchState {
    bool open = false;
    bool focusRequested = false;
    bool matchCase = false;
    char query[128] = {};
    std::string rememberedQuery;  // the last query that found matches
    int32_t matchCount = 0;
    int32_t currentMatch = 0;     // counted from 0
};
ComponentSearchState& componentSearchState();

// Indices into the sheet's components, in sheet order, whose designator
// text, value text, symbol name or id holds the query (compared in lower
// case unless matchCase).
std::vector<size_t> findMatchingComponents(const SchematicSheet& sheet, const std::string& query, bool matchCase);

// One press of Enter: searches; with matches, steps to the next match when
// the query is the remembered one (wrapping) and to the first otherwise.
// Returns the index of the component to select and centre on, or -1 when
// nothing matched (the remembered query and current match stay).
int64_t stepComponentSearch(ComponentSearchState& state, const SchematicSheet& sheet);

// "Search (2/5)", "Search (0/0)" once a query has found matches, otherwise
// "Search (Ctrl+F)".
std::string componentSearchTitle(const ComponentSearchState& state);

// Closing the box clears the query and the count.
void closeComponentSearch(ComponentSearchState& state);
