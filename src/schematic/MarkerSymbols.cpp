#include "schematic/MarkerSymbols.hpp"

#include "schematic/BuiltinSymbols.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/SheetDrawing.hpp"

#include <algorithm>
#include <cmath>

void LocalBox::add(PointF p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

namespace {

LocalBox fixedBox(float minX, float minY, float maxX, float maxY) {
    LocalBox b;
    b.min = {minX, minY};
    b.max = {maxX, maxY};
    b.empty = false;
    return b;
}

bool namesGround(const PlacedComponent& c) {
    return isGroundMarkerName(toUpperCopy(c.name)) || isGroundMarkerName(toUpperCopy(c.value)) ||
           isGroundMarkerName(toUpperCopy(c.type));
}

} // namespace

void addShapeBounds(LocalBox& box, const SymbolShape& shape) {
    switch (shape.kind) {
    case SymbolShape::Circle:
        box.add({shape.cx - shape.r, shape.cy - shape.r});
        box.add({shape.cx + shape.r, shape.cy + shape.r});
        break;
    case SymbolShape::Polyline:
        for (const PointF& p : shape.points) box.add(p);
        break;
    case SymbolShape::Arc:
        box.add({shape.x1, shape.y1});
        box.add({shape.x2, shape.y2});
        box.add({shape.x3, shape.y3});
        break;
    case SymbolShape::Text:
        break;
    default:  // a two-point shape: the rectangle by its corners
        box.add({shape.x1, shape.y1});
        box.add({shape.x2, shape.y2});
        break;
    }
}

LocalBox componentLocalBounds(const PlacedComponent& c) {
    if (c.type == "Power" || c.type == "VCC" || c.type == "GND")
        return namesGround(c) ? fixedBox(-20.f, 0.f, 20.f, 22.f) : fixedBox(-10.f, -30.f, 10.f, 0.f);
    if (c.type == "NoConnect") return fixedBox(-7.f, -7.f, 7.f, 7.f);
    if (c.type == "NetLabel") return fixedBox(-5.f, -10.f, 45.f, 10.f);
    if (c.type == "Probe") return fixedBox(-5.f, -35.f, 100.f, 5.f);

    LocalBox box;
    for (const SymbolShape& s : c.shapes) addShapeBounds(box, s);
    for (const ComponentPin& p : c.pins) box.add({p.x, p.y});
    if (box.empty) return fixedBox(-5.f, -5.f, 5.f, 5.f);
    box.min = {box.min.x - 2.f, box.min.y - 2.f};
    box.max = {box.max.x + 2.f, box.max.y + 2.f};
    return box;
}

BodyCorners componentSheetCorners(const PlacedComponent& c) {
    const LocalBox b = componentLocalBounds(c);
    const PointF local[4] = {{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}};
    BodyCorners out;
    for (int i = 0; i < 4; ++i) out.corner[i] = rotatePointAround(local[i], c.rotation, PointF{}) + PointF{c.x, c.y};
    return out;
}

bool bodyContains(const PlacedComponent& c, PointF p) {
    const BodyCorners b = componentSheetCorners(c);
    for (int i = 0; i < 4; ++i) {
        const PointF ci = b.corner[i];
        const PointF cj = b.corner[(i + 1) % 4];
        const float side = (p.y - ci.y) * (cj.x - ci.x) - (cj.y - ci.y) * (p.x - ci.x);
        if (!(side >= 0.00001f)) return false;
    }
    return true;
}

namespace {

// The largest distance of the body box from the component origin: no point
// of the turned box lies farther than this from the position, whatever the
// rotation.
float bodyReach(const PlacedComponent& c) {
    const LocalBox b = componentLocalBounds(c);
    const float dx = std::max(std::fabs(b.min.x), std::fabs(b.max.x));
    const float dy = std::max(std::fabs(b.min.y), std::fabs(b.max.y));
    return std::sqrt(dx * dx + dy * dy) + 1.f;  // a unit of slack for rounding in the turn
}

template <class Sheet>
auto findHit(PointF point, Sheet& sheet) -> decltype(&sheet.components.front()) {
    for (auto it = sheet.components.rbegin(); it != sheet.components.rend(); ++it) {
        // Cheap reject by the part's own reach; a part of any size is still
        // found anywhere on its body.
        const float reach = bodyReach(*it);
        if (std::fabs(point.x - it->x) > reach || std::fabs(point.y - it->y) > reach) continue;
        if (bodyContains(*it, point)) return &*it;
    }
    return nullptr;
}

} // namespace

const PlacedComponent* hitComponent(PointF point, const SchematicSheet& sheet) { return findHit(point, sheet); }
PlacedComponent* hitComponent(PointF point, SchematicSheet& sheet) { return findHit(point, sheet); }

std::optional<PinHit> hitPin(PointF point, const SchematicSheet& sheet) {
    for (auto it = sheet.components.rbegin(); it != sheet.components.rend(); ++it) {
        for (size_t i = 0; i < it->pins.size(); ++i) {
            const ComponentPin& pin = it->pins[i];
            const PointF at = it->localToSheet({pin.x, pin.y});
            const float dx = at.x - point.x;
            const float dy = at.y - point.y;
            if (dx * dx + dy * dy < kPinHitRadius * kPinHitRadius) return PinHit{&*it, &pin, i, at};
        }
    }
    return std::nullopt;
}
