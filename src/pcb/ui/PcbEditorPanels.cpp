#include "pcb/ui/PcbEditorPanels.hpp"

#include <imgui.h>

#include "documents/Document.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"

void drawPcbCanvasStatus(Document& doc) {
    (void)doc;
    ImGui::SetCursorPos(ImVec2(16.0f, 16.0f));
    ImGui::TextDisabled("The board canvas is not part of this build yet.");
}

void drawPcbPropertiesWindow(bool* open, Document& doc, const std::string& windowName) {
    drawPlannedFeatureWindow(windowName.c_str(), open,
                             "The selected footprint, pad, track, via, zone or drawing of the board: its layer, "
                             "net, position, size and rotation to read and edit, or the board's own settings "
                             "while nothing is selected.",
                             {"Board: " + doc.name()});
}

void drawPcbLayersWindow(bool* open, Document& doc, const std::string& windowName) {
    drawPlannedFeatureWindow(windowName.c_str(), open,
                             "The board's copper, mask, paste, silkscreen and drawing layers: which one new "
                             "tracks go on, each layer's colour, and which are shown or hidden.",
                             {"Board: " + doc.name()});
}

void drawDfmCheckWindow(bool* open, Document& doc, const std::string& windowName) {
    drawPlannedFeatureWindow(windowName.c_str(), open,
                             "Runs the design-rule (DRC) and manufacturability (DFM) checks on the board and lists "
                             "each finding with its rule and place; choosing one shows it on the board, and a rule "
                             "can be made a warning. Fabrication outputs open after a run without errors.",
                             {"Board: " + doc.name()});
}
