#pragma once
// The Library Manager window ("Library Manager###LocalLibraryManager"): the
// local symbol and footprint libraries and the online catalogue.
void drawLibraryManager(bool* open);
