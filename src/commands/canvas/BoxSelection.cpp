#include "commands/canvas/BoxSelection.hpp"

#include "pcb/BoardGraphicPick.hpp"
#include "pcb/BoardLayers.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/MarkerSymbols.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

std::vector<PointF> asList(const std::array<PointF, 4>& corners) { return {corners.begin(), corners.end()}; }

// Screen-pixel band of two world points, and whether the drag went leftwards.
struct BandOnScreen {
    SelectionBand world;
    SelectionBand screen;
    bool crossing = false;
};

BandOnScreen bandOf(PointF press, PointF pointer, const CanvasView& view) {
    const PointF a = view.worldToScreen(press);
    const PointF b = view.worldToScreen(pointer);
    return {bandFromCorners(press, pointer), bandFromCorners(a, b), a.x > b.x};
}

bool isClick(const SelectionBand& screen) {
    return screen.maxX - screen.minX <= kBoxClickPixels && screen.maxY - screen.minY <= kBoxClickPixels;
}

std::vector<PointF> placed(const std::array<PointF, 4>& local, float rotation, PointF at) {
    std::vector<PointF> out;
    for (PointF p : local) out.push_back(at + rotatePointAround(p, rotation, {}));
    return out;
}

void selectSchematicItems(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems& graphics,
                          const CanvasView& view, const BandOnScreen& b, const MeasureTextAt& measure) {
    const bool x = b.crossing;
    const SelectionBand& band = b.world;
    for (const PlacedComponent& c : sheet.components)
        if (polygonMatchesBand(x, band, placed(componentBodyCorners(c), c.rotation, {c.x, c.y})))
            editor.selectedComponents.insert(c.id);
    for (const Wire& w : wires.wires)
        if (polylineMatchesBand(x, band, w.points, false)) editor.selectedWires.insert(w.id);
    auto hit = [&](int32_t id) { editor.selectedGraphics.insert(id); };
    for (const auto& [id, r] : graphics.rects)
        if (polylineMatchesBand(x, band, asList(rectangleCornersOf({r.x1, r.y1}, {r.x2, r.y2})), true)) hit(id);
    for (const auto& [id, c] : graphics.circles)
        if (circleMatchesBand(x, band, {c.x, c.y}, c.r, false)) hit(id);
    for (const auto& [id, l] : graphics.lines)
        if (polylineMatchesBand(x, band, {{l.x1, l.y1}, {l.x2, l.y2}}, false)) hit(id);
    for (const auto& [id, t] : graphics.texts)
        if (polygonMatchesBand(x, band, asList(textBoxOutline(t, view, false, measure)))) hit(id);
    for (const auto& [id, j] : graphics.junctions)
        if (pointInBand(band, {j.x, j.y})) hit(id);
    for (const auto& [id, p] : graphics.polygons)
        if (polylineMatchesBand(x, band, p.points, p.closed)) hit(id);
    for (const auto& [id, h] : graphics.harnesses)
        if (polylineMatchesBand(x, band, h.points, false)) hit(id);
    for (const auto& [id, a] : graphics.arcs)
        if (polylineMatchesBand(x, band, arcThroughPoints({a.x1, a.y1}, {a.x2, a.y2}, {a.x3, a.y3}, 32), false))
            hit(id);
    for (const auto& [id, im] : graphics.images)
        if (polylineMatchesBand(x, band, asList(imageOutline(im)), true)) hit(id);
}

void selectAttributeLabels(CanvasEditor& editor, const PlacedComponent& component, const CanvasView& view,
                           const SelectionBand& screenBand, const MeasureTextAt& measure) {
    const AttributeBandContext context{editor, component, screenBand, view, measure};
    selectAttributeLabelInBand(context, component.designatorAttribute, "CompName", "");
    selectAttributeLabelInBand(context, component.valueAttribute, "CompValue", "");
    for (const ComponentPin& pin : component.pins)
        selectAttributeLabelInBand(context, pin.nameAttribute, "PinName", pin.number);
}

} // namespace

