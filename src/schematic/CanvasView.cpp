#include "schematic/CanvasView.hpp"

#include "schematic/CanvasEditor.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

GridSnapSettings& gridSnapSettings() {
    static GridSnapSettings settings;
    return settings;
}

PointF snapToGrid(PointF world) {
    const GridSnapSettings& g = gridSnapSettings();
    if (!g.enabled || g.altHeld || !(g.step > 0.001f)) return world;
    return {std::round(world.x / g.step) * g.step, std::round(world.y / g.step) * g.step};
}

void CanvasView::setViewport(PointF origin, PointF size) {
    viewOrigin = origin;
    viewSize = size;
}

PointF CanvasView::worldToScreen(PointF p) const {
    return {viewOrigin.x + pan.x + zoom * p.x, viewOrigin.y + pan.y + zoom * p.y};
}

PointF CanvasView::screenToWorld(PointF s) const {
    return {(s.x - viewOrigin.x - pan.x) / zoom, (s.y - viewOrigin.y - pan.y) / zoom};
}

void CanvasView::panBy(PointF d) {
    pan.x += d.x;
    pan.y += d.y;
}

void CanvasView::centerOn(PointF p) {
    if (zoom <= 0.0001f) return;
    pan = {viewSize.x / 2.f - zoom * p.x, viewSize.y / 2.f - zoom * p.y};
}

void CanvasView::clampedZoom(float z, PointF a) {
    const float low = std::min(minZoom, zoom), high = std::max(maxZoom, zoom);
    const float nz = std::clamp(z, low, high);
    const float ratio = nz / zoom;
    zoom = nz;
    pan = {a.x - (a.x - pan.x) * ratio, a.y - (a.y - pan.y) * ratio};
}

void CanvasView::setZoom(float z) { clampedZoom(z, {viewSize.x / 2.f, viewSize.y / 2.f}); }

void CanvasView::zoomAt(float z, PointF s) { clampedZoom(z, {s.x - viewOrigin.x, s.y - viewOrigin.y}); }

void CanvasView::handleInput(bool hovered, const CanvasMouseInput& in) {
    mouse = in.position;
    if (!hovered) return;
    if (in.middleDragging || in.rightDragging) panBy(in.delta);
    float nz;
    if (in.ctrl || in.super) {
        if (in.wheel == 0.f) return;
        nz = zoom * (1.f + 0.08f * in.wheel);
    } else {
        if (in.wheelH != 0.f) pan.x += 20.f * in.wheelH;
        if (in.wheel == 0.f) return;
        nz = in.wheel > 0.f ? zoom * 1.1f : zoom * 0.9f;
    }
    nz = std::clamp(nz, 0.05f, 50.f);
    const PointF m{in.position.x - viewOrigin.x, in.position.y - viewOrigin.y};
    const float ratio = nz / zoom;
    pan = {m.x - (m.x - pan.x) * ratio, m.y - (m.y - pan.y) * ratio};
    zoom = nz;
}

void CanvasView::fitCentre(float newZoom, PointF c) {
    const PointF p{viewSize.x / 2.f - newZoom * c.x, viewSize.y / 2.f - newZoom * c.y};
    if (!std::isfinite(newZoom) || !(newZoom > 0.f) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        keepFinite();
        return;
    }
    zoom = newZoom;
    pan = p;
}

void CanvasView::keepFinite() {
    if (std::isfinite(zoom) && zoom > 0.f && std::isfinite(pan.x) && std::isfinite(pan.y)) return;
    zoom = 1.f;
    pan = {};
}

void CanvasView::zoomToFit(PointF mn, PointF mx) {
    const float dx = mx.x - mn.x, dy = mx.y - mn.y;
    if (!(dx > 0.f) || !(dy > 0.f) || !(viewSize.x > 0.f) || !(viewSize.y > 0.f)) return;
    const float mX = std::max(45.f, 0.14f * dx), mY = std::max(45.f, 0.14f * dy);
    const float z = std::clamp(std::min(viewSize.x / (dx + 2 * mX), viewSize.y / (dy + 2 * mY)), 0.1f, 50.f);
    fitCentre(z, {(mn.x + mx.x) / 2.f, (mn.y + mx.y) / 2.f});
}

