#include "library/kicad/KicadPads.hpp"

#include "library/kicad/KicadGraphics.hpp"

#include "platform/Polygon.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace KicadData {

namespace {

// A length value of a group; a group that ends early reads 0 and leaves its
// ")" for the caller's skip.
float nextMm(TokenCursor& cursor) {
    const std::string t = cursor.peek();
    if (t == ")" || t == "(") return 0;
    return parseMm(cursor.next());
}

// A quoted token of at least two characters loses its first and last
// characters; escapes stay as written.
std::string dropQuotes(const std::string& token) {
    if (token.size() >= 2 && token.front() == '"') return token.substr(1, token.size() - 2);
    return token;
}

void readDrill(TokenCursor& cursor, PadData& pad) {
    pad.drillShape = 0;
    bool haveSize = false;
    float first = 0, second = 0;
    while (!cursor.atEnd() && cursor.peek() != ")") {
        const std::string t = cursor.next();
        if (t == "(") {
            if (cursor.next() == "offset") {
                pad.drillOffsetX = nextMm(cursor);
                pad.drillOffsetY = nextMm(cursor);
            }
            cursor.skipGroup();
        } else if (t == "oval") {
            pad.drillShape = FootprintPad::Oval;
        } else {
            const float v = parseMm(t);
            second = v;
            if (!haveSize) first = v;
            haveSize = true;
        }
    }
    if (haveSize) {
        pad.drillSizeX = first;
        pad.drillSizeY = second;
        pad.drill = std::min(first, second);
    }
}

// Consumes the whole "options" group; only the anchor shape is kept.
void readOptions(TokenCursor& cursor, PadData& pad) {
    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") return;
        if (t != "(") continue;
        if (cursor.next() == "anchor" && cursor.peek() == "rect") pad.anchorRect = true;
        cursor.skipGroup();
    }
}

// One "arc" of a polygon's point list, up to its ")": traced through its
// middle point when given, else swept by its angle around "start", else just
// its two ends.
// Grows a polygon outwards by `delta` mils with round corners; keeps the
// written outline when the offset gives nothing usable.
void widenPolygon(std::vector<Vec2f>& polygon, float delta) {
    Clipper2Lib::PathD path;
    path.reserve(polygon.size());
    for (const Vec2f p : polygon) path.emplace_back(p.x, p.y);
    const Clipper2Lib::PathsD grown = Clipper2Lib::InflatePaths(
        {path}, delta, Clipper2Lib::JoinType::Round, Clipper2Lib::EndType::Polygon, 2.0, 2, 0.01);
    const Clipper2Lib::PathD* best = nullptr;
    double bestArea = -1;
    for (const auto& outline : grown) {
        const double area = std::abs(Clipper2Lib::Area(outline));
        if (area > bestArea) {
            bestArea = area;
            best = &outline;
        }
    }
    if (!best || best->size() < 3) return;
    polygon.clear();
    for (const auto& p : *best) polygon.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
}

// A "gr_poly"/"fp_poly" primitive, the cursor behind its keyword, up to its ")".
void readPolygonPrimitive(TokenCursor& cursor, PadData& pad) {
    const size_t firstNew = pad.polygons.size();
    float width = 0;
    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") break;
        if (t != "(") continue;
        const std::string key = cursor.next();
        if (key == "width") {
            if (looksNumeric(cursor.peek())) width = parseMm(cursor.next());
            cursor.skipGroup();
        } else if (key == "stroke") {
            while (!cursor.atEnd()) {
                const std::string s = cursor.next();
                if (s == ")") break;
                if (s != "(") continue;
                if (cursor.next() == "width" && looksNumeric(cursor.peek())) width = parseMm(cursor.next());
                cursor.skipGroup();
            }
        } else if (key == "pts") {
            std::vector<Vec2f> list;
            parsePoints(cursor, list);
            pad.outline.insert(pad.outline.end(), list.begin(), list.end());
            if (!list.empty()) pad.polygons.push_back(std::move(list));
        } else {
            cursor.skipGroup();
        }
    }
    if (width > 0)
        for (size_t i = firstNew; i < pad.polygons.size(); ++i) widenPolygon(pad.polygons[i], width / 2);
}

void readPrimitives(TokenCursor& cursor, PadData& pad, float footprintRotation) {
    while (cursor.peek() == "(") {
        cursor.next();
        const std::string key = cursor.next();
        if (key == "gr_poly" || key == "fp_poly") {
            readPolygonPrimitive(cursor, pad);
        } else if (key == "gr_arc" || key == "fp_arc" || key == "gr_circle" || key == "fp_circle" ||
                   key == "gr_line" || key == "fp_line" || key == "gr_rect" || key == "fp_rect") {
            GraphicData item;
            parseGraphic(cursor, item, key, footprintRotation, 0);
            pad.primitives.push_back(std::move(item));
        } else {
            cursor.skipGroup();
        }
    }
    if (cursor.peek() == ")") cursor.next();
}

