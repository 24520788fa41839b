#pragma once
// A library symbol as the local part libraries hand it out. Lengths and
// positions are in library millimetres; angles in degrees.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KicadData {

struct LibPoint {
    float x = 0.f;
    float y = 0.f;
};

struct SymbolPin {
    std::string name;
    std::string number;
    float x = 0.f;
    float y = 0.f;
    float orientation = 0.f;  // degrees
    float length = 2.54f;
    std::string electricalType = "passive";
    bool hidden = false;
    int unit = 0;  // 0: every unit
    float nameTextSize = 1.27f;
    float numberTextSize = 1.27f;
};

struct SymbolRect {
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
    int unit = 0;
    bool filled = false;
    int fillKind = 0;
    float width = 0.f;
    uint32_t strokeColor = 0;
    uint32_t fillColor = 0;
};

struct SymbolPolyline {
    std::vector<LibPoint> points;
    int unit = 0;
    bool filled = false;
    int fillKind = 0;
    float width = 0.f;
    uint32_t strokeColor = 0;
    uint32_t fillColor = 0;
};

struct SymbolCircle {
    float cx = 0.f, cy = 0.f, radius = 0.f;
    int unit = 0;
    bool filled = false;
    int fillKind = 0;
    float width = 0.f;
    uint32_t strokeColor = 0;
    uint32_t fillColor = 0;
};

struct SymbolArc {
    LibPoint start, mid, end;
    int unit = 0;
    int fillKind = 0;
    float width = 0.f;
    uint32_t strokeColor = 0;
    uint32_t fillColor = 0;
};

struct SymbolText {
    std::string content;
    float x = 0.f, y = 0.f;
    float angle = 0.f;
    int unit = 0;
    float size = 1.27f;
    uint32_t color = 0;
};

struct SymbolData {
    std::string name;
    std::string defaultFootprint;  // empty when the symbol names none
    std::string sourceFile;        // the library file it was loaded from
    std::string referencePrefix = "U";
    bool isPower = false;
    bool hidePinNames = false;
    bool hidePinNumbers = false;
    float pinNameOffset = 0.508f;
    std::map<std::string, std::string> properties;
    std::vector<SymbolPin> pins;
    std::vector<SymbolRect> rectangles;
    std::vector<SymbolPolyline> polylines;
    std::vector<SymbolCircle> circles;
    std::vector<SymbolArc> arcs;
    std::vector<SymbolText> texts;
};

} // namespace KicadData
