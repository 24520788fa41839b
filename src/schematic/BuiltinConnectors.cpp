#include "schematic/BuiltinConnectors.hpp"

#include "schematic/BuiltinSymbolBuilder.hpp"
#include "schematic/PinHeaderName.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

using KicadData::Point2f;
using KicadData::SymbolData;

namespace {

constexpr const char* in = "input";
constexpr const char* bi = "bidirectional";
constexpr const char* pas = "passive";
constexpr const char* pwr = "power_in";
constexpr const char* pwo = "power_out";

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

bool startsWith(const std::string& text, const char* word) { return text.rfind(word, 0) == 0; }

bool equalsAny(const std::string& text, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (text == key) return true;
    return false;
}

// Value of the digits [from, to), saturating at kMaxBuiltinPins + 1 so that a
// long digit run cannot overflow.
int digitValue(const std::string& text, size_t from, size_t to) {
    int value = 0;
    for (size_t i = from; i < to; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxBuiltinPins) return kMaxBuiltinPins + 1;
    }
    return value;
}

int clampPins(int count) { return std::min(count, kMaxBuiltinPins); }

void addFilledCircle(SymbolData& s, Point2f centre, float radius) {
    addCircle(s, centre, radius);
    s.circles.back().filled = true;
}

std::string pinName(int k) { return "Pin_" + std::to_string(k); }

struct NamedPin {
    const char* number;
    const char* name;
};

const char* usbType(const std::string& name) {
    if (name == "GND" || name == "VBUS") return pwr;
    if (name == "SHIELD" || name == "DRAIN" || name == "ID") return pas;
    return bi;
}

void addUsbColumn(SymbolData& s, std::initializer_list<NamedPin> pins, float x, float firstY,
                  float orientation) {
    float y = firstY;
    for (const auto& p : pins) {
        addPin(s, p.number, p.name, x, y, orientation, usbType(p.name));
        y += kPitch;
    }
}

void addUsbPin(SymbolData& s, const char* number, const char* name, Point2f at, float orientation) {
    addPin(s, number, name, at, orientation, usbType(name));
}

void buildUsbC24(SymbolData& s) {
    setIdentity(s, "J", "USB_C_Receptacle");
    addUsbColumn(s,
                 {{"A1", "GND"}, {"A2", "TX1+"}, {"A3", "TX1-"}, {"A4", "VBUS"}, {"A5", "CC1"},
                  {"A6", "D+"}, {"A7", "D-"}, {"A8", "SBU1"}, {"A9", "VBUS"}, {"A10", "RX2-"},
                  {"A11", "RX2+"}, {"A12", "GND"}},
                 -17.78f, -15.24f, 0.f);
    addUsbColumn(s,
                 {{"B1", "GND"}, {"B2", "TX2+"}, {"B3", "TX2-"}, {"B4", "VBUS"}, {"B5", "CC2"},
                  {"B6", "D+"}, {"B7", "D-"}, {"B8", "SBU2"}, {"B9", "VBUS"}, {"B10", "RX1-"},
                  {"B11", "RX1+"}, {"B12", "GND"}},
                 17.78f, -15.24f, 180.f);
    addUsbPin(s, "SH", "SHIELD", {0.f, 20.32f}, 270.f);
    addRectangle(s, {-12.7f, 17.78f}, {12.7f, -17.78f});
    addText(s, "USB-C", {1.27f, -14.61f}, 0.f);
    addUsbLogo(s, {0.f, 0.f});
}

void buildUsbC16(SymbolData& s) {
    setIdentity(s, "J", "USB Type-C 16P (SMD)");
    addUsbColumn(s,
                 {{"A1", "GND"}, {"A4", "VBUS"}, {"A5", "CC1"}, {"A6", "D+"}, {"A7", "D-"},
                  {"A8", "SBU1"}, {"A9", "VBUS"}, {"A12", "GND"}},
                 -17.78f, -8.89f, 0.f);
    addUsbColumn(s,
                 {{"B1", "GND"}, {"B4", "VBUS"}, {"B5", "CC2"}, {"B6", "D+"}, {"B7", "D-"},
                  {"B8", "SBU2"}, {"B9", "VBUS"}, {"B12", "GND"}},
                 17.78f, -8.89f, 180.f);
    addUsbPin(s, "SH", "SHIELD", {0.f, 15.24f}, 270.f);
    addRectangle(s, {-12.7f, 12.7f}, {12.7f, -11.43f});
    addText(s, "USB-C", {1.27f, -8.89f}, 0.f);
    addUsbLogo(s, {0.f, 1.27f});
}

