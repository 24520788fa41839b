#pragma once
// Built-in symbols of passive parts: resistor, potentiometer, capacitors,
// inductor, crystals, oscillator and transformer.
#include "library/KicadSymbolData.hpp"

#include <string>

// Fills `symbol` and returns true when `partName` is one of the passive part
// names (whole name, case-sensitive); otherwise returns false and leaves
// `symbol` untouched.
bool buildPassiveSymbol(const std::string& partName, KicadData::SymbolData& symbol);
