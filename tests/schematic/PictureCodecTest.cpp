#include "schematic/PictureCodec.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageCodec.hpp"
#include "support/TestSupport.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<unsigned char>(v));
    return out;
}

Bytes readPicture(const std::string& name) {
    const std::string text = dvtest::readFile(dvtest::fixture("pictures/" + name));
    return Bytes(text.begin(), text.end());
}

std::uint32_t u32At(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// A bare bitmap: the header fields the wrapper reads, zero-filled to `length`.
Bytes bareBitmap(std::uint32_t headerSize, int bitCount, std::uint32_t compression, std::uint32_t coloursUsed,
                 std::size_t length) {
    Bytes b(length, 0);
    putU32(b, 0, headerSize);
    putU32(b, 4, 2);   // width
    putU32(b, 8, 2);   // height
    b[12] = 1;         // planes
    b[14] = static_cast<unsigned char>(bitCount);
    putU32(b, 16, compression);
    putU32(b, 32, coloursUsed);
    return b;
}

// The pattern the fixture pictures were drawn with (make_pictures.py).
std::array<unsigned char, 3> patternAt(int x, int y) {
    return {static_cast<unsigned char>((x * 50) % 256), static_cast<unsigned char>((y * 80) % 256),
            static_cast<unsigned char>(((x + y) * 30) % 256)};
}

std::optional<platform::RgbaImage> decodePng(const Bytes& png) {
    if (pictureExtension(png) != ".png") return std::nullopt;
    return platform::decodeImageRgba(png.data(), png.size());
}

TEST(PictureCodec, ExtensionFromFirstBytesReadsOnlyWhatExists) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string extension;
    };
    const std::vector<Case> cases = {
        {"png signature", bytesOf({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), ".png"},
        {"png signature cut to 7 bytes", bytesOf({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}), ""},
        {"png start only", bytesOf({0x89, 'P', 'N', 'G'}), ""},
        {"jpeg", bytesOf({0xFF, 0xD8, 0xFF}), ".jpg"},
        {"jpeg cut to 2 bytes", bytesOf({0xFF, 0xD8}), ""},
        {"bmp", bytesOf({'B', 'M'}), ".bmp"},
        {"bmp cut to 1 byte", bytesOf({'B'}), ""},
        {"gif87a", bytesOf({'G', 'I', 'F', '8', '7', 'a'}), ".gif"},
        {"gif cut to 3 bytes", bytesOf({'G', 'I', 'F'}), ""},
        {"empty", Bytes{}, ""},
        {"text", bytesOf({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}), ""},
        {"bare bitmap", bareBitmap(40, 24, 0, 0, 64), ""},
    };
    for (const Case& c : cases) {
        // Exactly sized copies, so the sanitizer sees any read past the end.
        const Bytes exact(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(pictureExtension(exact), c.extension) << c.name;
    }
    EXPECT_EQ(pictureExtension(readPicture("rgb.png")), ".png");
    EXPECT_EQ(pictureExtension(readPicture("rgb.jpg")), ".jpg");
    EXPECT_EQ(pictureExtension(readPicture("rgb24.bmp")), ".bmp");
    EXPECT_EQ(pictureExtension(readPicture("palette.gif")), ".gif");
}

TEST(PictureCodec, BareBitmapGetsFileHeaderWithPixelOffset) {
    struct Case {
        const char* name;
        Bytes dib;
        std::uint32_t offset;
    };
    const std::vector<Case> cases = {
        {"8-bit, colours used 0: 256-entry table", bareBitmap(40, 8, 0, 0, 1064 + 4), 1078},
        {"32-bit bit fields: three masks", bareBitmap(40, 32, 3, 0, 52 + 16), 66},
        {"1-bit, colours used 0: 2-entry table", bareBitmap(40, 1, 0, 0, 48 + 4), 62},
        {"8-bit with 16 colours used", bareBitmap(40, 8, 0, 16, 104 + 4), 118},
        {"24-bit, no table", bareBitmap(40, 24, 0, 0, 40 + 12), 54},
        {"v4 header, bit fields carry their masks inside", bareBitmap(108, 32, 3, 0, 108 + 16), 122},
        {"v5 header", bareBitmap(124, 24, 0, 0, 124 + 12), 138},
        {"52-byte header", bareBitmap(52, 24, 0, 0, 52 + 12), 66},
        {"56-byte header", bareBitmap(56, 24, 0, 0, 56 + 12), 70},
    };
    for (const Case& c : cases) {
        const Bytes out = wrapDibAsBmp(c.dib);
        ASSERT_EQ(out.size(), c.dib.size() + 14) << c.name;
        EXPECT_EQ(out[0], 'B') << c.name;
        EXPECT_EQ(out[1], 'M') << c.name;
        EXPECT_EQ(u32At(out, 2), c.dib.size() + 14) << c.name;
        EXPECT_EQ(u32At(out, 6), 0u) << c.name;
        EXPECT_EQ(u32At(out, 10), c.offset) << c.name;
        EXPECT_EQ(Bytes(out.begin() + 14, out.end()), c.dib) << c.name;
        EXPECT_EQ(pictureExtension(out), ".bmp") << c.name;
    }
}

TEST(PictureCodec, InputsThatAreNoBareBitmapComeBackUnchanged) {
    Bytes alreadyBmp = bareBitmap(40, 24, 0, 0, 64);
    alreadyBmp[0] = 'B';
    alreadyBmp[1] = 'M';
    Bytes shortHeader = bareBitmap(40, 24, 0, 0, 40);
    shortHeader.pop_back();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"already a BMP file", alreadyBmp},
        {"whole BMP fixture", readPicture("rgb24.bmp")},
        {"PNG fixture", readPicture("rgb.png")},
        {"shorter than a header", shortHeader},
        {"empty", Bytes{}},
        {"OS/2 core header size", bareBitmap(12, 24, 0, 0, 64)},
        {"unknown header size", bareBitmap(41, 24, 0, 0, 64)},
        // A colours-used value this large would wrap a 32-bit offset sum.
        {"colours used 0xFFFFFFFF", bareBitmap(40, 8, 0, 0xFFFFFFFFu, 2048)},
        {"colours used 0x40000000", bareBitmap(40, 8, 0, 0x40000000u, 2048)},
        {"more than 256 colours", bareBitmap(40, 24, 0, 257, 2048)},
        // The 256-entry table that the header promises is not there.
        {"pixel offset past the end", bareBitmap(40, 8, 0, 0, 64)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapDibAsBmp(c.bytes), c.bytes) << c.name;
    }
}

