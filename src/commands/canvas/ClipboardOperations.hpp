#pragma once
// Copy, cut, paste and delete on a canvas's selection, on the schematic and
// on the board. The clipboard is the canvas editing state's own record list
// (CanvasEditor), so it pastes only into the document it was copied from.
// Every change is one undoable step of the document's history; an operation
// with nothing to do records no step. Interface thread only.
#include "design/SheetMath.hpp"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct CanvasEditor;
class CanvasView;
class CommandHistory;
class Document;
class GraphicItems;
class ICommand;
class SchematicDocument;
class SchematicSheet;
class WireList;
class FootprintStore;
class TraceStore;
class PcbDocument;
class PcbZoneList;
class BoardConnectivity;

// ---- schematic ----

// Fills the clipboard from the selection: the selected components, the
// selected wires plus every wire that joins two selected components, and the
// selected drawing items (when `graphics` is given), each relative to the
// centre of the box of the components' positions and of the wires' and items'
// points. A selection in which nothing exists leaves the clipboard as it was
// and gives false. `withAttachedWires` also copies every wire attached to a
// selected component (what a delete of the selection removes).
bool copySelection(CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires,
                   GraphicItems* graphics, bool withAttachedWires = false);

// Deletes the selection as one step: the selected drawing items, then (on a
// schematic document, with sheet and wires given) the selected components,
// the selected wires and every wire attached to a deleted component. Clears
// the selection in every case; true when a step was recorded.
bool deleteSelection(CanvasEditor& editor, const Document* document, CommandHistory& history, SchematicSheet* sheet,
                     WireList* wires, GraphicItems* graphics);

// Copies what a delete of the selection removes, then deletes exactly that.
// Nothing is deleted when nothing could be copied.
bool cutSelection(CanvasEditor& editor, const Document* document, SchematicSheet& sheet, WireList& wires,
                  GraphicItems* graphics, CommandHistory& history);

// Pastes the clipboard with its reference point at `at` as one step: new
// components under fresh designators, new wires attached only to the
// components of this paste, new drawing items. The clipboard and the
// selection are left as they are; false when the clipboard is empty.
bool pasteAt(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems* graphics, PointF at,
             CommandHistory& history);
// The same at the mouse position of the view (not snapped to the grid).
bool paste(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems* graphics,
           const CanvasView& view, CommandHistory& history);

// The four operations on a schematic document's own stores and history, as
// the Edit menu and the canvas keys run them.
bool copySelection(SchematicDocument& doc);
bool cutSelection(SchematicDocument& doc);
bool paste(SchematicDocument& doc);
bool deleteSelection(SchematicDocument& doc);

// ---- board ----

// Fills the board clipboard from the selected footprints, tracks and vias
// (each relative to the centre of the box of their positions and points);
// the clipboard is emptied first and stays empty when none exists.
bool copyBoardSelection(CanvasEditor& editor, FootprintStore& footprints, const TraceStore& traces);

// Pastes the board clipboard with its reference point at `at` as one step:
// each footprint made anew from its library footprint under a fresh
// reference of the same prefix (one whose library footprint is not found is
// left out), each track and via under a new id. False when nothing was made.
bool pasteBoardAt(CanvasEditor& editor, FootprintStore& footprints, TraceStore& traces, PointF at,
                  CommandHistory& history, BoardConnectivity* connectivity, PcbZoneList* zones);
// The board's Paste action: at the mouse position of the board's view.
bool pasteBoard(PcbDocument& board);

// The board's Delete builders: the selected footprints taken off the board
// into the unplaced list, and whole tracks and single segments removed.
std::shared_ptr<ICommand> makeUnplaceFootprintCommand(FootprintStore& footprints, TraceStore& traces,
                                                      PcbDocument& board, const CanvasEditor& editor);
std::shared_ptr<ICommand> makeDeleteTraceCommand(TraceStore& traces, PcbDocument* board,
                                                 std::vector<int32_t> trackIds,
                                                 std::vector<std::pair<int32_t, int32_t>> segments);
