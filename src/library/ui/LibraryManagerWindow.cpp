#include "library/ui/LibraryManagerWindow.hpp"

#include "uikit/ui/PlannedFeatureWindow.hpp"

void drawLibraryManager(bool* open) {
    drawPlannedFeatureWindow("Library Manager###LocalLibraryManager", open,
                             "The local KiCad and Altium symbol and footprint libraries, their sources, and the "
                             "online part catalogue.");
}

void drawComponentLibraryPanel(bool* open, bool footprints) {
    if (footprints)
        drawPlannedFeatureWindow("Footprints###Library_Pcb", open,
                                 "The footprints of the project's and the local libraries, searchable by name and "
                                 "package, with a preview of pads and outline; a chosen footprint is placed on the "
                                 "board.");
    else
        drawPlannedFeatureWindow("Library###Library_Sch", open,
                                 "The symbols of the project's and the local libraries, searchable by name, value "
                                 "and footprint, with a preview; a chosen part is placed on the sheet.");
}
