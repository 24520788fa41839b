#include "schematic/SchematicNetlist.hpp"

#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using PinRef = SchematicPinRef;

constexpr float kTouch2 = 15.f;  // squared distance at which a wire meets a pin
constexpr float kCell = 10.f;

struct CellKey {
    int64_t x, y;
    bool operator==(const CellKey&) const = default;
};
struct CellHash {
    size_t operator()(const CellKey& k) const noexcept {
        return std::hash<int64_t>()(k.x) * 1000003u ^ std::hash<int64_t>()(k.y);
    }
};

// Floor or round of a coordinate as a bounded integer key; values that are
// not finite share one key far away from any drawing.
int64_t boundedKey(double v) {
    if (!std::isfinite(v)) return std::numeric_limits<int64_t>::min();
    constexpr double lim = 1e15;
    return static_cast<int64_t>(std::clamp(v, -lim, lim));
}
int64_t cellOf(float v) { return boundedKey(std::floor(static_cast<double>(v) / kCell)); }
// Nearest integer, halves away from zero.
int64_t roundOf(float v) { return boundedKey(std::round(static_cast<double>(v))); }

struct PinPoint {
    PointF pos;
    const PlacedComponent* comp;
    std::string number;
};

bool isLabel(const PlacedComponent& c) {
    return (c.type == "NetLabel" || c.type == "Power" || c.type == "GlobalLabel") && c.pins.size() <= 1;
}
const std::string& labelName(const PlacedComponent& c) { return c.value.empty() ? c.type : c.value; }
int labelPriority(const PlacedComponent& c) { return c.type == "Power" ? 3 : 2; }
const std::string& referenceOf(const PlacedComponent& c) {
    return c.designatorAttribute.content.empty() ? c.id : c.designatorAttribute.content;
}
const char* const kPwrFlag = "PWR_FLAG";

// Of the labels, the one that names a net: highest priority, then smallest name.
const PlacedComponent* bestLabel(const std::vector<const PlacedComponent*>& labels) {
    const PlacedComponent* best = nullptr;
    for (const PlacedComponent* l : labels) {
        if (labelName(*l) == kPwrFlag) continue;
        if (!best || labelPriority(*l) > labelPriority(*best) ||
            (labelPriority(*l) == labelPriority(*best) && labelName(*l) < labelName(*best)))
            best = l;
    }
    return best;
}

std::string padName(const PinRef& p) { return "Net-(" + p.reference + "-Pad" + p.pin + ")"; }

