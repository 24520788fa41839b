#pragma once
// The dialogs and tool windows that the main menu bar draws after the bar:
// the schematic-to-board conversion results, the sign-out confirmation, the
// board tool windows, the fabrication gate and output window, the design
// tool windows, "Create New Project##MainMenu", the print dialog, and the
// windows of features this build does not hold yet.
class GUIManager;

void drawWindowsAfterMenuBar(GUIManager& gui);
