#include "design/GraphicItemsXml.hpp"

#include "design/GraphicItems.hpp"

using namespace XmlValues;
using GI = GraphicItems;

const GraphicItemsXmlForm kBoardFileGraphics{
    .stroke = {.line = "width", .rect = "width", .circle = "width", .text = "thickness", .arc = "width",
               .polygon = "width"},
    .fillStyle = "fill",
    .fillStyleOnlyWhenSet = true,
    .shapeStyle = false,
    .layerAfterId = true,
    .junctionAndHarnessLayers = true,
    .closedAfterLayer = true,
    .closedOnlyWhenTrue = true,
    .shapeNames = ItemNameRule::Absent,
    .polygonNames = ItemNameRule::UnlessDefaultOrEmpty,
    .imageNames = ItemNameRule::UnlessDefault,
    .emptyElementText = true,
    .dimensions = true,
    .busAliases = false,
    .imagesFirst = false,
    .numbers = &PcbXml::numberReaders,
};

const GraphicItemsXmlForm kSheetFileGraphics{
    .stroke = {.line = "thickness", .rect = "thickness", .circle = "thickness", .text = "thickness", .arc = "thickness",
               .polygon = "thickness"},
    .fillStyle = "fillStyle",
    .fillStyleOnlyWhenSet = false,
    .shapeStyle = true,
    .layerAfterId = false,
    .junctionAndHarnessLayers = false,
    .closedAfterLayer = false,
    .closedOnlyWhenTrue = false,
    .shapeNames = ItemNameRule::Always,
    .polygonNames = ItemNameRule::Always,
    .imageNames = ItemNameRule::Absent,
    .emptyElementText = false,
    .dimensions = false,
    .busAliases = true,
    .imagesFirst = true,
    .numbers = &SchXml::numberReaders,
};

