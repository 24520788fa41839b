#pragma once
// Draws the free drawing items of a sheet, board or footprint (GraphicItems)
// onto a canvas's draw list every frame, with the board's layer colours when
// a layer table is given and each item's own colour otherwise, and marks the
// selected items with the selection colour and handles. Also the small
// drawing routines the canvas overlays share: handles, turned text, arrow
// heads, dashed lines and the rubber band of a box selection.
// Interface thread only.
#include "design/SheetMath.hpp"
#include "schematic/GraphicHitTest.hpp"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

struct ImDrawList;
class BoardLayers;
class CanvasView;
class GraphicItems;

// Every kind but dimensions, in the order line, rectangle, circle, arc,
// polygon, text, junction, harness, image, each kind in ascending id.
// `layers` null: each item's own colour, every layer. `layerFilter` -1: every
// layer, else only items on that layer (junctions and harnesses always).
// `owner` keys the cached polygon fills and image textures (pass the
// document, so closing it can release its pictures); null stands for the
// store itself. Filled polygons are tessellated only when their points
// change. Image paths that are relative are taken from `pictureFolder` (the
// folder of the document's file) when it is given.
void drawGraphicItems(ImDrawList* drawList, const CanvasView& view, const GraphicItems& items,
                      const std::set<int32_t>& selected, const BoardLayers* layers = nullptr,
                      int32_t layerFilter = -1, const void* owner = nullptr,
                      const std::filesystem::path& pictureFolder = {});

// An 8 × 8 pixel square centred on the screen point, white with a black border.
void drawHandle(ImDrawList* drawList, PointF screen);

// The text with its top-left corner at the screen position in the canvas
// text face at fontSize pixels; turned by angleDeg about the centre of its
// box when |angle| is 0.01 degrees or more.
void drawTurnedText(ImDrawList* drawList, PointF position, uint32_t colour, const std::string& text, float angleDeg,
                    float fontSize);

// A filled triangle with its tip at the point and a base `size` behind it
// along the unit direction, `size` wide.
void drawArrowHead(ImDrawList* drawList, PointF tip, PointF direction, uint32_t colour, float size);

// Dashes along from-to; nothing when the points are 0.001 pixels apart or less.
void dashLine(ImDrawList* drawList, PointF from, PointF to, uint32_t colour, float thickness, float dash, float gap);

// The rubber band of a box selection between two screen points: solid blue
// for the window rule (dragged to the right), dashed green for crossing.
void drawSelectionBand(ImDrawList* drawList, PointF press, PointF current);
// 1-pixel dashes from a to b; nothing when they are less than 0.5 apart.
void drawDashedLine(ImDrawList* drawList, PointF a, PointF b, float dash, float gap, uint32_t colour);

// Measures texts in the canvas text face, as drawGraphicItems draws them;
// for pickGraphic.
MeasureTextAt canvasTextMeasure();

// How many times drawGraphicItems has tessellated a filled polygon so far
// (an unchanged polygon is tessellated once, however often it is drawn).
uint64_t graphicPolygonTessellations();
