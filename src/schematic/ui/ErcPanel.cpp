#include "schematic/ui/ErcPanel.hpp"

#include <string>
#include <vector>

#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"

void drawErcPanel(bool* open, DocumentManager& documents) {
    std::vector<std::string> details;
    if (const auto doc = documents.activeDocument()) details.push_back("Active design: " + doc->name());
    drawPlannedFeatureWindow("Electrical Rules Check (ERC)###ErcPanel", open,
                             "Checks the project's sheets for unconnected pins, outputs driving each other, nets "
                             "without a driver, power pins without power and labels that connect nothing, and "
                             "lists each finding with its sheet and place.",
                             details);
}
