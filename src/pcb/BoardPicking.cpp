#include "pcb/BoardPicking.hpp"

#include "pcb/BoardLayers.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "schematic/CanvasView.hpp"

#include <cmath>
#include <limits>
#include <mutex>

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

float squared(Vec2f d) { return d.x * d.x + d.y * d.y; }

// A layer is usable when its entry is shown and not locked; without a
// document every layer is. `missingUsable` says how a layer without an entry
// counts.
bool usable(const PcbDocument* document, int32_t layer, bool missingUsable = true) {
    if (!document) return true;
    const BoardLayer* entry = document->layers.find(layer);
    if (!entry) return missingUsable;
    return entry->isVisible && !entry->isLocked;
}

// A layer that has an entry which is shown and not locked.
bool shownEntry(const PcbDocument* document, int32_t layer) { return usable(document, layer, false); }

bool padLayerUsable(const PcbDocument* document, int32_t layer) {
    if (layer == -1) return shownEntry(document, LayerFCu) || shownEntry(document, LayerBCu);
    return shownEntry(document, layer);
}

float pixels(const CanvasView& view, float px) { return view.zoom > 0.f ? px / view.zoom : px; }

// The point in a frame turned by `rotation` about `origin`.
Vec2f intoFrame(Vec2f point, Vec2f origin, float rotation) {
    return rotatePointAround(point - origin, -rotation, Vec2f{});
}

bool graphicHit(const FootprintGraphic& g, Vec2f local, float margin) {
    const float t = (g.thickness > 0.f ? g.thickness * 0.5f : 5.f) + margin;
    switch (g.type) {
    case FootprintGraphic::Line:
        return distancePointToSegment(local, g.start, g.end) <= t;
    case FootprintGraphic::Circle: {
        const float r = std::sqrt(squared(g.end - g.center));
        const float d = std::sqrt(squared(local - g.center));
        return std::fabs(d - r) <= t || (g.filled && d <= r);
    }
    case FootprintGraphic::Arc: {
        const float r = std::sqrt(squared(g.start - g.center));
        return std::fabs(std::sqrt(squared(local - g.center)) - r) <= t;
    }
    case FootprintGraphic::Polygon: {
        if (g.points.empty()) return false;
        float minX = g.points[0].x, minY = g.points[0].y, maxX = minX, maxY = minY;
        for (const Vec2f& p : g.points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        return local.x >= minX - t && local.x <= maxX + t && local.y >= minY - t && local.y <= maxY + t;
    }
    default:
        return false;
    }
}

bool passesLayerGate(const PlacedFootprint& fp, const PcbDocument* document) {
    if (!fp.pads.empty() || fp.graphics.empty()) return shownEntry(document, fp.layer);
    for (const FootprintGraphic& g : fp.graphics)
        if (shownEntry(document, g.layer)) return true;
    return false;
}

} // namespace

int32_t pickTrackSegment(Vec2f point, const TraceStore& traces, const CanvasView& view, int32_t& segmentIndex,
                         const PcbDocument* document) {
    if (document && !document->tracksShown) return -1;
    int32_t bestId = -1;
    int32_t bestSegment = -1;
    float best = kNone;
    for (const auto& [id, track] : traces.traces) {
        if (track.points.size() < 2 || !usable(document, track.layer)) continue;
        const float tolerance = track.width * 0.5f + pixels(view, 5.f);
        for (size_t i = 0; i + 1 < track.points.size(); ++i) {
            const float d = distancePointToSegment(point, track.points[i], track.points[i + 1]);
            if (!(d <= tolerance)) continue;
            float score = d * d;
            if (document && track.layer != document->activeLayer) score += tolerance * tolerance;
            if (score < best) {
                best = score;
                bestId = id;
                bestSegment = static_cast<int32_t>(i);
            }
        }
    }
    if (bestId != -1) segmentIndex = bestSegment;
    return bestId;
}

const PcbVia* pickVia(Vec2f point, const TraceStore& traces, const CanvasView& view, const PcbDocument* document) {
    if (document && !document->viasShown) return nullptr;
    if (!usable(document, LayerVias)) return nullptr;
    const PcbVia* hit = nullptr;
    float best = kNone;
    for (const auto& [id, via] : traces.vias) {
        const float diameter = via.diameter > 0.f ? via.diameter : 24.f;
        const float radius = diameter * 0.5f + pixels(view, 15.f);
        const float d2 = squared(point - Vec2f{via.x, via.y});
        if (d2 <= radius * radius && d2 < best) {
            best = d2;
            hit = &via;
        }
    }
    return hit;
}