TEST(PictureCodec, PillowBitmapsWithoutFileHeaderAreRestoredExactly) {
    for (const char* name : {"rgb24.bmp", "rgba32.bmp", "gray8.bmp", "mono1.bmp", "palette8.bmp"}) {
        const Bytes file = readPicture(name);
        ASSERT_GT(file.size(), 54u) << name;
        const Bytes dib(file.begin() + 14, file.end());
        EXPECT_EQ(wrapDibAsBmp(dib), file) << name;
    }
}

TEST(PictureCodec, PngIsReturnedUnchangedWithoutDecoding) {
    const Bytes png = readPicture("rgb.png");
    EXPECT_EQ(convertPictureToPng(png), png);
    // Only a signature and junk: not decodable, yet returned as it stands.
    const Bytes junk = bytesOf({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3});
    EXPECT_EQ(convertPictureToPng(junk), junk);
}

TEST(PictureCodec, ConvertedBitmapsDecodeToTheirPixels) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes rgb = readPicture("rgb24.bmp");
    const std::vector<Case> cases = {
        {"BMP file", rgb},
        {"bare bitmap", Bytes(rgb.begin() + 14, rgb.end())},
    };
    for (const Case& c : cases) {
        const auto image = decodePng(convertPictureToPng(c.bytes));
        ASSERT_TRUE(image) << c.name;
        ASSERT_EQ(image->width, 5) << c.name;
        ASSERT_EQ(image->height, 3) << c.name;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const unsigned char* p = &image->pixels[(static_cast<std::size_t>(y) * 5 + x) * 4];
                const auto want = patternAt(x, y);
                EXPECT_EQ(p[0], want[0]) << c.name << " at " << x << "," << y;
                EXPECT_EQ(p[1], want[1]) << c.name << " at " << x << "," << y;
                EXPECT_EQ(p[2], want[2]) << c.name << " at " << x << "," << y;
                EXPECT_EQ(p[3], 255) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(PictureCodec, PaletteGifAndBitmapConvertToTheirColours) {
    const std::array<std::array<unsigned char, 3>, 4> palette = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
    for (const char* name : {"palette.gif", "palette8.bmp"}) {
        const auto image = decodePng(convertPictureToPng(readPicture(name)));
        ASSERT_TRUE(image) << name;
        ASSERT_EQ(image->width, 5) << name;
        ASSERT_EQ(image->height, 3) << name;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const unsigned char* p = &image->pixels[(static_cast<std::size_t>(y) * 5 + x) * 4];
                const auto& want = palette[(x + y) % 4];
                EXPECT_EQ((std::array<unsigned char, 3>{p[0], p[1], p[2]}), want) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST(PictureCodec, JpegConvertsToPngOfTheSameSizeAndNearColours) {
    const auto image = decodePng(convertPictureToPng(readPicture("rgb.jpg")));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 5);
    ASSERT_EQ(image->height, 3);
    // Lossy: the mean error stays small.
    long total = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const unsigned char* p = &image->pixels[(static_cast<std::size_t>(y) * 5 + x) * 4];
            const auto want = patternAt(x, y);
            for (int k = 0; k < 3; ++k) total += std::abs(int(p[k]) - int(want[k]));
            EXPECT_EQ(p[3], 255);
        }
    }
    EXPECT_LT(total / 45.0, 24.0);
}

TEST(PictureCodec, UnrecognisedOrBrokenPicturesGiveNothing) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes truncatedBmp = readPicture("rgb24.bmp");
    truncatedBmp.resize(20);
    const std::vector<Case> cases = {
        {"empty", Bytes{}},
        {"two bytes", bytesOf({0xFF, 0xD8})},
        {"text", bytesOf({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'})},
        {"BM and junk", bytesOf({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0})},
        {"cut BMP", truncatedBmp},
        {"bare bitmap whose table is missing", bareBitmap(40, 8, 0, 0, 64)},
        {"GIF header only", bytesOf({'G', 'I', 'F', '8', '9', 'a'})},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(convertPictureToPng(c.bytes).empty()) << c.name;
    }
    EXPECT_EQ(pictureExtension(bytesOf({'n', 'o', 'p', 'e'})), "");
}

} // namespace
