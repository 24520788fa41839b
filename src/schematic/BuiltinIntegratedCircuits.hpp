#pragma once
// Built-in symbols of integrated circuits: amplifiers, a timer, two
// microcontrollers, interface chips, sensors, motor drivers, audio chips and
// radio and GPS modules.
#include "library/KicadSymbolData.hpp"

#include <string>

// Fills `symbol` and returns true when `partName` is one of the integrated
// circuit names (whole name, case-sensitive); otherwise returns false and
// leaves `symbol` untouched.
bool buildIcSymbol(const std::string& partName, KicadData::SymbolData& symbol);