const PcbHole* pickMountingHole(Vec2f point, const TraceStore& traces, const CanvasView& view,
                                const PcbDocument* document) {
    if (document && !document->viasShown) return nullptr;
    if (!usable(document, LayerHoles)) return nullptr;
    const PcbHole* hit = nullptr;
    float best = kNone;
    for (const auto& [id, hole] : traces.holes) {
        const float radius = hole.diameter * 0.5f + pixels(view, 5.f);
        const float d2 = squared(point - Vec2f{hole.x, hole.y});
        if (d2 <= radius * radius && d2 < best) {
            best = d2;
            hit = &hole;
        }
    }
    return hit;
}

const FootprintPad* pickPad(Vec2f point, const FootprintStore& footprints, const CanvasView& view,
                            const PlacedFootprint*& footprint, const PcbDocument* document) {
    (void)view;  // pads are hit on their own rectangle, without a pixel margin
    if (document && !document->footprintsShown) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(footprints.mutex());
    const FootprintPad* hit = nullptr;
    const PlacedFootprint* owner = nullptr;
    float best = kNone;
    for (auto it = footprints.footprints.rbegin(); it != footprints.footprints.rend(); ++it) {
        const PlacedFootprint& fp = it->second;
        for (const FootprintPad& pad : fp.pads) {
            bool layerOk = false;
            for (int32_t layer : pad.layers)
                if (padLayerUsable(document, layer)) {
                    layerOk = true;
                    break;
                }
            if (!layerOk) continue;
            const Vec2f centre = Vec2f{fp.x, fp.y} + rotatePointAround({pad.x, pad.y}, fp.rotation, Vec2f{});
            const Vec2f local = intoFrame(point, centre, pad.rot + fp.rotation);
            if (std::fabs(local.x) > pad.w * 0.5f || std::fabs(local.y) > pad.h * 0.5f) continue;
            const float score = squared(point - centre);
            if (score < best) {
                best = score;
                hit = &pad;
                owner = &fp;
            }
        }
    }
    if (hit) footprint = owner;
    return hit;
}

const PlacedFootprint* pickFootprint(Vec2f point, const FootprintStore& footprints, const CanvasView& view,
                                     const PcbDocument* document) {
    if (document && !document->footprintsShown) return nullptr;
    const float m = pixels(view, 5.f);
    std::lock_guard<std::recursive_mutex> lock(footprints.mutex());
    const PlacedFootprint* hit = nullptr;
    float best = kNone;
    for (auto it = footprints.footprints.rbegin(); it != footprints.footprints.rend(); ++it) {
        const PlacedFootprint& fp = it->second;
        if (isBoardCutName(fp.libName)) continue;
        if (!passesLayerGate(fp, document)) continue;
        const Vec2f local = intoFrame(point, {fp.x, fp.y}, fp.rotation);
        const auto& b = fp.localBounds;
        if (local.x < b[0] - m || local.x > b[2] + m || local.y < b[1] - m || local.y > b[3] + m) continue;

        bool body = false;
        for (const FootprintPad& pad : fp.pads) {
            const Vec2f inPad = intoFrame(local, {pad.x, pad.y}, pad.rot);
            if (std::fabs(inPad.x) <= pad.w * 0.5f + m && std::fabs(inPad.y) <= pad.h * 0.5f + m) {
                body = true;
                break;
            }
        }
        if (!body) {
            for (const FootprintGraphic& g : fp.graphics) {
                if (g.layer == LayerFCrtYd || g.layer == LayerBCrtYd) continue;
                if (document) {
                    const BoardLayer* entry = document->layers.find(g.layer);
                    if (entry && (!entry->isVisible || entry->isLocked)) continue;
                }
                if (graphicHit(g, local, m)) {
                    body = true;
                    break;
                }
            }
        }
        if (!body && b[2] - b[0] <= 300.f && b[3] - b[1] <= 300.f) body = true;
        if (!body) continue;

        const Vec2f centre{(b[0] + b[2]) * 0.5f, (b[1] + b[3]) * 0.5f};
        float score = squared(local - centre);
        if (local.x < b[0] || local.x > b[2] || local.y < b[1] || local.y > b[3]) score += 10000.f;
        if (score < best) {
            best = score;
            hit = &fp;
        }
    }
    return hit;
}

PcbVia* pickVia(Vec2f point, TraceStore& traces, const CanvasView& view, const PcbDocument* document) {
    return const_cast<PcbVia*>(pickVia(point, static_cast<const TraceStore&>(traces), view, document));
}

PcbHole* pickMountingHole(Vec2f point, TraceStore& traces, const CanvasView& view, const PcbDocument* document) {
    return const_cast<PcbHole*>(pickMountingHole(point, static_cast<const TraceStore&>(traces), view, document));
}

PlacedFootprint* pickFootprint(Vec2f point, FootprintStore& footprints, const CanvasView& view,
                               const PcbDocument* document) {
    return const_cast<PlacedFootprint*>(
        pickFootprint(point, static_cast<const FootprintStore&>(footprints), view, document));
}
