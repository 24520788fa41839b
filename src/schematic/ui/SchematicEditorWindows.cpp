#include "schematic/ui/SchematicEditorWindows.hpp"

#include <imgui.h>

void drawSchematicCanvasWindow(Document& doc) {
    (void)doc;
    ImGui::SetCursorPos(ImVec2(16.0f, 16.0f));
    ImGui::TextDisabled("The schematic canvas is not part of this build yet.");
}

void drawSchematicPropertiesWindow(bool* open, Document* doc, const std::string& windowName) {
    (void)open;
    (void)doc;
    (void)windowName;
}

void drawErcPanel(bool* open, DocumentManager& documents) {
    (void)open;
    (void)documents;
}
