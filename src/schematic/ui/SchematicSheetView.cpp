#include "schematic/ui/SchematicSheetView.hpp"

#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/SheetDrawing.hpp"
#include "schematic/SymbolPreview.hpp"
#include "schematic/WireList.hpp"
#include "schematic/ui/MarkerView.hpp"
#include "schematic/ui/SchematicPrimitives.hpp"
#include "schematic/ui/SymbolPreviewView.hpp"
#include "uikit/ui/CanvasTextFont.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

ImVec2 toIm(PointF p) { return {p.x, p.y}; }
PointF fromIm(ImVec2 p) { return {p.x, p.y}; }

SheetTransform transformOf(const PlacedComponent& component, ImVec2 screenPosition, float zoom) {
    return {fromIm(screenPosition), component.rotation, zoom};
}

ImU32 withAlpha(ImU32 colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

bool pinNameSelected(const std::set<AttributeKey>& selected, const PlacedComponent& component,
                     const ComponentPin& pin) {
    return selected.count(AttributeKey{component.id, "PinName", pin.number}) != 0;
}

// Whether the component, drawn at `screen`, can reach the clip rectangle.
bool mayReachClip(const PlacedComponent& component, ImVec2 screen, float zoom, const ImVec4& clip) {
    const float reach = componentReach(component) * std::fabs(zoom) + 16.f;
    if (!std::isfinite(reach) || !std::isfinite(screen.x) || !std::isfinite(screen.y)) return true;
    return screen.x + reach >= clip.x && screen.x - reach <= clip.z && screen.y + reach >= clip.y &&
           screen.y - reach <= clip.w;
}

} // namespace

// ---------------------------------------------------------------------------
// Texts

ImFont* sheetTextFont() { return canvasTextFont(); }

ImVec2 measureSheetText(const std::string& text, float pixelSize) {
    ImFont* font = sheetTextFont();
    if (!font || text.empty()) return {0.f, 0.f};
    return font->CalcTextSizeA(pixelSize, FLT_MAX, 0.f, text.data(), text.data() + text.size());
}

void drawRotatedText(ImDrawList* drawList, ImFont* font, float pixelSize, ImVec2 position, ImU32 colour,
                     float angleDegrees, const std::string& text) {
    if (!drawList || text.empty()) return;
    if (!font) font = sheetTextFont();
    if (!font || !(pixelSize > 0.f)) return;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (std::fabs(angleDegrees) < 0.1f || std::fabs(angleDegrees - 360.f) < 0.1f) {
        drawList->AddText(font, pixelSize, position, colour, begin, end);
        return;
    }
    if ((colour >> 24) == 0u) return;
    const float scale = font->FontSize > 0.f ? pixelSize / font->FontSize : 1.f;
    const float radians = angleDegrees * kPi / 180.f;
    const float c = std::cos(radians), s = std::sin(radians);
    auto turn = [&](float u, float v) { return ImVec2(position.x + u * c - v * s, position.y + u * s + v * c); };

    drawList->PushTextureID(font->ContainerAtlas->TexID);
    float pen = 0.f;
    for (const char* p = begin; p < end;) {
        unsigned int codepoint = 0;
        const int bytes = ImTextCharFromUtf8(&codepoint, p, end);
        if (bytes <= 0 || codepoint == 0) break;
        p += bytes;
        if (codepoint < 32) continue;
        const ImFontGlyph* glyph = font->FindGlyph(static_cast<ImWchar>(codepoint));
        if (!glyph) continue;
        if (glyph->Visible) {
            const float x0 = pen + glyph->X0 * scale, x1 = pen + glyph->X1 * scale;
            const float y0 = glyph->Y0 * scale, y1 = glyph->Y1 * scale;
            drawList->PrimReserve(6, 4);
            drawList->PrimQuadUV(turn(x0, y0), turn(x1, y0), turn(x1, y1), turn(x0, y1), ImVec2(glyph->U0, glyph->V0),
                                 ImVec2(glyph->U1, glyph->V0), ImVec2(glyph->U1, glyph->V1),
                                 ImVec2(glyph->U0, glyph->V1), colour);
        }
        pen += scale * glyph->AdvanceX;
    }
    drawList->PopTextureID();
}

