#pragma once
// The parts of a library name ("Resistor_SMD:R_0603_1608Metric") and the
// file stem rule that look-ups use on names and paths alike.
#include <string>
#include <string_view>

namespace LibraryNames {

// The text before the first colon; empty when the name has none.
std::string libraryPart(std::string_view name);

// The text after the first colon (further colons stay); the whole name when
// it has none.
std::string namePart(std::string_view name);

// The file name's stem of a path text, the same on every platform: a leading
// drive ("C:") is skipped; the file name is what follows the last '/' or '\'
// (empty after a trailing separator) cut at its first colon; the extension
// starts at the last '.' that is not the first character ("a." loses only its
// dot; ".name", "." and ".." stay whole).
std::string fileStem(std::string_view path);

// True when the text ends in ".kicad_mod" and has at least one character
// before it.
bool isFootprintFileName(std::string_view name);

// The reference a symbol gets for a footprint file: the folder's name
// without a final ".pretty" (when something is left), a colon and the file's
// stem ("Resistor_SMD:R_0603" for .../Resistor_SMD.pretty/R_0603.kicad_mod);
// the stem alone when the file has no folder.
std::string footprintReferenceForFile(const std::string& footprintPath);

} // namespace LibraryNames
