// Pictures uploaded as textures and drawn in a window.
#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <vector>

#include "core/Digest.hpp"
#include "uikit/ui/ImageTextures.hpp"
#include "support/GuiTestSupport.hpp"
#include "platform/ImageCodec.hpp"
#include "support/TestSupport.hpp"


TEST(ImageTextures, PicturesDrawAsTexturesAndInvertForLightThemes) {
    if (!dvtest::haveDisplay()) DV_NO_DISPLAY("no display");
    dvtest::GuiTestWindow win(200, 100);
    if (!win.ok()) DV_NO_DISPLAY(win.error());
    ImGui::GetIO().Fonts->AddFontDefault();

    // An 8 x 1 picture: four opaque black pixels, then four opaque white ones.
    std::vector<unsigned char> rgba;
    for (int i = 0; i < 8; ++i) {
        const unsigned char v = i < 4 ? 0 : 255;
        rgba.insert(rgba.end(), {v, v, v, 255});
    }
    const std::vector<unsigned char> png = platform::encodePngRgba(rgba.data(), 8, 1);
    ASSERT_FALSE(png.empty());
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "two.png", std::string(png.begin(), png.end()));
    const std::string b64 = base64Encode(png.data(), png.size());

    int w = 0, h = 0;
    PictureStatistics stats;
    const unsigned int plain = loadImageTexture((dir / "two.png").string(), w, h, &stats);
    ASSERT_NE(plain, 0u);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 1);
    EXPECT_FLOAT_EQ(stats.meanBrightness, 0.5f);
    const unsigned int inverted = loadInvertedImageTexture((dir / "two.png").string(), w, h);
    int bw = 0, bh = 0;
    const unsigned int fromText = textureFromBase64Image(b64, &bw, &bh);
    EXPECT_EQ(bw, 8);
    EXPECT_EQ(textureFromBase64Image(""), 0u);
    EXPECT_EQ(textureFromBase64Image("bm90IGEgcGljdHVyZQ=="), 0u);
    int untouched = -7;
    EXPECT_EQ(loadImageTexture((dir / "missing.png").string(), untouched, untouched), 0u);
    EXPECT_EQ(untouched, -7);

    win.beginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::Begin("pics", nullptr, ImGuiWindowFlags_NoDecoration);
    const unsigned int textures[] = {plain, inverted, fromText};
    for (int i = 0; i < 3; ++i) {
        ImGui::SetCursorScreenPos(ImVec2(10, 10 + 25.0f * i));
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(textures[i])), ImVec2(80, 20));
    }
    ImGui::End();
    win.endFrame();

    EXPECT_LT(win.pixel(20, 20)[0], 10);        // black on the left
    EXPECT_GT(win.pixel(80, 20)[0], 245);       // white on the right
    EXPECT_NEAR(win.pixel(20, 45)[0], 199, 3);  // inverted black: light grey
    EXPECT_NEAR(win.pixel(80, 45)[0], 15, 3);   // inverted white: dark grey
    EXPECT_LT(win.pixel(20, 70)[0], 10);        // the Base64 copy draws the same picture
    EXPECT_GT(win.pixel(80, 70)[0], 245);

    for (unsigned int t : {plain, inverted, fromText}) deleteTexture(t);
    deleteTexture(0);
}
