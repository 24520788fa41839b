#include "commands/canvas/ShapeHandles.hpp"

#include "documents/CommandHistory.hpp"
#include "pcb/BoardGraphicPick.hpp"
#include "schematic/CanvasView.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kMinImageSide = 5.f;
constexpr float kMinTextSize = 4.f;
constexpr float kImageSizeChange = 0.1f;

float squaredDistance(PointF a, PointF b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The corner (in the image's own frame, before turning) of an image handle.
PointF imageLocalCorner(int32_t handle, float w, float h) {
    switch (handle) {
        case 9: return {-w / 2.f, -h / 2.f};
        case 10: return {w / 2.f, -h / 2.f};
        case 11: return {w / 2.f, h / 2.f};
        default: return {-w / 2.f, h / 2.f};
    }
}

PointF imageCorner(const GraphicItems::Image& im, int32_t handle) {
    const PointF local = imageLocalCorner(handle, im.w, im.h);
    const float t = im.angle * kPi / 180.f;
    const float c = std::cos(t), s = std::sin(t);
    return {im.x + local.x * c - local.y * s, im.y + local.y * c + local.x * s};
}

// The numbered handle points of an item, in ascending number.
std::vector<std::pair<int32_t, PointF>> handlePoints(const GraphicItems::ItemRef& item, const MeasureTextAt& measure) {
    std::vector<std::pair<int32_t, PointF>> out;
    if (auto* l = item.as<GraphicItems::Line>()) {
        out = {{0, {l->x1, l->y1}}, {1, {l->x2, l->y2}}};
    } else if (auto* r = item.as<GraphicItems::Rectangle>()) {
        const float x0 = std::min(r->x1, r->x2), x1 = std::max(r->x1, r->x2);
        const float y0 = std::min(r->y1, r->y2), y1 = std::max(r->y1, r->y2);
        out = {{0, {x0, y0}}, {1, {x1, y0}}, {2, {x1, y1}}, {3, {x0, y1}}};
    } else if (auto* c = item.as<GraphicItems::Circle>()) {
        out = {{kHandleCircleRadius, {c->x + c->r, c->y}}};
    } else if (auto* t = item.as<GraphicItems::Text>()) {
        const PointF base = measure ? measure(t->content, kInterfaceFontBaseSize) : PointF{};
        const float k = t->size / kInterfaceFontBaseSize;
        out = {{kHandleTextSize, {t->x + base.x * k, t->y + base.y * k}}};
    } else if (auto* a = item.as<GraphicItems::Arc>()) {
        out = {{kHandleArcStart, {a->x1, a->y1}}, {kHandleArcStart + 1, {a->x2, a->y2}},
               {kHandleArcStart + 2, {a->x3, a->y3}}};
    } else if (auto* p = item.as<GraphicItems::Polygon>()) {
        for (size_t i = 0; i < p->points.size(); ++i)
            out.emplace_back(kHandleVertexBase + static_cast<int32_t>(i), p->points[i]);
    } else if (auto* h = item.as<GraphicItems::Harness>()) {
        for (size_t i = 0; i < h->points.size(); ++i)
            out.emplace_back(kHandleVertexBase + static_cast<int32_t>(i), h->points[i]);
    } else if (auto* d = item.as<GraphicItems::Dimension>()) {
        out = {{kHandleDimensionFirst, {d->x1, d->y1}}, {kHandleDimensionSecond, {d->x2, d->y2}}};
    } else if (auto* im = item.as<GraphicItems::Image>()) {
        for (int32_t hnd = kHandleImageFirst; hnd <= kHandleImageLast; ++hnd) out.emplace_back(hnd, imageCorner(*im, hnd));
    }
    return out;
}

int32_t itemLayer(const GraphicItems::ItemRef& item) {
    return std::visit(
        [](auto p) -> int32_t {
            if constexpr (std::is_pointer_v<decltype(p)>) return p->layer;
            else return 0;
        },
        item.item);
}

// The shape a handle drag can change, as numbers, to tell whether a drag
// changed anything.
std::vector<float> shapeNumbers(const DrawingItemCopy& copy) {
    std::vector<float> n;
    std::visit(
        [&n](const auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, GraphicItems::Line> || std::is_same_v<T, GraphicItems::Rectangle>) {
                n = {i.x1, i.y1, i.x2, i.y2};
            } else if constexpr (std::is_same_v<T, GraphicItems::Circle>) {
                n = {i.x, i.y, i.r};
            } else if constexpr (std::is_same_v<T, GraphicItems::Text>) {
                n = {i.x, i.y, i.size};
            } else if constexpr (std::is_same_v<T, GraphicItems::Arc>) {
                n = {i.x1, i.y1, i.x2, i.y2, i.x3, i.y3};
            } else if constexpr (std::is_same_v<T, GraphicItems::Polygon> || std::is_same_v<T, GraphicItems::Harness>) {
                for (PointF p : i.points) n.push_back(p.x), n.push_back(p.y);
            } else if constexpr (std::is_same_v<T, GraphicItems::Junction>) {
                n = {i.x, i.y};
            } else if constexpr (std::is_same_v<T, GraphicItems::Dimension>) {
                n = {i.x1, i.y1, i.x2, i.y2, i.offset};
            } else if constexpr (std::is_same_v<T, GraphicItems::Image>) {
                n = {i.x, i.y, i.w, i.h, i.angle};
            }
        },
        copy.item);
    return n;
}

DrawingItemCopy pressCopy(const CanvasEditor& editor) { return DrawingItemCopy{editor.shapeItemCopy.item}; }

} // namespace

