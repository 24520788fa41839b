#include "uikit/ui/CanvasTextFont.hpp"

namespace {

ImFont* g_canvasTextFont = nullptr;

} // namespace

const ImWchar* canvasTextGlyphRanges() {
    static const ImWchar ranges[] = {
        0x0020, 0x017F,  // Latin, Latin-1 and Latin Extended-A
        0x0391, 0x03C9,  // Greek capitals and small letters (ohm, micro)
        0x2126, 0x2126,  // ohm sign
        0,
    };
    return ranges;
}

ImFont* canvasTextFont() {
    if (!ImGui::GetCurrentContext()) return nullptr;
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (g_canvasTextFont && atlas->Fonts.contains(g_canvasTextFont)) return g_canvasTextFont;
    if (ImFont* font = ImGui::GetFont()) return font;
    return atlas->Fonts.empty() ? nullptr : atlas->Fonts[0];
}

void setCanvasTextFont(ImFont* font) { g_canvasTextFont = font; }
