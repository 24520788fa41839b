#include "app/OutlineText.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "app/FontFiles.hpp"

#include "app/FontFilesTrueType.hpp"

namespace {

struct OutlineFontSlot {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float ascent = 0.0f;
    bool loaded = false;
};

std::mutex g_slotMutex;
std::array<OutlineFontSlot, 2> g_slots;

bool validSlot(int slot) { return slot == 0 || slot == 1; }

float distance(OutlinePoint a, OutlinePoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Outlines of one glyph in scaled glyph coordinates (font units x scale,
// y up as in the font), cut into polylines.
void glyphContours(const stbtt_fontinfo& info, int glyph, float scale, std::vector<OutlinePolyline>& out) {
    stbtt_vertex* v = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &v);
    OutlinePolyline current;
    OutlinePoint prev;
    auto flush = [&]() {
        if (current.size() >= 3) out.push_back(std::move(current));
        current.clear();
    };
    for (int i = 0; i < count; ++i) {
        const OutlinePoint p{v[i].x * scale, v[i].y * scale};
        switch (v[i].type) {
        case STBTT_vmove:
            flush();
            current.push_back(p);
            break;
        case STBTT_vline:
            current.push_back(p);
            break;
        case STBTT_vcurve: {
            const OutlinePoint c{v[i].cx * scale, v[i].cy * scale};
            const int m = curveSegmentCount(prev, c, p);
            for (int j = 1; j <= m; ++j) {
                const float t = static_cast<float>(j) / m, s = 1.0f - t;
                current.push_back({s * s * prev.x + 2 * s * t * c.x + t * t * p.x,
                                   s * s * prev.y + 2 * s * t * c.y + t * t * p.y});
            }
            break;
        }
        case STBTT_vcubic: {
            const OutlinePoint c1{v[i].cx * scale, v[i].cy * scale};
            const OutlinePoint c2{v[i].cx1 * scale, v[i].cy1 * scale};
            const int m = curveSegmentCount(prev, c1, p);
            for (int j = 1; j <= m; ++j) {
                const float t = static_cast<float>(j) / m, s = 1.0f - t;
                current.push_back({s * s * s * prev.x + 3 * s * s * t * c1.x + 3 * s * t * t * c2.x + t * t * t * p.x,
                                   s * s * s * prev.y + 3 * s * s * t * c1.y + 3 * s * t * t * c2.y + t * t * t * p.y});
            }
            break;
        }
        default:
            break;
        }
        prev = p;
    }
    flush();
    if (v) stbtt_FreeShape(&info, v);
}

} // namespace

void loadOutlineFont(int slot, const std::string& path) {
    if (!validSlot(slot)) return;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    OutlineFontSlot& s = g_slots[static_cast<std::size_t>(slot)];
    s.loaded = false;
    s.bytes.clear();
    s.bytes.shrink_to_fit();
    s.info = stbtt_fontinfo{};
    if (path.empty()) return;
    std::vector<unsigned char> bytes;
    if (!readFontFile(std::filesystem::u8path(path), bytes) || bytes.empty()) return;
    if (!checkFontData(bytes.data(), bytes.size(), 0).empty()) return;
    s.bytes = std::move(bytes);
    const int offset = stbtt_GetFontOffsetForIndex(s.bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&s.info, s.bytes.data(), offset)) {
        s.bytes.clear();
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&s.info, &ascent, &descent, &gap);
    s.ascent = static_cast<float>(ascent);
    s.loaded = true;
}

bool isOutlineFontLoaded(int slot) {
    if (!validSlot(slot)) return false;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    return g_slots[static_cast<std::size_t>(slot)].loaded;
}

