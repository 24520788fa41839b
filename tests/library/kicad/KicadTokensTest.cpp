// The KiCad footprint reader's lexical layer: tokens and the cursor over
// them, escapes, millimetre numbers, layer names and pad layer wildcards.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "library/kicad/KicadTokens.hpp"

using Tokens = std::vector<std::string>;

namespace {

struct TokenCase {
    const char* text;
    Tokens tokens;
};

class Tokenize : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenize, SplitsText) {
    EXPECT_EQ(KicadData::tokenize(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tokenize,
    ::testing::Values(
        TokenCase{"(at 1.5 -2)", {"(", "at", "1.5", "-2", ")"}},
        TokenCase{"", {}},
        TokenCase{" \t\r\n\v\f ", {}},
        TokenCase{"((a)b)", {"(", "(", "a", ")", "b", ")"}},
        // Spaces and parentheses inside quotes stay in the token, quotes kept.
        TokenCase{"(fp_text \"R (1) x\" 2)", {"(", "fp_text", "\"R (1) x\"", "2", ")"}},
        // An escaped quote does not end the string; the escape is kept as written.
        TokenCase{"(a \"x\\\"y) z\")", {"(", "a", "\"x\\\"y) z\"", ")"}},
        TokenCase{"\"a\\\\\" b", {"\"a\\\\\"", "b"}},
        // A quote inside a bare word starts quoting: one token.
        TokenCase{"ab\"c d\"e f", {"ab\"c d\"e", "f"}},
        // An unterminated quote runs to the end of the text.
        TokenCase{"(a \"b c)", {"(", "a", "\"b c)"}},
        // Outside quotes a backslash is an ordinary byte.
        TokenCase{"a\\ \"b\"", {"a\\", "\"b\""}},
        // Bytes from 0x80 up are never whitespace.
        TokenCase{"\xC2\xA0x y", {"\xC2\xA0x", "y"}},
        // No comment syntax.
        TokenCase{"# c ;d", {"#", "c", ";d"}}));

TEST(TokenCursor, EmptyListGivesEmptyTokensAndStays) {
    const Tokens none = KicadData::tokenize("");
    KicadData::TokenCursor c(none);
    EXPECT_TRUE(c.atEnd());
    EXPECT_EQ(c.next(), "");
    EXPECT_EQ(c.peek(), "");
    EXPECT_EQ(c.position(), 0u);
}

TEST(TokenCursor, PeekDoesNotAdvanceNextDoes) {
    const Tokens t = KicadData::tokenize("(at 1)");
    KicadData::TokenCursor c(t);
    EXPECT_EQ(c.peek(), "(");
    EXPECT_EQ(c.peek(), "(");
    EXPECT_EQ(c.next(), "(");
    EXPECT_EQ(c.next(), "at");
    EXPECT_EQ(c.next(), "1");
    EXPECT_FALSE(c.atEnd());
    EXPECT_EQ(c.next(), ")");
    EXPECT_TRUE(c.atEnd());
    EXPECT_EQ(c.next(), "");
    EXPECT_EQ(c.position(), 4u);
}

TEST(TokenCursor, SkipGroupDropsNestedGroupsAndItsCloser) {
    const Tokens t = KicadData::tokenize("(pad 1 (x (y z)) w) (next)");
    KicadData::TokenCursor c(t);
    EXPECT_EQ(c.next(), "(");
    EXPECT_EQ(c.next(), "pad");
    c.skipGroup();
    EXPECT_EQ(c.next(), "(");
    EXPECT_EQ(c.next(), "next");
}

TEST(TokenCursor, SkipGroupStopsAtEndOfUnclosedText) {
    const Tokens t = KicadData::tokenize("(a (b c");
    KicadData::TokenCursor c(t);
    c.next();
    c.skipGroup();
    EXPECT_TRUE(c.atEnd());
    EXPECT_EQ(c.position(), t.size());
}

struct TextCase {
    const char* in;
    const char* out;
};

class Unescape : public ::testing::TestWithParam<TextCase> {};

TEST_P(Unescape, ReplacesKnownEscapes) {
    EXPECT_EQ(KicadData::unescapeBackslashes(GetParam().in), GetParam().out) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(Cases, Unescape,
                         ::testing::Values(TextCase{"a\\\"b", "a\"b"}, TextCase{"a\\\\b", "a\\b"},
                                           TextCase{"1\\n2\\r3\\t4", "1\n2\r3\t4"},
                                           TextCase{"end\\", "end\\"}, TextCase{"\\x", "\\x"},
                                           TextCase{"\\\\\\n", "\\\n"}, TextCase{"\\\\\\", "\\\\"},
                                           // An unknown escape keeps its backslash; the
                                           // escape after it still counts.
                                           TextCase{"\\q\\n", "\\q\n"}, TextCase{"", ""}));

struct MmCase {
    const char* token;
    float mils;
};

class ParseMm : public ::testing::TestWithParam<MmCase> {};

TEST_P(ParseMm, ReadsLeadingNumberAsMils) {
    EXPECT_NEAR(KicadData::parseMm(GetParam().token), GetParam().mils, 1e-3f) << GetParam().token;
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseMm,
                         ::testing::Values(MmCase{"1.27", 50.0f}, MmCase{"-0.5", -19.68504f},
                                           MmCase{"abc", 0.0f}, MmCase{"", 0.0f},
                                           MmCase{"1mm", 39.37008f}, MmCase{".5", 19.68504f},
                                           MmCase{"+2", 78.74016f}, MmCase{"1e1", 393.7008f},
                                           MmCase{"2e", 78.74016f}, MmCase{"1.5.2", 59.05512f},
                                           MmCase{"1e39", 0.0f}, MmCase{"nan", 0.0f},
                                           MmCase{"inf", 0.0f}, MmCase{"-", 0.0f},
                                           MmCase{"0x10", 0.0f}));

TEST(LooksNumeric, FirstCharacterDecides) {
    for (const char* yes : {"0", "9x", "+", "-a", ".", ".5"})
        EXPECT_TRUE(KicadData::looksNumeric(yes)) << yes;
    for (const char* no : {"", "a1", " 1", "\"1\"", "e5"})
        EXPECT_FALSE(KicadData::looksNumeric(no)) << no;
}

TEST(StrictNumbers, ReadLeadingPartOrThrowWithMessage) {
    EXPECT_FLOAT_EQ(KicadData::parseStrictFloat("90"), 90.0f);
    EXPECT_FLOAT_EQ(KicadData::parseStrictFloat("-12.5deg"), -12.5f);
    try {
        KicadData::parseStrictFloat("x");
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid stof argument");
    }
    try {
        KicadData::parseStrictFloat("1e40");
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "stof argument out of range");
    }
    EXPECT_EQ(KicadData::parseStrictInt("12abc"), 12);
    EXPECT_EQ(KicadData::parseStrictInt("-2147483648"), -2147483648LL);
    try {
        KicadData::parseStrictInt("abc");
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid stoi argument");
    }
    try {
        KicadData::parseStrictInt("2147483648");
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "stoi argument out of range");
    }
}

struct LayerCase {
    const char* name;
    int id;
};

class LayerIdFromName : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerIdFromName, MapsToBoardLayerId) {
    EXPECT_EQ(KicadData::layerIdFromName(GetParam().name), GetParam().id) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerIdFromName,
    ::testing::Values(
        LayerCase{"F.Cu", 0}, LayerCase{"B.Cu", 31}, LayerCase{"\"B.Cu\"", 31},
        LayerCase{"In1.Cu", 1}, LayerCase{"In15.Cu", 15}, LayerCase{"In30.Cu", 30},
        LayerCase{"In31.Cu", 43}, LayerCase{"In0.Cu", 43}, LayerCase{"InX.Cu", 43},
        LayerCase{"In99999999999.Cu", 43}, LayerCase{"\"In2.Cu\"", 2},
        LayerCase{"F.Paste", 33}, LayerCase{"B.Paste", 34}, LayerCase{"F.SilkS", 35},
        LayerCase{"B.SilkS", 36}, LayerCase{"F.Mask", 37}, LayerCase{"B.Mask", 38},
        LayerCase{"F.Fab", 39}, LayerCase{"B.Fab", 40}, LayerCase{"F.CrtYd", 41},
        LayerCase{"B.CrtYd", 42}, LayerCase{"Dwgs.User", 43}, LayerCase{"Edge.Cuts", 44},
        LayerCase{"Eco1.User", 45}, LayerCase{"Eco2.User", 46}, LayerCase{"Cmts.User", 47},
        // Unknown, differently cased or half-quoted names fall back to Dwgs.User.
        LayerCase{"F.Adhes", 43}, LayerCase{"\"F.Adhes\"", 43}, LayerCase{"B.Adhes", 43},
        LayerCase{"Margin", 43}, LayerCase{"f.cu", 43}, LayerCase{"F.Silkscreen", 43},
        LayerCase{"\"F.Cu", 43}, LayerCase{"\"", 43}, LayerCase{"", 43}));

