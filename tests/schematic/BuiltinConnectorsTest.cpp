#include "schematic/BuiltinConnectors.hpp"

#include "BuiltinTestSupport.hpp"
#include "schematic/BuiltinSymbolBuilder.hpp"
#include "schematic/PinHeaderName.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace builtin_test;

using KicadData::PinData;
using KicadData::SymbolData;

struct Row {
    const char* name;
    int requested;
    const char* prefix;
    const char* footprint;
    size_t pins;
};

const Row kRows[] = {
    {"USB Type-C Connector", 0, "J", "USB_C_Receptacle", 25},
    {"USB Type-C Connector 16P", 0, "J", "USB Type-C 16P (SMD)", 17},
    {"USB 3.0 Type-A Connector", 0, "J", "USB_A_3.0", 10},
    {"USB Type-A Connector", 0, "J", "USB Type-A (THT)", 5},
    {"USB Micro-B Connector", 0, "J", "USB Micro-B", 6},
    {"USB Mini-B Connector", 0, "J", "USB Mini-B", 6},
    {"Push Button", 0, "SW", "Tactile Switch 6x6mm", 2},
    {"Push Button 4-Pin", 0, "SW", "Tactile Switch 6x6mm", 2},
    {"Tactile Switch", 0, "SW", "Tactile Switch 6x6mm", 2},
    {"Rotary Encoder", 0, "SW", "", 3},
    {"Rotary Encoder Switch", 0, "SW", "", 5},
    {"RJ45 Ethernet", 0, "J", "RJ45 Ethernet (THT)", 13},
    {"HDMI-A Connector", 0, "J", "HDMI-A (SMD)", 19},
    {"HDMI Type-A", 0, "J", "HDMI-A (SMD)", 19},
    {"HDMI Connector", 0, "J", "HDMI-A (SMD)", 19},
    {"Micro-HDMI Connector", 0, "J", "Micro-HDMI (SMD)", 19},
    {"HDMI Type-D", 0, "J", "Micro-HDMI (SMD)", 19},
    {"SATA 22-Pin Connector", 0, "J", "SATA 22-Pin (SMD)", 22},
    {"SATA Combo 22Pin", 0, "J", "SATA 22-Pin (SMD)", 22},
    {"SATA Connector", 0, "J", "SATA 22-Pin (SMD)", 22},
    {"SATA Connector", 7, "J", "SATA_7Pin", 7},
    {"SATA 7-Pin Connector", 0, "J", "SATA_7Pin", 7},
    {"SATA 7-Pin Connector", 22, "J", "SATA_7Pin", 7},
    {"FFC 24P", 0, "J", "FFC_0.5mm_24P", 24},
    {"FPC-0.5mm-30P", 0, "J", "FFC_0.5mm_30P", 30},
    {"FFC 24", 0, "J", "FFC_0.5mm_15P", 15},
    {"FFC 24P", 10, "J", "FFC_0.5mm_10P", 10},
    {"M.2 Connector", 0, "J", "M.2_Socket", 67},
    {"M.2 Key E", 75, "J", "M.2_Socket", 75},
    {"NGFF Socket", 0, "J", "M.2_Socket", 67},
    {"Mini-PCIe Connector", 0, "J", "Mini_PCIe_52P", 52},
    {"Mini-PCIe Connector", 10, "J", "Mini_PCIe_52P", 52},
    {"Conn_01x04", 0, "J", "PinHeader 1x4 (THT)", 4},
    {"Conn_02x05", 0, "J", "PinHeader 2x5 (THT)", 10},
    {"SWD Header", 10, "J", "PinHeader 2x5 (THT)", 10},
    {"Ethernet Jack", 0, "J", "PinHeader 1x8 (THT)", 8},
    {"Relay SPDT", 0, "K", "Relay Songle SRD", 5},
    {"Relay", 0, "K", "Relay Songle SRD", 5},
    {"Slide Switch SPDT", 0, "SW", "Slide Switch SPDT", 3},
    {"DIP Switch 2P", 0, "SW", "DIP Switch 2P", 4},
    {"DIP Switch 4P", 0, "SW", "DIP Switch 4P", 8},
    {"IC Socket DIP-28", 0, "U", "IC Socket DIP-28", 28},
    {"IC Socket", 0, "U", "IC Socket", 8},
    {"microSD Socket", 0, "J", "MicroSD Push-Push", 10},
    {"microSD Socket", 6, "J", "PinHeader 1x6 (THT)", 6},
    {"SIM Card Socket", 0, "J", "SIM Card Socket", 8},
    {"Battery Holder", 0, "BT", "CR2032 Holder", 2},
    {"Buzzer", 0, "BZ", "Buzzer 12mm", 2},
    {"Piezo Buzzer", 0, "BZ", "Piezo Buzzer", 2},
    {"DC Barrel Jack", 0, "J", "DC Barrel Jack 5.5mm", 3},
    {"JST-XH 2P", 0, "J", "", 2},
    {"JST-XH 4P", 3, "J", "PinHeader 1x3 (THT)", 3},
    {"Terminal Block KF301-3P", 0, "J", "", 3},
    {"Molex Micro-Fit", 0, "J", "", 2},
    {"KF301", 0, "J", "", 40},
    {"JST-PH", 5, "J", "PinHeader 1x5 (THT)", 5},
    {"Molex Micro-Fit", 3, "J", "", 3},
};

} // namespace

