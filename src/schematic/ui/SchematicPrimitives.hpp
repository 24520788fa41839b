#pragma once
// The drawing primitives of schematic symbols: arcs, circles, polylines and
// quadrilaterals styled by a GraphicStyle and a SchematicTheme, texts with
// overbar runs and rotation, and the fill of concave polygons. Everything is
// in screen pixels and goes into an immediate-mode draw list. Texts are drawn
// with the large canvas face (uikit/ui/CanvasTextFont.hpp) scaled to the
// wanted size, so they stay sharp at any zoom.
#include "schematic/SchematicTheme.hpp"
#include "schematic/SymbolPreview.hpp"

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

// The arc from start through middle to end (one pixel per unit): filled as
// one convex polygon when it has more than two points and the style's fill
// colour is visible, then stroked as an open polyline.
void drawStyledArc(ImDrawList* drawList, ImVec2 start, ImVec2 middle, ImVec2 end, const GraphicStyle& style,
                   const SchematicTheme& theme);

// A circle of circleSegmentCount(radius) segments: filled when the style's
// fill colour is not 0, then its outline.
void drawStyledCircle(ImDrawList* drawList, ImVec2 centre, float radius, const GraphicStyle& style,
                      const SchematicTheme& theme);

// A polyline of count points (nothing below two): a closed one of more than
// two points is filled (convex) when the fill colour is visible; then the
// outline, closed or open.
void drawStyledPolyline(ImDrawList* drawList, const ImVec2* points, int count, bool closed, const GraphicStyle& style,
                        const SchematicTheme& theme);

// Four corners in drawing order: filled when the fill colour is visible, then
// the closed outline.
void drawStyledQuad(ImDrawList* drawList, const ImVec2 corners[4], const GraphicStyle& style,
                    const SchematicTheme& theme);

// The pixel size the canvas face is drawn at for a text size: size * 1.4.
inline float schematicFontPixels(float size) { return size * 1.4f; }

// Width and height of the text without its overbar marks, at size * 1.4
// pixels, without wrapping. (0, 0) without an interface font.
ImVec2 measureSchematicText(const std::string& text, float size);

// measureSchematicText as the measure that pure layout code takes (for
// pinLabelCorners and other hit tests of texts).
SchematicTextMeasure schematicTextMeasure();

// The text with its overbar runs, anchored at position by anchor (fractions
// of the measured box: (0, 0) top left, (0.5, 0.5) centre) and turned about
// position by -angle degrees (angle 90 reads upwards). Nothing for an empty
// text, a size below 2 or an invisible colour.
void drawSchematicText(ImDrawList* drawList, const std::string& text, ImVec2 position, float size, float angleDeg,
                       ImU32 colour, ImVec2 anchor);

// Triangles covering a polygon's inside (non-zero winding), three points a
// triangle, in the units of the points given. `ok` is false when the
// tessellator failed; the polygon is then filled as a convex polygon.
// Callers that redraw an unchanged polygon every frame keep this and pass it
// to the second fillPolygon.
struct PolygonTriangles {
    std::vector<ImVec2> points;
    bool ok = false;
};
PolygonTriangles tessellatePolygon(const ImVec2* points, int count);

// Fills any simple polygon, convex or not (nothing below three points): the
// triangles without anti-aliasing (no seams), then the outline as a closed
// 1-pixel polyline in the same colour for a smooth edge.
void fillPolygon(ImDrawList* drawList, const ImVec2* points, int count, ImU32 colour);
// The same with triangles made before by tessellatePolygon from these points;
// points and triangles are mapped to the screen as offset + scale * p (so they
// may be kept in world units while the view pans and zooms).
void fillPolygon(ImDrawList* drawList, const ImVec2* points, int count, const PolygonTriangles& triangles,
                 ImU32 colour, ImVec2 offset = ImVec2(0.f, 0.f), float scale = 1.f);
