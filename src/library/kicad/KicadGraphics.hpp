#pragma once
// Drawing items and texts of a KiCad footprint (and the shapes of custom pad
// primitives): lines, circles, arcs, polygons, Bezier curves, rectangles and
// texts, current and legacy forms. Every arc form ends as centre, start
// point, radius and signed sweep; rectangles become closed polygons, curves
// points, and texts are moved from their justified anchor to their centre.
// Lengths in mils; angles in degrees in the board's orientation (the file's
// angle negated).
#include "library/KicadFootprintData.hpp"
#include "library/kicad/KicadTokens.hpp"

#include <string_view>
#include <vector>

namespace KicadData {

// How a text is anchored while it is read.
struct TextJustify {
    int horizontal = 0; // -1 left, 0 centre, 1 right
    int vertical = 0;   // -1 top, 0 centre, 1 bottom
    bool mirror = false;
    bool upright = true; // keep the text readable (turned by 180 when upside down)
};

// Reads one drawing item whose keyword ("fp_line", "gr_arc", "fp_text", ...)
// the cursor has just passed, up to and including its closing ")".
// `footprintRotation` is subtracted from a text's "at" angle; the reference
// angle is what the upright rule keeps texts readable against. Throws (from
// parseStrictFloat) when an angle is not a number.
void parseGraphic(TokenCursor& cursor, GraphicData& item, std::string_view keyword, float footprintRotation,
                  float referenceAngle);

// Reads the words of a "justify" group up to and including its ")".
void parseJustify(TokenCursor& cursor, TextJustify& justify);

// Applies the upright rule and moves `pos` (and `start`) from the justified
// anchor to the text's centre, measured with the stroke font.
void placeText(GraphicData& item, const TextJustify& justify, float referenceAngle);

// The points of a "pts" group, the cursor behind its keyword, up to and
// including its ")": "xy" points and "arc" items (through a middle point,
// by angle, or just their two ends) in order.
void parsePoints(TokenCursor& cursor, std::vector<Vec2f>& points);

// Points of the arc around `center` beginning at `point` and turning by
// `sweepDegrees`; nothing for a zero radius. Appended to `points`, and to
// `alsoTo` as well when given.
void appendArcByAngle(Vec2f center, Vec2f point, float sweepDegrees, std::vector<Vec2f>& points,
                      std::vector<Vec2f>* alsoTo = nullptr);

// Points of the arc from `first` through `middle` to `last`; collinear
// points are appended as they stand.
void appendArcThroughPoints(Vec2f first, Vec2f middle, Vec2f last, std::vector<Vec2f>& points,
                            std::vector<Vec2f>* alsoTo = nullptr);

// segments + 1 points of the cubic Bezier curve p0..p3.
void appendBezier(Vec2f p0, Vec2f p1, Vec2f p2, Vec2f p3, std::vector<Vec2f>& points, int segments);

} // namespace KicadData
