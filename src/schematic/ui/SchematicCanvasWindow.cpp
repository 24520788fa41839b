#include "schematic/ui/SchematicCanvasWindow.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include <imgui.h>

#include "account/UserConfig.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "commands/schematic/WireView.hpp"
#include "core/Notifications.hpp"
#include "documents/Document.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/ComponentSearch.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/SheetDrawing.hpp"
#include "schematic/TitleBlock.hpp"
#include "schematic/VoltageOverlay.hpp"
#include "commands/canvas/SchematicCanvasInput.hpp"
#include "schematic/ui/CanvasLayerCache.hpp"
#include "schematic/ui/ComponentContextMenu.hpp"
#include "schematic/ui/ShapePreviewView.hpp"
#include "schematic/ui/ErcPanel.hpp"
#include "schematic/ui/GraphicItemsView.hpp"
#include "schematic/ui/SchematicCanvasHooks.hpp"
#include "schematic/ui/SchematicSheetView.hpp"
#include "schematic/ui/SchematicWireView.hpp"
#include "schematic/ui/TitleBlockView.hpp"

namespace fs = std::filesystem;

SchematicCanvasHooks& schematicCanvasHooks() {
    static SchematicCanvasHooks hooks;
    return hooks;
}

namespace {

Rgba rgbaOf(uint32_t c) {
    return Rgba{static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu),
                static_cast<int>(c >> 24)};
}

WireTheme wireThemeOf(const SchematicTheme& theme) {
    WireTheme w;
    w.wire = rgbaOf(theme.wire);
    w.junction = rgbaOf(theme.junction);
    w.selectedWire = rgbaOf(theme.highlight);
    return w;
}

float gridStepUnits() {
    const float step = UserConfig::instance().gridStepMils;
    return step <= 0.001f ? 25.f : step;
}

// Grid lines: spacing doubled until it is at least 6 pixels.
void drawGrid(ImDrawList* dl, const CanvasView& view, ImVec2 min, ImVec2 max, const SchematicTheme& theme) {
    float spacing = gridStepUnits() * view.zoom;
    if (!(spacing > 0.f) || !std::isfinite(spacing)) return;
    while (spacing < 6.f) spacing *= 2.f;
    uint32_t colour = theme.grid;
    const uint32_t alpha = std::min<uint32_t>(colour >> 24, 60u);
    colour = (colour & 0x00FFFFFFu) | (alpha << 24);
    const float ox = view.viewOrigin.x + view.pan.x;
    const float oy = view.viewOrigin.y + view.pan.y;
    const float firstX = min.x + std::fmod(ox - min.x, spacing) + (std::fmod(ox - min.x, spacing) < 0.f ? spacing : 0.f);
    const float firstY = min.y + std::fmod(oy - min.y, spacing) + (std::fmod(oy - min.y, spacing) < 0.f ? spacing : 0.f);
    for (float x = firstX; x < max.x; x += spacing) dl->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), colour, 1.f);
    for (float y = firstY; y < max.y; y += spacing) dl->AddLine(ImVec2(min.x, y), ImVec2(max.x, y), colour, 1.f);
}

// FNV-1a over what the still layer shows besides the view.
class Digest {
public:
    void add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(&v, sizeof v);
    }
    void add(const std::string& text) {
        add(text.size());
        add(text.data(), text.size());
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 1469598103934665603ull;
};

uint64_t stillLayerDigest(const SchematicDocument& doc, const SchematicTheme& theme, const std::string& pictureFolder) {
    Digest d;
    d.add(doc.canvasRevision);
    d.add(doc.changeCount);
    d.add(&theme);
    d.add(theme.useItemColours);
    const UserConfig& config = UserConfig::instance();
    d.add(config.gridVisible);
    d.add(gridStepUnits());
    d.add(pictureFolder);
    d.add(doc.sheetSetup.file_name);
    d.add(doc.editor.selectedComponents.size());
    for (const std::string& id : doc.editor.selectedComponents) d.add(id);
    d.add(doc.editor.selectedWires.size());
    for (int32_t id : doc.editor.selectedWires) d.add(id);
    d.add(doc.editor.selectedGraphics.size());
    for (int32_t id : doc.editor.selectedGraphics) d.add(id);
    d.add(doc.editor.selectedAttributes.size());
    for (const AttributeKey& k : doc.editor.selectedAttributes) {
        d.add(k.owner);
        d.add(k.kind);
        d.add(k.item);
    }
    const bool overlay = voltageOverlayActive(&doc);
    d.add(overlay);
    if (overlay)
        for (const auto& [net, volts] : simulationOverlayState().nodeVoltages) {
            d.add(net);
            d.add(volts);
        }
    return d.value();
}

