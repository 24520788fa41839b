#include "schematic/WireList.hpp"

#include "library/KicadSymbolData.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicSheet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <numeric>
#include <set>

namespace {
constexpr int32_t kMaxId = std::numeric_limits<int32_t>::max();

// The smallest non-negative id that no wire uses (only needed once the
// counter has run to the top of its range).
int32_t smallestFreeId(const std::vector<Wire>& wires) {
    std::set<int32_t> used;
    for (const auto& w : wires)
        if (w.id >= 0) used.insert(w.id);
    int32_t candidate = 0;
    for (int32_t id : used) {
        if (id != candidate) break;
        ++candidate;
    }
    return candidate;
}
} // namespace

int32_t WireList::takeId() {
    if (nextId < 0) nextId = 1;
    if (nextId == kMaxId) return smallestFreeId(wires);
    return nextId++;
}

int32_t WireList::add(const Wire& wire) {
    Wire copy = wire;
    copy.id = takeId();
    wires.push_back(std::move(copy));
    return wires.back().id;
}

Wire* WireList::find(int32_t id) {
    for (auto& w : wires)
        if (w.id == id) return &w;
    return nullptr;
}

const Wire* WireList::find(int32_t id) const {
    for (const auto& w : wires)
        if (w.id == id) return &w;
    return nullptr;
}

void WireList::remove(int32_t id) {
    std::erase_if(wires, [id](const Wire& w) { return w.id == id; });
}

void WireList::makeIdsUnique() {
    int64_t n = 1;
    for (const auto& w : wires)
        if (w.id >= 0) n = std::max<int64_t>(n, static_cast<int64_t>(w.id) + 1);
    std::set<int32_t> used;
    std::vector<size_t> needIds;
    for (size_t i = 0; i < wires.size(); ++i) {
        Wire& w = wires[i];
        if (w.id >= 0 && used.insert(w.id).second) continue;
        needIds.push_back(i);
    }
    // Fresh ids above the old maximum, in list order. The kept ids are all
    // below n, so values from n upward are free.
    for (size_t i : needIds) {
        if (n <= kMaxId) {
            wires[i].id = static_cast<int32_t>(n);
            used.insert(wires[i].id);
            ++n;
        } else {
            // No room above the largest id: take the lowest free one.
            int32_t candidate = 0;
            while (used.count(candidate)) ++candidate;
            wires[i].id = candidate;
            used.insert(candidate);
        }
    }
    nextId = static_cast<int32_t>(std::min<int64_t>(n, kMaxId));
}

void WireList::followComponentPins(const PlacedComponent& c) {
    for (auto& w : wires) {
        for (const auto& [index, conn] : w.connections) {
            if (conn.comp_id != c.id) continue;
            if (index < 0 || index >= static_cast<int32_t>(w.points.size())) continue;
            const ComponentPin* pin = nullptr;
            for (const auto& p : c.pins)
                if (p.number == conn.pin_num) {
                    pin = &p;
                    break;
                }
            if (!pin) continue;
            PointF at = c.localToSheet({pin->x, pin->y});
            PointF off = rotateAboutOrigin({conn.off_x, conn.off_y}, c.rotation);
            w.points[index] = {at.x + off.x, at.y + off.y};
        }
    }
}

int32_t WireList::beginWire(PointF p) {
    Wire w;
    w.id = takeId();
    w.points = {p, p};
    wires.push_back(std::move(w));
    return wires.back().id;
}

int32_t WireList::beginWireAtPin(const PlacedComponent& component, const ComponentPin& pin) {
    int32_t id = beginWire(component.localToSheet({pin.x, pin.y}));
    wires.back().connections[0] = WireConnection{component.id, pin.number, 0.f, 0.f};
    return id;
}

bool WireList::findPointNear(PointF p, float radius, int32_t& wireId, int32_t& pointIndex) const {
    for (const auto& w : wires) {
        for (size_t i = 0; i < w.points.size(); ++i) {
            if (std::hypot(w.points[i].x - p.x, w.points[i].y - p.y) < radius) {
                wireId = w.id;
                pointIndex = static_cast<int32_t>(i);
                return true;
            }
        }
    }
    return false;
}

