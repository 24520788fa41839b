#include "design/BoardDefinitionXml.hpp"

#include "design/XmlValues.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

std::string rawText(const pugi::xml_node& n) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    return s.str();
}

// An outline point off the micrometre grid, a keep-out on two layers and a
// fixed part without a side.
AIBoardDefinition::Definition sample() {
    AIBoardDefinition::Definition d;
    d.inForce = true;
    d.outer = {{0, 0}, {10.0000004, 0}, {10, 5}};
    d.thickness_mm = 1.6;
    AIBoardDefinition::Keepout k;
    k.id = "k";
    k.layers = {0, 31};
    k.no_copper = true;
    k.max_height_mm = 2;
    k.what = "w";
    d.keepouts.push_back(k);
    AIBoardDefinition::FixedPart f;
    f.ref = "J1";
    f.rot = 90;
    d.fixed.push_back(f);
    return d;
}

TEST(BoardDefinitionXml, EachFileWritesItsOwnFormAndReadsItBackUnchanged) {
    const struct {
        const char* file;
        const BoardDefinitionXmlForm& form;
        const char* text;
    } cases[] = {
        {"board", kBoardFileDefinition,
         R"(<e source="" unit="" thickness_mm="1.6" standoff_mm="0" interior_height_mm="0" from_project="false">)"
         R"(<outer><pt x="0" y="0"/><pt x="10" y="0"/><pt x="10" y="5"/></outer><keepout id="k" what="w" )"
         R"(no_copper="true" no_parts="false" layers="0,31" max_height_mm="2"/>)"
         R"(<fixed ref="J1" x="0" y="0" rot="90" why=""/></e>)"},
        {"project", kProjectFileDefinition,
         R"(<e enabled="1" thickness_mm="1.6" standoff_mm="0" interior_height_mm="0"><Outline><Pt x="0" y="0"/>)"
         R"(<Pt x="10.0000004" y="0"/><Pt x="10" y="5"/></Outline><Keepout id="k" no_copper="1" no_parts="0" )"
         R"(max_height_mm="2" what="w"><Layer id="0"/><Layer id="31"/></Keepout>)"
         R"(<Fixed ref="J1" x="0" y="0" rot="90" why="" side="-1"/></e>)"},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        writeBoardDefinitionXml(doc.append_child("e"), sample(), c.form);
        const std::string text = rawText(doc.first_child());
        EXPECT_EQ(text, c.text) << c.file;

        const AIBoardDefinition::Definition back = readBoardDefinitionXml(doc.first_child(), c.form);
        EXPECT_TRUE(back.inForce) << c.file;
        ASSERT_EQ(back.fixed.size(), 1u) << c.file;
        EXPECT_EQ(back.fixed[0].side, -1) << c.file;
        ASSERT_EQ(back.keepouts.size(), 1u) << c.file;
        EXPECT_EQ(back.keepouts[0].layers, (std::vector<int32_t>{0, 31})) << c.file;
        pugi::xml_document again;
        writeBoardDefinitionXml(again.append_child("e"), back, c.form);
        EXPECT_EQ(rawText(again.first_child()), text) << c.file;
    }
}

TEST(BoardDefinitionXml, ANumberThatIsNotFiniteRefusesTheBoardAndReadsAsZeroInTheProject) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<e thickness_mm="2"><mount_hole id="h" x="inf"/><Hole id="h" x="inf"/></e>)"));
    EXPECT_THROW(readBoardDefinitionXml(doc.child("e"), kBoardFileDefinition), PcbXml::NonFiniteValueError);
    const AIBoardDefinition::Definition project = readBoardDefinitionXml(doc.child("e"), kProjectFileDefinition);
    ASSERT_EQ(project.holes.size(), 1u);
    EXPECT_EQ(project.holes[0].x, 0);
    EXPECT_EQ(project.thickness_mm, 2);
}

TEST(BoardDefinitionXml, ABoardFileSizeBeyondTheBoardsRangeIsRefusedAndTheProjectKeepsIt) {
    const struct {
        const char* xml;
        const char* refusal;
    } cases[] = {
        {R"(<e standoff_mm="1.7e308"/>)", R"(<e> attribute "standoff_mm" holds "1.7e308", beyond the board's range of +-25400 mm)"},
        {R"(<e><outer><pt x="-30000" y="0"/></outer></e>)", R"(<pt> attribute "x" holds "-30000", beyond the board's range of +-25400 mm)"},
        {R"(<e><mount_hole id="h" x="1" y="1" d="2e9"/></e>)",
         R"(<mount_hole id="h"> attribute "d" holds "2e9", beyond the board's range of +-25400 mm)"},
        {R"(<e thickness_mm="25399" standoff_mm="-25399"/>)", ""},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        try {
            readBoardDefinitionXml(doc.child("e"), kBoardFileDefinition);
            EXPECT_STREQ(c.refusal, "") << c.xml;
        } catch (const PcbXml::OutOfRangeValueError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<e standoff_mm="1.7e308"/>)"));
    EXPECT_EQ(readBoardDefinitionXml(doc.child("e"), kProjectFileDefinition).standoff_mm, 1.7e308);
}

TEST(BoardDefinitionXml, MillimetresTooLargeToRoundAreWrittenSoThatTheyReadBack) {
    const double values[] = {0.1234565, -2.5, 1e15, 1.7e302, 1.7e308, -1.7976931348623157e308};
    for (double v : values) {
        const std::string text = XmlValues::formatMillimetres(v);
        bool found = false;
        const double back = PcbXml::parseLeadingDouble(text, &found);
        EXPECT_TRUE(found && std::isfinite(back)) << v << " written as " << text;
        EXPECT_NEAR(back, v, std::max(1e-6, std::fabs(v) * 1e-11)) << v << " written as " << text;
    }
    EXPECT_EQ(XmlValues::formatMillimetres(1.0000004), "1");
    EXPECT_EQ(XmlValues::formatMillimetres(-0.0000001), "0");
}

} // namespace
