#include "schematic/ui/SchematicSheetView.hpp"
#include "schematic/ui/MarkerView.hpp"

#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/SheetDrawing.hpp"
#include "schematic/VoltageOverlay.hpp"
#include "schematic/WireList.hpp"

#include "schematic/ui/DrawListFixture.hpp"

#include <algorithm>
#include <string>

namespace {

using schematic_test::DrawListFixture;

class SheetViewTest : public DrawListFixture {
protected:
    void SetUp() override {
        DrawListFixture::SetUp();
        simulationOverlayState() = {};
        view.zoom = 1.f;
    }
    void TearDown() override {
        simulationOverlayState() = {};
        DrawListFixture::TearDown();
    }

    bool hasColourFrom(int first, ImU32 colour) const {
        const auto colours = coloursFrom(first);
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    }
    // Vertices added by one drawing call.
    template <typename F> int verticesOf(F&& draw) {
        const int first = vertexCount();
        draw();
        return vertexCount() - first;
    }

    const SchematicTheme& theme() const { return currentSchematicTheme(); }

    CanvasView view;
    SchematicNetTable nets;
    WireList wires;
    std::set<AttributeKey> noAttributes;
};

PlacedComponent component(const std::string& id, const std::string& type, const std::string& value = {}) {
    PlacedComponent c;
    c.id = id;
    c.type = type;
    c.value = value;
    c.x = 100.f;
    c.y = 100.f;
    return c;
}

ComponentPin pin(const std::string& number, float x, float y, bool hidden) {
    ComponentPin p;
    p.number = number;
    p.name = "IN" + number;
    p.x = x;
    p.y = y;
    p.hidden = hidden;
    return p;
}

TEST_F(SheetViewTest, HiddenPinIsDrawnOnlyAsSheetEntry) {
    PlacedComponent part = component("U1", "Standard");
    part.pins = {pin("1", 0, 10, true)};
    EXPECT_EQ(verticesOf([&] { drawComponentSymbol(drawList_, part, {100, 100}, 1.f, view, noAttributes); }), 0);

    part.pins[0].hidden = false;
    int first = vertexCount();
    drawComponentSymbol(drawList_, part, {100, 100}, 1.f, view, noAttributes);
    EXPECT_GT(vertexCount(), first);
    EXPECT_TRUE(hasColourFrom(first, theme().pinLine));

    PlacedComponent sheet = component("S1", "HierarchicalSheet");
    sheet.sheetSize = {100, 60};
    sheet.pins = {pin("1", 0, 10, true)};
    first = vertexCount();
    drawComponentSymbol(drawList_, sheet, {100, 100}, 1.f, view, noAttributes);
    EXPECT_GT(vertexCount(), first);
    EXPECT_TRUE(hasColourFrom(first, theme().sheetEntry));
    // The entry's tag points into the box (right of the left edge at x 100).
    EXPECT_GE(boxFrom(first).min.x, 100.f - 3.5f);

    // A selected entry name is drawn in the highlight colour.
    first = vertexCount();
    drawSheetEntries(drawList_, sheet, {100, 100}, 1.f, {AttributeKey{"S1", "PinName", "1"}});
    EXPECT_TRUE(hasColourFrom(first, theme().highlight));
}

TEST_F(SheetViewTest, ProbeLabelOnlyFromFourPixels) {
    PlacedComponent probe = component("P1", "Probe", "N1");
    PlacedComponent bare = component("P2", "Probe", "");
    const ImU32 backing = IM_COL32(0, 0, 0, 150);

    view.zoom = 0.3f;  // 12 × 0.3 < 4
    int first = vertexCount();
    const int withLabel = verticesOf([&] { drawProbe(drawList_, view, probe, false, nets); });
    const int withoutLabel = verticesOf([&] { drawProbe(drawList_, view, bare, false, nets); });
    EXPECT_GT(withLabel, 0);  // the figure is drawn
    EXPECT_EQ(withLabel, withoutLabel);
    EXPECT_FALSE(hasColourFrom(first, backing));

    view.zoom = 1.f;
    first = vertexCount();
    const int labelled = verticesOf([&] { drawProbe(drawList_, view, probe, false, nets); });
    EXPECT_GT(labelled, verticesOf([&] { drawProbe(drawList_, view, bare, false, nets); }));
    EXPECT_TRUE(hasColourFrom(first, backing));
    EXPECT_TRUE(hasColourFrom(first, IM_COL32(0, 229, 255, 255)));

    first = vertexCount();
    drawProbe(drawList_, view, probe, true, nets);
    EXPECT_TRUE(hasColourFrom(first, IM_COL32(255, 165, 0, 255)));
}

TEST_F(SheetViewTest, NetLabelTextTakesVoltageColourWithOverlay) {
    SchematicDocument doc("Untitled-SCH-1", SchematicDocument::Untitled{});
    SchematicNet& net = nets.nets["VOUT"];
    net.name = "VOUT";
    net.pins.insert({"L1", "1"});
    PlacedComponent label = component("L1", "NetLabel", "VOUT");
    label.valueAttribute.content = "VOUT";
    label.pins = {pin("1", 0, 0, false)};
    const ImU32 yellow = markerVoltageColour(3.3f);

    int first = vertexCount();
    drawNetLabel(drawList_, view, label, false, nets, &wires);
    EXPECT_TRUE(hasColourFrom(first, theme().netLabelText));
    EXPECT_FALSE(hasColourFrom(first, yellow));

    auto& state = simulationOverlayState();
    state.voltageHeatmap = true;
    state.simulatedDocument = &doc;
    state.nodeVoltages["vout"] = 3.3;
    {
        CanvasDocumentScope scope(&doc);
        first = vertexCount();
        drawNetLabel(drawList_, view, label, false, nets, &wires);
        EXPECT_TRUE(hasColourFrom(first, yellow));
    }
    // Another document being drawn: no overlay.
    first = vertexCount();
    drawNetLabel(drawList_, view, label, false, nets, &wires);
    EXPECT_FALSE(hasColourFrom(first, yellow));

    // Selected: outline in the highlight colour, the dot stays netLabel.
    first = vertexCount();
    drawNetLabel(drawList_, view, label, true, nets, nullptr);
    EXPECT_TRUE(hasColourFrom(first, theme().highlight));
    EXPECT_TRUE(hasColourFrom(first, theme().netLabel));
}

TEST_F(SheetViewTest, NetLabelFlagFollowsWire) {
    PlacedComponent label = component("L1", "NetLabel", "N1");
    label.valueAttribute.visible = false;  // the flag alone
    Wire w;
    w.points = {{100, 100}, {100, 140}};  // running down from the label: the flag points up
    w.connections[0] = WireConnection{"L1", "1", 0.f, 0.f};
    wires.add(w);
    const int first = vertexCount();
    drawNetLabel(drawList_, view, label, false, nets, &wires);
    const auto box = boxFrom(first);
    EXPECT_LT(box.min.y, 100.f - 49.f);  // the flag is at least 50 long, upwards
    EXPECT_LT(box.max.y, 100.f + 11.f + 2.f);
    EXPECT_LT(box.width(), 25.f);
}

TEST_F(SheetViewTest, RotatedTextTurnsClockwiseAboutItsOrigin) {
    const ImVec2 origin(300, 300);
    int first = vertexCount();
    drawRotatedText(drawList_, nullptr, 20.f, origin, IM_COL32_WHITE, 90.f, "Label");
    Box turned = boxFrom(first);
    EXPECT_GT(turned.height(), turned.width());  // runs down the screen
    EXPECT_LE(turned.max.x, origin.x + 0.5f);
    EXPECT_GE(turned.min.y, origin.y - 0.5f);

    first = vertexCount();
    drawRotatedText(drawList_, nullptr, 20.f, origin, IM_COL32_WHITE, -90.f, "Label");
    turned = boxFrom(first);
    EXPECT_GE(turned.min.x, origin.x - 0.5f);  // reads upwards
    EXPECT_LE(turned.max.y, origin.y + 0.5f);

    // Level text is the interface library's own text.
    const int level =
        verticesOf([&] { drawRotatedText(drawList_, nullptr, 20.f, origin, IM_COL32_WHITE, 0.f, "Label"); });
    const int plain = verticesOf([&] { drawList_->AddText(canvasFace_, 20.f, origin, IM_COL32_WHITE, "Label"); });
    EXPECT_EQ(level, plain);
    const int nearlyFull =
        verticesOf([&] { drawRotatedText(drawList_, nullptr, 20.f, origin, IM_COL32_WHITE, 359.95f, "Label"); });
    EXPECT_EQ(nearlyFull, plain);
    EXPECT_EQ(verticesOf([&] { drawRotatedText(drawList_, nullptr, 20.f, origin, IM_COL32_WHITE, 45.f, ""); }), 0);
}

TEST_F(SheetViewTest, SupplyAndGroundLabels) {
    PlacedComponent supply = component("#PWR1", "Power", "");
    supply.pins = {pin("1", 0, 0, false)};
    const int figureOnly = verticesOf([&] { drawPowerSymbol(drawList_, view, supply, false, nets); });
    supply.value = "VCC";
    EXPECT_GT(verticesOf([&] { drawPowerSymbol(drawList_, view, supply, false, nets); }), figureOnly);

    // With the overlay an empty supply value still shows the bracketed voltage.
    SchematicDocument doc("Untitled-SCH-2", SchematicDocument::Untitled{});
    auto& state = simulationOverlayState();
    state.voltageHeatmap = true;
    state.simulatedDocument = &doc;
    state.nodeVoltages["+5V"] = 5.0;
    SchematicNet& net = nets.nets["+5V"];
    net.name = "+5V";
    net.pins.insert({"#PWR1", "1"});
    supply.value = "";
    {
        CanvasDocumentScope scope(&doc);
        EXPECT_GT(verticesOf([&] { drawPowerSymbol(drawList_, view, supply, false, nets); }), figureOnly);
    }

    // Ground: an empty value still reads "GND", in the ground colour.
    PlacedComponent ground = component("#PWR2", "Power", "");
    const int first = vertexCount();
    drawGroundSymbol(drawList_, view, ground, false, nets);
    EXPECT_TRUE(hasColourFrom(first, theme().ground));
    const auto box = boxFrom(first);
    EXPECT_GT(box.max.y, 100.f + 25.f);  // the label below the bars
}

TEST_F(SheetViewTest, SheetPassDrawsHighlightCrossAndAttributes) {
    std::vector<PlacedComponent> parts;
    PlacedComponent nc = component("X1", "NoConnect");
    nc.designatorAttribute.visible = false;
    parts.push_back(nc);
    PlacedComponent r1 = component("R1", "Standard", "10k");
    r1.x = 300;
    r1.designatorAttribute = TextAttribute("R1", 0, -10);
    r1.valueAttribute = TextAttribute("10k", 0, 10);
    r1.pins = {pin("1", -10, 0, false), pin("2", 10, 0, false)};
    parts.push_back(r1);

    int first = vertexCount();
    drawSchematicSheet(drawList_, view, parts, {}, noAttributes, view.screenOrigin(), view.zoom, nets, wires);
    EXPECT_TRUE(hasColourFrom(first, theme().noConnect));
    EXPECT_TRUE(hasColourFrom(first, theme().designatorText));
    EXPECT_FALSE(hasColourFrom(first, (theme().highlight & 0x00FFFFFFu) | (40u << 24)));

    first = vertexCount();
    drawSchematicSheet(drawList_, view, parts, {"X1", "R1"}, noAttributes, view.screenOrigin(), view.zoom, nets, wires);
    EXPECT_TRUE(hasColourFrom(first, (theme().highlight & 0x00FFFFFFu) | (40u << 24)));
    EXPECT_TRUE(hasColourFrom(first, theme().highlight));

    // Attribute texts of a component turned half a turn stay level.
    std::vector<PlacedComponent> turned{r1};
    turned[0].rotation = 180.f;
    turned[0].pins.clear();
    turned[0].valueAttribute.visible = false;
    turned[0].designatorAttribute.content = "R1000";
    first = vertexCount();
    drawSchematicSheet(drawList_, view, turned, {}, noAttributes, view.screenOrigin(), view.zoom, nets, wires);
    const auto box = boxFrom(first);
    EXPECT_GT(box.width(), box.height());
    EXPECT_GT(box.min.y, 100.f);  // the designator at local (0, -10) lies below
                                  // the origin when turned
}

} // namespace

