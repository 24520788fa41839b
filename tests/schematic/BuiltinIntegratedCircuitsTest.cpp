#include "schematic/BuiltinIntegratedCircuits.hpp"

#include "BuiltinTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace builtin_test;

using KicadData::PinData;
using KicadData::SymbolData;

struct Row {
    const char* name;
    const char* prefix;
    const char* footprint;
    size_t pins;
};

const Row kRows[] = {
    {"Op-Amp", "U", "SOT-23-5", 5},
    {"Comparator", "U", "SOT-23-5", 5},
    {"Quad Op-Amp (U1A)", "U", "SOIC-14_3.9x8.7mm_P1.27mm", 5},
    {"555 Timer", "U", "DIP-8_W7.62mm", 8},
    {"MCU ATmega328", "U", "TQFP-32_7x7mm_P0.8mm", 32},
    {"MCU STM32F103", "U", "LQFP-48_7x7mm_P0.5mm", 48},
    {"ADC 8-bit", "U", "DIP-20_W7.62mm", 20},
    {"UART Transceiver", "U", "SOIC-16_3.9x9.9mm_P1.27mm", 16},
    {"SPI Flash EEPROM", "U", "SOIC-8_3.9x4.9mm_P1.27mm", 8},
    {"I2C Bus Buffer", "U", "SOIC-8_3.9x4.9mm_P1.27mm", 8},
    {"USB Controller", "U", "SOIC-16_3.9x9.9mm_P1.27mm", 16},
    {"CAN Transceiver", "U", "SOIC-8_3.9x4.9mm_P1.27mm", 8},
    {"Sensor MPU6050", "U", "InvenSense_QFN-24_4x4mm_P0.5mm", 24},
    {"Sensor BME280", "U", "Bosch_LGA-8_2.5x2.5mm_P0.65mm_ClockwisePinNumbering", 8},
    {"Sensor SHT3x", "U", "Sensirion_DFN-8-1EP_2.5x2.5mm_P0.5mm_EP1.1x1.7mm", 9},
    {"Sensor VL53L0X", "U", "ST_VL53L1x", 12},
    {"Addressable LED WS2812B", "D", "LED_WS2812B_PLCC4_5.0x5.0mm_P3.2mm", 4},
    {"Sensor BH1750", "U", "WSOF6_P0.5mm", 6},
    {"Sensor DS18B20", "U", "TO-92", 3},
    {"Motor Driver A4988", "A", "Pololu_Breakout-16_15.2x20.3mm", 16},
    {"Motor Driver TB6612FNG", "U", "SSOP-24_5.3x8.2mm_P0.65mm", 24},
    {"Motor Driver TMC2209", "U", "VQFN-28-1EP_5x5mm_P0.5mm_EP3.7x3.7mm_ThermalVias", 29},
    {"Motor Driver L298N", "U", "TO-220-15_P2.54x5.08mm_StaggerOdd_Lead4.58mm_Vertical", 15},
    {"Audio Amp PAM8403", "U", "SOIC-16_3.9x9.9mm_P1.27mm", 16},
    {"Audio Amp MAX98357A", "U", "TQFN-16-1EP_3x3mm_P0.5mm_EP1.23x1.23mm", 17},
    {"Audio DAC PCM5102A", "U", "TSSOP-20_4.4x6.5mm_P0.65mm", 20},
    {"Module ESP32-S3-WROOM-1", "U", "ESP32-S3-WROOM-1", 41},
    {"Module ESP32-C3-WROOM-02", "U", "ESP32-C3-WROOM-02", 19},
    {"Module SX1262 LoRa", "U", "Ebyte E22-900M22S", 20},
    {"Module NEO-6M GPS", "U", "ublox_NEO", 24},
};

} // namespace