std::array<PointF, 4> componentBodyCorners(const PlacedComponent& c) {
    const LocalBox box = componentLocalBounds(c);
    return rectangleCornersOf(box.min, box.max);
}

std::array<PointF, 4> textBoxOutline(const GraphicItems::Text& text, const CanvasView& view, bool measureAtZoom,
                                     const MeasureTextAt& measure) {
    float x = text.x, y = text.y, w = 0.f, h = 0.f;
    if (measureAtZoom) {
        const float z = std::max(view.zoom, 0.000001f);
        const PointF px = measure ? measure(text.content.empty() ? std::string("[EMPTY]") : text.content, z * text.size)
                                  : PointF{};
        w = px.x / z;
        h = px.y / z;
        if (text.justifyH == 1) x -= w / 2.f;
        else if (text.justifyH == 2) x -= w;
        if (text.justifyV == 1) y -= h / 2.f;
        else if (text.justifyV == 2) y -= h;
    } else {
        const PointF px = measure ? measure(text.content, kInterfaceFontBaseSize) : PointF{};
        w = text.size * px.x / kInterfaceFontBaseSize;
        h = text.size * px.y / kInterfaceFontBaseSize;
    }
    const PointF centre{x + w / 2.f, y + h / 2.f};
    const PointF half[4] = {{-w / 2.f, -h / 2.f}, {w / 2.f, -h / 2.f}, {w / 2.f, h / 2.f}, {-w / 2.f, h / 2.f}};
    std::array<PointF, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = centre + rotatePointAround(half[i], text.angle, {});
    return out;
}

