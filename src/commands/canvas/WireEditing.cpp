#include "commands/canvas/WireEditing.hpp"

#include "commands/schematic/SchematicWireCommands.hpp"
#include "commands/schematic/WireSegmentDrag.hpp"
#include "documents/CommandHistory.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr float kTidyTolerance = 0.1f;
constexpr float kWireSnapRadius = 5.0f;

bool near(float a, float b) { return std::fabs(a - b) < kTidyTolerance; }

// The sheet position of the pin, or nothing when the component or the pin
// is missing.
std::optional<PointF> pinPosition(const SchematicSheet& sheet, const WirePinTarget& target) {
    const PlacedComponent* c = sheet.findComponent(target.component);
    if (!c) return std::nullopt;
    for (const auto& p : c->pins)
        if (p.number == target.pin) return c->localToSheet({p.x, p.y});
    return std::nullopt;
}

// The rubber band: the corner (n - 2) leaves the last fixed point (n - 3)
// horizontally or vertically and the end (n - 1) is `end`.
void placeRubberBand(Wire& wire, PointF end, bool horizontalFirst) {
    const size_t n = wire.points.size();
    if (n < 3) return;
    const PointF fixed = wire.points[n - 3];
    wire.points[n - 2] = horizontalFirst ? PointF{end.x, fixed.y} : PointF{fixed.x, end.y};
    wire.points[n - 1] = end;
}

// A copy of the wire in progress carrying only the attachment of its first
// point.
Wire finishedCopy(const Wire& live) {
    Wire copy = live;
    copy.connections.clear();
    if (auto it = live.connections.find(0); it != live.connections.end()) copy.connections[0] = it->second;
    return copy;
}

// Ends the drawing: the live wire goes and, when the finished copy is a
// real wire, it comes back as one undoable add under the same id.
void finishWire(CanvasEditor& editor, WireList& wires, CommandHistory& history, Wire finished) {
    wires.remove(finished.id);
    editor.wireInProgress = -1;
    editor.editMode = CanvasEditor::ModeIdle;
    if (finished.points.size() >= 2) history.execute(std::make_shared<AddWireCommand>(wires, std::move(finished)));
}

// The first point of another wire (list order) strictly within the radius.
std::optional<PointF> pointOfOtherWire(const WireList& wires, int32_t skipId, PointF p) {
    for (const auto& w : wires.wires) {
        if (w.id == skipId) continue;
        for (const auto& q : w.points)
            if (std::hypot(q.x - p.x, q.y - p.y) < kWireSnapRadius) return q;
    }
    return std::nullopt;
}

void endVertexDrag(CanvasEditor& editor) {
    editor.editMode = CanvasEditor::ModeIdle;
    editor.vertexDragWire = -1;
    editor.vertexDragIndex = -1;
    editor.draggedWirePoints.clear();
    editor.draggedWireAttachments.clear();
}

void endBodyDrag(CanvasEditor& editor) {
    editor.editMode = CanvasEditor::ModeIdle;
    editor.draggedWire = -1;
    editor.draggedWireSegment = -1;
    editor.draggedWirePoints.clear();
    editor.draggedWireAttachments.clear();
}

// Puts the wire back to the state kept at the press and records its current
// state as one ModifyWireCommand, which puts it in place again.
void recordWireChange(CanvasEditor& editor, WireList& wires, Wire& wire, CommandHistory& history) {
    std::vector<PointF> newPoints = wire.points;
    std::map<int32_t, WireConnection> newAttachments = wire.connections;
    wire.points = editor.draggedWirePoints;
    wire.connections = editor.draggedWireAttachments;
    history.execute(std::make_shared<ModifyWireCommand>(wires, wire.id, editor.draggedWirePoints,
                                                        editor.draggedWireAttachments, std::move(newPoints),
                                                        std::move(newAttachments)));
}

} // namespace

void tidyWirePoints(std::vector<PointF>& points) {
    if (points.size() < 2) return;
    std::vector<PointF> out{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        const PointF p = points[i];
        const PointF last = out.back();
        if (near(p.x, last.x) && near(p.y, last.y)) continue;
        if (out.size() >= 2) {
            const PointF before = out[out.size() - 2];
            const bool horizontal = near(before.y, last.y) && near(last.y, p.y);
            const bool vertical = near(before.x, last.x) && near(last.x, p.x);
            if (horizontal || vertical) {
                out.back() = p;
                continue;
            }
        }
        out.push_back(p);
    }
    if (out.size() < 2) out = {points.front(), points.back()};
    points = std::move(out);
}

// ---- drawing ----

bool startWireAtPin(CanvasEditor& editor, const SchematicSheet& sheet, WireList& wires, const WirePinTarget& target) {
    const PlacedComponent* c = sheet.findComponent(target.component);
    if (!c) return false;
    for (const auto& p : c->pins) {
        if (p.number != target.pin) continue;
        editor.wireInProgress = wires.beginWireAtPin(*c, p);
        editor.editMode = CanvasEditor::ModeDrawWire;
        return true;
    }
    return false;
}

void cancelWire(CanvasEditor& editor, WireList& wires) {
    if (editor.wireInProgress >= 0) wires.remove(editor.wireInProgress);
    editor.wireInProgress = -1;
    editor.editMode = CanvasEditor::ModeIdle;
}

