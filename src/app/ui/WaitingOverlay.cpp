#include <imgui.h>

#include <cmath>

#include "app/ui/GUIManager.hpp"

void GUIManager::drawWaitingOverlay() {
    if (!tasks_.isWaiting()) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMouseInputs |
                                   ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##WaitingOverlay", nullptr, flags)) {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->AddRectFilled(vp->Pos, ImVec2(vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y), IM_COL32(0, 0, 0, 150));
        const ImVec2 centre(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f);
        const float t = static_cast<float>(ImGui::GetTime());
        for (int i = 0; i < 30; ++i) {
            const float angle = 0.20943934f * static_cast<float>(i) + t * 5.0f;
            const ImVec2 p(centre.x + std::cos(angle) * 30.0f, centre.y + std::sin(angle) * 30.0f);
            dl->AddCircleFilled(p, 3.0f, IM_COL32(255, 255, 255, static_cast<int>(255.0f * i / 30.0f)));
        }
        const std::string title = tasks_.waitingTitle();
        const ImVec2 size = ImGui::CalcTextSize(title.c_str());
        dl->AddText(ImVec2(centre.x - size.x * 0.5f, centre.y + 45.0f), IM_COL32(255, 255, 255, 255), title.c_str());
    }
    ImGui::End();
}