int32_t WireList::findSegmentNear(PointF p, const CanvasView& view, float pickRadiusPixels,
                                  int32_t& segmentIndex) const {
    float best = std::numeric_limits<float>::max();
    int32_t bestId = -1;
    for (const auto& w : wires) {
        if (w.points.size() < 2) continue;
        for (size_t i = 0; i + 1 < w.points.size(); ++i) {
            const PointF a = w.points[i], b = w.points[i + 1];
            const float vx = b.x - a.x, vy = b.y - a.y;
            const float len2 = vx * vx + vy * vy;
            if (len2 == 0.f) continue;
            float t = ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2;
            t = std::clamp(t, 0.f, 1.f);
            const float qx = a.x + t * vx - p.x, qy = a.y + t * vy - p.y;
            const float d2 = qx * qx + qy * qy;
            if (d2 < best) {
                best = d2;
                bestId = w.id;
                segmentIndex = static_cast<int32_t>(i);
            }
        }
    }
    if (bestId == -1) return -1;
    const float t = pickRadiusPixels / view.zoom;
    return t * t > best ? bestId : -1;
}

std::vector<Wire*> WireList::wiresAttachedTo(const std::string& componentId) {
    std::vector<Wire*> out;
    for (auto& w : wires) {
        for (const auto& [index, conn] : w.connections) {
            if (conn.comp_id == componentId) {
                out.push_back(&w);
                break;
            }
        }
    }
    return out;
}

void WireList::movePoint(int32_t wireId, int32_t pointIndex, PointF p) {
    Wire* w = find(wireId);
    if (!w) return;
    if (pointIndex < 0 || pointIndex >= static_cast<int32_t>(w->points.size())) return;
    w->connections.erase(pointIndex);
    w->points[pointIndex] = p;
}

void WireList::renameComponent(const std::string& oldId, const std::string& newId) {
    for (auto& w : wires)
        for (auto& [index, conn] : w.connections)
            if (conn.comp_id == oldId) conn.comp_id = newId;
}

PointF pinAttachmentOffset(const PlacedComponent& component, const ComponentPin& pin, PointF q) {
    PointF at = component.localToSheet({pin.x, pin.y});
    return rotateAboutOrigin({q.x - at.x, q.y - at.y}, -component.rotation);
}

namespace {
struct PinRecord {
    PointF pos;
    std::string compId;
    std::string pinNumber;
    float rotation = 0.f;
};

bool near1(PointF a, PointF b) { return std::fabs(a.x - b.x) < 1.f && std::fabs(a.y - b.y) < 1.f; }

struct UnionFind {
    std::vector<size_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), size_t{0}); }
    size_t findRoot(size_t a) {
        while (parent[a] != a) {
            parent[a] = parent[parent[a]];
            a = parent[a];
        }
        return a;
    }
    bool unite(size_t a, size_t b) {
        a = findRoot(a);
        b = findRoot(b);
        if (a == b) return false;
        parent[b] = a;
        return true;
    }
};
} // namespace

