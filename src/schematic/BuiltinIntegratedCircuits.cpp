#include "schematic/BuiltinIntegratedCircuits.hpp"

#include "schematic/BuiltinSymbolBuilder.hpp"

#include <initializer_list>
#include <vector>

using KicadData::Point2f;
using KicadData::SymbolData;

namespace {

struct FixedPin {
    const char* number;
    const char* name;
    float x, y, orientation;
    const char* type;
};

// The triangle of one amplifier with its five pins.
void buildAmplifier(SymbolData& s, const char* footprint, bool quad, bool openCollectorOut) {
    setIdentity(s, "U", footprint);
    addPin(s, "3", "+", -10.16f, -2.54f, 0.f, "input");
    addPin(s, quad ? "2" : "4", "-", -10.16f, 2.54f, 0.f, "input");
    addPin(s, quad ? "4" : "5", "V+", 0.f, -7.62f, 90.f, "power_in");
    addPin(s, quad ? "11" : "2", "V-", 0.f, 7.62f, 270.f, "power_in");
    addPin(s, "1", "OUT", 10.16f, 0.f, 180.f, openCollectorOut ? "open_collector" : "output");
    addPolyline(s, {{-5.08f, -5.08f}, {5.08f, 0.f}, {-5.08f, 5.08f}, {-5.08f, -5.08f}});
}

void buildTimer555(SymbolData& s) {
    setIdentity(s, "U", "DIP-8_W7.62mm");
    static const FixedPin pins[] = {
        {"1", "GND", 0.f, 12.7f, 270.f, "power_in"},
        {"2", "TRIG", -12.7f, 2.54f, 0.f, "input"},
        {"3", "OUT", 12.7f, 0.f, 180.f, "output"},
        {"4", "RESET", -12.7f, -5.08f, 0.f, "input"},
        {"5", "CTRL", -12.7f, 5.08f, 0.f, "input"},
        {"6", "THR", -12.7f, -2.54f, 0.f, "input"},
        {"7", "DIS", 12.7f, -5.08f, 180.f, "open_collector"},
        {"8", "VCC", 0.f, -12.7f, 90.f, "power_in"},
    };
    for (const auto& p : pins) addPin(s, p.number, p.name, p.x, p.y, p.orientation, p.type);
    addRectangle(s, {-7.62f, 7.62f}, {7.62f, -7.62f});
}

struct NamedPin {
    const char* number;
    const char* name;
    const char* type;
};

// Appends a column of pins running down from `firstY` in steps of one pitch.
void addColumn(SymbolData& s, std::initializer_list<NamedPin> pins, float x, float firstY,
               float orientation) {
    float y = firstY;
    for (const auto& p : pins) {
        addPin(s, p.number, p.name, x, y, orientation, p.type);
        y += kPitch;
    }
}

void buildAtmega328(SymbolData& s) {
    setIdentity(s, "U", "TQFP-32_7x7mm_P0.8mm");
    addColumn(s,
              {{"29", "~{RESET}/PC6", "input"},
               {"7", "XTAL1/PB6", "input"},
               {"8", "XTAL2/PB7", "input"},
               {"20", "AREF", "passive"},
               {"19", "ADC6", "input"},
               {"22", "ADC7", "input"}},
              -17.78f, -6.35f, 0.f);
    static const char* const rightNumbers[] = {"12", "13", "14", "15", "16", "17", "23",
                                               "24", "25", "26", "27", "28", "30", "31",
                                               "32", "1",  "2",  "9",  "10", "11"};
    static const char* const rightNames[] = {"PB0", "PB1", "PB2", "PB3", "PB4", "PB5", "PC0",
                                             "PC1", "PC2", "PC3", "PC4", "PC5", "PD0", "PD1",
                                             "PD2", "PD3", "PD4", "PD5", "PD6", "PD7"};
    for (int i = 0; i < 20; ++i)
        addPin(s, rightNumbers[i], rightNames[i], 17.78f, -24.13f + static_cast<float>(i) * kPitch,
               180.f, "bidirectional");
    addPin(s, "4", "VCC", -2.54f, -33.02f, 90.f, "power_in");
    addPin(s, "6", "VCC", 0.f, -33.02f, 90.f, "power_in");
    addPin(s, "18", "AVCC", 2.54f, -33.02f, 90.f, "power_in");
    addPin(s, "3", "GND", -2.54f, 33.02f, 270.f, "power_in");
    addPin(s, "5", "GND", 0.f, 33.02f, 270.f, "power_in");
    addPin(s, "21", "GND", 2.54f, 33.02f, 270.f, "power_in");
    addRectangle(s, {-12.7f, 27.94f}, {12.7f, -27.94f});
}

void buildStm32f103(SymbolData& s) {
    setIdentity(s, "U", "LQFP-48_7x7mm_P0.5mm");
    static const char* const left[] = {
        "VBAT", "PC13", "PC14-OSC32_IN", "PC15-OSC32_OUT", "PD0-OSC_IN", "PD1-OSC_OUT",
        "NRST", "VSSA", "VDDA", "PA0-WKUP", "PA1", "PA2", "PA3", "PA4", "PA5", "PA6", "PA7",
        "PB0", "PB1", "PB2-BOOT1", "PB10", "PB11", "VSS_1", "VDD_1"};
    static const char* const right[] = {"PB12", "PB13", "PB14", "PB15", "PA8", "PA9",
                                        "PA10", "PA11", "PA12", "PA13", "VSS_2", "VDD_2",
                                        "PA14", "PA15", "PB3", "PB4", "PB5", "PB6",
                                        "PB7", "BOOT0", "PB8", "PB9", "VSS_3", "VDD_3"};
    constexpr int kRows = 24;
    const float top = -static_cast<float>(kRows - 1) * 1.27f;
    for (int i = 0; i < kRows; ++i)
        addPinWithLength(s, std::to_string(i + 1), left[i],
                         {-22.86f, top + static_cast<float>(i) * kPitch}, 0.f, 7.62f,
                         pinTypeForName(left[i]));
    for (int i = 0; i < kRows; ++i)
        addPinWithLength(s, std::to_string(kRows + i + 1), right[i],
                         {22.86f, top + static_cast<float>(i) * kPitch}, 180.f, 7.62f,
                         pinTypeForName(right[i]));
    addRectangle(s, {-15.24f, 31.75f}, {15.24f, -31.75f});
}

// Layout of a two-column chip drawn at fixed positions.
struct DualColumn {
    float leftX;
    float rightX;
    float firstY;
    Point2f bodyA;
    Point2f bodyB;
};

void buildDualColumn(SymbolData& s, const char* footprint, const DualColumn& layout,
                     std::initializer_list<NamedPin> left, std::initializer_list<NamedPin> right) {
    setIdentity(s, "U", footprint);
    addColumn(s, left, layout.leftX, layout.firstY, 0.f);
    addColumn(s, right, layout.rightX, layout.firstY, 180.f);
    addRectangle(s, layout.bodyA, layout.bodyB);
}

constexpr DualColumn kWide{-10.16f, 10.16f, -10.16f, {-5.08f, 10.16f}, {5.08f, -12.7f}};
constexpr DualColumn kNarrow{-10.16f, 10.16f, -5.08f, {-5.08f, 5.08f}, {5.08f, -7.62f}};

constexpr const char* in = "input";
constexpr const char* out = "output";
constexpr const char* bi = "bidirectional";
constexpr const char* pas = "passive";
constexpr const char* pwr = "power_in";
constexpr const char* pwo = "power_out";
constexpr const char* oc = "open_collector";
constexpr const char* nc = "no_connect";
constexpr const char* un = "unspecified";

void buildDs18b20(SymbolData& s) {
    setIdentity(s, "U", "TO-92");
    s.pins.push_back(makePin("1", "GND", {0.f, 10.16f}, 270.f, pwr));
    s.pins.push_back(makePin("2", "DQ", {10.16f, 0.f}, 180.f, bi));
    s.pins.push_back(makePin("3", "VDD", {0.f, -10.16f}, 90.f, pwr));
    addRectangle(s, {-5.08f, 5.08f}, {5.08f, -5.08f});
}

using Builder = void (*)(SymbolData&);

struct Member {
    const char* key;
    Builder build;
};

const Member kMembers[] = {
    {"Op-Amp", [](SymbolData& s) { buildAmplifier(s, "SOT-23-5", false, false); }},
    {"Comparator", [](SymbolData& s) { buildAmplifier(s, "SOT-23-5", false, true); }},
    {"Quad Op-Amp (U1A)",
     [](SymbolData& s) { buildAmplifier(s, "SOIC-14_3.9x8.7mm_P1.27mm", true, false); }},
    {"555 Timer", buildTimer555},
    {"MCU ATmega328", buildAtmega328},
    {"MCU STM32F103", buildStm32f103},
    {"ADC 8-bit",
     [](SymbolData& s) {
         buildDualColumn(s, "DIP-20_W7.62mm",
                         {-12.7f, 12.7f, -12.7f, {-7.62f, 12.7f}, {7.62f, -15.24f}},
                         {{"1", "CS", in}, {"2", "RD", in}, {"3", "WR", in}, {"4", "CLK IN", in},
                          {"5", "INTR", in}, {"6", "VIN(+)", in}, {"7", "VIN(-)", in},
                          {"8", "A GND", pwr}, {"9", "VREF/2", in}, {"10", "D GND", pwr}},
                         {{"20", "VCC", pwr}, {"19", "CLK R", out}, {"18", "DB0", out},
                          {"17", "DB1", out}, {"16", "DB2", out}, {"15", "DB3", out},
                          {"14", "DB4", out}, {"13", "DB5", out}, {"12", "DB6", out},
                          {"11", "DB7", out}});
     }},
    {"UART Transceiver",
     [](SymbolData& s) {
         buildDualColumn(s, "SOIC-16_3.9x9.9mm_P1.27mm", kWide,
                         {{"1", "C1+", bi}, {"2", "V+", bi}, {"3", "C1-", bi}, {"4", "C2+", bi},
                          {"5", "C2-", bi}, {"6", "V-", bi}, {"7", "T2OUT", bi}, {"8", "R2IN", bi}},
                         {{"16", "VCC", pwr}, {"15", "GND", pwr}, {"14", "T1OUT", bi},
                          {"13", "R1IN", bi}, {"12", "R1OUT", bi}, {"11", "T1IN", bi},
                          {"10", "T2IN", bi}, {"9", "R2OUT", bi}});
     }},
    {"SPI Flash EEPROM",
     [](SymbolData& s) {
         buildDualColumn(s, "SOIC-8_3.9x4.9mm_P1.27mm", kNarrow,
                         {{"1", "~CS", bi}, {"2", "DO", bi}, {"3", "~WP", bi}, {"4", "GND", pwr}},
                         {{"8", "VCC", pwr}, {"7", "~HOLD", bi}, {"6", "CLK", bi}, {"5", "DI", bi}});
     }},
    {"I2C Bus Buffer",
     [](SymbolData& s) {
         buildDualColumn(s, "SOIC-8_3.9x4.9mm_P1.27mm", kNarrow,
                         {{"2", "SCL0", bi}, {"3", "SDA0", bi}, {"5", "EN", bi}, {"4", "GND", pwr}},
                         {{"8", "VCC", pwr}, {"7", "SCL1", bi}, {"6", "SDA1", bi}, {"1", "NC", un}});
     }},
    {"USB Controller",
     [](SymbolData& s) {
         buildDualColumn(s, "SOIC-16_3.9x9.9mm_P1.27mm", kWide,
                         {{"1", "GND", pwr}, {"2", "TXD", bi}, {"3", "RXD", bi}, {"4", "V3", bi},
                          {"5", "UD+", bi}, {"6", "UD-", bi}, {"7", "XI", bi}, {"8", "XO", bi}},
                         {{"16", "VCC", pwr}, {"15", "R232", bi}, {"14", "RTS", bi},
                          {"13", "DTR", bi}, {"12", "DCD", bi}, {"11", "RI", bi},
                          {"10", "DSR", bi}, {"9", "CTS", bi}});
     }},
    {"CAN Transceiver",
     [](SymbolData& s) {
         buildDualColumn(s, "SOIC-8_3.9x4.9mm_P1.27mm", kNarrow,
                         {{"1", "TXD", bi}, {"2", "GND", pwr}, {"3", "VCC", pwr}, {"4", "RXD", bi}},
                         {{"8", "S", bi}, {"7", "CANH", bi}, {"6", "CANL", bi}, {"5", "VREF", bi}});
     }},
    {"Sensor MPU6050",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "InvenSense_QFN-24_4x4mm_P0.5mm",
                      {{"1", "CLKIN", in},   {"2", "NC", nc},      {"3", "NC", nc},
                       {"4", "NC", nc},      {"5", "NC", nc},      {"6", "AUX_DA", bi},
                       {"7", "AUX_CL", out}, {"8", "VLOGIC", pwr}, {"9", "AD0", in},
                       {"10", "REGOUT", pas}, {"11", "FSYNC", in}, {"12", "INT", out},
                       {"13", "VDD", pwr},   {"14", "NC", nc},     {"15", "NC", nc},
                       {"16", "NC", nc},     {"17", "NC", nc},     {"18", "GND", pwr},
                       {"19", "RESV", nc},   {"20", "CPOUT", pas}, {"21", "RESV", nc},
                       {"22", "RESV", nc},   {"23", "SCL", in},    {"24", "SDA", bi}});
     }},
    {"Sensor BME280",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "Bosch_LGA-8_2.5x2.5mm_P0.65mm_ClockwisePinNumbering",
                      {{"1", "GND", pwr}, {"2", "CSB", in}, {"3", "SDI", bi}, {"4", "SCK", in},
                       {"5", "SDO", bi}, {"6", "VDDIO", pwr}, {"7", "GND", pwr}, {"8", "VDD", pwr}});
     }},
    {"Sensor SHT3x",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "Sensirion_DFN-8-1EP_2.5x2.5mm_P0.5mm_EP1.1x1.7mm",
                      {{"1", "SDA", bi}, {"2", "ADDR", in}, {"3", "ALERT", out}, {"4", "SCL", in},
                       {"5", "VDD", pwr}, {"6", "~{RESET}", in}, {"7", "R", pas},
                       {"8", "VSS", pwr}, {"9", "VSS", pas}});
     }},
    {"Sensor VL53L0X",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "ST_VL53L1x",
                      {{"1", "AVDDVCSEL", pwr}, {"2", "AVSSVCSEL", pwr}, {"3", "GND", pwr},
                       {"4", "GND", pas}, {"5", "XSHUT", in}, {"6", "GND", pas},
                       {"7", "GPIO1", oc}, {"8", "DNC", nc}, {"9", "SDA", bi},
                       {"10", "SCL", in}, {"11", "AVDD", pwr}, {"12", "GND", pas}});
     }},
    {"Addressable LED WS2812B",
     [](SymbolData& s) {
         buildAutoBox(s, "D", "LED_WS2812B_PLCC4_5.0x5.0mm_P3.2mm",
                      {{"1", "VDD", pwr}, {"2", "DOUT", out}, {"3", "VSS", pwr}, {"4", "DIN", in}});
     }},
    {"Sensor BH1750",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "WSOF6_P0.5mm",
                      {{"1", "VCC", pwr}, {"2", "ADDR", in}, {"3", "GND", pwr}, {"4", "SDA", bi},
                       {"5", "DVI", in}, {"6", "SCL", in}});
     }},
    {"Sensor DS18B20", buildDs18b20},
    {"Motor Driver A4988",
     [](SymbolData& s) {
         buildAutoBox(s, "A", "Pololu_Breakout-16_15.2x20.3mm",
                      {{"1", "GND", pwr}, {"2", "VDD", pwr}, {"3", "1B", out}, {"4", "1A", out},
                       {"5", "2A", out}, {"6", "2B", out}, {"7", "GND", pwr}, {"8", "VMOT", pwr},
                       {"9", "~{ENABLE}", in}, {"10", "MS1", in}, {"11", "MS2", in},
                       {"12", "MS3", in}, {"13", "~{RESET}", in}, {"14", "~{SLEEP}", in},
                       {"15", "STEP", in}, {"16", "DIR", in}});
     }},
    {"Motor Driver TB6612FNG",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "SSOP-24_5.3x8.2mm_P0.65mm",
                      {{"1", "AO1", out},   {"2", "AO1", pas},   {"3", "PGND1", pwr},
                       {"4", "PGND1", pas}, {"5", "AO2", out},   {"6", "AO2", pas},
                       {"7", "BO2", out},   {"8", "BO2", pas},   {"9", "PGND2", pwr},
                       {"10", "PGND2", pas}, {"11", "BO1", out}, {"12", "BO1", pas},
                       {"13", "VM2", pwr},  {"14", "VM3", pwr},  {"15", "PWMB", in},
                       {"16", "BIN2", in},  {"17", "BIN1", in},  {"18", "GND", pwr},
                       {"19", "STBY", in},  {"20", "VCC", pwr},  {"21", "AIN1", in},
                       {"22", "AIN2", in},  {"23", "PWMA", in},  {"24", "VM1", pwr}});
     }},
    {"Motor Driver TMC2209",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "VQFN-28-1EP_5x5mm_P0.5mm_EP3.7x3.7mm_ThermalVias",
                      {{"1", "OB2", out},     {"2", "~{EN}", in},    {"3", "GND", pwr},
                       {"4", "CPO", in},      {"5", "CPI", in},      {"6", "VCP", out},
                       {"7", "SPREAD", in},   {"8", "5VOUT", pwo},   {"9", "MS1/AD0", in},
                       {"10", "MS2/AD1", in}, {"11", "DIAG", out},   {"12", "INDEX", out},
                       {"13", "CLK", in},     {"14", "~{PD}/UART", bi}, {"15", "VCC_IO", pwr},
                       {"16", "STEP", in},    {"17", "VREF", pas},   {"18", "GND", pas},
                       {"19", "DIR", in},     {"20", "STDBY", in},   {"21", "OA2", out},
                       {"22", "VS", pwr},     {"23", "BRA", in},     {"24", "OA1", out},
                       {"25", "NC", pas},     {"26", "OB1", out},    {"27", "BRB", in},
                       {"28", "VS", pas},     {"29", "GND", pas}});
     }},
    {"Motor Driver L298N",
     [](SymbolData& s) {
         buildTwoColumnBox(s, "U", "TO-220-15_P2.54x5.08mm_StaggerOdd_Lead4.58mm_Vertical",
                           {"CURRENT_A", "OUT1", "OUT2", "VS", "IN1", "ENA", "IN2", "GND"},
                           {"CURRENT_B", "OUT4", "OUT3", "IN4", "ENB", "IN3", "VSS"});
     }},
    {"Audio Amp PAM8403",
     [](SymbolData& s) {
         buildTwoColumnBox(s, "U", "SOIC-16_3.9x9.9mm_P1.27mm",
                           {"+OUT_L", "PGND", "-OUT_L", "PVDD", "MUTE", "VDD", "INL", "VREF"},
                           {"+OUT_R", "PGND", "-OUT_R", "PVDD", "SHDN", "GND", "INR", "NC"});
     }},
    {"Audio Amp MAX98357A",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "TQFN-16-1EP_3x3mm_P0.5mm_EP1.23x1.23mm",
                      {{"1", "DIN", in},   {"2", "GAIN_SLOT", pas}, {"3", "GND", pwr},
                       {"4", "~{SD_MODE}", in}, {"5", "NC", nc},    {"6", "NC", nc},
                       {"7", "VDD", pwr},  {"8", "VDD", pas},      {"9", "OUTP", out},
                       {"10", "OUTN", out}, {"11", "GND", pas},    {"12", "NC", nc},
                       {"13", "NC", nc},   {"14", "LRCLK", in},    {"15", "GND", pas},
                       {"16", "BCLK", in}, {"17", "PAD", un}});
     }},
    {"Audio DAC PCM5102A",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "TSSOP-20_4.4x6.5mm_P0.65mm",
                      {{"1", "CPVDD", pas}, {"2", "CAPP", pas},  {"3", "CPGND", pwr},
                       {"4", "CAPM", pas},  {"5", "VNEG", pas},  {"6", "OUTL", out},
                       {"7", "OUTR", out},  {"8", "AVDD", pwr},  {"9", "AGND", pwr},
                       {"10", "DEMP", in},  {"11", "FLT", in},   {"12", "SCK", in},
                       {"13", "BCK", in},   {"14", "DIN", in},   {"15", "LRCK", in},
                       {"16", "FMT", in},   {"17", "XSMT", in},  {"18", "LDOO", pas},
                       {"19", "DGND", pwr}, {"20", "DVDD", pwr}});
     }},
    {"Module ESP32-S3-WROOM-1",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "ESP32-S3-WROOM-1",
                      {{"1", "GND", pwr},   {"2", "3V3", pwr},    {"3", "EN", in},
                       {"4", "IO4", bi},    {"5", "IO5", bi},     {"6", "IO6", bi},
                       {"7", "IO7", bi},    {"8", "IO15", bi},    {"9", "IO16", bi},
                       {"10", "IO17", bi},  {"11", "IO18", bi},   {"12", "IO8", bi},
                       {"13", "USB_D-", bi}, {"14", "USB_D+", bi}, {"15", "IO3", bi},
                       {"16", "IO46", bi},  {"17", "IO9", bi},    {"18", "IO10", bi},
                       {"19", "IO11", bi},  {"20", "IO12", bi},   {"21", "IO13", bi},
                       {"22", "IO14", bi},  {"23", "IO21", bi},   {"24", "IO47", bi},
                       {"25", "IO48", bi},  {"26", "IO45", bi},   {"27", "IO0", bi},
                       {"28", "IO35", bi},  {"29", "IO36", bi},   {"30", "IO37", bi},
                       {"31", "IO38", bi},  {"32", "IO39", bi},   {"33", "IO40", bi},
                       {"34", "IO41", bi},  {"35", "IO42", bi},   {"36", "RXD0", bi},
                       {"37", "TXD0", bi},  {"38", "IO2", bi},    {"39", "IO1", bi},
                       {"40", "GND", pas},  {"41", "GND", pas}});
     }},
    {"Module ESP32-C3-WROOM-02",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "ESP32-C3-WROOM-02",
                      {{"1", "3V3", pwr},  {"2", "EN", in},        {"3", "IO4", bi},
                       {"4", "IO5", bi},   {"5", "IO6", bi},       {"6", "IO7", bi},
                       {"7", "IO8", bi},   {"8", "IO9", bi},       {"9", "GND", pwr},
                       {"10", "IO10", bi}, {"11", "IO20/RXD", bi}, {"12", "IO21/TXD", bi},
                       {"13", "IO18", bi}, {"14", "IO19", bi},     {"15", "IO3", bi},
                       {"16", "IO2", bi},  {"17", "IO1", bi},      {"18", "IO0", bi},
                       {"19", "GND", pas}});
     }},
    {"Module SX1262 LoRa",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "Ebyte E22-900M22S",
                      {{"1", "VCC", pwr},   {"2", "GND", pwr},   {"3", "NRST", in},
                       {"4", "NC", nc},     {"5", "NC", nc},     {"6", "ANT", pas},
                       {"7", "GND", pwr},   {"8", "NC", nc},     {"9", "TXEN", in},
                       {"10", "RXEN", in},  {"11", "BUSY", out}, {"12", "MISO", out},
                       {"13", "MOSI", in},  {"14", "NSS", in},   {"15", "SCK", in},
                       {"16", "GND", pwr},  {"17", "NC", nc},    {"18", "DIO3", bi},
                       {"19", "DIO2", bi},  {"20", "DIO1", bi}});
     }},
    {"Module NEO-6M GPS",
     [](SymbolData& s) {
         buildAutoBox(s, "U", "ublox_NEO",
                      {{"1", "RESERVED", nc},      {"2", "~{SS}", in},
                       {"3", "TIMEPULSE", out},    {"4", "EXTINT0", in},
                       {"5", "USB_DM", bi},        {"6", "USB_DP", bi},
                       {"7", "VDDUSB", pwr},       {"8", "RESERVED", pas},
                       {"9", "VCC_RF", pwo},       {"10", "GND", pwr},
                       {"11", "RF_IN", in},        {"12", "GND", pwr},
                       {"13", "GND", pwr},         {"14", "MOSI/CFG_COM0", bi},
                       {"15", "MISO/CFG_COM1", bi}, {"16", "CFG_GPS0/SCK", in},
                       {"17", "RESERVED", nc},     {"18", "SDA2", bi},
                       {"19", "SCL2", bi},         {"20", "TXD1", out},
                       {"21", "RXD1", in},         {"22", "V_BCKP", pwr},
                       {"23", "VCC", pwr},         {"24", "GND", pwr}});
     }},
};

} // namespace

bool buildIcSymbol(const std::string& partName, SymbolData& symbol) {
    for (const auto& member : kMembers) {
        if (partName == member.key) {
            member.build(symbol);
            return true;
        }
    }
    return false;
}
