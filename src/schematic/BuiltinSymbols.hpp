#pragma once
// Symbols that exist without a library: the net label, the supply and ground
// markers and the simulation probe. Each sheet keeps a table of these kinds so
// that placing one by name gives it its single connection pin directly.
#include <map>
#include <string>
#include <vector>

struct BuiltinPinDef {
    std::string number;
    float x = 0.f;  // sheet units
    float y = 0.f;
    std::string name;
    float length = 5.f;
    float angle = 0.f;  // degrees
};

struct BuiltinKindDef {
    std::string name;
    std::vector<BuiltinPinDef> pins;
};

// A kind with one pin "1" at the origin, angle 0.
BuiltinKindDef singlePinKind(const std::string& kind, const std::string& pinName, float length);

// Kind name -> definition; names compare byte for byte (case matters).
using BuiltinKindMap = std::map<std::string, BuiltinKindDef>;

// The table's starting content: "NetLabel", "VCC", "GND" and "VDD", each with
// one pin "1" at the origin (pins "net", "vcc", "gnd", "vdd"), length 5,
// angle 0. Replaces whatever the map held.
void defaultBuiltinKinds(BuiltinKindMap& kinds);

// Adds the name when absent, then replaces its definition with `def`'s kind
// name and a copy of its pins.
void setBuiltinKind(BuiltinKindMap& kinds, const std::string& name, const BuiltinKindDef& def);

// The definition of exactly that name, or null.
const BuiltinKindDef* findBuiltinKind(const BuiltinKindMap& kinds, const std::string& name);

// Whole-name, case-sensitive tests; callers that want case not to matter pass
// an upper-case copy.
// "GND", "VSS", "EARTH", "EARTH_CLEAN", "EARTH_PROTECTIVE", "GROUND".
bool isGroundMarkerName(const std::string& name);
// "VCC", "VDD", "VBUS", "AVCC", "DVCC", or any name starting with '+'.
bool isSupplyMarkerName(const std::string& name);