void WireList::connectByGeometry(const SchematicSheet& sheet) {
    // 1. Pin records.
    std::vector<PinRecord> records;
    for (const auto& c : sheet.components)
        for (const auto& p : c.pins) records.push_back({c.localToSheet({p.x, p.y}), c.id, p.number, c.rotation});

    // 2. Candidate points, fixed before any split.
    std::vector<PointF> candidates;
    for (const auto& r : records) candidates.push_back(r.pos);
    for (const auto& w : wires)
        for (const auto& pt : w.points) candidates.push_back(pt);

    // 3. Split wires where a candidate lies inside one of their segments.
    for (const PointF& P : candidates) {
        for (auto& w : wires) {
            if (w.points.size() < 2) continue;
            for (size_t i = 0; i + 1 < w.points.size(); ++i) {
                const PointF A = w.points[i], B = w.points[i + 1];
                const float vx = B.x - A.x, vy = B.y - A.y;
                const float len2 = vx * vx + vy * vy;
                if (len2 == 0.f) continue;
                const float t = ((P.x - A.x) * vx + (P.y - A.y) * vy) / len2;
                if (!(t > 0.01f && t < 0.99f)) continue;
                const float qx = A.x + t * vx - P.x, qy = A.y + t * vy - P.y;
                if (qx * qx + qy * qy >= 1.f) continue;
                w.points.insert(w.points.begin() + static_cast<std::ptrdiff_t>(i + 1), P);
                // Attachments stay with their points: indices after the new
                // point move up by one.
                std::map<int32_t, WireConnection> shifted;
                for (auto& [k, conn] : w.connections)
                    shifted[k > static_cast<int32_t>(i) ? k + 1 : k] = std::move(conn);
                w.connections = std::move(shifted);
                break;
            }
        }
    }

    // 4. Re-derive connections from coincidence with pins.
    for (auto& w : wires) {
        std::map<int32_t, WireConnection> old = std::move(w.connections);
        w.connections.clear();
        for (size_t k = 0; k < w.points.size(); ++k) {
            for (const auto& r : records) {
                if (!near1(w.points[k], r.pos)) continue;
                PointF off = rotateAboutOrigin({w.points[k].x - r.pos.x, w.points[k].y - r.pos.y}, -r.rotation);
                w.connections[static_cast<int32_t>(k)] = WireConnection{r.compId, r.pinNumber, off.x, off.y};
                break;
            }
        }
        for (auto& [k, conn] : old)
            if (!w.connections.count(k)) w.connections[k] = std::move(conn);
    }

    // 5. Pins joined through wires.
    UnionFind groups(records.size());
    std::map<std::pair<std::string, std::string>, size_t> firstRecord;
    for (size_t i = 0; i < records.size(); ++i) firstRecord.emplace(std::make_pair(records[i].compId, records[i].pinNumber), i);
    for (const auto& w : wires) {
        std::optional<size_t> first;
        for (const auto& [k, conn] : w.connections) {
            auto it = firstRecord.find({conn.comp_id, conn.pin_num});
            if (it == firstRecord.end()) continue;
            if (!first)
                first = it->second;
            else
                groups.unite(*first, it->second);
        }
    }

    // 6. Pins on one spot that no wire joins get a zero-length wire.
    std::vector<Wire> joining;
    for (size_t a = 0; a < records.size(); ++a) {
        for (size_t b = a + 1; b < records.size(); ++b) {
            if (!near1(records[a].pos, records[b].pos)) continue;
            if (records[a].compId == records[b].compId && records[a].pinNumber == records[b].pinNumber) continue;
            if (!groups.unite(a, b)) continue;
            Wire j;
            j.id = takeId();
            j.points = {records[a].pos, records[a].pos};
            j.connections[0] = WireConnection{records[a].compId, records[a].pinNumber, 0.f, 0.f};
            PointF off = rotateAboutOrigin({records[a].pos.x - records[b].pos.x, records[a].pos.y - records[b].pos.y},
                                           -records[b].rotation);
            j.connections[1] = WireConnection{records[b].compId, records[b].pinNumber, off.x, off.y};
            joining.push_back(std::move(j));
        }
    }
    // 7.
    for (auto& j : joining) wires.push_back(std::move(j));
}

namespace {
template <class NamedPoints>
bool sharePosition(const NamedPoints& pts) {
    std::map<std::pair<long, long>, std::set<std::string>> byPos;
    for (const auto& [x, y, name] : pts) {
        auto key = std::make_pair(std::lround(static_cast<double>(x) * 100.0), std::lround(static_cast<double>(y) * 100.0));
        byPos[key].insert(name);
    }
    if (byPos.size() < 2) return false;
    for (const auto& [pos, names] : byPos)
        if (names.size() >= 2) return true;
    return false;
}
} // namespace

bool pinsShareAPosition(const std::vector<ComponentPin>& pins) {
    std::vector<std::tuple<float, float, std::string>> pts;
    for (const auto& p : pins) pts.emplace_back(p.x, p.y, p.name);
    return sharePosition(pts);
}

bool libPinsShareAPosition(const KicadData::SymbolData& symbol) {
    std::vector<std::tuple<float, float, std::string>> pts;
    for (const auto& p : symbol.pins) pts.emplace_back(p.x, p.y, p.name);
    return sharePosition(pts);
}
