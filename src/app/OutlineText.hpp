#pragma once
// Text turned into the outlines of its letters from a TrueType/OpenType font,
// as polylines in drawing coordinates (y down). Two process-wide font slots:
// 0 for free board texts, 1 for footprint texts. Any thread; one mutex
// guards both slots for loading and for a whole layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct OutlinePoint {
    float x = 0.0f, y = 0.0f;
};
using OutlinePolyline = std::vector<OutlinePoint>;

// Loads the font file into a slot (0 or 1; other indices do nothing). The
// slot is emptied first; an empty path, an unreadable file or one that is
// not a usable font leaves it not loaded.
void loadOutlineFont(int slot, const std::string& path);
bool isOutlineFontLoaded(int slot);

// Lays out a text (UTF-8, lines cut at "\n") at an origin with a height,
// an angle in degrees, an optional mirror, and justifications -1, 0, 1
// (horizontal: start, centre, end at the origin; vertical: top, centre,
// bottom at the origin). One polyline per glyph contour.
std::vector<OutlinePolyline> outlineTextPolylines(int slot, const std::string& text, float originX, float originY,
                                                  float height, float angleDeg, bool mirror, int hJustify,
                                                  int vJustify);
// The stroke width of the letter "I" of the slot's font at a text height;
// 0 when it cannot be measured.
float outlineStrokeWidth(int slot, float height);

std::vector<std::uint32_t> decodeUtf8(const std::string& text);
// The code point at `pos` and how many bytes it takes (U+FFFD and 1 for a
// malformed sequence).
std::pair<std::uint32_t, int> decodeUtf8CodePoint(const std::string& text, std::size_t pos);
std::vector<std::string> splitLines(const std::string& text);
// Pieces of a curve with legs P0-C and C-P1: (|C-P0| + |P1-C|) / 0.35, 3..16.
int curveSegmentCount(OutlinePoint p0, OutlinePoint c, OutlinePoint p1);
