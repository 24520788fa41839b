#include "platform/ImageCodec.hpp"

#include <cstring>
#include <limits>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wmissing-declarations"
#endif
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
// The writer stays private to this file: test programs carry their own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

namespace {

bool sizeWithinLimits(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMaxImagePixels;
}

bool fitsInt(std::size_t size) {
    return size > 0 && size <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

} // namespace

bool imageDimensions(const unsigned char* bytes, std::size_t size, int& width, int& height) {
    if (!bytes || !fitsInt(size)) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) return false;
    if (!sizeWithinLimits(w, h)) return false;
    width = w;
    height = h;
    return true;
}

std::optional<RgbaImage> decodeImageRgba(const unsigned char* bytes, std::size_t size) {
    int w = 0, h = 0;
    if (!imageDimensions(bytes, size, w, h)) return std::nullopt;
    int dw = 0, dh = 0, channels = 0;
    unsigned char* px = stbi_load_from_memory(bytes, static_cast<int>(size), &dw, &dh, &channels, 4);
    if (!px) return std::nullopt;
    if (dw != w || dh != h || !sizeWithinLimits(dw, dh)) {
        stbi_image_free(px);
        return std::nullopt;
    }
    RgbaImage image;
    image.width = dw;
    image.height = dh;
    const std::size_t n = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4;
    image.pixels.assign(px, px + n);
    stbi_image_free(px);
    return image;
}

std::vector<unsigned char> encodePngRgba(const unsigned char* rgba, int width, int height) {
    if (!rgba || !sizeWithinLimits(width, height) || width > std::numeric_limits<int>::max() / 4) return {};
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba, width * 4, width, height, 4, &length);
    if (!png) return {};
    std::vector<unsigned char> out;
    if (length > 0) out.assign(png, png + length);
    STBIW_FREE(png);
    return out;
}

} // namespace platform
