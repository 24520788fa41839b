#include "schematic/MarkerSymbols.hpp"
#include "schematic/SchematicSheet.hpp"

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

SymbolShape rectangle(float x1, float y1, float x2, float y2) {
    SymbolShape s;
    s.kind = SymbolShape::Rectangle;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    return s;
}

SymbolShape circle(float cx, float cy, float r) {
    SymbolShape s;
    s.kind = SymbolShape::Circle;
    s.cx = cx, s.cy = cy, s.r = r;
    return s;
}

SymbolShape arc(PointF a, PointF b, PointF c) {
    SymbolShape s;
    s.kind = SymbolShape::Arc;
    s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y, s.x3 = c.x, s.y3 = c.y;
    return s;
}

SymbolShape polyline(std::vector<PointF> points) {
    SymbolShape s;
    s.kind = SymbolShape::Polyline;
    s.points = std::move(points);
    return s;
}

SymbolShape text(float x, float y) {
    SymbolShape s;
    s.kind = SymbolShape::Text;
    s.content = "far away text";
    s.x = x, s.y = y;
    return s;
}

ComponentPin pinAt(float x, float y, const std::string& number = "1") {
    ComponentPin p;
    p.x = x;
    p.y = y;
    p.number = number;
    return p;
}

struct BoxRow {
    const char* what;
    std::string type;
    std::string name;
    std::string value;
    std::vector<SymbolShape> shapes;
    std::vector<ComponentPin> pins;
    LocalBox expect;
};

LocalBox box(float minX, float minY, float maxX, float maxY) { return LocalBox{{minX, minY}, {maxX, maxY}, false}; }

TEST(ComponentLocalBounds, BoxOfEveryKind) {
    const LocalBox ground = box(-20, 0, 20, 22);
    const LocalBox supply = box(-10, -30, 10, 0);
    const BoxRow rows[] = {
        {"any GND is a ground", "GND", "Whatever", "12V", {}, {}, ground},
        {"Power named Earth", "Power", "Earth", "", {}, {}, ground},
        {"Power valued vss", "Power", "P", "vss", {}, {}, ground},
        {"Power named earth_protective", "Power", "earth_protective", "", {}, {}, ground},
        {"VCC valued ground", "VCC", "X", "Ground", {}, {}, ground},
        {"Power named VCC", "Power", "VCC", "VCC", {}, {}, supply},
        {"VCC named +5V", "VCC", "+5V", "+5V", {}, {}, supply},
        {"Power named GNDA is no ground", "Power", "GNDA", "GNDA", {}, {}, supply},
        {"no-connect flag", "NoConnect", "NoConnect", "", {}, {}, box(-7, -7, 7, 7)},
        {"net label", "NetLabel", "NET_1", "NET_1", {}, {}, box(-5, -10, 45, 10)},
        {"probe", "Probe", "Probe", "Probe", {}, {}, box(-5, -35, 100, 5)},
        {"type compared exactly", "netlabel", "x", "", {}, {}, box(-5, -5, 5, 5)},
        {"nothing drawn", "Standard", "R", "10k", {}, {}, box(-5, -5, 5, 5)},
        {"text alone adds nothing", "Standard", "R", "", {text(500, 500)}, {}, box(-5, -5, 5, 5)},
        {"rectangle and pin", "Standard", "R", "", {rectangle(30, 40, -10, -20)}, {pinAt(50, 0)},
         box(-12, -22, 52, 42)},
        {"circle", "Standard", "R", "", {circle(10, 5, 3)}, {}, box(5, 0, 15, 10)},
        {"arc by its three points", "Standard", "R", "", {arc({0, 0}, {10, -8}, {20, 0})}, {}, box(-2, -10, 22, 2)},
        {"polyline and text", "Standard", "R", "", {polyline({{1, 1}, {-3, 7}}), text(-900, 0)}, {},
         box(-5, -1, 3, 9)},
        {"pins alone", "Standard", "R", "", {}, {pinAt(-20, 0), pinAt(20, 10)}, box(-22, -2, 22, 12)},
    };
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.what);
        PlacedComponent c;
        c.type = row.type;
        c.name = row.name;
        c.value = row.value;
        c.shapes = row.shapes;
        c.pins = row.pins;
        const LocalBox b = componentLocalBounds(c);
        EXPECT_FALSE(b.empty);
        EXPECT_FLOAT_EQ(b.min.x, row.expect.min.x);
        EXPECT_FLOAT_EQ(b.min.y, row.expect.min.y);
        EXPECT_FLOAT_EQ(b.max.x, row.expect.max.x);
        EXPECT_FLOAT_EQ(b.max.y, row.expect.max.y);
    }
}