TEST(BuiltinConnectors, EveryNameGivesItsPrefixFootprintAndPinCount) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string(r.name) + " / " + std::to_string(r.requested));
        SymbolData s;
        ASSERT_TRUE(buildConnectorSymbol(r.name, s, r.requested));
        EXPECT_EQ(s.referencePrefix, r.prefix);
        EXPECT_EQ(s.footprint, r.footprint);
        EXPECT_EQ(s.pins.size(), r.pins);
    }
}

TEST(BuiltinConnectors, UnknownNamesLeaveTheSymbolUntouched) {
    for (const char* name : {"Resistor", "ffc 24p", "relay", "Widget", ""}) {
        SCOPED_TRACE(name);
        SymbolData s;
        s.name = "kept";
        EXPECT_FALSE(buildConnectorSymbol(name, s, 0));
        EXPECT_EQ(s.name, "kept");
        EXPECT_TRUE(s.pins.empty());
        EXPECT_TRUE(s.rectangles.empty());
        EXPECT_TRUE(s.referencePrefix.empty());
    }
}

TEST(BuiltinConnectors, UsbSmallBKeysDifferOnlyInFootprintAndText) {
    SymbolData micro, mini;
    ASSERT_TRUE(buildConnectorSymbol("USB Micro-B Connector", micro, 0));
    ASSERT_TRUE(buildConnectorSymbol("USB Mini-B Connector", mini, 0));
    ASSERT_EQ(micro.texts.size(), 1u);
    ASSERT_EQ(mini.texts.size(), 1u);
    EXPECT_EQ(micro.texts[0].text, "uUSB");
    EXPECT_EQ(mini.texts[0].text, "USB MINI");
    EXPECT_EQ(joinNames(micro), joinNames(mini));
    EXPECT_EQ(pinNamed(micro, "ID")->electricalType, "passive");
    EXPECT_EQ(pinNamed(micro, "VBUS")->electricalType, "power_in");
    EXPECT_EQ(pinNamed(micro, "D+")->electricalType, "bidirectional");

    SymbolData c;
    ASSERT_TRUE(buildConnectorSymbol("USB Type-C Connector", c, 0));
    EXPECT_EQ(c.pins[11].number, "A12");
    EXPECT_NEAR(c.pins[11].y, -15.24f + 11 * 2.54f, 1e-3f);
    EXPECT_EQ(c.pins.back().number, "SH");
    EXPECT_EQ(c.pins.back().electricalType, "passive");
    EXPECT_EQ(c.texts[0].text, "USB-C");
    EXPECT_FALSE(c.circles.empty());  // the USB emblem
}

