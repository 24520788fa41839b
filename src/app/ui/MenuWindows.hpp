#pragma once
// The dialogs and tool windows that the main menu bar draws after the bar:
// the schematic-to-board conversion results (as toasts), the sign-out
// confirmation, the board tool windows, the fabrication gate and output
// window, the design tool windows, "Create New Project##MainMenu", the print
// dialog, and the windows of features this build does not hold yet (the
// SPICE simulation panel, Auto Wire, the symbol and footprint editors, and
// the component library while no document is open).
class GUIManager;

void drawWindowsAfterMenuBar(GUIManager& gui);
