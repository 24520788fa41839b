#include "commands/canvas/ShapePlacement.hpp"

#include "documents/CommandHistory.hpp"
#include "pcb/PcbDocument.hpp"
#include "schematic/CanvasView.hpp"

#include <cmath>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kVertexRepeat = 1e-4f;  // squared distance under which a click repeats the last vertex

float squaredDistance(PointF a, PointF b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// round() halves away from zero; + 0 turns -0 into 0.
float roundToStep(float v, float step) { return std::round(v / step) * step + 0.f; }

void endGesture(CanvasEditor& editor, int32_t& tool) {
    editor.shapeVertices.clear();
    editor.editMode = CanvasEditor::ModeIdle;
    tool = 0;
}

GraphicItems::Polygon polygonOf(const std::vector<PointF>& vertices, int32_t layer, uint32_t colour) {
    GraphicItems::Polygon p;
    p.layer = layer;
    p.points = vertices;
    p.color = colour;
    p.thickness = kDrawnShapeWidth;
    p.closed = true;
    p.fillStyle = 0;
    p.fillColor = 0;
    p.name = "Polygon";
    return p;
}

void placePolygon(CanvasEditor& editor, GraphicItems& items, const CanvasView& view, CommandHistory& history,
                  int32_t& tool, int32_t layer, uint32_t colour, PointF pointer, const CanvasPointerInput& input) {
    auto& vertices = editor.shapeVertices;
    if (vertices.empty()) vertices.push_back(editor.shapeStart);

    const float reach = view.zoom > 0.f ? kPolygonVertexSnapPx / view.zoom : kPolygonVertexSnapPx;
    int snappedTo = -1;
    float best = reach * reach;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float d = squaredDistance(vertices[i], pointer);
        if (d < best) best = d, snappedTo = static_cast<int>(i);
    }
    const bool closing = snappedTo == 0 && vertices.size() >= 3;
    if (snappedTo >= 0) {
        pointer = vertices[static_cast<size_t>(snappedTo)];
    } else if (input.shift) {
        const PointF last = vertices.back();
        if (std::fabs(pointer.x - last.x) > std::fabs(pointer.y - last.y)) pointer.y = last.y;
        else pointer.x = last.x;
    }

    if (input.leftClicked) {
        if (closing) {
            history.execute(makeAddGraphicsCommand(items, polygonOf(vertices, layer, colour)));
            endGesture(editor, tool);
            return;
        }
        // A click on a vertex already placed adds nothing: the outline never
        // doubles back onto one of its own corners.
        if (snappedTo < 0 && squaredDistance(pointer, vertices.back()) > kVertexRepeat) vertices.push_back(pointer);
        return;
    }
    if (input.rightClicked || input.enterPressed) {
        if (vertices.size() >= 3) history.execute(makeAddGraphicsCommand(items, polygonOf(vertices, layer, colour)));
        endGesture(editor, tool);
    }
}

} // namespace

uint32_t opaqueShapeColour(uint32_t colour) { return (colour >> 24) == 0 ? colour | 0xFF000000u : colour; }

PointF shapePointer(const CanvasPointerInput& input, float gridStep) {
    if (gridStep > 0.f) return {roundToStep(input.world.x, gridStep), roundToStep(input.world.y, gridStep)};
    return input.snapped;
}

void beginShapePlacement(CanvasEditor& editor, int32_t shapeTool, PointF start) {
    editor.editMode = CanvasEditor::ModePlaceShape;
    editor.shapeTool = shapeTool;
    editor.shapeStart = start;
    editor.shapeVertices.clear();
}

void cancelShapePlacement(CanvasEditor& editor, int32_t& tool) { endGesture(editor, tool); }

std::shared_ptr<AddGraphicsCommand> makeAddGraphicsCommand(GraphicItems& store, const GraphicItems::Polygon& polygon) {
    return std::make_shared<AddGraphicsCommand>(store, DrawingItemCopy{polygon});
}

