#pragma once
// The built-in stroke font used for board texts and drawings.
#include <string>

namespace StrokeFont {

struct TextSize {
    float width = 0;
    float height = 0;
};

// Width (of the widest line) and height of the text at the glyph height.
// Lines are separated by '\n'; '\r' is ignored. An empty text is 0 wide.
TextSize measureText(const std::string& text, float glyphHeight);

// Advance of one character at glyph height 1.
float glyphAdvance(unsigned char c);

} // namespace StrokeFont
