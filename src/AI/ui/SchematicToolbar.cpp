#include "AI/ui/SchematicToolbar.hpp"

#include <string>

#include "AI/SchematicToolbarModel.hpp"
#include "core/Notifications.hpp"

namespace {
bool toolbarHidden = false;
}

void drawSchematicToolbar(int32_t& tool, ImVec2 canvasPos, ImVec2 canvasSize, bool simulation) {
    (void)canvasSize;
    const ImGuiIO& io = ImGui::GetIO();
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows) && !io.WantTextInput &&
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab), false) && !io.KeyCtrl && !io.KeyShift && !io.KeyAlt)
        toolbarHidden = !toolbarHidden;

    ImGui::SetNextWindowPos(ImVec2(canvasPos.x + 8.f, canvasPos.y + 8.f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("SchematicToolbarWindow", nullptr, flags)) {
        if (toolbarHidden) {
            if (ImGui::SmallButton("Show Toolbar (Tab)")) toolbarHidden = false;
        } else {
            bool first = true;
            for (const SchematicToolEntry& entry : schematicToolbarTools(simulation)) {
                if (!first) ImGui::SameLine();
                first = false;
                const bool active = tool == entry.tool;
                if (active) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
                if (ImGui::SmallButton(entry.label)) tool = entry.tool;
                if (active) ImGui::PopStyleColor();
            }
            ImGui::SameLine();
            if (ImGui::SmallButton("Import Image"))
                Notifications::instance().push(
                    "Import Image: placing a picture file on the sheet as a drawing item is not built into this "
                    "version yet.",
                    1);
            ImGui::SameLine();
            if (ImGui::SmallButton("Hide Toolbar (Tab)")) toolbarHidden = true;
        }
    }
    ImGui::End();
}
