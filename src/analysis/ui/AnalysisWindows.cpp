#include "analysis/ui/AnalysisWindows.hpp"

#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "pcb/PcbDocument.hpp"

void drawImpedanceCalculator(bool* open, PcbDocument& board) {
    drawPlannedFeatureWindow("Impedance Calculator###ImpedanceCalculator", open,
                             "Track widths and gaps for a target impedance on the board's stack-up.",
                             {"Board: " + board.name()});
}

void drawHighSpeedWorkbench(bool* open, PcbDocument& board) {
    drawPlannedFeatureWindow("High-Speed Workbench###HSWorkbench", open,
                             "High-speed rules, checks, calculators and reports of the board's fast nets.",
                             {"Board: " + board.name()});
}

void drawPowerAnalyzer(bool* open, PcbDocument& board) {
    drawPlannedFeatureWindow("Power Analyzer###PowerAnalyzer", open,
                             "DC voltage drop and current density on the board's supply copper.",
                             {"Board: " + board.name()});
}
