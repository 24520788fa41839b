#pragma once
// The schematic editor's windows as the application shell draws them. The
// schematic canvas and its panels are not built into this version yet: the
// canvas says so inside the document's window, and each panel is the
// planned-feature window saying what it will hold.
#include <string>

class Document;
class DocumentManager;

// Draws the schematic canvas inside the current window (the document's tab).
void drawSchematicCanvasWindow(Document& doc);

// The schematic "Properties" window under `windowName` with `open` as its
// close flag; `doc` may be null (no document active).
void drawSchematicPropertiesWindow(bool* open, Document* doc, const std::string& windowName);

// The "Electrical Rules Check (ERC)###ErcPanel" panel with `open` as its
// close flag.
void drawErcPanel(bool* open, DocumentManager& documents);