TEST(BuiltinConnectors, ButtonAndEncoderPins) {
    SymbolData button, fourPin;
    ASSERT_TRUE(buildConnectorSymbol("Push Button", button, 0));
    ASSERT_TRUE(buildConnectorSymbol("Push Button 4-Pin", fourPin, 0));
    EXPECT_EQ(joinNumbers(button), "1,2");
    EXPECT_EQ(joinNumbers(fourPin), "1,2");
    EXPECT_NEAR(button.pins[0].length, 2.54f, kTol);
    ASSERT_EQ(button.circles.size(), 2u);
    EXPECT_TRUE(button.circles[0].filled);

    SymbolData encoder, withSwitch;
    ASSERT_TRUE(buildConnectorSymbol("Rotary Encoder", encoder, 0));
    ASSERT_TRUE(buildConnectorSymbol("Rotary Encoder Switch", withSwitch, 0));
    EXPECT_EQ(joinNames(encoder), "A,C,B");
    EXPECT_EQ(joinNames(withSwitch), "A,C,B,S1,S2");
    EXPECT_NEAR(encoder.pins[0].y, -2.54f, kTol);  // "A" sits above "C"
    EXPECT_NEAR(withSwitch.pins[3].y, -2.54f, kTol);
    EXPECT_TRUE(encoder.polylines.empty());
    EXPECT_EQ(withSwitch.polylines.size(), 2u);
    EXPECT_FALSE(encoder.circles[0].filled);
}

TEST(BuiltinConnectors, SataForms) {
    SymbolData full;
    ASSERT_TRUE(buildConnectorSymbol("SATA Combo 22Pin", full, 0));
    for (size_t i = 7; i < full.pins.size(); ++i)
        EXPECT_EQ(full.pins[i].electricalType, i == 17 ? "bidirectional" : "power_in") << i;
    EXPECT_EQ(full.pins[17].name, "DAS/DSS");
    EXPECT_EQ(full.texts[0].text, "SATA 22P");
    EXPECT_EQ(full.texts[0].angle, 90.f);
    EXPECT_NEAR(full.pins[0].y, -27.94f, 1e-3f);

    SymbolData seven;
    ASSERT_TRUE(buildConnectorSymbol("SATA Connector", seven, 7));
    EXPECT_EQ(seven.texts[0].text, "SATA 7P");
    EXPECT_NEAR(seven.pins[0].y, -8.89f, 1e-3f);
    EXPECT_NEAR(seven.rectangles[0].y1, 10.16f, 1e-3f);
}

TEST(BuiltinConnectors, CardEdgeLayout) {
    SymbolData m2;
    ASSERT_TRUE(buildConnectorSymbol("M.2 Key E", m2, 0));
    EXPECT_EQ(m2.pins.size(), 67u);
    EXPECT_EQ(m2.texts[0].text, "M.2 67P");
    // Pins 1 and 2 share the top row; odd left, even right.
    EXPECT_NEAR(m2.pins[0].y, m2.pins[1].y, kTol);
    EXPECT_NEAR(m2.pins[0].x, -12.7f, kTol);
    EXPECT_NEAR(m2.pins[1].x, 12.7f, kTol);
    EXPECT_EQ(m2.pins[1].orientation, 180.f);
    EXPECT_EQ(m2.pins[66].name, "Pin_67");

    SymbolData pcie;
    ASSERT_TRUE(buildConnectorSymbol("Mini-PCIe Connector", pcie, 0));
    EXPECT_NEAR(pcie.pins[0].y, -31.75f, 1e-3f);
    EXPECT_NEAR(pcie.rectangles[0].y1, 34.29f, 1e-3f);
    EXPECT_EQ(pcie.texts[0].text, "mPCIe 52P");

    SymbolData ffc;
    ASSERT_TRUE(buildConnectorSymbol("FFC 24P", ffc, 0));
    EXPECT_EQ(ffc.texts[0].text, "FFC 24P");
}