namespace {

// Whatever the sheet pass draws for a component stays within the reach the
// canvas uses to skip components outside its clip, at several zooms.
TEST_F(SheetViewTest, EverythingDrawnStaysWithinTheComponentsReach) {
    SchematicDocument doc(std::string(DV_TEST_FIXTURES) + "/schematic/display.schxml");
    ASSERT_TRUE(doc.load());
    doc.rebuildNets();
    for (float zoom : {0.3f, 1.f, 3.f}) {
        view.setViewport({0, 0}, {1000, 800});
        view.zoom = zoom;
        for (const PlacedComponent& c : doc.sheet.components) {
            view.pan = {500.f - c.x * zoom, 400.f - c.y * zoom};  // the component in the middle
            const std::vector<PlacedComponent> one{c};
            const int first = vertexCount();
            drawSchematicSheet(drawList_, view, one, {c.id}, noAttributes, view.screenOrigin(), zoom, doc.nets,
                               doc.wires);
            ASSERT_GT(vertexCount(), first) << c.id;
            const Box box = boxFrom(first);
            const float reach = componentReach(c) * zoom + 16.f;
            SCOPED_TRACE(c.id + " at zoom " + std::to_string(zoom));
            EXPECT_GE(box.min.x, 500.f - reach);
            EXPECT_LE(box.max.x, 500.f + reach);
            EXPECT_GE(box.min.y, 400.f - reach);
            EXPECT_LE(box.max.y, 400.f + reach);
        }
    }
}

// A component far outside the clip adds nothing; one inside does.
TEST_F(SheetViewTest, ComponentsOutsideTheClipAreSkipped) {
    PlacedComponent r = component("R1", "Standard", "10k");
    r.pins = {pin("1", -20, 0, false), pin("2", 20, 0, false)};
    view.setViewport({0, 0}, {1000, 800});
    view.zoom = 1.f;
    drawList_->PushClipRect(ImVec2(0, 0), ImVec2(1000, 800));
    r.x = 5000.f;
    EXPECT_EQ(verticesOf([&] {
                  drawSchematicSheet(drawList_, view, {r}, {}, noAttributes, view.screenOrigin(), 1.f, nets, wires);
              }),
              0);
    r.x = 500.f;
    EXPECT_GT(verticesOf([&] {
                  drawSchematicSheet(drawList_, view, {r}, {}, noAttributes, view.screenOrigin(), 1.f, nets, wires);
              }),
              0);
    drawList_->PopClipRect();
}

}  // namespace
