#pragma once
// The schematic editor's "Properties" window.
#include <string>

class Document;

// The schematic "Properties" window under `windowName` with `open` as its
// close flag; `doc` may be null (no document active).
void drawSchematicPropertiesWindow(bool* open, Document* doc, const std::string& windowName);
