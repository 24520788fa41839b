#pragma once
// A measured account of what changed in the staged design between two
// readDesign snapshots: parts and nets added, changed and removed.
#include <nlohmann/json_fwd.hpp>

#include <set>
#include <string>

namespace DvMcp {

std::string designChangeDigest(const nlohmann::json& before, const nlohmann::json& after);

// The member as text: a string itself, any other value as compact JSON;
// empty when the value is no object or lacks the member.
std::string memberText(const nlohmann::json& value, const std::string& member);

// The string elements of a net's "pins", duplicates merged.
std::set<std::string> netPinSet(const nlohmann::json& net);

} // namespace DvMcp
