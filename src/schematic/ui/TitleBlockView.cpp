#include "schematic/ui/TitleBlockView.hpp"

#include <vector>

#include "documents/ProjectManager.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicTheme.hpp"
#include "schematic/TitleBlock.hpp"
#include "uikit/ui/CanvasTextFont.hpp"

namespace {

ImVec2 toImVec(PointF p) { return {p.x, p.y}; }

} // namespace

void drawTitleText(ImDrawList* drawList, const std::string& text, ImVec2 position, float height, ImU32 colour,
                   bool rightAligned) {
    if (!drawList || text.empty() || !(height > 0.f)) return;
    ImFont* font = canvasTextFont();
    if (!font) return;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    if (rightAligned) position.x -= font->CalcTextSizeA(height, FLT_MAX, 0.f, begin, end).x;
    drawList->AddText(font, height, position, colour, begin, end);
}

void drawTitleBlock(ImDrawList* drawList, const CanvasView& view, SchematicDocument& doc,
                    PictureTextureCache& pictures) {
    if (!drawList) return;
    const SheetSetup& setup = doc.sheetSetup;
    ProjectManager& projects = ProjectManager::instance();
    static const std::vector<std::string> noSheets;
    const std::vector<std::string>& sheets = projects.activeKey.empty() ? noSheets : projects.activeSchematicFiles();
    const TitleBlockIdentity identity = titleBlockIdentity(setup, doc.path, sheets);
    const TitleBlockLayout layout =
        layoutTitleBlock(view, setup, identity, titleBlockColour(setup, currentSchematicTheme().pageBorder));
    const ImU32 colour = layout.colour;

    for (const TitleBlockRect* r : {&layout.outerBorder, &layout.innerBorder, &layout.box})
        drawList->AddRect(toImVec(r->min), toImVec(r->max), colour, 0.f, 0, r->thickness);
    for (const TitleBlockLine& l : layout.lines)
        drawList->AddLine(toImVec(l.from), toImVec(l.to), colour, l.thickness);
    for (const TitleBlockText& t : layout.texts)
        drawTitleText(drawList, t.text, toImVec(t.position), t.height, colour);

    // The logo is decoded once for its text; one that cannot be shown is
    // skipped (and not tried again until the text changes).
    const PictureTexture logo =
        pictures.base64Texture(&doc, PictureTextureCache::kTitleBlockLogoSlot, setup.logo_base64);
    if (logo && layout.logoArea) {
        const TitleBlockRect at = placeTitleBlockLogo(*layout.logoArea, static_cast<float>(logo.width),
                                                      static_cast<float>(logo.height));
        drawList->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(logo.id)), toImVec(at.min),
                           toImVec(at.max));
    }
}