std::optional<ViewFit> fitBoxInView(const BoxF& b, float f, PointF viewSize, float maxZoom) {
    for (float v : {b.minX, b.minY, b.maxX, b.maxY, f, viewSize.x, viewSize.y, maxZoom})
        if (!std::isfinite(v)) return std::nullopt;
    const double grow = 2.0 * f + 1.0;
    const double W = (double(b.maxX) - b.minX) * grow, H = (double(b.maxY) - b.minY) * grow;
    if (!(W > 0.0) || !(H > 0.0) || !(viewSize.x > 0.f) || !(viewSize.y > 0.f)) return std::nullopt;
    const double low = 0.0001f, high = std::max(double(maxZoom), low);
    const double z = std::clamp(std::min(viewSize.x / W, viewSize.y / H), low, high);
    const double cx = (double(b.minX) + b.maxX) / 2.0, cy = (double(b.minY) + b.maxY) / 2.0;
    const double px = viewSize.x / 2.0 - z * cx, py = viewSize.y / 2.0 - z * cy;
    const double limit = std::numeric_limits<float>::max();
    if (!(std::fabs(px) <= limit) || !(std::fabs(py) <= limit)) return std::nullopt;
    return ViewFit{static_cast<float>(z), {static_cast<float>(px), static_cast<float>(py)}};
}

void CanvasView::fitRect(const BoxF& b, float f) {
    if (const std::optional<ViewFit> fit = fitBoxInView(b, f, viewSize, maxZoom)) {
        zoom = fit->zoom;
        pan = fit->pan;
        return;
    }
    keepFinite();
}

void CanvasView::fitSheet(const SchematicSheet& sheet, const WireList& wires) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    bool any = false;
    auto add = [&](float x, float y) {
        any = true;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    for (const auto& c : sheet.components) add(c.x, c.y);
    for (const auto& w : wires.wires)
        for (const auto& p : w.points) add(p.x, p.y);
    if (!any) {
        minX = minY = -100.f;
        maxX = maxY = 100.f;
    }
    const float dx = maxX - minX, dy = maxY - minY;
    minX -= dx;
    maxX += dx;
    minY -= dy;
    maxY += dy;
    const float W = maxX - minX, H = maxY - minY;
    if (!(W > 0.f)) return;
    if (!(H > 0.f)) return;
    const float z = std::clamp(std::min(viewSize.y / H, viewSize.x / W), 0.1f, 50.f);
    fitCentre(z, {(minX + maxX) / 2.f, (minY + maxY) / 2.f});
}

namespace {
bool collectSelection(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires, BoxF& box) {
    bool any = false;
    auto add = [&](float x, float y) {
        if (!any) {
            box = {x, y, x, y};
            any = true;
            return;
        }
        box.minX = std::min(box.minX, x);
        box.minY = std::min(box.minY, y);
        box.maxX = std::max(box.maxX, x);
        box.maxY = std::max(box.maxY, y);
    };
    for (const auto& id : editor.selectedComponents)
        if (const PlacedComponent* c = sheet.findComponent(id)) add(c->x, c->y);
    for (int32_t id : editor.selectedWires)
        if (const Wire* w = wires.find(id))
            for (const auto& p : w->points) add(p.x, p.y);
    return any;
}
} // namespace

BoxF selectionBounds(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires) {
    BoxF b;
    if (!collectSelection(editor, sheet, wires, b)) return BoxF{};
    return b;
}

PointF selectionCenter(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires) {
    if (editor.selectedComponents.empty() && editor.selectedWires.empty()) return {};
    BoxF b;
    if (!collectSelection(editor, sheet, wires, b)) return {};
    return {(b.minX + b.maxX) / 2.f, (b.minY + b.maxY) / 2.f};
}

void CanvasView::zoomToSelection(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires) {
    const BoxF b = selectionBounds(editor, sheet, wires);
    const float dx = b.maxX - b.minX, dy = b.maxY - b.minY;
    if (dx <= 0.f && dy <= 0.f) return;
    const float mX = std::max(50.f, 0.2f * dx), mY = std::max(50.f, 0.2f * dy);
    const float z = std::clamp(std::min(viewSize.y / (dy + 2 * mY), viewSize.x / (dx + 2 * mX)), 0.1f, 50.f);
    fitCentre(z, {(b.minX + b.maxX) / 2.f, (b.minY + b.maxY) / 2.f});
}
