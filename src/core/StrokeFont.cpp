#include "core/StrokeFont.hpp"

#include <algorithm>

namespace StrokeFont {

float glyphAdvance(unsigned char c) {
    switch (c) {
    case ' ': return 0.5f;
    case 'i': case 'l': case 'j': case '!': case '|': case '.': case ',': case ':': case ';': case '\'':
        return 0.35f;
    case 'I': case '1': case 'f': case 't': case 'r': case '(': case ')': case '[': case ']':
        return 0.5f;
    case 'M': case 'W': case 'm': case 'w': case '@': case '%':
        return 0.95f;
    default:
        return c >= 0x80 ? 0.8f : 0.7f;
    }
}

TextSize measureText(const std::string& text, float glyphHeight) {
    TextSize size;
    if (text.empty()) return size;
    float line = 0;
    float widest = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') continue;
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        // A UTF-8 continuation byte belongs to the glyph before it.
        if ((c & 0xC0) == 0x80) continue;
        line += glyphAdvance(c) * glyphHeight;
    }
    widest = std::max(widest, line);
    size.width = widest;
    size.height = glyphHeight * (static_cast<float>(lines) + 0.4f * static_cast<float>(lines - 1));
    return size;
}

} // namespace StrokeFont
