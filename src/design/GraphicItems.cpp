#include "design/GraphicItems.hpp"
#include "design/BoardLayerId.hpp"

#include <limits>
#include <utility>

int32_t mirrorLayerId(int32_t layer) {
    switch (layer) {
    case LayerFCu: return LayerBCu;
    case LayerBCu: return LayerFCu;
    case LayerFPaste: return LayerBPaste;
    case LayerBPaste: return LayerFPaste;
    case LayerFSilkS: return LayerBSilkS;
    case LayerBSilkS: return LayerFSilkS;
    case LayerFMask: return LayerBMask;
    case LayerBMask: return LayerFMask;
    case LayerFFab: return LayerBFab;
    case LayerBFab: return LayerFFab;
    case LayerFCrtYd: return LayerBCrtYd;
    case LayerBCrtYd: return LayerFCrtYd;
    default: return layer;
    }
}

GraphicItems::GraphicItems(GraphicItems&& o) noexcept { *this = std::move(o); }

GraphicItems& GraphicItems::operator=(GraphicItems&& o) noexcept {
    if (this == &o) return *this;
    clear();
    lines = std::exchange(o.lines, {});
    rects = std::exchange(o.rects, {});
    circles = std::exchange(o.circles, {});
    texts = std::exchange(o.texts, {});
    arcs = std::exchange(o.arcs, {});
    polygons = std::exchange(o.polygons, {});
    junctions = std::exchange(o.junctions, {});
    harnesses = std::exchange(o.harnesses, {});
    dimensions = std::exchange(o.dimensions, {});
    images = std::exchange(o.images, {});
    bus_aliases = std::exchange(o.bus_aliases, {});
    nextId = o.nextId;
    return *this;
}

int32_t GraphicItems::assignId(int32_t id) {
    if (id <= 0) {
        if (nextId < 1) nextId = 1;
        if (nextId < std::numeric_limits<int32_t>::max()) return nextId++;
        // At the top of the range the counter stays, and the record takes
        // the smallest positive id that no record of any kind holds.
        id = 1;
        while (find(id)) ++id;
        return id;
    }
    if (id >= nextId) nextId = id < std::numeric_limits<int32_t>::max() ? id + 1 : id;
    return id;
}

namespace {
template <class Map, class T>
int32_t store(Map& map, T&& item, int32_t id) {
    item.id = id;
    map[id] = std::forward<T>(item);
    return id;
}
} // namespace

int32_t GraphicItems::addLine(Line item) { return store(lines, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addRectangle(Rectangle item) { return store(rects, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addCircle(Circle item) { return store(circles, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addText(Text item) { return store(texts, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addArc(Arc item) { return store(arcs, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addPolygon(Polygon item) { return store(polygons, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addJunction(Junction item) { return store(junctions, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addHarness(Harness item) { return store(harnesses, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addDimension(Dimension item) { return store(dimensions, std::move(item), assignId(item.id)); }
int32_t GraphicItems::addImage(Image item) { return store(images, std::move(item), assignId(item.id)); }

GraphicItems::ItemRef GraphicItems::find(int32_t id) {
    ItemRef r;
    auto look = [&](auto& map, Kind kind) {
        if (r) return;
        auto it = map.find(id);
        if (it == map.end()) return;
        r.kind = kind;
        r.item = &it->second;
    };
    look(lines, KindLine);
    look(rects, KindRectangle);
    look(circles, KindCircle);
    look(texts, KindText);
    look(arcs, KindArc);
    look(polygons, KindPolygon);
    look(junctions, KindJunction);
    look(harnesses, KindHarness);
    look(dimensions, KindDimension);
    look(images, KindImage);
    return r;
}

void GraphicItems::remove(int32_t id) {
    lines.erase(id);
    rects.erase(id);
    circles.erase(id);
    texts.erase(id);
    arcs.erase(id);
    polygons.erase(id);
    junctions.erase(id);
    harnesses.erase(id);
    dimensions.erase(id);
    images.erase(id);
}

void GraphicItems::makeIdsUnique() {
    int64_t next = 1;
    std::set<int32_t> used;
    auto renumber = [&](auto& map) {
        std::vector<int32_t> clashes;
        for (const auto& [id, rec] : map) {
            if (used.insert(id).second) {
                if (id >= next) next = static_cast<int64_t>(id) + 1;
            } else {
                clashes.push_back(id);
            }
        }
        for (int32_t old : clashes) {
            auto node = map.extract(old);
            int32_t fresh;
            if (next <= std::numeric_limits<int32_t>::max()) {
                fresh = static_cast<int32_t>(next++);
            } else {
                // No room above the largest id: the lowest free positive id.
                fresh = 1;
                while (used.count(fresh)) ++fresh;
            }
            // A fresh id may already be held by a later record of this
            // kind; skip over such ids.
            while (map.count(fresh) || used.count(fresh)) {
                if (next <= std::numeric_limits<int32_t>::max()) fresh = static_cast<int32_t>(next++);
                else ++fresh;
            }
            used.insert(fresh);
            node.key() = fresh;
            node.mapped().id = fresh;
            map.insert(std::move(node));
        }
    };
    renumber(lines);
    renumber(rects);
    renumber(circles);
    renumber(texts);
    renumber(arcs);
    renumber(polygons);
    renumber(junctions);
    renumber(harnesses);
    renumber(dimensions);
    renumber(images);
    nextId = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
}

void GraphicItems::flipToOtherSide(const std::set<int32_t>& ids) {
    for (int32_t id : ids) {
        ItemRef r = find(id);
        if (!r) continue;
        if (auto* l = r.as<Line>()) {
            l->layer = mirrorLayerId(l->layer);
            l->y1 = -l->y1;
            l->y2 = -l->y2;
        } else if (auto* d = r.as<Dimension>()) {
            d->layer = mirrorLayerId(d->layer);
            d->y1 = -d->y1;
            d->y2 = -d->y2;
        } else if (auto* rc = r.as<Rectangle>()) {
            rc->layer = mirrorLayerId(rc->layer);
            rc->y1 = -rc->y1;
            rc->y2 = -rc->y2;
            if (rc->y1 > rc->y2) std::swap(rc->y1, rc->y2);
        } else if (auto* c = r.as<Circle>()) {
            c->layer = mirrorLayerId(c->layer);
            c->y = -c->y;
        } else if (auto* t = r.as<Text>()) {
            t->layer = mirrorLayerId(t->layer);
            t->y = -t->y;
        } else if (auto* im = r.as<Image>()) {
            im->layer = mirrorLayerId(im->layer);
            im->y = -im->y;
        } else if (auto* a = r.as<Arc>()) {
            a->layer = mirrorLayerId(a->layer);
            a->y1 = -a->y1;
            a->y2 = -a->y2;
            a->y3 = -a->y3;
        } else if (auto* p = r.as<Polygon>()) {
            p->layer = mirrorLayerId(p->layer);
            for (auto& pt : p->points) pt.y = -pt.y;
        }
        // Junctions and harnesses stay as they are.
    }
}

void GraphicItems::clear() {
    lines.clear();
    rects.clear();
    circles.clear();
    texts.clear();
    arcs.clear();
    polygons.clear();
    junctions.clear();
    harnesses.clear();
    dimensions.clear();
    images.clear();
    bus_aliases.clear();
    nextId = 1;
}
