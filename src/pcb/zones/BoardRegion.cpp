#include "pcb/zones/BoardRegion.hpp"
#include "design/BoardLayerId.hpp"

#include "pcb/PlacedFootprint.hpp"
#include "platform/Polygon.hpp"
#include "design/GraphicItems.hpp"

#include <algorithm>
#include <cmath>

using namespace Clipper2Lib;

namespace {

double signedArea(const std::vector<BoardRegionPoint>& ring) {
    double a = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const auto &p = ring[i], &q = ring[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

PointInPolygonResult test(const std::vector<BoardRegionPoint>& ring, Vec2f p) {
    PathD path;
    for (const auto& q : ring) path.push_back({q.x, q.y});
    return PointInPolygon(PointD(p.x, p.y), path);
}

} // namespace

void BoardRegion::addRing(std::vector<BoardRegionPoint> ring) {
    if (ring.size() < 3) return;
    for (const auto& p : ring) {
        bounds[0] = std::min(bounds[0], static_cast<float>(p.x));
        bounds[1] = std::min(bounds[1], static_cast<float>(p.y));
        bounds[2] = std::max(bounds[2], static_cast<float>(p.x));
        bounds[3] = std::max(bounds[3], static_cast<float>(p.y));
    }
    polygons.push_back(std::move(ring));
    hasShape = true;
}

BoardRegion BoardRegion::build(const GraphicItems& items, const std::map<std::string, PlacedFootprint>& footprints) {
    BoardRegion r;
    for (const auto& [id, poly] : items.polygons) {
        if (poly.layer != LayerEdgeCuts) continue;
        std::vector<BoardRegionPoint> ring;
        for (const PointF& p : poly.points) ring.push_back({p.x, p.y});
        r.addRing(std::move(ring));
    }
    for (const auto& [id, rect] : items.rects) {
        if (rect.layer != LayerEdgeCuts) continue;
        float x0 = std::min(rect.x1, rect.x2), x1 = std::max(rect.x1, rect.x2);
        float y0 = std::min(rect.y1, rect.y2), y1 = std::max(rect.y1, rect.y2);
        r.addRing({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    for (const auto& [name, fp] : footprints) {
        for (const FootprintGraphic& g : fp.graphics) {
            if (g.layer != LayerEdgeCuts || g.type != FootprintGraphic::Polygon) continue;
            std::vector<BoardRegionPoint> ring;
            for (Vec2f p : g.points) {
                Vec2f b = fp.toBoard(p);
                ring.push_back({b.x, b.y});
            }
            r.addRing(std::move(ring));
        }
    }
    return r;
}

bool BoardRegion::contains(Vec2f p) const {
    if (!hasShape) return true;
    if (p.x < bounds[0] || p.x > bounds[2] || p.y < bounds[1] || p.y > bounds[3]) return false;
    int sum = 0;
    for (const auto& ring : polygons) {
        if (ring.size() < 3) continue;
        PointInPolygonResult r = test(ring, p);
        if (signedArea(ring) < 0) {
            if (r == PointInPolygonResult::IsInside) --sum;
        } else if (r != PointInPolygonResult::IsOutside) {
            ++sum;
        }
    }
    return sum > 0;
}

bool BoardRegion::containsFootprint(const PlacedFootprint& fp) const {
    if (!hasShape) return true;
    if (fp.pads.empty()) return contains(Vec2f{fp.x, fp.y});
    for (const FootprintPad& pad : fp.pads) {
        Vec2f c = Vec2f{fp.x, fp.y} + rotatePointAround(Vec2f{pad.x, pad.y}, fp.rotation, Vec2f{0, 0}) +
                  rotatePointAround(Vec2f{pad.drillOffsetX, pad.drillOffsetY}, fp.rotation + pad.rot, Vec2f{0, 0});
        bool pass = false;
        if (pad.plated) {
            pass = contains(c);
            const Vec2f corners[4] = {{-pad.w / 2, -pad.h / 2}, {pad.w / 2, -pad.h / 2}, {pad.w / 2, pad.h / 2}, {-pad.w / 2, pad.h / 2}};
            for (int i = 0; i < 4 && !pass; ++i)
                pass = contains(c + rotatePointAround(corners[i], fp.rotation + pad.rot, Vec2f{0, 0}));
        } else {
            for (const auto& ring : polygons) {
                if (ring.size() < 3 || signedArea(ring) <= 0) continue;
                if (test(ring, c) != PointInPolygonResult::IsOutside) {
                    pass = true;
                    break;
                }
            }
        }
        if (!pass) return false;
    }
    return true;
}
