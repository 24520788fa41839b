#include "AI/SchematicToolbarModel.hpp"

std::vector<SchematicToolEntry> schematicToolbarTools(bool simulation) {
    std::vector<SchematicToolEntry> tools = {
        {0, "Select (Esc)"}, {1, "Wire"},          {2, "Label"},        {3, "Place Text"},   {4, "Draw Line"},
        {5, "Draw Rectangle"}, {6, "Draw Circle"}, {7, "Draw Arc"},     {8, "Draw Polygon"}, {9, "Junction"},
        {10, "Net Harness"},   {11, "Place GND"},  {12, "Place VCC"},
    };
    if (simulation)
        tools.push_back({13, "Probe Signal"});
    else
        tools.push_back({15, "No-Connect Flag"});
    return tools;
}
