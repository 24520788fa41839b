#include "pcb/BoardLayers.hpp"
#include "pcb/DesignSettings.hpp"
#include "pcb/BoardSetup.hpp"
#include "schematic/ProjectLibrary.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DesignSettings, NetClassOfFollowsAssignmentsThenRulesThenDefault) {
    DesignSettings s;
    struct Case {
        const char* net;
        const char* cls;
    } cases[] = {{"GND_A", "Power"}, {"AGND", "Power"}, {"+3V3", "Power"}, {"3V3+", "Default"}, {"SIG", "Default"}, {"", "Default"}};
    for (const auto& c : cases) EXPECT_EQ(s.netClassOf(c.net), c.cls) << c.net;
    s.net_assignments["SIG"] = "Missing";
    s.net_assignments[""] = "Power";
    EXPECT_EQ(s.netClassOf("SIG"), "Default");
    EXPECT_EQ(s.netClassOf(""), "Default");
    s.auto_rules.insert(s.auto_rules.begin(), {"S", "Nowhere", 0});
    s.auto_rules.push_back({"", "Power", 3});
    s.auto_rules.push_back({"", "Power", 1});
    EXPECT_EQ(s.netClassOf("SIG"), "Power"); // the empty contains-rule catches it
}

TEST(DesignSettings, ClassRecordsAndEmergencyFallback) {
    DesignSettings s;
    EXPECT_FLOAT_EQ(s.netClassByName("Default").clearance, 6);
    const NetClass& power = s.netClassByName("Power");
    EXPECT_FLOAT_EQ(power.trace_width, 20);
    EXPECT_FLOAT_EQ(power.clearance, 15);
    EXPECT_FLOAT_EQ(power.via_dia, 40);
    EXPECT_FLOAT_EQ(power.via_drill, 20);
    EXPECT_FLOAT_EQ(power.uvia_dia, 12);
    EXPECT_FLOAT_EQ(power.uvia_drill, 4);
    s.net_classes.clear();
    const NetClass& e1 = s.netClassByName("Nope");
    const NetClass& e2 = s.netClassByName("Other");
    EXPECT_EQ(&e1, &e2);
    EXPECT_FLOAT_EQ(e1.clearance, 10);
}

TEST(DesignSettings, PairPartnersAndClearances) {
    DesignSettings s;
    s.pairs = {{"A", "B"}, {"C", "A"}, {"X", "X"}};
    EXPECT_EQ(s.diffPairPartner("A"), "B");
    EXPECT_EQ(s.diffPairPartner("X"), "X");
    EXPECT_EQ(s.diffPairPartner("Q"), "");
    EXPECT_TRUE(s.areDiffPairMates("USB_P", "USB_N"));
    EXPECT_TRUE(s.areDiffPairMates("D+", "D-"));
    EXPECT_FALSE(s.areDiffPairMates("D+", "D+"));
    s.net_classes["Default"].diff_pair_gap = 4;
    EXPECT_FLOAT_EQ(s.clearanceBetween("D+", "D-"), 5);   // the gap, raised to the fabrication minimum
    EXPECT_FLOAT_EQ(s.clearanceBetween("SIG", "GND"), 15); // the larger class clearance
    EXPECT_FLOAT_EQ(s.largestClearance(), 15);
}

TEST(BoardLayers, CopperCountIsNormalised) {
    BoardLayers l{LayerPreferences{}};
    const int in[] = {1, 2, 3, 31, 32, 40};
    const int out[] = {2, 2, 4, 32, 32, 32};
    for (int i = 0; i < 6; ++i) {
        l.setCopperLayerCount(in[i]);
        EXPECT_EQ(l.copperLayerCount(), out[i]) << in[i];
    }
    l.setCopperLayerCount(4);
    EXPECT_TRUE(l.find(1)->enabled);
    EXPECT_FALSE(l.find(1)->isVisible);
    l.find(1)->isVisible = true;
    l.setCopperLayerCount(2);
    EXPECT_FALSE(l.find(1)->enabled);
    EXPECT_FALSE(l.find(1)->isVisible);
    EXPECT_EQ(l.copperLayerIds(), (std::vector<int32_t>{0, 31}));
    l.setCopperLayerCount(6);
    EXPECT_EQ(l.copperLayerIds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 31}));
}

TEST(BoardLayers, Colours) {
    BoardLayers l{LayerPreferences{}};
    EXPECT_EQ(l.layerColor(32), layerRgba(128, 128, 128, 255));
    EXPECT_EQ(l.layerColor(37), layerRgba(180, 0, 180, 255));
    EXPECT_EQ(l.visibleLayerColor(37), layerRgba(180, 0, 180, 128));
    l.find(1)->isVisible = true;
    EXPECT_EQ(l.displayColor(1), layerRgba(200, 200, 0, 76));
    EXPECT_EQ(l.displayColor(36), layerRgba(0, 180, 180, 51));
    l.find(0)->isVisible = false;
    EXPECT_EQ(l.displayColor(36), layerRgba(0, 180, 180, 255));
    EXPECT_EQ(l.displayColor(35), layerRgba(200, 200, 0, 51));
}

