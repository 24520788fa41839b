#pragma once
// Reading one "pad" group of a KiCad footprint into a library pad record:
// number, kind, shape, placement, size, drill, margins, zone connection,
// layers, custom-pad polygons and per-copper-layer padstack overrides.
// Lengths in mils; coordinates as written, relative to the footprint origin.
#include "library/KicadFootprintData.hpp"
#include "library/kicad/KicadTokens.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace KicadData {

// "circle" 0, "rect" 1, "oval" 2, "trapezoid" 3, "roundrect" 4 (exact
// match); anything else, "custom" among them, 5.
int padShapeFromName(std::string_view token);

// Reads a pad with the cursor just behind the "pad" keyword, up to and
// including the pad's ")" (or to the end of the tokens). `footprintRotation`
// is the footprint's own angle, taken off the pad's angle. The "at" angle and
// "roundrect_rratio" are read strictly: a non-number there throws (see
// parseStrictFloat) and ends the whole footprint.
void parsePad(TokenCursor& cursor, PadData& pad, float footprintRotation);

// Stores one padstack entry for one copper layer: the size (width, height in
// mils) and the shape code each replace an earlier value for that layer when
// given; an entry with neither changes nothing.
void setPadstackLayer(int layerId, PadData& pad, std::optional<std::pair<float, float>> size,
                      std::optional<int> shape);

} // namespace KicadData
