#include "schematic/BuiltinSymbolLookup.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    int pinCount;
    const char* prefix;
    const char* footprint;
    size_t pins;
};

} // namespace

TEST(BuiltinSymbolLookup, PreparesTheRecordAndKeepsTheName) {
    for (const char* name : {"Resistor", "Op-Amp", "Widget"}) {
        SCOPED_TRACE(name);
        const KicadData::SymbolData s = makeBuiltinSymbol(name, 0);
        EXPECT_EQ(s.name, name);
        EXPECT_FALSE(s.isPower);
        EXPECT_TRUE(s.inBom);
        EXPECT_TRUE(s.onBoard);
        EXPECT_FALSE(s.pins.empty());
    }
}

// Each row names the family expected to answer; the names in the second half
// are ones a later family would also take, so the first in the chain must win.
TEST(BuiltinSymbolLookup, FirstFamilyInTheChainWins) {
    const Case cases[] = {
        {"Resistor", 0, "R", nullptr, 2},
        {"USB Type-C Connector", 0, "J", "USB_C_Receptacle", 25},
        {"Op-Amp", 0, "U", "SOT-23-5", 5},
        {"7-Segment 4 Digit CA", 0, "DS", "", 12},
        {"LDO Regulator", 0, nullptr, "SOT-223-3_TabPin2", 3},
        // A transistor name holding "FPC" is a transistor, not a flat-flex.
        {"MOSFET NMOS FPC", 0, "Q", "SOT-23", 3},
        // "jumper" is a header word, but the power-part family comes first.
        {"Solder Jumper 2P", 4, "JP", "Solder Jumper 2P", 2},
        // A header description is a connector before the generic box.
        {"Conn_01x06", 0, "J", "PinHeader 1x6 (THT)", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KicadData::SymbolData s = makeBuiltinSymbol(c.name, c.pinCount);
        if (c.prefix) {
            EXPECT_EQ(s.referencePrefix, c.prefix);
        }
        if (c.footprint) {
            EXPECT_EQ(s.footprint, c.footprint);
        }
        EXPECT_EQ(s.pins.size(), c.pins);
        EXPECT_EQ(s.name, c.name);
    }
}

TEST(BuiltinSymbolLookup, UnknownNamesGetTheGenericBox) {
    const Case cases[] = {
        {"Mystery Part", 0, "U", "SOIC-8_3.9x4.9mm_P1.27mm", 8},
        {"Mystery Part", 14, "U", "SOIC-8_3.9x4.9mm_P1.27mm", 14},
        {"Mystery Part", -3, "U", "SOIC-8_3.9x4.9mm_P1.27mm", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pinCount);
        const KicadData::SymbolData s = makeBuiltinSymbol(c.name, c.pinCount);
        EXPECT_EQ(s.name, "Mystery Part");
        EXPECT_EQ(s.referencePrefix, c.prefix);
        EXPECT_EQ(s.footprint, c.footprint);
        ASSERT_EQ(s.pins.size(), c.pins);
        EXPECT_EQ(s.pins.front().name, "P1");
        EXPECT_EQ(s.pins.back().name, "P" + std::to_string(c.pins));
        for (const auto& p : s.pins) EXPECT_EQ(p.electricalType, "unspecified");
    }
}