float dist2(PointF a, PointF b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

struct WireTouch {
    std::set<PinRef> pins;
    std::vector<const PlacedComponent*> labels;
    std::vector<std::string> names;
    void touchLabel(const PlacedComponent* c) {
        if (std::find(labels.begin(), labels.end(), c) == labels.end()) labels.push_back(c);
    }
};

class NetBuilder {
public:
    NetBuilder(SchematicNetTable& t, SchematicSheet& s, WireList& w) : table(t), sheet(s), wires(w) {}

    void run() {
        table.nets.clear();
        index();
        touches();
        groupWires();
        for (const auto& g : groups) buildGroup(g);
        rebuildPinIndex();
        pinsWithoutWires();
        mergeSharedPins();
        hiddenPowerPins();
    }

private:
    SchematicNetTable& table;
    SchematicSheet& sheet;
    WireList& wires;

    std::unordered_map<std::string, const PlacedComponent*> byId, byRef;
    std::vector<PinPoint> points;
    std::unordered_map<CellKey, std::vector<size_t>, CellHash> grid;
    std::vector<WireTouch> touched;
    std::vector<std::vector<size_t>> groups;
    std::map<PinRef, std::string> pinIndex;

    void index() {
        for (const auto& c : sheet.components) {
            byId[c.id] = &c;
            byRef[referenceOf(c)] = &c;
            for (const auto& p : c.pins) {
                PinPoint pp{c.localToSheet({p.x, p.y}), &c, p.number};
                grid[{cellOf(pp.pos.x), cellOf(pp.pos.y)}].push_back(points.size());
                points.push_back(std::move(pp));
            }
        }
    }

    void touchPoint(WireTouch& t, size_t i) {
        const PinPoint& pp = points[i];
        t.pins.insert({referenceOf(*pp.comp), pp.number});
        if (isLabel(*pp.comp)) t.touchLabel(pp.comp);
    }

    void touches() {
        touched.resize(wires.wires.size());
        for (size_t wi = 0; wi < wires.wires.size(); ++wi) {
            const Wire& w = wires.wires[wi];
            WireTouch& t = touched[wi];
            for (const auto& [k, conn] : w.connections) {
                auto it = byId.find(conn.comp_id);
                if (it == byId.end()) continue;
                t.pins.insert({referenceOf(*it->second), conn.pin_num});
                if (isLabel(*it->second)) t.touchLabel(it->second);
            }
            for (const PointF& p : w.points) {
                const int64_t cx = cellOf(p.x), cy = cellOf(p.y);
                for (int64_t dx = -1; dx <= 1; ++dx)
                    for (int64_t dy = -1; dy <= 1; ++dy) {
                        auto it = grid.find({cx + dx, cy + dy});
                        if (it == grid.end()) continue;
                        for (size_t i : it->second)
                            if (dist2(points[i].pos, p) <= kTouch2) touchPoint(t, i);
                    }
            }
            if (w.points.size() >= 2)
                for (size_t s = 0; s + 1 < w.points.size(); ++s) touchSegment(t, w.points[s], w.points[s + 1]);
            if (!w.net.empty()) t.names.push_back(w.net);
            for (const PlacedComponent* l : t.labels)
                if (labelName(*l) != kPwrFlag) t.names.push_back(labelName(*l));
        }
    }

    void testSegment(WireTouch& t, size_t i, PointF a, float vx, float vy, float len2) {
        const PointF p = points[i].pos;
        const float u = ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2;
        if (!(u >= 0.f && u <= 1.f)) return;
        if (dist2(p, {a.x + u * vx, a.y + u * vy}) <= kTouch2) touchPoint(t, i);
    }

    void touchSegment(WireTouch& t, PointF a, PointF b) {
        const float vx = b.x - a.x, vy = b.y - a.y;
        const float len2 = vx * vx + vy * vy;
        if (!(len2 >= 0.0001f)) return;
        // Pins within reach lie in the cells of the segment's box grown by
        // the touch distance; walk those cells when there are fewer of them
        // than pins.
        const float reach = std::sqrt(kTouch2);
        const int64_t x0 = cellOf(std::min(a.x, b.x) - reach), x1 = cellOf(std::max(a.x, b.x) + reach);
        const int64_t y0 = cellOf(std::min(a.y, b.y) - reach), y1 = cellOf(std::max(a.y, b.y) + reach);
        const double cells = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(y1) - y0 + 1);
        if (cells < static_cast<double>(points.size())) {
            for (int64_t cx = x0; cx <= x1; ++cx)
                for (int64_t cy = y0; cy <= y1; ++cy) {
                    auto it = grid.find({cx, cy});
                    if (it == grid.end()) continue;
                    for (size_t i : it->second) testSegment(t, i, a, vx, vy, len2);
                }
        } else {
            for (size_t i = 0; i < points.size(); ++i) testSegment(t, i, a, vx, vy, len2);
        }
    }

    void groupWires() {
        const size_t n = wires.wires.size();
        std::unordered_map<CellKey, std::vector<size_t>, CellHash> byPoint;
        std::unordered_map<std::string, std::vector<size_t>> byName;
        std::vector<std::vector<CellKey>> keysOf(n);
        for (size_t i = 0; i < n; ++i) {
            for (const PointF& p : wires.wires[i].points) {
                CellKey k{roundOf(p.x), roundOf(p.y)};
                auto& list = byPoint[k];
                if (list.empty() || list.back() != i) list.push_back(i);
                keysOf[i].push_back(k);
            }
            for (const auto& name : touched[i].names) {
                auto& list = byName[name];
                if (list.empty() || list.back() != i) list.push_back(i);
            }
        }
        std::vector<char> visited(n, 0);
        for (size_t start = 0; start < n; ++start) {
            if (visited[start]) continue;
            std::vector<size_t> group;
            std::deque<size_t> queue{start};
            visited[start] = 1;
            while (!queue.empty()) {
                size_t w = queue.front();
                queue.pop_front();
                group.push_back(w);
                auto visit = [&](std::vector<size_t>& list) {
                    for (size_t o : list)
                        if (!visited[o]) {
                            visited[o] = 1;
                            queue.push_back(o);
                        }
                    list.clear();  // every member is queued now; no need to walk it again
                };
                for (const CellKey& k : keysOf[w]) visit(byPoint[k]);
                for (const auto& name : touched[w].names) visit(byName[name]);
            }
            groups.push_back(std::move(group));
        }
    }

    void buildGroup(const std::vector<size_t>& group) {
        std::set<PinRef> pins;
        for (size_t w : group) pins.insert(touched[w].pins.begin(), touched[w].pins.end());
        // Stacked pins: pins of the same part on the same spot.
        std::set<PinRef> stacked;
        for (const PinRef& p : pins) {
            auto it = byRef.find(p.reference);
            if (it == byRef.end()) continue;
            const PlacedComponent* c = it->second;
            const ComponentPin* first = nullptr;
            for (const auto& cp : c->pins)
                if (cp.number == p.pin) {
                    first = &cp;
                    break;
                }
            if (!first) continue;
            const PointF S = c->localToSheet({first->x, first->y});
            auto cell = grid.find({cellOf(S.x), cellOf(S.y)});
            if (cell == grid.end()) continue;
            for (size_t i : cell->second) {
                const PinPoint& pp = points[i];
                if (pp.comp->id != c->id || pp.number == p.pin) continue;
                if (dist2(pp.pos, S) < 4.f) stacked.insert({p.reference, pp.number});
            }
        }
        pins.insert(stacked.begin(), stacked.end());

        std::vector<const PlacedComponent*> labels;
        std::set<std::string> stored;
        for (size_t w : group) {
            for (const PlacedComponent* l : touched[w].labels)
                if (std::find(labels.begin(), labels.end(), l) == labels.end()) labels.push_back(l);
            if (!wires.wires[w].net.empty()) stored.insert(wires.wires[w].net);
        }

        std::string name;
        if (const PlacedComponent* best = bestLabel(labels))
            name = labelName(*best);
        else if (!stored.empty())
            name = *stored.begin();
        else {
            for (const PinRef& p : pins) {
                auto it = byRef.find(p.reference);
                if (it == byRef.end() || it->second->type != "HierarchicalSheet") continue;
                const ComponentPin* hp = nullptr;
                for (const auto& cp : it->second->pins)
                    if (cp.number == p.pin) {
                        hp = &cp;
                        break;
                    }
                if (hp && !hp->name.empty()) {
                    name = hp->name;
                    break;
                }
            }
            if (name.empty()) {
                if (!pins.empty())
                    name = padName(*pins.begin());
                else
                    name = "Net_Wire_" + std::to_string(wires.wires[group.front()].id);
            }
        }

        for (size_t w : group) wires.wires[w].net = name;
        SchematicNet& net = table.nets[name];
        net.name = name;
        net.pins.insert(pins.begin(), pins.end());
        for (const PlacedComponent* l : labels) {
            const std::string& ln = labelName(*l);
            if (ln != name && ln != kPwrFlag) net.aliases.insert(ln);
        }
        for (const auto& s : stored)
            if (s != name) net.aliases.insert(s);
    }

    void rebuildPinIndex() {
        pinIndex.clear();
        for (const auto& [name, net] : table.nets)
            for (const PinRef& p : net.pins) pinIndex[p] = name;
    }

    void pinsWithoutWires() {
        std::map<std::pair<int64_t, int64_t>, std::vector<size_t>> byPos;
        for (size_t i = 0; i < points.size(); ++i)
            byPos[{roundOf(points[i].pos.x), roundOf(points[i].pos.y)}].push_back(i);
        for (const auto& [pos, members] : byPos) {
            if (members.size() < 2) continue;
            std::vector<PinRef> refs;
            std::set<PinRef> distinct;
            std::set<std::string> existing;
            std::vector<const PlacedComponent*> labels;
            for (size_t i : members) {
                PinRef r{referenceOf(*points[i].comp), points[i].number};
                if (distinct.insert(r).second) refs.push_back(r);
                auto it = pinIndex.find(r);
                if (it != pinIndex.end()) existing.insert(it->second);
                if (isLabel(*points[i].comp) &&
                    std::find(labels.begin(), labels.end(), points[i].comp) == labels.end())
                    labels.push_back(points[i].comp);
            }
            if (distinct.size() < 2) continue;
            const PlacedComponent* best = bestLabel(labels);
            std::string name;
            if (best)
                name = labelName(*best);
            else if (!existing.empty())
                name = *existing.begin();
            else
                name = padName(refs.front());

            SchematicNet& target = table.nets[name];
            target.name = name;
            for (const std::string& n : existing) {
                if (n == name) continue;
                auto it = table.nets.find(n);
                if (it == table.nets.end()) continue;
                SchematicNet merged = std::move(it->second);
                table.nets.erase(it);
                SchematicNet& into = table.nets[name];
                for (const PinRef& p : merged.pins) {
                    into.pins.insert(p);
                    pinIndex[p] = name;
                }
                into.aliases.insert(n);
                for (const auto& a : merged.aliases)
                    if (a != name) into.aliases.insert(a);
            }
            SchematicNet& net = table.nets[name];
            if (best)
                for (const PlacedComponent* l : labels) {
                    const std::string& ln = labelName(*l);
                    if (ln != name && ln != kPwrFlag) net.aliases.insert(ln);
                }
            for (const PinRef& r : refs) {
                net.pins.insert(r);
                pinIndex[r] = name;
            }
        }
    }

    std::map<std::string, std::string> parent;
    std::string findRep(const std::string& n) {
        std::string r = n;
        while (true) {
            auto it = parent.find(r);
            if (it == parent.end() || it->second == r) break;
            r = it->second;
        }
        // Path compression.
        std::string cur = n;
        while (cur != r) {
            std::string next = parent[cur];
            parent[cur] = r;
            cur = next;
        }
        return r;
    }

    void mergeSharedPins() {
        std::map<PinRef, std::string> claimed;
        bool merged = false;
        for (const auto& [name, net] : table.nets) {
            for (const PinRef& p : net.pins) {
                auto [it, fresh] = claimed.emplace(p, name);
                if (fresh) continue;
                std::string a = findRep(it->second), b = findRep(name);
                if (a == b) continue;
                const bool autoA = isAutomaticNetName(a), autoB = isAutomaticNetName(b);
                std::string keep;
                if (autoA != autoB)
                    keep = autoA ? b : a;
                else
                    keep = std::min(a, b);
                const std::string& lose = keep == a ? b : a;
                parent[lose] = keep;
                parent.emplace(keep, keep);
                merged = true;
            }
        }
        if (!merged) return;
        std::map<std::string, SchematicNet> rebuilt;
        for (auto& [name, net] : table.nets) {
            const std::string rep = findRep(name);
            SchematicNet& into = rebuilt[rep];
            into.name = rep;
            into.pins.insert(net.pins.begin(), net.pins.end());
            into.aliases.insert(net.aliases.begin(), net.aliases.end());
            if (rep != name) into.aliases.insert(name);
        }
        for (auto& [name, net] : rebuilt) net.aliases.erase(name);
        table.nets = std::move(rebuilt);
        rebuildPinIndex();
        for (auto& w : wires.wires)
            if (!w.net.empty()) w.net = findRep(w.net);
    }

    void hiddenPowerPins() {
        for (const auto& c : sheet.components) {
            if (isLabel(c) || c.type == "HierarchicalSheet") continue;
            for (const auto& pin : c.pins) {
                if (!pin.hidden || pin.electrical_type != "power_in" || pin.name.empty()) continue;
                PinRef p{referenceOf(c), pin.number};
                auto it = pinIndex.find(p);
                if (it == pinIndex.end()) {
                    SchematicNet& net = table.nets[pin.name];
                    net.name = pin.name;
                    net.pins.insert(p);
                    pinIndex[p] = pin.name;
                } else if (it->second != pin.name) {
                    table.nets[it->second].aliases.insert(pin.name);
                }
            }
        }
    }
};

} // namespace

bool isAutomaticNetName(const std::string& name) {
    return name.rfind("Net-(", 0) == 0 || name.rfind("Net_Wire_", 0) == 0;
}

std::string SchematicNetTable::netOfPin(const std::string& reference, const std::string& pin) const {
    SchematicPinRef p{reference, pin};
    for (const auto& [name, net] : nets)
        if (net.pins.count(p)) return name;
    return {};
}

void rebuildSchematicNets(SchematicNetTable& table, SchematicSheet& sheet, WireList& wires) {
    if (!table.netsDirty) return;
    table.netsDirty = false;
    NetBuilder(table, sheet, wires).run();
}
