#include "schematic/ui/SchematicPrimitives.hpp"

#include "platform/Tessellator.hpp"
#include "uikit/ui/CanvasTextFont.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

ImVec2 toImVec2(Vec2f p) { return ImVec2(p.x, p.y); }
Vec2f toVec2f(ImVec2 p) { return Vec2f{p.x, p.y}; }

bool visible(ImU32 colour) { return colourIsVisible(colour); }

// The width of a run of text in the canvas face at a pixel size.
float runWidth(const ImFont* font, float pixels, const std::string& text) {
    if (text.empty()) return 0.f;
    return font->CalcTextSizeA(pixels, FLT_MAX, 0.f, text.data(), text.data() + text.size()).x;
}

// Turns the vertices from index `first` on about `pivot` by angleDeg
// (positive turns clockwise on a y-down screen).
void rotateVertices(ImDrawList* drawList, int first, ImVec2 pivot, float angleDeg) {
    const float a = angleDeg * 3.14159265358979f / 180.f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    for (int i = first; i < drawList->VtxBuffer.Size; ++i) {
        ImVec2& p = drawList->VtxBuffer[i].pos;
        const float dx = p.x - pivot.x;
        const float dy = p.y - pivot.y;
        p = ImVec2(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c);
    }
}

} // namespace

void drawStyledArc(ImDrawList* drawList, ImVec2 start, ImVec2 middle, ImVec2 end, const GraphicStyle& style,
                   const SchematicTheme& theme) {
    const std::vector<Vec2f> arc = arcThroughThreePoints(toVec2f(start), toVec2f(middle), toVec2f(end), 1.0f);
    std::vector<ImVec2> points;
    points.reserve(arc.size());
    for (const Vec2f& p : arc) points.push_back(toImVec2(p));
    const ImU32 fill = style.fillColorFor(theme);
    if (points.size() > 2 && visible(fill))
        drawList->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), fill);
    drawList->AddPolyline(points.data(), static_cast<int>(points.size()), style.strokeColor(theme), ImDrawFlags_None,
                          style.outlineWidth());
}

void drawStyledCircle(ImDrawList* drawList, ImVec2 centre, float radius, const GraphicStyle& style,
                      const SchematicTheme& theme) {
    const int segments = circleSegmentCount(radius);
    const ImU32 fill = style.fillColorFor(theme);
    if (fill != 0u) drawList->AddCircleFilled(centre, radius, fill, segments);
    drawList->AddCircle(centre, radius, style.strokeColor(theme), segments, style.outlineWidth());
}

void drawStyledPolyline(ImDrawList* drawList, const ImVec2* points, int count, bool closed, const GraphicStyle& style,
                        const SchematicTheme& theme) {
    if (!points || count < 2) return;
    const ImU32 fill = style.fillColorFor(theme);
    if (closed && count > 2 && visible(fill)) drawList->AddConvexPolyFilled(points, count, fill);
    drawList->AddPolyline(points, count, style.strokeColor(theme), closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                          style.outlineWidth());
}

void drawStyledQuad(ImDrawList* drawList, const ImVec2 corners[4], const GraphicStyle& style,
                    const SchematicTheme& theme) {
    const ImU32 fill = style.fillColorFor(theme);
    if (visible(fill)) drawList->AddQuadFilled(corners[0], corners[1], corners[2], corners[3], fill);
    drawList->AddPolyline(corners, 4, style.strokeColor(theme), ImDrawFlags_Closed, style.outlineWidth());
}

ImVec2 measureSchematicText(const std::string& text, float size) {
    const ImFont* font = canvasTextFont();
    if (!font) return ImVec2(0.f, 0.f);
    const float pixels = schematicFontPixels(size);
    const std::string plain = stripOverbarMarks(text);
    return font->CalcTextSizeA(pixels, FLT_MAX, 0.f, plain.data(), plain.data() + plain.size());
}

SchematicTextMeasure schematicTextMeasure() {
    return [](const std::string& text, float size) {
        const ImVec2 box = measureSchematicText(text, size);
        return Vec2f{box.x, box.y};
    };
}