std::array<PointF, 4> imageOutline(const GraphicItems::Image& image) {
    const float hw = std::fabs(image.w) / 2.f, hh = std::fabs(image.h) / 2.f;
    const PointF half[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    std::array<PointF, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = PointF{image.x, image.y} + rotatePointAround(half[i], image.angle, {});
    return out;
}

bool selectAttributeLabelInBand(const AttributeBandContext& ctx, const TextAttribute& attribute,
                                const std::string& kind, const std::string& pinNumber) {
    if (!attribute.visible || attribute.content.empty()) return false;
    const PlacedComponent& c = ctx.component;
    PointF anchor{c.x, c.y};
    float direction = 0.f;
    if (kind == "PinName") {
        const ComponentPin* pin = nullptr;
        for (const ComponentPin& p : c.pins)
            if (p.number == pinNumber) {
                pin = &p;
                break;
            }
        if (!pin) return false;
        const float length = pin->length <= 0.f ? 2.54f : pin->length;
        const float a = pin->angle * kPi / 180.f;
        const PointF local{pin->x + std::cos(a) * (length - 5.f), pin->y - std::sin(a) * (length - 5.f)};
        anchor = c.localToSheet(local);
        direction = normalizeAngle360(c.rotation + pin->angle);
    }
    const PointF label = anchor + rotatePointAround({attribute.x, attribute.y}, c.rotation, {});
    const PointF at = ctx.view.worldToScreen(label);
    const PointF size = ctx.measure ? ctx.measure(attribute.content, ctx.view.zoom * attribute.fontSize) : PointF{};
    float left = at.x - size.x / 2.f;
    if (kind == "PinName") {
        if (direction >= 350.f || direction <= 10.f) left = at.x - size.x;
        else if (direction >= 170.f && direction <= 190.f) left = at.x;
    }
    const float top = at.y - size.y / 2.f;
    const SelectionBand& b = ctx.screenBand;
    const bool hit = b.maxY > top && b.minY < top + size.y && left < b.maxX && b.minX < left + size.x;
    if (hit) ctx.editor.selectedAttributes.insert({c.id, kind, kind == "PinName" ? pinNumber : std::string()});
    return hit;
}

void finishSchematicBoxSelection(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems& graphics,
                                 const CanvasView& view, const BoxReleaseInput& input, const MeasureTextAt& measure) {
    if (!input.released) return;
    const BandOnScreen b = bandOf(editor.dragStart, input.world, view);
    const PlacedComponent* attributeTarget =
        editor.attributeEditMode && !editor.attributeEditComponent.empty()
            ? sheet.findComponent(editor.attributeEditComponent)
            : nullptr;
    if (attributeTarget) {
        if (!input.ctrl) editor.selectedAttributes.clear();
        selectAttributeLabels(editor, *attributeTarget, view, b.screen, measure);
    } else {
        if (!editor.boxAdditive) editor.clearSelection();
        if (!isClick(b.screen)) selectSchematicItems(editor, sheet, wires, graphics, view, b, measure);
    }
    editor.editMode = CanvasEditor::ModeIdle;
}

bool footprintTouchesBand(const FootprintBandFilter& filter, const PlacedFootprint& fp) {
    const auto& lb = fp.localBounds;
    if (lb[2] - lb[0] <= 300.f && lb[3] - lb[1] <= 300.f) return true;
    const SelectionBand& band = filter.band;
    auto board = [&](PointF local) { return fp.toBoard(local); };
    for (const FootprintPad& pad : fp.pads) {
        const float hw = pad.w / 2.f, hh = pad.h / 2.f;
        const PointF half[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        std::vector<PointF> corners;
        for (PointF h : half) corners.push_back(board(PointF{pad.x, pad.y} + rotatePointAround(h, pad.rot, {})));
        if (polygonMatchesBand(true, band, corners)) return true;
    }
    for (const FootprintGraphic& g : fp.graphics) {
        if (g.layer == LayerFCrtYd || g.layer == LayerBCrtYd) continue;
        if (filter.layers) {
            const BoardLayer* layer = filter.layers->find(g.layer);
            if (layer && (!layer->isVisible || layer->isLocked)) continue;
        }
        bool hit = false;
        switch (g.type) {
        case FootprintGraphic::Line: hit = polylineMatchesBand(true, band, {board(g.start), board(g.end)}, false); break;
        case FootprintGraphic::Circle: {
            const float r = g.radius > 0.f ? g.radius : std::hypot(g.end.x - g.center.x, g.end.y - g.center.y);
            hit = circleMatchesBand(true, band, board(g.center), r, g.filled);
            break;
        }
        case FootprintGraphic::Arc: {
            std::vector<PointF> pts;
            if (std::fabs(g.angle) < 0.001f) pts = {g.start};
            else pts = arcFromCentre(g.center, g.start, g.angle, 32);
            for (PointF& p : pts) p = board(p);
            hit = polylineMatchesBand(true, band, pts, false);
            break;
        }
        case FootprintGraphic::Polygon: {
            std::vector<PointF> pts;
            for (PointF p : g.points) pts.push_back(board(p));
            hit = g.filled ? polygonMatchesBand(true, band, pts) : polylineMatchesBand(true, band, pts, g.closed);
            break;
        }
        default: break;
        }
        if (hit) return true;
    }
    return false;
}

void finishBoardBoxSelection(CanvasEditor& editor, FootprintStore& footprints, TraceStore& traces,
                             GraphicItems& graphics, PcbZoneList& zones, const CanvasView& view,
                             const PcbDocument* board, const BoxReleaseInput& input, const MeasureTextAt& measure) {
    if (!input.released) return;
    editor.editMode = CanvasEditor::ModeIdle;
    if (!editor.boxAdditive) editor.clearSelection();
    const BandOnScreen b = bandOf(editor.dragStart, input.world, view);
    if (isClick(b.screen)) return;
    const bool x = b.crossing;
    const SelectionBand& band = b.world;
    const BoardLayers* layers = board ? &board->layers : nullptr;
    auto pickable = [&](int32_t layer) { return layerAllowsPick(layers, layer); };

    for (const auto& [name, fp] : footprints.footprints) {
        if (pickable(fp.layer) && !isBoardCutName(fp.libName)) {
            bool hit = false;
            if (fp.hasBounds()) {
                const auto& lb = fp.localBounds;
                const std::vector<PointF> corners =
                    placed(rectangleCornersOf({lb[0], lb[1]}, {lb[2], lb[3]}), fp.rotation, {fp.x, fp.y});
                hit = x ? polygonMatchesBand(true, band, corners) && footprintTouchesBand({band, layers}, fp)
                        : allPointsInBand(band, corners);
            } else {
                hit = pointInBand(band, {fp.x, fp.y});
            }
            if (hit) editor.selectedComponents.insert(name);
        }
        if (fp.designator && !fp.designator->hide && pickable(fp.designator->layer) &&
            pointInBand(band, fp.toBoard(fp.designator->pos)))
            editor.selectedDesignators.insert(name);
    }
    for (const auto& [id, t] : traces.traces)
        if (pickable(t.layer) && polylineMatchesBand(x, band, t.points, false)) editor.selectedWires.insert(id);
    if (pickable(LayerVias))
        for (const auto& [id, v] : traces.vias) {
            const float d = v.diameter <= 0.f ? 24.f : v.diameter;
            if (circleMatchesBand(x, band, {v.x, v.y}, d / 2.f, true)) editor.selectedVias.insert(id);
        }
    if (pickable(LayerHoles))
        for (const auto& [id, h] : traces.holes)
            if (circleMatchesBand(x, band, {h.x, h.y}, h.diameter / 2.f, true)) editor.selectedHoles.insert(id);

    auto hit = [&](int32_t id) { editor.selectedGraphics.insert(id); };
    for (const auto& [id, l] : graphics.lines)
        if (pickable(l.layer) && polylineMatchesBand(x, band, {{l.x1, l.y1}, {l.x2, l.y2}}, false)) hit(id);
    for (const auto& [id, r] : graphics.rects)
        if (pickable(r.layer) &&
            polylineMatchesBand(x, band, asList(rectangleCornersOf({r.x1, r.y1}, {r.x2, r.y2})), true))
            hit(id);
    for (const auto& [id, c] : graphics.circles)
        if (pickable(c.layer) && circleMatchesBand(x, band, {c.x, c.y}, c.r, false)) hit(id);
    for (const auto& [id, t] : graphics.texts)
        if (pickable(t.layer) && polygonMatchesBand(x, band, asList(textBoxOutline(t, view, true, measure)))) hit(id);
    for (const auto& [id, p] : graphics.polygons)
        if (pickable(p.layer) && polylineMatchesBand(x, band, p.points, p.closed)) hit(id);
    for (const auto& [id, a] : graphics.arcs)
        if (pickable(a.layer) &&
            polylineMatchesBand(x, band, arcThroughPoints({a.x1, a.y1}, {a.x2, a.y2}, {a.x3, a.y3}, 32), false))
            hit(id);
    for (const auto& [id, d] : graphics.dimensions) {
        if (!pickable(d.layer)) continue;
        const float dx = d.x2 - d.x1, dy = d.y2 - d.y1;
        const float len = std::sqrt(dx * dx + dy * dy);
        const PointF n = len < 0.001f ? PointF{0.f, d.offset} : PointF{-dy / len * d.offset, dx / len * d.offset};
        const std::vector<PointF> pts{{d.x1, d.y1}, {d.x1 + n.x, d.y1 + n.y}, {d.x2 + n.x, d.y2 + n.y}, {d.x2, d.y2}};
        if (polylineMatchesBand(x, band, pts, false)) hit(id);
    }
    for (const auto& [id, im] : graphics.images)
        if (pickable(im.layer) && polylineMatchesBand(x, band, asList(imageOutline(im)), true)) hit(id);
    for (const PcbZone& z : zones.zones)
        if (pickable(z.layer) && polylineMatchesBand(x, band, z.outline, true)) editor.selectedZones.insert(z.id);
}

void selectLibraryItem(CanvasEditor& editor, const std::string& name) {
    editor.clearSelection();
    editor.selectionName = name;
}

void clearAttributeSelection(CanvasEditor& editor) { editor.selectedAttributes.clear(); }