void buildUsb3A(SymbolData& s) {
    setIdentity(s, "J", "USB_A_3.0");
    addUsbPin(s, "1", "VBUS", {15.24f, -10.16f}, 180.f);
    addUsbPin(s, "2", "D-", {15.24f, -5.08f}, 180.f);
    addUsbPin(s, "3", "D+", {15.24f, -2.54f}, 180.f);
    addUsbPin(s, "5", "SSRX-", {15.24f, 5.08f}, 180.f);
    addUsbPin(s, "6", "SSRX+", {15.24f, 7.62f}, 180.f);
    addUsbPin(s, "8", "SSTX-", {15.24f, 10.16f}, 180.f);
    addUsbPin(s, "9", "SSTX+", {15.24f, 12.7f}, 180.f);
    addUsbPin(s, "SH", "SHIELD", {-5.08f, 21.59f}, 270.f);
    addUsbPin(s, "7", "DRAIN", {0.f, 21.59f}, 270.f);
    addUsbPin(s, "4", "GND", {5.08f, 21.59f}, 270.f);
    addRectangle(s, {-10.16f, 16.51f}, {10.16f, -13.97f});
    addText(s, "USB3", {2.54f, -12.06f}, 0.f);
    addUsbLogo(s, {-1.27f, -5.08f});
}

void buildUsbA(SymbolData& s) {
    setIdentity(s, "J", "USB Type-A (THT)");
    addUsbPin(s, "1", "VBUS", {15.24f, -5.08f}, 180.f);
    addUsbPin(s, "2", "D-", {15.24f, 0.f}, 180.f);
    addUsbPin(s, "3", "D+", {15.24f, 2.54f}, 180.f);
    addUsbPin(s, "4", "GND", {5.08f, 15.24f}, 270.f);
    addUsbPin(s, "SH", "SHIELD", {-5.08f, 15.24f}, 270.f);
    addRectangle(s, {-10.16f, 10.16f}, {10.16f, -10.16f});
    addText(s, "USB", {3.18f, -8.26f}, 0.f);
    addUsbLogo(s, {-1.27f, 1.27f});
}

void buildUsbSmallB(SymbolData& s, bool micro) {
    setIdentity(s, "J", micro ? "USB Micro-B" : "USB Mini-B");
    addUsbPin(s, "1", "VBUS", {15.24f, -6.35f}, 180.f);
    addUsbPin(s, "2", "D-", {15.24f, -2.54f}, 180.f);
    addUsbPin(s, "3", "D+", {15.24f, 0.f}, 180.f);
    addUsbPin(s, "4", "ID", {15.24f, 3.81f}, 180.f);
    addUsbPin(s, "5", "GND", {5.08f, 15.24f}, 270.f);
    addUsbPin(s, "SH", "SHIELD", {-5.08f, 15.24f}, 270.f);
    addRectangle(s, {-10.16f, 10.16f}, {10.16f, -10.16f});
    addText(s, micro ? "uUSB" : "USB MINI", {-1.27f, -8.26f}, 0.f);
    addUsbLogo(s, {-1.27f, 1.27f});
}

void buildPushButton(SymbolData& s) {
    setIdentity(s, "SW", "Tactile Switch 6x6mm");
    addPassivePinYUp(s, "1", -7.62f, 0.f, 0);
    addPassivePinYUp(s, "2", 7.62f, 0.f, 180);
    addPolyline(s, {{-5.08f, 0.f}, {-2.54f, 0.f}});
    addPolyline(s, {{2.54f, 0.f}, {5.08f, 0.f}});
    addPolyline(s, {{-3.81f, -2.03f}, {3.81f, -2.03f}});
    addPolyline(s, {{0.f, -2.03f}, {0.f, -5.08f}});
    addPolyline(s, {{-2.54f, -5.08f}, {2.54f, -5.08f}});
    addFilledCircle(s, {-2.54f, 0.f}, 0.3f);
    addFilledCircle(s, {2.54f, 0.f}, 0.3f);
}

