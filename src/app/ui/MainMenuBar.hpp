#pragma once
// The main menu bar across the top of the frameless window, which is also
// its title bar: the seven menus, the account menu, the caption and the
// three window buttons, then the dialogs and tool windows the menus open.
// Drawn once per frame by the frame pass.
#include <string>
#include <vector>

#include "app/MenuBarLayout.hpp"
#include "app/MenuModel.hpp"

class GUIManager;

void drawMainMenuBar(GUIManager& gui);

// The 3-D viewer's shown flag (the View menu's " 3D Viewer"), for code that
// shows or hides the viewer.
bool* viewer3DOpenFlag();

// What the last frame's bar drew, for tests and for the panels that align
// with it (interface coordinates).
struct MenuBarFrame {
    bool barOpen = false;
    float barX = 0, barY = 0, barWidth = 0, barHeight = 0;
    // Top-level menu labels in order, with each title's left edge.
    std::vector<std::string> menuLabels;
    std::vector<float> menuX;
    float menusEnd = 0;   // L in bar coordinates
    float accountX = 0;
    std::string accountLabel;
    CaptionLayout caption;
    std::string documentName;
    float buttonsX = 0;   // the three window buttons' left edge
    // The items drawn in the open menus: label (icon and text) and rectangle
    // (screen coordinates), so that tests can click them.
    struct Item {
        std::string label;
        float x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Item> items;
};
const MenuBarFrame& lastMenuBarFrame();
// Notes the item just drawn in an open menu (for lastMenuBarFrame); the
// menus drawn by other code call it after each of their items.
void noteMenuItem(const std::string& label);

// Draws one menu's entries (inside BeginMenu .. EndMenu) and runs the chosen
// entry's command.
void drawMenuEntries(GUIManager& gui, const std::vector<MenuEntry>& entries);
