#include "schematic/BuiltinSymbolBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

using KicadData::Point2f;
using KicadData::SymbolData;

namespace {

bool isPowerWord(const std::string& name) {
    return name == "GND" || name == "VCC" || name == "VDD" || name == "VIN" || name == "VM";
}

// Ground pins of a box: the name without "~", "{" and "}", upper-cased,
// contains GND, begins with VSS, or is EP or PAD.
bool isGroundName(const std::string& name) {
    std::string plain;
    plain.reserve(name.size());
    for (char ch : name) {
        if (ch == '~' || ch == '{' || ch == '}') continue;
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        plain.push_back(ch);
    }
    return plain.find("GND") != std::string::npos || plain.rfind("VSS", 0) == 0 ||
           plain == "EP" || plain == "PAD";
}

bool goesRight(const std::string& type) {
    return type == "output" || type == "tri_state" || type == "open_collector" ||
           type == "open_emitter" || type == "no_connect";
}

// Whole pitches needed to cover half of `span` millimetres, rounded up. The
// small slack keeps an exact multiple from rounding up one step through float
// noise.
int halfSpanPitches(double span) {
    return static_cast<int>(std::ceil(span * 0.5 / 2.54 - 1e-6));
}

} // namespace

void addPinWithLength(SymbolData& symbol, const std::string& number, const std::string& name,
                      Point2f position, float orientation, float length,
                      const std::string& electricalType) {
    KicadData::PinData pin;
    pin.number = number;
    pin.name = name;
    pin.x = position.x;
    pin.y = position.y;
    pin.orientation = orientation;
    pin.length = length;
    pin.electricalType = electricalType;
    symbol.pins.push_back(std::move(pin));
}

void addPassivePin(SymbolData& symbol, const std::string& number, const std::string& name,
                   Point2f position, int orientation) {
    addPinWithLength(symbol, number, name, position, static_cast<float>(orientation), 2.54f,
                     "passive");
}

void addPassivePinYUp(SymbolData& symbol, const std::string& label, float x, float yUp,
                      int orientation) {
    addPassivePin(symbol, label, label, {x, -yUp}, orientation);
}

KicadData::PinData makePin(const std::string& number, const std::string& name,
                           Point2f position, float orientation,
                           const std::string& electricalType) {
    KicadData::PinData pin;
    pin.number = number;
    pin.name = name;
    pin.x = position.x;
    pin.y = position.y;
    pin.orientation = orientation;
    pin.length = 5.08f;
    pin.electricalType = electricalType;
    return pin;
}

void addPin(SymbolData& symbol, const std::string& number, const std::string& name,
            Point2f position, float orientation, const std::string& electricalType) {
    symbol.pins.push_back(makePin(number, name, position, orientation, electricalType));
}

void addPin(SymbolData& symbol, const std::string& number, const std::string& name, float x,
            float y, float orientation, const std::string& electricalType) {
    addPin(symbol, number, name, Point2f{x, y}, orientation, electricalType);
}

void addPolyline(SymbolData& symbol, std::vector<Point2f> points, bool filled) {
    KicadData::PolylineData line;
    line.points = std::move(points);
    line.filled = filled;
    symbol.polylines.push_back(std::move(line));
}

void addRectangle(SymbolData& symbol, Point2f a, Point2f b) {
    KicadData::RectData rect;
    rect.x1 = a.x;
    rect.y1 = a.y;
    rect.x2 = b.x;
    rect.y2 = b.y;
    symbol.rectangles.push_back(rect);
}

void addCircle(SymbolData& symbol, Point2f centre, float radius) {
    KicadData::CircleData circle;
    circle.centerX = centre.x;
    circle.centerY = centre.y;
    circle.radius = radius;
    symbol.circles.push_back(circle);
}

void addArc(SymbolData& symbol, Point2f start, Point2f mid, Point2f end) {
    KicadData::ArcData arc;
    arc.startX = start.x;
    arc.startY = start.y;
    arc.midX = mid.x;
    arc.midY = mid.y;
    arc.endX = end.x;
    arc.endY = end.y;
    symbol.arcs.push_back(arc);
}

void addText(SymbolData& symbol, const std::string& text, Point2f position, float angle) {
    KicadData::TextData t;
    t.text = text;
    t.x = position.x;
    t.y = position.y;
    t.angle = angle;
    t.size = 1.27f;
    symbol.texts.push_back(std::move(t));
}

