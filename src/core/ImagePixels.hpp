#pragma once
// Pictures as 8-bit RGBA pixels: decoding image files, the statistics by
// which callers judge a picture, the lightness inversion for pictures drawn
// for a dark background, and files as standard Base64 text. Window-free; the
// interface kit uploads the pixels as textures (uikit/ui/ImageTextures).
#include <cstddef>
#include <memory>
#include <string>

// Decoded pixels (width x height x 4 bytes, rows from the top, red first).
struct PixelsFree {
    void operator()(unsigned char* p) const;
};
using DecodedPixels = std::unique_ptr<unsigned char, PixelsFree>;

// Decodes an image file (path as UTF-8) to RGBA; empty when the file cannot
// be read or is no decodable picture.
DecodedPixels decodeImageFile(const std::string& pathUtf8, int& width, int& height);
// Decodes image bytes to RGBA; empty when they are no decodable picture.
DecodedPixels decodeImageBytes(const unsigned char* bytes, std::size_t size, int& width, int& height);

// The fraction of transparent pixels (alpha below 128) and the mean
// brightness (0.299 R + 0.587 G + 0.114 B) / 255 of the opaque ones.
struct PictureStatistics {
    float transparentFraction = 0.0f;
    float meanBrightness = 0.0f;
};
PictureStatistics pictureStatistics(const unsigned char* rgba, int width, int height);

// Inverts the lightness of every pixel whose alpha is not 0 (black becomes
// light grey, white dark grey, hues kept), and makes soft edges more opaque.
void invertLightness(unsigned char* rgba, std::size_t pixelCount);

// Standard Base64 of a whole picture file; empty when it is no regular file,
// is empty, larger than the picture file limit or cannot be read.
std::string fileToBase64(const std::string& pathUtf8);
