#include "schematic/SchematicFile.hpp"

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "platform/PathContainment.hpp"
#include "design/DocumentRecordsXml.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <cmath>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using namespace SchXml;

namespace {

// ---------------------------------------------------------------- reading

std::string childText(const pugi::xml_node& n, const char* name) { return n.child(name).text().get(); }

std::string resolveSourcePath(const std::string& s, const std::string& projectFolder) {
    if (s.empty() || projectFolder.empty() || isAbsoluteReference(s)) return s;
    return (fs::path(projectFolder) / platform::normaliseSeparators(s)).string();
}

std::string resolveImagePath(const std::string& s, const std::string& projectFolder) {
    if (s.empty() || projectFolder.empty() || isAbsoluteReference(s)) return s;
    if (isProjectLibraryReference(s)) return (activeLibraryFolder() / referenceFileName(s)).string();
    return (fs::path(projectFolder) / platform::normaliseSeparators(s)).string();
}

bool defaultPolylineClosed(const std::vector<PointF>& pts) {
    return pts.size() >= 3 && std::fabs(pts.front().x - pts.back().x) < 0.001f &&
           std::fabs(pts.front().y - pts.back().y) < 0.001f;
}

std::vector<PointF> readPoints(const pugi::xml_node& parent, const char* element) {
    std::vector<PointF> pts;
    for (pugi::xml_node p : parent.children(element)) pts.push_back({attrFloat(p, "x", 0.f), attrFloat(p, "y", 0.f)});
    return pts;
}

bool readShape(const pugi::xml_node& e, SymbolShape& s) {
    const std::string kind = e.name();
    if (kind == "rect") {
        s.kind = SymbolShape::Rectangle;
        s.x1 = attrFloat(e, "x1", 0.f);
        s.y1 = attrFloat(e, "y1", 0.f);
        s.x2 = attrFloat(e, "x2", 0.f);
        s.y2 = attrFloat(e, "y2", 0.f);
        s.closed = true;
    } else if (kind == "circle") {
        s.kind = SymbolShape::Circle;
        s.cx = attrFloat(e, "cx", 0.f);
        s.cy = attrFloat(e, "cy", 0.f);
        s.r = attrFloat(e, "r", 0.f);
        s.closed = true;
    } else if (kind == "polyline") {
        s.kind = SymbolShape::Polyline;
        s.points = readPoints(e, "pt");
        s.closed = defaultPolylineClosed(s.points);
    } else if (kind == "arc") {
        s.kind = SymbolShape::Arc;
        s.x1 = attrFloat(e, "x1", 0.f);
        s.y1 = attrFloat(e, "y1", 0.f);
        s.x2 = attrFloat(e, "x2", 0.f);
        s.y2 = attrFloat(e, "y2", 0.f);
        s.x3 = attrFloat(e, "x3", 0.f);
        s.y3 = attrFloat(e, "y3", 0.f);
        s.closed = false;
    } else if (kind == "text") {
        s.kind = SymbolShape::Text;
        s.content = attrText(e, "content");
        s.x = attrFloat(e, "x", 0.f);
        s.y = attrFloat(e, "y", 0.f);
        s.angle = attrFloat(e, "angle", 0.f, FloatKind::Angle);
        s.size = attrFloat(e, "size", 12.f);
        s.closed = false;
    } else {
        return false;
    }
    s.fill = attrInt(e, "fill", 0);
    s.stroke = attrUInt(e, "stroke", 0);
    s.fillColor = attrUInt(e, "fillColor", 0);
    s.width = attrFloat(e, "width", 0.f);
    s.closed = attrBool(e, "closed", s.closed);
    return true;
}

ComponentPin readPin(const pugi::xml_node& e) {
    ComponentPin p;
    p.number = attrText(e, "number");
    p.name = attrText(e, "name");
    p.x = attrFloat(e, "x", 0.f);
    p.y = attrFloat(e, "y", 0.f);
    p.length = attrFloat(e, "length", 0.f);
    p.angle = attrFloat(e, "angle", 0.f, FloatKind::Angle);
    p.electrical_type = attrText(e, "electrical_type", p.electrical_type);
    p.hidden = attrBool(e, "hidden", false);
    readTextAttributeXml(e, "nameAttribute", p.nameAttribute);
    readTextAttributeXml(e, "numberAttribute", p.numberAttribute);
    return p;
}

PlacedComponent readComponent(const pugi::xml_node& e, const std::string& projectFolder, KicadLibraryStore* store) {
    PlacedComponent c;
    c.id = attrText(e, "id");
    c.type = attrText(e, "type");
    c.name = c.type;
    c.x = attrFloat(e, "x", 0.f);
    c.y = attrFloat(e, "y", 0.f);
    c.rotation = attrFloat(e, "rotation", 0.f, FloatKind::Angle);
    c.oriented = attrBool(e, "oriented", c.id.rfind("AILABEL", 0) == 0);
    c.sourceFolderPath = attrText(e, "sourceFolderPath");
    c.styled = attrBool(e, "styled", false);
    c.pinNameOffset = attrFloat(e, "pinNameOffset", c.pinNameOffset);
    c.footprint = attrText(e, "footprint");
    c.part = std::max(1, attrInt(e, "part", 1));
    c.parts = std::max(c.part, attrInt(e, "parts", 1));
    c.value = childText(e, "value");
    c.comment = childText(e, "comment");
    c.sourceFolderPath = resolveSourcePath(c.sourceFolderPath, projectFolder);
    readTextAttributeXml(e, "designatorAttribute", c.designatorAttribute);
    readTextAttributeXml(e, "valueAttribute", c.valueAttribute);
    for (pugi::xml_node p : e.child("pins").children("pin")) c.pins.push_back(readPin(p));
    for (pugi::xml_node s : e.child("generic_shapes").children()) {
        if (s.type() != pugi::node_element) continue;
        SymbolShape shape;
        if (readShape(s, shape)) c.shapes.push_back(std::move(shape));
    }
    if (!c.styled && !c.shapes.empty() && !c.name.empty() && store)
        if (auto symbol = store->findSymbol(c.name)) c.restyleFromSymbol(*symbol);
    for (pugi::xml_node p : e.child("parameters").children("param"))
        c.parameters[attrText(p, "key")] = attrText(p, "value");
    readVariantOverridesXml(e, c.variants);
    if (c.footprint.empty() && store) {
        auto symbol = store->findSymbol(c.value);
        if (!symbol && !c.type.empty() && c.type != c.value) symbol = store->findSymbol(c.type);
        if (symbol && !symbol->defaultFootprint.empty()) c.footprint = symbol->defaultFootprint;
    }
    return c;
}

Wire readWire(const pugi::xml_node& e) {
    Wire w;
    w.id = attrInt(e, "id", 0);
    w.net = attrText(e, "net");
    w.points = readPoints(e.child("points"), "point");
    for (pugi::xml_node c : e.child("connections").children("connection")) {
        WireConnection conn;
        conn.comp_id = attrText(c, "comp_id");
        conn.pin_num = attrText(c, "pin_num");
        conn.off_x = attrFloat(c, "off_x", 0.f);
        conn.off_y = attrFloat(c, "off_y", 0.f);
        w.connections[attrInt(c, "point_index", 0)] = std::move(conn);
    }
    return w;
}

void readGraphics(const pugi::xml_node& g, GraphicItems& items, const std::string& projectFolder) {
    using GI = GraphicItems;
    for (pugi::xml_node e : g.child("lines").children("line")) {
        GI::Line l;
        l.id = attrInt(e, "id", 0);
        l.x1 = attrFloat(e, "x1", 0.f);
        l.y1 = attrFloat(e, "y1", 0.f);
        l.x2 = attrFloat(e, "x2", 0.f);
        l.y2 = attrFloat(e, "y2", 0.f);
        l.layer = attrInt(e, "layer", l.layer);
        l.color = attrUInt(e, "color", l.color);
        l.thickness = attrFloat(e, "thickness", l.thickness);
        l.name = attrText(e, "name", l.name);
        items.addLine(std::move(l));
    }
    for (pugi::xml_node e : g.child("rects").children("rect")) {
        GI::Rectangle r;
        r.id = attrInt(e, "id", 0);
        r.x1 = attrFloat(e, "x1", 0.f);
        r.y1 = attrFloat(e, "y1", 0.f);
        r.x2 = attrFloat(e, "x2", 0.f);
        r.y2 = attrFloat(e, "y2", 0.f);
        r.layer = attrInt(e, "layer", r.layer);
        r.color = attrUInt(e, "color", r.color);
        r.thickness = attrFloat(e, "thickness", r.thickness);
        r.fillStyle = attrInt(e, "fillStyle", r.fillStyle);
        r.fillColor = attrUInt(e, "fillColor", r.fillColor);
        r.cornerRadius = attrFloat(e, "cornerRadius", r.cornerRadius);
        r.name = attrText(e, "name", r.name);
        items.addRectangle(std::move(r));
    }
    for (pugi::xml_node e : g.child("circles").children("circle")) {
        GI::Circle c;
        c.id = attrInt(e, "id", 0);
        c.x = attrFloat(e, "x", 0.f);
        c.y = attrFloat(e, "y", 0.f);
        c.r = attrFloat(e, "r", 0.f);
        c.layer = attrInt(e, "layer", c.layer);
        c.color = attrUInt(e, "color", c.color);
        c.thickness = attrFloat(e, "thickness", c.thickness);
        c.fillStyle = attrInt(e, "fillStyle", c.fillStyle);
        c.fillColor = attrUInt(e, "fillColor", c.fillColor);
        c.name = attrText(e, "name", c.name);
        items.addCircle(std::move(c));
    }
    for (pugi::xml_node e : g.child("texts").children("text")) {
        GI::Text t;
        t.id = attrInt(e, "id", 0);
        t.x = attrFloat(e, "x", 0.f);
        t.y = attrFloat(e, "y", 0.f);
        t.size = attrFloat(e, "size", 14.f);
        t.color = attrUInt(e, "color", packColor(255, 255, 255, 255));
        t.layer = attrInt(e, "layer", t.layer);
        t.name = attrText(e, "name", t.name);
        t.angle = attrFloat(e, "angle", 0.f, FloatKind::Angle);
        t.thickness = attrFloat(e, "thickness", 1.f);
        t.justifyH = attrInt(e, "justifyH", 1);
        t.justifyV = attrInt(e, "justifyV", 1);
        t.content = e.text().get();
        items.addText(std::move(t));
    }
    for (pugi::xml_node e : g.child("arcs").children("arc")) {
        GI::Arc a;
        a.id = attrInt(e, "id", 0);
        a.x1 = attrFloat(e, "x1", 0.f);
        a.y1 = attrFloat(e, "y1", 0.f);
        a.x2 = attrFloat(e, "x2", 0.f);
        a.y2 = attrFloat(e, "y2", 0.f);
        a.x3 = attrFloat(e, "x3", 0.f);
        a.y3 = attrFloat(e, "y3", 0.f);
        a.layer = attrInt(e, "layer", a.layer);
        a.color = attrUInt(e, "color", a.color);
        a.thickness = attrFloat(e, "thickness", a.thickness);
        a.name = attrText(e, "name", a.name);
        items.addArc(std::move(a));
    }
    for (pugi::xml_node e : g.child("polygons").children("polygon")) {
        GI::Polygon p;
        p.id = attrInt(e, "id", 0);
        p.layer = attrInt(e, "layer", p.layer);
        p.color = attrUInt(e, "color", p.color);
        p.thickness = attrFloat(e, "thickness", p.thickness);
        p.fillStyle = attrInt(e, "fillStyle", p.fillStyle);
        p.fillColor = attrUInt(e, "fillColor", p.fillColor);
        p.closed = attrBool(e, "closed", p.closed);
        p.name = attrText(e, "name", p.name);
        p.points = readPoints(e, "pt");
        items.addPolygon(std::move(p));
    }
    for (pugi::xml_node e : g.child("junctions").children("junction")) {
        GI::Junction j;
        j.id = attrInt(e, "id", 0);
        j.x = attrFloat(e, "x", 0.f);
        j.y = attrFloat(e, "y", 0.f);
        items.addJunction(std::move(j));
    }
    for (pugi::xml_node e : g.child("harnesses").children("harness")) {
        GI::Harness h;
        h.id = attrInt(e, "id", 0);
        h.points = readPoints(e, "pt");
        items.addHarness(std::move(h));
    }
    for (pugi::xml_node e : g.child("bus_aliases").children("alias")) {
        auto& members = items.bus_aliases[attrText(e, "name")];
        for (pugi::xml_node m : e.children("member")) members.push_back(m.text().get());
    }
    for (pugi::xml_node e : g.child("images").children("image")) {
        GI::Image im;
        im.id = attrInt(e, "id", 0);
        im.x = attrFloat(e, "x", 0.f);
        im.y = attrFloat(e, "y", 0.f);
        im.w = attrFloat(e, "w", 100.f);
        im.h = attrFloat(e, "h", 100.f);
        im.angle = attrFloat(e, "angle", 0.f, FloatKind::Angle);
        im.layer = attrInt(e, "layer", im.layer);
        im.fab = attrBool(e, "fab", false);
        im.fabThreshold = attrInt(e, "fabThreshold", 128);
        im.fabInvert = attrBool(e, "fabInvert", false);
        im.path = resolveImagePath(childText(e, "path"), projectFolder);
        items.addImage(std::move(im));
    }
}

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// ---------------------------------------------------------------- writing

void writeShape(pugi::xml_node parent, const SymbolShape& s) {
    pugi::xml_node e;
    switch (s.kind) {
    case SymbolShape::Rectangle:
        e = parent.append_child("rect");
        putFloat(e, "x1", s.x1);
        putFloat(e, "y1", s.y1);
        putFloat(e, "x2", s.x2);
        putFloat(e, "y2", s.y2);
        break;
    case SymbolShape::Circle:
        e = parent.append_child("circle");
        putFloat(e, "cx", s.cx);
        putFloat(e, "cy", s.cy);
        putFloat(e, "r", s.r);
        break;
    case SymbolShape::Polyline:
        e = parent.append_child("polyline");
        break;
    case SymbolShape::Arc:
        e = parent.append_child("arc");
        putFloat(e, "x1", s.x1);
        putFloat(e, "y1", s.y1);
        putFloat(e, "x2", s.x2);
        putFloat(e, "y2", s.y2);
        putFloat(e, "x3", s.x3);
        putFloat(e, "y3", s.y3);
        break;
    case SymbolShape::Text:
        e = parent.append_child("text");
        putText(e, "content", s.content);
        putFloat(e, "x", s.x);
        putFloat(e, "y", s.y);
        putFloat(e, "angle", s.angle);
        putFloat(e, "size", s.size);
        break;
    default:
        return;  // a kind this file cannot hold
    }
    if (s.fill != 0) putInt(e, "fill", s.fill);
    if (s.stroke != 0) putInt(e, "stroke", s.stroke);
    if (s.fillColor != 0) putInt(e, "fillColor", s.fillColor);
    if (s.width > 0.f) putFloat(e, "width", s.width);
    if (s.closed) putBool(e, "closed", true);
    if (s.kind == SymbolShape::Polyline)
        for (const PointF& p : s.points) {
            pugi::xml_node pt = e.append_child("pt");
            putFloat(pt, "x", p.x);
            putFloat(pt, "y", p.y);
        }
}

void writeComponent(pugi::xml_node parent, const PlacedComponent& c) {
    pugi::xml_node e = parent.append_child("component");
    putText(e, "id", c.id);
    putText(e, "type", c.type);
    putFloat(e, "x", c.x);
    putFloat(e, "y", c.y);
    putFloat(e, "rotation", c.rotation);
    if (c.oriented) putBool(e, "oriented", true);
    putText(e, "sourceFolderPath", c.sourceFolderPath);
    if (c.styled) {
        putBool(e, "styled", true);
        putFloat(e, "pinNameOffset", c.pinNameOffset);
    }
    putText(e, "footprint", c.footprint);
    if (c.parts > 1) {
        putInt(e, "part", c.part);
        putInt(e, "parts", c.parts);
    }
    putTextChild(e, "value", c.value);
    if (!c.comment.empty()) putTextChild(e, "comment", c.comment);
    writeTextAttributeXml(e, "designatorAttribute", c.designatorAttribute);
    writeTextAttributeXml(e, "valueAttribute", c.valueAttribute);
    pugi::xml_node pins = e.append_child("pins");
    for (const ComponentPin& p : c.pins) {
        pugi::xml_node pe = pins.append_child("pin");
        putText(pe, "number", p.number);
        putText(pe, "name", p.name);
        putFloat(pe, "x", p.x);
        putFloat(pe, "y", p.y);
        putFloat(pe, "length", p.length);
        putFloat(pe, "angle", p.angle);
        putText(pe, "electrical_type", p.electrical_type);
        if (p.hidden) putBool(pe, "hidden", true);
        writeTextAttributeXml(pe, "nameAttribute", p.nameAttribute);
        writeTextAttributeXml(pe, "numberAttribute", p.numberAttribute);
    }
    pugi::xml_node shapes = e.append_child("generic_shapes");
    for (const SymbolShape& s : c.shapes) writeShape(shapes, s);
    pugi::xml_node params = e.append_child("parameters");
    for (const auto& [key, value] : c.parameters) {
        pugi::xml_node p = params.append_child("param");
        putText(p, "key", key);
        putText(p, "value", value);
    }
    writeVariantOverridesXml(e, c.variants);
}

void writeWire(pugi::xml_node parent, const Wire& w) {
    pugi::xml_node e = parent.append_child("wire");
    putInt(e, "id", w.id);
    if (!w.net.empty()) putText(e, "net", w.net);
    pugi::xml_node pts = e.append_child("points");
    for (const PointF& p : w.points) {
        pugi::xml_node pe = pts.append_child("point");
        putFloat(pe, "x", p.x);
        putFloat(pe, "y", p.y);
    }
    pugi::xml_node conns = e.append_child("connections");
    for (const auto& [index, c] : w.connections) {
        pugi::xml_node ce = conns.append_child("connection");
        putInt(ce, "point_index", index);
        putText(ce, "comp_id", c.comp_id);
        putText(ce, "pin_num", c.pin_num);
        if (c.off_x != 0.f || c.off_y != 0.f) {
            putFloat(ce, "off_x", c.off_x);
            putFloat(ce, "off_y", c.off_y);
        }
    }
}

void putPoints(pugi::xml_node e, const std::vector<PointF>& pts) {
    for (const PointF& p : pts) {
        pugi::xml_node pt = e.append_child("pt");
        putFloat(pt, "x", p.x);
        putFloat(pt, "y", p.y);
    }
}

void writeGraphics(pugi::xml_node root, const GraphicItems& items, bool localize, const fs::path& libFolder) {
    pugi::xml_node g = root.append_child("graphics");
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
        std::string path = im.path;
        if (localize && !path.empty()) path = localizeToProjectLibrary(path, libFolder);
        putTextChild(e, "path", path);
    }
    pugi::xml_node lines = g.append_child("lines");
    for (const auto& [id, l] : items.lines) {
        pugi::xml_node e = lines.append_child("line");
        putInt(e, "id", l.id);
        putFloat(e, "x1", l.x1);
        putFloat(e, "y1", l.y1);
        putFloat(e, "x2", l.x2);
        putFloat(e, "y2", l.y2);
        putInt(e, "layer", l.layer);
        putInt(e, "color", l.color);
        putFloat(e, "thickness", l.thickness);
        putText(e, "name", l.name);
    }
    pugi::xml_node rects = g.append_child("rects");
    for (const auto& [id, r] : items.rects) {
        pugi::xml_node e = rects.append_child("rect");
        putInt(e, "id", r.id);
        putFloat(e, "x1", r.x1);
        putFloat(e, "y1", r.y1);
        putFloat(e, "x2", r.x2);
        putFloat(e, "y2", r.y2);
        putInt(e, "layer", r.layer);
        putInt(e, "color", r.color);
        putFloat(e, "thickness", r.thickness);
        putInt(e, "fillStyle", r.fillStyle);
        putInt(e, "fillColor", r.fillColor);
        putFloat(e, "cornerRadius", r.cornerRadius);
        putText(e, "name", r.name);
    }
    pugi::xml_node circles = g.append_child("circles");
    for (const auto& [id, c] : items.circles) {
        pugi::xml_node e = circles.append_child("circle");
        putInt(e, "id", c.id);
        putFloat(e, "x", c.x);
        putFloat(e, "y", c.y);
        putFloat(e, "r", c.r);
        putInt(e, "layer", c.layer);
        putInt(e, "color", c.color);
        putFloat(e, "thickness", c.thickness);
        putInt(e, "fillStyle", c.fillStyle);
        putInt(e, "fillColor", c.fillColor);
        putText(e, "name", c.name);
    }
    pugi::xml_node texts = g.append_child("texts");
    for (const auto& [id, t] : items.texts) {
        pugi::xml_node e = texts.append_child("text");
        putInt(e, "id", t.id);
        putFloat(e, "x", t.x);
        putFloat(e, "y", t.y);
        putFloat(e, "size", t.size);
        putInt(e, "color", t.color);
        putInt(e, "layer", t.layer);
        putText(e, "name", t.name);
        putFloat(e, "angle", t.angle);
        putFloat(e, "thickness", t.thickness);
        putInt(e, "justifyH", t.justifyH);
        putInt(e, "justifyV", t.justifyV);
        if (!t.content.empty()) e.append_child(pugi::node_pcdata).set_value(t.content.c_str());
    }
    pugi::xml_node arcs = g.append_child("arcs");
    for (const auto& [id, a] : items.arcs) {
        pugi::xml_node e = arcs.append_child("arc");
        putInt(e, "id", a.id);
        putFloat(e, "x1", a.x1);
        putFloat(e, "y1", a.y1);
        putFloat(e, "x2", a.x2);
        putFloat(e, "y2", a.y2);
        putFloat(e, "x3", a.x3);
        putFloat(e, "y3", a.y3);
        putInt(e, "layer", a.layer);
        putInt(e, "color", a.color);
        putFloat(e, "thickness", a.thickness);
        putText(e, "name", a.name);
    }
    pugi::xml_node polygons = g.append_child("polygons");
    for (const auto& [id, p] : items.polygons) {
        pugi::xml_node e = polygons.append_child("polygon");
        putInt(e, "id", p.id);
        putInt(e, "layer", p.layer);
        putInt(e, "color", p.color);
        putFloat(e, "thickness", p.thickness);
        putInt(e, "fillStyle", p.fillStyle);
        putInt(e, "fillColor", p.fillColor);
        putBool(e, "closed", p.closed);
        putText(e, "name", p.name);
        putPoints(e, p.points);
    }
    pugi::xml_node junctions = g.append_child("junctions");
    for (const auto& [id, j] : items.junctions) {
        pugi::xml_node e = junctions.append_child("junction");
        putInt(e, "id", j.id);
        putFloat(e, "x", j.x);
        putFloat(e, "y", j.y);
    }
    pugi::xml_node harnesses = g.append_child("harnesses");
    for (const auto& [id, h] : items.harnesses) {
        pugi::xml_node e = harnesses.append_child("harness");
        putInt(e, "id", h.id);
        putPoints(e, h.points);
    }
    if (!items.bus_aliases.empty()) {
        pugi::xml_node aliases = g.append_child("bus_aliases");
        for (const auto& [name, members] : items.bus_aliases) {
            pugi::xml_node e = aliases.append_child("alias");
            putText(e, "name", name);
            for (const auto& m : members) putTextChild(e, "member", m);
        }
    }
}

