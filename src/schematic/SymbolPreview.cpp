#include "schematic/SymbolPreview.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

} // namespace

std::vector<PinLabel> layoutPinLabels(const PinGraphic& pin, const PinLabelOptions& options) {
    std::vector<PinLabel> labels;
    if (pin.hidden) return labels;

    const Vec2f d = pin.end - pin.start;
    const float length = std::hypot(d.x, d.y);
    const Vec2f u = length > 0.0001f ? Vec2f{d.x / length, d.y / length} : Vec2f{1.f, 0.f};
    const bool vertical = std::fabs(u.y) > std::fabs(u.x);
    const Vec2f m{(pin.start.x + pin.end.x) / 2.f, (pin.start.y + pin.end.y) / 2.f};
    const float off = options.numberOffset;

    const bool showName = options.showNames && !pin.name.empty() && pin.name != "~";
    const bool showNumber = options.showNumbers && !pin.number.empty();

    const Vec2f above = vertical ? Vec2f{m.x - off, m.y} : Vec2f{m.x, m.y - off};
    const Vec2f below = vertical ? Vec2f{m.x + off, m.y} : Vec2f{m.x, m.y + off};
    const Vec2f anchorAbove{0.5f, 1.0f};
    const Vec2f anchorBelow{0.5f, 0.0f};

    const auto label = [&](const std::string& text, Vec2f position, Vec2f anchor, float size, bool isName) {
        labels.push_back(PinLabel{text, position, anchor, vertical, size, isName});
    };

    if (options.nameOffset > 0.f) {
        if (showName) {
            const float k = options.nameOffset;
            if (vertical) {
                const bool down = u.y > 0.f;
                label(pin.name, {pin.end.x, pin.end.y + (down ? k : -k)}, down ? Vec2f{1.f, 0.5f} : Vec2f{0.f, 0.5f},
                      pin.nameSize, true);
            } else {
                const bool right = u.x > 0.f;
                label(pin.name, {pin.end.x + (right ? k : -k), pin.end.y}, right ? Vec2f{0.f, 0.5f} : Vec2f{1.f, 0.5f},
                      pin.nameSize, true);
            }
        }
        if (showNumber) label(pin.number, above, anchorAbove, pin.numberSize, false);
    } else if (showName) {
        label(pin.name, above, anchorAbove, pin.nameSize, true);
        if (showNumber) label(pin.number, below, anchorBelow, pin.numberSize, false);
    } else if (showNumber) {
        label(pin.number, above, anchorAbove, pin.numberSize, false);
    }
    return labels;
}

std::array<Vec2f, 4> pinLabelCorners(const PinLabel& label, const SchematicTextMeasure& measure) {
    const Vec2f box = measure ? measure(label.text, label.size) : Vec2f{};
    const float w = box.x, h = box.y;
    const Vec2f p = label.position;
    const float ax = label.anchor.x, ay = label.anchor.y;
    if (label.vertical)
        return {Vec2f{p.x - h * ay, p.y + w * ax}, Vec2f{p.x - h * ay, p.y - w * (1.f - ax)},
                Vec2f{p.x + h * (1.f - ay), p.y - w * (1.f - ax)}, Vec2f{p.x + h * (1.f - ay), p.y + w * ax}};
    return {Vec2f{p.x - w * ax, p.y - h * ay}, Vec2f{p.x + w * (1.f - ax), p.y - h * ay},
            Vec2f{p.x + w * (1.f - ax), p.y + h * (1.f - ay)}, Vec2f{p.x - w * ax, p.y + h * (1.f - ay)}};
}

Vec2f symbolToScreen(const SymbolView& view, Vec2f p) {
    const float x = view.mirrored ? -p.x : p.x;
    const float r = view.rotation * kPi / 180.f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {(x * c - p.y * s) * view.scale + view.offset.x, (x * s + p.y * c) * view.scale + view.offset.y};
}

float symbolWidthToScreen(const SymbolView& view, float width) {
    return std::max((width > 0.f ? width : 0.1524f) * view.scale, 1.f);
}

SymbolView fitSymbolView(const KicadData::SymbolData& symbol, Vec2f boxMin, Vec2f boxMax, int unit, float margin) {
    SymbolView view;
    view.unit = unit;
    const Vec2f boxCentre{(boxMin.x + boxMax.x) / 2.f, (boxMin.y + boxMax.y) / 2.f};
    KicadData::Point2f lo, hi;
    if (!symbol.unitBounds(unit, lo, hi)) {
        view.offset = boxCentre;
        return view;
    }
    lo.x -= 2.f;
    lo.y -= 2.f;
    hi.x += 2.f;
    hi.y += 2.f;
    const float share = 1.f - 2.f * margin;
    const float usableW = (boxMax.x - boxMin.x) * share;
    const float usableH = (boxMax.y - boxMin.y) * share;
    const float grownW = hi.x - lo.x;
    const float grownH = hi.y - lo.y;
    view.scale = std::max(std::min(usableH / std::max(grownH, 1.f), usableW / std::max(grownW, 1.f)), 0.5f);
    const Vec2f grownCentre{(lo.x + hi.x) / 2.f, (lo.y + hi.y) / 2.f};
    view.offset = boxCentre - grownCentre * view.scale;
    return view;
}

int symbolFillMode(int32_t fillType, bool filled) {
    if (fillType >= 1 && fillType <= 3) return fillType;
    return filled ? 2 : 0;
}

PolylineOutline polylineOutline(const std::vector<Vec2f>& points, int fillMode) {
    PolylineOutline out;
    out.points = points;
    if (points.size() >= 2) {
        const Vec2f a = points.front();
        const Vec2f b = points.back();
        if (std::fabs(a.x - b.x) <= 0.0001f && std::fabs(a.y - b.y) <= 0.0001f) {
            out.closed = true;
            if (out.points.size() >= 4) out.points.pop_back();
        }
    }
    if (fillMode != 0) out.closed = true;
    return out;
}