TEST(BuiltinIntegratedCircuits, EveryNameGivesItsPrefixFootprintAndPinCount) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        SymbolData s;
        ASSERT_TRUE(buildIcSymbol(r.name, s));
        EXPECT_EQ(s.referencePrefix, r.prefix);
        EXPECT_EQ(s.footprint, r.footprint);
        EXPECT_EQ(s.pins.size(), r.pins);
        EXPECT_EQ(s.rectangles.size() + s.polylines.size(), 1u);
        EXPECT_TRUE(s.texts.empty());
        for (const auto& p : s.pins) {
            EXPECT_EQ(p.unit, 0);
            EXPECT_FALSE(p.number.empty());
            EXPECT_FALSE(p.electricalType.empty());
        }
        // Every member numbers each pin once.
        for (size_t i = 0; i < s.pins.size(); ++i)
            for (size_t j = i + 1; j < s.pins.size(); ++j)
                EXPECT_NE(s.pins[i].number, s.pins[j].number) << s.pins[i].name;
    }
}

TEST(BuiltinIntegratedCircuits, NearMissNamesLeaveTheSymbolUntouched) {
    for (const char* name : {"op-amp", "Op-Amp ", "OpAmp", "555 timer", "Sensor", "", "MCU"}) {
        SCOPED_TRACE(name);
        SymbolData s;
        s.name = "kept";
        EXPECT_FALSE(buildIcSymbol(name, s));
        EXPECT_EQ(s.name, "kept");
        EXPECT_TRUE(s.pins.empty());
        EXPECT_TRUE(s.rectangles.empty());
        EXPECT_TRUE(s.polylines.empty());
        EXPECT_TRUE(s.referencePrefix.empty());
        EXPECT_TRUE(s.footprint.empty());
    }
}

TEST(BuiltinIntegratedCircuits, AmplifierNumberingAndOutputType) {
    struct Case {
        const char* name;
        const char* numbers;
        const char* outType;
    };
    const Case cases[] = {{"Op-Amp", "3,4,5,2,1", "output"},
                          {"Comparator", "3,4,5,2,1", "open_collector"},
                          {"Quad Op-Amp (U1A)", "3,2,4,11,1", "output"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolData s;
        ASSERT_TRUE(buildIcSymbol(c.name, s));
        EXPECT_EQ(joinNumbers(s), c.numbers);
        ASSERT_EQ(s.polylines.size(), 1u);
        ASSERT_EQ(s.polylines[0].points.size(), 4u);
        EXPECT_FALSE(s.polylines[0].filled);
        EXPECT_NEAR(s.polylines[0].points[1].x, 5.08f, kTol);
        const PinData* out = pinNamed(s, "OUT");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->electricalType, c.outType);
        EXPECT_NEAR(out->x, 10.16f, kTol);
        EXPECT_EQ(out->orientation, 180.f);
        EXPECT_EQ(pinNamed(s, "V-")->orientation, 270.f);
        EXPECT_EQ(pinNamed(s, "V+")->electricalType, "power_in");
    }
}

TEST(BuiltinIntegratedCircuits, PinsKeepTableOrder) {
    SymbolData timer;
    ASSERT_TRUE(buildIcSymbol("555 Timer", timer));
    EXPECT_EQ(joinNumbers(timer), "1,2,3,4,5,6,7,8");
    EXPECT_EQ(pinNamed(timer, "DIS")->electricalType, "open_collector");
    EXPECT_NEAR(pinNamed(timer, "RESET")->y, -5.08f, kTol);

    SymbolData mcu;
    ASSERT_TRUE(buildIcSymbol("MCU ATmega328", mcu));
    EXPECT_EQ(mcu.pins.front().number, "29");
    EXPECT_EQ(mcu.pins.front().name, "~{RESET}/PC6");
    EXPECT_NEAR(mcu.pins.front().y, -6.35f, kTol);
    EXPECT_EQ(pinNamed(mcu, "AREF")->electricalType, "passive");
    const PinData* pd7 = pinNamed(mcu, "PD7");
    EXPECT_EQ(pd7->number, "11");
    EXPECT_NEAR(pd7->y, -24.13f + 19 * 2.54f, 1e-3f);
    EXPECT_EQ(pinNamed(mcu, "AVCC")->orientation, 90.f);
    EXPECT_NEAR(mcu.pins.back().y, 33.02f, kTol);
    EXPECT_EQ(mcu.pins.back().number, "21");
}

