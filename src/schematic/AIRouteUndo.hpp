#pragma once
// The hand-over of a schematic auto-route back to the undo history. The
// wiring routine changes a sheet directly; when it has rewired a sheet it
// builds a Record and calls AIRouteUndo::handle with the sheet's document. The
// program installs the handler once at start-up (the handler turns the record
// into one undoable step on the document's history).
//
// Wire is the schematic wire record; code that builds or reads a Record
// includes the header that defines it.
#include <functional>
#include <set>
#include <string>
#include <vector>

class Document;
struct Wire;

namespace AIRouteUndo {

// Where one sheet item stood: {item id, x, y, rotation}.
struct ItemPlacement {
    std::string itemId;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
};

struct Record {
    std::vector<Wire> wiresBefore;
    std::vector<Wire> wiresAfter;
    std::vector<ItemPlacement> placementsBefore;
    std::vector<ItemPlacement> placementsAfter;
    std::set<std::string> graphicsToDelete;  // drawing-item ids to delete
};

using Handler = std::function<void(Document&, const Record&)>;

// Replaces the process-wide route-undo handler (an empty one removes it).
void setHandler(Handler handler);
bool hasHandler();
// Calls the handler with the document and record when one is set; returns
// whether a handler was called. Exceptions from the handler pass on.
bool handle(Document& document, const Record& record);

} // namespace AIRouteUndo