PointF unitNormal(PointF a, PointF b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.001f) return {0.f, 1.f};
    return {-dy / len, dx / len};
}

std::optional<int32_t> graphicHandleAt(const GraphicItems::ItemRef& item, PointF pointer, float tolerance,
                                       const PickLayerTable* layers, const MeasureTextAt& measure) {
    if (!item || !layerAllowsPick(layers, itemLayer(item))) return std::nullopt;
    const float reach = tolerance * tolerance;
    for (const auto& [handle, at] : handlePoints(item, measure))
        if (squaredDistance(at, pointer) < reach) return handle;
    if (auto* d = item.as<GraphicItems::Dimension>()) {
        const PointF a{d->x1, d->y1}, b{d->x2, d->y2};
        const PointF n = unitNormal(a, b);
        if (distancePointToSegment(pointer, a + n * d->offset, b + n * d->offset) < 3.f * tolerance)
            return kHandleDimensionLine;
    }
    return std::nullopt;
}

int32_t pickGraphicHandle(const CanvasEditor& editor, PointF pointer, GraphicItems& items, const CanvasView& view,
                          int32_t& itemId, const MeasureTextAt& measure, const GraphicPickBoard* board) {
    if (board && !board->drawingItemsShown) return -1;
    const float tolerance = view.zoom > 0.f ? kHandlePickPx / view.zoom : kHandlePickPx;
    const PickLayerTable* layers = board && board->layers ? &board->layers : nullptr;
    for (int32_t id : editor.selectedGraphics) {
        if (auto handle = graphicHandleAt(items.find(id), pointer, tolerance, layers, measure)) {
            itemId = id;
            return *handle;
        }
    }
    return -1;
}

int32_t pickGraphicHandle(const CanvasEditor& editor, PointF pointer, GraphicItems& items, const CanvasView& view,
                          int32_t& itemId, const MeasureTextAt& measure, const PcbDocument* document) {
    if (!document) return pickGraphicHandle(editor, pointer, items, view, itemId, measure,
                                            static_cast<const GraphicPickBoard*>(nullptr));
    const GraphicPickBoard board = graphicPickBoard(*document);
    return pickGraphicHandle(editor, pointer, items, view, itemId, measure, &board);
}

void applyShapeHandle(const CanvasEditor& editor, PointF pointer, const GraphicItems::ItemRef& live) {
    const int32_t h = editor.shapeHandle;
    const auto& copy = editor.shapeItemCopy.item;
    if (auto* l = live.as<GraphicItems::Line>()) {
        if (h == 0) l->x1 = pointer.x, l->y1 = pointer.y;
        else if (h == 1) l->x2 = pointer.x, l->y2 = pointer.y;
    } else if (auto* r = live.as<GraphicItems::Rectangle>()) {
        const auto* c = std::get_if<GraphicItems::Rectangle>(&copy);
        if (!c || h < 0 || h > 3) return;
        const float x0 = std::min(c->x1, c->x2), x1 = std::max(c->x1, c->x2);
        const float y0 = std::min(c->y1, c->y2), y1 = std::max(c->y1, c->y2);
        const std::array<PointF, 4> opposite = {PointF{x1, y1}, PointF{x0, y1}, PointF{x0, y0}, PointF{x1, y0}};
        const PointF fixed = opposite[static_cast<size_t>(h)];
        r->x1 = fixed.x, r->y1 = fixed.y, r->x2 = pointer.x, r->y2 = pointer.y;
    } else if (auto* ci = live.as<GraphicItems::Circle>()) {
        if (h == kHandleCircleRadius) ci->r = std::sqrt(squaredDistance({ci->x, ci->y}, pointer));
    } else if (auto* t = live.as<GraphicItems::Text>()) {
        const auto* c = std::get_if<GraphicItems::Text>(&copy);
        if (!c || h != kHandleTextSize) return;
        const float grow = ((pointer.x - editor.dragStart.x) + (pointer.y - editor.dragStart.y)) / 2.f;
        t->size = std::max(kMinTextSize, c->size + grow);
    } else if (auto* a = live.as<GraphicItems::Arc>()) {
        if (h == kHandleArcStart) a->x1 = pointer.x, a->y1 = pointer.y;
        else if (h == kHandleArcStart + 1) a->x2 = pointer.x, a->y2 = pointer.y;
        else if (h == kHandleArcStart + 2) a->x3 = pointer.x, a->y3 = pointer.y;
    } else if (auto* p = live.as<GraphicItems::Polygon>()) {
        const int32_t i = h - kHandleVertexBase;
        if (i >= 0 && static_cast<size_t>(i) < p->points.size()) p->points[static_cast<size_t>(i)] = pointer;
    } else if (auto* hr = live.as<GraphicItems::Harness>()) {
        const int32_t i = h - kHandleVertexBase;
        if (i >= 0 && static_cast<size_t>(i) < hr->points.size()) hr->points[static_cast<size_t>(i)] = pointer;
    } else if (auto* d = live.as<GraphicItems::Dimension>()) {
        if (h == kHandleDimensionFirst) {
            d->x1 = pointer.x, d->y1 = pointer.y;
        } else if (h == kHandleDimensionSecond) {
            d->x2 = pointer.x, d->y2 = pointer.y;
        } else if (h == kHandleDimensionLine) {
            const PointF a{d->x1, d->y1}, b{d->x2, d->y2};
            const float dx = b.x - a.x, dy = b.y - a.y;
            if (std::sqrt(dx * dx + dy * dy) > 0.001f) {
                const PointF n = unitNormal(a, b);
                d->offset = (pointer.x - a.x) * n.x + (pointer.y - a.y) * n.y;
            }
        }
    } else if (auto* im = live.as<GraphicItems::Image>()) {
        resizeImageByCorner(editor, pointer, *im);
    }
}

