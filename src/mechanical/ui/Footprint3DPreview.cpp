#include "mechanical/ui/Footprint3DPreview.hpp"

#include <imgui.h>

void drawFootprint3DPreview(std::vector<KicadData::ModelData> models, const KicadData::FootprintData& footprint) {
    const ImVec4 quiet = ImGui::GetStyle().Colors[ImGuiCol_TextDisabled];
    ImGui::PushTextWrapPos(0.f);
    ImGui::TextColored(quiet, "The 3D view of footprint models comes in a later version.");
    ImGui::PopTextWrapPos();
    if (models.empty()) {
        ImGui::TextColored(quiet, "'%s' has no 3D models.", footprint.name.c_str());
        return;
    }
    ImGui::Text("3D models of '%s':", footprint.name.c_str());
    for (const KicadData::ModelData& model : models)
        ImGui::BulletText("%s%s", model.path.c_str(), model.show ? "" : " (hidden)");
}
