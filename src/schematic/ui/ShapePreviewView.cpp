#include "schematic/ui/ShapePreviewView.hpp"

#include "account/UserConfig.hpp"
#include "commands/canvas/Dimensions.hpp"
#include "commands/canvas/ShapePlacement.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/GraphicDrawing.hpp"
#include "schematic/ui/GraphicItemsView.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

ImVec2 iv(PointF p) { return {p.x, p.y}; }

float length(PointF v) { return std::sqrt(v.x * v.x + v.y * v.y); }

constexpr uint32_t kSelectedDimensionColour = 0xffffff00u;
constexpr uint32_t kLabelBoxColour = 0xc8282828u;
constexpr uint32_t kLabelTextColour = 0xffffffffu;
constexpr float kArrowSize = 8.f;
constexpr float kExtensionOvershoot = 5.f;

constexpr uint32_t kMeasureSnapColour = 0xFFFF9600u;
constexpr uint32_t kMeasureColour = 0xFFB4B4B4u;
constexpr uint32_t kMeasureExtensionColour = 0x64B4B4B4u;

constexpr uint32_t kTextPreviewColour = 0x96ffffffu;
constexpr uint32_t kRadiusLineColour = 0x64ffffffu;
constexpr uint32_t kArcChordColour = 0x96ff00ffu;
constexpr uint32_t kArcCurveColour = 0xc8ff00ffu;
constexpr uint32_t kArcTextColour = 0xffff00ffu;
constexpr uint32_t kArcDotColour = 0xff00ffffu;
constexpr uint32_t kEdgeCutsFillColour = 0x50ffffffu;
constexpr int32_t kEdgeCutsLayer = 44;
constexpr int kArcPreviewSteps = 32;

constexpr uint32_t kOutlinePreviewColour = 0xff00ffffu;

// A text centred on the screen point, on a box 2 pixels larger on each side
// when `box` is not 0.
void centredLabel(ImDrawList* dl, PointF centre, const std::string& text, uint32_t colour, uint32_t box) {
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const ImVec2 topLeft(centre.x - size.x / 2.f, centre.y - size.y / 2.f);
    if (box >> 24)
        dl->AddRectFilled(ImVec2(topLeft.x - 2.f, topLeft.y - 2.f),
                          ImVec2(topLeft.x + size.x + 2.f, topLeft.y + size.y + 2.f), box);
    dl->AddText(topLeft, colour, text.c_str());
}

void drawOneDimension(ImDrawList* dl, const CanvasView& view, const GraphicItems::Dimension& d, bool selected,
                      bool useMilUnit) {
    const uint32_t colour = selected ? kSelectedDimensionColour : d.color;
    const float width = std::max(1.f, d.thickness * view.zoom + (selected ? 1.f : 0.f));
    const PointF a = view.worldToScreen({d.x1, d.y1});
    const PointF b = view.worldToScreen({d.x2, d.y2});
    const float len = length(b - a);
    if (!(len >= 0.1f)) return;
    const PointF u{(b.x - a.x) / len, (b.y - a.y) / len};
    const PointF n{-u.y, u.x};
    const float off = d.offset * view.zoom;
    const PointF a2 = a + n * off, b2 = b + n * off;
    const uint32_t extension = (colour & 0x00FFFFFFu) | 0x80000000u;
    dl->AddLine(iv(a), iv(a2 + n * kExtensionOvershoot), extension, 1.f);
    dl->AddLine(iv(b), iv(b2 + n * kExtensionOvershoot), extension, 1.f);
    dl->AddLine(iv(a2), iv(b2), colour, width);
    drawArrowHead(dl, a2, u * -1.f, colour, kArrowSize);
    drawArrowHead(dl, b2, u, colour, kArrowSize);
    const float worldLength = length(PointF{d.x2 - d.x1, d.y2 - d.y1});
    centredLabel(dl, (a2 + b2) * 0.5f, dimensionLengthLabel(worldLength, useMilUnit), kLabelTextColour,
                 kLabelBoxColour);
    if (selected) {
        drawHandle(dl, a);
        drawHandle(dl, b);
    }
}

