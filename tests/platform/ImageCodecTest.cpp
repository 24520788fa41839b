#include "platform/ImageCodec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A PNG signature and an IHDR chunk claiming the given size (no pixel data).
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    }
    for (int v : {8, 6, 0, 0, 0}) b.push_back(static_cast<unsigned char>(v));  // 8-bit RGBA
    for (int i = 0; i < 4; ++i) b.push_back(0);                                   // CRC (not checked)
    return b;
}

Bytes pattern(int width, int height) {
    Bytes px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>((i * 37 + 11) % 256);
    return px;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 33}}) {
        const Bytes px = pattern(w, h);
        const Bytes png = platform::encodePngRgba(px.data(), w, h);
        ASSERT_FALSE(png.empty()) << w << "x" << h;
        int iw = 0, ih = 0;
        ASSERT_TRUE(platform::imageDimensions(png.data(), png.size(), iw, ih));
        EXPECT_EQ(iw, w);
        EXPECT_EQ(ih, h);
        const auto image = platform::decodeImageRgba(png.data(), png.size());
        ASSERT_TRUE(image) << w << "x" << h;
        EXPECT_EQ(image->width, w);
        EXPECT_EQ(image->height, h);
        EXPECT_EQ(image->pixels, px) << w << "x" << h;
    }
}

TEST(ImageCodec, HeaderSizeIsCheckedBeforeDecoding) {
    struct Case {
        std::uint32_t width, height;
        bool accepted;
    };
    const Case cases[] = {
        {16, 16, true},
        {static_cast<std::uint32_t>(platform::kMaxImageSide), 1, true},
        {static_cast<std::uint32_t>(platform::kMaxImageSide) + 1, 1, false},
        {1, static_cast<std::uint32_t>(platform::kMaxImageSide) + 1, false},
        {16384, 16384, false},  // within each side, but too many pixels
        {0x7FFFFFFF, 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        const Bytes header = pngHeader(c.width, c.height);
        int w = -1, h = -1;
        EXPECT_EQ(platform::imageDimensions(header.data(), header.size(), w, h), c.accepted)
            << c.width << "x" << c.height;
        // The header alone holds no pixels: nothing decodes either way.
        EXPECT_FALSE(platform::decodeImageRgba(header.data(), header.size())) << c.width << "x" << c.height;
    }
}

TEST(ImageCodec, NothingFromNoPicture) {
    const Bytes junk = {'n', 'o', 'p', 'e'};
    int w = 0, h = 0;
    EXPECT_FALSE(platform::imageDimensions(junk.data(), junk.size(), w, h));
    EXPECT_FALSE(platform::imageDimensions(nullptr, 0, w, h));
    EXPECT_FALSE(platform::decodeImageRgba(junk.data(), junk.size()));
    EXPECT_FALSE(platform::decodeImageRgba(junk.data(), 0));
    const Bytes px = pattern(2, 2);
    EXPECT_TRUE(platform::encodePngRgba(px.data(), 0, 2).empty());
    EXPECT_TRUE(platform::encodePngRgba(px.data(), 2, -1).empty());
    EXPECT_TRUE(platform::encodePngRgba(nullptr, 2, 2).empty());
}

} // namespace
