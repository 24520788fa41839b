#pragma once
// Board tool windows the menus open: the design-rules manager, the live
// checks and the repeat-channel layout. Each is drawn while its flag is set.
class DocumentManager;
class PcbDocument;

// "Design Rules Manager" of the board.
void drawDesignRulesManager(bool* open, PcbDocument& board);
// " Live Checks###LiveChecks": the background checks of the open design.
void drawLiveChecksWindow(bool* open, DocumentManager& documents);
// " Repeat Channel Layout###RepeatChannelLayout".
void drawRepeatChannelLayoutWindow(bool* open, DocumentManager& documents);
