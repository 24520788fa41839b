#pragma once
// The Simulation, Preferences and Help menus of the main menu bar. Each call
// draws one top-level menu (BeginMenu .. EndMenu) and is meant to be made
// between BeginMainMenuBar and EndMainMenuBar.
class GUIManager;

void drawSimulationMenu(GUIManager& gui);
void drawPreferencesMenu(GUIManager& gui);
void drawHelpMenu(GUIManager& gui);

// The windows these menus open, drawn every frame after the bar: the
// Preferences window, the About window and the feedback dialog.
void drawMenuDialogs(GUIManager& gui);
