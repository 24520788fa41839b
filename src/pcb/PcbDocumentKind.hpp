#pragma once
// Registers the board document kind with the documents core: how a
// ".pcbxml" file or an untitled board becomes a PcbDocument, and the work
// done once a freshly opened board is a tab (its 3-D models start loading).
// Call once at start-up, before any document is opened.
void registerPcbDocumentKind();
