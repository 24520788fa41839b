// The schematic drawing primitives, read back from the draw list they fill.
#include "schematic/ui/SchematicPrimitives.hpp"

#include "DrawListFixture.hpp"
#include "design/GraphicItems.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using schematic_test::DrawListFixture;
class SchematicPrimitivesTest : public DrawListFixture {};

const uint32_t kOwn = packColor(10, 20, 30, 255);

TEST_F(SchematicPrimitivesTest, CircleSegmentsAndFill) {
    struct Case {
        float radius;
        int fillMode;
        const SchematicTheme* theme;
        int vertices;  // fill: one per segment; outline: four per segment
    };
    const Case cases[] = {
        {10.f, 0, &paperSchematicTheme(), 16 * 4},
        {10.f, 1, &paperSchematicTheme(), 16 + 16 * 4},
        {200.f, 1, &paperSchematicTheme(), 96 + 96 * 4},
        {50.f, 2, &paperSchematicTheme(), 40 + 40 * 4},
        // The dark body fill is 0: no fill at all.
        {50.f, 2, &darkSchematicTheme(), 40 * 4},
    };
    for (const Case& c : cases) {
        const int first = vertexCount();
        drawStyledCircle(drawList_, ImVec2(300, 300), c.radius, GraphicStyle{c.fillMode, 0u, 0u, 1.f}, *c.theme);
        EXPECT_EQ(vertexCount() - first, c.vertices) << "radius " << c.radius << " mode " << c.fillMode;
    }
}

TEST_F(SchematicPrimitivesTest, ArcTakesStrokeColourByTheme) {
    const float h = 100.f / std::sqrt(2.f);
    const ImVec2 a(400, 300), b(300 + h, 300 + h), c(300, 400);
    struct Case {
        const SchematicTheme* theme;
        int fillMode;
        uint32_t stroke;
        int vertices;
    };
    const Case cases[] = {
        {&paperSchematicTheme(), 0, kOwn, 39 * 4},           // 40 points, open
        {&darkSchematicTheme(), 0, darkSchematicTheme().bodyOutline, 39 * 4},
        {&paperSchematicTheme(), 1, kOwn, 40 + 39 * 4},      // filled with the outline colour
    };
    for (const Case& k : cases) {
        const int first = vertexCount();
        drawStyledArc(drawList_, a, b, c, GraphicStyle{k.fillMode, kOwn, 0u, 1.f}, *k.theme);
        EXPECT_EQ(vertexCount() - first, k.vertices);
        EXPECT_EQ(coloursFrom(first), std::vector<ImU32>{k.stroke});
        const Box box = boxFrom(first);
        EXPECT_NEAR(box.min.x, 300.f, 1.f);
        EXPECT_NEAR(box.max.y, 400.f, 1.f);
    }
    // Collinear points: one straight segment.
    const int first = vertexCount();
    drawStyledArc(drawList_, ImVec2(0, 0), ImVec2(5, 5), ImVec2(10, 10), GraphicStyle{1, 0u, 0u, 1.f},
                  paperSchematicTheme());
    EXPECT_EQ(vertexCount() - first, 4);
}

TEST_F(SchematicPrimitivesTest, PolylineAndQuad) {
    const ImVec2 tri[] = {{10, 10}, {60, 10}, {35, 50}};
    struct Case {
        int count;
        bool closed;
        int fillMode;
        const SchematicTheme* theme;
        int vertices;
    };
    const Case cases[] = {
        {1, true, 1, &paperSchematicTheme(), 0},
        {2, true, 1, &paperSchematicTheme(), 2 * 4},      // two points: never filled
        {3, false, 1, &paperSchematicTheme(), 2 * 4},     // open: never filled
        {3, true, 0, &paperSchematicTheme(), 3 * 4},
        {3, true, 2, &paperSchematicTheme(), 3 + 3 * 4},
        {3, true, 2, &darkSchematicTheme(), 3 * 4},       // invisible dark body fill
    };
    for (const Case& c : cases) {
        const int first = vertexCount();
        drawStyledPolyline(drawList_, tri, c.count, c.closed, GraphicStyle{c.fillMode, 0u, 0u, 1.f}, *c.theme);
        EXPECT_EQ(vertexCount() - first, c.vertices) << c.count << " points, mode " << c.fillMode;
    }

    const ImVec2 quad[4] = {{100, 100}, {200, 100}, {200, 150}, {100, 150}};
    int first = vertexCount();
    drawStyledQuad(drawList_, quad, GraphicStyle{3, kOwn, packColor(1, 2, 3, 255), 2.5f}, paperSchematicTheme());
    EXPECT_EQ(vertexCount() - first, 4 + 4 * 4);
    EXPECT_EQ(coloursFrom(first), (std::vector<ImU32>{packColor(1, 2, 3, 255), kOwn}));
    // The outline is as wide as the style asks (half on each side).
    EXPECT_NEAR(boxFrom(first).min.x, 100.f - 1.25f, 0.01f);
    first = vertexCount();
    drawStyledQuad(drawList_, quad, GraphicStyle{0, kOwn, 0u, 0.2f}, darkSchematicTheme());
    EXPECT_EQ(coloursFrom(first), std::vector<ImU32>{darkSchematicTheme().bodyOutline});
    EXPECT_NEAR(boxFrom(first).min.x, 100.f - 0.5f, 0.01f);  // at least 1 pixel
}