namespace {

// ---------------------------------------------------------------- writing

void putName(pugi::xml_node e, ItemNameRule rule, const std::string& name, const std::string& kindDefault) {
    switch (rule) {
    case ItemNameRule::Absent: return;
    case ItemNameRule::Always: break;
    case ItemNameRule::UnlessDefault:
        if (name == kindDefault) return;
        break;
    case ItemNameRule::UnlessDefaultOrEmpty:
        if (name.empty() || name == kindDefault) return;
        break;
    }
    putText(e, "name", name);
}

void putElementText(pugi::xml_node e, const std::string& text, const GraphicItemsXmlForm& f) {
    if (f.emptyElementText || !text.empty()) e.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void putFillStyle(pugi::xml_node e, int32_t fillStyle, const GraphicItemsXmlForm& f) {
    if (!f.fillStyleOnlyWhenSet || fillStyle != 0) putInt(e, f.fillStyle, fillStyle);
}

void putPoints(pugi::xml_node e, const std::vector<PointF>& points) {
    for (const PointF& p : points) {
        pugi::xml_node pt = e.append_child("pt");
        putFloat(pt, "x", p.x);
        putFloat(pt, "y", p.y);
    }
}

void writeImages(pugi::xml_node g, const GraphicItems& items, const GraphicItemsXmlForm& f,
                 const PicturePathMapping& paths) {
    pugi::xml_node images = g.append_child("images");
    for (const auto& [id, im] : items.images) {
        pugi::xml_node e = images.append_child("image");
        putInt(e, "id", im.id);
        putFloat(e, "x", im.x);
        putFloat(e, "y", im.y);
        putFloat(e, "w", im.w);
        putFloat(e, "h", im.h);
        putFloat(e, "angle", im.angle);
        putInt(e, "layer", im.layer);
        putBool(e, "fab", im.fab);
        putInt(e, "fabThreshold", im.fabThreshold);
        putBool(e, "fabInvert", im.fabInvert);
        putName(e, f.imageNames, im.name, GI::Image{}.name);
        putElementText(e.append_child("path"), paths.toFile ? paths.toFile(im.path) : im.path, f);
    }
}

// ---------------------------------------------------------------- reading

void readName(const pugi::xml_node& e, ItemNameRule rule, std::string& name) {
    if (rule == ItemNameRule::Absent) return;
    const std::string kindDefault = name;
    name = attrText(e, "name", kindDefault);
    if (rule == ItemNameRule::UnlessDefaultOrEmpty && name.empty()) name = kindDefault;
}

std::vector<PointF> readPoints(const pugi::xml_node& e, const NumberReaders& num) {
    std::vector<PointF> points;
    for (pugi::xml_node pt : e.children("pt"))
        points.push_back({num.floatAttr(pt, "x", 0.f, FloatKind::Coordinate),
                          num.floatAttr(pt, "y", 0.f, FloatKind::Coordinate)});
    return points;
}

} // namespace

void writeGraphicItemsXml(pugi::xml_node parent, const GraphicItems& items, const GraphicItemsXmlForm& f,
                          const PicturePathMapping& paths) {
    pugi::xml_node g = parent.append_child("graphics");
    if (f.imagesFirst) writeImages(g, items, f, paths);
    pugi::xml_node lines = g.append_child("lines");
    for (const auto& [id, l] : items.lines) {
        pugi::xml_node e = lines.append_child("line");
        putInt(e, "id", l.id);
        if (f.layerAfterId) putInt(e, "layer", l.layer);
        putFloat(e, "x1", l.x1);
        putFloat(e, "y1", l.y1);
        putFloat(e, "x2", l.x2);
        putFloat(e, "y2", l.y2);
        if (!f.layerAfterId) putInt(e, "layer", l.layer);
        if (f.shapeStyle) putInt(e, "color", l.color);
        putFloat(e, f.stroke.line, l.thickness);
        putName(e, f.shapeNames, l.name, GI::Line{}.name);
    }
    pugi::xml_node rects = g.append_child("rects");
    for (const auto& [id, r] : items.rects) {
        pugi::xml_node e = rects.append_child("rect");
        putInt(e, "id", r.id);
        if (f.layerAfterId) putInt(e, "layer", r.layer);
        putFloat(e, "x1", r.x1);
        putFloat(e, "y1", r.y1);
        putFloat(e, "x2", r.x2);
        putFloat(e, "y2", r.y2);
        if (!f.layerAfterId) putInt(e, "layer", r.layer);
        if (f.shapeStyle) putInt(e, "color", r.color);
        putFloat(e, f.stroke.rect, r.thickness);
        putFillStyle(e, r.fillStyle, f);
        if (f.shapeStyle) {
            putInt(e, "fillColor", r.fillColor);
            putFloat(e, "cornerRadius", r.cornerRadius);
        }
        putName(e, f.shapeNames, r.name, GI::Rectangle{}.name);
    }
    pugi::xml_node circles = g.append_child("circles");
    for (const auto& [id, c] : items.circles) {
        pugi::xml_node e = circles.append_child("circle");
        putInt(e, "id", c.id);
        if (f.layerAfterId) putInt(e, "layer", c.layer);
        putFloat(e, "x", c.x);
        putFloat(e, "y", c.y);
        putFloat(e, "r", c.r);
        if (!f.layerAfterId) putInt(e, "layer", c.layer);
        if (f.shapeStyle) putInt(e, "color", c.color);
        putFloat(e, f.stroke.circle, c.thickness);
        putFillStyle(e, c.fillStyle, f);
        if (f.shapeStyle) putInt(e, "fillColor", c.fillColor);
        putName(e, f.shapeNames, c.name, GI::Circle{}.name);
    }
    pugi::xml_node texts = g.append_child("texts");
    for (const auto& [id, t] : items.texts) {
        pugi::xml_node e = texts.append_child("text");
        putInt(e, "id", t.id);
        if (f.layerAfterId) putInt(e, "layer", t.layer);
        putFloat(e, "x", t.x);
        putFloat(e, "y", t.y);
        putFloat(e, "size", t.size);
        putInt(e, "color", t.color);
        if (!f.layerAfterId) putInt(e, "layer", t.layer);
        putName(e, f.shapeNames, t.name, GI::Text{}.name);
        putFloat(e, "angle", t.angle);
        putFloat(e, f.stroke.text, t.thickness);
        putInt(e, "justifyH", t.justifyH);
        putInt(e, "justifyV", t.justifyV);
        putElementText(e, t.content, f);
    }
    pugi::xml_node arcs = g.append_child("arcs");
    for (const auto& [id, a] : items.arcs) {
        pugi::xml_node e = arcs.append_child("arc");
        putInt(e, "id", a.id);
        if (f.layerAfterId) putInt(e, "layer", a.layer);
        putFloat(e, "x1", a.x1);
        putFloat(e, "y1", a.y1);
        putFloat(e, "x2", a.x2);
        putFloat(e, "y2", a.y2);
        putFloat(e, "x3", a.x3);
        putFloat(e, "y3", a.y3);
        if (!f.layerAfterId) putInt(e, "layer", a.layer);
        if (f.shapeStyle) putInt(e, "color", a.color);
        putFloat(e, f.stroke.arc, a.thickness);
        putName(e, f.shapeNames, a.name, GI::Arc{}.name);
    }
    pugi::xml_node polygons = g.append_child("polygons");
    for (const auto& [id, p] : items.polygons) {
        pugi::xml_node e = polygons.append_child("polygon");
        putInt(e, "id", p.id);
        putInt(e, "layer", p.layer);
        if (f.closedAfterLayer) putBool(e, "closed", p.closed);
        if (f.shapeStyle) putInt(e, "color", p.color);
        putFloat(e, f.stroke.polygon, p.thickness);
        putFillStyle(e, p.fillStyle, f);
        if (f.shapeStyle) putInt(e, "fillColor", p.fillColor);
        if (!f.closedAfterLayer) putBool(e, "closed", p.closed);
        putName(e, f.polygonNames, p.name, GI::Polygon{}.name);
        putPoints(e, p.points);
    }
    pugi::xml_node junctions = g.append_child("junctions");
    for (const auto& [id, j] : items.junctions) {
        pugi::xml_node e = junctions.append_child("junction");
        putInt(e, "id", j.id);
        if (f.junctionAndHarnessLayers) putInt(e, "layer", j.layer);
        putFloat(e, "x", j.x);
        putFloat(e, "y", j.y);
    }
    pugi::xml_node harnesses = g.append_child("harnesses");
    for (const auto& [id, h] : items.harnesses) {
        pugi::xml_node e = harnesses.append_child("harness");
        putInt(e, "id", h.id);
        if (f.junctionAndHarnessLayers) putInt(e, "layer", h.layer);
        putPoints(e, h.points);
    }
    if (f.dimensions) {
        pugi::xml_node dims = g.append_child("dimensions");
        for (const auto& [id, d] : items.dimensions) {
            pugi::xml_node e = dims.append_child("dimension");
            putInt(e, "id", d.id);
            putInt(e, "layer", d.layer);
            putFloat(e, "x1", d.x1);
            putFloat(e, "y1", d.y1);
            putFloat(e, "x2", d.x2);
            putFloat(e, "y2", d.y2);
            putFloat(e, "offset", d.offset);
        }
    }
    if (f.busAliases && !items.bus_aliases.empty()) {
        pugi::xml_node aliases = g.append_child("bus_aliases");
        for (const auto& [name, members] : items.bus_aliases) {
            pugi::xml_node e = aliases.append_child("alias");
            putText(e, "name", name);
            for (const auto& m : members) putTextChild(e, "member", m);
        }
    }
    if (!f.imagesFirst && !items.images.empty()) writeImages(g, items, f, paths);
}

void readGraphicItemsXml(const pugi::xml_node& g, GraphicItems& items, const GraphicItemsXmlForm& f,
                         const PicturePathMapping& paths) {
    const NumberReaders& num = *f.numbers;
    constexpr FloatKind coord = FloatKind::Coordinate;
    for (pugi::xml_node e : g.child("lines").children("line")) {
        GI::Line l;
        l.id = num.intAttr(e, "id", 0);
        if (f.layerAfterId) l.layer = num.intAttr(e, "layer", l.layer);
        l.x1 = num.floatAttr(e, "x1", 0.f, coord);
        l.y1 = num.floatAttr(e, "y1", 0.f, coord);
        l.x2 = num.floatAttr(e, "x2", 0.f, coord);
        l.y2 = num.floatAttr(e, "y2", 0.f, coord);
        if (!f.layerAfterId) l.layer = num.intAttr(e, "layer", l.layer);
        if (f.shapeStyle) l.color = num.uintAttr(e, "color", l.color);
        l.thickness = num.floatAttr(e, f.stroke.line, l.thickness, coord);
        readName(e, f.shapeNames, l.name);
        items.addLine(std::move(l));
    }
    for (pugi::xml_node e : g.child("rects").children("rect")) {
        GI::Rectangle r;
        r.id = num.intAttr(e, "id", 0);
        if (f.layerAfterId) r.layer = num.intAttr(e, "layer", r.layer);
        r.x1 = num.floatAttr(e, "x1", 0.f, coord);
        r.y1 = num.floatAttr(e, "y1", 0.f, coord);
        r.x2 = num.floatAttr(e, "x2", 0.f, coord);
        r.y2 = num.floatAttr(e, "y2", 0.f, coord);
        if (!f.layerAfterId) r.layer = num.intAttr(e, "layer", r.layer);
        if (f.shapeStyle) r.color = num.uintAttr(e, "color", r.color);
        r.thickness = num.floatAttr(e, f.stroke.rect, r.thickness, coord);
        r.fillStyle = num.intAttr(e, f.fillStyle, r.fillStyle);
        if (f.shapeStyle) {
            r.fillColor = num.uintAttr(e, "fillColor", r.fillColor);
            r.cornerRadius = num.floatAttr(e, "cornerRadius", r.cornerRadius, coord);
        }
        readName(e, f.shapeNames, r.name);
        items.addRectangle(std::move(r));
    }
    for (pugi::xml_node e : g.child("circles").children("circle")) {
        GI::Circle c;
        c.id = num.intAttr(e, "id", 0);
        if (f.layerAfterId) c.layer = num.intAttr(e, "layer", c.layer);
        c.x = num.floatAttr(e, "x", 0.f, coord);
        c.y = num.floatAttr(e, "y", 0.f, coord);
        c.r = num.floatAttr(e, "r", 0.f, coord);
        if (!f.layerAfterId) c.layer = num.intAttr(e, "layer", c.layer);
        if (f.shapeStyle) c.color = num.uintAttr(e, "color", c.color);
        c.thickness = num.floatAttr(e, f.stroke.circle, c.thickness, coord);
        c.fillStyle = num.intAttr(e, f.fillStyle, c.fillStyle);
        if (f.shapeStyle) c.fillColor = num.uintAttr(e, "fillColor", c.fillColor);
        readName(e, f.shapeNames, c.name);
        items.addCircle(std::move(c));
    }
    for (pugi::xml_node e : g.child("texts").children("text")) {
        GI::Text t;
        t.id = num.intAttr(e, "id", 0);
        if (f.layerAfterId) t.layer = num.intAttr(e, "layer", t.layer);
        t.x = num.floatAttr(e, "x", 0.f, coord);
        t.y = num.floatAttr(e, "y", 0.f, coord);
        t.size = num.floatAttr(e, "size", 14.f, coord);  // absent: 14 (a new text's size is 12)
        t.color = num.uintAttr(e, "color", t.color);
        if (!f.layerAfterId) t.layer = num.intAttr(e, "layer", t.layer);
        readName(e, f.shapeNames, t.name);
        t.angle = num.floatAttr(e, "angle", 0.f, FloatKind::Angle);
        t.thickness = num.floatAttr(e, f.stroke.text, t.thickness, coord);
        t.justifyH = num.intAttr(e, "justifyH", t.justifyH);
        t.justifyV = num.intAttr(e, "justifyV", t.justifyV);
        t.content = e.text().get();
        items.addText(std::move(t));
    }
    for (pugi::xml_node e : g.child("arcs").children("arc")) {
        GI::Arc a;
        a.id = num.intAttr(e, "id", 0);
        if (f.layerAfterId) a.layer = num.intAttr(e, "layer", a.layer);
        a.x1 = num.floatAttr(e, "x1", 0.f, coord);
        a.y1 = num.floatAttr(e, "y1", 0.f, coord);
        a.x2 = num.floatAttr(e, "x2", 0.f, coord);
        a.y2 = num.floatAttr(e, "y2", 0.f, coord);
        a.x3 = num.floatAttr(e, "x3", 0.f, coord);
        a.y3 = num.floatAttr(e, "y3", 0.f, coord);
        if (!f.layerAfterId) a.layer = num.intAttr(e, "layer", a.layer);
        if (f.shapeStyle) a.color = num.uintAttr(e, "color", a.color);
        a.thickness = num.floatAttr(e, f.stroke.arc, a.thickness, coord);
        readName(e, f.shapeNames, a.name);
        items.addArc(std::move(a));
    }
    for (pugi::xml_node e : g.child("polygons").children("polygon")) {
        GI::Polygon p;
        p.id = num.intAttr(e, "id", 0);
        p.layer = num.intAttr(e, "layer", p.layer);
        auto readClosed = [&] {
            if (f.closedOnlyWhenTrue) p.closed = e.attribute("closed") ? attrText(e, "closed") == "true" : p.closed;
            else p.closed = attrBool(e, "closed", p.closed);
        };
        if (f.closedAfterLayer) readClosed();
        if (f.shapeStyle) p.color = num.uintAttr(e, "color", p.color);
        p.thickness = num.floatAttr(e, f.stroke.polygon, p.thickness, coord);
        p.fillStyle = num.intAttr(e, f.fillStyle, p.fillStyle);
        if (f.shapeStyle) p.fillColor = num.uintAttr(e, "fillColor", p.fillColor);
        if (!f.closedAfterLayer) readClosed();
        readName(e, f.polygonNames, p.name);
        p.points = readPoints(e, num);
        items.addPolygon(std::move(p));
    }
    for (pugi::xml_node e : g.child("junctions").children("junction")) {
        GI::Junction j;
        j.id = num.intAttr(e, "id", 0);
        if (f.junctionAndHarnessLayers) j.layer = num.intAttr(e, "layer", j.layer);
        j.x = num.floatAttr(e, "x", 0.f, coord);
        j.y = num.floatAttr(e, "y", 0.f, coord);
        items.addJunction(std::move(j));
    }
    for (pugi::xml_node e : g.child("harnesses").children("harness")) {
        GI::Harness h;
        h.id = num.intAttr(e, "id", 0);
        if (f.junctionAndHarnessLayers) h.layer = num.intAttr(e, "layer", h.layer);
        h.points = readPoints(e, num);
        items.addHarness(std::move(h));
    }
    if (f.dimensions)
        for (pugi::xml_node e : g.child("dimensions").children("dimension")) {
            GI::Dimension d;
            d.id = num.intAttr(e, "id", 0);
            d.layer = num.intAttr(e, "layer", d.layer);
            d.x1 = num.floatAttr(e, "x1", 0.f, coord);
            d.y1 = num.floatAttr(e, "y1", 0.f, coord);
            d.x2 = num.floatAttr(e, "x2", 0.f, coord);
            d.y2 = num.floatAttr(e, "y2", 0.f, coord);
            d.offset = num.floatAttr(e, "offset", 0.f, coord);
            items.addDimension(std::move(d));
        }
    if (f.busAliases)
        for (pugi::xml_node e : g.child("bus_aliases").children("alias")) {
            auto& members = items.bus_aliases[attrText(e, "name")];
            for (pugi::xml_node m : e.children("member")) members.push_back(m.text().get());
        }
    for (pugi::xml_node e : g.child("images").children("image")) {
        GI::Image im;
        im.id = num.intAttr(e, "id", 0);
        im.x = num.floatAttr(e, "x", 0.f, coord);
        im.y = num.floatAttr(e, "y", 0.f, coord);
        im.w = num.floatAttr(e, "w", im.w, coord);
        im.h = num.floatAttr(e, "h", im.h, coord);
        im.angle = num.floatAttr(e, "angle", 0.f, FloatKind::Angle);
        im.layer = num.intAttr(e, "layer", im.layer);
        im.fab = attrBool(e, "fab", im.fab);
        im.fabThreshold = num.intAttr(e, "fabThreshold", im.fabThreshold);
        im.fabInvert = attrBool(e, "fabInvert", im.fabInvert);
        readName(e, f.imageNames, im.name);
        const std::string path = e.child("path").text().get();
        im.path = paths.fromFile ? paths.fromFile(path) : path;
        items.addImage(std::move(im));
    }
}