// One frame of the pointer as the canvas's gestures read it.
CanvasPointerInput pointerInput(const CanvasView& view, bool hovered) {
    const ImGuiIO& io = ImGui::GetIO();
    CanvasPointerInput in;
    in.world = view.mouseWorld();
    in.snapped = snapToGrid(in.world);
    in.hovered = hovered;
    in.leftDown = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    in.leftDragging = ImGui::IsMouseDragging(ImGuiMouseButton_Left, 2.f);
    in.leftClicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left, false);
    in.leftDoubleClicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    in.leftReleased = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    in.leftTravelled = io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] >= 4.f;
    in.rightClicked = ImGui::IsMouseReleased(ImGuiMouseButton_Right) &&
                      io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Right] < 9.f;
    in.enterPressed = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), true);
    in.spacePressed = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false);
    in.ctrl = io.KeyCtrl;
    in.shift = io.KeyShift;
    in.alt = io.KeyAlt;
    in.super = io.KeySuper;
    return in;
}

// The grid step shapes snap to: none while snapping is off or Alt is held.
float gridStepForShapes() {
    const GridSnapSettings& snap = gridSnapSettings();
    return snap.enabled && !snap.altHeld ? snap.step : 0.f;
}

void drawSearchBox(SchematicDocument& doc, ImVec2 canvasMin, float availableWidth) {
    ComponentSearchState& search = componentSearchState();
    const ImGuiIO& io = ImGui::GetIO();
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows) && (io.KeyCtrl || io.KeySuper) &&
        ImGui::IsKeyPressed('F', true)) {
        search.open = true;
        search.focusRequested = true;
    }
    if (!search.open) return;
    ImGui::SetNextWindowPos(ImVec2(canvasMin.x + availableWidth - 210.f, canvasMin.y + 10.f));
    ImGui::SetNextWindowSize(ImVec2(200.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("Search Component", nullptr, flags)) {
        ImGui::TextUnformatted(componentSearchTitle(search).c_str());
        ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 30.f);
        if (ImGui::SmallButton("X")) closeComponentSearch(search);
        ImGui::Checkbox("Aa", &search.matchCase);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Match Case");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1.f);
        if (search.focusRequested) {
            ImGui::SetKeyboardFocusHere();
            search.focusRequested = false;
        }
        if (ImGui::InputText("##searchBox", search.query, sizeof search.query, ImGuiInputTextFlags_EnterReturnsTrue)) {
            const int64_t index = stepComponentSearch(search, doc.sheet);
            if (index >= 0) {
                const PlacedComponent& c = doc.sheet.components[static_cast<size_t>(index)];
                doc.editor.clearSelection();
                doc.editor.selectedComponents.insert(c.id);
                doc.view.centerOn({c.x, c.y});
                search.focusRequested = true;
            }
        }
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

}  // namespace

void drawSchematicCanvasWindow(Document& doc) {
    if (auto* sch = dynamic_cast<SchematicDocument*>(&doc)) {
        drawSchematicCanvasWindow(*sch);
        return;
    }
    ImGui::TextDisabled("This document has no schematic canvas.");
}

