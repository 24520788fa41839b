#pragma once
// The program's own AI glyph (U+E000) in the interface fonts. No font file
// holds it: each font that receives it gets a custom rectangle in the font
// atlas, and after every atlas build the glyph is drawn into that rectangle
// from its distance function (app/RobotGlyph.hpp) at the font's size.
struct ImFontAtlas;
struct ImFont;

// Merges the glyph into the last font of the atlas, sized like the last
// source added to the atlas (normally the icon font just merged: its size,
// pixel snapping, glyph offset and advance limits). Nothing happens for an
// absent or empty atlas.
void registerGlyphFont(ImFontAtlas* atlas);
// After the atlas is built: draws every registered glyph into the atlas
// pixels and places it on its font's baseline. Returns how many were drawn.
int paintGlyphFont(ImFontAtlas* atlas);
// Forgets the glyph of a font that leaves the atlas (its rectangle stays,
// unused, so that the atlas's own rectangles keep their places).
void unregisterGlyphFont(ImFontAtlas* atlas, ImFont* font);
// Forgets every glyph of an atlas that is being destroyed.
void forgetGlyphFonts(ImFontAtlas* atlas);
// True exactly for U+E000.
bool glyphContains(unsigned int codePoint);
