#pragma once
// The electrical rules check panel of the schematic editor.
class DocumentManager;

// The "Electrical Rules Check (ERC)###ErcPanel" panel with `open` as its
// close flag.
void drawErcPanel(bool* open, DocumentManager& documents);
