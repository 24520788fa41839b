#include "schematic/BuiltinSemiconductors.hpp"

#include "schematic/BuiltinSymbolBuilder.hpp"

#include <algorithm>

using KicadData::Point2f;
using KicadData::SymbolData;

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool isLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The decimal number starting at `from`, saturated at `cap` so that any run of
// digits in a name stays a small int.
int readNumber(const std::string& text, size_t from, size_t to, int cap) {
    long long value = 0;
    for (size_t i = from; i < to && isDigit(text[i]); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(cap) + 1);
    return static_cast<int>(std::min<long long>(value, cap + 1LL));
}

void addDiodeBody(SymbolData& s) {
    addPolyline(s, {{2.54f, 1.27f}, {-2.54f, 0.f}, {2.54f, -1.27f}, {2.54f, 1.27f}});
    addPolyline(s, {{-2.54f, 1.27f}, {-2.54f, -1.27f}});
}

void buildDiode(SymbolData& s, bool barEnds) {
    setIdentity(s, "D", "D_SOD123");
    addPassivePin(s, "1", "K", {-5.08f, 0.f}, 0);
    addPassivePin(s, "2", "A", {5.08f, 0.f}, 180);
    addDiodeBody(s);
    if (barEnds) {
        addPolyline(s, {{-2.54f, -1.27f}, {-1.9f, -1.27f}});
        addPolyline(s, {{-2.54f, 1.27f}, {-3.18f, 1.27f}});
    }
}

void buildDualDiodeSeries(SymbolData& s) {
    setIdentity(s, "D", "SOT-23-3 (SMD)");
    addPassivePin(s, "1", "A", {-10.16f, 0.f}, 0);
    addPassivePin(s, "2", "K", {10.16f, 0.f}, 180);
    addPassivePin(s, "3", "COM", {0.f, 5.08f}, 270);
    addPolyline(s, {{-7.62f, 0.f}, {-6.35f, 0.f}});
    addPolyline(s, {{-6.35f, 1.27f}, {-3.81f, 0.f}, {-6.35f, -1.27f}, {-6.35f, 1.27f}});
    addPolyline(s, {{-3.81f, 1.27f}, {-3.81f, -1.27f}});
    addPolyline(s, {{-3.81f, 0.f}, {1.27f, 0.f}});
    addPolyline(s, {{1.27f, 1.27f}, {3.81f, 0.f}, {1.27f, -1.27f}, {1.27f, 1.27f}});
    addPolyline(s, {{3.81f, 1.27f}, {3.81f, -1.27f}});
    addPolyline(s, {{3.81f, 0.f}, {7.62f, 0.f}});
    addPolyline(s, {{0.f, 0.f}, {0.f, 2.54f}});
}

void buildLed(SymbolData& s) {
    setIdentity(s, "D", "LED_0805_2012Metric");
    addPassivePin(s, "1", "K", {-5.08f, 0.f}, 0);
    addPassivePin(s, "2", "A", {5.08f, 0.f}, 180);
    addDiodeBody(s);
    addPolyline(s, {{-1.27f, -2.54f}, {-2.54f, -3.81f}, {-1.69f, -3.81f}});
    addPolyline(s, {{0.f, -2.54f}, {-1.27f, -3.81f}, {-0.42f, -3.81f}});
}

void buildBridge(SymbolData& s) {
    setIdentity(s, "D", "Diode_Bridge_ABS");
    addPinWithLength(s, "1", "+", {0.f, -7.62f}, 90.f, 2.54f, "power_out");
    addPinWithLength(s, "2", "-", {0.f, 7.62f}, 270.f, 2.54f, "power_out");
    addPinWithLength(s, "3", "~", {-7.62f, 0.f}, 0.f, 2.54f, "passive");
    addPinWithLength(s, "4", "~", {7.62f, 0.f}, 180.f, 2.54f, "passive");
    addPolyline(s, {{-5.08f, 0.f}, {0.f, -5.08f}, {5.08f, 0.f}, {0.f, 5.08f}, {-5.08f, 0.f}});
}

