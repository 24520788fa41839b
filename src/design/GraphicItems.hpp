#pragma once
// The free drawing items of one drawing (schematic sheet, board, or the
// drawing in a library editor), kept by kind in ordered maps keyed by id.
#include "design/SheetMath.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

// The board layer on the other side: front/back copper (0/31), paste
// (33/34), silkscreen (35/36), mask (37/38), fabrication (39/40) and
// courtyard (41/42) swap; every other id stays.
int32_t mirrorLayerId(int32_t layer);

// Packs red, green, blue, alpha (0..255) with red in the lowest byte.
constexpr uint32_t packColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16) | ((a & 0xFFu) << 24);
}

class GraphicItems {
public:
    enum Kind : int32_t {
        KindLine = 0,
        KindRectangle = 1,
        KindCircle = 2,
        KindText = 3,
        KindArc = 4,
        KindPolygon = 5,
        KindJunction = 6,
        KindHarness = 7,
        KindDimension = 8,
        KindImage = 9,
    };

    struct Line {
        int32_t id = 0, layer = 0;
        float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
        uint32_t color = packColor(255, 0, 255, 255);
        float thickness = 1.f;
        std::string name = "Line";
    };
    struct Rectangle {
        int32_t id = 0, layer = 0;
        float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
        uint32_t color = packColor(255, 0, 255, 255);
        int32_t fillStyle = 0;
        uint32_t fillColor = 0;
        float thickness = 1.f;
        float cornerRadius = 0.f;
        std::string name = "Rectangle";
    };
    struct Circle {
        int32_t id = 0, layer = 0;
        float x = 0.f, y = 0.f, r = 0.f;
        uint32_t color = packColor(255, 0, 255, 255);
        int32_t fillStyle = 0;
        uint32_t fillColor = 0;
        float thickness = 1.f;
        std::string name = "Circle";
    };
    struct Text {
        int32_t id = 0, layer = 0;
        float x = 0.f, y = 0.f;
        std::string content;
        uint32_t color = packColor(255, 255, 255, 255);
        float size = 12.f;
        std::string name = "Text";
        float thickness = 1.f;
        float angle = 0.f;
        int32_t justifyH = 1;
        int32_t justifyV = 1;
    };
    struct Arc {
        int32_t id = 0, layer = 0;
        float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f, x3 = 0.f, y3 = 0.f;
        uint32_t color = packColor(255, 0, 255, 255);
        float thickness = 1.f;
        std::string name = "Arc";
    };
    struct Polygon {
        int32_t id = 0, layer = 0;
        std::vector<PointF> points;
        uint32_t color = packColor(255, 0, 255, 255);
        int32_t fillStyle = 0;
        uint32_t fillColor = 0;
        float thickness = 1.f;
        bool closed = true;
        std::string name = "Polygon";
    };
    struct Junction {
        int32_t id = 0, layer = 0;
        float x = 0.f, y = 0.f;
        uint32_t color = packColor(255, 255, 255, 255);
        float size = 4.f;
        std::string name = "Junction";
    };
    struct Harness {
        int32_t id = 0, layer = 0;
        std::vector<PointF> points;
        uint32_t color = packColor(0, 0, 200, 255);
        float thickness = 4.f;
        std::string name = "Harness";
    };
    struct Dimension {
        int32_t id = 0, layer = 0;
        float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
        float offset = 0.f;
        uint32_t color = packColor(180, 180, 180, 255);
        float thickness = 1.f;
        std::string name = "Dimension";
    };
    struct Image {
        int32_t id = 0, layer = 0;
        float x = 0.f, y = 0.f;
        std::string path;
        float w = 100.f, h = 100.f;
        float angle = 0.f;
        std::string name = "Image";
        bool fab = false;
        int32_t fabThreshold = 128;
        bool fabInvert = false;
    };

    // The record found by find(): its kind and the stored record itself.
    // Valid until the store next adds, removes, renumbers or clears.
    struct ItemRef {
        Kind kind = KindLine;
        std::variant<std::monostate, Line*, Rectangle*, Circle*, Text*, Arc*, Polygon*, Junction*, Harness*,
                     Dimension*, Image*>
            item;
        explicit operator bool() const { return item.index() != 0; }
        template <class T>
        T* as() const {
            auto p = std::get_if<T*>(&item);
            return p ? *p : nullptr;
        }
    };

    std::map<int32_t, Line> lines;
    std::map<int32_t, Rectangle> rects;
    std::map<int32_t, Circle> circles;
    std::map<int32_t, Text> texts;
    std::map<int32_t, Arc> arcs;
    std::map<int32_t, Polygon> polygons;
    std::map<int32_t, Junction> junctions;
    std::map<int32_t, Harness> harnesses;
    std::map<int32_t, Dimension> dimensions;
    std::map<int32_t, Image> images;
    std::map<std::string, std::vector<std::string>> bus_aliases;
    int32_t nextId = 1;

    GraphicItems() = default;
    GraphicItems(const GraphicItems&) = default;
    GraphicItems& operator=(const GraphicItems&) = default;
    GraphicItems(GraphicItems&& other) noexcept;
    GraphicItems& operator=(GraphicItems&& other) noexcept;

    int32_t addLine(Line item);
    int32_t addRectangle(Rectangle item);
    int32_t addCircle(Circle item);
    int32_t addText(Text item);
    int32_t addArc(Arc item);
    int32_t addPolygon(Polygon item);
    int32_t addJunction(Junction item);
    int32_t addHarness(Harness item);
    int32_t addDimension(Dimension item);
    int32_t addImage(Image item);

    ItemRef find(int32_t id);
    void remove(int32_t id);
    void makeIdsUnique();
    void flipToOtherSide(const std::set<int32_t>& ids);
    void clear();

private:
    int32_t assignId(int32_t id);
};