void buildRotaryEncoder(SymbolData& s, bool withSwitch) {
    s.referencePrefix = "SW";
    // Positions below are stored coordinates; the helper takes y upward.
    addPassivePinYUp(s, "A", -7.62f, 2.54f, 0);
    addPassivePinYUp(s, "C", -7.62f, 0.f, 0);
    addPassivePinYUp(s, "B", -7.62f, -2.54f, 0);
    if (withSwitch) {
        addPassivePinYUp(s, "S1", 7.62f, 2.54f, 180);
        addPassivePinYUp(s, "S2", 7.62f, -2.54f, 180);
    }
    addRectangle(s, {-5.08f, 5.08f}, {5.08f, -5.08f});
    addCircle(s, {-0.76f, 0.f}, 2.03f);
    if (withSwitch) {
        addPolyline(s, {{5.08f, 2.54f}, {3.05f, 2.54f}, {2.29f, 0.76f}});
        addPolyline(s, {{5.08f, -2.54f}, {3.05f, -2.54f}, {3.05f, -0.76f}});
    }
}

void buildRj45(SymbolData& s) {
    setIdentity(s, "J", "RJ45 Ethernet (THT)");
    static const NamedPin left[] = {{"1", "TD+"}, {"2", "TD-"}, {"3", "RD+"}, {"4", "TCT"},
                                    {"5", "RCT"}, {"6", "RD-"}, {"7", "NC"},  {"8", "CHS_GND"}};
    static const NamedPin right[] = {
        {"12", "LED2_A"}, {"11", "LED2_K"}, {"10", "LED1_K"}, {"9", "LED1_A"}};
    float y = -10.16f;
    for (const auto& p : left) {
        addPin(s, p.number, p.name, -10.16f, y, 0.f, bi);
        y += kPitch;
    }
    y = -10.16f;
    for (const auto& p : right) {
        addPin(s, p.number, p.name, 10.16f, y, 180.f, pas);
        y += kPitch;
    }
    addPin(s, "SH", "SHIELD", 0.f, 12.7f, 270.f, pas);
    addRectangle(s, {-5.08f, 10.16f}, {5.08f, -12.7f});
}

struct TypedName {
    const char* name;
    const char* type;
};

void buildHdmi(SymbolData& s, bool typeD) {
    static const TypedName typeA[19] = {
        {"D2+", bi}, {"D2_GND", pwr}, {"D2-", bi}, {"D1+", bi}, {"D1_GND", pwr},
        {"D1-", bi}, {"D0+", bi}, {"D0_GND", pwr}, {"D0-", bi}, {"CK+", bi},
        {"CK_GND", pwr}, {"CK-", bi}, {"CEC", bi}, {"UTILITY", pas}, {"SCL", bi},
        {"SDA", bi}, {"DDC_GND", pwr}, {"+5V", pwr}, {"HPD", in}};
    static const TypedName typeDTable[19] = {
        {"HPD", in}, {"UTILITY", pas}, {"D2+", bi}, {"D2_GND", pwr}, {"D2-", bi},
        {"D1+", bi}, {"D1_GND", pwr}, {"D1-", bi}, {"D0+", bi}, {"D0_GND", pwr},
        {"D0-", bi}, {"CK+", bi}, {"CK_GND", pwr}, {"CK-", bi}, {"CEC", bi},
        {"DDC_GND", pwr}, {"SCL", bi}, {"SDA", bi}, {"+5V", pwr}};
    const TypedName* table = typeD ? typeDTable : typeA;
    const int leftRows = typeD ? 10 : 12;
    const float firstY = typeD ? -11.43f : -13.97f;
    setIdentity(s, "J", typeD ? "Micro-HDMI (SMD)" : "HDMI-A (SMD)");
    for (int i = 0; i < 19; ++i) {
        const bool left = i < leftRows;
        const int row = left ? i : i - leftRows;
        addPin(s, std::to_string(i + 1), table[i].name, left ? -15.24f : 15.24f,
               firstY + static_cast<float>(row) * kPitch, left ? 0.f : 180.f, table[i].type);
    }
    if (typeD) {
        addRectangle(s, {-10.16f, 12.7f}, {10.16f, -13.97f});
        addText(s, "uHDMI", {0.f, -11.5f}, 0.f);
    } else {
        addRectangle(s, {-10.16f, 15.24f}, {10.16f, -16.51f});
        addText(s, "HDMI-A", {0.f, -14.f}, 0.f);
    }
}

