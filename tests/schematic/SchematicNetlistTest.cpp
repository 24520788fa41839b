#include "design/GraphicItems.hpp"
#include "schematic/SchematicFile.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

namespace {

using Pins = std::set<SchematicPinRef>;

// A two-pin part along x: pin 1 at (x - 10, y), pin 2 at (x + 10, y).
PlacedComponent twoPin(const std::string& id, float x, float y) {
    PlacedComponent c;
    c.id = id;
    c.designatorAttribute.content = id;
    c.x = x;
    c.y = y;
    for (int i = 0; i < 2; ++i) {
        ComponentPin p;
        p.number = std::to_string(i + 1);
        p.x = i == 0 ? -10.f : 10.f;
        c.pins.push_back(p);
    }
    return c;
}

PlacedComponent label(const std::string& id, const std::string& type, const std::string& name, float x, float y) {
    PlacedComponent c;
    c.id = id;
    c.type = type;
    c.value = name;
    c.x = x;
    c.y = y;
    ComponentPin p;
    p.number = "1";
    c.pins.push_back(p);
    return c;
}

struct NetlistTest : ::testing::Test {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet{store};
    WireList wires;
    SchematicNetTable table;

    int wire(std::vector<PointF> pts, std::string net = {}) {
        Wire w;
        w.points = std::move(pts);
        w.net = std::move(net);
        return wires.add(w);
    }
    void rebuild() {
        table.netsDirty = true;
        rebuildSchematicNets(table, sheet, wires);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [n, net] : table.nets) out.push_back(n);
        return out;
    }
};

TEST_F(NetlistTest, ACleanTableIsLeftAlone) {
    table.netsDirty = false;
    wire({{0, 0}, {5, 0}});
    rebuildSchematicNets(table, sheet, wires);
    EXPECT_TRUE(table.nets.empty());
    EXPECT_EQ(wires.wires[0].net, "");
}

TEST_F(NetlistTest, AutomaticNamesComeFromTheFirstPinOrTheWire) {
    sheet.components.push_back(twoPin("R1", 10, 0));
    wire({{0, 0}});
    Wire lone;
    lone.id = 7;
    lone.points = {{500, 500}, {600, 500}};
    wires.wires.push_back(lone);
    rebuild();
    EXPECT_EQ(names(), (std::vector<std::string>{"Net-(R1-Pad1)", "Net_Wire_7"}));
    EXPECT_EQ(table.nets.at("Net-(R1-Pad1)").pins, (Pins{{"R1", "1"}}));
    EXPECT_EQ(wires.wires[0].net, "Net-(R1-Pad1)");
    EXPECT_TRUE(table.nets.at("Net_Wire_7").pins.empty());
    rebuild();  // the stored name now steers the name
    EXPECT_EQ(wires.wires[0].net, "Net-(R1-Pad1)");
    EXPECT_TRUE(isAutomaticNetName("Net-(X"));
    EXPECT_TRUE(isAutomaticNetName("Net_Wire_"));
    EXPECT_FALSE(isAutomaticNetName("Net-"));
    EXPECT_FALSE(isAutomaticNetName("VCC"));
}

TEST_F(NetlistTest, LabelsOfOneNameJoinSeparateWires) {
    sheet.components.push_back(twoPin("R1", 10, 0));
    sheet.components.push_back(twoPin("R2", 310, 0));
    sheet.components.push_back(label("VCC1", "Power", "VCC", 0, -40));
    sheet.components.push_back(label("NetLabel1", "NetLabel", "VCC", 300, -40));
    wire({{0, 0}, {0, -40}});
    wire({{300, 0}, {300, -40}});
    rebuild();
    ASSERT_EQ(names(), (std::vector<std::string>{"VCC"}));  // unwired pins form no net
    EXPECT_EQ(table.nets.at("VCC").pins,
              (Pins{{"NetLabel1", "1"}, {"R1", "1"}, {"R2", "1"}, {"VCC1", "1"}}));
    EXPECT_EQ(table.netOfPin("R2", "1"), "VCC");
}

TEST_F(NetlistTest, PowerNamesOutrankNetLabelsAndTheLoserBecomesAnAlias) {
    sheet.components.push_back(label("GND1", "Power", "GND", 0, 0));
    sheet.components.push_back(label("NetLabel1", "NetLabel", "AGND", 40, 0));
    wire({{0, 0}, {40, 0}});
    rebuild();
    ASSERT_EQ(names(), (std::vector<std::string>{"GND"}));
    EXPECT_EQ(table.nets.at("GND").aliases, (std::set<std::string>{"AGND"}));
}

TEST_F(NetlistTest, PwrFlagNeitherNamesNorJoins) {
    sheet.components.push_back(twoPin("R1", 10, 0));
    sheet.components.push_back(label("FLG1", "Power", "PWR_FLAG", 0, -40));
    sheet.components.push_back(label("FLG2", "Power", "PWR_FLAG", 500, -40));
    wire({{0, 0}, {0, -40}});
    wire({{500, 0}, {500, -40}});
    rebuild();
    // No net is named PWR_FLAG and the two wires stay apart.
    EXPECT_EQ(names(), (std::vector<std::string>{"Net-(FLG1-Pad1)", "Net-(FLG2-Pad1)"}));
    EXPECT_EQ(table.nets.at("Net-(FLG1-Pad1)").pins, (Pins{{"FLG1", "1"}, {"R1", "1"}}));
}

