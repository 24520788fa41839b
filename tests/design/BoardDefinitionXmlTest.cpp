#include "design/BoardDefinitionXml.hpp"

#include "design/XmlValues.hpp"

#include <gtest/gtest.h>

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

} // namespace
