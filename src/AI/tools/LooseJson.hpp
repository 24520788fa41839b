#pragma once
// Readers of loosely typed JSON tool arguments that never raise, and the text
// of a calculated quantity with the basis it was computed on.
#include "analysis/CalculatedQuantity.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace AIAgent {

// The member's value when args is an object holding a JSON boolean there, else fallback.
bool jsonBoolMember(const nlohmann::json& args, const std::string& member, bool fallback);
// The member's value when args is an object holding a JSON number there, else fallback.
double jsonNumberMember(const nlohmann::json& args, const std::string& member, double fallback);
// The member's text when a JSON string, else its compact JSON; empty when absent or args is not an object.
std::string jsonTextMember(const nlohmann::json& args, const std::string& member);

// label + ": " + value (3 decimals) + " " + unit + "\nBASIS: " + basis, and,
// when out of range, "\nOUT OF RANGE: " + range + " — an extrapolation, say so if you use it".
std::string quantityWithBasisText(const std::string& label, const CalculatedQuantity& q, const std::string& unit);

// The same readers under the names some callers use.
inline std::string toolArgText(const nlohmann::json& args, const std::string& key) { return jsonTextMember(args, key); }
inline double toolArgNumber(const nlohmann::json& args, const std::string& key, double fallback) {
    return jsonNumberMember(args, key, fallback);
}
inline bool toolArgBool(const nlohmann::json& args, const std::string& key, bool fallback) {
    return jsonBoolMember(args, key, fallback);
}

} // namespace AIAgent
