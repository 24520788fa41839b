#include "schematic/BuiltinSymbols.hpp"

#include <array>
#include <string_view>

BuiltinKindDef singlePinKind(const std::string& kind, const std::string& pinName, float length) {
    BuiltinKindDef def;
    def.name = kind;
    BuiltinPinDef pin;
    pin.number = "1";
    pin.name = pinName;
    pin.length = length;
    pin.angle = 0.f;
    def.pins.push_back(std::move(pin));
    return def;
}

namespace {

template <size_t N>
bool isOneOf(const std::string& name, const std::array<std::string_view, N>& names) {
    for (std::string_view n : names)
        if (name == n) return true;
    return false;
}

} // namespace

void defaultBuiltinKinds(BuiltinKindMap& kinds) {
    kinds.clear();
    const std::pair<const char*, const char*> defs[] = {
        {"NetLabel", "net"}, {"VCC", "vcc"}, {"GND", "gnd"}, {"VDD", "vdd"}};
    for (const auto& [kind, pinName] : defs) kinds[kind] = singlePinKind(kind, pinName, 5.f);
}

void setBuiltinKind(BuiltinKindMap& kinds, const std::string& name, const BuiltinKindDef& def) {
    BuiltinKindDef& slot = kinds[name];
    slot.name = def.name;
    slot.pins = def.pins;
}

const BuiltinKindDef* findBuiltinKind(const BuiltinKindMap& kinds, const std::string& name) {
    auto it = kinds.find(name);
    return it == kinds.end() ? nullptr : &it->second;
}

bool isGroundMarkerName(const std::string& name) {
    static constexpr std::array<std::string_view, 6> kGround{
        "GND", "VSS", "EARTH", "EARTH_CLEAN", "EARTH_PROTECTIVE", "GROUND"};
    return isOneOf(name, kGround);
}

bool isSupplyMarkerName(const std::string& name) {
    static constexpr std::array<std::string_view, 5> kSupply{"VCC", "VDD", "VBUS", "AVCC", "DVCC"};
    if (!name.empty() && name.front() == '+') return true;
    return isOneOf(name, kSupply);
}
