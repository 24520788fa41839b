#include "blocks/ui/DesignBlocksWindows.hpp"

#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "documents/DocumentManager.hpp"

namespace {
bool g_saveRequested = false;

std::vector<std::string> activeLine(DocumentManager& documents) {
    std::vector<std::string> lines;
    if (const auto doc = documents.activeDocument()) lines.push_back("Active design: " + doc->name());
    return lines;
}
} // namespace

void drawDesignVariantsWindow(bool* open, DocumentManager& documents) {
    drawPlannedFeatureWindow(" Design Variants###DesignVariants", open,
                             "Variants of the design: which parts are fitted and which values change per variant.",
                             activeLine(documents));
}

void drawDesignBlocksWindow(bool* open, DocumentManager& documents) {
    std::vector<std::string> lines = activeLine(documents);
    if (g_saveRequested && open && *open) {
        lines.push_back("Saving a selection as a block is asked for; it waits for the block store.");
    }
    drawPlannedFeatureWindow(" Design Blocks###DesignBlocks", open,
                             "Reusable blocks of schematic and layout, saved from a selection and placed again.",
                             lines);
}

void startSaveSelectionAsBlock() { g_saveRequested = true; }

bool saveSelectionAsBlockRequested() { return g_saveRequested; }
