#pragma once
// The Library Manager window ("Library Manager###LocalLibraryManager"): the
// local symbol and footprint libraries and the online catalogue; and the
// component library panel beside an editor ("Library###Library_Sch" for
// schematics, "Footprints###Library_Pcb" for boards).
void drawLibraryManager(bool* open);
void drawComponentLibraryPanel(bool* open, bool footprints);
