#include "design/DocumentRecordsXml.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

pugi::xml_document parse(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}

std::string toText(const pugi::xml_node& n) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    return s.str();
}

TEST(DesignVariantsXml, MissingElementEmptiesTheListAndNamelessVariantsAreSkipped) {
    std::vector<DesignVariant> list{{"old", "x"}};
    auto empty = parse("<pcb_design/>");
    readDesignVariantsXml(empty.child("pcb_design"), list);
    EXPECT_TRUE(list.empty());

    auto doc = parse(R"(<pcb_design><design_variants><variant name="A" description="first"/><variant/>)"
                     R"(<variant name=""/><variant name="B"/></design_variants></pcb_design>)");
    readDesignVariantsXml(doc.child("pcb_design"), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].description, "first");
    EXPECT_EQ(list[1].name, "B");

    pugi::xml_document out;
    auto root = out.append_child("pcb_design");
    writeDesignVariantsXml(root, list);
    EXPECT_EQ(toText(root), R"(<pcb_design><design_variants><variant name="A" description="first"/>)"
                            R"(<variant name="B"/></design_variants></pcb_design>)");
    pugi::xml_document none;
    writeDesignVariantsXml(none.append_child("p"), {});
    EXPECT_FALSE(none.child("p").child("design_variants"));
}

TEST(VariantOverridesXml, ExplicitFalseDiffersFromUnsetAndSurvivesAWriteAndRead) {
    auto doc = parse(R"(<component><variants><variant name="Lite" dnp="false" exclude_from_bom="yes">)"
                     R"(<field name="Value" value="1k"/><field name="Value" value="2k"/></variant>)"
                     R"(<variant name="" dnp="true"/></variants></component>)");
    VariantOverrideMap m;
    readVariantOverridesXml(doc.child("component"), m);
    ASSERT_EQ(m.size(), 1u);
    const VariantOverride& o = m.at("Lite");
    ASSERT_TRUE(o.dnp.has_value());
    EXPECT_FALSE(*o.dnp);
    EXPECT_TRUE(o.exclude_from_bom.value());
    EXPECT_FALSE(o.exclude_from_sim.has_value());
    EXPECT_EQ(o.fields.at("Value"), "2k");

    pugi::xml_document out;
    auto c = out.append_child("component");
    writeVariantOverridesXml(c, m);
    EXPECT_EQ(toText(c), R"(<component><variants><variant name="Lite" dnp="false" exclude_from_bom="true">)"
                         R"(<field name="Value" value="2k"/></variant></variants></component>)");
    VariantOverrideMap back;
    readVariantOverridesXml(c, back);
    EXPECT_EQ(back, m);
}

TEST(VariantOverridesXml, ALaterVariantOfTheSameNameReplacesAllFlags) {
    auto doc = parse(R"(<c><variants><variant name="V" dnp="true" exclude_from_sim="true"/>)"
                     R"(<variant name="V" exclude_from_bom="false"/></variants></c>)");
    VariantOverrideMap m;
    readVariantOverridesXml(doc.child("c"), m);
    const VariantOverride& o = m.at("V");
    EXPECT_FALSE(o.dnp.has_value());
    EXPECT_FALSE(o.exclude_from_sim.has_value());
    EXPECT_EQ(o.exclude_from_bom, std::optional<bool>(false));
}

TEST(PageSettingsXml, ReadsWithTheLegacyRepairs) {
    SheetSetup s;
    s.custom_width = 500;
    s.custom_height = 400;
    auto doc = parse(R"(<schematic><page_settings paper_size="3" custom_width="0" custom_height="900" )"
                     R"(title_width="1143.2" title_height="140"><title/><sheet_num>4</sheet_num><sheet_total/>)"
                     R"(<border_color>4291348680</border_color></page_settings></schematic>)");
    readPageSettingsXml(doc.child("schematic"), s);
    EXPECT_EQ(s.paper_size, 3);
    EXPECT_EQ(s.custom_width, 500.f);  // a zero width keeps the old size
    EXPECT_EQ(s.custom_height, 400.f);
    EXPECT_EQ(s.title, "");
    EXPECT_EQ(s.company, "");
    EXPECT_EQ(s.sheet_num, "4");
    EXPECT_EQ(s.sheet_total, "1");
    EXPECT_EQ(s.border_color, 0u);
    EXPECT_EQ(s.title_width, 1728.f);
    EXPECT_EQ(s.title_height, 512.f);

    auto doc2 = parse(R"(<s><page_settings title_width="1144"><border_color>4281479860</border_color></page_settings></s>)");
    readPageSettingsXml(doc2.child("s"), s);
    EXPECT_EQ(s.title_width, 1144.f);
    EXPECT_EQ(s.border_color, 4281479860u);
    EXPECT_EQ(s.paper_size, 0);

    SheetSetup untouched;
    untouched.title = "Keep";
    auto none = parse("<s/>");
    readPageSettingsXml(none.child("s"), untouched);
    EXPECT_EQ(untouched.title, "Keep");
}

