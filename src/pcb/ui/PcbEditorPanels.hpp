#pragma once
// The board editor's windows as the application shell draws them. The board
// canvas and its side panels are not built into this version yet: the canvas
// says so inside the document's window, and each panel is the planned-feature
// window saying what it will hold.
#include <string>

class Document;

// Draws the board canvas with its overlay and status line inside the current
// window (the document's tab).
void drawPcbCanvasStatus(Document& doc);

// The board's "Properties", "Layers" and "DFM & DRC Check" windows under the
// given names, each with its flag as the close flag.
void drawPcbPropertiesWindow(bool* open, Document& doc, const std::string& windowName);
void drawPcbLayersWindow(bool* open, Document& doc, const std::string& windowName);
void drawDfmCheckWindow(bool* open, Document& doc, const std::string& windowName);
