#include "uikit/ui/PictureTextureCache.hpp"

#include <GL/glew.h>

#include <limits>
#include <system_error>

#include "core/Digest.hpp"
#include "core/ImagePixels.hpp"
#include "uikit/ui/ImageTextures.hpp"

namespace {

unsigned int uploadWithinDriverLimit(const unsigned char* rgba, int width, int height) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (maxSide > 0 && (width > maxSide || height > maxSide)) return 0;
    return uploadRgbaTexture(rgba, width, height);
}

PictureTextureCache::Backend openGlBackend() {
    return {uploadWithinDriverLimit, deleteTexture};
}

} // namespace

PictureTextureCache::PictureTextureCache() : backend_(openGlBackend()) {}

PictureTextureCache::PictureTextureCache(Backend backend) : backend_(std::move(backend)) {}

PictureTextureCache::~PictureTextureCache() { clear(); }

PictureTexture PictureTextureCache::fromPixels(const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || !backend_.upload) return {};
    const unsigned int id = backend_.upload(rgba, width, height);
    if (id == 0) return {};
    return {id, width, height};
}

void PictureTextureCache::releaseTexture(Entry& entry) {
    if (entry.texture.id != 0 && backend_.release) backend_.release(entry.texture.id);
    entry.texture = {};
}

PictureTexture PictureTextureCache::fileTexture(const void* owner, std::int64_t slot, const std::string& pathUtf8) {
    if (pathUtf8.empty()) {
        release(owner, slot);
        return {};
    }
    // One status call per frame tells whether the file is still the one decoded.
    FileStamp stamp;
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::u8path(pathUtf8);
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    stamp.type = ec ? std::filesystem::file_type::not_found : status.type();
    if (stamp.type == std::filesystem::file_type::regular) {
        stamp.modified = std::filesystem::last_write_time(path, ec);
        if (ec) stamp.modified = {};
        stamp.size = std::filesystem::file_size(path, ec);
        if (ec) stamp.size = 0;
    }

    Entry& entry = entries_[{owner, slot}];
    entry.lastUsed = frame_;
    if (entry.kind == SourceKind::File && entry.source == pathUtf8 && entry.stamp == stamp) return entry.texture;

    releaseTexture(entry);
    entry.kind = SourceKind::File;
    entry.source = pathUtf8;
    entry.stamp = stamp;
    // Anything but a regular file (a folder, a FIFO or a device that would
    // block the reader, a missing file) and anything too large is a failure
    // remembered until the file changes.
    if (stamp.type != std::filesystem::file_type::regular || stamp.size == 0 || stamp.size > kMaxPictureBytes)
        return {};
    ++decodes_;
    int width = 0, height = 0;
    const DecodedPixels pixels = decodeImageFile(pathUtf8, width, height);
    if (pixels) entry.texture = fromPixels(pixels.get(), width, height);
    return entry.texture;
}

PictureTexture PictureTextureCache::base64Texture(const void* owner, std::int64_t slot, const std::string& base64) {
    if (base64.empty()) {
        release(owner, slot);
        return {};
    }
    Entry& entry = entries_[{owner, slot}];
    entry.lastUsed = frame_;
    // The stamp of a text entry is "regular" once it has been tried, so a new
    // (empty) entry never matches.
    const bool tried = entry.stamp.type == std::filesystem::file_type::regular;
    if (tried && entry.kind == SourceKind::Base64 && entry.source == base64) return entry.texture;

    releaseTexture(entry);
    entry.kind = SourceKind::Base64;
    entry.source = base64;
    entry.stamp = {};
    entry.stamp.type = std::filesystem::file_type::regular;
    if (base64.size() / 4 * 3 > kMaxPictureBytes) return {};
    ++decodes_;
    const std::string bytes = base64Decode(base64);
    if (bytes.empty()) return {};
    int width = 0, height = 0;
    const DecodedPixels pixels =
        decodeImageBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width, height);
    if (pixels) entry.texture = fromPixels(pixels.get(), width, height);
    return entry.texture;
}

void PictureTextureCache::release(const void* owner, std::int64_t slot) {
    const auto it = entries_.find({owner, slot});
    if (it == entries_.end()) return;
    releaseTexture(it->second);
    entries_.erase(it);
}

void PictureTextureCache::releaseOwner(const void* owner) {
    for (auto it = entries_.lower_bound({owner, std::numeric_limits<std::int64_t>::min()}); it != entries_.end() && it->first.first == owner;) {
        releaseTexture(it->second);
        it = entries_.erase(it);
    }
}

void PictureTextureCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kIdleFramesBeforeRelease) {
            releaseTexture(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureTextureCache::clear() {
    for (auto& [key, entry] : entries_) releaseTexture(entry);
    entries_.clear();
}

std::size_t PictureTextureCache::textureCount() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : entries_)
        if (entry.texture) ++n;
    return n;
}

PictureTextureCache& pictureTextures() {
    static PictureTextureCache* cache = new PictureTextureCache();
    return *cache;
}
