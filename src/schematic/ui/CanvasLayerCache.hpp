#pragma once
// The still part of a canvas (page, grid, sheet, wires, drawing items,
// title block) kept as a picture between frames. While nothing it shows
// changes, a frame shows the picture instead of drawing the sheet again;
// panning shifts it, and only a pan past the margin drawn around the canvas,
// a zoom or a change of what it shows draws it anew. Without offscreen
// drawing (no framebuffer objects) the canvas draws directly.
// Interface thread, with the window's OpenGL context current.
#include <cstdint>
#include <functional>
#include <memory>

#include <imgui.h>

#include "schematic/CanvasView.hpp"

// Everything the still layer's pixels depend on besides the pan.
struct CanvasLayerKey {
    uint64_t content = 0;  // a digest of what is drawn: document revision, selection, theme, settings
    float zoom = 0.f;
    ImVec2 canvasMin{};
    ImVec2 canvasSize{};
    ImTextureID fontTexture = nullptr;
    bool operator==(const CanvasLayerKey& o) const {
        return content == o.content && zoom == o.zoom && canvasMin.x == o.canvasMin.x &&
               canvasMin.y == o.canvasMin.y && canvasSize.x == o.canvasSize.x && canvasSize.y == o.canvasSize.y &&
               fontTexture == o.fontTexture;
    }
};

class CanvasLayerCache {
public:
    CanvasLayerCache();
    ~CanvasLayerCache();
    CanvasLayerCache(const CanvasLayerCache&) = delete;
    CanvasLayerCache& operator=(const CanvasLayerCache&) = delete;

    // Draws the layer into `target` for the view: from the picture when it
    // is valid for the key and covers the canvas at the view's pan, else
    // after drawing it anew with `draw`, which gets a draw list, the region
    // to cover (screen coordinates) and a view mapping the world as `view`
    // does whose viewport is that region. Returns false when no offscreen
    // drawing is possible; the caller then draws directly.
    bool draw(ImDrawList* target, const CanvasLayerKey& key, const CanvasView& view,
              const std::function<void(ImDrawList*, ImVec2 min, ImVec2 max, const CanvasView&)>& draw);

    // How many times the layer was drawn anew (for tests and benchmarks).
    uint64_t rebuilds() const { return rebuilds_; }
    // Vertices of the last drawing of the layer.
    int layerVertices() const { return layerVertices_; }
    int lastUsedFrame = 0;

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    ImGuiContext* context_ = nullptr;  // the interface context (and window) the picture was made in
    std::unique_ptr<ImDrawList> list_;
    CanvasLayerKey key_{};
    PointF pan_{};       // the view's pan when the picture was drawn
    ImVec2 areaMin_{};   // the region the picture covers at that pan
    ImVec2 areaSize_{};
    bool valid_ = false;
    bool failed_ = false;
    uint64_t rebuilds_ = 0;
    int layerVertices_ = 0;
};

// The layer cache of a canvas owner (a document), created on first use;
// caches not asked for during 600 frames are released.
CanvasLayerCache& canvasLayerCache(const void* owner);

// Whether the canvas keeps its still layer (off with DV_CANVAS_DIRECT=1).
bool canvasLayerCacheEnabled();
