#include "schematic/BuiltinSymbols.hpp"

void fillBuiltinSymbols(std::map<std::string, BuiltinSymbol>& table) {
    const std::pair<const char*, const char*> defs[] = {
        {"NetLabel", "net"}, {"VCC", "vcc"}, {"GND", "gnd"}, {"VDD", "vdd"}};
    for (const auto& [symbol, pinName] : defs) {
        BuiltinSymbol s;
        s.name = symbol;
        BuiltinPin p;
        p.number = "1";
        p.name = pinName;
        p.length = 5.f;
        p.angle = 0.f;
        s.pins.push_back(p);
        table[symbol] = s;
    }
}
