#include "schematic/CanvasPicking.hpp"

#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicSheet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Half the pixel size per character, one pixel size high.
PointF measure(const std::string& text, float pixelSize) {
    return {0.5f * pixelSize * static_cast<float>(text.size()), pixelSize};
}

TextAttribute label(const std::string& text, float x, float y, float size = 10.f) {
    TextAttribute a(text, x, y);
    a.fontSize = size;
    return a;
}

ComponentPin pin(const std::string& number, float x, float y, float angle, const std::string& name) {
    ComponentPin p;
    p.number = number;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.length = 25.f;
    p.nameAttribute = label(name, 0, 0);
    return p;
}

PlacedComponent part(const std::string& id, float x, float y, float rotation = 0.f) {
    PlacedComponent c;
    c.id = id;
    c.x = x;
    c.y = y;
    c.rotation = rotation;
    c.designatorAttribute = label(id, 0, -20);
    c.valueAttribute = label("", 0, 20);
    return c;
}

struct AttributePick : ::testing::Test {
    std::vector<PlacedComponent> components;
    CanvasView view;

    void SetUp() override {
        view.zoom = 2.f;  // screen = 2 × world

        // Pins of a 25-unit length: their name sits 20 units inwards.
        PlacedComponent r1 = part("R1", 100, 100);
        r1.valueAttribute = label("10k", 0, 20);
        r1.pins = {pin("1", -30, 0, 0, "IN"), pin("2", 30, 0, 180, "OUT"), pin("3", 0, 30, 90, "V")};
        components.push_back(r1);

        PlacedComponent tiny = part("R2", 1000, 1000);
        tiny.designatorAttribute.fontSize = 1.5f;  // 3 px at this zoom
        components.push_back(tiny);

        PlacedComponent hidden = part("R3", 2000, 2000);
        hidden.designatorAttribute.visible = false;
        components.push_back(hidden);

        PlacedComponent far = part("U9", 0, 0);
        far.designatorAttribute = label("U9", 3000, 0);  // far from its part
        components.push_back(far);

        components.push_back(part("A", 5000, 0));
        components.push_back(part("B", 5000, 0));  // same place, later in the list

        components.push_back(part("Q7", 7000, 0, 90.f));  // its designator offset turns to (20, 0)
    }
};

TEST_F(AttributePick, EveryKindOfLabel) {
    struct Row {
        const char* what;
        PointF point;
        const char* owner;  // "" = no hit
        const char* kind;
        const char* item;
    } rows[] = {
        {"designator at its anchor", {100, 80}, "R1", "CompName", ""},
        {"value at its anchor", {100, 120}, "R1", "CompValue", ""},
        {"pin to the right: box ends at its position", {85, 100}, "R1", "PinName", "1"},
        {"pin to the right: inside the 4 px growth", {91.9f, 100}, "R1", "PinName", "1"},
        {"pin to the right: right edge of the grown box is out", {93, 100}, "", "", ""},
        {"pin to the left: box starts at its position", {118, 100}, "R1", "PinName", "2"},
        {"pin to the left: left edge of the grown box is in", {108, 100}, "R1", "PinName", "2"},
        {"pin to the left: just before the grown box", {107.9f, 100}, "", "", ""},
        {"vertical pin: centred box", {103, 110}, "R1", "PinName", "3"},
        {"vertical pin: past the centred box", {104.6f, 110}, "", "", ""},
        {"text under 4 px", {1000, 980}, "", "", ""},
        {"hidden text", {2000, 1980}, "", "", ""},
        {"label 3000 units from its part", {3000, 0}, "U9", "CompName", ""},
        {"overlapping labels: the later part wins", {5000, -20}, "B", "CompName", ""},
        {"turned part: offset turns with it", {7020, 0}, "Q7", "CompName", ""},
        {"turned part: not at the unturned offset", {7000, -20}, "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AttributeKey key{"unchanged", "unchanged", "unchanged"};
        const bool hit = hitAttributeText(row.point, components, view, measure, key);
        EXPECT_EQ(hit, std::string(row.owner) != "");
        if (hit) EXPECT_EQ(key, (AttributeKey{row.owner, row.kind, row.item}));
        else EXPECT_EQ(key.owner, "unchanged");
    }
}

TEST(PinNameAnchor, MovesAlongThePinThenTurnsWithThePart) {
    PlacedComponent c;
    c.x = 10;
    c.y = 20;
    const PointF straight = pinNameAnchor(c, {-30, 0}, 0.f, 25.f);
    EXPECT_FLOAT_EQ(straight.x, 0.f);
    EXPECT_FLOAT_EQ(straight.y, 20.f);
    // An unset length counts as 2.54: the anchor lies 2.46 outwards.
    const PointF unset = pinNameAnchor(c, {0, 0}, 0.f, 0.f);
    EXPECT_NEAR(unset.x, 10.f - 2.46f, 1e-4f);
    c.rotation = 90.f;
    const PointF turned = pinNameAnchor(c, {-30, 0}, 0.f, 25.f);
    EXPECT_NEAR(turned.x, 10.f, 1e-4f);
    EXPECT_NEAR(turned.y, 10.f, 1e-4f);
}

} // namespace
