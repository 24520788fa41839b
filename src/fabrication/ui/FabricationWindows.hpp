#pragma once
// The fabrication windows the menus open: the output window of a board and
// the Gerber viewer.
#include <string>
#include <vector>

class PcbDocument;

// "Fabrication & Assembly Output###FabricationOutput" for the board.
void drawFabricationOutputWindow(bool* open, PcbDocument& board);

namespace GerberViewer {

// Asks for Gerber, Excellon or .zip files (starting in the last export
// folder, else the last open folder) and loads the chosen ones into the
// viewer. The answer may come on a later frame.
void openFiles();
// "Gerber Viewer###GerberViewer" while the flag is set.
void draw(bool* open);
// The files the viewer holds.
const std::vector<std::string>& loadedFiles();

} // namespace GerberViewer