TEST_F(NetlistTest, PinsThatTouchWithoutAWireShareANet) {
    sheet.components.push_back(twoPin("R1", 0, 0));
    sheet.components.push_back(twoPin("R2", 20, 0));  // R2.1 sits on R1.2
    rebuild();
    ASSERT_EQ(names(), (std::vector<std::string>{"Net-(R1-Pad2)"}));
    EXPECT_EQ(table.nets.begin()->second.pins, (Pins{{"R1", "2"}, {"R2", "1"}}));
}

TEST_F(NetlistTest, NetsSharingAPinMergeUnderTheBetterName) {
    sheet.components.push_back(twoPin("R1", 10, 0));  // pin 1 at (0, 0)
    sheet.components.push_back(label("L1", "NetLabel", "SIG", -100, 0));
    wire({{0, 0}, {-100, 0}});              // reaches the label: SIG
    wire({{2, 0}, {2, 50}});                // touches R1.1 too, no common point: automatic
    wire({{-2, 1}, {-2, 80}}, "ZED");       // touches R1.1, stored name ZED
    rebuild();
    ASSERT_EQ(names(), (std::vector<std::string>{"SIG"}));
    const SchematicNet& sig = table.nets.at("SIG");
    EXPECT_EQ(sig.aliases, (std::set<std::string>{"Net-(R1-Pad1)", "ZED"}));
    EXPECT_EQ(wires.wires[1].net, "SIG");
    EXPECT_EQ(wires.wires[2].net, "SIG");
}

TEST_F(NetlistTest, HiddenPowerPinsJoinTheNetOfTheirName) {
    PlacedComponent u = twoPin("U1", 0, 0);
    u.pins[1].hidden = true;
    u.pins[1].electrical_type = "power_in";
    u.pins[1].name = "VDD";
    sheet.components.push_back(u);
    rebuild();
    EXPECT_EQ(table.nets.at("VDD").pins, (Pins{{"U1", "2"}}));

    sheet.components.push_back(twoPin("R9", 500, 0));
    sheet.components.push_back(label("P1", "Power", "VDD", 490, -40));
    wire({{490, 0}, {490, -40}});
    rebuild();
    EXPECT_EQ(table.nets.at("VDD").pins, (Pins{{"P1", "1"}, {"R9", "1"}, {"U1", "2"}}));
}

TEST_F(NetlistTest, WiresCarryingOneStoredNameJoinFarApart) {
    sheet.components.push_back(twoPin("R1", 10, 0));
    sheet.components.push_back(twoPin("R2", 1010, 1000));
    wire({{0, 0}, {0, 30}}, "BUS");
    wire({{1000, 1000}, {1000, 1030}}, "BUS");
    rebuild();
    EXPECT_EQ(table.nets.at("BUS").pins, (Pins{{"R1", "1"}, {"R2", "1"}}));
}

TEST_F(NetlistTest, StackedPinsOfOnePartJoinTheirNet) {
    PlacedComponent u = twoPin("U1", 0, 0);
    ComponentPin ep;
    ep.number = "EP";
    ep.x = -9.4f;  // same grid cell as pin 1, a different rounded position
    u.pins.push_back(ep);
    sheet.components.push_back(u);
    Wire w;
    w.points = {{-100, 0}, {-100, 50}};
    w.connections[0] = {"U1", "1"};
    wires.add(w);
    rebuild();
    EXPECT_EQ(table.nets.at("Net-(U1-Pad1)").pins, (Pins{{"U1", "1"}, {"U1", "EP"}}));
}

TEST_F(NetlistTest, RenamedDuplicatesKeepTheirPinsApart) {
    testing::internal::CaptureStderr();
    sheet.addPlacedComponent(twoPin("R1", 10, 0));
    sheet.addPlacedComponent(twoPin("R1", 10, 200));
    testing::internal::GetCapturedStderr();
    wire({{0, 0}, {0, 40}});
    wire({{0, 200}, {0, 240}});
    rebuild();
    EXPECT_EQ(table.netOfPin("R1", "1"), "Net-(R1-Pad1)");
    EXPECT_EQ(table.netOfPin("R2", "1"), "Net-(R2-Pad1)");
}

TEST_F(NetlistTest, FixtureSheetNamesItsNets) {
    GraphicItems g;
    SheetSetup setup;
    SimulationSettings sim;
    ASSERT_TRUE(readSchematicXml(dvtest::fixture("schematic/divider.schxml").string(), sheet, wires, g, setup, sim));
    rebuild();
    EXPECT_EQ(names(), (std::vector<std::string>{"GND", "Net-(R1-Pad2)", "OUT", "VCC"}));
    EXPECT_EQ(table.netOfPin("R1", "1"), "VCC");
    EXPECT_EQ(table.netOfPin("R2", "1"), "OUT");
    EXPECT_EQ(table.netOfPin("R1", "2"), "Net-(R1-Pad2)");
    EXPECT_EQ(table.netOfPin("R2", "2"), "GND");
    EXPECT_EQ(table.netOfPin("C1", "1"), "OUT");
    EXPECT_EQ(table.netOfPin("C1", "2"), "GND");
    EXPECT_EQ(table.nets.at("GND").aliases, (std::set<std::string>{"AGND"}));
    EXPECT_EQ(table.nets.at("VCC").aliases, (std::set<std::string>{"VDD"}));  // U1's hidden supply pin
    for (const auto& w : wires.wires) EXPECT_FALSE(w.net.empty());
}

} // namespace
