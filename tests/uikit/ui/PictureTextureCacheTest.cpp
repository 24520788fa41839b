// The picture texture cache: pictures decoded once per source, failures
// remembered until the source changes, textures released with their owner.
// Most cases count what a recording back end is asked to make and delete;
// the last one draws real OpenGL textures in a window.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/Digest.hpp"
#include "platform/ImageCodec.hpp"
#include "support/GuiTestSupport.hpp"
#include "support/TestSupport.hpp"
#include "uikit/ui/PictureTextureCache.hpp"

namespace {

namespace fs = std::filesystem;

// A PNG of w x h pixels, all of one colour.
std::string pngFile(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    const std::vector<unsigned char> png = platform::encodePngRgba(rgba.data(), w, h);
    return std::string(png.begin(), png.end());
}

// Writes the file and moves its modification time on, so that a rewrite
// within the file system's time resolution still counts as a change.
void rewrite(const fs::path& p, const std::string& bytes, int secondsLater) {
    dvtest::writeFile(p, bytes);
    fs::last_write_time(p, fs::file_time_type::clock::now() + std::chrono::seconds(secondsLater));
}

class PictureTextureCacheTest : public ::testing::Test {
protected:
    PictureTextureCache::Backend recording() {
        return {[this](const unsigned char* rgba, int w, int h) -> unsigned int {
                    uploads.push_back({w, h, rgba[0]});
                    return refuseUploads ? 0u : nextId++;
                },
                [this](unsigned int id) { released.push_back(id); }};
    }
    struct Upload {
        int width, height;
        unsigned char firstRed;
    };
    std::vector<Upload> uploads;
    std::vector<unsigned int> released;
    unsigned int nextId = 100;
    bool refuseUploads = false;
    dvtest::TempDir dir;
    const int ownerA = 0, ownerB = 0;  // any two objects serve as owners
};

TEST_F(PictureTextureCacheTest, FilePictureIsDecodedOnceAndReloadedWhenTheFileChanges) {
    PictureTextureCache cache(recording());
    const fs::path p = dir / "pic.png";
    rewrite(p, pngFile(2, 1, 200, 0, 0), 0);

    const PictureTexture first = cache.fileTexture(&ownerA, 7, p.string());
    ASSERT_TRUE(first);
    EXPECT_EQ(first.width, 2);
    EXPECT_EQ(first.height, 1);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(cache.fileTexture(&ownerA, 7, p.string()).id, first.id);
    EXPECT_EQ(cache.decodeCount(), 1u);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].firstRed, 200);

    // A new picture in the same file replaces the texture, and the old one goes.
    rewrite(p, pngFile(4, 3, 10, 0, 0), 5);
    const PictureTexture second = cache.fileTexture(&ownerA, 7, p.string());
    ASSERT_TRUE(second);
    EXPECT_NE(second.id, first.id);
    EXPECT_EQ(second.width, 4);
    EXPECT_EQ(second.height, 3);
    EXPECT_EQ(uploads.back().firstRed, 10);
    EXPECT_EQ(released, std::vector<unsigned int>{first.id});

    // Another path in the same slot is another picture.
    const fs::path other = dir / "other.png";
    rewrite(other, pngFile(1, 1, 50, 0, 0), 0);
    EXPECT_EQ(cache.fileTexture(&ownerA, 7, other.string()).width, 1);
    EXPECT_EQ(released.back(), second.id);
    EXPECT_EQ(cache.decodeCount(), 3u);
    EXPECT_EQ(cache.entryCount(), 1u);

    // An empty path shows nothing and frees the slot.
    EXPECT_FALSE(cache.fileTexture(&ownerA, 7, ""));
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_EQ(released.size(), 3u);
}

