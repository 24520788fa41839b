#pragma once
// Cut, copy, paste and delete on a schematic canvas's selection, as the Edit
// menu and the edit keys perform them. Copies go to one clipboard shared by
// every sheet of the process, so a selection copied on one sheet pastes on
// another. Every change is one undoable step of the sheet's history.
// Interface thread only.
struct CanvasEditor;
class SchematicDocument;

// Copies the selected components and wires; true when anything was selected.
bool copySelection(SchematicDocument& doc);
// Copies, then deletes the selection (one undo step); true when anything was cut.
bool cutSelection(SchematicDocument& doc);
// Pastes the clipboard centred on the canvas's last mouse position (snapped
// to the grid), selects what was pasted; false when the clipboard is empty.
bool pasteClipboard(SchematicDocument& doc);
// Deletes the selected components and wires as one step; false when nothing
// is selected.
bool deleteSelection(SchematicDocument& doc);

// True while the clipboard holds something to paste.
bool canvasClipboardHasContent();
// Empties the clipboard (tests, and a fresh start).
void clearCanvasClipboard();
// Clears every selection of the canvas and its drag state.
void clearSelection(CanvasEditor& editor);