TEST(BoardLayers, UserPreferences) {
    LayerPreferences prefs;
    prefs.layerConfigs["44"] = {layerRgba(0, 255, 0, 0), false, true};
    prefs.copperLayerCount = 40;
    BoardLayers l(prefs);
    EXPECT_EQ(l.find(44)->color, layerRgba(0, 255, 0, 255));
    EXPECT_FALSE(l.find(44)->isVisible);
    EXPECT_TRUE(l.isLayerLocked(44));
    EXPECT_EQ(l.copperLayerCount(), 2);
    prefs.copperLayerCount = 4;
    EXPECT_EQ(BoardLayers(prefs).copperLayerCount(), 4);
}

std::string setupText(const DesignSettings& s) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("pcb_design");
    writeDesignSettingsXml(root, s);
    return xmlDocumentText(doc);
}

DesignSettings readSetup(const std::string& xml, DesignSettings s = DesignSettings{}) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    readDesignSettingsXml(doc.child("pcb_design"), s);
    return s;
}

TEST(BoardSetup, NewRecordRoundTripsAndIsTerse) {
    DesignSettings s;
    std::string text = setupText(s);
    EXPECT_EQ(text.find("drc_severity"), std::string::npos);
    EXPECT_EQ(text.find("custom_rules"), std::string::npos);
    EXPECT_EQ(text.find("power_analysis"), std::string::npos);
    EXPECT_NE(text.find("<high_speed tune_style=\"2\" pair_return_vias=\"true\" />"), std::string::npos);
    EXPECT_NE(text.find("er=\"4.30000019\""), std::string::npos);
    EXPECT_TRUE(readSetup(text) == s);
}

TEST(BoardSetup, EverythingSetRoundTrips) {
    DesignSettings s;
    s.net_classes["Fast"] = NetClass("Fast", 5, 4, 20, 8);
    s.net_classes["Fast"].per_layer[1] = {4.5f, 5.5f};
    s.net_classes["Fast"].hs_hard = false;
    s.net_classes["Fast"].max_vias = 0;
    s.layout_classes.insert("Fast");
    s.stackup.layers.push_back({0, "F.Cu", "", 0.035f, 0, true, "GND", 4.3f, 0.02f});
    s.stackup.layers.push_back({1, "core", "FR4", 1.5f, -1, false, "", 4.5f, 0.015f});
    s.stackup.source = "fab sheet";
    s.pairs.push_back({"USB_P", "USB_N"});
    s.length_groups.push_back({"ddr", {"D0", "D1"}, 25, 3});
    s.custom_rules = parseCustomRules("(rule \"a\" (constraint clearance (min 0.2mm)))");
    s.drc_severity["clearance"] = "warning";
    s.power_analysis = "{\"schema\":\"dravolent.pdn/1\"}";
    s.constraints = "c<1>";
    s.route_vias = {3, 0, 1};
    s.net_assignments["CLK"] = "Fast";
    s.layout_assignments.insert("CLK");
    s.fab_tolerance.stated = true;
    s.copper_rq_um = 0.5f;
    DesignSettings back = readSetup(setupText(s));
    EXPECT_TRUE(back == s);
    EXPECT_EQ(back.custom_rules.rules.size(), 1u);
}

TEST(BoardSetup, ReadingRules) {
    DesignSettings before;
    before.net_assignments["X"] = "Power";
    DesignSettings s = readSetup("<pcb_design copper_layers=\"4\"><setup><stackup/>"
                                 "<drc_severity><rule name=\"a\" severity=\"Error\"/><rule name=\"b\" severity=\"warning\"/></drc_severity>"
                                 "<fab_constraints min_track=\"abc\"/>"
                                 "<net_classes><class name=\"P\" by=\"layout\" trace_width=\"3\"/>"
                                 "<class name=\"P\" trace_width=\"8\" hs_hard=\"no\"/></net_classes></setup></pcb_design>",
                                 before);
    EXPECT_FLOAT_EQ(s.stackup.outer_h_mm, 0.21f);
    EXPECT_FLOAT_EQ(s.stackup.inner_h_mm, 1.07f);
    EXPECT_EQ(s.drc_severity.size(), 1u);
    EXPECT_EQ(s.drc_severity["b"], "warning");
    EXPECT_FLOAT_EQ(s.fab_constraints.min_track, 0);
    EXPECT_FLOAT_EQ(s.net_classes["P"].trace_width, 8);
    EXPECT_FLOAT_EQ(s.net_classes["P"].min_trace_width, 8);
    EXPECT_FALSE(s.net_classes["P"].hs_hard);
    EXPECT_EQ(s.layout_classes.count("P"), 1u);
    ASSERT_EQ(s.net_classes.count("Default"), 1u);
    EXPECT_FLOAT_EQ(s.net_classes["Default"].clearance, 10);
    EXPECT_EQ(s.net_assignments["X"], "Power"); // no net_assignments element
    DesignSettings six = readSetup("<pcb_design copper_layers=\"6\"><setup><stackup/></setup></pcb_design>");
    EXPECT_FLOAT_EQ(six.stackup.outer_h_mm, 0.11f);
    EXPECT_FLOAT_EQ(six.stackup.inner_h_mm, 0.36f);
}

} // namespace
