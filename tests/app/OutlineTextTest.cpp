// Outline text from TrueType fonts, and the checks a font file passes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/FontFiles.hpp"
#include "app/OutlineText.hpp"
#include "support/TestSupport.hpp"

#include "app/FontFilesTrueType.hpp"

namespace fs = std::filesystem;

namespace {

const char* kRoboto = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

struct Box {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -std::numeric_limits<float>::max(), maxY = maxX;
};
Box boxOf(const std::vector<OutlinePolyline>& polys) {
    Box b;
    for (const auto& p : polys)
        for (const auto& q : p) {
            b.minX = std::min(b.minX, q.x);
            b.maxX = std::max(b.maxX, q.x);
            b.minY = std::min(b.minY, q.y);
            b.maxY = std::max(b.maxY, q.y);
        }
    return b;
}

// The font's own numbers, read independently of the code under test.
struct FontMetrics {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scaleFor(float h) const {
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        return h / static_cast<float>(a - d);
    }
    float ascent() const {
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        return static_cast<float>(a);
    }
    void hmetrics(int cp, int& adv, int& lsb) const {
        stbtt_GetGlyphHMetrics(&info, stbtt_FindGlyphIndex(&info, cp), &adv, &lsb);
    }
};

class OutlineTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kRoboto)) GTEST_SKIP() << "fonts-roboto is not installed";
        loadOutlineFont(0, kRoboto);
        ASSERT_TRUE(isOutlineFontLoaded(0));
        ASSERT_TRUE(readFontFile(kRoboto, m.bytes));
        ASSERT_TRUE(stbtt_InitFont(&m.info, m.bytes.data(), 0));
    }
    FontMetrics m;
};

} // namespace

TEST_F(OutlineTextTest, CentredAndStartJustifiedLines) {
    const float h = 2.0f, s = m.scaleFor(h);
    int advA = 0, lsbA = 0, advB = 0, lsbB = 0;
    m.hmetrics('A', advA, lsbA);
    m.hmetrics('B', advB, lsbB);
    const float width = (advA + advB) * s;

    const auto centred = outlineTextPolylines(0, "AB", 10, 20, h, 0, false, 0, 0);
    ASSERT_FALSE(centred.empty());
    const Box c = boxOf(centred);
    EXPECT_NEAR(c.minX, 10 - width / 2 + lsbA * s, 1e-3);

    const auto start = outlineTextPolylines(0, "AB", 0, 0, h, 0, false, -1, 0);
    EXPECT_NEAR(boxOf(start).minX, lsbA * s, 1e-3);

    // Mirrored, the start-justified line extends to the left of the origin.
    const Box mirrored = boxOf(outlineTextPolylines(0, "AB", 0, 0, h, 0, true, -1, 0));
    EXPECT_NEAR(mirrored.maxX, -lsbA * s, 1e-3);

    // A quarter turn maps x onto y.
    const Box turned = boxOf(outlineTextPolylines(0, "AB", 0, 0, h, 90, false, -1, 0));
    EXPECT_NEAR(turned.minY, lsbA * s, 1e-3);
}

TEST_F(OutlineTextTest, LinesArePitchedAndTheBlockIsCentred) {
    const float h = 1.0f, s = m.scaleFor(h);
    const float a = m.ascent() * s;
    // With vertical justification -1 the top of the first line is at the origin:
    // baseline = ascent. A capital's top lies just below it.
    const Box one = boxOf(outlineTextPolylines(0, "H", 0, 0, h, 0, false, 0, -1));
    const Box two = boxOf(outlineTextPolylines(0, "H\nH", 0, 0, h, 0, false, 0, -1));
    EXPECT_NEAR(one.maxY, a, 1e-3);  // "H" sits on the baseline
    EXPECT_NEAR(two.maxY - one.maxY, 1.5f * h, 1e-3);
    // Centred block: from the top of line one (baseline - ascent) to the bottom of
    // line two (2.5 h below that) around the origin.
    const Box centred = boxOf(outlineTextPolylines(0, "H\nH", 0, 0, h, 0, false, 0, 0));
    const float top = centred.maxY - 1.5f * h - a;  // first baseline minus ascent
    EXPECT_NEAR(top, -1.25f * h, 1e-3);
    // Bottom-justified: the bottom of the last line is at the origin.
    const Box bottom = boxOf(outlineTextPolylines(0, "H\nH", 0, 0, h, 0, false, 0, 1));
    EXPECT_NEAR(bottom.maxY - a + h, 0.0f, 1e-3);
}

