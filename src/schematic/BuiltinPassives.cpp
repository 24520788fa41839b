#include "schematic/BuiltinPassives.hpp"

#include "schematic/BuiltinSymbolBuilder.hpp"

using KicadData::Point2f;
using KicadData::SymbolData;

namespace {

void addZigzag(SymbolData& s) {
    addPolyline(s, {{-5.08f, 0.f}, {-3.81f, -1.27f}, {-1.27f, 1.27f}, {1.27f, -1.27f},
                    {3.81f, 1.27f}, {5.08f, 0.f}});
}

void addPlates(SymbolData& s) {
    addPolyline(s, {{-1.27f, 2.54f}, {-1.27f, -2.54f}});
    addPolyline(s, {{1.27f, 2.54f}, {1.27f, -2.54f}});
}

void buildResistor(SymbolData& s) {
    setIdentity(s, "R", "R_0805_2012Metric");
    addPassivePin(s, "1", "~", {-7.62f, 0.f}, 0);
    addPassivePin(s, "2", "~", {7.62f, 0.f}, 180);
    addZigzag(s);
}

void buildPotentiometer(SymbolData& s) {
    setIdentity(s, "RV", "Potentiometer_Alps_RK09L");
    addPassivePin(s, "1", "1", {-7.62f, 0.f}, 0);
    addPassivePin(s, "2", "2", {0.f, -5.08f}, 90);
    addPassivePin(s, "3", "3", {7.62f, 0.f}, 180);
    addZigzag(s);
    addPolyline(s, {{-1.27f, -2.54f}, {0.f, -1.27f}, {1.27f, -2.54f}});
}

void buildCapacitor(SymbolData& s, bool polarized) {
    if (polarized)
        setIdentity(s, "C", "CP_Elec_8x10");
    else
        setIdentity(s, "C", "C_0805_2012Metric");
    addPinWithLength(s, "1", polarized ? "+" : "~", {-5.08f, 0.f}, 0.f, 3.81f, "passive");
    addPinWithLength(s, "2", polarized ? "-" : "~", {5.08f, 0.f}, 180.f, 3.81f, "passive");
    addPlates(s);
    if (polarized) {
        addPolyline(s, {{-3.81f, -1.27f}, {-2.54f, -1.27f}});
        addPolyline(s, {{-3.175f, -0.635f}, {-3.175f, -1.905f}});
    }
}

void buildInductor(SymbolData& s) {
    setIdentity(s, "L", "L_0805_2012Metric");
    addPassivePin(s, "1", "~", {-6.35f, 0.f}, 0);
    addPassivePin(s, "2", "~", {6.35f, 0.f}, 180);
    addArc(s, {-3.81f, 0.f}, {-2.54f, -1.27f}, {-1.27f, 0.f});
    addArc(s, {-1.27f, 0.f}, {0.f, -1.27f}, {1.27f, 0.f});
    addArc(s, {1.27f, 0.f}, {2.54f, -1.27f}, {3.81f, 0.f});
}

void buildCrystal(SymbolData& s, bool fourPin) {
    if (fourPin)
        setIdentity(s, "Y", "Crystal 3225");
    else
        setIdentity(s, "Y", "HC49 Crystal (THT)");
    addPinWithLength(s, "1", "", {-3.81f, 0.f}, 0.f, 1.27f, "passive");
    addPinWithLength(s, fourPin ? "3" : "2", "", {3.81f, 0.f}, 180.f, 1.27f, "passive");
    if (fourPin) {
        addPassivePin(s, "2", "GND", {0.f, 6.35f}, 270);
        addPassivePin(s, "4", "GND", {0.f, -6.35f}, 90);
    }
    addPolyline(s, {{-2.54f, 0.f}, {-1.91f, 0.f}});
    addPolyline(s, {{1.91f, 0.f}, {2.54f, 0.f}});
    addPolyline(s, {{-1.91f, 1.91f}, {-1.91f, -1.91f}});
    addPolyline(s, {{1.91f, 1.91f}, {1.91f, -1.91f}});
    addRectangle(s, {-1.14f, -2.54f}, {1.14f, 2.54f});
}

void buildOscillator(SymbolData& s) {
    setIdentity(s, "Y", "Oscillator 3225");
    struct Entry {
        const char* number;
        const char* name;
        Point2f at;
        float orientation;
    };
    static const Entry kPins[] = {
        {"1", "OE/ST", {-8.89f, -2.54f}, 0.f},
        {"2", "GND", {-8.89f, 2.54f}, 0.f},
        {"3", "OUT", {8.89f, -2.54f}, 180.f},
        {"4", "VCC", {8.89f, 2.54f}, 180.f},
    };
    for (const auto& p : kPins) {
        const std::string name = p.name;
        const char* type = (name == "GND" || name == "VCC") ? "power_in"
                           : p.orientation == 0.f           ? "input"
                                                            : "output";
        addPinWithLength(s, p.number, name, p.at, p.orientation, 3.81f, type);
    }
    addRectangle(s, {-5.08f, 5.08f}, {5.08f, -5.08f});
    addPolyline(s, {{-2.54f, 0.f}, {-1.27f, -1.27f}, {0.f, 1.27f}, {1.27f, -1.27f}, {2.54f, 0.f}});
}

void buildTransformer(SymbolData& s) {
    setIdentity(s, "T", "Transformer_Pulse_EE16");
    addPinWithLength(s, "1", "PR1", {-7.62f, -5.08f}, 0.f, 3.81f, "passive");
    addPinWithLength(s, "2", "PR2", {-7.62f, 5.08f}, 0.f, 3.81f, "passive");
    addPinWithLength(s, "3", "SEC1", {7.62f, -5.08f}, 180.f, 3.81f, "passive");
    addPinWithLength(s, "4", "SEC2", {7.62f, 5.08f}, 180.f, 3.81f, "passive");
    addPolyline(s, {{-1.27f, -5.08f}, {-1.27f, 5.08f}});
    addPolyline(s, {{1.27f, -5.08f}, {1.27f, 5.08f}});
}

} // namespace

bool buildPassiveSymbol(const std::string& partName, SymbolData& symbol) {
    if (partName == "Resistor")
        buildResistor(symbol);
    else if (partName == "Potentiometer")
        buildPotentiometer(symbol);
    else if (partName == "Capacitor")
        buildCapacitor(symbol, false);
    else if (partName == "Polarized Capacitor")
        buildCapacitor(symbol, true);
    else if (partName == "Inductor")
        buildInductor(symbol);
    else if (partName == "Crystal")
        buildCrystal(symbol, false);
    else if (partName == "Crystal 4-Pin")
        buildCrystal(symbol, true);
    else if (partName == "Oscillator")
        buildOscillator(symbol);
    else if (partName == "Transformer")
        buildTransformer(symbol);
    else
        return false;
    return true;
}
