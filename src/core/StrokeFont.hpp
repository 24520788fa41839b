#pragma once
// The built-in stroke font: every glyph is a few single-stroke polylines, so a
// text becomes line paths that any output can draw with a pen of its own
// width. It holds the digits, the capital letters and 20 punctuation marks
// (56 glyphs); lower-case letters are drawn as small capitals, every other
// byte is blank.
//
// Glyph coordinates are in capital heights: y upward, the baseline at 0, the
// top of the capitals at 1, x from 0 at the left.
#include "core/PlaneGeometry.hpp"

#include <string_view>
#include <vector>

namespace StrokeFont {

using Polyline = std::vector<Vec2f>;

struct Glyph {
    float advance = 0.5f;          // in capital heights
    std::vector<Polyline> strokes; // a stroke without points draws nothing
};

// Gap after every character (the last one included), in capital heights.
inline constexpr float kCharacterGap = 0.15f;
// Scale of a lower-case letter drawn as a small capital.
inline constexpr float kSmallCapitalScale = 0.72f;
// Distance between the baselines of two lines, in glyph heights.
inline constexpr float kLinePitch = 1.5f;

// The glyph drawn for one byte. small is set for a lower-case ASCII letter,
// which is drawn with its capital's glyph at kSmallCapitalScale. A byte
// without a glyph gives a blank glyph 0.5 wide.
const Glyph& glyphFor(char c, bool& small);

// Width of one line in capital heights: every byte except carriage returns
// adds (advance + gap) times its scale.
float lineWidthUnits(std::string_view line);

// Width of the widest line of the text (lines split at line feeds, carriage
// returns skipped) at the given glyph height, in the caller's units. An empty
// text measures 0.
float measureText(std::string_view text, float height);

// The strokes of the text laid out about origin, in a frame with y growing
// downward: one polyline per non-empty stroke of every character, in text
// order. Lines split at line feeds sit kLinePitch heights apart (carriage
// returns stay in the line as blank characters). rotation is in degrees and
// turns the text about origin; mirror flips it left to right about origin
// before the rotation.
//   horizontalAlign: -1 a line starts at origin, 0 is centred on it, 1 ends
//                    at it (each line by its own width).
//   verticalAlign:   -1 the first baseline lies on origin, further lines
//                    below; 0 the block from the first capital top to the
//                    last baseline is centred one height above origin; 1 the
//                    last baseline lies one height above origin.
// Nothing for an empty text or a height of 0 or less.
std::vector<Polyline> textPolylines(std::string_view text, Vec2f origin, float height, float rotation, bool mirror,
                                    int horizontalAlign, int verticalAlign);

// An elliptical arc from startDeg to endDeg (degrees, counter-clockwise for a
// growing angle), in segments of at most about 11.25 degrees and at least 2.
Polyline arcPoints(float cx, float cy, float rx, float ry, float startDeg, float endDeg);

// The same arc appended to out; a point that coincides (within 0.0001 in both
// coordinates) with the polyline's last point is left out.
void appendArc(Polyline& out, float cx, float cy, float rx, float ry, float startDeg, float endDeg);

} // namespace StrokeFont