void drawSchematicText(ImDrawList* drawList, const std::string& text, ImVec2 position, float size, float angleDeg,
                       ImU32 colour, ImVec2 anchor) {
    if (text.empty() || !(size >= 2.f) || !visible(colour)) return;
    const ImFont* font = canvasTextFont();
    if (!font) return;
    const float pixels = schematicFontPixels(size);
    const ImVec2 box = measureSchematicText(text, size);
    const ImVec2 origin(position.x - anchor.x * box.x, position.y - anchor.y * box.y);
    const bool turned = std::fabs(angleDeg) >= 0.01f;
    // Turned text is laid out unturned first, and the font culls glyphs by
    // the clip rectangle at their unturned place. While it is laid out, the
    // rectangle that the font reads is opened wide; the draw command keeps
    // the list's own clip rectangle, so the turned text is still clipped.
    const ImVec4 listClip = drawList->_CmdHeader.ClipRect;
    if (turned) drawList->_CmdHeader.ClipRect = ImVec4(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
    const int firstVertex = drawList->VtxBuffer.Size;

    float x = origin.x;
    const float barY = origin.y + 0.08f * pixels;
    const float barWidth = std::max(0.06f * pixels, 1.f);
    for (const OverbarRun& run : splitOverbarRuns(text)) {
        const float w = runWidth(font, pixels, run.text);
        if (!run.text.empty())
            drawList->AddText(font, pixels, ImVec2(x, origin.y), colour, run.text.data(),
                              run.text.data() + run.text.size());
        if (run.overbar && w > 0.f) drawList->AddLine(ImVec2(x, barY), ImVec2(x + w, barY), colour, barWidth);
        x += w;
    }
    if (turned) {
        drawList->_CmdHeader.ClipRect = listClip;
        rotateVertices(drawList, firstVertex, position, -angleDeg);
    }
}

PolygonTriangles tessellatePolygon(const ImVec2* points, int count) {
    PolygonTriangles out;
    if (!points || count < 3) return out;
    std::vector<platform::TessPoint> contour;
    contour.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) contour.push_back({points[i].x, points[i].y});
    const platform::Tessellation t = platform::tessellate({contour}, platform::WindingRule::NonZero);
    if (!t.error.empty()) return out;
    out.points.reserve(t.triangles.size());
    for (size_t i = 0; i + 2 < t.triangles.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) out.points.push_back(ImVec2(t.triangles[i + k].x, t.triangles[i + k].y));
    out.ok = true;
    return out;
}

void fillPolygon(ImDrawList* drawList, const ImVec2* points, int count, ImU32 colour) {
    if (!points || count < 3) return;
    fillPolygon(drawList, points, count, tessellatePolygon(points, count), colour);
}

void fillPolygon(ImDrawList* drawList, const ImVec2* points, int count, const PolygonTriangles& triangles,
                 ImU32 colour, ImVec2 offset, float scale) {
    if (!points || count < 3) return;
    std::vector<ImVec2> outline;
    outline.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        outline.push_back(ImVec2(offset.x + scale * points[i].x, offset.y + scale * points[i].y));
    if (!triangles.ok) {
        drawList->AddConvexPolyFilled(outline.data(), count, colour);
        return;
    }
    const ImDrawListFlags saved = drawList->Flags;
    drawList->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    const std::vector<ImVec2>& t = triangles.points;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const ImVec2 a(offset.x + scale * t[i].x, offset.y + scale * t[i].y);
        const ImVec2 b(offset.x + scale * t[i + 1].x, offset.y + scale * t[i + 1].y);
        const ImVec2 c(offset.x + scale * t[i + 2].x, offset.y + scale * t[i + 2].y);
        drawList->AddTriangleFilled(a, b, c, colour);
    }
    drawList->Flags = saved;
    drawList->AddPolyline(outline.data(), count, colour, ImDrawFlags_Closed, 1.0f);
}
