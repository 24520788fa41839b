#pragma once
// Built-in symbols of discrete semiconductors, displays, and power and board
// parts (regulators, test points, jumpers, charger and converter chips).
#include "library/KicadSymbolData.hpp"

#include <string>

// Each fills `symbol` and returns true when it knows `partName`; otherwise it
// returns false and leaves `symbol` untouched.
bool buildDiscreteSymbol(const std::string& partName, KicadData::SymbolData& symbol);
bool buildDisplaySymbol(const std::string& partName, KicadData::SymbolData& symbol);
bool buildSevenSegmentSymbol(const std::string& partName, KicadData::SymbolData& symbol);
bool buildPowerPartSymbol(const std::string& partName, KicadData::SymbolData& symbol);

struct SevenSegmentName {
    bool recognised = false;
    int digits = 1;         // 1..8
    bool commonAnode = false;
    int pinTotal = 0;       // 0 when the name asks for none; at most kMaxBuiltinPins
};

// Reads a seven-segment display name, ignoring case: "7-Segment 4 Digit CA".
SevenSegmentName parseSevenSegmentName(const std::string& partName);
