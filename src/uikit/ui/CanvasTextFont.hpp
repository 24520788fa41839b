#pragma once
// The face that canvas texts (schematic symbols, labels, title blocks) are
// drawn with. The interface library bakes every face at one pixel size, so
// the program bakes one large face at start and canvas drawing scales it
// down to the size it wants (ImDrawList::AddText with a font and a size):
// the texts then stay sharp however far the canvas is zoomed in.
#include <imgui.h>

// The pixel size the canvas face is baked at.
inline constexpr float kCanvasTextBakedSize = 64.0f;

// The glyph ranges baked into the canvas face: Latin with Latin-1 and Latin
// Extended-A, the Greek letters (ohm, micro) and the ohm sign; kept small,
// since every glyph is baked at the large size.
const ImWchar* canvasTextGlyphRanges();

// The canvas face set at font load; without one the current interface font
// (the atlas's first face before the first frame); null without an interface
// context or font.
ImFont* canvasTextFont();

// Sets the canvas face (null forgets it). The face must belong to the
// interface context's font atlas and live as long as that atlas.
void setCanvasTextFont(ImFont* font);
