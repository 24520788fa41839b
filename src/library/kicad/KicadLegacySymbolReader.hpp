#pragma once
// The reader of legacy KiCad symbol libraries (.lib, "EESchema-LIBRARY", the
// line-based format up to KiCad 5). It fills the same SymbolData records as
// the .kicad_sym reader, in the same frame: legacy mils times 0.0254 give
// millimetres and every Y is negated. It keeps less: no properties map, no
// pin types, shapes or hide flags, no units of drawing items, no texts.
#include "library/KicadSymbolData.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace KicadData {

// Reads the file at the UTF-8 path and appends one record per symbol and one
// more per alias, in file order (alias copies only within
// symbolCopyBudget of the text's size, far above any real library). False (nothing appended, no message) when
// the file cannot be opened. A drawing line whose number does not read
// throws std::invalid_argument ("invalid stof argument", "invalid stoi
// argument") or std::out_of_range ("stof argument out of range", "stoi
// argument out of range"), as does a field number too large for an int;
// the symbols finished before stay in the list.
bool loadLegacySymbolLibrary(const std::string& path, std::vector<SymbolData>& symbols);

// The same reading on text already in memory; throws as above.
void readLegacySymbolLibraryText(std::string_view text, std::vector<SymbolData>& symbols);

// The words of a line split at the separator, double-quoted parts kept
// together (quotes included); runs of separators give no empty words.
std::vector<std::string> splitLegacyLine(std::string_view line, char separator);

// The word without its enclosing double quotes (only when it has both).
std::string unquote(std::string_view word);

} // namespace KicadData
