#pragma once
// A board outline file (SVG or DXF) chosen in File > Import, waiting for the
// board editor to import it as the outline of the active board on its next
// frame. Interface thread only.
#include <string>

// Hands the file to the board editor (replacing one still waiting).
void setPendingOutlineImport(const std::string& path);
// Returns and clears the waiting file (empty when none).
std::string takePendingOutlineImport();
