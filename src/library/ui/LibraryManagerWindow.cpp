#include "library/ui/LibraryManagerWindow.hpp"

#include "uikit/ui/PlannedFeatureWindow.hpp"

void drawLibraryManager(bool* open) {
    drawPlannedFeatureWindow("Library Manager###LocalLibraryManager", open,
                             "The local KiCad and Altium symbol and footprint libraries, their sources, and the "
                             "online part catalogue.");
}
