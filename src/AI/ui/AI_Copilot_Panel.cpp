#include "AI/ui/AI_Copilot_Panel.hpp"

void AI_Copilot_Panel::draw(bool* open) {
    (void)open;
}

std::string AI_Copilot_Panel::projectFolder() const {
    return projectFolderProvider ? projectFolderProvider() : std::string();
}

void AI_Copilot_Panel::saveOnExit(AI_Copilot_Panel& panel) {
    if (!panel.hasAiProject()) return;
}