void addUsbLogo(SymbolData& symbol, Point2f at) {
    const float a = at.x;
    const float b = at.y;
    addCircle(symbol, {a, b - 6.35f}, 1.27f);
    addPolyline(symbol, {{a, b - 5.08f}, {a, b + 5.08f}});
    addPolyline(symbol, {{a, b - 2.54f}, {a - 5.08f, b + 2.54f}, {a - 5.08f, b + 5.08f}});
    addCircle(symbol, {a - 5.08f, b + 5.08f}, 0.76f);
    addPolyline(symbol, {{a, b - 1.27f}, {a + 5.08f, b + 3.81f}, {a + 5.08f, b + 6.35f}});
    addRectangle(symbol, {a + 4.19f, b + 6.35f}, {a + 5.97f, b + 8.13f});
    addPolyline(symbol,
                {{a - 1.52f, b + 5.08f}, {a, b + 8.64f}, {a + 1.52f, b + 5.08f}, {a - 1.52f, b + 5.08f}});
}

std::string pinTypeForName(const std::string& pinName) {
    if (pinName.find("VDD") != std::string::npos || pinName.find("VSS") != std::string::npos ||
        pinName.find("VBAT") != std::string::npos)
        return "power_in";
    if (pinName == "NRST" || pinName == "BOOT0") return "input";
    return "bidirectional";
}

void buildTwoColumnBox(SymbolData& symbol, const std::string& referencePrefix,
                       const std::string& footprint, const std::vector<std::string>& leftNames,
                       const std::vector<std::string>& rightNames) {
    symbol.referencePrefix = referencePrefix;
    symbol.footprint = footprint;
    const size_t left = leftNames.size();
    const size_t right = rightNames.size();
    const float t = static_cast<float>(std::max(left, right)) * 1.27f + 2.54f;
    auto typeOf = [](const std::string& n) { return isPowerWord(n) ? "power_in" : "bidirectional"; };
    for (size_t i = 0; i < left; ++i)
        addPin(symbol, std::to_string(i + 1), leftNames[i],
               {-12.7f, static_cast<float>(i) * kPitch + kPitch - t}, 0.f, typeOf(leftNames[i]));
    for (size_t j = 0; j < right; ++j)
        addPin(symbol, std::to_string(left + right - j), rightNames[j],
               {12.7f, static_cast<float>(j) * kPitch + kPitch - t}, 180.f,
               typeOf(rightNames[j]));
    addRectangle(symbol, {-7.62f, t}, {7.62f, -t});
}

void buildAutoBox(SymbolData& symbol, const std::string& referencePrefix,
                  const std::string& footprint, const std::vector<AutoBoxPin>& pins) {
    symbol.referencePrefix = referencePrefix;
    symbol.footprint = footprint;

    std::deque<const AutoBoxPin*> left, right;
    std::vector<const AutoBoxPin*> top, bottom;
    for (const auto& p : pins) {
        if (p.electricalType == "power_in" || p.electricalType == "power_out")
            (isGroundName(p.name) ? bottom : top).push_back(&p);
        else if (goesRight(p.electricalType))
            right.push_back(&p);
        else
            left.push_back(&p);
    }
    while (right.size() + 1 < left.size()) {
        right.push_front(left.back());
        left.pop_back();
    }
    while (left.size() + 1 < right.size()) {
        left.push_back(right.front());
        right.pop_front();
    }

    // Half height: (max(left, right) + 1) pitches, halved and rounded up to a pitch.
    const size_t rows = std::max(left.size(), right.size()) + 1;
    const float m = static_cast<float>((rows + 1) / 2) * kPitch;

    size_t longestLeft = 0, longestRight = 0;
    for (const auto* p : left) longestLeft = std::max(longestLeft, p->name.size());
    for (const auto* p : right) longestRight = std::max(longestRight, p->name.size());
    const double byNames = static_cast<double>(longestLeft + longestRight) * 0.65 + 5.08;
    const double byEnds = static_cast<double>(std::max(top.size(), bottom.size()) + 1) * 2.54;
    const double width = std::max({byNames, byEnds, 10.16});
    const float u = static_cast<float>(halfSpanPitches(width)) * kPitch;

    auto offset = [](size_t n, size_t k) {
        return -static_cast<float>(n - 1) * 1.27f + static_cast<float>(k) * kPitch;
    };
    auto place = [&](const auto& side, auto position, float orientation) {
        for (size_t k = 0; k < side.size(); ++k) {
            const AutoBoxPin& p = *side[k];
            addPin(symbol, p.number, p.name, position(offset(side.size(), k)), orientation,
                   p.electricalType);
        }
    };
    place(left, [&](float o) { return Point2f{-u - 5.08f, o}; }, 0.f);
    place(right, [&](float o) { return Point2f{u + 5.08f, o}; }, 180.f);
    place(top, [&](float o) { return Point2f{o, -m - 5.08f}; }, 90.f);
    place(bottom, [&](float o) { return Point2f{o, m + 5.08f}; }, 270.f);

    addRectangle(symbol, {-u, m}, {u, -m});
}
