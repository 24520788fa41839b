// The flags of the electrical rules check's findings on a schematic canvas.
#include <cmath>

#include "schematic/CanvasView.hpp"
#include "schematic/ErcBridge.hpp"
#include "schematic/ErcPanelModel.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/ui/ErcColours.hpp"
#include "schematic/ui/ErcPanel.hpp"

bool drawErcMarkers(SchematicDocument& document, CanvasView& view, ImDrawList* drawList, ImVec2 canvasOrigin,
                    ImVec2 canvasSize) {
    if (document.isSimulation() || !drawList) return false;
    ErcBridge& bridge = ErcBridge::instance();
    const ErcBridge::Snapshot snapshot = bridge.lastReport();
    takeErcFocusRequest(document, view);

    const ErcPanelState& state = ErcPanelState::instance();
    const std::vector<int> marked = ercMarkerItems(snapshot.report.get(), state, ercDocumentIdentity(document));
    if (marked.empty()) return false;
    const SchERC::Report& report = *snapshot.report;
    const float d = ercMarkerSize(view.zoom);
    const PointF origin{canvasOrigin.x, canvasOrigin.y};
    const PointF size{canvasSize.x, canvasSize.y};
    const std::string hovered = bridge.hoveredKey();
    const bool canvasHovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
    const ImVec2 mouse = ImGui::GetMousePos();
    const ImU32 outline = IM_COL32(0, 0, 0, 140);
    bool clicked = false;
    for (int index : marked) {
        const SchERC::Item& item = report.items[static_cast<std::size_t>(index)];
        const PointF p = view.worldToScreen(item.location);
        if (!ercMarkerOnCanvas(p, d, origin, size)) continue;
        const ImU32 colour = ImGui::GetColorU32(ercStateColour(ercItemState(item)));
        PointF corners[3];
        ercMarkerTriangle(p, d, corners);
        const ImVec2 a(corners[0].x, corners[0].y), b(corners[1].x, corners[1].y), c(corners[2].x, corners[2].y);
        drawList->AddTriangleFilled(a, b, c, colour);
        drawList->AddTriangle(a, b, c, outline, 1.f);
        if (!item.key.empty() && item.key == hovered) {
            const float radius = ercMarkerPulseRadius(static_cast<float>(ImGui::GetTime()), d);
            drawList->AddCircle(ImVec2(p.x, p.y), radius, colour, 0, 2.f);
        }
        if (canvasHovered && ercMarkerHit({mouse.x, mouse.y}, p, d)) {
            ImGui::SetTooltip("%s", ercMarkerTooltip(report, index).c_str());
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
                selectErcItemFromMarker(item);
                clicked = true;
            }
        }
    }
    return clicked;
}