// The copper layer ids a padstack layer name stands for.
std::vector<int> padstackLayerIds(const std::string& name) {
    if (name == "Inner") {
        std::vector<int> ids;
        for (int id = 1; id <= 30; ++id) ids.push_back(id);
        return ids;
    }
    if (name == "F.Cu") return {0};
    if (name == "B.Cu") return {31};
    const size_t cu = name.find(".Cu");
    if (name.starts_with("In") && cu != std::string::npos) {
        try {
            const int n = parseStrictInt(std::string_view(name).substr(2, cu - 2));
            if (n >= 1 && n <= 30) return {n};
        } catch (const std::exception&) {
        }
    }
    return {};
}

void readPadstack(TokenCursor& cursor, PadData& pad) {
    while (cursor.peek() == "(") {
        cursor.next();
        if (cursor.next() != "layer") {
            cursor.skipGroup();
            continue;
        }
        std::string name = cursor.next();
        if (name.size() > 1 && name.front() == '"') name = dropQuotes(name);
        std::optional<std::pair<float, float>> size;
        std::optional<int> shape;
        while (!cursor.atEnd()) {
            const std::string t = cursor.next();
            if (t == ")") break;
            if (t != "(") continue;
            const std::string key = cursor.next();
            if (key == "size") {
                const float w = nextMm(cursor);
                size = std::make_pair(w, nextMm(cursor));
            } else if (key == "shape") {
                shape = padShapeFromName(cursor.next());
            }
            cursor.skipGroup();
        }
        for (const int id : padstackLayerIds(name)) setPadstackLayer(id, pad, size, shape);
    }
    if (cursor.peek() == ")") cursor.next();
}

} // namespace

int padShapeFromName(std::string_view token) {
    if (token == "circle") return FootprintPad::Circle;
    if (token == "rect") return FootprintPad::Rect;
    if (token == "oval") return FootprintPad::Oval;
    if (token == "trapezoid") return FootprintPad::Trapezoid;
    if (token == "roundrect") return FootprintPad::RoundRect;
    return FootprintPad::Custom;
}

void setPadstackLayer(int layerId, PadData& pad, std::optional<std::pair<float, float>> size,
                      std::optional<int> shape) {
    if (size) pad.sizeByLayer[layerId] = *size;
    if (shape) pad.shapeByLayer[layerId] = *shape;
}

void parsePad(TokenCursor& cursor, PadData& pad, float footprintRotation) {
    const std::string number = cursor.next();
    pad.number = number.size() >= 2 && number.front() == '"' ? unescapeBackslashes(dropQuotes(number)) : number;
    if (cursor.next() == "np_thru_hole") pad.plated = false;
    pad.shape = padShapeFromName(cursor.next());

    while (!cursor.atEnd()) {
        const std::string t = cursor.next();
        if (t == ")") return;
        if (t != "(") continue; // bare flags such as "locked"
        const std::string key = cursor.next();
        if (key == "at") {
            pad.x = nextMm(cursor);
            pad.y = nextMm(cursor);
            float angle = 0;
            if (cursor.peek() != ")" && looksNumeric(cursor.peek())) angle = parseStrictFloat(cursor.next());
            pad.rot = -angle - footprintRotation;
        } else if (key == "size") {
            pad.w = nextMm(cursor);
            pad.h = nextMm(cursor);
        } else if (key == "drill") {
            readDrill(cursor, pad);
        } else if (key == "roundrect_rratio") {
            pad.rratio = parseStrictFloat(cursor.next());
        } else if (key == "options") {
            readOptions(cursor, pad);
            continue;
        } else if (key == "solder_mask_margin") {
            pad.maskMargin = nextMm(cursor);
        } else if (key == "solder_paste_margin") {
            pad.pasteMargin = nextMm(cursor);
        } else if (key == "clearance") {
            const float c = nextMm(cursor);
            if (c > 0) pad.clearance = c;
        } else if (key == "zone_connect") {
            try {
                const int n = parseStrictInt(cursor.peek());
                if (n >= 0 && n <= 3) pad.zoneConnect = n;
            } catch (const std::exception&) {
            }
        } else if (key == "layers") {
            while (!cursor.atEnd() && cursor.peek() != ")")
                for (const int id : expandPadLayers(cursor.next())) pad.layers.push_back(id);
        } else if (key == "primitives") {
            readPrimitives(cursor, pad, footprintRotation);
            continue;
        } else if (key == "padstack") {
            readPadstack(cursor, pad);
            continue;
        }
        cursor.skipGroup();
    }
}

} // namespace KicadData
