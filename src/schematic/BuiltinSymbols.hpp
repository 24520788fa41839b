#pragma once
// Symbols that exist without a library: net label, power rails and probe.
#include <map>
#include <string>
#include <vector>

struct BuiltinPin {
    std::string number;
    float x = 0.f;
    float y = 0.f;
    std::string name;
    float length = 5.f;
    float angle = 0.f;
};

struct BuiltinSymbol {
    std::string name;
    std::vector<BuiltinPin> pins;
};

// Fills an empty table with "NetLabel", "VCC", "GND" and "VDD", each with one
// pin "1" at the origin, length 5, angle 0.
void fillBuiltinSymbols(std::map<std::string, BuiltinSymbol>& table);
