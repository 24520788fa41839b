#pragma once
// The program's own AI glyph (U+E000, a robot head with an antenna), drawn
// from a signed distance function at whatever size text needs, and the
// placement of its bitmap in a font. Window-free; the interface library puts
// the bitmap into the font atlas.
#include <vector>

inline constexpr unsigned int kRobotGlyphCodePoint = 0xE000;

// Distance from a point to a segment, minus the radius (negative inside).
float capsuleDistance(float px, float py, float ax, float ay, float bx, float by, float radius);
// Signed distance of the glyph shape in its unit square (x right, y down):
// head, ears and antenna with both eyes cut out.
float robotGlyphDistance(float x, float y);

// Size, bitmap and box of the glyph for one baked font size.
struct RobotGlyphBake {
    float size = 0.0f;     // glyph size f in interface pixels
    float density = 1.0f;  // rasterizer density d
    int bitmapSize = 1;    // n: the bitmap is n x n pixels
    float advance = 0.0f;  // f
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // box relative to the line top
};
// bakedSize: the font size being baked; sourceSize: the glyph source's size
// in pixels; firstSourceSize: the size of the destination font's first
// source; bakedAscent: the baked font's ascent in pixels; offsetX/Y: the
// source's glyph offset.
RobotGlyphBake planRobotGlyph(float bakedSize, float sourceSize, float firstSourceSize, float density,
                              float bakedAscent, float offsetX, float offsetY);
// The n x n coverage bitmap (8-bit alpha, rows from the top).
std::vector<unsigned char> renderRobotGlyph(const RobotGlyphBake& bake);