void buildSata(SymbolData& s, bool sevenPin) {
    static const TypedName contacts[22] = {
        {"GND", pwr}, {"A+", bi}, {"A-", bi}, {"GND", pwr}, {"B-", bi}, {"B+", bi},
        {"GND", pwr}, {"V33", pwr}, {"V33", pwr}, {"V33", pwr}, {"GND", pwr}, {"GND", pwr},
        {"GND", pwr}, {"V5", pwr}, {"V5", pwr}, {"V5", pwr}, {"GND", pwr}, {"DAS/DSS", bi},
        {"GND", pwr}, {"V12", pwr}, {"V12", pwr}, {"V12", pwr}};
    const int n = sevenPin ? 7 : 22;
    const float h = static_cast<float>(n) * 1.27f;
    setIdentity(s, "J", sevenPin ? "SATA_7Pin" : "SATA 22-Pin (SMD)");
    for (int k = 1; k <= n; ++k)
        addPin(s, std::to_string(k), contacts[k - 1].name, -12.7f,
               static_cast<float>(k - 1) * kPitch - h, 0.f, contacts[k - 1].type);
    addRectangle(s, {-7.62f, h + 1.27f}, {7.62f, -h - 1.27f});
    addText(s, sevenPin ? "SATA 7P" : "SATA 22P", {0.f, 0.f}, 90.f);
}

// Odd pins on the left, even on the right, pins 1 and 2 sharing the top row.
void addCardEdgePins(SymbolData& s, int n) {
    const float h = static_cast<float>((n + 1) / 2 - 1) * 1.27f;
    for (int k = 1; k <= n; ++k) {
        const bool left = k % 2 == 1;
        addPin(s, std::to_string(k), pinName(k), left ? -12.7f : 12.7f,
               static_cast<float>((k - 1) / 2) * kPitch - h, left ? 0.f : 180.f, pas);
    }
    addRectangle(s, {-7.62f, h + 2.54f}, {7.62f, -h - 2.54f});
}

