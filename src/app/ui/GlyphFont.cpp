#include "app/ui/GlyphFont.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/RobotGlyph.hpp"

namespace {

struct GlyphSource {
    ImFontAtlas* atlas = nullptr;
    ImFont* font = nullptr;
    int rect = -1;
    float sourceSize = 0.0f;
    float firstSourceSize = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;  // whole pixels, after centring within the advance
};

std::vector<GlyphSource>& sources() {
    static std::vector<GlyphSource> list;
    return list;
}

float firstSourceSizeOf(const ImFontAtlas* atlas, const ImFont* font) {
    for (const ImFontConfig& c : atlas->ConfigData)
        if (c.DstFont == font) return c.SizePixels;
    return 0.0f;
}

} // namespace

bool glyphContains(unsigned int codePoint) { return codePoint == kRobotGlyphCodePoint; }

void registerGlyphFont(ImFontAtlas* atlas) {
    if (!atlas || atlas->Fonts.empty() || atlas->ConfigData.empty()) return;
    // Entries of fonts that are no longer in this atlas are stale.
    auto& list = sources();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [atlas](const GlyphSource& s) {
                                  return s.atlas == atlas && !atlas->Fonts.contains(s.font);
                              }),
               list.end());
    const ImFontConfig& last = atlas->ConfigData.back();
    ImFont* font = atlas->Fonts.back();
    GlyphSource s;
    s.atlas = atlas;
    s.font = font;
    s.firstSourceSize = firstSourceSizeOf(atlas, font);
    s.sourceSize = last.SizePixels > 0.0f ? last.SizePixels : s.firstSourceSize;
    // The interface library bakes each font at its first source's size.
    const RobotGlyphBake plan = planRobotGlyph(s.firstSourceSize, s.sourceSize, s.firstSourceSize, 1.0f, 0.0f,
                                               last.GlyphOffset.x, last.GlyphOffset.y);
    // Advance limits of the copied source, the glyph centred in the advance.
    float advance = std::clamp(plan.advance, last.GlyphMinAdvanceX, std::max(last.GlyphMinAdvanceX, last.GlyphMaxAdvanceX));
    float shift = (advance - plan.advance) * 0.5f;
    if (last.PixelSnapH) {
        shift = std::trunc(shift);
        advance = std::round(advance);
    }
    s.offsetX = plan.x0 + shift;
    s.offsetY = std::floor(last.GlyphOffset.y + 0.5f);
    s.rect = atlas->AddCustomRectFontGlyph(font, static_cast<ImWchar>(kRobotGlyphCodePoint), plan.bitmapSize,
                                           plan.bitmapSize, advance, ImVec2(s.offsetX, 0.0f));
    if (s.rect >= 0) sources().push_back(s);
}

int paintGlyphFont(ImFontAtlas* atlas) {
    if (!atlas || !atlas->TexPixelsAlpha8) return 0;
    int painted = 0;
    for (const GlyphSource& s : sources()) {
        if (s.atlas != atlas || s.rect < 0 || s.rect >= atlas->CustomRects.Size) continue;
        const ImFontAtlasCustomRect& r = atlas->CustomRects[s.rect];
        if (r.Font != s.font || r.GlyphID != kRobotGlyphCodePoint || !r.IsPacked()) continue;
        const RobotGlyphBake plan =
            planRobotGlyph(s.font->FontSize, s.sourceSize, s.firstSourceSize, 1.0f, s.font->Ascent, 0.0f, 0.0f);
        const std::vector<unsigned char> px = renderRobotGlyph(plan);
        const int n = std::min<int>(plan.bitmapSize, std::min<int>(r.Width, r.Height));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const unsigned char a = px[static_cast<std::size_t>(y) * plan.bitmapSize + x];
                const std::size_t at = static_cast<std::size_t>(r.Y + y) * atlas->TexWidth + (r.X + x);
                atlas->TexPixelsAlpha8[at] = a;
                if (atlas->TexPixelsRGBA32) atlas->TexPixelsRGBA32[at] = IM_COL32(255, 255, 255, a);
            }
        }
        // Place the glyph on the baseline: its box starts 0.875 of its size above it.
        if (const ImFontGlyph* g = s.font->FindGlyphNoFallback(static_cast<ImWchar>(kRobotGlyphCodePoint))) {
            ImFontGlyph* glyph = const_cast<ImFontGlyph*>(g);
            const float height = glyph->Y1 - glyph->Y0;
            glyph->Y0 = s.offsetY + plan.y0;
            glyph->Y1 = glyph->Y0 + height;
        }
        ++painted;
    }
    return painted;
}

void unregisterGlyphFont(ImFontAtlas* atlas, ImFont* font) {
    auto& list = sources();
    for (auto it = list.begin(); it != list.end();) {
        if (it->atlas == atlas && it->font == font) {
            if (it->rect >= 0 && it->rect < atlas->CustomRects.Size) {
                ImFontAtlasCustomRect& r = atlas->CustomRects[it->rect];
                r.Font = nullptr;
                r.GlyphID = 0;
            }
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void forgetGlyphFonts(ImFontAtlas* atlas) {
    auto& list = sources();
    list.erase(std::remove_if(list.begin(), list.end(), [atlas](const GlyphSource& s) { return s.atlas == atlas; }),
               list.end());
}
