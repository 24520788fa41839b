#pragma once
// The one way to get a built-in symbol by part name: tries each family of
// built-in symbols in a fixed order and falls back to a generic box, so every
// name yields a symbol. Pure and stateless; any thread may call it.
#include "library/KicadSymbolData.hpp"

#include <string>

// A symbol named `partName`, not a power symbol, in the BOM and on the board,
// filled by the first family that knows the name: passives, discrete
// semiconductors, integrated circuits, displays, power and board parts,
// connectors; otherwise a generic "U" box. `pinCount` is the number of pins
// the caller wants, 0 (or less) when it does not know.
KicadData::SymbolData makeBuiltinSymbol(const std::string& partName, int pinCount);
