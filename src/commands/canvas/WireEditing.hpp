#pragma once
// The wire gestures of the schematic canvas: drawing a new wire from a pin
// corner by corner (edit mode 3), dragging one vertex (mode 4) and dragging
// a segment across its direction (mode 5). The canvas starts a gesture with
// one of the begin calls on a press and then calls its step once per frame
// while the mode lasts. The wire changes live in the wire list; each gesture
// that changes something ends as exactly one undo step, and one that changes
// nothing leaves the history alone.
#include "commands/canvas/CanvasPointerInput.hpp"
#include "design/SheetMath.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct CanvasEditor;
class CommandHistory;
class SchematicSheet;
class WireList;

// A component pin, named by the component's designator and the pin number:
// the pin the canvas's pin hit test found under the pointer.
struct WirePinTarget {
    std::string component;
    std::string pin;
};

// Removes points within 0.1 of the point kept before them and the middle
// points of straight horizontal or vertical runs (neighbouring differences
// below 0.1). A result of fewer than 2 points becomes the first and last
// input points. Lists of fewer than 2 points are left alone.
void tidyWirePoints(std::vector<PointF>& points);

// --- drawing (mode 3) ---

// The wire tool's press on a pin: a new two-point wire starts at the pin's
// sheet position with its first point attached to the pin, and mode 3
// begins. Nothing is recorded yet. False, with nothing changed, when the
// sheet has no such component or pin.
bool startWireAtPin(CanvasEditor& editor, const SchematicSheet& sheet, WireList& wires, const WirePinTarget& pin);

// One frame of drawing. Space flips the corner; the last two points follow
// the snapped pointer as an L. While the canvas is hovered: a double click
// finishes the wire (tidied) at the pointer; a click on a pin (`pinAtPointer`,
// null when none) ends it there attached to the pin; a click on a point of
// another wire ends it there; any other click fixes the corner. A finished
// wire of 2 points or more is one AddWireCommand under the id it was drawn
// with. A wire in progress that has gone ends the gesture silently.
void continueWire(CanvasEditor& editor, const SchematicSheet& sheet, WireList& wires, CommandHistory& history,
                  const CanvasPointerInput& input, const WirePinTarget* pinAtPointer);

// Escape while drawing: the unfinished wire goes without an undo step and
// the mode returns to 0.
void cancelWire(CanvasEditor& editor, WireList& wires);

// --- vertex drag (mode 4) ---

// Enters the drag of point `pointIndex` of the wire, keeping its points and
// pin attachments as they are. False, with nothing changed, when the wire or
// the point is not there.
bool beginWireVertexDrag(CanvasEditor& editor, const WireList& wires, int32_t wireId, int32_t pointIndex);

// One frame: while the left button is held the vertex sits at the pointer
// (not snapped) and loses its pin attachment. At the release the change is
// one ModifyWireCommand (none when the wire is as it was) and the mode
// returns to 0.
void dragWireVertex(CanvasEditor& editor, WireList& wires, CommandHistory& history, const CanvasPointerInput& input);

// --- segment drag (mode 5) ---

// Enters the drag of segment `segment` (point i to i + 1) of the wire,
// keeping its points and pin attachments. False, with nothing changed, when
// the wire has no such segment.
bool beginWireBodyDrag(CanvasEditor& editor, const WireList& wires, int32_t wireId, int32_t segment);

// One frame: once the button has moved past the drag threshold, the pressed
// segment sits across its axis at the snapped pointer, with bends keeping its
// links to the neighbours orthogonal. At the release the wire is tidied
// (points where other wires or pins meet it are kept) and, when its points
// changed, the change is one ModifyWireCommand; the mode returns to 0.
void dragWireBody(CanvasEditor& editor, const SchematicSheet& sheet, WireList& wires, CommandHistory& history,
                  const CanvasPointerInput& input);
