#include "pcb/ui/PcbEditorPanels.hpp"

#include <imgui.h>

void drawPcbCanvasStatus(Document& doc) {
    (void)doc;
    ImGui::SetCursorPos(ImVec2(16.0f, 16.0f));
    ImGui::TextDisabled("The board canvas is not part of this build yet.");
}

void drawPcbPropertiesWindow(bool* open, Document& doc, const std::string& windowName) {
    (void)open;
    (void)doc;
    (void)windowName;
}

void drawPcbLayersWindow(bool* open, Document& doc, const std::string& windowName) {
    (void)open;
    (void)doc;
    (void)windowName;
}

void drawDfmCheckWindow(bool* open, Document& doc, const std::string& windowName) {
    (void)open;
    (void)doc;
    (void)windowName;
}
