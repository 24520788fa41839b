#pragma once
// The geometry of pins and of a library symbol fitted into a box: where a
// pin's name and number go, the text box of such a label, the view that fits
// one unit of a symbol into a box and the mapping of symbol points to the
// screen. Everything here is pure; the drawing is in ui/SymbolPreviewView.
#include "core/PlaneGeometry.hpp"
#include "library/KicadSymbolData.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

// One pin ready to draw, in screen pixels.
struct PinGraphic {
    Vec2f start;  // the connection end
    Vec2f end;    // the end at the symbol body
    std::string name;
    std::string number;
    float nameSize = 10.f;
    float numberSize = 10.f;
    bool hidden = false;
};

struct PinLabelOptions {
    bool showNames = true;
    bool showNumbers = true;
    float nameOffset = 0.f;    // pixels; above 0 puts names inside the body
    float numberOffset = 0.f;  // pixels between the pin and its number
};

// One text beside a pin.
struct PinLabel {
    std::string text;
    Vec2f position;
    Vec2f anchor;           // fractions of the text box
    bool vertical = false;  // drawn turned by 90 degrees (reads upwards)
    float size = 10.f;
    bool isName = false;    // false for a number
};

// The name and number labels of a pin (none for a hidden pin). A name of "~"
// is not shown. Names inside the body (nameOffset > 0) sit beyond the body
// end, the number above the pin's middle; names outside take the place above
// the pin and push the number below it.
std::vector<PinLabel> layoutPinLabels(const PinGraphic& pin, const PinLabelOptions& options);

// The width and height of a text at a size (measureSchematicText on screen).
using SchematicTextMeasure = std::function<Vec2f(const std::string& text, float size)>;

// The four corners of a label's text box, as the text is drawn (turned for a
// vertical label); used by hit tests.
std::array<Vec2f, 4> pinLabelCorners(const PinLabel& label, const SchematicTextMeasure& measure);

// Where a symbol is drawn: symbol point p maps to
// offset + scale * turn(rotation, (mirrored ? -p.x : p.x, p.y)).
struct SymbolView {
    Vec2f offset;
    float scale = 10.f;     // pixels per symbol unit
    float rotation = 0.f;   // degrees
    bool mirrored = false;
    int unit = 1;           // the unit shown
};

Vec2f symbolToScreen(const SymbolView& view, Vec2f p);
// A stroke width in pixels: (w when above 0, else 0.1524) * scale, at least 1.
float symbolWidthToScreen(const SymbolView& view, float width);

// The view that fits `unit` of the symbol into the box (scale 10 at the box
// centre when the unit shows nothing): its bounds grown by 2 on every side
// fill the box less `margin` (a share of the box) on each side, at a scale of
// at least 0.5.
SymbolView fitSymbolView(const KicadData::SymbolData& symbol, Vec2f boxMin, Vec2f boxMax, int unit, float margin);

// A shape's fill mode: its fill type when 1, 2 or 3; otherwise 2 when its
// filled flag is set, else 0.
int symbolFillMode(int32_t fillType, bool filled);

// A polyline as drawn: closed when its first and last points coincide (then
// the repeated last point is dropped when it has four or more points) or when
// it is filled (fillMode not 0).
struct PolylineOutline {
    std::vector<Vec2f> points;
    bool closed = false;
};
PolylineOutline polylineOutline(const std::vector<Vec2f>& points, int fillMode);
