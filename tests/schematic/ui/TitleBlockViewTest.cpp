// The title block drawn onto a draw list: one colour for every line and
// text, the logo from the picture cache at its place, decoded once.
#include "schematic/ui/TitleBlockView.hpp"

#include "DrawListFixture.hpp"
#include "core/Digest.hpp"
#include "platform/ImageCodec.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/TitleBlock.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using schematic_test::DrawListFixture;

class TitleBlockViewTest : public DrawListFixture {
protected:
    // Textures that only count: no OpenGL context is needed.
    PictureTextureCache pictures{{[this](const unsigned char*, int, int) { return ++uploads, 4242u; },
                                  [](unsigned int) {}}};
    int uploads = 0;

    // The vertices drawn with a texture other than the font atlas.
    Box imageBox(ImTextureID texture) const {
        Box b;
        unsigned int index = 0;
        for (const ImDrawCmd& cmd : drawList_->CmdBuffer) {
            if (cmd.TextureId == texture) {
                for (unsigned int i = index; i < index + cmd.ElemCount; ++i) {
                    const ImVec2 p = drawList_->VtxBuffer[static_cast<int>(cmd.VtxOffset + drawList_->IdxBuffer[static_cast<int>(i)])].pos;
                    b.min = ImVec2(std::min(b.min.x, p.x), std::min(b.min.y, p.y));
                    b.max = ImVec2(std::max(b.max.x, p.x), std::max(b.max.y, p.y));
                }
            }
            index += cmd.ElemCount;
        }
        return b;
    }
};

TEST_F(TitleBlockViewTest, EveryLineAndTextInTheFrameColourAndTheLogoInItsColumn) {
    SchematicDocument doc("Untitled-SCH-1", SchematicDocument::Untitled{});
    doc.sheetSetup.border_color = SheetBorderColors::Cyan;
    std::vector<unsigned char> rgba(8 * 4 * 4, 255);
    const std::vector<unsigned char> png = platform::encodePngRgba(rgba.data(), 8, 4);
    doc.sheetSetup.logo_base64 = base64Encode(png.data(), png.size());
    CanvasView view;
    view.zoom = 0.25f;

    const int first = vertexCount();
    drawTitleBlock(drawList_, view, doc, pictures);
    drawTitleBlock(drawList_, view, doc, pictures);
    EXPECT_EQ(uploads, 1);  // decoded once, drawn twice
    std::vector<ImU32> colours = coloursFrom(first);
    // The logo quad is drawn untinted; everything else in the sheet's colour.
    colours.erase(std::remove(colours.begin(), colours.end(), IM_COL32_WHITE), colours.end());
    EXPECT_EQ(colours, std::vector<ImU32>{SheetBorderColors::Cyan});

    // An 8 x 4 picture across the logo column: (416 - 32) x 0.25 = 96 wide, 48 high.
    const TitleBlockLayout layout = layoutTitleBlock(view, doc.sheetSetup, titleBlockIdentity(doc.sheetSetup, "", {}),
                                                     SheetBorderColors::Cyan);
    ASSERT_TRUE(layout.logoArea);
    const Box logo = imageBox(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(4242)));
    EXPECT_NEAR(logo.width(), 96.f, 1e-3);
    EXPECT_NEAR(logo.height(), 48.f, 1e-3);
    EXPECT_NEAR(logo.min.x, layout.logoArea->min.x, 1e-3);
    EXPECT_NEAR(logo.min.y, layout.logoArea->min.y, 1e-3);
}

TEST_F(TitleBlockViewTest, ThemeColourWithoutSheetColourAndNoLogoWithoutText) {
    SchematicDocument doc("Untitled-SCH-2", SchematicDocument::Untitled{});
    CanvasView view;
    const int first = vertexCount();
    drawTitleBlock(drawList_, view, doc, pictures);
    EXPECT_EQ(coloursFrom(first), std::vector<ImU32>{currentSchematicTheme().pageBorder});
    EXPECT_EQ(uploads, 0);
    EXPECT_EQ(pictures.entryCount(), 0u);
}

TEST_F(TitleBlockViewTest, RightAlignedTextEndsAtItsPosition) {
    const int first = vertexCount();
    drawTitleText(drawList_, "Rev: V1.0", ImVec2(500, 100), 26.f, IM_COL32(255, 0, 0, 255), true);
    const Box right = boxFrom(first);
    const int second = vertexCount();
    drawTitleText(drawList_, "Rev: V1.0", ImVec2(500, 200), 26.f, IM_COL32(255, 0, 0, 255), false);
    const Box left = boxFrom(second);
    EXPECT_LE(right.max.x, 500.f + 1.f);
    EXPECT_GE(left.min.x, 500.f - 1.f);
    EXPECT_NEAR(right.width(), left.width(), 1e-3);
    EXPECT_GT(left.height(), 13.f);  // scaled to the asked height, not the face's
    const int none = vertexCount();
    drawTitleText(drawList_, "", ImVec2(0, 0), 26.f, IM_COL32_WHITE);
    EXPECT_EQ(vertexCount(), none);
}

} // namespace
