#include "core/ImagePixels.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include "core/Digest.hpp"
#include "platform/ImageCodec.hpp"

// The decoder itself is compiled once, in platform/ImageCodec.cpp.
#include <stb_image.h>

namespace {

// A picture file: regular files only (no FIFO or device that could block or
// never end) and no larger than the picture size limit.
bool readPictureFile(const std::string& pathUtf8, std::string& bytes) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::u8path(pathUtf8);
    if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > platform::kMaxImageFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
    // A file that grew after its size was taken is refused rather than cut.
    return in.peek() == std::char_traits<char>::eof();
}

} // namespace

void PixelsFree::operator()(unsigned char* p) const { stbi_image_free(p); }

DecodedPixels decodeImageBytes(const unsigned char* bytes, std::size_t size, int& width, int& height) {
    if (!bytes || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    // The header's size is checked before any pixel memory is taken.
    int infoW = 0, infoH = 0;
    if (!platform::imageDimensions(bytes, size, infoW, infoH)) return {};
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) return {};
    width = w;
    height = h;
    return DecodedPixels(px);
}

DecodedPixels decodeImageFile(const std::string& pathUtf8, int& width, int& height) {
    std::string bytes;
    if (!readPictureFile(pathUtf8, bytes)) return {};
    return decodeImageBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height);
}

PictureStatistics pictureStatistics(const unsigned char* rgba, int width, int height) {
    PictureStatistics s;
    if (!rgba || width <= 0 || height <= 0) return s;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t transparent = 0, opaque = 0;
    double brightness = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* p = rgba + 4 * i;
        if (p[3] >= 128) {
            ++opaque;
            brightness += (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
        } else {
            ++transparent;
        }
    }
    s.transparentFraction = static_cast<float>(static_cast<double>(transparent) / static_cast<double>(n));
    s.meanBrightness = opaque ? static_cast<float>(brightness / static_cast<double>(opaque)) : 0.0f;
    return s;
}

void invertLightness(unsigned char* rgba, std::size_t pixelCount) {
    if (!rgba) return;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = rgba + 4 * i;
        if (p[3] == 0) continue;
        const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f, a = p[3] / 255.0f;
        const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
        const float c = mx - mn;
        const float l = (mx + mn) / 2;
        const float l2 = (1.0f - l) * 0.72f + 0.06f;
        float out[3];
        if (c > 0.00001f) {
            const float s = std::min(1.0f, c / std::max(0.00001f, 1.0f - std::fabs(2 * l - 1)));
            const float c2 = s * (1.0f - std::fabs(2 * l2 - 1));
            const float in[3] = {r, g, b};
            for (int k = 0; k < 3; ++k) out[k] = std::clamp((in[k] - l) / c * c2 + l2, 0.0f, 1.0f);
        } else {
            out[0] = out[1] = out[2] = l2;
        }
        const float a2 = 1.0f - (1.0f - a) * (1.0f - a);
        for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::lround(out[k] * 255.0f));
        p[3] = static_cast<unsigned char>(std::lround(a2 * 255.0f));
    }
}

std::string fileToBase64(const std::string& pathUtf8) {
    std::string bytes;
    if (!readPictureFile(pathUtf8, bytes)) return {};
    return base64Encode(bytes);
}
