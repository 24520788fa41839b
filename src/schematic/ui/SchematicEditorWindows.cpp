#include "schematic/ui/SchematicEditorWindows.hpp"

#include <imgui.h>

#include "documents/Document.hpp"
#include "documents/DocumentManager.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"

void drawSchematicCanvasWindow(Document& doc) {
    (void)doc;
    ImGui::SetCursorPos(ImVec2(16.0f, 16.0f));
    ImGui::TextDisabled("The schematic canvas is not part of this build yet.");
}

void drawSchematicPropertiesWindow(bool* open, Document* doc, const std::string& windowName) {
    std::vector<std::string> details;
    if (doc) details.push_back("Sheet: " + doc->name());
    drawPlannedFeatureWindow(windowName.c_str(), open,
                             "The selected part, wire, label or drawing of the sheet: its designator, value, "
                             "footprint, simulation model and other fields to read and edit, or the sheet's own "
                             "settings while nothing is selected.",
                             details);
}

void drawErcPanel(bool* open, DocumentManager& documents) {
    std::vector<std::string> details;
    if (const auto doc = documents.activeDocument()) details.push_back("Active design: " + doc->name());
    drawPlannedFeatureWindow("Electrical Rules Check (ERC)###ErcPanel", open,
                             "Checks the project's sheets for unconnected pins, outputs driving each other, nets "
                             "without a driver, power pins without power and labels that connect nothing, and "
                             "lists each finding with its sheet and place.",
                             details);
}