TEST_F(OutlineTextTest, SpacesInvalidBytesAndEmptyInput) {
    EXPECT_TRUE(outlineTextPolylines(0, " ", 0, 0, 1, 0, false, 0, 0).empty());
    EXPECT_TRUE(outlineTextPolylines(0, "", 0, 0, 1, 0, false, 0, 0).empty());
    EXPECT_TRUE(outlineTextPolylines(0, "A", 0, 0, 0, 0, false, 0, 0).empty());
    EXPECT_TRUE(outlineTextPolylines(2, "A", 0, 0, 1, 0, false, 0, 0).empty());
    EXPECT_TRUE(outlineTextPolylines(-1, "A", 0, 0, 1, 0, false, 0, 0).empty());
    EXPECT_FALSE(isOutlineFontLoaded(2));

    int advSpace = 0, lsb = 0;
    m.hmetrics(' ', advSpace, lsb);
    const float s = m.scaleFor(1);
    const Box ab = boxOf(outlineTextPolylines(0, "AB", 0, 0, 1, 0, false, -1, 0));
    const Box aSpaceB = boxOf(outlineTextPolylines(0, "A B", 0, 0, 1, 0, false, -1, 0));
    EXPECT_NEAR(aSpaceB.maxX - ab.maxX, advSpace * s, 1e-3);

    // 0xFF becomes U+FFFD and the next byte decodes normally.
    EXPECT_EQ(decodeUtf8("\xFF" "A"), (std::vector<std::uint32_t>{0xFFFD, 'A'}));
    const auto bad = outlineTextPolylines(0, "\xFF" "A", 0, 0, 1, 0, false, -1, 0);
    EXPECT_FALSE(bad.empty());
}

TEST_F(OutlineTextTest, StrokeWidthOfTheLetterI) {
    EXPECT_FLOAT_EQ(outlineStrokeWidth(0, 0), 0.0f);
    const float w1 = outlineStrokeWidth(0, 1);
    // Roboto's "I" stem is about 0.09 of the ascender-to-descender height.
    EXPECT_GT(w1, 0.05f);
    EXPECT_LT(w1, 0.15f);
    EXPECT_NEAR(outlineStrokeWidth(0, 2), 2 * w1, 1e-4);
}

TEST_F(OutlineTextTest, FailedLoadEmptiesTheSlot) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "bad.ttf", "OTTO not really a font");
    loadOutlineFont(1, (dir / "bad.ttf").string());
    EXPECT_FALSE(isOutlineFontLoaded(1));
    loadOutlineFont(1, kRoboto);
    EXPECT_TRUE(isOutlineFontLoaded(1));
    loadOutlineFont(1, "");
    EXPECT_FALSE(isOutlineFontLoaded(1));
}