// Transistor in a circle: control pin left, lower and upper terminals.
void buildTransistor(SymbolData& s, bool mosfet) {
    setIdentity(s, "Q", "SOT-23");
    addPinWithLength(s, "1", mosfet ? "G" : "B", {-7.62f, 0.f}, 0.f, 3.81f, "input");
    addPinWithLength(s, "2", mosfet ? "S" : "E", {2.54f, 7.62f}, 270.f, 3.81f, "passive");
    addPinWithLength(s, "3", mosfet ? "D" : "C", {2.54f, -7.62f}, 90.f, 3.81f, "passive");
    addCircle(s, {0.f, 0.f}, 3.81f);
    addPolyline(s, {{-2.54f, 2.54f}, {-2.54f, -2.54f}});
    if (mosfet) {
        addPolyline(s, {{-1.27f, -1.27f}, {-1.27f, -2.54f}});
        addPolyline(s, {{-1.27f, 0.635f}, {-1.27f, -0.635f}});
        addPolyline(s, {{-1.27f, 2.54f}, {-1.27f, 1.27f}});
    } else {
        addPolyline(s, {{-2.54f, -1.27f}, {2.54f, -2.54f}});
        addPolyline(s, {{-2.54f, 1.27f}, {2.54f, 2.54f}});
    }
}

void buildDisplayModule(SymbolData& s, const char* label) {
    setIdentity(s, "DS", "PinHeader_1x04_P2.54mm");
    addPin(s, "1", "GND", -15.24f, 3.81f, 0.f, "power_in");
    addPin(s, "2", "VCC", -15.24f, -3.81f, 0.f, "power_in");
    addPin(s, "3", "SCL", -15.24f, -1.27f, 0.f, "bidirectional");
    addPin(s, "4", "SDA", -15.24f, 1.27f, 0.f, "bidirectional");
    addRectangle(s, {-10.16f, 7.62f}, {10.16f, -7.62f});
    addRectangle(s, {-6.35f, 3.81f}, {6.35f, -3.81f});
    addPolyline(s, {{-10.16f, 5.08f}, {-7.62f, 5.08f}, {-7.62f, -5.08f}, {-10.16f, -5.08f}});
    addText(s, label, {-4.45f, 0.f}, 0.f);
}

// A regulator box; VIN, GND and VOUT numbered by the caller.
void buildRegulator(SymbolData& s, const char* footprint, const char* vin, const char* gnd,
                    const char* vout) {
    setIdentity(s, "U", footprint);
    addPin(s, vin, "VIN", -12.7f, -2.54f, 0.f, "power_in");
    addPin(s, gnd, "GND", 0.f, 10.16f, 270.f, "power_in");
    addPin(s, vout, "VOUT", 12.7f, -2.54f, 180.f, "power_out");
    addRectangle(s, {-7.62f, 5.08f}, {7.62f, -5.08f});
}

void buildPointPart(SymbolData& s, const char* prefix, const char* footprint) {
    setIdentity(s, prefix, footprint);
    addPassivePin(s, "1", "1", {0.f, -5.08f}, 90);
}

struct ChipPin {
    const char* number;
    const char* name;
    float x, y, orientation;
    const char* type;
};

template <size_t N>
void buildChip(SymbolData& s, const char* footprint, const ChipPin (&pins)[N], Point2f a,
               Point2f b) {
    setIdentity(s, "U", footprint);
    for (const auto& p : pins) addPin(s, p.number, p.name, p.x, p.y, p.orientation, p.type);
    addRectangle(s, a, b);
}

const ChipPin kTp4056[] = {
    {"1", "TEMP", -12.7f, -5.08f, 0.f, "input"},
    {"2", "PROG", -12.7f, 0.f, 0.f, "passive"},
    {"[3,9]", "GND", 0.f, 12.7f, 270.f, "power_in"},
    {"4", "VCC", -12.7f, -10.16f, 0.f, "power_in"},
    {"5", "BAT", 12.7f, -10.16f, 180.f, "power_out"},
    {"6", "STDBY", 12.7f, -5.08f, 180.f, "open_collector"},
    {"7", "CHRG", 12.7f, 0.f, 180.f, "open_collector"},
    {"8", "CE", -12.7f, 5.08f, 0.f, "input"},
};

const ChipPin kDw01a[] = {
    {"1", "OD", 10.16f, -2.54f, 180.f, "output"},
    {"2", "CS", -10.16f, 2.54f, 0.f, "input"},
    {"3", "OC", 10.16f, 2.54f, 180.f, "output"},
    {"4", "TD", -10.16f, -2.54f, 0.f, "input"},
    {"5", "VCC", 0.f, -10.16f, 90.f, "power_in"},
    {"6", "GND", 0.f, 10.16f, 270.f, "power_in"},
};

