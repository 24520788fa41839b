#include "schematic/ui/SchematicWireView.hpp"

#include <imgui.h>

namespace {

ImU32 colourOf(const Rgba& c) { return IM_COL32(c.r, c.g, c.b, c.a); }
ImVec2 vec(PointF p) { return ImVec2(p.x, p.y); }

} // namespace

void drawViewShapes(ImDrawList* dl, const ViewShapes& shapes) {
    if (!dl) return;
    for (const auto& l : shapes.lines) dl->AddLine(vec(l.a), vec(l.b), colourOf(l.colour), l.thickness);
    for (const auto& r : shapes.rects) {
        if (r.filled) dl->AddRectFilled(vec(r.min), vec(r.max), colourOf(r.colour), r.rounding);
        else dl->AddRect(vec(r.min), vec(r.max), colourOf(r.colour), r.rounding, 0, r.thickness);
    }
    for (const auto& c : shapes.circles) {
        if (c.filled) dl->AddCircleFilled(vec(c.centre), c.radius, colourOf(c.colour));
        else dl->AddCircle(vec(c.centre), c.radius, colourOf(c.colour), 0, c.thickness);
    }
    for (const auto& t : shapes.texts) dl->AddText(vec(t.at), colourOf(t.colour), t.text.c_str());
}

void drawSchematicWires(const WireList& wires, const std::set<int32_t>& selected, const SchematicSheet& sheet,
                        const CanvasView& view, const WireTheme& theme, const NetVoltageLookup& voltage) {
    drawViewShapes(ImGui::GetWindowDrawList(), schematicWireShapes(wires, selected, view, theme, voltage, sheet));
}

void drawNetProbeOverlay(ImDrawList* drawList, const CanvasView& view, const SchematicSheet& sheet,
                         const WireList& wires, const SchematicNetTable& nets, const std::string& net,
                         const NetVoltageLookup& voltage) {
    const ImVec2 m = ImGui::GetIO().MousePos;
    auto measure = [](const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x; };
    drawViewShapes(drawList, netProbeShapes(view, sheet, wires, nets, net, PointF{m.x, m.y}, voltage, measure));
}