// The quadratic curve from s to m that passes p at its half-way parameter.
std::vector<ImVec2> arcPreviewCurve(PointF s, PointF p, PointF m) {
    const PointF control = p * 2.f - (s + m) * 0.5f;
    std::vector<ImVec2> out;
    out.reserve(kArcPreviewSteps + 1);
    for (int i = 0; i <= kArcPreviewSteps; ++i) {
        const float t = static_cast<float>(i) / kArcPreviewSteps, r = 1.f - t;
        out.push_back(iv(s * (r * r) + control * (2.f * r * t) + m * (t * t)));
    }
    return out;
}

void arcPreview(ImDrawList* dl, const CanvasView& view, const CanvasEditor& editor, PointF s, PointF m) {
    const ImVec2 label(m.x + 5.f, m.y - 15.f);
    if (editor.shapeVertices.empty()) {
        dl->AddLine(iv(s), iv(m), kArcChordColour, 2.f);
        dl->AddText(label, kArcTextColour, "Arc Mid");
        dl->AddCircleFilled(iv(s), 4.f, kArcDotColour);
        dl->AddCircleFilled(iv(m), 4.f, kArcDotColour);
        return;
    }
    const PointF p = view.worldToScreen(editor.shapeVertices.front());
    const std::vector<ImVec2> curve = arcPreviewCurve(s, p, m);
    dl->AddPolyline(curve.data(), static_cast<int>(curve.size()), kArcCurveColour, ImDrawFlags_None, 2.f);
    dl->AddText(label, kArcTextColour, "Arc End");
    for (PointF q : {s, p, m}) dl->AddCircleFilled(iv(q), 4.f, kArcDotColour);
}

void polygonPreview(ImDrawList* dl, const CanvasView& view, const CanvasEditor& editor, PointF m, int32_t layer,
                    uint32_t colour) {
    // Before the first frame of the gesture the start point is the only vertex.
    std::vector<PointF> placed = editor.shapeVertices;
    if (placed.empty()) placed.push_back(editor.shapeStart);
    std::vector<ImVec2> line;
    for (PointF v : placed) line.push_back(iv(view.worldToScreen(v)));
    line.push_back(iv(m));
    if (layer == kEdgeCutsLayer && line.size() >= 3)
        dl->AddConvexPolyFilled(line.data(), static_cast<int>(line.size()), kEdgeCutsFillColour);
    dl->AddPolyline(line.data(), static_cast<int>(line.size()), colour, ImDrawFlags_None, 2.f);
    for (size_t i = 0; i + 1 < line.size(); ++i) dl->AddCircleFilled(line[i], 3.f, colour);
}

} // namespace

void drawDimensionItems(ImDrawList* drawList, const CanvasView& view, const GraphicItems& items,
                        const std::set<int32_t>& selected, bool useMilUnit) {
    for (const auto& [id, d] : items.dimensions) drawOneDimension(drawList, view, d, selected.count(id) > 0, useMilUnit);
}

void drawDimensionItems(ImDrawList* drawList, const CanvasView& view, const GraphicItems& items,
                        const std::set<int32_t>& selected) {
    drawDimensionItems(drawList, view, items, selected, UserConfig::instance().useMilUnit);
}

void drawShapePreview(ImDrawList* dl, const CanvasView& view, const CanvasEditor& editor, int32_t layer,
                      uint32_t colour) {
    if (editor.editMode != CanvasEditor::ModePlaceShape) return;
    colour = opaqueShapeColour(colour);
    const PointF s = view.worldToScreen(editor.shapeStart);
    const PointF m = view.worldToScreen(view.mouseWorld());
    switch (editor.shapeTool) {
        case CanvasEditor::ToolText: dl->AddText(iv(s), kTextPreviewColour, "Text Preview"); break;
        case CanvasEditor::ToolLine: dl->AddLine(iv(s), iv(m), colour, 2.f); break;
        case CanvasEditor::ToolRectangle:
            dl->AddRect(ImVec2(std::min(s.x, m.x), std::min(s.y, m.y)), ImVec2(std::max(s.x, m.x), std::max(s.y, m.y)),
                        colour, 0.f, 0, 2.f);
            break;
        case CanvasEditor::ToolCircle:
            dl->AddCircle(iv(s), length(m - s), colour, 0, 2.f);
            dl->AddLine(iv(s), iv(m), kRadiusLineColour, 1.f);
            break;
        case CanvasEditor::ToolArc: arcPreview(dl, view, editor, s, m); break;
        case CanvasEditor::ToolPolygon: polygonPreview(dl, view, editor, m, layer, colour); break;
        default: break;
    }
}

