#include "pcb/ui/BoardToolWindows.hpp"

#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "documents/DocumentManager.hpp"
#include "pcb/PcbDocument.hpp"

void drawDesignRulesManager(bool* open, PcbDocument& board) {
    drawPlannedFeatureWindow("Design Rules Manager", open,
                             "Clearance, width, via, mask and silkscreen rules of the board, with custom rules "
                             "and their scopes.",
                             {"Board: " + board.name()});
}

void drawLiveChecksWindow(bool* open, DocumentManager& documents) {
    std::vector<std::string> details;
    if (const auto doc = documents.activeDocument()) details.push_back("Active design: " + doc->name());
    drawPlannedFeatureWindow(" Live Checks###LiveChecks", open,
                             "Findings of the checks that run in the background while the design changes.", details);
}

void drawRepeatChannelLayoutWindow(bool* open, DocumentManager& documents) {
    std::vector<std::string> details;
    if (const auto doc = documents.activeDocument()) details.push_back("Active design: " + doc->name());
    drawPlannedFeatureWindow(" Repeat Channel Layout###RepeatChannelLayout", open,
                             "Lays out repeated channels of the board alike, from one laid-out channel or as a "
                             "matrix.",
                             details);
}