void resizeImageByCorner(const CanvasEditor& editor, PointF pointer, GraphicItems::Image& live) {
    const int32_t h = editor.shapeHandle;
    const auto* c = std::get_if<GraphicItems::Image>(&editor.shapeItemCopy.item);
    if (!c || h < kHandleImageFirst || h > kHandleImageLast) return;
    const float t = c->angle * kPi / 180.f;
    const float cs = std::cos(t), sn = std::sin(t);
    const float dx = pointer.x - c->x, dy = pointer.y - c->y;
    const float lx = dx * cs + dy * sn, ly = dy * cs - dx * sn;
    // The corner across from the dragged one.
    const int32_t across = kHandleImageFirst + (h - kHandleImageFirst + 2) % 4;
    const PointF fixed = imageLocalCorner(across, c->w, c->h);
    const bool leftSide = h == 9 || h == 12;
    const bool topSide = h == 9 || h == 10;
    live.w = std::max(kMinImageSide, leftSide ? fixed.x - lx : lx - fixed.x);
    live.h = std::max(kMinImageSide, topSide ? fixed.y - ly : ly - fixed.y);
    const PointF fixedWorld{c->x + fixed.x * cs - fixed.y * sn, c->y + fixed.y * cs + fixed.x * sn};
    live.x = (fixedWorld.x + pointer.x) / 2.f;
    live.y = (fixedWorld.y + pointer.y) / 2.f;
}

void commitImageResize(const CanvasEditor& editor, GraphicItems& items, CommandHistory& history,
                       const GraphicItems::Image& live) {
    const auto* c = std::get_if<GraphicItems::Image>(&editor.shapeItemCopy.item);
    if (!c) return;
    if (!(std::fabs(c->w - live.w) > kImageSizeChange || std::fabs(c->h - live.h) > kImageSizeChange)) return;
    const int32_t id = live.id;
    history.execute(std::make_shared<ScaleGraphicsCommand>(items, std::map<int32_t, DrawingItemCopy>{{id, pressCopy(editor)}},
                                                           std::map<int32_t, DrawingItemCopy>{{id, DrawingItemCopy{live}}}));
}

bool commitShapeReshape(const CanvasEditor& editor, GraphicItems& items, CommandHistory& history) {
    const GraphicItems::ItemRef live = items.find(editor.shapeItemId);
    if (!live || live.kind != editor.shapeItemCopy.kind) return false;
    auto after = DrawingItemCopy::fromLookup(live);
    const DrawingItemCopy before = pressCopy(editor);
    if (!after || shapeNumbers(*after) == shapeNumbers(before)) return false;
    const int32_t id = editor.shapeItemId;
    history.execute(std::make_shared<ScaleGraphicsCommand>(items, std::map<int32_t, DrawingItemCopy>{{id, before}},
                                                           std::map<int32_t, DrawingItemCopy>{{id, *after}}));
    return true;
}

void dragShapeHandle(CanvasEditor& editor, GraphicItems& items, CommandHistory& history,
                     const CanvasPointerInput& input) {
    const GraphicItems::ItemRef live = items.find(editor.shapeItemId);
    const bool sameKind = live && live.kind == editor.shapeItemCopy.kind;
    if (input.leftDown && sameKind) applyShapeHandle(editor, input.world, live);
    if (input.leftDown && !input.leftReleased) return;
    if (sameKind) {
        auto* image = live.as<GraphicItems::Image>();
        if (image) {
            if (editor.shapeHandle >= kHandleImageFirst && editor.shapeHandle <= kHandleImageLast)
                commitImageResize(editor, items, history, *image);
        } else {
            commitShapeReshape(editor, items, history);
        }
    }
    editor.editMode = CanvasEditor::ModeIdle;
    editor.shapeHandle = -1;
    editor.shapeItemId = -1;
}
