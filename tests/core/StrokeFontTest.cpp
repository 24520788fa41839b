#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/PlaneGeometry.hpp"
#include "core/StrokeFont.hpp"

namespace {

using StrokeFont::Polyline;

constexpr float kEps = 1e-4f;

void expectNear(Vec2f got, Vec2f want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

const StrokeFont::Glyph& glyph(char c) {
    bool small = false;
    return StrokeFont::glyphFor(c, small);
}

const StrokeFont::Glyph& blankGlyph() { return glyph('\t'); }

std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

struct AdvanceRow {
    float advance;
    const char* glyphs;
};

const AdvanceRow kAdvances[] = {
    {0.26f, "!"},     {0.3f, "I.,:;"}, {0.34f, "[]"}, {0.36f, "()"},    {0.5f, "L -/\\*"},      {0.52f, "1"},
    {0.54f, "F"},     {0.56f, "EJT?"}, {0.58f, "P"},  {0.6f, "7KRSZ_"}, {0.62f, "2345BHUXY+="}, {0.64f, "689CNV"},
    {0.66f, "0ADG#"}, {0.68f, "OQ"},   {0.74f, "M%"}, {0.86f, "W"},
};

TEST(StrokeFont, GlyphTableHoldsTheFiftySixGlyphsWithTheirAdvances) {
    std::set<char> listed;
    for (const AdvanceRow& row : kAdvances) {
        for (const char* p = row.glyphs; *p; ++p) {
            SCOPED_TRACE(std::string("glyph ") + *p);
            bool small = true;
            const StrokeFont::Glyph& g = StrokeFont::glyphFor(*p, small);
            EXPECT_FALSE(small);
            EXPECT_NE(&g, &blankGlyph());
            EXPECT_FLOAT_EQ(g.advance, row.advance);
            listed.insert(*p);
        }
    }
    EXPECT_EQ(listed.size(), 56u);

    // No other byte (lower-case letters aside, which borrow their capital)
    // has a glyph of its own.
    int held = 0;
    for (int b = -128; b < 128; ++b) {
        const char c = static_cast<char>(b);
        if (c >= 'a' && c <= 'z') continue;
        if (&glyph(c) == &blankGlyph()) continue;
        ++held;
        EXPECT_TRUE(listed.count(c)) << "unexpected glyph for byte " << b;
    }
    EXPECT_EQ(held, 56);
}

TEST(StrokeFont, EveryGlyphIsDrawnInsideItsCell) {
    for (const AdvanceRow& row : kAdvances) {
        for (const char* p = row.glyphs; *p; ++p) {
            const char c = *p;
            SCOPED_TRACE(std::string("glyph ") + c);
            const StrokeFont::Glyph& g = glyph(c);
            if (c == ' ') {
                EXPECT_TRUE(g.strokes.empty());
                continue;
            }
            ASSERT_FALSE(g.strokes.empty());
            // The foot of the 1 is the one stroke that reaches past its advance.
            const float right = c == '1' ? 0.54f : g.advance;
            // Only the comma's tail (also in the semicolon) and the underscore
            // go below the baseline.
            const float bottom = (c == ',' || c == ';') ? -0.12f : c == '_' ? -0.02f : 0.0f;
            float lowest = 1;
            for (const Polyline& stroke : g.strokes) {
                EXPECT_GE(stroke.size(), 2u) << "every stroke draws a line";
                for (Vec2f q : stroke) {
                    EXPECT_GE(q.x, -kEps);
                    EXPECT_LE(q.x, right + kEps);
                    EXPECT_GE(q.y, bottom - kEps);
                    EXPECT_LE(q.y, 1 + kEps);
                    lowest = std::min(lowest, q.y);
                }
            }
            if (std::isalnum(static_cast<unsigned char>(c))) {
                EXPECT_NEAR(lowest, 0, kEps) << "letters and digits stand on the baseline";
            }
        }
    }
}

TEST(StrokeFont, DrawnGlyphsHaveTheirStrokes) {
    struct Case {
        char c;
        std::vector<Polyline> strokes;
    };
    const Case cases[] = {
        {'1', {{{0.1f, 0.78f}, {0.3f, 1}, {0.3f, 0}}, {{0.06f, 0}, {0.54f, 0}}}},
        {'4', {{{0.4f, 0}, {0.4f, 1}, {0.04f, 0.32f}, {0.58f, 0.32f}}}},
        {'7', {{{0.04f, 1}, {0.56f, 1}, {0.22f, 0}}}},
        {'-', {{{0.08f, 0.5f}, {0.42f, 0.5f}}}},
        {'_', {{{0, -0.02f}, {0.6f, -0.02f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("glyph ") + c.c);
        const StrokeFont::Glyph& g = glyph(c.c);
        ASSERT_EQ(g.strokes.size(), c.strokes.size());
        for (size_t i = 0; i < c.strokes.size(); ++i) EXPECT_TRUE(samePolyline(g.strokes[i], c.strokes[i]));
    }

    // The 0: one closed ellipse about (0.31, 0.5), starting and ending at the
    // top.
    const StrokeFont::Glyph& zero = glyph('0');
    ASSERT_EQ(zero.strokes.size(), 1u);
    const Polyline& ring = zero.strokes[0];
    ASSERT_EQ(ring.size(), 33u);
    expectNear(ring.front(), {0.31f, 1});
    expectNear(ring.back(), {0.31f, 1});
    for (Vec2f q : ring) {
        const float u = (q.x - 0.31f) / 0.28f, v = (q.y - 0.5f) / 0.5f;
        EXPECT_NEAR(u * u + v * v, 1.0f, 1e-4f);
    }
}

TEST(StrokeFont, LowerCaseLettersAreSmallCapitals) {
    for (char c = 'a'; c <= 'z'; ++c) {
        bool small = false;
        const StrokeFont::Glyph& g = StrokeFont::glyphFor(c, small);
        EXPECT_TRUE(small) << c;
        EXPECT_EQ(&g, &glyph(static_cast<char>(c - 32))) << c;
    }
    // The bytes next to the letters, and capitals, are not small.
    for (char c : {'`', '{', '@', '[', 'A', 'Z', '0'}) {
        bool small = true;
        StrokeFont::glyphFor(c, small);
        EXPECT_FALSE(small) << c;
    }
    // Bytes outside the table are blank: 0.5 wide, nothing drawn.
    for (char c : {'\t', '\r', '\0', '@', '|', static_cast<char>(0xC3), static_cast<char>(0xA9)}) {
        bool small = true;
        const StrokeFont::Glyph& g = StrokeFont::glyphFor(c, small);
        EXPECT_FALSE(small);
        EXPECT_FLOAT_EQ(g.advance, 0.5f);
        EXPECT_TRUE(g.strokes.empty());
    }
}

TEST(StrokeFont, LineWidthsAddAdvanceAndGapPerCharacter) {
    struct Case {
        std::string text;
        float units;
    };
    const Case cases[] = {
        {"", 0},
        {"A", 0.81f},
        {"I", 0.45f},
        {"AB", 1.58f},
        {"abc", (0.81f + 0.77f + 0.79f) * 0.72f},
        {"Ab", 0.81f + 0.77f * 0.72f},
        {"W ", 1.01f + 0.65f},
        {"\t", 0.65f},
        {"@", 0.65f},
        {"\xC3\xA9", 1.3f}, // each byte of a UTF-8 sequence is a blank
        {"A\rB", 1.58f},    // carriage returns are skipped
        {"0123456789", 0.81f + 0.67f + 0.77f * 4 + 0.79f + 0.75f + 0.79f * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.text));
        EXPECT_NEAR(StrokeFont::lineWidthUnits(c.text), c.units, 1e-5f);
    }
}

TEST(StrokeFont, MeasureTextTakesTheWidestLine) {
    struct Case {
        std::string text;
        float height;
        float width;
    };
    const Case cases[] = {
        {"", 10, 0},          {"A", 0, 0},           {"A", 2, 1.62f},
        {"A\r\nB", 2, 1.62f}, {"B\nAB\n", 1, 1.58f}, {"W\nabc", 10, 17.064f},
        {"\n", 5, 0},         {"A\n\nW", 100, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.text));
        EXPECT_NEAR(StrokeFont::measureText(c.text, c.height), c.width, 1e-4f);
    }
}

std::vector<Polyline> layout(const std::string& text, Vec2f origin, float height, float rotation = 0,
                             bool mirror = false, int h = -1, int v = -1) {
    return StrokeFont::textPolylines(text, origin, height, rotation, mirror, h, v);
}

TEST(StrokeFont, LayoutGivesOnePolylinePerStrokeInTextOrder) {
    EXPECT_TRUE(layout("", {0, 0}, 10).empty());
    EXPECT_TRUE(layout("A", {0, 0}, 0).empty());
    EXPECT_TRUE(layout("A", {0, 0}, -1).empty());
    EXPECT_TRUE(layout(" \t@\xC3\r", {0, 0}, 10).empty());
    EXPECT_TRUE(layout("\n\n", {0, 0}, 10).empty());

    for (const std::string text : {"1-7", "HI", "A B", "abc", "A\nB", "R2D2\r\n#%"}) {
        SCOPED_TRACE(printable(text));
        std::vector<Polyline> want;
        for (char c : text)
            for (const Polyline& s : glyph(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c).strokes)
                want.push_back(s);
        const auto got = layout(text, {0, 0}, 1);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].size(), want[i].size()) << i;
    }
    EXPECT_EQ(layout("1-7", {0, 0}, 1).size(), 4u);
}

// The strokes of "7" placed at (100, 50), 10 high, in several frames.
TEST(StrokeFont, SevenIsPlacedByAlignmentRotationAndMirror) {
    struct Case {
        const char* name;
        float rotation;
        bool mirror;
        int h, v;
        Polyline want;
    };
    const Case cases[] = {
        {"left baseline", 0, false, -1, -1, {{100.4f, 40}, {105.6f, 40}, {102.2f, 50}}},
        {"centred", 0, false, 0, 0, {{96.65f, 35}, {101.85f, 35}, {98.45f, 45}}},
        {"right bottom", 0, false, 1, 1, {{92.9f, 30}, {98.1f, 30}, {94.7f, 40}}},
        {"mirrored", 0, true, -1, -1, {{99.6f, 40}, {94.4f, 40}, {97.8f, 50}}},
        {"quarter turn", 90, false, -1, -1, {{110, 50.4f}, {110, 55.6f}, {100, 52.2f}}},
        {"half turn", 180, false, -1, -1, {{99.6f, 60}, {94.4f, 60}, {97.8f, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = layout("7", {100, 50}, 10, c.rotation, c.mirror, c.h, c.v);
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(got[0].size(), c.want.size());
        for (size_t i = 0; i < c.want.size(); ++i) expectNear(got[0][i], c.want[i], 1e-3f);
    }
}

TEST(StrokeFont, SmallCapitalsStandOnTheSameBaseline) {
    const float h = 10;
    const auto small = layout("abc", {0, 0}, h);
    std::vector<Polyline> want;
    float cursor = 0;
    for (char c : std::string("ABC")) {
        const StrokeFont::Glyph& g = glyph(c);
        for (const Polyline& s : g.strokes) {
            Polyline& p = want.emplace_back();
            for (Vec2f q : s) p.push_back({(0.72f * q.x + cursor) * h, -0.72f * q.y * h});
        }
        cursor += (g.advance + 0.15f) * 0.72f;
    }
    ASSERT_EQ(small.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(samePolyline(small[i], want[i])) << i;

    // The A's legs end on the baseline, as the capital's do.
    const auto capital = layout("A", {0, 0}, h);
    EXPECT_NEAR(small[0][0].y, 0, kEps);
    EXPECT_NEAR(capital[0][0].y, 0, kEps);
    EXPECT_NEAR(small[0][1].y, -7.2f, kEps);
    EXPECT_NEAR(capital[0][1].y, -10, kEps);
}

TEST(StrokeFont, CarriageReturnWidensTheFirstLineOfTheLayout) {
    // measureText skips the carriage return ...
    EXPECT_NEAR(StrokeFont::measureText("A\r\nB", 1), 0.81f, 1e-5f);
    // ... the layout counts it as a blank in the first line, which moves a
    // right-aligned A 0.65 heights further left; the B stays.
    for (int align : {-1, 0, 1}) {
        SCOPED_TRACE(align);
        const auto with = layout("A\r\nB", {0, 0}, 1, 0, false, align, -1);
        const auto without = layout("A\nB", {0, 0}, 1, 0, false, align, -1);
        ASSERT_EQ(with.size(), without.size());
        const float shift = 0.65f * (align + 1) / 2;
        EXPECT_NEAR(with[0][0].x, without[0][0].x - shift, 1e-5f);
        EXPECT_NEAR(with.back()[0].x, without.back()[0].x, 1e-5f);
    }
}

TEST(StrokeFont, LinesStackOneAndAHalfHeightsApart) {
    // Baselines (y of the I's foot) of every line, 2 high.
    struct Case {
        std::string text;
        int v;
        std::vector<float> baselines;
    };
    const Case cases[] = {
        {"I", -1, {0}},
        {"I", 0, {-1}},
        {"I", 1, {-2}},
        {"I\nI", -1, {0, 3}},
        {"I\nI", 0, {-2.5f, 0.5f}}, // capital top -4.5 to baseline 0.5: centred on -2
        {"I\nI", 1, {-5, -2}},
        {"I\n", -1, {0}}, // the empty last line counts for the placement
        {"I\n", 1, {-5}},
        {"\nI", -1, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.text) + " vertical " + std::to_string(c.v));
        const auto got = layout(c.text, {0, 0}, 2, 0, false, -1, c.v);
        ASSERT_EQ(got.size(), c.baselines.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i][0].y, c.baselines[i], 1e-5f);
            EXPECT_NEAR(got[i][1].y, c.baselines[i] - 2, 1e-5f) << "capital top";
        }
    }
}

TEST(StrokeFont, MirrorFlipsAboutTheOriginAndRotationTurnsAboutIt) {
    const Vec2f origin{5, -3};
    const std::string text = "Rq7\nW";
    for (int h : {-1, 0, 1}) {
        for (int v : {-1, 0, 1}) {
            SCOPED_TRACE(testing::Message() << "alignment " << h << ", " << v);
            const auto plain = layout(text, origin, 4, 0, false, h, v);
            const auto mirrored = layout(text, origin, 4, 0, true, h, v);
            ASSERT_EQ(plain.size(), mirrored.size());
            for (size_t i = 0; i < plain.size(); ++i) {
                Polyline flipped;
                for (Vec2f q : plain[i]) flipped.push_back({2 * origin.x - q.x, q.y});
                EXPECT_TRUE(samePolyline(mirrored[i], flipped)) << i;
            }
            for (float degrees : {90.0f, 37.0f, -120.0f}) {
                const auto turned = layout(text, origin, 4, degrees, true, h, v);
                ASSERT_EQ(turned.size(), mirrored.size());
                for (size_t i = 0; i < turned.size(); ++i) {
                    Polyline want;
                    for (Vec2f q : mirrored[i]) want.push_back(rotatePointAround(q, degrees, origin));
                    EXPECT_TRUE(samePolyline(turned[i], want)) << degrees << " degrees, polyline " << i;
                }
            }
        }
    }

    // Left-aligned and mirrored, the text runs leftward from the origin.
    const auto leftward = layout("ABC", origin, 4, 0, true, -1, -1);
    for (const Polyline& p : leftward)
        for (Vec2f q : p) EXPECT_LE(q.x, origin.x + kEps);
    EXPECT_GT(leftward.front()[0].x, leftward.back()[0].x);

    // A quarter turn left-aligned on the baseline runs toward growing y.
    const auto down = layout("--", {0, 0}, 1, 90, false, -1, -1);
    ASSERT_EQ(down.size(), 2u);
    for (const Polyline& p : down)
        for (Vec2f q : p) {
            EXPECT_GE(q.y, 0);
            EXPECT_NEAR(q.x, 0.5f, kEps);
        }
    EXPECT_NEAR(down[1][0].y - down[0][0].y, 0.65f, kEps);
}

TEST(StrokeFont, ArcsHaveSegmentsOfAboutElevenDegrees) {
    struct Case {
        float start, end;
        size_t points;
    };
    const Case cases[] = {
        {90, 450, 33},                                 // full ellipse: 32 segments, the last point on the first
        {0, 90, 9},       {0, -90, 9},     {0, 10, 3}, // at least 2 segments
        {0, 28.125f, 4},                               // 2.5 segments round away from zero
        {0, -28.125f, 4}, {0, 50.625f, 6},             // 4.5
        {30, 30, 1},                                   // no sweep: the points coincide
    };
    const float cx = 2, cy = -1, rx = 3, ry = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        const Polyline arc = StrokeFont::arcPoints(cx, cy, rx, ry, c.start, c.end);
        ASSERT_EQ(arc.size(), c.points);
        const float a0 = c.start * 3.14159265f / 180, a1 = c.end * 3.14159265f / 180;
        expectNear(arc.front(), {cx + rx * std::cos(a0), cy + ry * std::sin(a0)});
        expectNear(arc.back(), {cx + rx * std::cos(a1), cy + ry * std::sin(a1)});
        for (size_t i = 0; i < arc.size(); ++i) {
            const float t =
                a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(std::max<size_t>(arc.size() - 1, 1));
            if (c.start != c.end) expectNear(arc[i], {cx + rx * std::cos(t), cy + ry * std::sin(t)});
        }
    }
}

TEST(StrokeFont, AppendedArcSkipsAPointOnTheLastOne) {
    struct Case {
        Vec2f last;
        size_t size;
    };
    const Case cases[] = {
        {{1, 0}, 9},        // the arc's first point is the polyline's last
        {{1.00005f, 0}, 9}, // within 0.0001
        {{1.0002f, 0}, 10},
        {{1, 0.0002f}, 10},
    };
    for (const Case& c : cases) {
        Polyline p{c.last};
        StrokeFont::appendArc(p, 0, 0, 1, 1, 0, 90);
        EXPECT_EQ(p.size(), c.size) << c.last.x << "," << c.last.y;
        expectNear(p.back(), {0, 1});
    }
}

} // namespace