TEST(BuiltinConnectors, PinHeaderGeometry) {
    SymbolData one;
    ASSERT_TRUE(buildConnectorSymbol("Conn_01x04", one, 0));
    EXPECT_EQ(joinNames(one), "Pin_1,Pin_2,Pin_3,Pin_4");
    for (const auto& p : one.pins) {
        EXPECT_NEAR(p.x, -7.62f, kTol);
        EXPECT_NEAR(p.length, 5.08f, kTol);
        EXPECT_EQ(p.orientation, 0.f);
    }
    EXPECT_NEAR(one.pins[0].y, -3.81f, kTol);
    EXPECT_NEAR(one.rectangles[0].x1, -2.54f, kTol);
    EXPECT_NEAR(one.rectangles[0].y1, 5.08f, kTol);

    SymbolData two;
    ASSERT_TRUE(buildConnectorSymbol("Conn_02x03", two, 0));
    EXPECT_EQ(joinNumbers(two), "1,2,3,4,5,6");
    EXPECT_NEAR(two.pins[0].x, -7.62f, kTol);
    EXPECT_NEAR(two.pins[1].x, 7.62f, kTol);
    EXPECT_NEAR(two.pins[0].y, two.pins[1].y, kTol);
    EXPECT_NEAR(two.pins[0].length, 3.81f, kTol);
}

TEST(BuiltinConnectors, SwitchesAndSockets) {
    SymbolData dip;
    ASSERT_TRUE(buildConnectorSymbol("DIP Switch 4P", dip, 0));
    EXPECT_EQ(joinNames(dip), "SW1A,SW1B,SW2A,SW2B,SW3A,SW3B,SW4A,SW4B");
    EXPECT_EQ(joinNumbers(dip), "1,8,2,7,3,6,4,5");
    EXPECT_EQ(dip.polylines.size(), 4u);

    SymbolData socket;
    ASSERT_TRUE(buildConnectorSymbol("IC Socket DIP-28", socket, 0));
    EXPECT_NEAR(socket.pins[0].y, -16.51f, 1e-3f);   // pin 1 top left
    EXPECT_NEAR(socket.pins[14].y, 16.51f, 1e-3f);   // pin 15 bottom right
    EXPECT_NEAR(socket.pins[27].y, -16.51f, 1e-3f);  // pin 28 top right
    EXPECT_NEAR(socket.pins[14].x, 10.16f, kTol);

    SymbolData relay;
    ASSERT_TRUE(buildConnectorSymbol("Relay", relay, 0));
    EXPECT_EQ(joinNumbers(relay), "2,5,1,3,4");
    EXPECT_EQ(relay.polylines.size(), 4u);
    EXPECT_TRUE(relay.circles[0].filled);

    SymbolData sim;
    ASSERT_TRUE(buildConnectorSymbol("SIM Card Socket", sim, 0));
    EXPECT_EQ(pinNamed(sim, "VPP")->electricalType, "power_in");
    EXPECT_EQ(pinNamed(sim, "I/O")->electricalType, "bidirectional");
    EXPECT_EQ(pinNamed(sim, "CSW")->number, "CSW");
}

TEST(BuiltinConnectors, HugeCountsAreBounded) {
    SymbolData header;
    ASSERT_TRUE(buildConnectorSymbol("Pin Header", header, 1 << 30));
    EXPECT_EQ(header.pins.size(), static_cast<size_t>(kMaxBuiltinPins));
    SymbolData socket;
    ASSERT_TRUE(buildConnectorSymbol("IC Socket 99999999999999", socket, 0));
    EXPECT_EQ(socket.pins.size(), static_cast<size_t>(kMaxBuiltinPins));
    SymbolData ffc;
    ASSERT_TRUE(buildConnectorSymbol("FFC", ffc, 1 << 30));
    EXPECT_EQ(ffc.pins.size(), static_cast<size_t>(kMaxBuiltinPins));
    SymbolData generic;
    buildGenericSymbol("Widget", generic, 1 << 30);
    EXPECT_EQ(generic.pins.size(), static_cast<size_t>(kMaxBuiltinPins));
}

