#include "app/ui/MenusExtra.hpp"

#include <imgui.h>

#include "app/ui/GUIManager.hpp"

void drawSimulationMenu(GUIManager& gui) {
    if (ImGui::BeginMenu("Simulation")) {
        ImGui::MenuItem("Simulation Panel", nullptr, &gui.showSimulation);
        ImGui::EndMenu();
    }
}

void drawPreferencesMenu(GUIManager& /*gui*/) {
    if (ImGui::BeginMenu("Preferences")) {
        ImGui::MenuItem("Preferences...", nullptr, false, false);
        ImGui::EndMenu();
    }
}

void drawHelpMenu(GUIManager& /*gui*/) {
    if (ImGui::BeginMenu("Help")) {
        ImGui::MenuItem("About Dravolent", nullptr, false, false);
        ImGui::EndMenu();
    }
}
