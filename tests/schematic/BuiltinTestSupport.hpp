#pragma once
// Small look-ups the built-in symbol tests share.
#include "library/KicadSymbolData.hpp"

#include <string>

namespace builtin_test {

inline constexpr float kTol = 1e-4f;

// The pins' numbers, or names, joined by commas in pin order.
inline std::string joinNumbers(const KicadData::SymbolData& s) {
    std::string out;
    for (const auto& p : s.pins) out += (out.empty() ? "" : ",") + p.number;
    return out;
}
inline std::string joinNames(const KicadData::SymbolData& s) {
    std::string out;
    for (const auto& p : s.pins) out += (out.empty() ? "" : ",") + p.name;
    return out;
}

// The first pin of that name, or null.
inline const KicadData::PinData* pinNamed(const KicadData::SymbolData& s, const std::string& name) {
    for (const auto& p : s.pins)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace builtin_test