TEST(BuiltinConnectors, GenericBox) {
    SymbolData eight;
    buildGenericSymbol("Widget", eight, 0);
    EXPECT_EQ(eight.referencePrefix, "U");
    EXPECT_EQ(eight.footprint, "SOIC-8_3.9x4.9mm_P1.27mm");
    EXPECT_EQ(joinNames(eight), "P1,P2,P3,P4,P5,P6,P7,P8");
    EXPECT_NEAR(eight.pins[0].y, -3.81f, kTol);
    EXPECT_NEAR(eight.pins[4].x, 10.16f, kTol);
    EXPECT_NEAR(eight.pins[4].y, 3.81f, kTol);
    EXPECT_NEAR(eight.pins[7].y, -3.81f, kTol);
    EXPECT_EQ(eight.pins[0].electricalType, "unspecified");
    EXPECT_NEAR(eight.rectangles[0].y1, 6.35f, kTol);
    EXPECT_NEAR(eight.rectangles[0].x1, -5.08f, kTol);

    SymbolData five;
    buildGenericSymbol("Widget", five, 5);
    ASSERT_EQ(five.pins.size(), 5u);
    EXPECT_NEAR(five.pins[2].x, -10.16f, kTol);
    EXPECT_EQ(five.pins[3].name, "P4");
    EXPECT_NEAR(five.pins[3].x, 10.16f, kTol);
    EXPECT_NEAR(five.pins[3].y, 1.27f, kTol);
    EXPECT_NEAR(five.pins[4].y, -1.27f, kTol);
    EXPECT_NEAR(five.rectangles[0].y1, 5.08f, kTol);

    SymbolData one;
    buildGenericSymbol("Widget", one, 1);
    ASSERT_EQ(one.pins.size(), 1u);
    EXPECT_NEAR(one.rectangles[0].y1, 5.08f, kTol);
}

TEST(PinHeaderName, ReadsGridsAndHeaderWords) {
    struct Case {
        const char* name;
        int requested;
        bool valid;
        int rows;
        int perRow;
    };
    const Case cases[] = {
        {"Conn_01x04", 0, true, 1, 4},
        {"PinHeader_2X20", 0, true, 2, 20},
        {"Header 2.54x10", 0, false, 0, 0},    // joined to '.'
        {"Board 10x10mm", 0, false, 0, 0},     // a length, not a grid
        {"Conn 9x4", 0, false, 0, 0},          // too many rows
        {"Conn 1x129", 0, false, 0, 0},        // too many per row
        {"Box 3x4mm 2x6", 0, true, 2, 6},      // the first group that qualifies
        {"JTAG header", 10, true, 2, 5},
        {"JTAG header", 9, true, 1, 9},
        {"UART", 4, true, 1, 4},
        {"UART", 0, false, 0, 0},
        {"Widget", 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PinHeaderName header = parsePinHeaderName(c.name, c.requested);
        EXPECT_EQ(header.valid, c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(header.rows, c.rows);
        EXPECT_EQ(header.pinsPerRow, c.perRow);
    }
    EXPECT_TRUE(parsePinHeaderName("Female Socket SMD 1.27mm", 4).female);
    EXPECT_TRUE(parsePinHeaderName("Female Socket SMD 1.27mm", 4).smd);
    EXPECT_NEAR(parsePinHeaderName("Female Socket SMD 1.27mm", 4).pitchMm, 1.27, 1e-9);
    EXPECT_NEAR(parsePinHeaderName("Header", 4).pitchMm, 2.54, 1e-9);
}
