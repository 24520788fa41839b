#pragma once
// Field-by-field comparison of library items for the KiCad round-trip and
// cross-check tests, and what the footprint writer's format keeps of a
// footprint (the record a read-back must give).
#include "library/KicadFootprintData.hpp"
#include "library/KicadSymbolData.hpp"

#include <string>
#include <vector>

namespace kicadtest {

// The tests over KiCad's whole installed libraries (suite KicadCorpus) are
// slow; they run as the CTest test library.kicad_corpus (label kicad), which
// sets DV_KICAD_CORPUS=1. Elsewhere they skip, saying so.
bool corpusTestsRequested();
inline constexpr const char* kCorpusSkipReason =
    "runs as the CTest test library.kicad_corpus (label kicad), which sets DV_KICAD_CORPUS=1";

// KiCad's installed libraries.
inline constexpr const char* kFootprintRoot = "/usr/share/kicad/footprints";
inline constexpr const char* kSymbolRoot = "/usr/share/kicad/symbols";

// One footprint file of the installed library as our reader reads it.
struct InstalledFootprint {
    std::string library; // the .pretty folder's name without the extension
    std::string file;    // the whole path
    bool read = false;   // the file gave exactly one footprint
    KicadData::FootprintData footprint;
};

// Every footprint file of the installed library, folders and files in name
// order, read once per test program (the corpus tests share them); empty
// when the library is not installed.
const std::vector<InstalledFootprint>& installedFootprints();

// Every field of both footprints; one line per difference ("pads[3].x:
// 12.5 vs 12.6"), empty when they agree. Lengths (mils) may differ by
// `lengthTolerance`, angles, ratios and scales by `angleTolerance`.
std::vector<std::string> footprintDifferences(const KicadData::FootprintData& expected,
                                              const KicadData::FootprintData& actual, float lengthTolerance,
                                              float angleTolerance);

// Every field of both symbols, as above (lengths in millimetres).
std::vector<std::string> symbolDifferences(const KicadData::SymbolData& expected, const KicadData::SymbolData& actual,
                                           float lengthTolerance, float angleTolerance);

// The footprint as the reader gives it back from the writer's text: what
// the format leaves out or settles is applied (tags come back split at
// blanks, the attribute text is not read back but its words are, the value
// text always on
// F.Fab and shown, a circle's end point right of its centre, an arc's end
// point from its sweep, the pad drill fields of a pad without a drill, the
// corner ratio of pads that are not rounded rectangles, custom pad polygon
// primitives coming back as pad polygons, ...).
KicadData::FootprintData expectedAfterWriting(const KicadData::FootprintData& footprint);

// The symbol as the symbol reader gives it back from the writer's block:
// "Value" is the symbol's name, the reference prefix "U" when empty, the
// footprint property written from the footprint link, items of a symbol
// with fewer than two units all in unit 1, pins without alternates, and no
// body-style count or BOM/board flags (the reader does not read them).
KicadData::SymbolData expectedSymbolAfterWriting(const KicadData::SymbolData& symbol);

} // namespace kicadtest
