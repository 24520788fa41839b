#pragma once
// The schematic canvas as the editor area draws it inside a document's
// window: page, grid, crosshair, the sheet with its wires, markers and
// drawing items, the title block and the rule-check markers, with pan and
// zoom, drops from the library, and the floating component search (Ctrl+F).
#include <cstdint>

class Document;
class SchematicDocument;

// Draws the canvas of a schematic document inside the current window.
void drawSchematicCanvasWindow(Document& doc);
void drawSchematicCanvasWindow(SchematicDocument& doc);
