#pragma once
// The main menu bar across the top of the frameless window. For now it holds
// the entries the shell itself can serve: leaving the program and the
// Performance window.
class GUIManager;

void drawMainMenuBar(GUIManager& gui);
