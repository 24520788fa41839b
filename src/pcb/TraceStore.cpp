#include "pcb/TraceStore.hpp"
#include "design/BoardLayerId.hpp"

#include "pcb/PlacedFootprint.hpp"
#include "pcb/TrackGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

constexpr int32_t kTopId = std::numeric_limits<int32_t>::max();

// The counter after an item of `id` was put in: above the id, but never past
// the top of the range.
int32_t counterAbove(int32_t counter, int32_t id) {
    if (id < counter) return counter;
    return id < kTopId ? id + 1 : kTopId;
}

// A fresh id for a map of items: the counter while it has room, else (once
// an id at the top of the range has been put in) the smallest positive id
// the map does not hold.
template <class Map>
int32_t takeFreshId(int32_t& counter, const Map& items) {
    if (counter < 1) counter = 1;
    if (counter < kTopId) return counter++;
    int32_t candidate = 1;
    for (const auto& entry : items) {
        if (entry.first < candidate) continue;
        if (entry.first != candidate) break;
        ++candidate;
    }
    return candidate;
}

float dist2(Vec2f a, Vec2f b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Distance from p to the infinite line through a and b.
float lineDistance(Vec2f p, Vec2f a, Vec2f b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return std::sqrt(dist2(p, a));
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / len;
}

bool hasCurvedSegment(const Trace& t) {
    for (float b : t.bulges)
        if (std::fabs(b) > 1e-4f) return true;
    return false;
}

} // namespace

