#include "schematic/ui/PropertiesPanel.hpp"

#include <vector>

#include "documents/Document.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"

void drawSchematicPropertiesWindow(bool* open, Document* doc, const std::string& windowName) {
    std::vector<std::string> details;
    if (doc) details.push_back("Sheet: " + doc->name());
    drawPlannedFeatureWindow(windowName.c_str(), open,
                             "The selected part, wire, label or drawing of the sheet: its designator, value, "
                             "footprint, simulation model and other fields to read and edit, or the sheet's own "
                             "settings while nothing is selected.",
                             details);
}
