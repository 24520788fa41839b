#pragma once
// Which view the person last worked in, for cross-probing between the
// schematic, the board and the 3-D view. Publishing selections to the other
// views comes with the selection model of the editors.
#include <memory>

class Document;

// Kinds of view: 1 schematic canvas, 2 board canvas, 3 the 3-D view; 0
// before any view had the focus.
int crossProbeSource();
// Records the view kind and its document as the last focused view.
void setCrossProbeSource(int kind, const std::shared_ptr<Document>& doc);
// The document of the last focused view, when it still exists.
std::shared_ptr<Document> crossProbeDocument();

// Publishes the document's selected parts to the other views when they
// changed. The editors have no selection model yet, so nothing is published
// and the result is false.
bool publishCrossProbeSelection(const std::shared_ptr<Document>& doc);
