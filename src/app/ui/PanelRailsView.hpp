#pragma once
// The rails of hidden panels as the last frame drew them, so that tests can
// click their buttons (GUIManager::drawPanelRails draws them).
#include <string>
#include <vector>

struct RailButton {
    std::string name;  // the panel's short name ("DFM Check")
    float x = 0, y = 0, w = 0, h = 0;  // screen coordinates
};
const std::vector<RailButton>& lastRailButtons();
