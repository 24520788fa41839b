#pragma once
// The schematic editor's "Properties" window: the selected component's
// fields, pins, footprint and 3-D model; the selected drawing item's style;
// or the sheet's title block and page. With nothing selected on the sheet
// and an item picked in the Library panel, that item's preview. Every edit
// is one undo step of the document's history (commands/schematic/PropertyEdits).
#include <string>

class Document;

// The schematic "Properties" window under `windowName` with `open` as its
// close flag; `doc` may be null (no document active).
void drawSchematicPropertiesWindow(bool* open, Document* doc, const std::string& windowName);