void drawCentredText(ImDrawList* drawList, ImVec2 centre, const std::string& text, float zoom, float angleDegrees,
                     ImU32 colour) {
    if (text.empty()) return;
    const float f = ImGui::GetFontSize();
    const ImVec2 size = measureSheetText(text, f);
    const PointF origin = rotatedTextOrigin(fromIm(centre), {size.x * zoom, size.y * zoom}, angleDegrees);
    drawRotatedText(drawList, nullptr, f * zoom, toIm(origin), colour, angleDegrees, text);
}

void drawAttributeText(const AttributeDrawContext& context, const TextAttribute& attribute, ImU32 colour,
                       bool autoPlace, PointF autoPosition) {
    if (!context.component) return;
    const SheetTransform t = transformOf(*context.component, context.screenPosition, context.zoom);
    const auto placed = placeAttributeText(attribute, t, autoPlace, autoPosition);
    if (!placed) return;
    const ImVec2 size = measureSheetText(attribute.content, placed->pixelSize);
    const PointF origin = rotatedTextOrigin(placed->centre, fromIm(size), placed->angle);
    drawRotatedText(context.drawList, nullptr, placed->pixelSize, toIm(origin), colour, placed->angle,
                    attribute.content);
}

// ---------------------------------------------------------------------------
// Shapes

void drawSymbolPolyline(const SymbolDrawContext& context, const SymbolShape& shape) {
    const SheetTransform t{fromIm(context.screenPosition), context.rotation, context.zoom};
    const std::vector<PointF> points = polylineDrawPoints(shape.points, shape.closed);
    std::vector<ImVec2> screen;
    screen.reserve(points.size());
    for (const PointF& p : points) screen.push_back(toIm(t.apply(p)));
    drawStyledPolyline(context.drawList, screen.data(), static_cast<int>(screen.size()), shape.closed, context.style,
                       *context.theme);
}