void continueWire(CanvasEditor& editor, const SchematicSheet& sheet, WireList& wires, CommandHistory& history,
                  const CanvasPointerInput& input, const WirePinTarget* pinAtPointer) {
    Wire* live = editor.wireInProgress >= 0 ? wires.find(editor.wireInProgress) : nullptr;
    if (!live) {
        editor.wireInProgress = -1;
        editor.editMode = CanvasEditor::ModeIdle;
        return;
    }
    if (input.spacePressed) editor.wireHorizontalFirst = !editor.wireHorizontalFirst;
    const PointF pointer = input.snapped;
    while (live->points.size() < 3) live->points.push_back(pointer);
    placeRubberBand(*live, pointer, editor.wireHorizontalFirst);

    if (!input.hovered) return;

    if (input.leftDoubleClicked) {
        // The first click of the double click added the last two points.
        std::optional<WireConnection> endAttachment;
        const int32_t lastIndex = static_cast<int32_t>(live->points.size()) - 1;
        if (auto it = live->connections.find(lastIndex); it != live->connections.end() && lastIndex > 0)
            endAttachment = it->second;
        if (live->points.size() >= 5) live->points.resize(live->points.size() - 2);
        live->points.back() = pointer;
        Wire finished = finishedCopy(*live);
        tidyWirePoints(finished.points);
        if (endAttachment && finished.points.size() >= 2)
            finished.connections[static_cast<int32_t>(finished.points.size()) - 1] = *endAttachment;
        finishWire(editor, wires, history, std::move(finished));
        return;
    }
    if (!input.leftClicked) return;

    if (pinAtPointer) {
        if (auto at = pinPosition(sheet, *pinAtPointer)) {
            placeRubberBand(*live, *at, editor.wireHorizontalFirst);
            Wire finished = finishedCopy(*live);
            finished.connections[static_cast<int32_t>(finished.points.size()) - 1] =
                WireConnection{pinAtPointer->component, pinAtPointer->pin, 0.f, 0.f};
            finishWire(editor, wires, history, std::move(finished));
            return;
        }
    }
    if (auto meet = pointOfOtherWire(wires, live->id, pointer)) {
        placeRubberBand(*live, *meet, editor.wireHorizontalFirst);
        finishWire(editor, wires, history, finishedCopy(*live));
        return;
    }
    live->points.push_back(pointer);
    live->points.push_back(pointer);
}

// ---- vertex drag ----

bool beginWireVertexDrag(CanvasEditor& editor, const WireList& wires, int32_t wireId, int32_t pointIndex) {
    const Wire* w = wires.find(wireId);
    if (!w || pointIndex < 0 || pointIndex >= static_cast<int32_t>(w->points.size())) return false;
    editor.vertexDragWire = wireId;
    editor.vertexDragIndex = pointIndex;
    editor.draggedWirePoints = w->points;
    editor.draggedWireAttachments = w->connections;
    editor.editMode = CanvasEditor::ModeWireVertexDrag;
    return true;
}

void dragWireVertex(CanvasEditor& editor, WireList& wires, CommandHistory& history, const CanvasPointerInput& input) {
    Wire* w = wires.find(editor.vertexDragWire);
    if (!w) {
        endVertexDrag(editor);
        return;
    }
    if (input.leftDown && !input.leftReleased) {
        wires.movePoint(editor.vertexDragWire, editor.vertexDragIndex, input.world);
        return;
    }
    if (w->points != editor.draggedWirePoints || w->connections != editor.draggedWireAttachments)
        recordWireChange(editor, wires, *w, history);
    endVertexDrag(editor);
}

// ---- segment drag ----

bool beginWireBodyDrag(CanvasEditor& editor, const WireList& wires, int32_t wireId, int32_t segment) {
    const Wire* w = wires.find(wireId);
    if (!w || segment < 0 || static_cast<size_t>(segment) + 1 >= w->points.size()) return false;
    editor.draggedWire = wireId;
    editor.draggedWireSegment = segment;
    editor.draggedWirePoints = w->points;
    editor.draggedWireAttachments = w->connections;
    editor.editMode = CanvasEditor::ModeWireBodyDrag;
    return true;
}

void dragWireBody(CanvasEditor& editor, const SchematicSheet& sheet, WireList& wires, CommandHistory& history,
                  const CanvasPointerInput& input) {
    Wire* w = wires.find(editor.draggedWire);
    if (!w) {
        endBodyDrag(editor);
        return;
    }
    if (input.leftDown && !input.leftReleased) {
        if (!input.leftDragging) return;
        // Built afresh from the state at the press every frame, so that no
        // pointer into the wire list is kept from one frame to the next.
        w->points = editor.draggedWirePoints;
        w->connections = editor.draggedWireAttachments;
        WireSegmentDrag guide;
        guide.begin(*w, editor.draggedWireSegment, {});
        guide.update(input.world);
        return;
    }
    if (w->points != editor.draggedWirePoints || w->connections != editor.draggedWireAttachments) {
        WireSegmentDrag::simplifyWire(*w, fixedPointsForDrag(sheet, wires, w->id));
        if (w->points != editor.draggedWirePoints) {
            recordWireChange(editor, wires, *w, history);
        } else {
            w->connections = editor.draggedWireAttachments;
        }
    }
    endBodyDrag(editor);
}