// Copies a component's source, footprint and 3-D model files into the
// project library; only the source reference is rewritten.
void localizeComponent(PlacedComponent& c, const fs::path& libFolder) {
    const std::string s = c.sourceFolderPath;
    c.sourceFolderPath = localizeToProjectLibrary(s, libFolder);
    if (c.footprint.empty() || s.find("lib/") != std::string::npos) return;
    const size_t colon = c.footprint.find(':');
    const std::string fpName = (colon == std::string::npos ? c.footprint : c.footprint.substr(colon + 1)) + ".kicad_mod";
    // Names taken from the sheet must name one file beside the source, never
    // a path of their own.
    if (!platform::isSingleFileName(fpName)) return;
    const fs::path folder = fs::path(platform::normaliseSeparators(s)).parent_path();
    std::error_code ec;
    if (!fs::exists(folder / fpName, ec)) return;
    localizeToProjectLibrary((folder / fpName).string(), libFolder);
    if (!platform::isSingleFileName(c.name)) return;
    for (const char* ext : {".step", ".stp", ".STEP", ".STP"}) {
        const fs::path model = folder / (c.name + ext);
        if (fs::exists(model, ec)) {
            localizeToProjectLibrary(model.string(), libFolder);
            break;
        }
    }
}

} // namespace