TEST(BuiltinIntegratedCircuits, Stm32PinsAreLongAndTypedByName) {
    SymbolData s;
    ASSERT_TRUE(buildIcSymbol("MCU STM32F103", s));
    for (const auto& p : s.pins) EXPECT_NEAR(p.length, 7.62f, kTol) << p.name;
    for (const char* name : {"VSSA", "VDDA", "VSS_1", "VBAT", "VDD_3"})
        EXPECT_EQ(pinNamed(s, name)->electricalType, "power_in") << name;
    EXPECT_EQ(pinNamed(s, "NRST")->electricalType, "input");
    EXPECT_EQ(pinNamed(s, "BOOT0")->electricalType, "input");
    EXPECT_EQ(pinNamed(s, "PB2-BOOT1")->electricalType, "bidirectional");
    EXPECT_NEAR(s.pins[0].y, -29.21f, 1e-3f);
    EXPECT_NEAR(s.pins[23].y, 29.21f, 1e-3f);
    EXPECT_EQ(s.pins[24].number, "25");
    EXPECT_EQ(s.pins[24].name, "PB12");
    EXPECT_NEAR(s.pins[24].y, -29.21f, 1e-3f);
    EXPECT_NEAR(s.pins[24].x, 22.86f, kTol);
    EXPECT_NEAR(s.rectangles[0].y1, 31.75f, kTol);
}

TEST(BuiltinIntegratedCircuits, DualColumnNumbersAndTypes) {
    struct Case {
        const char* name;
        const char* numbers;
    };
    const Case cases[] = {
        {"ADC 8-bit", "1,2,3,4,5,6,7,8,9,10,20,19,18,17,16,15,14,13,12,11"},
        {"I2C Bus Buffer", "2,3,5,4,8,7,6,1"},
        {"SPI Flash EEPROM", "1,2,3,4,8,7,6,5"},
        {"CAN Transceiver", "1,2,3,4,8,7,6,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolData s;
        ASSERT_TRUE(buildIcSymbol(c.name, s));
        EXPECT_EQ(joinNumbers(s), c.numbers);
        const size_t half = s.pins.size() / 2;
        // Both columns start at the same height.
        EXPECT_NEAR(s.pins[0].y, s.pins[half].y, kTol);
        EXPECT_EQ(s.pins[0].orientation, 0.f);
        EXPECT_EQ(s.pins[half].orientation, 180.f);
    }
    SymbolData adc;
    ASSERT_TRUE(buildIcSymbol("ADC 8-bit", adc));
    EXPECT_EQ(pinNamed(adc, "A GND")->electricalType, "power_in");
    EXPECT_EQ(pinNamed(adc, "D GND")->electricalType, "power_in");
    EXPECT_EQ(pinNamed(adc, "VREF/2")->electricalType, "input");
    for (size_t i = 11; i < adc.pins.size(); ++i)
        EXPECT_EQ(adc.pins[i].electricalType, "output") << adc.pins[i].name;
    EXPECT_NEAR(adc.pins[0].x, -12.7f, kTol);
    EXPECT_NEAR(adc.pins[0].y, -12.7f, kTol);

    SymbolData buffer;
    ASSERT_TRUE(buildIcSymbol("I2C Bus Buffer", buffer));
    EXPECT_EQ(pinNamed(buffer, "NC")->electricalType, "unspecified");
}

TEST(BuiltinIntegratedCircuits, BoxLayoutMembers) {
    SymbolData l298;
    ASSERT_TRUE(buildIcSymbol("Motor Driver L298N", l298));
    EXPECT_EQ(pinNamed(l298, "GND")->electricalType, "power_in");
    EXPECT_EQ(pinNamed(l298, "VS")->electricalType, "bidirectional");
    EXPECT_EQ(pinNamed(l298, "VSS")->electricalType, "bidirectional");
    EXPECT_EQ(pinNamed(l298, "CURRENT_B")->number, "15");
    EXPECT_EQ(pinNamed(l298, "VSS")->number, "9");

    SymbolData ds;
    ASSERT_TRUE(buildIcSymbol("Sensor DS18B20", ds));
    EXPECT_EQ(joinNumbers(ds), "1,2,3");
    for (const auto& p : ds.pins) EXPECT_NE(p.orientation, 0.f) << p.name;

    SymbolData gps;
    ASSERT_TRUE(buildIcSymbol("Module NEO-6M GPS", gps));
    EXPECT_EQ(pinNamed(gps, "VCC_RF")->electricalType, "power_out");
}