const ChipPin kMp1584[] = {
    {"1", "SW", 12.7f, -7.62f, 180.f, "output"},
    {"2", "EN", -12.7f, -2.54f, 0.f, "input"},
    {"3", "COMP", -12.7f, 2.54f, 0.f, "passive"},
    {"4", "FB", 12.7f, 0.f, 180.f, "input"},
    {"[5,9]", "GND", 0.f, 12.7f, 270.f, "power_in"},
    {"6", "FREQ", -12.7f, 7.62f, 0.f, "passive"},
    {"7", "VIN", -12.7f, -7.62f, 0.f, "power_in"},
    {"8", "BST", 12.7f, -2.54f, 180.f, "passive"},
};

const ChipPin kMt3608[] = {
    {"1", "SW", 10.16f, -2.54f, 180.f, "output"},
    {"2", "GND", 0.f, 10.16f, 270.f, "power_in"},
    {"3", "FB", 10.16f, 2.54f, 180.f, "input"},
    {"4", "EN", -10.16f, 2.54f, 0.f, "input"},
    {"5", "IN", -10.16f, -2.54f, 0.f, "power_in"},
    {"6", "NC", 0.f, -10.16f, 90.f, "no_connect"},
};

constexpr const char* kSoic8Ep = "SOIC-8-1EP_3.9x4.9mm_P1.27mm_EP2.41x3.3mm";

} // namespace

bool buildDiscreteSymbol(const std::string& partName, SymbolData& symbol) {
    if (partName == "Diode")
        buildDiode(symbol, false);
    else if (partName == "Schottky Diode" || partName == "Zener Diode" ||
             partName == "TVS Diode")
        buildDiode(symbol, true);
    else if (partName == "Dual Diode Series")
        buildDualDiodeSeries(symbol);
    else if (partName == "LED")
        buildLed(symbol);
    else if (partName == "Bridge Rectifier")
        buildBridge(symbol);
    else if (partName.find("BJT") != std::string::npos)
        buildTransistor(symbol, false);
    else if (partName.find("MOSFET") != std::string::npos)
        buildTransistor(symbol, true);
    else
        return false;
    return true;
}

SevenSegmentName parseSevenSegmentName(const std::string& partName) {
    SevenSegmentName out;
    std::string lower = partName;
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (lower.rfind("7-segment", 0) != 0 && lower.rfind("7 segment", 0) != 0 &&
        lower.rfind("7segment", 0) != 0)
        return out;
    out.recognised = true;

    // The first number after the leading 7, not counting the last character.
    for (size_t i = 1; i + 1 < lower.size(); ++i) {
        if (!isDigit(lower[i])) continue;
        const int count = readNumber(lower, i, lower.size(), 9);
        if (count >= 1 && count <= 8) out.digits = count;
        break;
    }

    out.commonAnode = lower.find("ca") != std::string::npos && lower.find("cc") == std::string::npos;

    size_t runStart = lower.size();
    while (runStart > 0 && isDigit(lower[runStart - 1])) --runStart;
    if (runStart < lower.size() && runStart > 0 && !isLetter(lower[runStart - 1]))
        out.pinTotal = std::min(readNumber(lower, runStart, lower.size(), kMaxBuiltinPins),
                                kMaxBuiltinPins);
    return out;
}

bool buildSevenSegmentSymbol(const std::string& partName, SymbolData& symbol) {
    const SevenSegmentName parsed = parseSevenSegmentName(partName);
    if (!parsed.recognised) return false;
    symbol.referencePrefix = "DS";
    symbol.footprint.clear();

    const int d = parsed.digits;
    const int c = std::max(d, 2);
    const int e = std::max(0, parsed.pinTotal - c - 8);
    const float h = static_cast<float>(std::max(c + e, 8)) * 1.27f + 2.54f;

    static const char* const kSegments[] = {"A", "B", "C", "D", "E", "F", "G", "DP"};
    for (int i = 1; i <= 8; ++i)
        addPin(symbol, std::to_string(i), kSegments[i - 1], -15.24f,
               static_cast<float>(i) * 2.54f - h, 0.f, "passive");
    const std::string common = parsed.commonAnode ? "CA" : "CC";
    const char* commonType = parsed.commonAnode ? "power_in" : "passive";
    for (int k = 1; k <= c; ++k)
        addPin(symbol, std::to_string(8 + k), d == 1 ? common : common + std::to_string(k),
               15.24f, static_cast<float>(k) * 2.54f - h, 180.f, commonType);
    for (int j = 0; j < e; ++j)
        addPin(symbol, std::to_string(9 + c + j), "", 15.24f,
               static_cast<float>(c + j + 1) * 2.54f - h, 180.f, "passive");

    addRectangle(symbol, {-10.16f, h}, {10.16f, -h});
    const float w = 17.32f / static_cast<float>(d);
    const float top = 2.54f - h;
    const float bottom = h - 2.54f;
    for (int j = 0; j < d; ++j) {
        const float x = static_cast<float>(j) * w - 8.66f;
        addPolyline(symbol, {{x + 0.25f * w, top}, {x + 0.75f * w, top}, {x + 0.6f * w, bottom},
                             {x + 0.1f * w, bottom}, {x + 0.25f * w, top}});
        addPolyline(symbol, {{x + 0.17f * w, 0.f}, {x + 0.68f * w, 0.f}});
    }
    addText(symbol, parsed.commonAnode ? "COMMON ANODE" : "COMMON CATHODE", {0.f, h - 1.f}, 0.f);
    return true;
}

