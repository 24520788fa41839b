#include "schematic/ui/SymbolPreviewView.hpp"

#include "schematic/ui/SchematicPrimitives.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

ImVec2 toImVec2(Vec2f p) { return ImVec2(p.x, p.y); }

// Draws the shapes of one pass: bodies (fill modes 2 and 3) or the rest.
void drawShapes(ImDrawList* drawList, const KicadData::SymbolData& symbol, const SymbolView& view,
                const SchematicTheme& theme, bool multiple, bool bodies) {
    const auto inPass = [bodies](int fillMode) { return (fillMode == 2 || fillMode == 3) == bodies; };
    const auto map = [&view](float x, float y) { return toImVec2(symbolToScreen(view, Vec2f{x, y})); };

    for (const KicadData::RectData& r : symbol.rectangles) {
        const int mode = symbolFillMode(r.fillType, r.filled);
        if (!KicadData::showsUnitItem(multiple, r.unit, view.unit) || !inPass(mode)) continue;
        const ImVec2 corners[4] = {map(r.x1, r.y1), map(r.x2, r.y1), map(r.x2, r.y2), map(r.x1, r.y2)};
        drawStyledQuad(drawList, corners,
                       GraphicStyle{mode, r.strokeColour, r.fillColour, symbolWidthToScreen(view, r.strokeWidth)},
                       theme);
    }
    for (const KicadData::CircleData& c : symbol.circles) {
        const int mode = symbolFillMode(c.fillType, c.filled);
        if (!KicadData::showsUnitItem(multiple, c.unit, view.unit) || !inPass(mode)) continue;
        drawStyledCircle(drawList, map(c.centerX, c.centerY), c.radius * view.scale,
                         GraphicStyle{mode, c.strokeColour, c.fillColour, symbolWidthToScreen(view, c.strokeWidth)},
                         theme);
    }
    for (const KicadData::ArcData& a : symbol.arcs) {
        const int mode = symbolFillMode(a.fillType, false);
        if (!KicadData::showsUnitItem(multiple, a.unit, view.unit) || !inPass(mode)) continue;
        drawStyledArc(drawList, map(a.startX, a.startY), map(a.midX, a.midY), map(a.endX, a.endY),
                      GraphicStyle{mode, a.strokeColour, a.fillColour, symbolWidthToScreen(view, a.strokeWidth)},
                      theme);
    }
    for (const KicadData::PolylineData& p : symbol.polylines) {
        const int mode = symbolFillMode(p.fillType, p.filled);
        if (p.points.size() < 2 || !KicadData::showsUnitItem(multiple, p.unit, view.unit) || !inPass(mode)) continue;
        std::vector<Vec2f> mapped;
        mapped.reserve(p.points.size());
        for (const KicadData::Point2f& q : p.points) mapped.push_back(symbolToScreen(view, Vec2f{q.x, q.y}));
        const PolylineOutline outline = polylineOutline(mapped, mode);
        std::vector<ImVec2> points;
        points.reserve(outline.points.size());
        for (const Vec2f& q : outline.points) points.push_back(toImVec2(q));
        drawStyledPolyline(drawList, points.data(), static_cast<int>(points.size()), outline.closed,
                           GraphicStyle{mode, p.strokeColour, p.fillColour, symbolWidthToScreen(view, p.strokeWidth)},
                           theme);
    }
}

} // namespace

void drawPin(ImDrawList* drawList, const PinGraphic& pin, const PinLabelOptions& options, const SchematicTheme& theme,
             float thickness, ImU32 lineColour, ImU32 nameColour, ImU32 numberColour) {
    const ImU32 line = lineColour != 0u ? lineColour : (pin.hidden ? theme.hiddenPinLine : theme.pinLine);
    const ImVec2 start = toImVec2(pin.start);
    drawList->AddLine(start, toImVec2(pin.end), line, std::max(thickness, 1.f));
    drawList->AddCircle(start, std::max(0.9f * thickness, 2.f), line, 12, std::max(0.5f * thickness, 1.f));
    for (const PinLabel& label : layoutPinLabels(pin, options)) {
        const ImU32 colour = label.isName ? (nameColour != 0u ? nameColour : theme.pinName)
                                          : (numberColour != 0u ? numberColour : theme.pinNumber);
        drawSchematicText(drawList, label.text, toImVec2(label.position), label.size, label.vertical ? 90.f : 0.f,
                          colour, toImVec2(label.anchor));
    }
}

void drawSymbolWithView(ImDrawList* drawList, const KicadData::SymbolData& symbol, const SymbolView& view,
                        const SchematicTheme& theme) {
    const bool multiple = symbol.hasMultipleUnits();
    drawShapes(drawList, symbol, view, theme, multiple, true);
    drawShapes(drawList, symbol, view, theme, multiple, false);

    for (const KicadData::TextData& t : symbol.texts) {
        if (!KicadData::showsUnitItem(multiple, t.unit, view.unit)) continue;
        drawSchematicText(drawList, t.text, toImVec2(symbolToScreen(view, Vec2f{t.x, t.y})), view.scale * t.size,
                          t.angle - view.rotation, textColor(t.colour, theme), ImVec2(0.5f, 0.5f));
    }

    PinLabelOptions options;
    options.showNames = !symbol.pinNamesHidden;
    options.showNumbers = !symbol.pinNumbersHidden;
    options.nameOffset = view.scale * symbol.pinNameOffset;
    options.numberOffset = view.scale * 0.15f;
    const float thickness = std::max(view.scale * 0.1524f, 1.f);
    for (const KicadData::PinData& p : symbol.pins) {
        if (p.hidden || !KicadData::showsUnitItem(multiple, p.unit, view.unit)) continue;
        const float a = p.orientation * 3.14159265358979f / 180.f;
        PinGraphic pin;
        pin.start = symbolToScreen(view, Vec2f{p.x, p.y});
        pin.end = symbolToScreen(view, Vec2f{p.x + p.length * std::cos(a), p.y + p.length * std::sin(a)});
        pin.name = p.name;
        pin.number = p.number;
        pin.nameSize = view.scale * p.nameSize;
        pin.numberSize = view.scale * p.numberSize;
        drawPin(drawList, pin, options, theme, thickness);
    }
}
