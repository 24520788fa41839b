#pragma once
// The Preferences window: a sidebar of twelve pages with a search box, the
// page area, and a footer with Cancel and OK. Most controls act at once;
// the appearance settings, the display units, detachable panels and the 3-D
// view's colours are put back when the window is left other than by OK.
// Interface thread.
#include <string>

class GUIManager;

void openPreferences();
void openPreferencesOnAiPage();
// Opens on the first page whose label contains the text (longer than two
// characters); the menu's part-sources entry passes "Part Sources".
void openPreferencesAt(const std::string& text);
bool preferencesOpen();

// Every frame; returns at once while the window is closed.
void drawPreferencesWindow(GUIManager& gui);

// Detachable panels: this interface library draws every window inside the
// main window, so the setting is only recorded (DV_SINGLE_VIEWPORT still
// decides whether it would apply).
void applyViewportsSetting(bool on);

// The page bodies (PreferencePagesView*.cpp).
void drawGeneralPage(GUIManager& gui);
void drawEditingPage();
void drawGridSnapPage();
void drawAppearancePage();
void drawAgentFigureGallery();
void drawWorkspacePage(GUIManager& gui);
void drawSimulationPage();
void drawEnginesCard();
void drawLibrariesPage(GUIManager& gui);
void draw3dViewerPage();
bool drawMaskSwatches();
void drawUpdatesPage(GUIManager& gui);