void drawMeasurePreview(ImDrawList* dl, const CanvasView& view, const CanvasEditor& editor, PointF point,
                        bool snapped) {
    const PointF p = view.worldToScreen(point);
    if (snapped) {
        dl->AddRect(ImVec2(p.x - 4.f, p.y - 4.f), ImVec2(p.x + 4.f, p.y + 4.f), kMeasureSnapColour, 0.f, 0, 2.f);
        dl->AddCircleFilled(iv(p), 2.f, kMeasureSnapColour);
    }
    if (editor.dimensionStep < 1) return;
    const PointF first = view.worldToScreen(editor.dimensionStart);
    dl->AddLine(iv(first), iv(p), kMeasureColour, 1.f);
    dl->AddCircleFilled(iv(first), 3.f, kMeasureColour);
    if (editor.dimensionStep != 2) return;
    const PointF second = view.worldToScreen(editor.dimensionEnd);
    const PointF v = second - first;
    if (!(v.x * v.x + v.y * v.y > 0.001f)) return;
    const float len = length(v);
    const PointF n{-v.y / len, v.x / len};
    const float h = n.x * (p.x - first.x) + n.y * (p.y - first.y);
    const PointF a2 = first + n * h, b2 = second + n * h;
    dl->AddLine(iv(first), iv(a2), kMeasureExtensionColour, 1.f);
    dl->AddLine(iv(second), iv(b2), kMeasureExtensionColour, 1.f);
    dl->AddLine(iv(a2), iv(b2), kMeasureColour, 2.f);
    const float mils = length(editor.dimensionEnd - editor.dimensionStart);
    centredLabel(dl, (a2 + b2) * 0.5f, millimetreLabel(mils), kMeasureColour, 0);
}

void drawSelectionBandOverlay(ImDrawList* dl, const CanvasView& view, const CanvasEditor& editor, bool leftDragging) {
    if (editor.editMode != CanvasEditor::ModeBoxSelect || !leftDragging) return;
    drawSelectionBand(dl, view.worldToScreen(editor.dragStart), view.worldToScreen(view.mouseWorld()));
}

void drawSelectionBandOverlay(ImDrawList* dl, const CanvasView& view, const CanvasEditor& editor) {
    drawSelectionBandOverlay(dl, view, editor, ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.f));
}

void drawOutlinePreview(ImDrawList* dl, const std::vector<OutlinePreviewPolygon>& polygons, PointF offset,
                        float scale) {
    for (const auto& polygon : polygons) {
        if (polygon.points.size() < 2) continue;
        std::vector<PointF> pts;
        pts.reserve(polygon.points.size());
        for (PointF q : polygon.points) pts.push_back(q * scale + offset);
        if (polygon.fillStyle == 1) {
            const std::vector<PointF> tris = tessellateFill(pts, platform::WindingRule::Odd);
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                dl->AddTriangleFilled(iv(tris[i]), iv(tris[i + 1]), iv(tris[i + 2]), kOutlinePreviewColour);
            continue;
        }
        if (polygon.fillStyle == 2)
            for (const ScreenSegment& seg : polygonHatch(pts, kGraphicHatchSpacing))
                dl->AddLine(iv(seg.a), iv(seg.b), kOutlinePreviewColour, 1.f);
        std::vector<ImVec2> outline;
        outline.reserve(pts.size());
        for (PointF q : pts) outline.push_back(iv(q));
        dl->AddPolyline(outline.data(), static_cast<int>(outline.size()), kOutlinePreviewColour, ImDrawFlags_Closed,
                        1.5f);
    }
}
