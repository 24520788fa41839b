#pragma once
// Pictures in memory: their size without decoding, decoding to 8-bit RGBA and
// encoding RGBA as PNG. The program's one copy of the stb_image decoder lives
// behind this header; callers that hold stb's own pixel buffers (stbi_* calls
// through <stb_image.h>) link against the same copy.
#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

// Largest picture accepted: either side, and all pixels together (RGBA bytes
// of the largest picture: 4 x kMaxImagePixels).
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::size_t kMaxImagePixels = std::size_t{64} * 1024 * 1024;
// Largest image file read whole into memory.
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{256} * 1024 * 1024;

// Width and height from the picture's header, without decoding the pixels.
// False when the bytes are no picture the decoder knows, or the picture is
// empty or larger than the limits above.
bool imageDimensions(const unsigned char* bytes, std::size_t size, int& width, int& height);

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width x height x 4, rows from the top, red first
};

// Decodes PNG, JPEG, BMP, GIF (first frame) and the other formats stb_image
// reads into RGBA. None when the bytes are no decodable picture or exceed the
// limits (checked from the header before any pixel is decoded).
std::optional<RgbaImage> decodeImageRgba(const unsigned char* bytes, std::size_t size);

// PNG file bytes of RGBA pixels (width x height x 4, rows from the top);
// empty when the size is out of the limits or encoding fails.
std::vector<unsigned char> encodePngRgba(const unsigned char* rgba, int width, int height);

} // namespace platform
