#pragma once
// Pictures drawn on canvases (drawing items that show an image file, the
// title block's logo held as Base64 text) as OpenGL textures. The documents
// keep only the picture's source; the textures live here, one per (owner,
// slot): the owner is whatever draws the picture (a document, an editor),
// the slot a drawing item's id or one of the reserved slots below.
//
// A picture is decoded once for its source and kept until the source
// changes: for a file its path, modification time, size or kind; for Base64
// text the text itself. A picture that cannot be shown is remembered as a
// failure under the same rule, so a missing or broken file costs one status
// call per frame, not a read and a decode. Only regular files up to
// kMaxPictureBytes are read, and a picture's size is taken from its header
// before any pixel is decoded.
//
// User-interface thread only (the OpenGL context must be current whenever a
// texture is made or released).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

struct PictureTexture {
    unsigned int id = 0;  // 0: nothing to draw
    int width = 0;        // pixels
    int height = 0;
    explicit operator bool() const { return id != 0; }
};

class PictureTextureCache {
public:
    // Slots below 0 are pictures that are not drawing items.
    static constexpr std::int64_t kTitleBlockLogoSlot = -1;
    // Largest picture file, or decoded Base64 text, that is shown.
    static constexpr std::uintmax_t kMaxPictureBytes = std::uintmax_t{32} * 1024 * 1024;
    // A texture nobody asked for during this many endFrame calls is released
    // (pictures of closed documents and deleted items, when their owner was
    // not released explicitly).
    static constexpr std::uint64_t kIdleFramesBeforeRelease = 600;

    // How textures are made from RGBA pixels and deleted. The default makes
    // OpenGL textures (and refuses pictures larger than the driver allows).
    struct Backend {
        std::function<unsigned int(const unsigned char* rgba, int width, int height)> upload;
        std::function<void(unsigned int texture)> release;
    };

    PictureTextureCache();
    explicit PictureTextureCache(Backend backend);
    ~PictureTextureCache();  // releases every texture it holds
    PictureTextureCache(const PictureTextureCache&) = delete;
    PictureTextureCache& operator=(const PictureTextureCache&) = delete;

    // The picture of the image file at pathUtf8 for (owner, slot); empty when
    // the path is empty or the file is no picture that can be shown.
    PictureTexture fileTexture(const void* owner, std::int64_t slot, const std::string& pathUtf8);
    // The picture of an image file held as Base64 text for (owner, slot);
    // empty when the text is empty or decodes to no picture.
    PictureTexture base64Texture(const void* owner, std::int64_t slot, const std::string& base64);

    // Releases the texture (or forgets the failure) of one slot.
    void release(const void* owner, std::int64_t slot);
    // Releases everything of an owner (a document that closes).
    void releaseOwner(const void* owner);
    // Counts a frame and releases what was not asked for in the last
    // kIdleFramesBeforeRelease frames.
    void endFrame();
    // Releases everything (before the OpenGL context goes away).
    void clear();

    std::size_t entryCount() const { return entries_.size(); }  // textures and failures
    std::size_t textureCount() const;
    // Pictures decoded (or attempted) so far.
    std::uint64_t decodeCount() const { return decodes_; }

private:
    enum class SourceKind { File, Base64 };
    // What a file looked like when it was decoded.
    struct FileStamp {
        std::filesystem::file_type type = std::filesystem::file_type::none;
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        SourceKind kind = SourceKind::File;
        std::string source;  // the path or the Base64 text
        FileStamp stamp;
        PictureTexture texture;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::pair<const void*, std::int64_t>;

    PictureTexture fromPixels(const unsigned char* rgba, int width, int height);
    void releaseTexture(Entry& entry);

    Backend backend_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t decodes_ = 0;
};

// The program's cache. Made on first use and never destroyed: the shell
// calls clear() while its OpenGL context still exists.
PictureTextureCache& pictureTextures();
