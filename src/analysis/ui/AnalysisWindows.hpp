#pragma once
// The board analysis windows the View menu opens: impedance calculator,
// high-speed workbench and power analyzer, each drawn while the board's
// flag is set.
class PcbDocument;

void drawImpedanceCalculator(bool* open, PcbDocument& board);
// "High-Speed Workbench###HSWorkbench".
void drawHighSpeedWorkbench(bool* open, PcbDocument& board);
// "Power Analyzer###PowerAnalyzer".
void drawPowerAnalyzer(bool* open, PcbDocument& board);
