#pragma once
// The "graphics" element of the board and sheet files: the drawing items of
// a GraphicItems store, one list element per kind ("lines", "rects",
// "circles", "texts", "arcs", "polygons", "junctions", "harnesses", ...).
// Both files hold the same records but spell them differently; a
// GraphicItemsXmlForm lists every way they differ, so that each file reads
// and writes exactly its own text (kBoardFileGraphics, kSheetFileGraphics).
#include "design/XmlValues.hpp"

#include <functional>
#include <string>

class GraphicItems;

// How a file holds the names of one kind of item.
enum class ItemNameRule {
    Absent,               // not held; a read item keeps its kind's default name
    Always,               // always written
    UnlessDefault,        // written unless it is the kind's default name
    UnlessDefaultOrEmpty, // written unless default or empty; an empty one reads as the default
};

struct GraphicItemsXmlForm {
    // The stroke width attribute of each kind that has one.
    struct StrokeNames {
        const char* line;
        const char* rect;
        const char* circle;
        const char* text;
        const char* arc;
        const char* polygon;
    };
    StrokeNames stroke;
    // The fill style of rectangles, circles and polygons: its attribute, and
    // whether it is written only when not 0.
    const char* fillStyle;
    bool fillStyleOnlyWhenSet;
    // The file holds the stroke colour ("color") of lines, rectangles,
    // circles, arcs and polygons, the fill colour ("fillColor") of the filled
    // kinds and a rectangle's "cornerRadius". A text's colour is always held.
    bool shapeStyle;
    // A line's, rectangle's, circle's, text's and arc's layer follows its id;
    // otherwise it follows the geometry (a text's: its colour). Polygons and
    // pictures hold it in the same place in every file.
    bool layerAfterId;
    // Junctions and harnesses hold their layer, after the id.
    bool junctionAndHarnessLayers;
    // A polygon's "closed" follows its layer; otherwise its fill colour.
    bool closedAfterLayer;
    // A polygon is open only when "closed" is there and is not exactly
    // "true"; otherwise "closed" reads as any flag ("1", "yes", "True").
    bool closedOnlyWhenTrue;
    ItemNameRule shapeNames;  // lines, rectangles, circles, texts, arcs
    ItemNameRule polygonNames;
    ItemNameRule imageNames;
    // An element text (a text's content, a picture's path) is written even
    // when empty ("<path></path>"); otherwise an empty one leaves the element
    // empty ("<path />").
    bool emptyElementText;
    // The file holds dimensions ("dimensions": id, layer, x1, y1, x2, y2, offset).
    bool dimensions;
    // The file holds bus aliases ("bus_aliases": "alias" elements with a name
    // and "member" children), written when there are any.
    bool busAliases;
    // "images" is the first list and written even when empty; otherwise the
    // last one, written only when there are pictures.
    bool imagesFirst;
    // How the file reads numbers, with its rule for values it cannot use.
    const XmlValues::NumberReaders* numbers;
};

// The board file's (.pcbxml) graphics and the sheet files' (.schxml).
extern const GraphicItemsXmlForm kBoardFileGraphics;
extern const GraphicItemsXmlForm kSheetFileGraphics;

// Picture paths as the file holds them: `toFile` maps a path held in memory
// to the text written, `fromFile` the text read to the path held. An empty
// function keeps the path as it is.
struct PicturePathMapping {
    std::function<std::string(const std::string&)> toFile;
    std::function<std::string(const std::string&)> fromFile;
};

// Appends a "graphics" child to `parent` holding the items.
void writeGraphicItemsXml(pugi::xml_node parent, const GraphicItems& items, const GraphicItemsXmlForm& form,
                          const PicturePathMapping& paths = {});

// Adds the items held by a "graphics" element to `items` through its add
// functions. Kinds are read in the order lines, rectangles, circles, texts,
// arcs, polygons, junctions, harnesses, dimensions, bus aliases, pictures,
// and each item's attributes in the order written, so the first value the
// file's number rule refuses or repairs is the first one met in that order.
void readGraphicItemsXml(const pugi::xml_node& graphics, GraphicItems& items, const GraphicItemsXmlForm& form,
                         const PicturePathMapping& paths = {});
