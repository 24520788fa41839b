#include "commands/DrawingItemCommands.hpp"

#include <limits>
#include <type_traits>
#include <utility>

namespace {

template <class T>
std::map<int32_t, T>& mapOf(GraphicItems& s);
template <> std::map<int32_t, GraphicItems::Line>& mapOf(GraphicItems& s) { return s.lines; }
template <> std::map<int32_t, GraphicItems::Rectangle>& mapOf(GraphicItems& s) { return s.rects; }
template <> std::map<int32_t, GraphicItems::Circle>& mapOf(GraphicItems& s) { return s.circles; }
template <> std::map<int32_t, GraphicItems::Text>& mapOf(GraphicItems& s) { return s.texts; }
template <> std::map<int32_t, GraphicItems::Arc>& mapOf(GraphicItems& s) { return s.arcs; }
template <> std::map<int32_t, GraphicItems::Polygon>& mapOf(GraphicItems& s) { return s.polygons; }
template <> std::map<int32_t, GraphicItems::Junction>& mapOf(GraphicItems& s) { return s.junctions; }
template <> std::map<int32_t, GraphicItems::Harness>& mapOf(GraphicItems& s) { return s.harnesses; }
template <> std::map<int32_t, GraphicItems::Dimension>& mapOf(GraphicItems& s) { return s.dimensions; }
template <> std::map<int32_t, GraphicItems::Image>& mapOf(GraphicItems& s) { return s.images; }

int32_t addOfKind(GraphicItems& s, const GraphicItems::Line& i) { return s.addLine(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Rectangle& i) { return s.addRectangle(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Circle& i) { return s.addCircle(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Text& i) { return s.addText(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Arc& i) { return s.addArc(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Polygon& i) { return s.addPolygon(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Junction& i) { return s.addJunction(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Harness& i) { return s.addHarness(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Dimension& i) { return s.addDimension(i); }
int32_t addOfKind(GraphicItems& s, const GraphicItems::Image& i) { return s.addImage(i); }

} // namespace

int32_t DrawingItemCopy::id() const {
    return std::visit([](const auto& i) { return i.id; }, item);
}

void DrawingItemCopy::setId(int32_t id) {
    std::visit([id](auto& i) { i.id = id; }, item);
}

std::optional<DrawingItemCopy> DrawingItemCopy::fromLookup(const GraphicItems::ItemRef& found) {
    if (!found) return std::nullopt;
    DrawingItemCopy copy;
    std::visit(
        [&](auto p) {
            if constexpr (std::is_pointer_v<decltype(p)>) copy.item = *p;
        },
        found.item);
    return copy;
}

std::optional<DrawingItemCopy> DrawingItemCopy::find(GraphicItems& store, int32_t id) {
    return fromLookup(store.find(id));
}

void DrawingItemCopy::storeInto(GraphicItems& store, int32_t id) const {
    std::visit(
        [&](const auto& i) {
            using T = std::decay_t<decltype(i)>;
            T copy = i;
            copy.id = id;
            mapOf<T>(store)[id] = std::move(copy);
        },
        item);
    if (id >= store.nextId) store.nextId = id < std::numeric_limits<int32_t>::max() ? id + 1 : id;
}

int32_t DrawingItemCopy::addTo(GraphicItems& store) const {
    return std::visit([&](const auto& i) { return addOfKind(store, i); }, item);
}

// ---- AddGraphicsCommand ----

AddGraphicsCommand::AddGraphicsCommand(GraphicItems& store, DrawingItemCopy item)
    : store_(store), item_(std::move(item)) {}

void AddGraphicsCommand::execute() {
    const int32_t id = item_.addTo(store_);
    addedId_ = id;
    item_.setId(id);
}

void AddGraphicsCommand::undo() {
    if (addedId_ == -1) return;
    store_.remove(addedId_);
    addedId_ = -1;
}

// ---- DeleteGraphicsCommand ----

DeleteGraphicsCommand::DeleteGraphicsCommand(GraphicItems& store, std::set<int32_t> ids)
    : store_(store), ids_(std::move(ids)) {
    for (int32_t id : ids_)
        if (auto copy = DrawingItemCopy::find(store_, id)) removed_.push_back(std::move(*copy));
}

void DeleteGraphicsCommand::execute() {
    for (int32_t id : ids_) store_.remove(id);
}

void DeleteGraphicsCommand::undo() {
    for (const auto& copy : removed_) copy.addTo(store_);
}

// ---- geometry ----

bool GraphicsGeometry::empty() const {
    return lines.empty() && rectangles.empty() && circles.empty() && texts.empty() && arcs.empty() &&
           polygons.empty() && junctions.empty() && harnesses.empty() && images.empty();
}

GraphicsGeometry GraphicsGeometry::capture(GraphicItems& store, const std::set<int32_t>& ids) {
    GraphicsGeometry g;
    for (int32_t id : ids) {
        GraphicItems::ItemRef r = store.find(id);
        if (auto* l = r.as<GraphicItems::Line>()) g.lines[id] = {PointF{l->x1, l->y1}, PointF{l->x2, l->y2}};
        else if (auto* rc = r.as<GraphicItems::Rectangle>())
            g.rectangles[id] = {PointF{rc->x1, rc->y1}, PointF{rc->x2, rc->y2}};
        else if (auto* c = r.as<GraphicItems::Circle>()) g.circles[id] = {c->x, c->y};
        else if (auto* t = r.as<GraphicItems::Text>()) g.texts[id] = {t->x, t->y};
        else if (auto* a = r.as<GraphicItems::Arc>())
            g.arcs[id] = {PointF{a->x1, a->y1}, PointF{a->x2, a->y2}, PointF{a->x3, a->y3}};
        else if (auto* p = r.as<GraphicItems::Polygon>()) g.polygons[id] = p->points;
        else if (auto* j = r.as<GraphicItems::Junction>()) g.junctions[id] = {j->x, j->y};
        else if (auto* h = r.as<GraphicItems::Harness>()) g.harnesses[id] = h->points;
        else if (auto* im = r.as<GraphicItems::Image>()) g.images[id] = {im->x, im->y};
    }
    return g;
}

// ---- MoveGraphicsCommand ----

MoveGraphicsCommand::MoveGraphicsCommand(GraphicItems& store, GraphicsGeometry before, GraphicsGeometry after)
    : store_(store), before_(std::move(before)), after_(std::move(after)) {}

void MoveGraphicsCommand::execute() { apply(after_); }
void MoveGraphicsCommand::undo() { apply(before_); }

void MoveGraphicsCommand::apply(const GraphicsGeometry& s) {
    // An id that now names an item of another kind is skipped.
    for (const auto& [id, pts] : s.lines)
        if (auto* l = store_.find(id).as<GraphicItems::Line>()) {
            l->x1 = pts[0].x, l->y1 = pts[0].y, l->x2 = pts[1].x, l->y2 = pts[1].y;
        }
    for (const auto& [id, pts] : s.rectangles)
        if (auto* r = store_.find(id).as<GraphicItems::Rectangle>()) {
            r->x1 = pts[0].x, r->y1 = pts[0].y, r->x2 = pts[1].x, r->y2 = pts[1].y;
        }
    for (const auto& [id, p] : s.circles)
        if (auto* c = store_.find(id).as<GraphicItems::Circle>()) c->x = p.x, c->y = p.y;
    for (const auto& [id, p] : s.texts)
        if (auto* t = store_.find(id).as<GraphicItems::Text>()) t->x = p.x, t->y = p.y;
    for (const auto& [id, pts] : s.arcs)
        if (auto* a = store_.find(id).as<GraphicItems::Arc>()) {
            a->x1 = pts[0].x, a->y1 = pts[0].y, a->x2 = pts[1].x, a->y2 = pts[1].y;
            a->x3 = pts[2].x, a->y3 = pts[2].y;
        }
    for (const auto& [id, pts] : s.polygons)
        if (auto* p = store_.find(id).as<GraphicItems::Polygon>()) p->points = pts;
    for (const auto& [id, p] : s.junctions)
        if (auto* j = store_.find(id).as<GraphicItems::Junction>()) j->x = p.x, j->y = p.y;
    for (const auto& [id, pts] : s.harnesses)
        if (auto* h = store_.find(id).as<GraphicItems::Harness>()) h->points = pts;
    for (const auto& [id, p] : s.images)
        if (auto* im = store_.find(id).as<GraphicItems::Image>()) im->x = p.x, im->y = p.y;
}

// ---- ScaleGraphicsCommand ----

ScaleGraphicsCommand::ScaleGraphicsCommand(GraphicItems& store, std::map<int32_t, DrawingItemCopy> before,
                                           std::map<int32_t, DrawingItemCopy> after)
    : store_(store), before_(std::move(before)), after_(std::move(after)) {}

void ScaleGraphicsCommand::execute() { apply(after_); }
void ScaleGraphicsCommand::undo() { apply(before_); }

void ScaleGraphicsCommand::apply(const std::map<int32_t, DrawingItemCopy>& state) {
    for (const auto& [id, copy] : state) copy.storeInto(store_, id);
}

// ---- RotateGraphicsCommand ----

RotateGraphicsCommand::RotateGraphicsCommand(GraphicItems& store, std::map<int32_t, float> before,
                                             std::map<int32_t, float> after)
    : store_(store), before_(std::move(before)), after_(std::move(after)) {}

void RotateGraphicsCommand::execute() { apply(after_); }
void RotateGraphicsCommand::undo() { apply(before_); }

void RotateGraphicsCommand::apply(const std::map<int32_t, float>& state) {
    for (const auto& [id, angle] : state) {
        GraphicItems::ItemRef r = store_.find(id);
        if (auto* t = r.as<GraphicItems::Text>()) t->angle = angle;
        else if (auto* im = r.as<GraphicItems::Image>()) im->angle = angle;
    }
}
