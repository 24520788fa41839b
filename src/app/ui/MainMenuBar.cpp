#include "app/ui/MainMenuBar.hpp"

#include <imgui.h>

#include "app/PerfMonitor.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/PerformanceWindow.hpp"

void drawMainMenuBar(GUIManager& gui) {
    if (ImGui::BeginMainMenuBar()) {
        if (ImGui::BeginMenu("File")) {
            if (ImGui::MenuItem("Exit")) gui.requestClose();
            ImGui::EndMenu();
        }
        if (ImGui::BeginMenu("View")) {
            ImGui::MenuItem("Performance", nullptr, performanceWindowFlag());
            ImGui::EndMenu();
        }
        ImGui::EndMainMenuBar();
    }
    drawPerformanceOverlay();
}