void inferUnitsFromIds(SchematicSheet& sheet) {
    std::map<std::string, int32_t> largest;
    std::vector<std::pair<PlacedComponent*, int32_t>> candidates;
    for (auto& c : sheet.components) {
        const std::string& d = c.designatorAttribute.content;
        if (c.parts > 1 || d.empty() || c.id.size() != d.size() + 1 || c.id.compare(0, d.size(), d) != 0) continue;
        const char letter = c.id.back();
        if (letter < 'B' || letter > 'Z') continue;
        const int32_t u = letter - 'A' + 1;
        candidates.emplace_back(&c, u);
        int32_t& l = largest[d];
        l = std::max(l, u);
    }
    if (candidates.empty()) return;
    for (auto& [c, u] : candidates) {
        c->part = u;
        c->parts = largest[c->designatorAttribute.content];
    }
    for (auto& c : sheet.components) {
        if (c.parts > 1 || c.id != c.designatorAttribute.content) continue;
        auto it = largest.find(c.id);
        if (it == largest.end()) continue;
        c.part = 1;
        c.parts = it->second;
    }
}

bool readSchematicXml(const std::string& path, SchematicSheet& sheet, WireList& wires, GraphicItems& graphics,
                      SheetSetup& setup, SimulationSettings& sim, ReadIssues* issuesOut) {
    pugi::xml_document doc;
    std::string error;
    if (!loadXmlFile(fs::path(path), doc, &error)) {
        Notifications::instance().push("XML parse error: " + error, 3);
        return false;
    }

    ReadIssues issues;
    ReadIssueScope scope(&issues);

    // Everything is read into fresh records and handed over at the end.
    const pugi::xml_node root = doc.child("schematic");
    SheetSetup newSetup = setup;
    SimulationSettings newSim = sim;
    readPageSettingsXml(root, newSetup);
    readSimConfigXml(root, newSim);
    const std::string projectFolder = activeProjectFolder();

    std::vector<PlacedComponent> components;
    for (pugi::xml_node e : root.child("components").children("component"))
        components.push_back(readComponent(e, projectFolder, sheet.libraryStore));

    WireList newWires;
    newWires.nextId = wires.nextId;
    for (pugi::xml_node e : root.child("wires").children("wire")) newWires.wires.push_back(readWire(e));

    GraphicItems newGraphics;
    newGraphics.dimensions = graphics.dimensions;
    newGraphics.nextId = graphics.nextId;
    if (pugi::xml_node g = root.child("graphics")) readGraphics(g, newGraphics, projectFolder);

    sheet.components = std::move(components);
    inferUnitsFromIds(sheet);
    sheet.reindexDesignators();
    newWires.makeIdsUnique();
    newGraphics.makeIdsUnique();
    wires = std::move(newWires);
    graphics = std::move(newGraphics);
    setup = std::move(newSetup);
    sim = std::move(newSim);

    if (issues.count > 0) {
        const std::string file = fileNameOf(path);
        for (const auto& m : issues.messages) std::cerr << "[SCH] " << file << ": " << m << "\n";
        Notifications::instance().push(file + ": " + std::to_string(issues.count) +
                                           (issues.count == 1 ? " value was" : " values were") +
                                           " out of range or not a number and " +
                                           (issues.count == 1 ? "was" : "were") + " repaired. First: " +
                                           issues.messages.front(),
                                       2);
    }
    if (issuesOut) *issuesOut = std::move(issues);
    return true;
}

bool writeSchematicXml(const std::string& path, SchematicSheet& sheet, const WireList& wires,
                       const GraphicItems& graphics, const SheetSetup& setup, const SimulationSettings& sim,
                       bool localize) {
    const fs::path libFolder = activeLibraryFolder();
    const bool localizing = localize && !libFolder.empty() && fs::exists(libFolder);
    if (localizing)
        for (auto& c : sheet.components)
            if (!c.sourceFolderPath.empty()) localizeComponent(c, libFolder);

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("schematic");
    writePageSettingsXml(root, setup);
    writeSimConfigXml(root, sim);
    pugi::xml_node comps = root.append_child("components");
    for (const auto& c : sheet.components) writeComponent(comps, c);
    pugi::xml_node ws = root.append_child("wires");
    for (const auto& w : wires.wires) writeWire(ws, w);
    writeGraphics(root, graphics, localizing, libFolder);

    if (writeXmlFileAtomically(fs::path(path), doc)) {
        Notifications::instance().push("Saved schematic: " + fileNameOf(path), 1);
        return true;
    }
    Notifications::instance().push("Failed to save schematic: " + path, 3);
    return false;
}
