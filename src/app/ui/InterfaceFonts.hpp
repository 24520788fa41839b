#pragma once
// The interface font: which font the interface is drawn with (a table of
// choices or a file of the person's own), merged with the icon font, the
// program's own AI glyph and fallbacks for Chinese/Japanese, Korean and Thai
// text once such text has been seen; and the appearance settings (font
// size, density, corners, accent) applied to the style.
//
// This interface library has a font atlas of fixed glyph sizes: a font is
// built at the configured size, and any change that needs other glyphs
// (font, file, icon size, font size, a newly seen script) rebuilds the atlas
// between frames: the frame loop calls rebuildFontsIfRequested() after
// polling events and before the back-ends start the new frame.
#include <string>
#include <vector>

#include <imgui.h>

#include "app/FontFiles.hpp"

// Glyph ranges of the interface fonts: Latin, Greek, Cyrillic, general
// punctuation, letter-like symbols, arrows, mathematical operators,
// geometric shapes and the replacement character.
const ImWchar* interfaceGlyphRanges();

// Merges the icon font (at 16 x iconScale pixels for an 18-pixel font,
// scaled with fontSize) and the program's AI glyph into the last font added
// to the atlas. A missing icon font is skipped silently. The start-up fonts
// call this right after each is added.
void mergeInterfaceIcons(ImFontAtlas* atlas, const std::string& assetFolder, float fontSize = 18.0f,
                         float iconScale = 1.0f);

// Called once by the GUI manager after the start-up fonts are in the atlas
// and the user configuration is loaded.
void initInterfaceFonts(const std::string& assetFolder);
const std::vector<InterfaceFont>& interfaceFontTable();
// Rebuilds the interface font from the settings (between frames).
void selectUiFont();
// Every frame before the new frame: runs a requested rebuild, and builds
// the atlas (with the AI glyph drawn in) when it is not built yet.
void rebuildFontsIfRequested();
void requestFontRebuild();
// Text of a script ("cjk", "hangul", "thai") has been seen; any thread.
void requestScriptFont(const std::string& script);
std::vector<std::string> requestedScripts();
// Empty after a rebuild without trouble; otherwise why the chosen font is
// not in use.
std::string fontStatusMessage();
// The font the last rebuild added, or null when the start-up font serves.
ImFont* currentUserFont();

ImU32 defaultAccentColor();
// Appearance settings back to their defaults (not saved, not applied).
void resetAppearance();
// Font size, density, corners and accent onto the live style. Callers first
// put the theme's base colours back (applyAppTheme does both).
void applyAppearance();

// The canvas drawing font: the first font of the atlas, whatever the
// interface font is.
void pushCanvasFont();
void popCanvasFont();

// A Times New Roman face for outline text and the start-up fonts (the
// assets folder's, else Liberation Serif); empty when none.
std::string findTimesNewRoman();
