#pragma once
// Building blocks for the symbols the schematic editor draws from code for
// common part names. Everything works on a KicadData::SymbolData in library
// millimetres, Y pointing down; pin orientation 0 = pin on the left side,
// 90 = top, 180 = right side, 270 = bottom. Shapes are appended unfilled with
// the default stroke, unit 0. No state is kept: any thread may call these.
#include "library/KicadSymbolData.hpp"

#include <string>
#include <vector>

// The most pins a built-in symbol takes from a number in a part name or from
// a caller's request; larger numbers are cut down to this.
inline constexpr int kMaxBuiltinPins = 256;

// The grid built-in bodies and pins are laid out on, in millimetres.
inline constexpr float kPitch = 2.54f;

// Appends a "passive" pin of length 2.54.
// The reference prefix and default footprint of a built-in symbol.
inline void setIdentity(KicadData::SymbolData& symbol, const std::string& referencePrefix,
                        const std::string& footprint) {
    symbol.referencePrefix = referencePrefix;
    symbol.footprint = footprint;
}

void addPassivePin(KicadData::SymbolData& symbol, const std::string& number,
                   const std::string& name, KicadData::Point2f position, int orientation);
// Appends a "passive" pin of length 2.54 whose number and name are both
// `label`, at (x, -yUp): the y is given upward.
void addPassivePinYUp(KicadData::SymbolData& symbol, const std::string& label, float x,
                      float yUp, int orientation);
// A pin of length 5.08.
KicadData::PinData makePin(const std::string& number, const std::string& name,
                           KicadData::Point2f position, float orientation,
                           const std::string& electricalType);
void addPin(KicadData::SymbolData& symbol, const std::string& number, const std::string& name,
            KicadData::Point2f position, float orientation, const std::string& electricalType);
void addPin(KicadData::SymbolData& symbol, const std::string& number, const std::string& name,
            float x, float y, float orientation, const std::string& electricalType);
// Appends a pin with every field given.
void addPinWithLength(KicadData::SymbolData& symbol, const std::string& number,
                      const std::string& name, KicadData::Point2f position, float orientation,
                      float length, const std::string& electricalType);

void addPolyline(KicadData::SymbolData& symbol, std::vector<KicadData::Point2f> points,
                 bool filled = false);
void addRectangle(KicadData::SymbolData& symbol, KicadData::Point2f a, KicadData::Point2f b);
void addCircle(KicadData::SymbolData& symbol, KicadData::Point2f centre, float radius);
// An arc through three points, start, mid and end.
void addArc(KicadData::SymbolData& symbol, KicadData::Point2f start, KicadData::Point2f mid,
            KicadData::Point2f end);
// Appends a text of size 1.27.
void addText(KicadData::SymbolData& symbol, const std::string& text,
             KicadData::Point2f position, float angle);
// The USB trident figure with its shaft centred on `at`.
void addUsbLogo(KicadData::SymbolData& symbol, KicadData::Point2f at);

// Electrical type of a microcontroller pin from its name: "power_in" for
// names holding VDD, VSS or VBAT, "input" for NRST and BOOT0, else
// "bidirectional". Case-sensitive.
std::string pinTypeForName(const std::string& pinName);

// Dual-in-line style box: left names numbered from 1 downward, right names
// numbered on from the bottom back up, so the first right name is at the top
// with the highest number.
void buildTwoColumnBox(KicadData::SymbolData& symbol, const std::string& referencePrefix,
                       const std::string& footprint, const std::vector<std::string>& leftNames,
                       const std::vector<std::string>& rightNames);

struct AutoBoxPin {
    std::string number;
    std::string name;
    std::string electricalType;
};

// Box with pins on four sides chosen by electrical type: supplies on top,
// grounds at the bottom, outputs right, the rest left, left and right
// balanced.
void buildAutoBox(KicadData::SymbolData& symbol, const std::string& referencePrefix,
                  const std::string& footprint, const std::vector<AutoBoxPin>& pins);
