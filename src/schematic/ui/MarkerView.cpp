#include "schematic/ui/MarkerView.hpp"

#include "schematic/CanvasView.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/SheetDrawing.hpp"
#include "schematic/VoltageOverlay.hpp"
#include "schematic/WireList.hpp"
#include "schematic/ui/SchematicSheetView.hpp"

#include <algorithm>

namespace {

constexpr ImU32 kProbeColour = IM_COL32(0, 229, 255, 255);
constexpr ImU32 kSelectedProbeColour = IM_COL32(255, 165, 0, 255);
constexpr ImU32 kProbeRingColour = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kProbeBacking = IM_COL32(0, 0, 0, 150);

ImVec2 toIm(PointF p) { return {p.x, p.y}; }

// The marker's figure transform: local points turned by `rotation` about the
// marker position, scaled by the zoom.
SheetTransform markerTransform(const CanvasView& view, const PlacedComponent& marker, float rotation) {
    return {view.worldToScreen({marker.x, marker.y}), rotation, view.zoom};
}

void line(ImDrawList* drawList, const SheetTransform& t, PointF a, PointF b, ImU32 colour, float thickness) {
    drawList->AddLine(toIm(t.apply(a)), toIm(t.apply(b)), colour, thickness);
}

} // namespace

void drawNetLabel(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& label, bool selected,
                  const SchematicNetTable& netTable, const WireList* wireList) {
    drawNetLabelOriented(drawList, view, label, selected, netTable, netLabelWireOrientation(label, wireList));
}

void drawNetLabelOriented(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& label, bool selected,
                          const SchematicNetTable& netTable, float orientation) {
    if (!drawList) return;
    const SchematicTheme& theme = currentSchematicTheme();
    const ImU32 outline = selected ? theme.highlight : theme.netLabel;
    const float zoom = view.zoom;
    const float textAngle = netLabelTextAngle(orientation);
    const NetLabelText text = netLabelText(label, netTable, voltageOverlayActive());

    const float s = std::max(8.f, text.size);
    const float flag = netLabelFlagLength(measureSheetText(text.text, s).x);
    const SheetTransform t = markerTransform(view, label, orientation);
    const PointF local[6] = {{0, 0}, {10, -10}, {flag, -10}, {flag, 10}, {10, 10}, {0, 0}};
    ImVec2 points[6];
    for (int i = 0; i < 6; ++i) points[i] = toIm(t.apply(local[i]));
    drawList->AddPolyline(points, 6, outline, ImDrawFlags_None, std::max(1.5f * zoom, 1.f));
    drawList->AddCircleFilled(toIm(t.screenPosition), 2.5f * zoom, theme.netLabel);

    if (!(s * zoom >= 4.f) || !text.drawn) return;
    const ImU32 colour = text.overlay ? markerVoltageColour(text.volts) : theme.netLabelText;
    const float pixelSize = s * zoom;
    const ImVec2 size = measureSheetText(text.text, pixelSize);
    const PointF centre = t.apply({(flag + 10.f) * 0.5f, 0.f});
    const PointF origin = rotatedTextOrigin(centre, {size.x, size.y}, textAngle);
    drawRotatedText(drawList, nullptr, pixelSize, toIm(origin), colour, textAngle, text.text);
}

void drawPowerSymbol(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& marker, bool selected,
                     const SchematicNetTable& netTable) {
    if (!drawList) return;
    const SchematicTheme& theme = currentSchematicTheme();
    const ImU32 figure = selected ? theme.highlight : theme.power;
    const float zoom = view.zoom;
    const float thickness = std::max(1.5f * zoom, 1.f);
    const SheetTransform t = markerTransform(view, marker, marker.rotation);
    drawList->AddCircleFilled(toIm(t.screenPosition), 3.f * zoom, figure);
    line(drawList, t, {0, 0}, {0, -10}, figure, thickness);
    line(drawList, t, {-10, -20}, {0, -30}, figure, thickness);
    line(drawList, t, {10, -20}, {0, -30}, figure, thickness);
    const std::string label = supplyMarkerLabel(marker, netTable, voltageOverlayActive());
    drawCentredText(drawList, toIm(t.apply({0, -45})), label, zoom, marker.rotation, theme.power);
}

void drawGroundSymbol(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& marker, bool selected,
                      const SchematicNetTable& netTable) {
    if (!drawList) return;
    const SchematicTheme& theme = currentSchematicTheme();
    const ImU32 figure = selected ? theme.highlight : theme.ground;
    const float zoom = view.zoom;
    const float thickness = std::max(1.5f * zoom, 1.f);
    const SheetTransform t = markerTransform(view, marker, marker.rotation);
    drawList->AddCircleFilled(toIm(t.screenPosition), 3.f * zoom, figure);
    line(drawList, t, {0, 0}, {0, 10}, figure, thickness);
    line(drawList, t, {-12, 10}, {12, 10}, figure, thickness);
    line(drawList, t, {-7, 15}, {7, 15}, figure, thickness);
    line(drawList, t, {-2, 20}, {2, 20}, figure, thickness);
    const std::string label = groundMarkerLabel(marker, netTable, voltageOverlayActive());
    drawCentredText(drawList, toIm(t.apply({0, 30})), label, zoom, marker.rotation, theme.ground);
}

void drawProbe(ImDrawList* drawList, const CanvasView& view, const PlacedComponent& marker, bool selected,
               const SchematicNetTable& netTable) {
    if (!drawList) return;
    const ImU32 colour = selected ? kSelectedProbeColour : kProbeColour;
    const float zoom = view.zoom;
    const PointF at = view.worldToScreen({marker.x, marker.y});
    const float g = 25.f * 0.707106f * zoom;
    const ImVec2 head(at.x + g, at.y - g);
    const float thickness = std::max(2.f * zoom, 1.f);
    drawList->AddLine(toIm(at), head, colour, thickness);
    drawList->AddCircleFilled(head, 5.f * zoom, colour);
    drawList->AddCircle(head, 5.f * zoom, kProbeRingColour, 0, thickness);

    if (!probeLabelShown(zoom)) return;
    const std::string label = probeLabel(marker, netTable, voltageOverlayActive());
    if (label.empty()) return;
    const float pixelSize = 12.f * zoom;
    const ImVec2 size = measureSheetText(label, pixelSize);
    const ImVec2 topLeft(head.x + 9.f * zoom, head.y - size.y * 0.5f);
    const float pad = 2.f * zoom;
    drawList->AddRectFilled(ImVec2(topLeft.x - pad, topLeft.y - pad),
                            ImVec2(topLeft.x + size.x + pad, topLeft.y + size.y + pad), kProbeBacking);
    drawRotatedText(drawList, nullptr, pixelSize, topLeft, colour, 0.f, label);
}
