#include "schematic/ui/SchematicCanvasWindow.hpp"

#include <imgui.h>

#include "documents/Document.hpp"

void drawSchematicCanvasWindow(Document& doc) {
    (void)doc;
    ImGui::SetCursorPos(ImVec2(16.0f, 16.0f));
    ImGui::TextDisabled("The schematic canvas is not part of this build yet.");
}