TEST_F(SchematicPrimitivesTest, TextMeasuresWithTheCanvasFaceWithoutMarks) {
    ASSERT_EQ(canvasTextFont(), canvasFace_);
    const ImVec2 plain = measureSchematicText("ABC", 10.f);
    const ImVec2 marked = measureSchematicText("~{AB}C", 10.f);
    EXPECT_FLOAT_EQ(marked.x, plain.x);
    EXPECT_FLOAT_EQ(marked.y, plain.y);
    const ImVec2 direct = canvasFace_->CalcTextSizeA(14.f, FLT_MAX, 0.f, "ABC");
    EXPECT_FLOAT_EQ(plain.x, direct.x);
    EXPECT_FLOAT_EQ(plain.y, 14.f);
    EXPECT_NEAR(measureSchematicText("ABC", 20.f).x, 2.f * plain.x, 0.01f);
}

TEST_F(SchematicPrimitivesTest, TextAnchorOverbarAndRotation) {
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    // Nothing for an empty text, a tiny size or an invisible colour.
    int first = vertexCount();
    drawSchematicText(drawList_, "", ImVec2(100, 100), 10.f, 0.f, white, ImVec2(0, 0));
    drawSchematicText(drawList_, "AB", ImVec2(100, 100), 1.9f, 0.f, white, ImVec2(0, 0));
    drawSchematicText(drawList_, "AB", ImVec2(100, 100), 10.f, 0.f, IM_COL32(255, 255, 255, 0), ImVec2(0, 0));
    EXPECT_EQ(vertexCount(), first);

    // A centred text sits around its position.
    const ImVec2 size = measureSchematicText("WIDE", 20.f);
    first = vertexCount();
    drawSchematicText(drawList_, "WIDE", ImVec2(500, 400), 20.f, 0.f, white, ImVec2(0.5f, 0.5f));
    Box flat = boxFrom(first);
    EXPECT_NEAR((flat.min.x + flat.max.x) / 2.f, 500.f, size.x * 0.1f);
    EXPECT_GE(flat.min.y, 400.f - size.y / 2.f - 0.5f);
    EXPECT_LE(flat.max.y, 400.f + size.y / 2.f + 0.5f);

    // The bar adds one line (four vertices) over the barred run.
    first = vertexCount();
    drawSchematicText(drawList_, "AB", ImVec2(100, 100), 10.f, 0.f, white, ImVec2(0, 0));
    const int plainVertices = vertexCount() - first;
    const Box plainBox = boxFrom(first);
    first = vertexCount();
    drawSchematicText(drawList_, "~{AB}", ImVec2(100, 100), 10.f, 0.f, white, ImVec2(0, 0));
    EXPECT_EQ(vertexCount() - first, plainVertices + 4);
    const Box barBox = boxFrom(first);
    EXPECT_LT(barBox.min.y, plainBox.min.y);  // the bar is above the letters
    EXPECT_NEAR(barBox.min.x, plainBox.min.x, 1.0f);
    EXPECT_NEAR(barBox.max.x, plainBox.max.x, 1.0f);

    // Turned by 90 degrees the text reads upwards from its position.
    first = vertexCount();
    drawSchematicText(drawList_, "WIDE", ImVec2(500, 400), 20.f, 0.f, white, ImVec2(0.f, 0.5f));
    flat = boxFrom(first);
    first = vertexCount();
    drawSchematicText(drawList_, "WIDE", ImVec2(500, 400), 20.f, 90.f, white, ImVec2(0.f, 0.5f));
    const Box turned = boxFrom(first);
    EXPECT_NEAR(turned.width(), flat.height(), 0.5f);
    EXPECT_NEAR(turned.height(), flat.width(), 0.5f);
    EXPECT_LE(turned.max.y, 400.f + 1.f);
    EXPECT_NEAR(turned.min.y, 400.f - flat.width(), 1.f);

    // A turned text whose unturned layout would run out of the clip
    // rectangle is still drawn whole.
    first = vertexCount();
    drawSchematicText(drawList_, "EDGE", ImVec2(500, 400), 20.f, 90.f, white, ImVec2(0.f, 0.5f));
    const int whole = vertexCount() - first;
    first = vertexCount();
    drawSchematicText(drawList_, "EDGE", ImVec2(985, 700), 20.f, 90.f, white, ImVec2(0.f, 0.5f));
    EXPECT_EQ(vertexCount() - first, whole);
}

