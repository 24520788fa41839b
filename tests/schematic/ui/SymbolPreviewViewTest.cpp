// Pins and whole symbols drawn through a SymbolView, read back from the draw list.
#include "schematic/ui/SymbolPreviewView.hpp"

#include "DrawListFixture.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/ui/SchematicPrimitives.hpp"

#include <vector>

namespace {

using KicadData::SymbolData;
using schematic_test::DrawListFixture;
class SymbolPreviewViewTest : public DrawListFixture {};

TEST_F(SymbolPreviewViewTest, PinLineRingAndLabelColours) {
    const SchematicTheme& theme = darkSchematicTheme();
    PinGraphic pin{{100, 100}, {160, 100}, "~", "12", 10.f, 10.f, false};
    const PinLabelOptions options{true, true, 5.f, 2.f};

    int first = vertexCount();
    drawPin(drawList_, pin, options, theme, 2.f);
    // Line (4) and a 12-segment ring (48); then only the number: the "~" name
    // is not shown.
    const std::vector<ImU32> colours = coloursFrom(first);
    EXPECT_EQ(colours, (std::vector<ImU32>{theme.pinLine, theme.pinNumber}));
    const Box numberBox = boxFrom(first + 4 + 48);
    EXPECT_LT(numberBox.max.y, 100.f);  // above the pin
    EXPECT_NEAR((numberBox.min.x + numberBox.max.x) / 2.f, 130.f, 3.f);

    // Own colours win; a hidden pin takes the hidden colour and no labels.
    pin.name = "EN";
    first = vertexCount();
    drawPin(drawList_, pin, options, theme, 2.f, IM_COL32(1, 2, 3, 255), IM_COL32(4, 5, 6, 255),
            IM_COL32(7, 8, 9, 255));
    EXPECT_EQ(coloursFrom(first),
              (std::vector<ImU32>{IM_COL32(1, 2, 3, 255), IM_COL32(4, 5, 6, 255), IM_COL32(7, 8, 9, 255)}));
    pin.hidden = true;
    first = vertexCount();
    drawPin(drawList_, pin, options, theme, 2.f);
    EXPECT_EQ(vertexCount() - first, 4 + 48);
    EXPECT_EQ(coloursFrom(first), std::vector<ImU32>{theme.hiddenPinLine});
}

TEST_F(SymbolPreviewViewTest, BodiesLieUnderOutlines) {
    const SchematicTheme& theme = paperSchematicTheme();
    SymbolData s;
    // An unfilled outline first in the file, the filled body after it.
    s.polylines.push_back({{{0.f, 0.f}, {5.f, 0.f}}, 0, false, 0, 0.f, packColor(1, 1, 1, 255), 0});
    s.rectangles.push_back({-2.f, -2.f, 2.f, 2.f, 0, true, 0, 0.f, packColor(2, 2, 2, 255), 0});
    SymbolView view;
    view.offset = {300.f, 300.f};
    const int first = vertexCount();
    drawSymbolWithView(drawList_, s, view, theme);
    // Fill (4) and outline (16) of the body, then the line (4).
    ASSERT_EQ(vertexCount() - first, 4 + 16 + 4);
    EXPECT_EQ(drawList_->VtxBuffer[first].col, theme.bodyFill);
    EXPECT_EQ(drawList_->VtxBuffer[first + 4].col, packColor(2, 2, 2, 255));
    EXPECT_EQ(drawList_->VtxBuffer[first + 20].col, packColor(1, 1, 1, 255));
}

TEST_F(SymbolPreviewViewTest, UnitFilterAndClosedPolyline) {
    const SchematicTheme& theme = darkSchematicTheme();
    SymbolData s;
    s.rectangles.push_back({-20.f, -5.f, -10.f, 5.f, 1});
    s.rectangles.push_back({10.f, -5.f, 20.f, 5.f, 2});
    // A closed square whose last point repeats its first, common to all units.
    s.polylines.push_back({{{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}, {-1.f, -1.f}}, 0});
    SymbolView view;
    view.scale = 5.f;
    view.offset = {500.f, 400.f};
    view.unit = 2;
    const int first = vertexCount();
    drawSymbolWithView(drawList_, s, view, theme);
    // Unit 2's outline (16) and the square drawn closed with four vertices (16).
    EXPECT_EQ(vertexCount() - first, 16 + 16);
    const Box box = boxFrom(first);
    EXPECT_GT(box.min.x, 500.f - 5.f * 1.f - 2.f);  // nothing of unit 1 on the left
    EXPECT_NEAR(box.max.x, 500.f + 5.f * 20.f + 0.5f, 0.01f);
}

TEST_F(SymbolPreviewViewTest, PinsAndTextsOfASymbol) {
    const SchematicTheme& theme = darkSchematicTheme();
    SymbolData s;
    KicadData::PinData pin;
    pin.name = "IN";
    pin.number = "1";
    pin.x = -10.f;
    pin.orientation = 0.f;  // pointing right
    pin.length = 5.f;
    s.pins.push_back(pin);
    KicadData::PinData hidden = pin;
    hidden.hidden = true;
    s.pins.push_back(hidden);
    KicadData::TextData text;
    text.text = "OPA";
    text.colour = packColor(9, 9, 9, 255);  // ignored by the dark set
    s.texts.push_back(text);
    SymbolView view;
    view.offset = {400.f, 300.f};
    int first = vertexCount();
    drawSymbolWithView(drawList_, s, view, theme);
    EXPECT_EQ(coloursFrom(first), (std::vector<ImU32>{theme.text, theme.pinLine, theme.pinName, theme.pinNumber}));

    s.pinNamesHidden = true;
    s.pinNumbersHidden = true;
    s.texts.clear();
    first = vertexCount();
    drawSymbolWithView(drawList_, s, view, theme);
    EXPECT_EQ(coloursFrom(first), std::vector<ImU32>{theme.pinLine});
    // The pin runs from (-10, 0) to (-5, 0) at 10 pixels a unit.
    const Box box = boxFrom(first);
    EXPECT_NEAR(box.max.x, 350.f, 1.0f);
    EXPECT_NEAR(box.min.x, 300.f - 2.f, 1.0f);  // ring of radius 2 about the connection end
}

TEST_F(SymbolPreviewViewTest, LabelCornersHoldTheDrawnText) {
    // The corners from the interface measure enclose the glyphs drawPin draws.
    const PinGraphic pin{{100, 300}, {100, 240}, "RESET", "", 12.f, 12.f, false};  // pointing up
    const PinLabelOptions options{true, false, 0.f, 3.f};
    const std::vector<PinLabel> labels = layoutPinLabels(pin, options);
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_TRUE(labels[0].vertical);
    const std::array<Vec2f, 4> corners = pinLabelCorners(labels[0], schematicTextMeasure());
    const int first = vertexCount();
    drawPin(drawList_, pin, options, darkSchematicTheme(), 1.f);
    Box text;
    for (int i = first; i < vertexCount(); ++i) {
        const ImDrawVert& v = drawList_->VtxBuffer[i];
        if (v.col != darkSchematicTheme().pinName) continue;
        text.min = ImVec2(std::min(text.min.x, v.pos.x), std::min(text.min.y, v.pos.y));
        text.max = ImVec2(std::max(text.max.x, v.pos.x), std::max(text.max.y, v.pos.y));
    }
    ASSERT_LT(text.min.y, text.max.y);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vec2f& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    EXPECT_GE(text.min.x, minX - 0.5f);
    EXPECT_LE(text.max.x, maxX + 0.5f);
    EXPECT_GE(text.min.y, minY - 0.5f);
    EXPECT_LE(text.max.y, maxY + 0.5f);
    EXPECT_GT(maxY - minY, maxX - minX);  // a vertical label is taller than wide
}

} // namespace
