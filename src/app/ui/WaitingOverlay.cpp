#include <imgui.h>

#include <cmath>

#include "app/ui/GUIManager.hpp"

void GUIManager::drawWaitingOverlay() {
    if (!tasks_.isWaiting()) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // The work area: the window below the main menu bar and other bars.
    ImGui::SetNextWindowPos(vp->WorkPos);
    ImGui::SetNextWindowSize(vp->WorkSize);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMouseInputs |
                                   ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##WaitingOverlay", nullptr, flags)) {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->AddRectFilled(vp->WorkPos, ImVec2(vp->WorkPos.x + vp->WorkSize.x, vp->WorkPos.y + vp->WorkSize.y),
                          IM_COL32(0, 0, 0, 150));
        const ImVec2 centre(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f);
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