TEST(PageSettingsXml, WritesEveryTextAndTheCustomSizeOnlyForCustomPaper) {
    SheetSetup s;
    s.date = "2024-05-01";
    s.paper_size = 3;
    s.comment2 = "a & b";
    pugi::xml_document out;
    auto root = out.append_child("schematic");
    writePageSettingsXml(root, s);
    EXPECT_EQ(toText(root),
              R"(<schematic><page_settings paper_size="3" custom_width="1169" custom_height="827" )"
              R"(title_width="1728" title_height="512"><title>Untitled Sheet</title><company>Dravolent EDA</company>)"
              R"(<revision>V1.0</revision><date>2024-05-01</date><drawn_by>Author</drawn_by><sheet_num>1</sheet_num>)"
              R"(<sheet_total>1</sheet_total><comment1/><comment2>a &amp; b</comment2><comment3/><comment4/>)"
              R"(<logo_base64/><border_color>0</border_color></page_settings></schematic>)");
    SheetSetup back;
    readPageSettingsXml(root, back);
    EXPECT_EQ(back.comment2, "a & b");
    EXPECT_EQ(back.custom_width, 1169.f);
}

TEST(SimConfigXml, NewSettingsWriteTheDocumentedText) {
    SimulationSettings sim;
    pugi::xml_document out;
    auto root = out.append_child("schematic");
    writeSimConfigXml(root, sim);
    EXPECT_EQ(toText(root), R"(<schematic><sim_config analysis="1" tran_stopTime="0.0050000000000000001" )"
                            R"(tran_stepTime="1.0000000000000001e-05" ac_startFreq="1" ac_stopFreq="1000000" )"
                            R"(ac_ptsDec="100"><power_rails/></sim_config></schematic>)");
}

TEST(SimConfigXml, MissingAttributesTakeTheFileDefaultsAndRailsLoseTheirPulseValues) {
    SimulationSettings sim;
    sim.power_rails["OLD"] = {};
    SimRailSource pulse;
    pulse.type = 3;
    pulse.pulse_high = 12;
    pulse.pulse_period = 0.5;
    SimulationSettings src;
    src.power_rails["VCC"] = pulse;
    pugi::xml_document out;
    auto root = out.append_child("schematic");
    writeSimConfigXml(root, src);
    readSimConfigXml(root, sim);
    ASSERT_EQ(sim.power_rails.size(), 1u);
    const SimRailSource& r = sim.power_rails.at("VCC");
    EXPECT_EQ(r.type, 3);
    EXPECT_EQ(r.pulse_high, 5.0);
    EXPECT_EQ(r.pulse_period, 0.001);
    EXPECT_EQ(r.pulse_rise, 1e-9);

    auto doc = parse(R"(<s><sim_config analysis="2"/></s>)");
    readSimConfigXml(doc.child("s"), sim);
    EXPECT_EQ(sim.analysis, 2);
    EXPECT_EQ(sim.ac_ptsDec, 50);
    EXPECT_EQ(sim.ac_startFreq, 10.0);
    EXPECT_EQ(sim.ac_stopFreq, 100000.0);
    EXPECT_TRUE(sim.power_rails.empty());
    EXPECT_EQ(SimulationSettings{}.ac_ptsDec, 100);
}

TEST(TextAttributeXml, PresentAttributesReplaceFieldsAndAMissingElementChangesNothing) {
    TextAttribute t("R1", 3, 4);
    t.moved = true;
    auto doc = parse(R"(<c><designatorAttribute content="R9" visible="0" fontSize="abc"/></c>)");
    readTextAttributeXml(doc.child("c"), "valueAttribute", t);
    EXPECT_EQ(t.content, "R1");
    readTextAttributeXml(doc.child("c"), "designatorAttribute", t);
    EXPECT_EQ(t.content, "R9");
    EXPECT_EQ(t.x, 3.f);
    EXPECT_FALSE(t.visible);
    EXPECT_EQ(t.fontSize, 0.f);  // text that is no number reads as 0
    EXPECT_TRUE(t.moved);

    pugi::xml_document out;
    auto c = out.append_child("c");
    TextAttribute v("10k", 0.1f, -2.5f);
    writeTextAttributeXml(c, "valueAttribute", v);
    EXPECT_EQ(toText(c), R"(<c><valueAttribute content="10k" x="0.100000001" y="-2.5" rotation="0" visible="true" fontSize="12"/></c>)");
}

} // namespace
