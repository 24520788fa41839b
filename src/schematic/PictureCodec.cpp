#include "schematic/PictureCodec.hpp"

#include <cstdint>
#include <limits>

#include "platform/ImageCodec.hpp"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// A colour table never holds more entries than an 8-bit palette.
constexpr std::uint64_t kMaxColourTableEntries = 256;

std::uint32_t readU32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t readU16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void appendU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

bool isBitmapHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

} // namespace

std::string pictureExtension(const std::vector<unsigned char>& b) {
    const std::size_t n = b.size();
    if (n >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return ".png";
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ".jpg";
    if (n >= 2 && b[0] == 'B' && b[1] == 'M') return ".bmp";
    if (n >= 4 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8') return ".gif";
    return {};
}

std::vector<unsigned char> wrapDibAsBmp(const std::vector<unsigned char>& b) {
    if (b.size() < 40 || (b[0] == 'B' && b[1] == 'M')) return b;
    const std::uint32_t headerSize = readU32(b, 0);
    if (!isBitmapHeaderSize(headerSize)) return b;

    // Sizes are worked out in 64 bits, so no header value can wrap the sums.
    const std::uint64_t fileSize = static_cast<std::uint64_t>(b.size()) + kFileHeaderSize;
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) return b;

    const std::uint16_t bitCount = readU16(b, 14);
    std::uint64_t colours = readU32(b, 32);
    if (colours == 0 && bitCount <= 8) colours = std::uint64_t{1} << bitCount;
    if (colours > kMaxColourTableEntries) return b;

    const std::uint64_t masks = (headerSize == 40 && readU32(b, 16) == 3) ? 12 : 0;
    const std::uint64_t offset = kFileHeaderSize + headerSize + 4 * colours + masks;
    // The pixels must start inside the file; otherwise this is no bitmap.
    if (offset > fileSize) return b;

    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(fileSize));
    out.push_back('B');
    out.push_back('M');
    appendU32(out, static_cast<std::uint32_t>(fileSize));
    appendU32(out, 0);
    appendU32(out, static_cast<std::uint32_t>(offset));
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

std::vector<unsigned char> convertPictureToPng(const std::vector<unsigned char>& bytes) {
    if (pictureExtension(bytes) == ".png") return bytes;
    const std::vector<unsigned char> file = wrapDibAsBmp(bytes);
    if (pictureExtension(file).empty()) return {};
    const auto image = platform::decodeImageRgba(file.data(), file.size());
    if (!image) return {};
    return platform::encodePngRgba(image->pixels.data(), image->width, image->height);
}
