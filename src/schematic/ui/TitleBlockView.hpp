#pragma once
// Draws a schematic sheet's frame and title block on the canvas window's
// draw list, panned and zoomed with the sheet (layout: schematic/TitleBlock).
// The logo comes from the program's picture cache, under the document.
#include <string>

#include <imgui.h>

#include "uikit/ui/PictureTextureCache.hpp"

class CanvasView;
class SchematicDocument;

// Draws the frame and title block of the document's sheet in the view.
// Reads the active project's sheet list for the sheet number and the
// current schematic theme for a sheet without a border colour of its own;
// the logo's texture is kept in `pictures` under the document.
void drawTitleBlock(ImDrawList* drawList, const CanvasView& view, SchematicDocument& doc,
                    PictureTextureCache& pictures = pictureTextures());

// One text in the canvas face at `height` pixels, its top left at `position`
// (ending there when rightAligned). Nothing for an empty text.
void drawTitleText(ImDrawList* drawList, const std::string& text, ImVec2 position, float height, ImU32 colour,
                   bool rightAligned = false);
