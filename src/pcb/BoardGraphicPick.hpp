#pragma once
// The pointer picks of drawing items on a board: the board's layer table,
// active layer and drawing items as the shared picks (GraphicHitTest) want
// them.
#include "schematic/GraphicHitTest.hpp"

#include <cstdint>

class BoardLayers;
class PcbDocument;

// The layer table as the picks see it (the table must outlive the result).
PickLayerTable pickLayerTable(const BoardLayers& layers);
// The layer rule of the picks against a board's table; every layer without one.
bool layerAllowsPick(const BoardLayers* layers, int32_t layer);
// The board's part of a pick (refers to the document's layer table).
GraphicPickBoard graphicPickBoard(const PcbDocument& document);

// pickGraphic and pickDimension on a board's drawing items; without a
// document they act as on a sheet.
int32_t pickGraphic(PointF pointer, const GraphicItems& items, const CanvasView& view, const MeasureTextAt& measure,
                    const PcbDocument* document);
int32_t pickDimension(PointF pointer, const GraphicItems& items, const CanvasView& view, const PcbDocument* document);