std::vector<OutlinePolyline> outlineTextPolylines(int slot, const std::string& text, float ox, float oy, float h,
                                                  float angleDeg, bool mirror, int hj, int vj) {
    std::vector<OutlinePolyline> result;
    if (!validSlot(slot) || text.empty() || !(h > 0.0f)) return result;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    const OutlineFontSlot& s = g_slots[static_cast<std::size_t>(slot)];
    if (!s.loaded) return result;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&s.info, &asc, &desc, &gap);
    if (asc - desc == 0) return result;
    const float scale = h / static_cast<float>(asc - desc);
    const float a = s.ascent * scale;
    const std::vector<std::string> lines = splitLines(text);
    const float pitch = 1.5f * h;
    const float block = static_cast<float>(lines.size() - 1) * pitch;
    const float theta = angleDeg * 3.1415927f / 180.0f;
    const float cs = std::cos(theta), sn = std::sin(theta);
    const float ey = -static_cast<float>(vj) * (block / 2 + h / 2);

    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::uint32_t> cps = decodeUtf8(lines[k]);
        std::vector<int> glyphs;
        glyphs.reserve(cps.size());
        float width = 0.0f;
        for (std::uint32_t cp : cps) {
            const int g = stbtt_FindGlyphIndex(&s.info, static_cast<int>(cp));
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&s.info, g, &adv, &lsb);
            width += adv * scale;
            glyphs.push_back(g);
        }
        const float baseline = a - h / 2 - block / 2 + static_cast<float>(k) * pitch;
        const float ex = -static_cast<float>(hj) * width / 2;
        float pen = -width / 2;
        for (int g : glyphs) {
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&s.info, g, &adv, &lsb);
            if (g != 0) {
                std::vector<OutlinePolyline> contours;
                glyphContours(s.info, g, scale, contours);
                for (OutlinePolyline& poly : contours) {
                    for (OutlinePoint& p : poly) {
                        float x = pen + p.x + ex;
                        const float y = baseline - p.y + ey;
                        if (mirror) x = -x;
                        p = {ox + x * cs - y * sn, oy + x * sn + y * cs};
                    }
                    result.push_back(std::move(poly));
                }
            }
            pen += adv * scale;
        }
    }
    return result;
}

float outlineStrokeWidth(int slot, float h) {
    if (!(h > 0.0f)) return 0.0f;
    const std::vector<OutlinePolyline> polys = outlineTextPolylines(slot, "I", 0, 0, h, 0, false, 0, 0);
    float lo = 0, hi = 0;
    bool any = false;
    for (const auto& poly : polys)
        for (const auto& p : poly) {
            if (!any) {
                lo = hi = p.y;
                any = true;
            }
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    if (!any || !(lo < hi)) return 0.0f;
    const float mid = (lo + hi) / 2;
    std::vector<float> xs;
    for (const auto& poly : polys) {
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const OutlinePoint p1 = poly[i];
            const OutlinePoint p2 = poly[(i + 1) % poly.size()];
            const bool crosses = (mid >= p1.y && mid < p2.y) || (mid >= p2.y && mid < p1.y);
            if (crosses) xs.push_back(p1.x + (mid - p1.y) / (p2.y - p1.y) * (p2.x - p1.x));
        }
    }
    if (xs.size() < 2) return 0.0f;
    std::sort(xs.begin(), xs.end());
    float best = xs[1] - xs[0];
    for (std::size_t i = 2; i + 1 < xs.size(); i += 2) best = std::min(best, xs[i + 1] - xs[i]);
    return best;
}

std::pair<std::uint32_t, int> decodeUtf8CodePoint(const std::string& text, std::size_t pos) {
    const std::size_t n = text.size();
    if (pos >= n) return {0xFFFD, 1};
    const auto b = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = b(pos);
    auto cont = [&](std::size_t i) { return i < n && (b(i) & 0xC0) == 0x80; };
    if (c < 0x80) return {c, 1};
    if ((c & 0xE0) == 0xC0 && cont(pos + 1)) return {((c & 0x1Fu) << 6) | (b(pos + 1) & 0x3Fu), 2};
    if ((c & 0xF0) == 0xE0 && cont(pos + 1) && cont(pos + 2))
        return {((c & 0x0Fu) << 12) | ((b(pos + 1) & 0x3Fu) << 6) | (b(pos + 2) & 0x3Fu), 3};
    if ((c & 0xF8) == 0xF0 && cont(pos + 1) && cont(pos + 2) && cont(pos + 3))
        return {((c & 0x07u) << 18) | ((b(pos + 1) & 0x3Fu) << 12) | ((b(pos + 2) & 0x3Fu) << 6) | (b(pos + 3) & 0x3Fu),
                4};
    return {0xFFFD, 1};
}

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r') {
            ++i;
            continue;
        }
        const auto [cp, len] = decodeUtf8CodePoint(text, i);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

int curveSegmentCount(OutlinePoint p0, OutlinePoint c, OutlinePoint p1) {
    const float len = distance(p0, c) + distance(c, p1);
    const float pieces = std::floor(len / 0.35f);
    return static_cast<int>(std::clamp(pieces, 3.0f, 16.0f));
}