TEST_F(PictureTextureCacheTest, FailureIsRememberedUntilPathOrFileChanges) {
    PictureTextureCache cache(recording());
    // A missing file is not read at all, frame after frame, until it appears.
    const fs::path missing = dir / "later.png";
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(cache.fileTexture(&ownerA, 1, missing.string()));
    EXPECT_EQ(cache.decodeCount(), 0u);
    rewrite(missing, pngFile(3, 2, 1, 2, 3), 0);
    EXPECT_EQ(cache.fileTexture(&ownerA, 1, missing.string()).width, 3);
    EXPECT_EQ(cache.decodeCount(), 1u);

    // A file that is no picture is decoded once, then remembered as broken.
    const fs::path broken = dir / "broken.png";
    rewrite(broken, "not a picture", 0);
    for (int frame = 0; frame < 4; ++frame) EXPECT_FALSE(cache.fileTexture(&ownerA, 2, broken.string()));
    EXPECT_EQ(cache.decodeCount(), 2u);
    // Mended on disk: tried again, once.
    rewrite(broken, pngFile(1, 1, 9, 9, 9), 5);
    EXPECT_TRUE(cache.fileTexture(&ownerA, 2, broken.string()));
    EXPECT_TRUE(cache.fileTexture(&ownerA, 2, broken.string()));
    EXPECT_EQ(cache.decodeCount(), 3u);

    // A picture the back end cannot take (larger than the driver allows) is
    // a failure remembered the same way.
    refuseUploads = true;
    const fs::path refused = dir / "refused.png";
    rewrite(refused, pngFile(2, 2, 0, 0, 0), 0);
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(cache.fileTexture(&ownerA, 3, refused.string()));
    EXPECT_EQ(cache.decodeCount(), 4u);
    EXPECT_EQ(cache.textureCount(), 2u);
}

TEST_F(PictureTextureCacheTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    PictureTextureCache cache(recording());
    // A FIFO would block a reader for ever; a folder cannot be read.
    const fs::path fifo = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir / "folder.png";
    fs::create_directory(folder);
    // Too large to be read, whatever it holds.
    const fs::path huge = dir / "huge.png";
    rewrite(huge, pngFile(1, 1, 0, 0, 0), 0);
    fs::resize_file(huge, PictureTextureCache::kMaxPictureBytes + 1);
    // Empty.
    const fs::path empty = dir / "empty.png";
    rewrite(empty, "", 0);
    // A header that claims 100000 x 100000 pixels is refused before any
    // pixel is decoded.
    const std::vector<unsigned char> claim = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D',
                                              'R',  0,   1,   0x86, 0xA0, 0,    1,    0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0};
    const fs::path giant = dir / "giant.png";
    rewrite(giant, std::string(claim.begin(), claim.end()), 0);

    std::int64_t slot = 0;
    for (const fs::path& p : {fifo, folder, huge, empty, giant})
        for (int frame = 0; frame < 2; ++frame) EXPECT_FALSE(cache.fileTexture(&ownerA, slot++ / 2, p.string())) << p;
    EXPECT_EQ(cache.decodeCount(), 1u);  // only the giant header was looked at
    EXPECT_TRUE(uploads.empty());
    EXPECT_EQ(cache.entryCount(), 5u);
}