struct HitTest : ::testing::Test {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet{store};

    PlacedComponent& add(const std::string& id, float x, float y, std::vector<SymbolShape> shapes,
                         std::vector<ComponentPin> pins = {}, float rotation = 0.f) {
        PlacedComponent c;
        c.id = id;
        c.x = x;
        c.y = y;
        c.rotation = rotation;
        c.shapes = std::move(shapes);
        c.pins = std::move(pins);
        sheet.components.push_back(c);
        return sheet.components.back();
    }
};

TEST_F(HitTest, ComponentUnderPoint) {
    // A tall part turned a quarter: its body runs along x after the turn.
    add("U1", 0, 0, {rectangle(-8, -48, 8, 48)}, {}, 90.f);        // body (-10..10, -50..50) turned
    add("R1", 500, 0, {rectangle(-18, -8, 18, 8)});                 // body -20..20 x -10..10
    add("R2", 510, 0, {rectangle(-18, -8, 18, 8)});                 // overlaps R1, later in the list
    add("BIG", -3100, 0, {rectangle(-2998, -98, 2998, 98)});        // body reaches 3000 from its origin
    add("G1", 0, 400, {}, {}).type = "GND";                         // ground box 0..22 below its origin

    struct Row {
        const char* what;
        PointF point;
        const char* expect;  // "" = nothing
    } rows[] = {
        {"inside the turned box", {40, 0}, "U1"},
        {"inside the unturned box only", {0, 40}, ""},
        {"only R1 holds it", {485, 0}, "R1"},
        {"both hold it, the later wins", {505, 0}, "R2"},
        {"on the edge of R2 alone is outside", {530, 0}, ""},
        {"far along a large part", {-5900, 50}, "BIG"},
        {"just past the large part", {-6101, 0}, ""},
        {"ground body below its origin", {0, 410}, "G1"},
        {"not above a ground", {0, 395}, ""},
        {"empty sheet area", {200, 200}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PlacedComponent* hit = hitComponent(row.point, std::as_const(sheet));
        EXPECT_EQ(hit ? hit->id : std::string(), row.expect);
    }
}

TEST_F(HitTest, PinWithinTenUnits) {
    add("R1", 100, 0, {}, {pinAt(-20, 0, "1"), pinAt(20, 0, "2")});
    add("R2", 200, 0, {}, {pinAt(-20, 0, "1"), pinAt(20, 0, "2")});  // pin 1 at (180, 0)
    add("Q1", 0, 100, {}, {pinAt(30, 0, "3")}, 90.f);                 // pin at about (0, 130)

    struct Row {
        const char* what;
        PointF point;
        const char* component;  // "" = no hit
        const char* pin;
    } rows[] = {
        {"on the pin", {80, 0}, "R1", "1"},
        {"just inside 10", {89.99f, 0}, "R1", "1"},
        {"exactly 10 along x", {90, 0}, "", ""},
        {"exactly 10 along y", {80, -10}, "", ""},
        {"exactly 10 on a diagonal", {86, 8}, "", ""},
        {"the second pin", {120.f, 0.f}, "R1", "2"},
        {"another component's pin", {179, 0}, "R2", "1"},
        {"a turned pin", {1, 131}, "Q1", "3"},
        {"nowhere near", {50, 50}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<PinHit> hit = hitPin(row.point, sheet);
        EXPECT_EQ(hit ? hit->component->id : std::string(), row.component);
        EXPECT_EQ(hit ? hit->pin->number : std::string(), row.pin);
    }
}

TEST_F(HitTest, PinHitReportsSheetPositionAndPrefersLastComponent) {
    add("A", 0, 0, {}, {pinAt(5, 0, "1")});
    add("B", 4, 0, {}, {pinAt(0, 0, "7")});
    const std::optional<PinHit> hit = hitPin({4.5f, 0}, sheet);
    ASSERT_TRUE(hit);
    // Both pins are within reach; B is later in the list and wins although A's pin is nearer.
    EXPECT_EQ(hit->component->id, "B");
    EXPECT_EQ(hit->pinIndex, 0u);
    EXPECT_FLOAT_EQ(hit->position.x, 4.f);
}

} // namespace
