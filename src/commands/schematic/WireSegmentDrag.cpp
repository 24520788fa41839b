#include "commands/schematic/WireSegmentDrag.hpp"

#include "schematic/CanvasView.hpp"
#include "schematic/SchematicSheet.hpp"

#include <algorithm>
#include <cmath>

namespace {

bool sameCoord(float a, float b) { return std::fabs(a - b) < 0.001f; }
bool samePoint(PointF a, PointF b) { return sameCoord(a.x, b.x) && sameCoord(a.y, b.y); }

bool isFixed(PointF p, const std::vector<PointF>& fixed) {
    for (const auto& f : fixed)
        if (std::fabs(p.x - f.x) <= 0.05f && std::fabs(p.y - f.y) <= 0.05f) return true;
    return false;
}

void removePoints(Wire& w, int32_t first, int32_t count) {
    w.points.erase(w.points.begin() + first, w.points.begin() + first + count);
    WireSegmentDrag::shiftAttachments(w, first, count);
}

} // namespace

void WireSegmentDrag::shiftAttachments(Wire& wire, int32_t first, int32_t count) {
    std::map<int32_t, WireConnection> out;
    for (auto& [index, conn] : wire.connections) {
        if (index < first) out[index] = std::move(conn);
        else if (index >= first + count) out[index - count] = std::move(conn);
    }
    wire.connections = std::move(out);
}

void WireSegmentDrag::begin(Wire& wire, int32_t segment, std::vector<PointF> fixedPoints) {
    if (segment < 0 || static_cast<size_t>(segment) + 1 >= wire.points.size()) return;
    fixed_ = std::move(fixedPoints);
    active_ = true;
    wire_ = &wire;
    segment_ = segment;
    const PointF a = wire.points[segment];
    const PointF b = wire.points[segment + 1];
    horizontal_ = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);

    std::map<int32_t, WireConnection> shifted;
    for (auto& [index, conn] : wire.connections) shifted[index > segment ? index + 2 : index] = std::move(conn);
    wire.connections = std::move(shifted);

    const PointF corner = horizontal_ ? PointF{b.x, a.y} : PointF{a.x, b.y};
    wire.points.insert(wire.points.begin() + segment + 1, {a, corner});
}

void WireSegmentDrag::update(PointF mouseSheet) {
    if (!active_ || !wire_) return;
    const size_t i = static_cast<size_t>(segment_) + 1;
    if (i + 1 >= wire_->points.size()) return;
    const PointF s = snapToGrid(mouseSheet);
    if (horizontal_) {
        wire_->points[i].y = s.y;
        wire_->points[i + 1].y = s.y;
    } else {
        wire_->points[i].x = s.x;
        wire_->points[i + 1].x = s.x;
    }
}

void WireSegmentDrag::end() {
    if (!active_) return;
    if (wire_) simplifyWire(*wire_, fixed_);
    fixed_.clear();
    active_ = false;
    wire_ = nullptr;
    segment_ = -1;
}

void WireSegmentDrag::simplifyWire(Wire& w, const std::vector<PointF>& fixed) {
    for (bool removed = true; removed;) {
        removed = false;
        // 1. Duplicates and points on straight runs.
        for (int32_t i = 1; i + 1 < static_cast<int32_t>(w.points.size());) {
            const PointF p = w.points[i], prev = w.points[i - 1], next = w.points[i + 1];
            if (samePoint(p, prev) || samePoint(p, next)) {
                removePoints(w, i, 1);
                removed = true;
                continue;
            }
            const bool straight = (sameCoord(p.x, prev.x) && sameCoord(p.x, next.x)) ||
                                  (sameCoord(p.y, prev.y) && sameCoord(p.y, next.y));
            if (straight && !isFixed(p, fixed)) {
                removePoints(w, i, 1);
                removed = true;
                continue;
            }
            ++i;
        }
        // 2. Small back-and-forth jogs A-B-C-D.
        for (int32_t k = 0; w.points.size() >= 4 && k + 3 < static_cast<int32_t>(w.points.size());) {
            const PointF A = w.points[k], B = w.points[k + 1], C = w.points[k + 2], D = w.points[k + 3];
            const bool jogY = sameCoord(A.y, D.y) && sameCoord(B.y, C.y) && std::fabs(B.y - A.y) < 1.f;
            const bool jogX = sameCoord(A.x, D.x) && sameCoord(B.x, C.x) && std::fabs(B.x - A.x) < 1.f;
            if ((jogY || jogX) && !isFixed(B, fixed) && !isFixed(C, fixed)) {
                removePoints(w, k + 1, 2);
                removed = true;
                k = std::max(0, k - 1);
                continue;
            }
            ++k;
        }
    }
}

std::vector<PointF> fixedPointsForDrag(const SchematicSheet& sheet, const WireList& wires, int32_t wireId) {
    std::vector<PointF> out;
    for (const auto& w : wires.wires)
        if (w.id != wireId) out.insert(out.end(), w.points.begin(), w.points.end());
    for (const auto& c : sheet.components)
        for (const auto& p : c.pins) out.push_back(c.localToSheet({p.x, p.y}));
    return out;
}
