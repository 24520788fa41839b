#pragma once
// The schematic canvas as the editor area draws it inside a document's
// window.
class Document;

// Draws the schematic canvas inside the current window (the document's tab).
void drawSchematicCanvasWindow(Document& doc);
