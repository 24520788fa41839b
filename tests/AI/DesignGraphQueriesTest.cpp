#include "AI/AIGraph.hpp"

#include <gtest/gtest.h>

namespace {

AIGraph::Design sampleDesign() {
    AIGraph::Design d;
    for (const char* r : {"C10", "C2", "R12", "U3", "U12"}) {
        AIGraph::Component c;
        c.reference = r;
        d.components.push_back(c);
    }
    for (const char* n : {"+3V3", "GND", "SDA", "VBUS"}) {
        AIGraph::Net net;
        net.name = n;
        d.nets[n] = net;
    }
    auto sheet = [](const char* name, const char* title) {
        AIGraph::Sheet s;
        s.name = name;
        s.title = title;
        return s;
    };
    d.sheets = {sheet("root", ""), sheet("mcu_core", "Microcontroller"), sheet("pwr", "Power Stage 2"),
                sheet("rev.2", ""), sheet(".hidden", ""), sheet("power_input", "Input")};
    AIGraph::BoardPart bp;
    bp.reference = "U3";
    d.boardParts.push_back(bp);
    for (const char* code : {"MISSING_DECOUPLING", "RAIL_SHORT", "MISSING_DECOUPLING"}) {
        AIGraph::Finding f;
        f.code = code;
        d.findings.push_back(f);
    }
    return d;
}

} // namespace

TEST(DesignGraphQueries, ExactLookups) {
    const auto d = sampleDesign();
    ASSERT_NE(d.findComponent("U3"), nullptr);
    EXPECT_EQ(d.findComponent("U3")->reference, "U3");
    EXPECT_EQ(d.findComponent("u3"), nullptr);
    EXPECT_EQ(d.findComponent("U"), nullptr);
    EXPECT_NE(d.findBoardPart("U3"), nullptr);
    EXPECT_EQ(d.findBoardPart("U12"), nullptr);
    EXPECT_NE(d.findNet("+3V3"), nullptr);
    EXPECT_EQ(d.findNet("3V3"), nullptr);
    EXPECT_EQ(d.countFindings("MISSING_DECOUPLING"), 2);
    EXPECT_EQ(d.countFindings("RAIL_SHORT"), 1);
    EXPECT_EQ(AIGraph::Design().countFindings("RAIL_SHORT"), 0);
}

TEST(DesignGraphQueries, BlockNamesNormalise) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Power Stage 2", "powerstage2"}, {"rev.2", "rev"}, {".hidden", ".hidden"},
                 {"MCU_Core-A", "mcucorea"}, {"a.b.c", "a.b"}, {" - _", ""}, {"Ärger", "Ärger"}};
    for (const Case& c : cases)
        EXPECT_EQ(AIGraph::normaliseBlockName(c.in), c.out) << c.in;
}

TEST(DesignGraphQueries, FindBlockExactThenPartial) {
    const auto d = sampleDesign();
    EXPECT_EQ(d.findBlock("MCU core", false), 1);
    EXPECT_EQ(d.findBlock("microcontroller", false), 1);  // by title
    EXPECT_EQ(d.findBlock("rev", false), 3);
    EXPECT_EQ(d.findBlock(".hidden", false), 4);
    EXPECT_EQ(d.findBlock("power", false), -1);
    EXPECT_EQ(d.findBlock("power", true), 2);  // the first whose name or title contains it
    EXPECT_EQ(d.findBlock("input", true), 5);
    EXPECT_EQ(d.findBlock("- _", true), -1);  // normalises to nothing
}

TEST(DesignGraphQueries, ResolveMention) {
    const auto d = sampleDesign();
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"is +3V3 reaching U3:4 at all?", "U3:4"},
        {"what feeds +3V3 on U3", "+3V3"},       // the net is longer than the reference
        {"SDA near U12", "U12"},                  // equal length: the reference wins
        {"check R12.", "R12"},
        {"check R12,", "R12"},
        {"why is R12?", "R12"},
        {"U3 or U12", "U12"},                     // the longer reference
        {"C2 and C10", "C10"},
        {"the power stage 2 layout", "power stage 2"},
        {"look at the microcontroller", "microcontroller"},
        {"nothing here", ""},
        {"X:1 and VBUS", "VBUS"},                 // X is no component, so X:1 is no pin
        {"(U3)", ""},                             // parentheses belong to the word, so it names nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIGraph::resolveMention(d, c.text), c.expected) << c.text;
}

TEST(DesignGraphQueries, PhrasesKeepEmptyWordsInPlace) {
    AIGraph::Design d;
    AIGraph::Sheet s;
    s.name = "a b";
    d.sheets.push_back(s);
    // "..." becomes an empty word; one-character words join phrases.
    EXPECT_EQ(AIGraph::resolveMention(d, "x ... a b c"), "");  // "ab" is shorter than three characters
    s.name = "ab c";
    d.sheets[0] = s;
    EXPECT_EQ(AIGraph::resolveMention(d, "ab c"), "ab c");
    // The empty word keeps its place: two spaces, the same normalised name.
    EXPECT_EQ(AIGraph::resolveMention(d, "ab ... c"), "ab  c");
}

TEST(DesignGraphQueries, NarrowCopperResistance) {
    AIGraph::NetCopper c;
    c.minWidth = 10;
    c.minWidthLength = 1000;
    EXPECT_NEAR(c.narrowMilliohms(), 48.28f, 0.01f);
    c.minWidth = 0;
    EXPECT_EQ(c.narrowMilliohms(), 0.0f);
    c.minWidth = 10;
    c.minWidthLength = 0;
    EXPECT_EQ(c.narrowMilliohms(), 0.0f);
}
