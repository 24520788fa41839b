#pragma once
// The colours of schematic drawing (two fixed sets: paper and dark), the rule
// that decides between a shape's own colours and the theme's, and the pure
// geometry behind the schematic drawing primitives (arcs through three
// points, circle segment counts, overbar runs of pin names). Colours are
// packed 32-bit words, red in the lowest byte and alpha in the highest, as
// packColor (design/GraphicItems.hpp) makes them; 0 draws nothing.
#include "core/PlaneGeometry.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct SchematicTheme {
    uint32_t background = 0;       // canvas and preview background
    uint32_t grid = 0;             // grid lines
    uint32_t originCross = 0;      // origin cross of the symbol editor
    uint32_t crosshair = 0;        // pointer crosshair lines
    uint32_t bodyOutline = 0;      // outline of symbol shapes
    uint32_t bodyFill = 0;         // fill of symbol bodies
    uint32_t pinLine = 0;          // pin lines and end marks
    uint32_t hiddenPinLine = 0;    // pins marked hidden
    uint32_t pinName = 0;          // pin names
    uint32_t pinNumber = 0;        // pin numbers
    uint32_t designatorText = 0;   // designator attribute
    uint32_t valueText = 0;        // value attribute
    uint32_t text = 0;             // text shapes without a colour of their own
    uint32_t wire = 0;             // wires and design block lines
    uint32_t extra1 = 0;           // spare
    uint32_t junction = 0;         // junction dots
    uint32_t noConnect = 0;        // no-connect cross
    uint32_t netLabel = 0;         // net label outline and dot
    uint32_t extra2 = 0;           // spare
    uint32_t power = 0;            // supply marker
    uint32_t ground = 0;           // ground marker
    uint32_t sheetEntry = 0;       // hierarchical sheet entries
    uint32_t extra3 = 0;           // spare
    uint32_t highlight = 0;        // selected items
    uint32_t extra4 = 0;           // spare
    uint32_t rulerBackground = 0;  // ruler box of the symbol editor
    uint32_t rulerText = 0;        // ruler text
    uint32_t rulerLine = 0;        // ruler ticks
    uint32_t pageBorder = 0;       // page border and title block without a page colour
    uint32_t netLabelText = 0;     // net label text
    // True: symbols keep their own colours (as printed). False: every symbol
    // is drawn in the theme's colours.
    bool useItemColours = false;
};

// The light set, used for printing and PDF output; keeps item colours.
const SchematicTheme& paperSchematicTheme();
// The dark set; draws every symbol in its own colours.
const SchematicTheme& darkSchematicTheme();

// The set chosen by the two theme words of the user configuration:
// schCanvasTheme "dark" or "paper" chooses directly; anything else ("auto")
// follows appTheme: paper for "light", dark for any other word.
const SchematicTheme& schematicThemeFor(const std::string& schCanvasTheme, const std::string& appTheme);
// schematicThemeFor with the words of UserConfig::instance().
const SchematicTheme& currentSchematicTheme();
// 1: the dark set; every other index: the paper set.
const SchematicTheme& schematicThemeByIndex(int index);

// How one shape is drawn. fillMode: 0 none, 1 filled with the outline colour,
// 2 with the theme's bodyFill, 3 with the style's own fill colour. A colour
// of 0 stands for the theme's colour. Width in pixels.
struct GraphicStyle {
    int fillMode = 0;
    uint32_t stroke = 0;
    uint32_t fillColor = 0;
    float width = 1.0f;

    // The outline colour: the own stroke when set and the theme keeps item
    // colours, else the theme's bodyOutline.
    uint32_t strokeColor(const SchematicTheme& theme) const;
    // The fill colour by fillMode: mode 1 the strokeColor rule, mode 2
    // bodyFill, mode 3 the own fill colour when set and the theme keeps item
    // colours (else bodyFill); 0 (no fill) for mode 0 and unknown modes.
    uint32_t fillColorFor(const SchematicTheme& theme) const;
    // The outline width actually drawn: width when above 1, else 1.
    float outlineWidth() const { return width > 1.0f ? width : 1.0f; }
};

// A text's own colour when set and the theme keeps item colours; otherwise
// the theme's text colour.
uint32_t textColor(uint32_t colour, const SchematicTheme& theme);

// True when the colour draws something (its alpha is not 0).
inline bool colourIsVisible(uint32_t colour) { return (colour >> 24) != 0u; }

// The points of the arc from start through middle to end, in the caller's
// units: n + 1 points for n segments, about one segment per 4 pixels of arc
// length (8 to 160 segments). Collinear points, or a circle that cannot be
// found, give the two points start and end.
std::vector<Vec2f> arcThroughThreePoints(Vec2f start, Vec2f middle, Vec2f end, float pixelsPerUnit);

// Segments of a drawn circle of that radius in pixels: int(radius * 0.8)
// clamped to 16..96.
int circleSegmentCount(float radiusPixels);

// A run of a text and whether a bar is drawn over it.
struct OverbarRun {
    std::string text;
    bool overbar = false;
};

// Splits a text at its overbar marks: "~{...}" is a barred run; every other
// character (an unclosed "~{" too) stays plain text. Empty plain runs are
// left out; "~{}" gives an empty barred run.
std::vector<OverbarRun> splitOverbarRuns(const std::string& text);

// The text without its overbar marks (the runs joined).
std::string stripOverbarMarks(const std::string& text);
