#pragma once
// KiCad text of one library item: a footprint as a whole .kicad_mod file and a
// symbol as one block of a .kicad_sym library. Footprint lengths are held in
// mils and written in millimetres; symbol lengths are written as held with
// every y negated (the library frame has y down, KiCad's symbols y up).
// Every value goes out in the C form with four decimals ("-0.0000" for a
// negative zero). Texts are written between double quotes with backslash,
// double quote, line feed and carriage return escaped the way KiCad escapes
// them, so any text reads back as held.
//
// The functions are pure: they read the item and return text.
#include "library/KicadFootprintData.hpp"
#include "library/KicadSymbolData.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KicadData {

// The whole text of a .kicad_mod file holding the footprint.
std::string formatFootprint(const FootprintData& footprint);

// The symbol's block of a symbol library, from "  (symbol" to its closing
// "  )" and line feed, without the library's header and closing line.
std::string formatSymbol(const SymbolData& symbol);

// A whole .kicad_sym library holding the symbols in order: the header line,
// each symbol's block and the closing ")".
std::string formatSymbolLibrary(const std::vector<SymbolData>& symbols);

// The two lines of a symbol graphic's stroke and fill: the width (0 when
// negative or not a number), the fill word (1 outline, 2 background,
// 3 color with the fill colour; otherwise background when filled, else none)
// and the colours (0: none written).
std::string formatStrokeFill(float strokeWidth, int32_t fillType, bool filled, uint32_t strokeColour,
                             uint32_t fillColour);

// " (color R G B A)" for a packed colour (red in the low byte, alpha written
// as a fraction of 255 with at most three significant digits); empty for 0.
std::string formatColor(uint32_t colour);

// The text between double quotes with \ " line feed and carriage return
// escaped as \\ \" \n \r (the inverse of unescapeBackslashes).
std::string quoteKicadText(std::string_view text);

} // namespace KicadData
