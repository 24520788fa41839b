#pragma once
// The design blocks and variants windows the Tools menu opens.
class DocumentManager;

// " Design Variants###DesignVariants" while the flag is set.
void drawDesignVariantsWindow(bool* open, DocumentManager& documents);
// " Design Blocks###DesignBlocks" while the flag is set.
void drawDesignBlocksWindow(bool* open, DocumentManager& documents);
// Asks the Design Blocks window to save the current canvas selection as a
// new block (it does so on its next frame).
void startSaveSelectionAsBlock();
// Whether such a request waits (tests).
bool saveSelectionAsBlockRequested();