float triangleArea(ImVec2 a, ImVec2 b, ImVec2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.f;
}

TEST_F(SchematicPrimitivesTest, ConcavePolygonFillsWithoutSpillingIntoItsNotch) {
    // A U shape: the notch is x 40..60, y 0..70.
    const std::vector<ImVec2> u = {{0, 0}, {40, 0}, {40, 70}, {60, 70}, {60, 0}, {100, 0}, {100, 100}, {0, 100}};
    const PolygonTriangles tris = tessellatePolygon(u.data(), static_cast<int>(u.size()));
    ASSERT_TRUE(tris.ok);
    ASSERT_EQ(tris.points.size() % 3, 0u);
    float area = 0.f;
    for (size_t i = 0; i < tris.points.size(); i += 3) {
        const ImVec2 a = tris.points[i], b = tris.points[i + 1], c = tris.points[i + 2];
        area += triangleArea(a, b, c);
        const ImVec2 m((a.x + b.x + c.x) / 3.f, (a.y + b.y + c.y) / 3.f);
        EXPECT_FALSE(m.x > 40.f && m.x < 60.f && m.y < 70.f) << "triangle in the notch at " << m.x << "," << m.y;
    }
    EXPECT_NEAR(area, 100.f * 100.f - 20.f * 70.f, 0.5f);

    // Drawn: the triangles without anti-aliasing, then a 1-pixel outline; the
    // list's own flags come back.
    drawList_->Flags = ImDrawListFlags_AntiAliasedFill;
    int first = vertexCount();
    fillPolygon(drawList_, u.data(), static_cast<int>(u.size()), IM_COL32(200, 0, 0, 255));
    EXPECT_EQ(drawList_->Flags, ImDrawListFlags_AntiAliasedFill);
    drawList_->Flags = ImDrawListFlags_None;
    EXPECT_EQ(vertexCount() - first, static_cast<int>(tris.points.size()) + 8 * 4);
    for (int i = first; i < first + static_cast<int>(tris.points.size()); ++i) {
        const ImVec2 p = drawList_->VtxBuffer[i].pos;
        EXPECT_FALSE(p.x > 40.5f && p.x < 59.5f && p.y < 69.5f);
    }

    // Kept triangles in world units, mapped by offset and scale.
    first = vertexCount();
    fillPolygon(drawList_, u.data(), static_cast<int>(u.size()), tris, IM_COL32(0, 200, 0, 255), ImVec2(100, 50),
                2.f);
    const Box mapped = boxFrom(first);
    EXPECT_NEAR(mapped.min.x, 100.f - 0.5f, 0.01f);
    EXPECT_NEAR(mapped.max.y, 250.f + 0.5f, 0.01f);
    EXPECT_EQ(vertexCount() - first, static_cast<int>(tris.points.size()) + 8 * 4);

    // A failed tessellation falls back to a convex fill of the outline.
    first = vertexCount();
    fillPolygon(drawList_, u.data(), static_cast<int>(u.size()), PolygonTriangles{}, IM_COL32(0, 0, 200, 255));
    EXPECT_EQ(vertexCount() - first, 8);

    // Fewer than three points: nothing.
    first = vertexCount();
    fillPolygon(drawList_, u.data(), 2, IM_COL32(200, 0, 0, 255));
    EXPECT_EQ(vertexCount(), first);
    EXPECT_FALSE(tessellatePolygon(u.data(), 2).ok);
}

TEST_F(SchematicPrimitivesTest, CanvasFaceFallsBackToTheInterfaceFont) {
    EXPECT_EQ(canvasTextFont(), canvasFace_);
    setCanvasTextFont(nullptr);
    EXPECT_EQ(canvasTextFont(), ImGui::GetFont());
    // A face from another atlas is not used.
    ImFontAtlas other;
    ImFont* foreign = other.AddFontDefault();
    setCanvasTextFont(foreign);
    EXPECT_EQ(canvasTextFont(), ImGui::GetFont());
}

} // namespace