bool buildDisplaySymbol(const std::string& partName, SymbolData& symbol) {
    if (buildSevenSegmentSymbol(partName, symbol)) return true;
    if (partName == "I2C OLED Display")
        buildDisplayModule(symbol, "OLED I2C");
    else if (partName == "Display Module")
        buildDisplayModule(symbol, "DISPLAY");
    else
        return false;
    return true;
}

bool buildPowerPartSymbol(const std::string& partName, SymbolData& symbol) {
    if (partName == "LDO Regulator") {
        buildRegulator(symbol, "SOT-223-3_TabPin2", "3", "1", "2");
    } else if (partName == "Buck Converter") {
        buildRegulator(symbol, "Converter_DCDC_RECOM_R-78E-0.5_THT", "1", "2", "3");
    } else if (partName == "Earth GND" || partName == "Test Point" || partName == "Fuse") {
        buildPointPart(symbol, partName == "Fuse" ? "F" : "TP", "TestPoint_Pad_1.0x1.0mm");
        addCircle(symbol, {0.f, 0.f}, 2.54f);
    } else if (partName == "Mounting Hole") {
        buildPointPart(symbol, "H", "Mounting Hole M3 (Plated)");
        addCircle(symbol, {0.f, 0.f}, 2.54f);
        addCircle(symbol, {0.f, 0.f}, 1.27f);
    } else if (partName == "Solder Jumper 2P") {
        setIdentity(symbol, "JP", "Solder Jumper 2P");
        addPassivePin(symbol, "1", "1", {-5.08f, 0.f}, 0);
        addPassivePin(symbol, "2", "2", {5.08f, 0.f}, 180);
        addRectangle(symbol, {-2.54f, -2.54f}, {-0.635f, 2.54f});
        addRectangle(symbol, {0.635f, -2.54f}, {2.54f, 2.54f});
    } else if (partName == "Solder Jumper 3P") {
        setIdentity(symbol, "JP", "Solder Jumper 3P");
        addPassivePin(symbol, "1", "1", {-7.62f, 0.f}, 0);
        addPassivePin(symbol, "2", "2", {0.f, 5.08f}, 270);
        addPassivePin(symbol, "3", "3", {7.62f, 0.f}, 180);
        addRectangle(symbol, {-5.08f, -2.54f}, {5.08f, 2.54f});
    } else if (partName == "Solder Pad") {
        buildPointPart(symbol, "PAD", "Solder Pad 1.5x3.0mm");
        addRectangle(symbol, {-2.54f, -2.54f}, {2.54f, 2.54f});
    } else if (partName == "Charger TP4056") {
        buildChip(symbol, kSoic8Ep, kTp4056, {-7.62f, 7.62f}, {7.62f, -12.7f});
    } else if (partName == "Battery Protection DW01A") {
        buildChip(symbol, "SOT-23-6", kDw01a, {-5.08f, 5.08f}, {5.08f, -5.08f});
    } else if (partName == "Buck MP1584EN") {
        buildChip(symbol, kSoic8Ep, kMp1584, {-7.62f, 7.62f}, {7.62f, -10.16f});
    } else if (partName == "Boost MT3608") {
        buildChip(symbol, "SOT-23-6", kMt3608, {-5.08f, 5.08f}, {5.08f, -5.08f});
    } else {
        return false;
    }
    return true;
}