void drawSchematicCanvasWindow(SchematicDocument& doc) {
    CanvasDocumentScope scope(&doc);
    CanvasView& view = doc.view;
    const ImGuiIO& io = ImGui::GetIO();

    // 1. The canvas rectangle, leaving a line for the status text below.
    const ImVec2 canvasMin = ImGui::GetCursorScreenPos();
    ImVec2 canvasSize = ImGui::GetContentRegionAvail();
    canvasSize.y -= 1.2f * ImGui::GetTextLineHeightWithSpacing();
    if (canvasSize.x <= 0.f || canvasSize.y <= 0.f) return;
    const ImVec2 canvasMax(canvasMin.x + canvasSize.x, canvasMin.y + canvasSize.y);
    view.setViewport({canvasMin.x, canvasMin.y}, {canvasSize.x, canvasSize.y});
    if (doc.refreshPending) {
        view.fitSheet(doc.sheet, doc.wires);
        doc.refreshPending = false;
    }

    GridSnapSettings& snap = gridSnapSettings();
    snap.enabled = UserConfig::instance().gridSnapEnabled;
    snap.step = gridStepUnits();
    snap.altHeld = io.KeyAlt;

    // 3. Pan and zoom, then the nets and the canvas's own input.
    const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
    const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows);
    const bool insideCanvas = ImGui::IsMouseHoveringRect(canvasMin, canvasMax);
    const bool middleDrag = ImGui::IsMouseDragging(ImGuiMouseButton_Middle);
    const bool rightDrag = ImGui::IsMouseDragging(ImGuiMouseButton_Right, 2.f);
    if (hovered || focused) {
        CanvasMouseInput input;
        input.position = {io.MousePos.x, io.MousePos.y};
        input.delta = {io.MouseDelta.x, io.MouseDelta.y};
        input.wheel = insideCanvas ? io.MouseWheel : 0.f;
        input.wheelH = insideCanvas ? io.MouseWheelH : 0.f;
        input.ctrl = io.KeyCtrl;
        input.super = io.KeySuper;
        input.middleDragging = middleDrag;
        input.rightDragging = rightDrag;
        view.handleInput(hovered || middleDrag || rightDrag, input);
        if (!middleDrag && !rightDrag) {
            doc.refreshNets();
            const SchematicCanvasOutcome outcome =
                handleSchematicCanvasPointer(doc, pointerInput(view, hovered), canvasTextMeasure(), gridStepForShapes());
            if (outcome.openContextMenu) ImGui::OpenPopup("ComponentContextMenu");
            if (outcome.takeFocus) ImGui::SetWindowFocus();
            if (outcome.handCursor) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        }
    } else {
        view.setMousePosition({io.MousePos.x, io.MousePos.y});
    }

    // 5. Drawing, clipped to the canvas. The still layer (page, grid, sheet,
    // wires, drawing items, title block) comes from the layer cache while
    // nothing it shows changes; the overlays that follow the mouse are
    // drawn every frame over it.
    const SchematicTheme& theme = currentSchematicTheme();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(canvasMin, canvasMax, true);
    if (auto& prune = schematicCanvasHooks().pruneRatsnest) prune(doc);
    if (auto& stream = schematicCanvasHooks().advanceBlockStream) stream(doc, ImGui::GetTime(), io.DeltaTime);
    fillTitleBlockFileText(doc.sheetSetup, doc.displayName);
    // Pictures with relative paths are found beside the sheet's file.
    const std::string pictureFolder = doc.path.empty() ? std::string() : fs::path(doc.path).parent_path().string();
    const auto drawStill = [&](ImDrawList* target, ImVec2 min, ImVec2 max, const CanvasView& v) {
        target->AddRectFilled(min, max, theme.background);
        if (UserConfig::instance().gridVisible) drawGrid(target, v, min, max, theme);
        drawSchematicSheet(target, v, doc.sheet.components, doc.editor.selectedComponents,
                           doc.editor.selectedAttributes, v.screenOrigin(), v.zoom, doc.nets, doc.wires);
        drawViewShapes(target, schematicWireShapes(doc.wires, doc.editor.selectedWires, v, wireThemeOf(theme),
                                                   NetVoltageLookup{}, doc.sheet));
        drawGraphicItems(target, v, doc.graphics, doc.editor.selectedGraphics, nullptr, -1, &doc, pictureFolder);
        drawTitleBlock(target, v, doc);
    };
    bool cached = false;
    // While a gesture moves things without an undo step yet, the sheet is
    // drawn directly.
    if (canvasLayerCacheEnabled() && doc.editor.editMode == CanvasEditor::ModeIdle) {
        CanvasLayerKey key;
        key.content = stillLayerDigest(doc, theme, pictureFolder);
        key.zoom = view.zoom;
        key.canvasMin = canvasMin;
        key.canvasSize = canvasSize;
        key.fontTexture = io.Fonts->TexID;
        cached = canvasLayerCache(&doc).draw(dl, key, view, drawStill);
    }
    if (!cached) drawStill(dl, canvasMin, canvasMax, view);
    if (UserConfig::instance().crosshairVisible && hovered) {
        const PointF s = view.worldToScreen(view.mouseWorldSnapped());
        dl->AddLine(ImVec2(s.x, canvasMin.y), ImVec2(s.x, canvasMax.y), theme.crosshair, 1.f);
        dl->AddLine(ImVec2(canvasMin.x, s.y), ImVec2(canvasMax.x, s.y), theme.crosshair, 1.f);
    }
    if (!doc.editor.highlightedNet.empty())
        drawNetProbeOverlay(dl, view, doc.sheet, doc.wires, doc.nets, doc.editor.highlightedNet, NetVoltageLookup{});
    drawShapePreview(dl, view, doc.editor, -1, 0xffc8c8c8u);
    drawSelectionBandOverlay(dl, view, doc.editor);
    // A click on a rule-check flag selects its finding: no box selection starts.
    if (drawErcMarkers(doc, view, dl, canvasMin, canvasSize) && doc.editor.editMode == CanvasEditor::ModeBoxSelect)
        doc.editor.editMode = CanvasEditor::ModeIdle;
    if (auto& overlays = schematicCanvasHooks().drawBlockOverlays) overlays(doc, canvasMin, canvasMax);
    const int32_t mode = doc.editor.editMode;
    if (hovered && insideCanvas &&
        (doc.tool == 1 || mode == 1 || mode == 4 || mode == 5 || mode == 6)) {
        const ImVec2 m = io.MousePos;
        dl->AddLine(ImVec2(m.x, canvasMin.y), ImVec2(m.x, canvasMax.y), 0xb400ffffu, 1.f);
        dl->AddLine(ImVec2(canvasMin.x, m.y), ImVec2(canvasMax.x, m.y), 0xb400ffffu, 1.f);
        dl->AddCircleFilled(m, 3.f, 0xff00ff00u);
    }
    dl->PopClipRect();

    // 6. The canvas as one item that takes clicks and drops.
    ImGui::SetCursorScreenPos(canvasMin);
    ImGui::PushID(&doc);
    ImGui::InvisibleButton("schematic_canvas", canvasSize,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    // 7. Drops: a library symbol lands under the mouse as one undo step.
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("COMPONENT")) {
            const std::string symbol(static_cast<const char*>(payload->Data),
                                     strnlen(static_cast<const char*>(payload->Data), payload->DataSize));
            const PointF at = view.screenToWorld({io.MousePos.x, io.MousePos.y});
            try {
                doc.history.execute(std::make_shared<AddComponentCommand>(doc.sheet, symbol, "", at.x, at.y));
            } catch (const std::exception& e) {
                Notifications::instance().push(std::string("Could not place ") + symbol + ": " + e.what(), 2);
            }
        }
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("AI_LOGICAL_BLOCK")) {
            const std::string text(static_cast<const char*>(payload->Data),
                                   strnlen(static_cast<const char*>(payload->Data), payload->DataSize));
            if (auto& place = schematicCanvasHooks().placeDroppedBlock)
                place(doc, text, view.screenToWorld({io.MousePos.x, io.MousePos.y}));
        }
        ImGui::EndDragDropTarget();
    }
    ImGui::PopID();

    drawComponentContextMenu(doc);

    // 8. The component search box.
    drawSearchBox(doc, canvasMin, canvasSize.x);

    // 9. The toolbar.
    if (auto& toolbar = schematicCanvasHooks().drawToolbar) toolbar(doc, canvasMin, canvasSize);
}
