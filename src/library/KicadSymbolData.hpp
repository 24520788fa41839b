#pragma once
// A library symbol as the local part libraries hand it out. Lengths and
// positions are in library millimetres with the Y axis pointing down (a file's
// Y is negated on reading and again on writing); pin orientations are
// clockwise degrees (a file angle a is kept as (360 - a) mod 360); text
// angles are degrees. Colours are packed RGBA, red in the lowest byte; 0 is
// no colour.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KicadData {

struct Point2f {
    float x = 0.f;
    float y = 0.f;
};

struct PinData {
    std::string name;
    std::string number;
    float x = 0.f;
    float y = 0.f;
    float orientation = 0.f;  // clockwise degrees
    float length = 2.54f;
    std::string electricalType = "passive";  // the file's word
    std::string graphicStyle = "line";       // the file's pin shape word
    bool hidden = false;
    int32_t unit = 0;  // 0: common to every unit
    std::vector<std::string> alternates;
    float nameSize = 1.27f;
    float numberSize = 1.27f;
};

// Every drawing item carries the same style block: fillType 1 outline,
// 2 background, 3 colour; any other value means background when `filled`
// is set and none otherwise. A stroke width of 0 or less writes as 0.
struct RectData {
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
    int32_t unit = 0;
    bool filled = false;
    int32_t fillType = 0;
    float strokeWidth = 0.f;
    uint32_t strokeColour = 0;
    uint32_t fillColour = 0;
};

struct PolylineData {
    std::vector<Point2f> points;
    int32_t unit = 0;
    bool filled = false;
    int32_t fillType = 0;
    float strokeWidth = 0.f;
    uint32_t strokeColour = 0;
    uint32_t fillColour = 0;
};

struct CircleData {
    float centerX = 0.f, centerY = 0.f, radius = 0.f;
    int32_t unit = 0;
    bool filled = false;
    int32_t fillType = 0;
    float strokeWidth = 0.f;
    uint32_t strokeColour = 0;
    uint32_t fillColour = 0;
};

// An arc has no filled flag: it is filled when fillType is not 0.
struct ArcData {
    float startX = 0.f, startY = 0.f, midX = 0.f, midY = 0.f, endX = 0.f, endY = 0.f;
    int32_t unit = 0;
    int32_t fillType = 0;
    float strokeWidth = 0.f;
    uint32_t strokeColour = 0;
    uint32_t fillColour = 0;
};

struct TextData {
    std::string text;
    float x = 0.f, y = 0.f;
    float angle = 0.f;
    int32_t unit = 0;
    float size = 1.27f;
    uint32_t colour = 0;
};

struct SymbolData {
    std::string name;
    std::string extends;  // parent of a derived symbol; empty otherwise
    std::map<std::string, std::string> properties;
    std::string footprint;        // the whole Footprint property, nickname included
    std::string sourcePath;       // key of the library file it was registered from
    std::string referencePrefix;  // the Reference property ("U"); may be empty
    bool isPower = false;
    bool inBom = true;
    bool onBoard = true;
    int32_t extra = 0;
    int32_t bodyStyleCount = 0;
    bool resolved = false;  // has been through derived-symbol resolution
    bool pinNamesHidden = false;
    bool pinNumbersHidden = false;
    float pinNameOffset = 0.508f;
    std::vector<PinData> pins;
    std::vector<RectData> rectangles;
    std::vector<PolylineData> polylines;
    std::vector<CircleData> circles;
    std::vector<ArcData> arcs;
    std::vector<TextData> texts;
    // The footprint reference used to find the footprint beside the library:
    // after the first ':' of the property for a .kicad_sym symbol, the whole
    // reference for a legacy symbol or a linked one.
    std::string footprintName;

    // True when any pin, rectangle or polyline belongs to a unit above 1.
    bool hasMultipleUnits() const;
    // The box of what `unit` shows (see showsUnitItem): rectangle corners,
    // polyline points, circle boxes, the three points of each arc, and the
    // position and far end of each pin that is not hidden. False, with min
    // and max at (1e9, 1e9) and (-1e9, -1e9), when the unit shows nothing.
    bool unitBounds(int unit, Point2f& min, Point2f& max) const;
};

// Whether an item of `itemUnit` is shown when `unit` is: always on a symbol
// of one unit; on a symbol of several units when the item is common to all
// (unit 0) or belongs to that unit.
inline bool showsUnitItem(bool multipleUnits, int32_t itemUnit, int32_t unit) {
    return !multipleUnits || itemUnit == 0 || itemUnit == unit;
}

} // namespace KicadData