void drawSymbolShape(const SymbolDrawContext& context, const SymbolShape& shape) {
    if (!context.drawList || !context.theme) return;
    const SheetTransform t{fromIm(context.screenPosition), context.rotation, context.zoom};
    switch (shape.kind) {
    case SymbolShape::Rectangle: {
        const ImVec2 corners[4] = {toIm(t.apply({shape.x1, shape.y1})), toIm(t.apply({shape.x2, shape.y1})),
                                   toIm(t.apply({shape.x2, shape.y2})), toIm(t.apply({shape.x1, shape.y2}))};
        drawStyledQuad(context.drawList, corners, context.style, *context.theme);
        break;
    }
    case SymbolShape::Circle:
        drawStyledCircle(context.drawList, toIm(t.apply({shape.cx, shape.cy})), shape.r * context.zoom, context.style,
                         *context.theme);
        break;
    case SymbolShape::Polyline:
        drawSymbolPolyline(context, shape);
        break;
    case SymbolShape::Arc:
        drawStyledArc(context.drawList, toIm(t.apply({shape.x1, shape.y1})), toIm(t.apply({shape.x2, shape.y2})),
                      toIm(t.apply({shape.x3, shape.y3})), context.style, *context.theme);
        break;
    case SymbolShape::Text:
        drawSchematicText(context.drawList, shape.content, toIm(t.apply({shape.x, shape.y})), shape.size * context.zoom,
                          symbolTextAngle(shape.angle, context.rotation), textColor(shape.stroke, *context.theme),
                          ImVec2(0.5f, 0.5f));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Pins and sheet entries

void drawComponentPins(ImDrawList* drawList, const PlacedComponent& component, ImVec2 screenPosition, float zoom,
                       const std::set<AttributeKey>& selectedAttributes) {
    const SchematicTheme& theme = currentSchematicTheme();
    const SheetTransform t = transformOf(component, screenPosition, zoom);
    const float thickness = std::max(1.524f * zoom, 1.f);
    for (const ComponentPin& pin : component.pins) {
        if (pin.hidden) continue;
        PinGraphic graphic;
        graphic.start = t.apply({pin.x, pin.y});
        graphic.end = t.apply(pinBodyEnd(pin));
        graphic.name = shownPinName(pin);
        graphic.number = shownPinNumber(pin);
        graphic.nameSize = zoom * pin.nameAttribute.fontSize;
        graphic.numberSize = zoom * pin.numberAttribute.fontSize;
        graphic.hidden = false;
        PinLabelOptions options;
        options.showNames = pin.nameAttribute.visible;
        options.showNumbers = pin.numberAttribute.visible;
        options.nameOffset = zoom * component.pinNameOffset;
        options.numberOffset = 1.5f * zoom;
        const ImU32 nameColour = pinNameSelected(selectedAttributes, component, pin) ? theme.highlight : 0u;
        drawPin(drawList, graphic, options, theme, thickness, 0u, nameColour, 0u);
    }
}

void drawSheetEntries(ImDrawList* drawList, const PlacedComponent& component, ImVec2 screenPosition, float zoom,
                      const std::set<AttributeKey>& selectedAttributes) {
    const SchematicTheme& theme = currentSchematicTheme();
    const SheetTransform t = transformOf(component, screenPosition, zoom);
    const PointF box = sheetEntryBoxSize(component);
    const float thickness = std::max(1.5f * zoom, 1.f);
    for (const ComponentPin& pin : component.pins) {
        const PointF p{pin.x, pin.y};
        const SheetEntryGeometry g = sheetEntryGeometry(p, box);
        ImVec2 tag[6];
        for (size_t i = 0; i < g.tag.size(); ++i) tag[i] = toIm(t.apply(g.tag[i]));
        drawList->AddPolyline(tag, 6, theme.sheetEntry, ImDrawFlags_None, thickness);
        drawList->AddCircleFilled(toIm(t.apply(p)), 3.f * zoom, theme.pinLine);

        const std::string name = shownPinName(pin);
        if (!pin.nameAttribute.visible || name.empty()) continue;
        const ImU32 colour = pinNameSelected(selectedAttributes, component, pin) ? theme.highlight : theme.sheetEntry;
        const float pixelSize = std::max(zoom * pin.nameAttribute.fontSize, 8.f);
        const ImVec2 size = measureSheetText(name, pixelSize);
        const SheetEntryText text = sheetEntryTextPlacement(t.apply(g.nameAnchor), g.inward, fromIm(size));
        drawRotatedText(drawList, nullptr, pixelSize, toIm(text.origin), colour, text.angle, name);
    }
}

void drawComponentSymbol(ImDrawList* drawList, const PlacedComponent& component, ImVec2 screenPosition, float zoom,
                         const CanvasView& view, const std::set<AttributeKey>& selectedAttributes) {
    (void)view;
    const SchematicTheme& theme = currentSchematicTheme();
    SymbolDrawContext context;
    context.drawList = drawList;
    context.rotation = component.rotation;
    context.screenPosition = screenPosition;
    context.zoom = zoom;
    context.theme = &theme;
    for (int pass = 0; pass < 2; ++pass) {
        for (const SymbolShape& shape : component.shapes) {
            const bool background = shape.fill == 2 || shape.fill == 3;
            if (background != (pass == 0)) continue;
            context.style.fillMode = std::clamp(static_cast<int>(shape.fill), 0, 3);
            context.style.stroke = shape.stroke;
            context.style.fillColor = shape.fillColor;
            context.style.width = std::max((shape.width > 0.f ? shape.width : 1.524f) * zoom, 1.f);
            drawSymbolShape(context, shape);
        }
    }
    if (component.type == "HierarchicalSheet")
        drawSheetEntries(drawList, component, screenPosition, zoom, selectedAttributes);
    else
        drawComponentPins(drawList, component, screenPosition, zoom, selectedAttributes);
}

// ---------------------------------------------------------------------------
// Selection and no-connect

void drawSelectionHighlight(ImDrawList* drawList, const PlacedComponent& component, PointF sheetOrigin, float zoom) {
    const auto corners = selectionHighlightCorners(component);
    if (!drawList || !corners) return;
    const SchematicTheme& theme = currentSchematicTheme();
    const SheetTransform t = componentTransform(component, sheetOrigin, zoom);
    ImVec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = toIm(t.apply((*corners)[i]));
    drawList->AddConvexPolyFilled(screen, 4, withAlpha(theme.highlight, 40));
    drawList->AddPolyline(screen, 4, theme.highlight, ImDrawFlags_Closed, 1.5f);
}

void drawSelectionHighlight(const PlacedComponent& component, PointF sheetOrigin, float zoom) {
    drawSelectionHighlight(ImGui::GetWindowDrawList(), component, sheetOrigin, zoom);
}

void drawNoConnectCross(ImDrawList* drawList, ImVec2 position, float zoom, bool selected, const SchematicTheme& theme) {
    const float s = 6.1f * zoom;
    const float thickness = std::max(1.5f * zoom, 1.f);
    const ImU32 colour = selected ? theme.highlight : theme.noConnect;
    drawList->AddLine(ImVec2(position.x - s, position.y - s), ImVec2(position.x + s, position.y + s), colour,
                      thickness);
    drawList->AddLine(ImVec2(position.x - s, position.y + s), ImVec2(position.x + s, position.y - s), colour,
                      thickness);
}

// ---------------------------------------------------------------------------
// The sheet

void drawSchematicSheet(ImDrawList* drawList, const CanvasView& view, const std::vector<PlacedComponent>& components,
                        const std::set<std::string>& selectedComponents,
                        const std::set<AttributeKey>& selectedAttributes, PointF sheetOrigin, float zoom,
                        const SchematicNetTable& netTable, const WireList& wireList) {
    if (!drawList) return;
    const SchematicTheme& theme = currentSchematicTheme();
    // Built on the first net label: the nearest pins and attached wires of
    // every label come from one pass over the sheet.
    std::optional<SheetDrawingIndex> index;
    const ImVec4 clip = drawList->_ClipRectStack.empty() ? ImVec4(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX)
                                                         : drawList->_ClipRectStack.back();
    for (const PlacedComponent& component : components) {
        const ImVec2 screen = toIm(componentScreenPosition(component, sheetOrigin, zoom));
        if (!mayReachClip(component, screen, zoom, clip)) continue;
        const bool selected = selectedComponents.count(component.id) != 0;
        switch (classifySheetComponent(component)) {
        case SheetItemKind::NetLabel: {
            if (!index) index.emplace(components, &wireList);
            PlacedComponent label = component;
            const PinOrientation nearest = index->orientationFromNearestPin(component);
            if (nearest.found) label.rotation = static_cast<float>(nearest.orientation);
            drawNetLabelOriented(drawList, view, label, selected, netTable, index->netLabelWireOrientation(label));
            break;
        }
        case SheetItemKind::Supply:
            drawPowerSymbol(drawList, view, component, selected, netTable);
            break;
        case SheetItemKind::Ground:
            drawGroundSymbol(drawList, view, component, selected, netTable);
            break;
        case SheetItemKind::Probe:
            drawProbe(drawList, view, component, selected, netTable);
            break;
        case SheetItemKind::NoConnect:
            drawNoConnectCross(drawList, screen, zoom, selected, theme);
            break;
        case SheetItemKind::Symbol:
            drawComponentSymbol(drawList, component, screen, zoom, view, selectedAttributes);
            break;
        }
        if (selected) drawSelectionHighlight(drawList, component, sheetOrigin, zoom);

        AttributeDrawContext context{drawList, &component, &view, screen, zoom};
        const bool label = isNetLabelComponent(component);
        if (usesAutomaticAttributePlacement(component)) {
            const AutomaticAttributePoints points = automaticAttributePoints(component);
            drawAttributeText(context, component.designatorAttribute, theme.designatorText, true, points.designator);
            if (!label) drawAttributeText(context, component.valueAttribute, theme.valueText, true, points.value);
        } else {
            drawAttributeText(context, component.designatorAttribute, theme.designatorText, false, {});
            if (!label) drawAttributeText(context, component.valueAttribute, theme.valueText, false, {});
        }
    }
}