// The pin count written in a flat-flex name: the first digit run of 2..100
// directly followed by 'P', 'p', '-' or a blank; 15 when there is none.
int flatFlexCountFromName(const std::string& name) {
    size_t i = 0;
    while (i < name.size()) {
        if (!isDigit(name[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < name.size() && isDigit(name[end])) ++end;
        const int value = digitValue(name, i, end);
        if (end < name.size() && value >= 2 && value <= 100) {
            const char next = name[end];
            if (next == 'P' || next == 'p' || next == '-' || next == ' ') return value;
        }
        i = end + 1;  // two characters past the run's last digit
    }
    return 15;
}

void buildFlatFlex(SymbolData& s, const std::string& name, int requested) {
    const int n = requested >= 1 ? requested : flatFlexCountFromName(name);
    setIdentity(s, "J", "FFC_0.5mm_" + std::to_string(n) + "P");
    addCardEdgePins(s, n);
    addText(s, "FFC " + std::to_string(n) + "P", {0.f, 0.f}, 0.f);
}

void buildM2(SymbolData& s, int requested) {
    const int n = requested >= 1 ? requested : 67;
    setIdentity(s, "J", "M.2_Socket");
    addCardEdgePins(s, n);
    addText(s, "M.2 " + std::to_string(n) + "P", {0.f, 0.f}, 0.f);
}

void buildMiniPcie(SymbolData& s) {
    setIdentity(s, "J", "Mini_PCIe_52P");
    addCardEdgePins(s, 52);
    addText(s, "mPCIe 52P", {0.f, 0.f}, 0.f);
}

void buildPinHeader(SymbolData& s, int rows, int perRow) {
    perRow = std::max(1, std::min(perRow, kMaxBuiltinPins / std::max(rows, 1)));
    char footprint[64];
    std::snprintf(footprint, sizeof footprint, "PinHeader %dx%d (THT)", rows, perRow);
    setIdentity(s, "J", footprint);
    const float length = rows == 1 ? 5.08f : 3.81f;
    const float halfWidth = rows == 1 ? 2.54f : 3.81f;
    const float h = static_cast<float>(perRow - 1) * 1.27f;
    for (int k = 1; k <= perRow; ++k) {
        for (int r = 1; r <= rows; ++r) {
            const int number = rows * (k - 1) + r;
            const bool left = rows == 1 || r % 2 == 1;
            const float x = length + halfWidth + static_cast<float>((r - 1) / 2) * kPitch;
            addPinWithLength(s, std::to_string(number), pinName(number),
                             {left ? -x : x, static_cast<float>(k - 1) * kPitch - h},
                             left ? 0.f : 180.f, length, pas);
        }
    }
    addRectangle(s, {-halfWidth, h + 1.27f}, {halfWidth, -h - 1.27f});
}

void buildRelay(SymbolData& s) {
    setIdentity(s, "K", "Relay Songle SRD");
    addPin(s, "2", "COIL1", -15.24f, -5.08f, 0.f, pas);
    addPin(s, "5", "COIL2", -15.24f, 5.08f, 0.f, pas);
    addRectangle(s, {-10.16f, 6.35f}, {-5.08f, -6.35f});
    addPin(s, "1", "COM", 15.24f, 0.f, 180.f, pas);
    addPin(s, "3", "NO", 15.24f, -6.35f, 180.f, pas);
    addPin(s, "4", "NC", 15.24f, 6.35f, 180.f, pas);
    addPolyline(s, {{5.08f, 0.f}, {5.08f, 3.81f}});
    addPolyline(s, {{10.16f, -6.35f}, {6.35f, -4.45f}});
    addPolyline(s, {{10.16f, 6.35f}, {5.08f, 3.81f}});
    addPolyline(s, {{-2.54f, 0.f}, {5.08f, 0.f}});
    addFilledCircle(s, {5.08f, 0.f}, 0.4f);
}

void buildSlideSwitch(SymbolData& s) {
    setIdentity(s, "SW", "Slide Switch SPDT");
    addPin(s, "2", "COM", -7.62f, 0.f, 0.f, pas);
    addPin(s, "1", "NO", 7.62f, -5.08f, 180.f, pas);
    addPin(s, "3", "NC", 7.62f, 5.08f, 180.f, pas);
    addPolyline(s, {{-2.54f, 0.f}, {2.54f, -3.81f}});
    addFilledCircle(s, {-2.54f, 0.f}, 0.4f);
    addFilledCircle(s, {2.54f, -5.08f}, 0.3f);
    addFilledCircle(s, {2.54f, 5.08f}, 0.3f);
}

void buildDipSwitch(SymbolData& s, const std::string& name, int n) {
    setIdentity(s, "SW", name);
    const float h = static_cast<float>(n - 1) * 1.27f;
    for (int k = 1; k <= n; ++k) {
        const float y = static_cast<float>(k - 1) * kPitch - h;
        const std::string sw = "SW" + std::to_string(k);
        addPin(s, std::to_string(k), sw + "A", -7.62f, y, 0.f, pas);
        addPin(s, std::to_string(2 * n + 1 - k), sw + "B", 7.62f, y, 180.f, pas);
        addPolyline(s, {{-2.54f, y}, {2.54f, y - 1.27f}});
    }
    addRectangle(s, {-5.08f, h + 2.54f}, {5.08f, -h - 2.54f});
}

void buildIcSocket(SymbolData& s, const std::string& name) {
    setIdentity(s, "U", name);
    int n = 8;
    const size_t first = name.find_first_of("0123456789");
    if (first != std::string::npos) {
        size_t end = first;
        while (end < name.size() && isDigit(name[end])) ++end;
        const int value = digitValue(name, first, end);
        if (value >= 2) n = clampPins(value);
    }
    const int l = n / 2;
    const float h = static_cast<float>(l - 1) * 1.27f;
    for (int j = 1; j <= l; ++j) {
        const std::string number = std::to_string(j);
        addPin(s, number, number, -10.16f, static_cast<float>(j - 1) * kPitch - h, 0.f, pas);
    }
    for (int k = l + 1; k <= n; ++k) {
        const std::string number = std::to_string(k);
        addPin(s, number, number, 10.16f, h - static_cast<float>(k - l - 1) * kPitch, 180.f, pas);
    }
    addRectangle(s, {-7.62f, h + 2.54f}, {7.62f, -h - 2.54f});
}

void buildMicroSd(SymbolData& s) {
    setIdentity(s, "J", "MicroSD Push-Push");
    static const char* const names[] = {"DAT2", "CD_DAT3", "CMD",   "VDD",   "CLK",
                                        "VSS",  "DAT0",    "DAT1", "DET_B", "DET_A"};
    for (int i = 0; i < 10; ++i) {
        const std::string name = names[i];
        addPin(s, std::to_string(i + 1), name, -10.16f, -10.16f + static_cast<float>(i) * kPitch,
               0.f, (name == "VDD" || name == "VSS") ? pwr : bi);
    }
    addRectangle(s, {-5.08f, 12.7f}, {5.08f, -12.7f});
}

void buildSimSocket(SymbolData& s) {
    setIdentity(s, "J", "SIM Card Socket");
    static const NamedPin left[] = {{"1", "VCC"}, {"2", "RST"}, {"3", "CLK"},
                                    {"5", "GND"}, {"6", "VPP"}, {"7", "I/O"}};
    float y = -6.35f;
    for (const auto& p : left) {
        const std::string name = p.name;
        addPin(s, p.number, name, -7.62f, y, 0.f,
               (name == "VCC" || name == "GND" || name == "VPP") ? pwr : bi);
        y += kPitch;
    }
    addPin(s, "CSW", "CSW", 7.62f, -1.27f, 180.f, pas);
    addPin(s, "DSW", "DSW", 7.62f, 1.27f, 180.f, pas);
    addRectangle(s, {-2.54f, 8.89f}, {2.54f, -8.89f});
}

void buildBatteryHolder(SymbolData& s) {
    setIdentity(s, "BT", "CR2032 Holder");
    addPin(s, "1", "BT+", 0.f, -7.62f, 90.f, pwo);
    addPin(s, "2", "BT-", 0.f, 7.62f, 270.f, pwo);
    addPolyline(s, {{-3.81f, -2.54f}, {3.81f, -2.54f}});
    addPolyline(s, {{-1.905f, -1.27f}, {1.905f, -1.27f}});
    addPolyline(s, {{-3.81f, 1.27f}, {3.81f, 1.27f}});
    addPolyline(s, {{-1.905f, 2.54f}, {1.905f, 2.54f}});
}

void buildBuzzer(SymbolData& s, bool piezo) {
    setIdentity(s, "BZ", piezo ? "Piezo Buzzer" : "Buzzer 12mm");
    addPin(s, "1", "+", -7.62f, 0.f, 0.f, pas);
    addPin(s, "2", "-", 7.62f, 0.f, 180.f, pas);
    addCircle(s, {0.f, 0.f}, 2.54f);
}

void buildDcJack(SymbolData& s) {
    setIdentity(s, "J", "DC Barrel Jack 5.5mm");
    addPin(s, "1", "VCC", -7.62f, -5.08f, 0.f, pwo);
    addPin(s, "2", "GND", -7.62f, 5.08f, 0.f, pwo);
    addPin(s, "3", "SW", 7.62f, 0.f, 180.f, pas);
    addRectangle(s, {-2.54f, 7.62f}, {2.54f, -7.62f});
}

void buildSingleRow(SymbolData& s, const std::string& name, int requested) {
    s.referencePrefix = "J";
    int n = requested >= 1 ? requested : 2;
    const size_t last = name.find_last_of("0123456789");
    if (last != std::string::npos) {
        size_t start = last;
        while (start > 0 && isDigit(name[start - 1])) --start;
        n = digitValue(name, start, last + 1);
    }
    n = std::clamp(n, 2, 40);
    const float h = static_cast<float>(n - 1) * 1.27f;
    for (int k = 1; k <= n; ++k)
        addPin(s, std::to_string(k), pinName(k), -7.62f, static_cast<float>(k - 1) * kPitch - h,
               0.f, pas);
    addRectangle(s, {-2.54f, h + 2.54f}, {2.54f, -h - 2.54f});
}

std::string lowerCased(const std::string& text) {
    std::string out = text;
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

} // namespace

bool buildConnectorSymbol(const std::string& name, SymbolData& s, int requestedPins) {
    const int requested = std::max(0, clampPins(requestedPins));
    if (name == "USB Type-C Connector") {
        buildUsbC24(s);
    } else if (name == "USB Type-C Connector 16P") {
        buildUsbC16(s);
    } else if (name == "USB 3.0 Type-A Connector") {
        buildUsb3A(s);
    } else if (name == "USB Type-A Connector") {
        buildUsbA(s);
    } else if (equalsAny(name, {"USB Micro-B Connector", "USB Mini-B Connector"})) {
        buildUsbSmallB(s, name == "USB Micro-B Connector");
    } else if (equalsAny(name, {"Push Button", "Push Button 4-Pin", "Tactile Switch"})) {
        buildPushButton(s);
    } else if (equalsAny(name, {"Rotary Encoder", "Rotary Encoder Switch"})) {
        buildRotaryEncoder(s, name == "Rotary Encoder Switch");
    } else if (name == "RJ45 Ethernet") {
        buildRj45(s);
    } else if (equalsAny(name, {"HDMI-A Connector", "HDMI Type-A", "HDMI Connector"})) {
        buildHdmi(s, false);
    } else if (equalsAny(name, {"Micro-HDMI Connector", "HDMI Type-D"})) {
        buildHdmi(s, true);
    } else if (equalsAny(name, {"SATA 22-Pin Connector", "SATA Combo 22Pin", "SATA Connector",
                                "SATA 7-Pin Connector"})) {
        buildSata(s, name == "SATA 7-Pin Connector" || requested == 7);
    } else if (contains(name, "FFC") || contains(name, "FPC")) {
        buildFlatFlex(s, name, requested);
    } else if (name == "M.2 Connector" || contains(name, "M.2") || contains(name, "NGFF")) {
        buildM2(s, requested);
    } else if (name == "Mini-PCIe Connector" || contains(name, "Mini-PCIe") ||
               contains(name, "mPCIe")) {
        buildMiniPcie(s);
    } else if (const PinHeaderName header = parsePinHeaderName(name, requested); header.valid) {
        buildPinHeader(s, header.rows, header.pinsPerRow);
    } else if (const std::string lower = lowerCased(name);
               contains(lower, "ethernet") || contains(lower, "rj45") || contains(lower, "8p8c")) {
        buildPinHeader(s, 1, 8);
    } else if (equalsAny(name, {"Relay SPDT", "Relay"})) {
        buildRelay(s);
    } else if (name == "Slide Switch SPDT") {
        buildSlideSwitch(s);
    } else if (equalsAny(name, {"DIP Switch 2P", "DIP Switch 4P"})) {
        buildDipSwitch(s, name, name == "DIP Switch 2P" ? 2 : 4);
    } else if (contains(name, "IC Socket")) {
        buildIcSocket(s, name);
    } else if (name == "microSD Socket") {
        buildMicroSd(s);
    } else if (name == "SIM Card Socket") {
        buildSimSocket(s);
    } else if (name == "Battery Holder") {
        buildBatteryHolder(s);
    } else if (equalsAny(name, {"Buzzer", "Piezo Buzzer"})) {
        buildBuzzer(s, name == "Piezo Buzzer");
    } else if (name == "DC Barrel Jack") {
        buildDcJack(s);
    } else if (startsWith(name, "JST-XH") || startsWith(name, "JST-PH") ||
               startsWith(name, "Terminal Block KF") || startsWith(name, "KF301") ||
               startsWith(name, "Molex Micro-Fit")) {
        buildSingleRow(s, name, requested);
    } else {
        return false;
    }
    return true;
}

void buildGenericSymbol(const std::string& /*partName*/, SymbolData& s, int requestedPins) {
    setIdentity(s, "U", "SOIC-8_3.9x4.9mm_P1.27mm");
    const int n = requestedPins >= 1 ? clampPins(requestedPins) : 8;
    const int l = (n + 1) / 2;
    for (int i = 1; i <= l; ++i)
        addPin(s, std::to_string(i), "P" + std::to_string(i), -10.16f,
               static_cast<float>(i - 1) * kPitch - static_cast<float>(l - 1) * 1.27f, 0.f,
               "unspecified");
    for (int i = l + 1; i <= n; ++i)
        addPin(s, std::to_string(i), "P" + std::to_string(i), 10.16f,
               static_cast<float>(n - l - 1) * 1.27f - static_cast<float>(i - l - 1) * kPitch,
               180.f, "unspecified");
    const float t = std::max(std::max(static_cast<float>(l - 1), static_cast<float>(n - l - 1)) *
                                 1.27f + kPitch,
                             5.08f);
    addRectangle(s, {-5.08f, t}, {5.08f, -t});
}
