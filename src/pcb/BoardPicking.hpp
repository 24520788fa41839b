#pragma once
// What lies under the pointer on a board canvas: a track segment, a via, a
// mounting hole, a pad or a footprint. Each look-up takes a world point
// (mils) and the canvas's view; pointer margins are screen pixels divided by
// the zoom. With a board document its visibility switches, layer table and
// active layer apply; without one every layer counts as shown and unlocked.
// Nothing here changes the board.
#include "core/PlaneGeometry.hpp"

#include <cstdint>

class CanvasView;
class PcbDocument;
class FootprintStore;
class TraceStore;
struct PlacedFootprint;
struct FootprintPad;
struct PcbVia;
struct PcbHole;

// The track whose segment lies within half its width + 5 px of the point,
// or -1; on a hit the segment index (point i to point i + 1) is written.
// Tracks on another layer than the document's active one pay the square of
// their tolerance, so the active layer wins an overlap.
int32_t pickTrackSegment(Vec2f point, const TraceStore& traces, const CanvasView& view, int32_t& segmentIndex,
                         const PcbDocument* document = nullptr);

// The via within half its diameter (24 when unset) + 15 px, nearest first.
const PcbVia* pickVia(Vec2f point, const TraceStore& traces, const CanvasView& view,
                      const PcbDocument* document = nullptr);
// The mounting hole within half its diameter + 5 px, nearest first.
const PcbHole* pickMountingHole(Vec2f point, const TraceStore& traces, const CanvasView& view,
                                const PcbDocument* document = nullptr);

// The pad whose rectangle holds the point (no margin), nearest centre first;
// `footprint` receives its footprint. Footprints from the last to the first.
const FootprintPad* pickPad(Vec2f point, const FootprintStore& footprints, const CanvasView& view,
                            const PlacedFootprint*& footprint, const PcbDocument* document = nullptr);

// The footprint under the point: on a pad or drawing line (5 px margin), or
// anywhere inside the box of a footprint at most 300 × 300; the board-cut
// footprint never. Nearest box centre wins; one reached only through the
// margin pays 10000.
const PlacedFootprint* pickFootprint(Vec2f point, const FootprintStore& footprints, const CanvasView& view,
                                     const PcbDocument* document = nullptr);

// The same look-ups on stores the caller may change.
PcbVia* pickVia(Vec2f point, TraceStore& traces, const CanvasView& view, const PcbDocument* document = nullptr);
PcbHole* pickMountingHole(Vec2f point, TraceStore& traces, const CanvasView& view,
                          const PcbDocument* document = nullptr);
PlacedFootprint* pickFootprint(Vec2f point, FootprintStore& footprints, const CanvasView& view,
                               const PcbDocument* document = nullptr);
