#include "schematic/BuiltinSymbols.hpp"
#include "schematic/SchematicSheet.hpp"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(BuiltinKinds, DefaultsAreTheFourMarkersWithShortPins) {
    BuiltinKindMap kinds;
    kinds["Stale"] = singlePinKind("Stale", "x", 1.f);
    defaultBuiltinKinds(kinds);
    const std::pair<const char*, const char*> expect[] = {
        {"GND", "gnd"}, {"NetLabel", "net"}, {"VCC", "vcc"}, {"VDD", "vdd"}};
    ASSERT_EQ(kinds.size(), std::size(expect));
    auto it = kinds.begin();
    for (const auto& [kind, pin] : expect) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(it->first, kind);
        EXPECT_EQ(it->second.name, kind);
        ASSERT_EQ(it->second.pins.size(), 1u);
        EXPECT_EQ(it->second.pins[0].number, "1");
        EXPECT_EQ(it->second.pins[0].name, pin);
        EXPECT_EQ(it->second.pins[0].length, 5.f);
        EXPECT_EQ(it->second.pins[0].angle, 0.f);
        ++it;
    }
}

TEST(BuiltinKinds, SetInsertsOrReplacesAndFindIsExact) {
    BuiltinKindMap kinds;
    defaultBuiltinKinds(kinds);

    BuiltinKindDef twoPins = singlePinKind("Flag", "a", 3.f);
    twoPins.pins.push_back(singlePinKind("Flag", "b", 4.f).pins[0]);
    setBuiltinKind(kinds, "Flag", twoPins);
    twoPins.pins.clear();  // the table keeps its own copy
    const BuiltinKindDef* flag = findBuiltinKind(kinds, "Flag");
    ASSERT_NE(flag, nullptr);
    ASSERT_EQ(flag->pins.size(), 2u);
    EXPECT_EQ(flag->pins[1].name, "b");

    setBuiltinKind(kinds, "VCC", singlePinKind("VCC", "rail", 7.f));
    EXPECT_EQ(kinds.size(), 5u) << "replacing does not add";
    const BuiltinKindDef* vcc = findBuiltinKind(kinds, "VCC");
    ASSERT_NE(vcc, nullptr);
    ASSERT_EQ(vcc->pins.size(), 1u);
    EXPECT_EQ(vcc->pins[0].name, "rail");
    EXPECT_EQ(vcc->pins[0].length, 7.f);

    for (const char* absent : {"netlabel", "vcc", "NetLabel ", "", "Probe"})
        EXPECT_EQ(findBuiltinKind(kinds, absent), nullptr) << "'" << absent << "'";
}

struct NameCase {
    const char* name;
    bool ground;
    bool supply;
};

TEST(BuiltinKinds, MarkerNameTestsCompareWholeNamesWithCase) {
    const NameCase cases[] = {
        {"GND", true, false},
        {"VSS", true, false},
        {"EARTH", true, false},
        {"EARTH_CLEAN", true, false},
        {"EARTH_PROTECTIVE", true, false},
        {"GROUND", true, false},
        {"gnd", false, false},
        {"EARTH_CL", false, false},
        {"AGND", false, false},
        {"GNDA", false, false},
        {"VCC", false, true},
        {"VDD", false, true},
        {"VBUS", false, true},
        {"AVCC", false, true},
        {"DVCC", false, true},
        {"+", false, true},
        {"+3V3", false, true},
        {"+12V", false, true},
        {"3V3", false, false},
        {"VCCIO", false, false},
        {"vcc", false, false},
        {"-5V", false, false},
        {"", false, false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(isGroundMarkerName(c.name), c.ground) << "'" << c.name << "'";
        EXPECT_EQ(isSupplyMarkerName(c.name), c.supply) << "'" << c.name << "'";
    }
}

TEST(BuiltinKinds, PowerKindIsDecidedByTypeAlone) {
    const std::pair<const char*, bool> cases[] = {{"Power", true},    {"VCC", true},  {"GND", true},
                                                  {"PWR_FLAG", false}, {"power", false}, {"VDD", false},
                                                  {"NetLabel", false}, {"Standard", false}, {"", false}};
    for (const auto& [type, power] : cases) {
        PlacedComponent c;
        c.type = type;
        c.value = "whatever";
        EXPECT_EQ(c.isPowerKind(), power) << "'" << type << "'";
    }
}

} // namespace
