#include "schematic/CanvasPicking.hpp"

#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicSheet.hpp"

#include <cmath>

namespace {

constexpr float kMinimumTextPx = 4.f;
constexpr float kGrowPx = 4.f;

enum class Align { Centre, Left, Right };

// A cheap reject before measuring: no glyph of the interface font is wider
// than its pixel size, so the text box lies within this many world units of
// its position in x and y.
bool mayReach(PointF world, PointF textAt, const TextAttribute& text, float zoom) {
    const float bound = (static_cast<float>(text.content.size()) + 2.f) * text.fontSize + kGrowPx / zoom;
    return std::fabs(world.x - textAt.x) <= bound && std::fabs(world.y - textAt.y) <= bound;
}

bool drawnLargeEnough(const TextAttribute& text, float zoom) {
    return text.visible && !text.content.empty() && text.fontSize * zoom >= kMinimumTextPx;
}

// The pointer against the text box at its screen position.
bool pointerOnText(PointF world, PointF textAt, const TextAttribute& text, const CanvasView& view,
                   const MeasureTextAt& measure, Align align) {
    if (!mayReach(world, textAt, text, view.zoom)) return false;
    const PointF size = measure ? measure(text.content, text.fontSize * view.zoom) : PointF{};
    const PointF at = view.worldToScreen(textAt);
    const PointF mouse = view.worldToScreen(world);
    float left = at.x - size.x * 0.5f;
    if (align == Align::Right) left = at.x - size.x;
    if (align == Align::Left) left = at.x;
    const float top = at.y - size.y * 0.5f;
    const float minX = left - kGrowPx, minY = top - kGrowPx;
    const float maxX = left + size.x + kGrowPx, maxY = top + size.y + kGrowPx;
    return mouse.x >= minX && mouse.x < maxX && mouse.y >= minY && mouse.y < maxY;
}

} // namespace

PointF pinNameAnchor(const PlacedComponent& c, PointF pinPoint, float pinAngle, float pinLength) {
    const float length = pinLength > 0.f ? pinLength : 2.54f;
    const float a = pinAngle * 3.1415927f / 180.f;
    const PointF local{pinPoint.x + std::cos(a) * (length - 5.f), pinPoint.y - std::sin(a) * (length - 5.f)};
    return c.localToSheet(local);
}

bool hitAttributeText(PointF world, const std::vector<PlacedComponent>& components, const CanvasView& view,
                      const MeasureTextAt& measure, AttributeKey& key) {
    const float zoom = view.zoom;
    if (!(zoom > 0.f)) return false;
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        const PlacedComponent& c = *it;
        const PointF base{c.x, c.y};
        auto attributeHit = [&](const TextAttribute& text) {
            if (!drawnLargeEnough(text, zoom)) return false;
            const PointF at = base + rotateAboutOrigin({text.x, text.y}, c.rotation);
            return pointerOnText(world, at, text, view, measure, Align::Centre);
        };
        if (attributeHit(c.designatorAttribute)) {
            key = AttributeKey{c.id, "CompName", ""};
            return true;
        }
        if (attributeHit(c.valueAttribute)) {
            key = AttributeKey{c.id, "CompValue", ""};
            return true;
        }
        for (const ComponentPin& pin : c.pins) {
            const TextAttribute& text = pin.nameAttribute;
            if (!drawnLargeEnough(text, zoom)) continue;
            const ComponentPin* first = nullptr;
            for (const ComponentPin& p : c.pins)
                if (p.number == pin.number) {
                    first = &p;
                    break;
                }
            if (!first) continue;
            const PointF anchor = pinNameAnchor(c, {first->x, first->y}, first->angle, first->length);
            const float direction = normalizeAngle360(c.rotation + first->angle);
            const PointF at = anchor + rotateAboutOrigin({text.x, text.y}, c.rotation);
            Align align = Align::Centre;
            if (direction >= 350.f || direction <= 10.f)
                align = Align::Right;
            else if (direction >= 170.f && direction <= 190.f)
                align = Align::Left;
            if (pointerOnText(world, at, text, view, measure, align)) {
                key = AttributeKey{c.id, "PinName", pin.number};
                return true;
            }
        }
    }
    return false;
}