TEST(OutlineText, DecodingAndSegmentCounts) {
    EXPECT_EQ(decodeUtf8("a\r\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(decodeUtf8("\x80" "\xC3"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(decodeUtf8CodePoint("\xE2\x82", 0), (std::pair<std::uint32_t, int>{0xFFFD, 1}));
    EXPECT_EQ(decodeUtf8("\xF8\x80"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(splitLines("a\nb\n"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(splitLines(""), (std::vector<std::string>{""}));
    EXPECT_EQ(curveSegmentCount({0, 0}, {0.1f, 0}, {0.1f, 0.1f}), 3);
    EXPECT_EQ(curveSegmentCount({0, 0}, {10, 0}, {10, 10}), 16);
    EXPECT_EQ(curveSegmentCount({0, 0}, {1.0f, 0}, {1.0f, 1.0f}), 5);  // 2 / 0.35 = 5.7
}

TEST(FontFiles, StructuralChecksRefuseDamagedFonts) {
    if (!fs::exists(kRoboto)) GTEST_SKIP() << "fonts-roboto is not installed";
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(readFontFile(kRoboto, bytes));
    EXPECT_EQ(checkFontData(bytes.data(), bytes.size()), "");
    EXPECT_NE(checkFontData(bytes.data(), bytes.size(), 1), "");

    // Cut short: tables reach past the end of the file.
    EXPECT_EQ(checkFontData(bytes.data(), bytes.size() / 2), "table outside the file");
    // A table offset pointing outside the file.
    std::vector<unsigned char> moved = bytes;
    moved[12 + 8] = 0x7F;
    EXPECT_EQ(checkFontData(moved.data(), moved.size()), "table outside the file");
    // An absurd table count.
    std::vector<unsigned char> many = bytes;
    many[4] = 0xFF;
    many[5] = 0xFF;
    EXPECT_EQ(checkFontData(many.data(), many.size()), "table directory outside the file");
    // Signatures: WOFF and a three-byte file are not fonts.
    const unsigned char woff[] = {'w', 'O', 'F', 'F', 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(hasFontSignature(woff, sizeof woff));
    EXPECT_NE(checkFontData(woff, sizeof woff), "");
    const unsigned char three[] = {0, 1, 0};
    EXPECT_FALSE(hasFontSignature(three, 3));
    EXPECT_TRUE(hasFontSignature(bytes.data(), 4));
}

TEST(FontFiles, CollectionsAndFontTable) {
    const char* cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (fs::exists(cjk)) {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(readFontFile(cjk, bytes));
        EXPECT_EQ(checkFontData(bytes.data(), bytes.size(), 0), "");
        EXPECT_EQ(checkFontData(bytes.data(), bytes.size(), 1000), "no such font in the collection");
        EXPECT_EQ(scriptFallbackFile("cjk"), cjk);
    }
    EXPECT_EQ(scriptFallbackFile("klingon"), "");

    // The assets folder's copies come first; missing files leave entries out.
    dvtest::TempDir assets;
    fs::create_directories(assets / "Roboto" / "static");
    fs::create_directories(assets / "fonts");
    dvtest::writeFile(assets.path() / "Roboto" / "static" / "Roboto_SemiCondensed-Regular.ttf", "x");
    dvtest::writeFile(assets / "fonts" / "times.ttf", "x");
    const auto table = buildInterfaceFontTable(assets.path());
    bool semi = false;
    std::vector<std::string> ids;
    for (const auto& f : table) {
        ids.push_back(f.id);
        if (f.id == "roboto-semicondensed") {
            semi = true;
            EXPECT_EQ(f.label, "Roboto SemiCondensed");
            EXPECT_EQ(fs::path(f.path).parent_path(), assets.path() / "Roboto" / "static");
        }
    }
    EXPECT_TRUE(semi);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [](const std::string& x, const std::string& y) {
        static const std::vector<std::string> order{"roboto", "roboto-medium", "roboto-light", "roboto-semicondensed",
                                                    "roboto-condensed", "segoe-ui", "arial", "tahoma", "consolas"};
        return std::find(order.begin(), order.end(), x) < std::find(order.begin(), order.end(), y);
    }));
    EXPECT_EQ(findTimesNewRoman(assets.path()), assets / "fonts" / "times.ttf");
    dvtest::writeFile(assets / "fonts" / "Times New Roman.ttf", "x");
    EXPECT_EQ(findTimesNewRoman(assets.path()), assets / "fonts" / "Times New Roman.ttf");
    EXPECT_EQ(defaultRobotoPath(assets.path()).filename(), "Roboto-Regular.ttf");
}
