#include "pcb/BoardGraphicPick.hpp"

#include "pcb/BoardLayers.hpp"
#include "pcb/PcbDocument.hpp"

PickLayerTable pickLayerTable(const BoardLayers& layers) {
    return [&layers](int32_t id) -> std::optional<PickLayerState> {
        const BoardLayer* l = layers.find(id);
        if (!l) return std::nullopt;
        return PickLayerState{l->isVisible, l->isLocked};
    };
}

bool layerAllowsPick(const BoardLayers* layers, int32_t layer) {
    if (!layers) return true;
    const PickLayerTable table = pickLayerTable(*layers);
    return layerAllowsPick(&table, layer);
}

GraphicPickBoard graphicPickBoard(const PcbDocument& document) {
    GraphicPickBoard board;
    board.layers = pickLayerTable(document.layers);
    board.activeLayer = document.activeLayer;
    // The board has no switch that hides its drawing items; they are always shown.
    board.drawingItemsShown = true;
    return board;
}

int32_t pickGraphic(PointF pointer, const GraphicItems& items, const CanvasView& view, const MeasureTextAt& measure,
                    const PcbDocument* document) {
    if (!document) return pickGraphic(pointer, items, view, measure, static_cast<const GraphicPickBoard*>(nullptr));
    const GraphicPickBoard board = graphicPickBoard(*document);
    return pickGraphic(pointer, items, view, measure, &board);
}

int32_t pickDimension(PointF pointer, const GraphicItems& items, const CanvasView& view, const PcbDocument* document) {
    if (!document) return pickDimension(pointer, items, view, static_cast<const GraphicPickBoard*>(nullptr));
    const GraphicPickBoard board = graphicPickBoard(*document);
    return pickDimension(pointer, items, view, &board);
}