TEST_F(PictureTextureCacheTest, Base64PictureFollowsItsText) {
    PictureTextureCache cache(recording());
    const std::string red = base64Encode(pngFile(2, 2, 255, 0, 0));
    const std::string blue = base64Encode(pngFile(3, 1, 0, 0, 255));
    const std::int64_t logo = PictureTextureCache::kTitleBlockLogoSlot;

    const PictureTexture a = cache.base64Texture(&ownerA, logo, red);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(cache.base64Texture(&ownerA, logo, red).id, a.id);
    EXPECT_EQ(cache.decodeCount(), 1u);

    const PictureTexture b = cache.base64Texture(&ownerA, logo, blue);
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(released, std::vector<unsigned int>{a.id});

    // Text that is no picture: tried once, until the text changes.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(cache.base64Texture(&ownerA, logo, "bm90IGEgcGljdHVyZQ=="));
    EXPECT_EQ(cache.decodeCount(), 3u);
    EXPECT_EQ(released.back(), b.id);
    EXPECT_TRUE(cache.base64Texture(&ownerA, logo, red));
    EXPECT_EQ(cache.decodeCount(), 4u);

    // Text longer than the size limit is refused without decoding it.
    const std::string tooLong(PictureTextureCache::kMaxPictureBytes / 3 * 4 + 8, 'A');
    EXPECT_FALSE(cache.base64Texture(&ownerB, logo, tooLong));
    EXPECT_EQ(cache.decodeCount(), 4u);

    // Cleared text frees the slot.
    EXPECT_FALSE(cache.base64Texture(&ownerA, logo, ""));
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST_F(PictureTextureCacheTest, TexturesGoWithTheirOwnerOrWhenNoLongerDrawn) {
    const fs::path p = dir / "pic.png";
    rewrite(p, pngFile(1, 1, 0, 0, 0), 0);
    const std::string text = base64Encode(pngFile(1, 1, 0, 0, 0));
    {
        PictureTextureCache cache(recording());
        const unsigned int a1 = cache.fileTexture(&ownerA, 1, p.string()).id;
        const unsigned int a2 = cache.base64Texture(&ownerA, PictureTextureCache::kTitleBlockLogoSlot, text).id;
        const unsigned int b1 = cache.fileTexture(&ownerB, 1, p.string()).id;
        EXPECT_EQ(cache.textureCount(), 3u);

        cache.releaseOwner(&ownerA);
        std::vector<unsigned int> gone = released;
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(gone, (std::vector<unsigned int>{std::min(a1, a2), std::max(a1, a2)}));
        EXPECT_EQ(cache.fileTexture(&ownerB, 1, p.string()).id, b1);

        // Drawn every frame: kept. Not drawn for longer than the idle limit:
        // released.
        const unsigned int a3 = cache.fileTexture(&ownerA, 2, p.string()).id;
        for (std::uint64_t frame = 0; frame <= PictureTextureCache::kIdleFramesBeforeRelease; ++frame) {
            cache.fileTexture(&ownerB, 1, p.string());
            cache.endFrame();
        }
        EXPECT_EQ(cache.textureCount(), 1u);
        EXPECT_EQ(released.back(), a3);
        EXPECT_EQ(cache.fileTexture(&ownerB, 1, p.string()).id, b1);
        released.clear();
    }
    // The cache releases what it still holds when it goes.
    EXPECT_EQ(released.size(), 1u);
}

// Real textures: the default back end draws the decoded picture.
TEST(PictureTextureCacheWindow, DrawsTheDecodedPictureAndDeletesItsTextures) {
    if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display");
    dvtest::GuiTestWindow win(120, 60);
    if (!win.ok()) DV_NO_DISPLAY(win.error());
    ImGui::GetIO().Fonts->AddFontDefault();
    dvtest::TempDir dir;
    rewrite(dir / "green.png", pngFile(4, 4, 0, 255, 0), 0);
    const int owner = 0;

    PictureTextureCache cache;
    PictureTexture fromFile, fromText;
    win.beginFrame();
    fromFile = cache.fileTexture(&owner, 1, (dir / "green.png").string());
    fromText = cache.base64Texture(&owner, 2, base64Encode(pngFile(2, 2, 0, 0, 255)));
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(120, 60));
    ImGui::Begin("pictures", nullptr, ImGuiWindowFlags_NoDecoration);
    if (fromFile) {
        ImGui::SetCursorScreenPos(ImVec2(10, 10));
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fromFile.id)), ImVec2(40, 40));
    }
    if (fromText) {
        ImGui::SetCursorScreenPos(ImVec2(60, 10));
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fromText.id)), ImVec2(40, 40));
    }
    ImGui::End();
    win.endFrame();

    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromFile.width, 4);
    EXPECT_GT(win.pixel(30, 30)[1], 245);
    EXPECT_LT(win.pixel(30, 30)[0], 10);
    EXPECT_GT(win.pixel(80, 30)[2], 245);
    EXPECT_LT(win.pixel(80, 30)[1], 10);
    cache.clear();
    EXPECT_EQ(cache.entryCount(), 0u);
}

} // namespace