struct PadLayersCase {
    const char* name;
    std::vector<int> ids;
};

class ExpandPadLayers : public ::testing::TestWithParam<PadLayersCase> {};

TEST_P(ExpandPadLayers, GivesIdsInOrder) {
    EXPECT_EQ(KicadData::expandPadLayers(GetParam().name), GetParam().ids) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandPadLayers,
    ::testing::Values(PadLayersCase{"*.Mask", {37, 38}}, PadLayersCase{"*.Paste", {33, 34}},
                      PadLayersCase{"*.SilkS", {35, 36}}, PadLayersCase{"*.Fab", {39, 40}},
                      PadLayersCase{"*.CrtYd", {41, 42}}, PadLayersCase{"*.Adhes", {}},
                      PadLayersCase{"\"*.Mask\"", {37, 38}}, PadLayersCase{"F.Cu", {0}},
                      PadLayersCase{"In7.Cu", {7}}, PadLayersCase{"F.Adhes", {43}},
                      PadLayersCase{"*.cu", {43}}, PadLayersCase{"F&B.Cu", {0, 31}},
                      PadLayersCase{"*In.Cu", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}}));

TEST(ExpandPadLayersAllCopper, FrontThenInnerThenBack) {
    const std::vector<int> ids = KicadData::expandPadLayers("*.Cu");
    ASSERT_EQ(ids.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(ids[size_t(i)], i);
    EXPECT_EQ(KicadData::expandPadLayers("\"*.Cu\""), ids);
}

} // namespace
