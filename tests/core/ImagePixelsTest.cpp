// Picture pixels: decoding, statistics, lightness inversion and Base64 files.
#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

#include "core/Digest.hpp"
#include "core/ImagePixels.hpp"
#include "platform/ImageCodec.hpp"
#include "support/TestSupport.hpp"


namespace {

std::vector<unsigned char> pngOf(const std::vector<unsigned char>& rgba, int w, int h) {
    return platform::encodePngRgba(rgba.data(), w, h);
}

} // namespace

TEST(ImagePixels, StatisticsOfAPicture) {
    const std::vector<unsigned char> px{255, 255, 255, 255, 10, 10, 10, 100, 0, 0, 0, 100, 50, 50, 50, 100};
    const PictureStatistics s = pictureStatistics(px.data(), 2, 2);
    EXPECT_FLOAT_EQ(s.transparentFraction, 0.75f);
    EXPECT_FLOAT_EQ(s.meanBrightness, 1.0f);
    const PictureStatistics empty = pictureStatistics(px.data(), 0, 0);
    EXPECT_FLOAT_EQ(empty.transparentFraction, 0.0f);
    EXPECT_FLOAT_EQ(empty.meanBrightness, 0.0f);
}

TEST(ImagePixels, LightnessInversionWorkedNumbers) {
    std::vector<unsigned char> px{128, 128, 128, 255,  // grey
                                  0,   0,   0,   255,  // black
                                  255, 255, 255, 255,  // white
                                  0,   0,   0,   128,  // soft edge
                                  12,  34,  56,  0,    // invisible: untouched
                                  200, 40,  40,  255}; // a red stays red
    invertLightness(px.data(), 6);
    EXPECT_EQ(px[0], 107);
    EXPECT_EQ(px[1], 107);
    EXPECT_EQ(px[4], 199);
    EXPECT_EQ(px[8], 15);
    EXPECT_EQ(px[15], 192);
    EXPECT_EQ((std::vector<unsigned char>(px.begin() + 16, px.begin() + 20)),
              (std::vector<unsigned char>{12, 34, 56, 0}));
    EXPECT_GT(px[20], px[21]);
    EXPECT_EQ(px[21], px[22]);
}

TEST(ImagePixels, DecodeFilesAndBase64) {
    dvtest::TempDir dir;
    const std::vector<unsigned char> rgba{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 0,
                                          1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12,  13, 14, 15, 16};
    const std::vector<unsigned char> png = pngOf(rgba, 4, 2);
    dvtest::writeFile(dir / "p.png", std::string(png.begin(), png.end()));
    int w = 0, h = 0;
    DecodedPixels decoded = decodeImageFile((dir / "p.png").string(), w, h);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<unsigned char>(decoded.get(), decoded.get() + rgba.size()), rgba);

    int w2 = -1, h2 = -1;
    dvtest::writeFile(dir / "junk.png", "not a picture");
    EXPECT_FALSE(decodeImageFile((dir / "junk.png").string(), w2, h2));
    EXPECT_FALSE(decodeImageFile((dir / "missing.png").string(), w2, h2));
    EXPECT_EQ(w2, -1);  // untouched on failure

    dvtest::writeFile(dir / "ma.bin", "Ma");
    EXPECT_EQ(fileToBase64((dir / "ma.bin").string()), "TWE=");
    EXPECT_EQ(fileToBase64((dir / "missing.bin").string()), "");
    // The file's Base64 decodes back to the same picture.
    const std::string b64 = fileToBase64((dir / "p.png").string());
    const std::string bytes = base64Decode(b64);
    DecodedPixels again = decodeImageBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.get()[4], 0);
    EXPECT_EQ(again.get()[5], 255);
    EXPECT_EQ(base64Decode("TWFu"), "Man");
    EXPECT_EQ(base64Decode("TW\nFu"), "M");
}

TEST(ImagePixels, DecodeFileRefusesWhatIsNoPlainPictureFile) {
    dvtest::TempDir dir;
    int w = -1, h = -1;
    // A folder, and a FIFO that would block a reader forever.
    EXPECT_FALSE(decodeImageFile(dir.path().string(), w, h));
    const std::filesystem::path fifo = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(decodeImageFile(fifo.string(), w, h));
    // A PNG whose header claims 100000 x 100000 pixels is refused from the
    // header, before any pixel memory is taken.
    std::vector<unsigned char> huge = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                       0,    1,   0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    dvtest::writeFile(dir / "huge.png", std::string(huge.begin(), huge.end()));
    EXPECT_FALSE(decodeImageFile((dir / "huge.png").string(), w, h));
    EXPECT_FALSE(decodeImageBytes(huge.data(), huge.size(), w, h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}
