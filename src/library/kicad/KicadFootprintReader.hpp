#pragma once
#include "library/KicadFootprintData.hpp"
#include "library/kicad/KicadTokens.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace KicadData {

// Reads every footprint of a .kicad_mod file and appends them to out. False
// when the file is not a regular file, cannot be read, or parsing failed
// (footprints finished before a failure stay in out).
bool loadFootprintFile(const std::string& path, std::vector<FootprintData>& out);

// Parses the top-level "footprint"/"module" groups of text. Throws on a
// malformed strict number (angles, model scales and rotations).
bool parseFootprints(std::string_view text, std::vector<FootprintData>& out, float referenceAngle);

// Reads one "model" group; the cursor stands just behind the keyword.
void parseModel(TokenCursor& cursor, FootprintModel& model);

} // namespace KicadData
