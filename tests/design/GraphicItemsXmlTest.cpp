#include "design/GraphicItemsXml.hpp"

#include "design/GraphicItems.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using GI = GraphicItems;

std::string rawText(const pugi::xml_node& n) {
    std::ostringstream s;
    n.print(s, "", pugi::format_raw);
    return s.str();
}

pugi::xml_document parse(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}

// A line, an empty text and an open, nameless polygon, each off its defaults.
GraphicItems sample() {
    GraphicItems g;
    GI::Line l;
    l.id = 1;
    l.layer = 35;
    l.x2 = 10;
    l.thickness = 0.5f;
    g.addLine(l);
    GI::Text t;
    t.id = 2;
    t.layer = 36;
    t.thickness = 2;
    g.addText(t);
    GI::Polygon p;
    p.id = 3;
    p.layer = 44;
    p.closed = false;
    p.name = "";
    p.points = {{1, 2}};
    g.addPolygon(p);
    return g;
}

TEST(GraphicItemsXml, EachFileWritesTheSameItemsInItsOwnSpelling) {
    const struct {
        const char* file;
        const GraphicItemsXmlForm& form;
        const char* text;
    } cases[] = {
        {"board", kBoardFileGraphics,
         R"(<graphics><lines><line id="1" layer="35" x1="0" y1="0" x2="10" y2="0" width="0.5"/></lines><rects/>)"
         R"(<circles/><texts><text id="2" layer="36" x="0" y="0" size="12" color="4294967295" angle="0" )"
         R"(thickness="2" justifyH="1" justifyV="1"></text></texts><arcs/><polygons><polygon id="3" layer="44" )"
         R"(closed="false" width="1"><pt x="1" y="2"/></polygon></polygons><junctions/><harnesses/><dimensions/>)"
         R"(</graphics>)"},
        {"sheet", kSheetFileGraphics,
         R"(<graphics><images/><lines><line id="1" x1="0" y1="0" x2="10" y2="0" layer="35" color="4294902015" )"
         R"(thickness="0.5" name="Line"/></lines><rects/><circles/><texts><text id="2" x="0" y="0" size="12" )"
         R"(color="4294967295" layer="36" name="Text" angle="0" thickness="2" justifyH="1" justifyV="1"/></texts>)"
         R"(<arcs/><polygons><polygon id="3" layer="44" color="4294902015" thickness="1" fillStyle="0" )"
         R"(fillColor="0" closed="false" name=""><pt x="1" y="2"/></polygon></polygons><junctions/><harnesses/>)"
         R"(</graphics>)"},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        writeGraphicItemsXml(doc, sample(), c.form);
        EXPECT_EQ(rawText(doc.first_child()), c.text) << c.file;
    }
}

TEST(GraphicItemsXml, EachFileReadsByItsOwnRules) {
    auto doc = parse(R"(<graphics><lines><line id="1" width="2" thickness="3" name="Edge"/></lines>)"
                     R"(<polygons><polygon id="2" closed="1" name=""/></polygons>)"
                     R"(<junctions><junction id="3" layer="40"/></junctions>)"
                     R"(<dimensions><dimension id="4" offset="5"/></dimensions>)"
                     R"(<bus_aliases><alias name="D"><member>D0</member></alias></bus_aliases></graphics>)");
    const struct {
        const char* file;
        const GraphicItemsXmlForm& form;
        float lineStroke;
        const char* lineName;
        bool polygonClosed;  // "1" closes only where any flag text counts
        const char* polygonName;
        int32_t junctionLayer;
        size_t dimensions, aliases;
    } cases[] = {
        {"board", kBoardFileGraphics, 2.f, "Line", false, "Polygon", 40, 1, 0},
        {"sheet", kSheetFileGraphics, 3.f, "Edge", true, "", 0, 0, 1},
    };
    for (const auto& c : cases) {
        GraphicItems g;
        readGraphicItemsXml(doc.child("graphics"), g, c.form);
        ASSERT_EQ(g.lines.count(1), 1u) << c.file;
        EXPECT_EQ(g.lines.at(1).thickness, c.lineStroke) << c.file;
        EXPECT_EQ(g.lines.at(1).name, c.lineName) << c.file;
        ASSERT_EQ(g.polygons.count(2), 1u) << c.file;
        EXPECT_EQ(g.polygons.at(2).closed, c.polygonClosed) << c.file;
        EXPECT_EQ(g.polygons.at(2).name, c.polygonName) << c.file;
        ASSERT_EQ(g.junctions.count(3), 1u) << c.file;
        EXPECT_EQ(g.junctions.at(3).layer, c.junctionLayer) << c.file;
        EXPECT_EQ(g.dimensions.size(), c.dimensions) << c.file;
        EXPECT_EQ(g.bus_aliases.size(), c.aliases) << c.file;
    }
}

TEST(GraphicItemsXml, ANumberThatIsNotFiniteRefusesTheBoardAndIsRepairedOnTheSheet) {
    auto doc = parse(R"(<graphics><lines><line id="4" x1="nan" x2="7"/></lines></graphics>)");

    GraphicItems board;
    try {
        readGraphicItemsXml(doc.child("graphics"), board, kBoardFileGraphics);
        ADD_FAILURE() << "the board read took a NaN";
    } catch (const PcbXml::NonFiniteValueError& e) {
        EXPECT_STREQ(e.what(), R"(<line id="4"> attribute "x1" holds "nan", which is not a finite number)");
    }

    GraphicItems sheet;
    SchXml::ReadIssues issues;
    {
        SchXml::ReadIssueScope scope(&issues);
        readGraphicItemsXml(doc.child("graphics"), sheet, kSheetFileGraphics);
    }
    ASSERT_EQ(sheet.lines.count(4), 1u);
    EXPECT_EQ(sheet.lines.at(4).x1, 0.f);
    EXPECT_EQ(sheet.lines.at(4).x2, 7.f);
    ASSERT_EQ(issues.count, 1u);
    EXPECT_EQ(issues.messages[0], R"(<line id="4"> x1="nan" is not a finite number; read as 0.)");
}

TEST(GraphicItemsXml, ACoordinateBeyondTheBoardsRangeRefusesTheBoardButAnAngleDoesNot) {
    const struct {
        const char* xml;
        const char* refusal;  // empty: read
    } cases[] = {
        {R"(<graphics><lines><line id="4" x2="2e6"/></lines></graphics>)",
         R"(<line id="4"> attribute "x2" holds "2e6", beyond the board's range of +-1000000 mils)"},
        {R"(<graphics><circles><circle id="2" r="-1000001"/></circles></graphics>)",
         R"(<circle id="2"> attribute "r" holds "-1000001", beyond the board's range of +-1000000 mils)"},
        {R"(<graphics><texts><text id="3" angle="5e6" size="1000000"/></texts></graphics>)", ""},
    };
    for (const auto& c : cases) {
        auto doc = parse(c.xml);
        GraphicItems board;
        try {
            readGraphicItemsXml(doc.child("graphics"), board, kBoardFileGraphics);
            EXPECT_STREQ(c.refusal, "") << c.xml;
        } catch (const PcbXml::OutOfRangeValueError& e) {
            EXPECT_STREQ(e.what(), c.refusal);
        }
    }
}

} // namespace