void Trace::updateBounds() {
    if (points.empty()) {
        minX = minY = 1e30f;
        maxX = maxY = -1e30f;
        return;
    }
    minX = maxX = points[0].x;
    minY = maxY = points[0].y;
    for (Vec2f p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    float grow = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        grow = std::max(grow, bulgeSagitta(points[i], points[i + 1], bulge(i)));
    minX -= grow;
    minY -= grow;
    maxX += grow;
    maxY += grow;
}

TraceStore::TraceStore(const TraceStore& other) {
    std::shared_lock<std::shared_mutex> lock(other.mutex_);
    traces = other.traces;
    vias = other.vias;
    holes = other.holes;
    nextTrackId = other.nextTrackId;
    nextViaId = other.nextViaId;
    nextHoleId = other.nextHoleId;
    routeFeedback = other.routeFeedback;
    designSettings = other.designSettings;
}

void TraceStore::clear() {
    traces.clear();
    vias.clear();
    holes.clear();
    tuningPatterns.clear();
    nextTrackId = nextViaId = nextHoleId = 1;
    routeFeedback = RouteFeedback{};
}

Trace* TraceStore::findTrace(int32_t id) {
    auto it = traces.find(id);
    return it == traces.end() ? nullptr : &it->second;
}

const Trace* TraceStore::findTrace(int32_t id) const {
    auto it = traces.find(id);
    return it == traces.end() ? nullptr : &it->second;
}

Trace& TraceStore::appendPoint(int32_t trackId, Vec2f point, const std::string& net, float width, int32_t layer) {
    if (Trace* t = findTrace(trackId)) {
        if (!t->points.empty() && t->points.back().x == point.x && t->points.back().y == point.y) return *t;
        t->points.push_back(point);
        t->markStale();
        return *t;
    }
    Trace t;
    t.id = takeTrackId();
    t.net = net;
    t.width = width;
    t.layer = layer;
    t.net_class = "Default";
    t.points.push_back(point);
    auto [it, inserted] = traces.emplace(t.id, std::move(t));
    (void)inserted;
    return it->second;
}

int32_t TraceStore::takeTrackId() { return takeFreshId(nextTrackId, traces); }
int32_t TraceStore::takeViaId() { return takeFreshId(nextViaId, vias); }
int32_t TraceStore::takeHoleId() { return takeFreshId(nextHoleId, holes); }

void TraceStore::putTrace(const Trace& t) {
    traces[t.id] = t;
    nextTrackId = counterAbove(nextTrackId, t.id);
}

void TraceStore::deleteSegment(int32_t trackId, int32_t s) {
    Trace* t = findTrace(trackId);
    if (!t || s < 0) return;
    int32_t n = static_cast<int32_t>(t->points.size());
    if (s >= n - 1) return;
    if (n <= 2) {
        traces.erase(trackId);
        return;
    }
    if (s == 0) {
        t->points.erase(t->points.begin());
        if (!t->bulges.empty()) t->bulges.erase(t->bulges.begin());
    } else if (s == n - 2) {
        t->points.pop_back();
        if (t->bulges.size() > static_cast<size_t>(n - 2)) t->bulges.resize(n - 2);
    } else {
        Trace tail;
        tail.id = takeTrackId();
        tail.net = t->net;
        tail.width = t->width;
        tail.layer = t->layer;
        tail.net_class = t->net_class;
        tail.points.assign(t->points.begin() + s + 1, t->points.end());
        for (size_t i = s + 1; i < t->bulges.size(); ++i) tail.bulges.push_back(t->bulges[i]);
        t->points.resize(s + 1);
        if (t->bulges.size() > static_cast<size_t>(s)) t->bulges.resize(s);
        tail.markStale();
        int32_t tailId = tail.id;
        t->markStale();
        traces.emplace(tailId, std::move(tail));
        return;
    }
    t->markStale();
}

bool TraceStore::joinPointToNetTrack(int32_t trackId, Vec2f p, const std::string& net) {
    if (net.empty()) return false;
    const Trace* self = findTrace(trackId);
    std::optional<int32_t> layerFilter;
    if (self) layerFilter = self->layer;
    for (auto& [id, t] : traces) {
        if (t.net != net || (layerFilter && t.layer != *layerFilter) || t.points.size() < 2) continue;
        int32_t n = static_cast<int32_t>(t.points.size());
        int32_t lastSegment = (id == trackId) ? n - 4 : n - 2;
        for (int32_t i = 0; i <= lastSegment; ++i) {
            Vec2f a = t.points[i], b = t.points[i + 1];
            if (distancePointToSegment(p, a, b) >= t.width / 2) continue;
            if (id == trackId) {
                t.points.resize(i + 1);
                if (t.bulges.size() > static_cast<size_t>(i)) t.bulges.resize(i);
                if (!t.bulges.empty()) t.bulges.resize(i + 1, 0.0f);
                t.points.push_back(p);
                t.markStale();
                return false;
            }
            if (dist2(p, a) < 0.001f || dist2(p, b) < 0.001f) return true;
            // A bulged segment is split into two arcs whose included angles
            // divide the original one as p divides the chord.
            if (static_cast<size_t>(i) < t.bulges.size()) {
                float beta = t.bulges[i];
                float first = 0, second = 0;
                if (std::fabs(beta) >= 1e-4f) {
                    float cx = b.x - a.x, cy = b.y - a.y;
                    float len2 = cx * cx + cy * cy;
                    float u = len2 > 0 ? ((p.x - a.x) * cx + (p.y - a.y) * cy) / len2 : 0.5f;
                    u = std::clamp(u, 0.0f, 1.0f);
                    float theta = 4 * std::atan(beta);
                    first = std::tan(theta * u / 4);
                    second = std::tan(theta * (1 - u) / 4);
                }
                t.bulges[i] = first;
                t.bulges.insert(t.bulges.begin() + i + 1, second);
            }
            t.points.insert(t.points.begin() + i + 1, p);
            t.markStale();
            return true;
        }
    }
    return false;
}

void TraceStore::simplifyTrack(int32_t trackId) {
    Trace* t = findTrace(trackId);
    if (!t || t->points.size() < 3) return;
    const auto& pts = t->points;
    size_t n = pts.size();
    auto entryIsZero = [&](size_t i) { return i >= t->bulges.size() || t->bulges[i] == 0.0f; };
    std::vector<size_t> kept{0};
    for (size_t i = 1; i + 1 < n; ++i) {
        bool candidate = entryIsZero(i - 1) && entryIsZero(i);
        if (candidate) {
            Vec2f last = pts[kept.back()];
            Vec2f next = pts[i + 1];
            bool onLine = dist2(last, next) < 0.001f * 0.001f || lineDistance(pts[i], last, next) <= 0.1f;
            bool tooClose = dist2(pts[i], last) < 0.04f;
            if (onLine || tooClose) continue;
        }
        kept.push_back(i);
    }
    kept.push_back(n - 1);
    std::vector<Vec2f> newPoints;
    std::vector<float> newBulges;
    for (size_t k = 0; k < kept.size(); ++k) {
        newPoints.push_back(pts[kept[k]]);
        if (k > 0) newBulges.push_back(t->bulge(kept[k - 1]));
    }
    t->points = std::move(newPoints);
    if (hasCurvedSegment(*t)) t->bulges = std::move(newBulges);
    t->markStale();
}

void TraceStore::mergeNetTracks(const std::string& net, const std::optional<std::set<int32_t>>& only) {
    std::vector<int32_t> ids;
    for (auto& [id, t] : traces)
        if (t.net == net && (!only || only->count(id))) ids.push_back(id);
    for (int32_t id : ids) simplifyTrack(id);

    auto inSet = [&](int32_t id) { return !only || only->count(id) > 0; };
    auto qualifies = [&](const Trace& t) {
        return t.net == net && t.points.size() >= 2 && !hasCurvedSegment(t);
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (auto pi = traces.begin(); pi != traces.end() && !merged; ++pi) {
            Trace& P = pi->second;
            if (!qualifies(P)) continue;
            for (auto li = std::next(pi); li != traces.end(); ++li) {
                Trace& L = li->second;
                if (!qualifies(L) || L.layer != P.layer || std::fabs(L.width - P.width) > 0.001f) continue;
                if (only && !inSet(P.id) && !inSet(L.id)) continue;
                const Vec2f pf = P.points.front(), pl = P.points.back();
                const Vec2f lf = L.points.front(), ll = L.points.back();
                int mode = 0;
                if (dist2(pl, lf) < 4) mode = 1;
                else if (dist2(pl, ll) < 4) mode = 2;
                else if (dist2(pf, lf) < 4) mode = 3;
                else if (dist2(pf, ll) < 4) mode = 4;
                if (!mode) continue;
                bool pAtEnd = mode == 1 || mode == 2;
                bool lAtStart = mode == 1 || mode == 3;
                Vec2f A = pAtEnd ? P.points[P.points.size() - 2] : P.points[1];
                Vec2f B = lAtStart ? L.points[1] : L.points[L.points.size() - 2];
                Vec2f J = pAtEnd ? pl : pf;
                if (!(dist2(A, B) < 0.001f * 0.001f || lineDistance(J, A, B) <= 0.1f)) continue;
                std::vector<Vec2f> head = P.points;
                if (!pAtEnd) std::reverse(head.begin(), head.end());
                std::vector<Vec2f> tail = L.points;
                if (!lAtStart) std::reverse(tail.begin(), tail.end());
                head.insert(head.end(), tail.begin() + 1, tail.end());
                P.points = std::move(head);
                P.bulges.clear();
                P.markStale();
                int32_t pid = P.id;
                traces.erase(li);
                simplifyTrack(pid);
                merged = true;
                break;
            }
        }
    }
}

void TraceStore::dragTrackEnds(Vec2f q, Vec2f d) {
    for (auto& [id, t] : traces) {
        if (t.points.empty()) continue;
        bool moved = false;
        bool firstNear = dist2(t.points.front(), q) < 0.01f;
        bool lastNear = t.points.size() > 1 && dist2(t.points.back(), q) < 0.01f;
        if (firstNear) {
            t.points.front() = t.points.front() + d;
            moved = true;
        }
        if (lastNear) {
            t.points.back() = t.points.back() + d;
            moved = true;
        }
        if (moved) t.markStale();
    }
}

void TraceStore::dragPadTrackEnds(const PlacedFootprint& fp, Vec2f p0, Vec2f d, const std::set<int32_t>& leaveAlone,
                                  std::set<std::pair<int32_t, int>>* movedEnds) {
    // An end moved onto the old place of a pad handled later must stay put.
    std::set<std::pair<int32_t, int>> local;
    std::set<std::pair<int32_t, int>>& done = movedEnds ? *movedEnds : local;
    for (const auto& pad : fp.pads) {
        Vec2f pos = p0 + rotatePointAround(Vec2f{pad.x, pad.y}, fp.rotation, Vec2f{0, 0});
        for (auto& [id, t] : traces) {
            if (leaveAlone.count(id) || t.points.empty()) continue;
            bool moved = false;
            if (!done.count({id, 0}) && dist2(t.points.front(), pos) < 0.01f) {
                t.points.front() = pos + d;
                done.insert({id, 0});
                moved = true;
            }
            if (t.points.size() > 1 && !done.count({id, 1}) && dist2(t.points.back(), pos) < 0.01f) {
                t.points.back() = pos + d;
                done.insert({id, 1});
                moved = true;
            }
            if (moved) t.markStale();
        }
    }
}

std::vector<int32_t> TraceStore::tracksAtPads(const PlacedFootprint& fp) const {
    std::vector<int32_t> out;
    for (const auto& pad : fp.pads) {
        Vec2f pos = Vec2f{fp.x, fp.y} + rotatePointAround(Vec2f{pad.x, pad.y}, fp.rotation, Vec2f{0, 0});
        for (const auto& [id, t] : traces) {
            if (t.points.empty()) continue;
            if (dist2(t.points.front(), pos) < 0.01f || dist2(t.points.back(), pos) < 0.01f) out.push_back(id);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

PcbVia* TraceStore::findVia(int32_t id) {
    auto it = vias.find(id);
    return it == vias.end() ? nullptr : &it->second;
}

const PcbVia* TraceStore::findVia(int32_t id) const {
    auto it = vias.find(id);
    return it == vias.end() ? nullptr : &it->second;
}

PcbVia& TraceStore::addVia(Vec2f position, const std::string& net, float diameter, float drill) {
    PcbVia v;
    v.id = takeViaId();
    v.x = position.x;
    v.y = position.y;
    v.net = net;
    if (diameter <= 0 || drill <= 0) {
        const NetClass& cls = designSettings.netClassByName(designSettings.netClassOf(net));
        diameter = cls.via_dia > 5 ? cls.via_dia : 24;
        drill = cls.via_drill > 5 ? cls.via_drill : 12;
    }
    v.diameter = diameter;
    v.drill = drill;
    v.start_layer = LayerFCu;
    v.end_layer = LayerBCu;
    v.type = 0;
    auto [it, inserted] = vias.insert_or_assign(v.id, v);
    (void)inserted;
    return it->second;
}

PcbVia& TraceStore::addViaLike(const PcbVia& templ, Vec2f position) {
    PcbVia v = templ;
    v.id = takeViaId();
    v.x = position.x;
    v.y = position.y;
    v.flag = false;
    auto [it, inserted] = vias.insert_or_assign(v.id, v);
    (void)inserted;
    return it->second;
}

void TraceStore::putVia(const PcbVia& v) {
    vias[v.id] = v;
    nextViaId = counterAbove(nextViaId, v.id);
}

void TraceStore::mirrorViasY(const std::set<int32_t>& ids) {
    for (int32_t id : ids)
        if (PcbVia* v = findVia(id)) v->y = -v->y;
}

PcbHole* TraceStore::findHole(int32_t id) {
    auto it = holes.find(id);
    return it == holes.end() ? nullptr : &it->second;
}

const PcbHole* TraceStore::findHole(int32_t id) const {
    auto it = holes.find(id);
    return it == holes.end() ? nullptr : &it->second;
}

PcbHole& TraceStore::addHole(Vec2f position, float diameter, bool plated) {
    PcbHole h;
    h.id = takeHoleId();
    h.x = position.x;
    h.y = position.y;
    h.diameter = diameter;
    h.plated = plated;
    auto [it, inserted] = holes.insert_or_assign(h.id, h);
    (void)inserted;
    return it->second;
}

void TraceStore::putHole(const PcbHole& h) {
    holes[h.id] = h;
    nextHoleId = counterAbove(nextHoleId, h.id);
}

void TraceStore::mirrorHolesY(const std::set<int32_t>& ids) {
    for (int32_t id : ids)
        if (PcbHole* h = findHole(id)) h->y = -h->y;
}
