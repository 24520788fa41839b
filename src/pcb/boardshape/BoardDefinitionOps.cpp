// Comparisons and edits of board definitions used by the board shape code.
#include "design/AIBoardDefinition.hpp"

#include <cmath>

namespace AIBoardDefinition {

namespace {

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9; }

bool sameRing(const std::vector<Pt>& a, const std::vector<Pt>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!near(a[i].x, b[i].x) || !near(a[i].y, b[i].y)) return false;
    return true;
}

} // namespace

bool Definition::equals(const Definition& a, const Definition& b) {
    if (a.inForce != b.inForce || !sameRing(a.outer, b.outer)) return false;
    if (a.cutouts.size() != b.cutouts.size() || a.holes.size() != b.holes.size() ||
        a.keepouts.size() != b.keepouts.size() || a.fixed.size() != b.fixed.size() ||
        a.openings.size() != b.openings.size())
        return false;
    if (!near(a.thickness_mm, b.thickness_mm) || !near(a.standoff_mm, b.standoff_mm) ||
        !near(a.interior_height_mm, b.interior_height_mm))
        return false;
    for (size_t i = 0; i < a.cutouts.size(); ++i)
        if (!sameRing(a.cutouts[i].ring, b.cutouts[i].ring)) return false;
    for (size_t i = 0; i < a.holes.size(); ++i) {
        const auto &p = a.holes[i], &q = b.holes[i];
        if (!near(p.x, q.x) || !near(p.y, q.y) || !near(p.d, q.d) || !near(p.keep_out, q.keep_out)) return false;
    }
    for (size_t i = 0; i < a.keepouts.size(); ++i) {
        if (!sameRing(a.keepouts[i].ring, b.keepouts[i].ring) ||
            !near(a.keepouts[i].max_height_mm, b.keepouts[i].max_height_mm))
            return false;
    }
    for (size_t i = 0; i < a.fixed.size(); ++i) {
        const auto &p = a.fixed[i], &q = b.fixed[i];
        if (!near(p.x, q.x) || !near(p.y, q.y) || !near(p.rot, q.rot)) return false;
    }
    for (size_t i = 0; i < a.openings.size(); ++i)
        if (!sameRing(a.openings[i].ring, b.openings[i].ring)) return false;
    return true;
}

Definition Definition::withoutMatchingHoles(const Definition& d, const std::vector<HoleRef>& holes) {
    Definition out = d;
    out.holes.clear();
    for (const MountingHole& h : d.holes) {
        bool matched = false;
        for (const HoleRef& r : holes) {
            if (std::hypot(h.x - r.x, h.y - r.y) <= 0.2 && std::fabs(h.d - r.d) <= 0.35) {
                matched = true;
                break;
            }
        }
        if (!matched) out.holes.push_back(h);
    }
    return out;
}

} // namespace AIBoardDefinition
