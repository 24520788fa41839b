#include "library/KicadSymbolData.hpp"

#include <algorithm>
#include <cmath>

namespace KicadData {

bool SymbolData::hasMultipleUnits() const {
    const auto above1 = [](const auto& item) { return item.unit > 1; };
    return std::any_of(pins.begin(), pins.end(), above1) ||
           std::any_of(rectangles.begin(), rectangles.end(), above1) ||
           std::any_of(polylines.begin(), polylines.end(), above1);
}

bool SymbolData::unitBounds(int unit, Point2f& min, Point2f& max) const {
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    bool any = false;
    const auto take = [&](float x, float y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        min.x = std::min(min.x, x);
        min.y = std::min(min.y, y);
        max.x = std::max(max.x, x);
        max.y = std::max(max.y, y);
        any = true;
    };
    const bool multiple = hasMultipleUnits();
    for (const RectData& r : rectangles) {
        if (!showsUnitItem(multiple, r.unit, unit)) continue;
        take(r.x1, r.y1);
        take(r.x2, r.y2);
    }
    for (const PolylineData& p : polylines) {
        if (!showsUnitItem(multiple, p.unit, unit)) continue;
        for (const Point2f& q : p.points) take(q.x, q.y);
    }
    for (const CircleData& c : circles) {
        if (!showsUnitItem(multiple, c.unit, unit)) continue;
        take(c.centerX - c.radius, c.centerY - c.radius);
        take(c.centerX + c.radius, c.centerY + c.radius);
    }
    for (const ArcData& a : arcs) {
        if (!showsUnitItem(multiple, a.unit, unit)) continue;
        take(a.startX, a.startY);
        take(a.midX, a.midY);
        take(a.endX, a.endY);
    }
    for (const PinData& p : pins) {
        if (p.hidden || !showsUnitItem(multiple, p.unit, unit)) continue;
        const float a = p.orientation * 3.14159265358979f / 180.f;
        take(p.x, p.y);
        take(p.x + p.length * std::cos(a), p.y + p.length * std::sin(a));
    }
    return any;
}

} // namespace KicadData