std::optional<DrawingItemCopy> shapeItemFor(const CanvasEditor& editor, PointF pointer, int32_t layer,
                                            uint32_t colour) {
    const PointF s = editor.shapeStart;
    switch (editor.shapeTool) {
        case CanvasEditor::ToolLine: {
            GraphicItems::Line l;
            l.layer = layer;
            l.x1 = s.x, l.y1 = s.y, l.x2 = pointer.x, l.y2 = pointer.y;
            l.color = colour;
            l.thickness = kDrawnShapeWidth;
            l.name = "Line";
            return DrawingItemCopy{l};
        }
        case CanvasEditor::ToolRectangle: {
            GraphicItems::Rectangle r;
            r.layer = layer;
            r.x1 = s.x, r.y1 = s.y, r.x2 = pointer.x, r.y2 = pointer.y;
            r.color = colour;
            r.thickness = kDrawnShapeWidth;
            r.fillStyle = 0;
            r.fillColor = 0;
            r.cornerRadius = 0.f;
            r.name = "Rectangle";
            return DrawingItemCopy{r};
        }
        case CanvasEditor::ToolCircle: {
            GraphicItems::Circle c;
            c.layer = layer;
            c.x = s.x, c.y = s.y;
            c.r = std::sqrt(squaredDistance(s, pointer));
            c.color = colour;
            c.thickness = kDrawnShapeWidth;
            c.name = "Circle";
            return DrawingItemCopy{c};
        }
        case CanvasEditor::ToolArc: {
            if (editor.shapeVertices.size() != 1) return std::nullopt;
            const PointF m = editor.shapeVertices.front();
            GraphicItems::Arc a;
            a.layer = layer;
            a.x1 = s.x, a.y1 = s.y, a.x2 = m.x, a.y2 = m.y, a.x3 = pointer.x, a.y3 = pointer.y;
            a.color = colour;
            a.thickness = kDrawnShapeWidth;
            a.name = "Arc";
            return DrawingItemCopy{a};
        }
        case CanvasEditor::ToolText: {
            GraphicItems::Text t;
            t.layer = layer;
            t.x = s.x, t.y = s.y;
            t.content = "Text";
            t.color = kWhite;
            t.size = 14.f;
            t.name = "Text";
            return DrawingItemCopy{t};
        }
        case CanvasEditor::ToolJunction: {
            GraphicItems::Junction j;
            j.layer = 0;
            j.x = pointer.x, j.y = pointer.y;
            j.color = kWhite;
            j.size = 4.f;
            j.name = "Junction";
            return DrawingItemCopy{j};
        }
        case CanvasEditor::ToolHarness: {
            GraphicItems::Harness h;  // colour, width and name stay the harness defaults
            h.layer = 0;
            h.points = {s, pointer};
            return DrawingItemCopy{h};
        }
        default: return std::nullopt;
    }
}

void placeShape(CanvasEditor& editor, GraphicItems& items, const CanvasView& view, CommandHistory& history,
                int32_t& tool, int32_t layer, uint32_t colour, float gridStep, const CanvasPointerInput& input) {
    colour = opaqueShapeColour(colour);
    const PointF pointer = shapePointer(input, gridStep);
    if (editor.shapeTool == CanvasEditor::ToolPolygon) {
        placePolygon(editor, items, view, history, tool, layer, colour, pointer, input);
        return;
    }
    if (!input.leftClicked) return;
    if (editor.shapeTool == CanvasEditor::ToolArc && editor.shapeVertices.empty()) {
        editor.shapeVertices.push_back(pointer);  // the middle point; the next click ends the arc
        return;
    }
    // An arc holding more than its middle point cannot go on: the gesture ends
    // without an item, as for a code that is no shape.
    if (auto item = shapeItemFor(editor, pointer, layer, colour))
        history.execute(std::make_shared<AddGraphicsCommand>(items, std::move(*item)));
    endGesture(editor, tool);
}

int32_t boardToolShape(int32_t boardTool) {
    switch (boardTool) {
        case 5: return CanvasEditor::ToolLine;
        case 6: return CanvasEditor::ToolRectangle;
        case 7: return CanvasEditor::ToolCircle;
        case 8: return CanvasEditor::ToolArc;
        case 9: return CanvasEditor::ToolPolygon;
        case 10: return CanvasEditor::ToolText;
        default: return CanvasEditor::ToolNone;
    }
}

void placeBoardShape(CanvasEditor& editor, PcbDocument& board, const CanvasView& view,
                     const CanvasPointerInput& input) {
    const int32_t layer = board.activeLayer;
    placeShape(editor, board.graphics, view, board.history, editor.shapeTool, layer,
               board.layers.visibleLayerColor(layer), 0.f, input);
    if (editor.editMode == CanvasEditor::ModeIdle) board.tool = 0;
}
