#include "pcb/PcbFile.hpp"

#include "core/Notifications.hpp"
#include "pcb/BoardLayers.hpp"
#include "pcb/DesignSettings.hpp"
#include "pcb/FootprintStore.hpp"
#include "design/PcbXmlValues.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "platform/PathContainment.hpp"
#include "pcb/BoardSetup.hpp"
#include "design/DocumentRecordsXml.hpp"
#include "design/GraphicItems.hpp"
#include "schematic/ProjectLibrary.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace PcbXml;
namespace fs = std::filesystem;

namespace {

std::string fileNameOf(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

void putRing(pugi::xml_node parent, const std::vector<AIBoardDefinition::Pt>& ring) {
    for (const auto& p : ring) {
        pugi::xml_node pt = parent.append_child("pt");
        putMillimetres(pt, "x", p.x);
        putMillimetres(pt, "y", p.y);
    }
}

std::vector<AIBoardDefinition::Pt> readRing(const pugi::xml_node& parent) {
    std::vector<AIBoardDefinition::Pt> ring;
    for (pugi::xml_node pt : parent.children("pt")) ring.push_back({attrMillimetres(pt, "x", 0), attrMillimetres(pt, "y", 0)});
    return ring;
}

void putPoint(pugi::xml_node parent, Vec2f p) {
    pugi::xml_node pt = parent.append_child("pt");
    putFloat(pt, "x", p.x);
    putFloat(pt, "y", p.y);
}

void writeShape(pugi::xml_node outline, const AIBoardDefinition::Definition& d) {
    pugi::xml_node s = outline.append_child("shape");
    putText(s, "source", d.source);
    putText(s, "unit", d.unit);
    putMillimetres(s, "thickness_mm", d.thickness_mm);
    putMillimetres(s, "standoff_mm", d.standoff_mm);
    putMillimetres(s, "interior_height_mm", d.interior_height_mm);
    putBool(s, "from_project", d.from_project);
    putRing(s.append_child("outer"), d.outer);
    for (const auto& c : d.cutouts) {
        pugi::xml_node e = s.append_child("cutout");
        putText(e, "id", c.id);
        putText(e, "why", c.why);
        putRing(e, c.ring);
    }
    for (const auto& h : d.holes) {
        pugi::xml_node e = s.append_child("mount_hole");
        putText(e, "id", h.id);
        putMillimetres(e, "x", h.x);
        putMillimetres(e, "y", h.y);
        putMillimetres(e, "d", h.d);
        putBool(e, "plated", h.plated);
        putMillimetres(e, "keep_out", h.keep_out);
    }
    for (const auto& k : d.keepouts) {
        pugi::xml_node e = s.append_child("keepout");
        putText(e, "id", k.id);
        putText(e, "what", k.what);
        putBool(e, "no_copper", k.no_copper);
        putBool(e, "no_parts", k.no_parts);
        if (!k.layers.empty()) {
            std::string joined;
            for (size_t i = 0; i < k.layers.size(); ++i) joined += (i ? "," : "") + std::to_string(k.layers[i]);
            putText(e, "layers", joined);
        }
        putMillimetres(e, "max_height_mm", k.max_height_mm);
        putRing(e, k.ring);
    }
    for (const auto& f : d.fixed) {
        pugi::xml_node e = s.append_child("fixed");
        if (f.side >= 0) putInt(e, "side", f.side);
        putText(e, "ref", f.ref);
        putMillimetres(e, "x", f.x);
        putMillimetres(e, "y", f.y);
        putMillimetres(e, "rot", f.rot);
        putText(e, "why", f.why);
        for (const auto& p : f.pads) {
            pugi::xml_node pe = e.append_child("pad");
            putText(pe, "n", p.n);
            putMillimetres(pe, "x", p.x);
            putMillimetres(pe, "y", p.y);
        }
    }
    for (const auto& o : d.openings) {
        pugi::xml_node e = s.append_child("opening");
        putText(e, "id", o.id);
        putText(e, "what", o.what);
        putRing(e, o.ring);
    }
}

AIBoardDefinition::Definition readShape(const pugi::xml_node& s) {
    AIBoardDefinition::Definition d;
    d.source = attrText(s, "source");
    d.unit = attrText(s, "unit");
    d.thickness_mm = attrMillimetres(s, "thickness_mm", 0);
    d.standoff_mm = attrMillimetres(s, "standoff_mm", 0);
    d.interior_height_mm = attrMillimetres(s, "interior_height_mm", 0);
    d.from_project = attrBool(s, "from_project", false);
    d.outer = readRing(s.child("outer"));
    for (pugi::xml_node e : s.children("cutout")) d.cutouts.push_back({attrText(e, "id"), readRing(e), attrText(e, "why")});
    for (pugi::xml_node e : s.children("mount_hole")) {
        AIBoardDefinition::MountingHole h;
        h.id = attrText(e, "id");
        h.x = attrMillimetres(e, "x", 0);
        h.y = attrMillimetres(e, "y", 0);
        h.d = attrMillimetres(e, "d", 0);
        h.plated = attrBool(e, "plated", false);
        h.keep_out = attrMillimetres(e, "keep_out", 0);
        d.holes.push_back(h);
    }
    for (pugi::xml_node e : s.children("keepout")) {
        AIBoardDefinition::Keepout k;
        k.id = attrText(e, "id");
        k.what = attrText(e, "what");
        k.no_copper = attrBool(e, "no_copper", true);
        k.no_parts = attrBool(e, "no_parts", true);
        std::string layers = attrText(e, "layers");
        size_t start = 0;
        while (start <= layers.size()) {
            size_t comma = layers.find(',', start);
            std::string piece = layers.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!piece.empty()) k.layers.push_back(parseLeadingInt(piece));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        k.max_height_mm = attrMillimetres(e, "max_height_mm", 0);
        k.ring = readRing(e);
        d.keepouts.push_back(std::move(k));
    }
    for (pugi::xml_node e : s.children("fixed")) {
        AIBoardDefinition::FixedPart f;
        f.ref = attrText(e, "ref");
        f.x = attrMillimetres(e, "x", 0);
        f.y = attrMillimetres(e, "y", 0);
        f.rot = attrMillimetres(e, "rot", 0);
        f.why = attrText(e, "why");
        for (pugi::xml_node p : e.children("pad"))
            f.pads.push_back({attrText(p, "n"), attrMillimetres(p, "x", 0), attrMillimetres(p, "y", 0)});
        f.side = attrInt(e, "side", -1);
        d.fixed.push_back(std::move(f));
    }
    for (pugi::xml_node e : s.children("opening")) d.openings.push_back({attrText(e, "id"), readRing(e), attrText(e, "what")});
    d.inForce = d.outer.size() >= 3;
    return d;
}

void writeGraphics(pugi::xml_node root, const GraphicItems& g, const std::string& boardPath) {
    pugi::xml_node gr = root.append_child("graphics");
    pugi::xml_node lines = gr.append_child("lines");
    for (const auto& [id, l] : g.lines) {
        pugi::xml_node e = lines.append_child("line");
        putInt(e, "id", l.id);
        putInt(e, "layer", l.layer);
        putFloat(e, "x1", l.x1);
        putFloat(e, "y1", l.y1);
        putFloat(e, "x2", l.x2);
        putFloat(e, "y2", l.y2);
        putFloat(e, "width", l.thickness);
    }
    pugi::xml_node rects = gr.append_child("rects");
    for (const auto& [id, r] : g.rects) {
        pugi::xml_node e = rects.append_child("rect");
        putInt(e, "id", r.id);
        putInt(e, "layer", r.layer);
        putFloat(e, "x1", r.x1);
        putFloat(e, "y1", r.y1);
        putFloat(e, "x2", r.x2);
        putFloat(e, "y2", r.y2);
        putFloat(e, "width", r.thickness);
        if (r.fillStyle != 0) putInt(e, "fill", r.fillStyle);
    }
    pugi::xml_node circles = gr.append_child("circles");
    for (const auto& [id, c] : g.circles) {
        pugi::xml_node e = circles.append_child("circle");
        putInt(e, "id", c.id);
        putInt(e, "layer", c.layer);
        putFloat(e, "x", c.x);
        putFloat(e, "y", c.y);
        putFloat(e, "r", c.r);
        putFloat(e, "width", c.thickness);
        if (c.fillStyle != 0) putInt(e, "fill", c.fillStyle);
    }
    pugi::xml_node texts = gr.append_child("texts");
    for (const auto& [id, t] : g.texts) {
        pugi::xml_node e = texts.append_child("text");
        putInt(e, "id", t.id);
        putInt(e, "layer", t.layer);
        putFloat(e, "x", t.x);
        putFloat(e, "y", t.y);
        putFloat(e, "size", t.size);
        putInt(e, "color", t.color);
        putFloat(e, "angle", t.angle);
        putFloat(e, "thickness", t.thickness);
        putInt(e, "justifyH", t.justifyH);
        putInt(e, "justifyV", t.justifyV);
        e.text().set(t.content.c_str());
    }
    pugi::xml_node arcs = gr.append_child("arcs");
    for (const auto& [id, a] : g.arcs) {
        pugi::xml_node e = arcs.append_child("arc");
        putInt(e, "id", a.id);
        putInt(e, "layer", a.layer);
        putFloat(e, "x1", a.x1);
        putFloat(e, "y1", a.y1);
        putFloat(e, "x2", a.x2);
        putFloat(e, "y2", a.y2);
        putFloat(e, "x3", a.x3);
        putFloat(e, "y3", a.y3);
        putFloat(e, "width", a.thickness);
    }
    pugi::xml_node polys = gr.append_child("polygons");
    for (const auto& [id, p] : g.polygons) {
        pugi::xml_node e = polys.append_child("polygon");
        putInt(e, "id", p.id);
        putInt(e, "layer", p.layer);
        putBool(e, "closed", p.closed);
        putFloat(e, "width", p.thickness);
        if (p.fillStyle != 0) putInt(e, "fill", p.fillStyle);
        if (!p.name.empty() && p.name != "Polygon") putText(e, "name", p.name);
        for (const PointF& q : p.points) putPoint(e, Vec2f{q.x, q.y});
    }
    pugi::xml_node junctions = gr.append_child("junctions");
    for (const auto& [id, j] : g.junctions) {
        pugi::xml_node e = junctions.append_child("junction");
        putInt(e, "id", j.id);
        putInt(e, "layer", j.layer);
        putFloat(e, "x", j.x);
        putFloat(e, "y", j.y);
    }
    pugi::xml_node harnesses = gr.append_child("harnesses");
    for (const auto& [id, h] : g.harnesses) {
        pugi::xml_node e = harnesses.append_child("harness");
        putInt(e, "id", h.id);
        putInt(e, "layer", h.layer);
        for (const PointF& q : h.points) putPoint(e, Vec2f{q.x, q.y});
    }
    pugi::xml_node dims = gr.append_child("dimensions");
    for (const auto& [id, d] : g.dimensions) {
        pugi::xml_node e = dims.append_child("dimension");
        putInt(e, "id", d.id);
        putInt(e, "layer", d.layer);
        putFloat(e, "x1", d.x1);
        putFloat(e, "y1", d.y1);
        putFloat(e, "x2", d.x2);
        putFloat(e, "y2", d.y2);
        putFloat(e, "offset", d.offset);
    }
    // Pictures are kept with the board; a picture inside the board's folder is
    // written relative to it so the folder can move as a whole.
    if (!g.images.empty()) {
        fs::path folder = boardPath.empty() ? fs::path() : fs::path(boardPath).parent_path();
        pugi::xml_node images = gr.append_child("images");
        for (const auto& [id, im] : g.images) {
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
            if (im.name != "Image") putText(e, "name", im.name);
            std::string path = im.path;
            if (!folder.empty() && fs::path(path).is_absolute() && platform::isInside(fs::path(path), folder))
                path = fs::path(path).lexically_normal().lexically_relative(folder.lexically_normal()).generic_string();
            e.append_child("path").text().set(path.c_str());
        }
    }
}

void readGraphics(const pugi::xml_node& gr, GraphicItems& g, const std::string& boardPath) {
    auto layerInto = [](const pugi::xml_node& e, int32_t& layer) {
        if (e.attribute("layer")) layer = attrInt(e, "layer", 0);
    };
    for (pugi::xml_node e : gr.child("lines").children("line")) {
        GraphicItems::Line l;
        l.id = attrInt(e, "id", 0);
        layerInto(e, l.layer);
        l.x1 = attrFloat(e, "x1", 0);
        l.y1 = attrFloat(e, "y1", 0);
        l.x2 = attrFloat(e, "x2", 0);
        l.y2 = attrFloat(e, "y2", 0);
        l.thickness = attrFloat(e, "width", 1.0f);
        g.addLine(l);
    }
    for (pugi::xml_node e : gr.child("rects").children("rect")) {
        GraphicItems::Rectangle r;
        r.id = attrInt(e, "id", 0);
        layerInto(e, r.layer);
        r.x1 = attrFloat(e, "x1", 0);
        r.y1 = attrFloat(e, "y1", 0);
        r.x2 = attrFloat(e, "x2", 0);
        r.y2 = attrFloat(e, "y2", 0);
        r.thickness = attrFloat(e, "width", 1.0f);
        r.fillStyle = attrInt(e, "fill", 0);
        g.addRectangle(r);
    }
    for (pugi::xml_node e : gr.child("circles").children("circle")) {
        GraphicItems::Circle c;
        c.id = attrInt(e, "id", 0);
        layerInto(e, c.layer);
        c.x = attrFloat(e, "x", 0);
        c.y = attrFloat(e, "y", 0);
        c.r = attrFloat(e, "r", 0);
        c.thickness = attrFloat(e, "width", 1.0f);
        c.fillStyle = attrInt(e, "fill", 0);
        g.addCircle(c);
    }
    for (pugi::xml_node e : gr.child("texts").children("text")) {
        GraphicItems::Text t;
        t.id = attrInt(e, "id", 0);
        layerInto(e, t.layer);
        t.x = attrFloat(e, "x", 0);
        t.y = attrFloat(e, "y", 0);
        t.size = attrFloat(e, "size", 14);
        t.color = attrUInt(e, "color", 4294967295u);
        t.angle = attrFloat(e, "angle", 0);
        t.thickness = attrFloat(e, "thickness", 1.0f);
        t.justifyH = attrInt(e, "justifyH", 1);
        t.justifyV = attrInt(e, "justifyV", 1);
        for (pugi::xml_node c : e.children())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                t.content = c.value();
                break;
            }
        g.addText(t);
    }
    for (pugi::xml_node e : gr.child("arcs").children("arc")) {
        GraphicItems::Arc a;
        a.id = attrInt(e, "id", 0);
        layerInto(e, a.layer);
        a.x1 = attrFloat(e, "x1", 0);
        a.y1 = attrFloat(e, "y1", 0);
        a.x2 = attrFloat(e, "x2", 0);
        a.y2 = attrFloat(e, "y2", 0);
        a.x3 = attrFloat(e, "x3", 0);
        a.y3 = attrFloat(e, "y3", 0);
        a.thickness = attrFloat(e, "width", 1.0f);
        g.addArc(a);
    }
    for (pugi::xml_node e : gr.child("polygons").children("polygon")) {
        GraphicItems::Polygon p;
        p.id = attrInt(e, "id", 0);
        layerInto(e, p.layer);
        p.closed = e.attribute("closed") ? attrText(e, "closed") == "true" : true;
        p.thickness = attrFloat(e, "width", 1.0f);
        p.fillStyle = attrInt(e, "fill", 0);
        p.name = attrText(e, "name", "Polygon");
        if (p.name.empty()) p.name = "Polygon";
        for (pugi::xml_node pt : e.children("pt")) p.points.push_back({attrFloat(pt, "x", 0), attrFloat(pt, "y", 0)});
        g.addPolygon(p);
    }
    for (pugi::xml_node e : gr.child("junctions").children("junction")) {
        GraphicItems::Junction j;
        j.id = attrInt(e, "id", 0);
        layerInto(e, j.layer);
        j.x = attrFloat(e, "x", 0);
        j.y = attrFloat(e, "y", 0);
        g.addJunction(j);
    }
    for (pugi::xml_node e : gr.child("harnesses").children("harness")) {
        GraphicItems::Harness h;
        h.id = attrInt(e, "id", 0);
        layerInto(e, h.layer);
        for (pugi::xml_node pt : e.children("pt")) h.points.push_back({attrFloat(pt, "x", 0), attrFloat(pt, "y", 0)});
        g.addHarness(h);
    }
    for (pugi::xml_node e : gr.child("dimensions").children("dimension")) {
        GraphicItems::Dimension d;
        d.id = attrInt(e, "id", 0);
        layerInto(e, d.layer);
        d.x1 = attrFloat(e, "x1", 0);
        d.y1 = attrFloat(e, "y1", 0);
        d.x2 = attrFloat(e, "x2", 0);
        d.y2 = attrFloat(e, "y2", 0);
        d.offset = attrFloat(e, "offset", 0);
        d.color = packColor(180, 180, 180, 255);
        g.addDimension(d);
    }
    fs::path folder = boardPath.empty() ? fs::path() : fs::path(boardPath).parent_path();
    for (pugi::xml_node e : gr.child("images").children("image")) {
        GraphicItems::Image im;
        im.id = attrInt(e, "id", 0);
        layerInto(e, im.layer);
        im.x = attrFloat(e, "x", 0);
        im.y = attrFloat(e, "y", 0);
        im.w = attrFloat(e, "w", 100);
        im.h = attrFloat(e, "h", 100);
        im.angle = attrFloat(e, "angle", 0);
        im.fab = attrBool(e, "fab", false);
        im.fabThreshold = attrInt(e, "fabThreshold", 128);
        im.fabInvert = attrBool(e, "fabInvert", false);
        im.name = attrText(e, "name", "Image");
        std::string path = platform::normaliseSeparators(e.child("path").text().get());
        if (!path.empty() && !folder.empty() && !isAbsoluteReference(path)) path = (folder / path).lexically_normal().string();
        im.path = path;
        g.addImage(im);
    }
}

// Everything a file holds, read in full before any store is touched.
struct StagedBoard {
    int32_t copperLayers = 2;
    bool hasOutline = false;
    bool outlineEnabled = true;
    Vec2f outlineMin, outlineMax;
    bool hasShape = false;
    AIBoardDefinition::Definition definition;
    DesignSettings settings;
    struct LayerUpdate {
        int32_t id;
        bool visible;
        uint32_t color;
    };
    std::vector<LayerUpdate> layers;
    std::vector<PlacedFootprint> footprints;
    std::vector<Trace> traces;
    std::vector<PcbVia> vias;
    std::vector<DesignVariant> variants;
    std::vector<TuningPattern> patterns;
    std::vector<PcbHole> holes;
    GraphicItems graphics;
    std::vector<PcbZone> zones;
    std::vector<std::string> warnings;
};

void stage(const pugi::xml_node& root, const std::string& path, StagedBoard& s) {
    s.copperLayers = attrInt(root, "copper_layers", 2);
    if (pugi::xml_node o = root.child("board_outline")) {
        s.hasOutline = true;
        s.outlineEnabled = attrBool(o, "enabled", true);
        s.outlineMin = {attrFloat(o, "min_x", 0), attrFloat(o, "min_y", 0)};
        s.outlineMax = {attrFloat(o, "max_x", 0), attrFloat(o, "max_y", 0)};
        if (pugi::xml_node sh = o.child("shape")) {
            s.hasShape = true;
            s.definition = readShape(sh);
        }
    }
    readDesignSettingsXml(root, s.settings);
    for (pugi::xml_node l : root.child("layers").children("layer"))
        s.layers.push_back({attrInt(l, "id", 0), attrBool(l, "visible", false), attrUInt(l, "color", 0)});
    s.footprints.reserve(256);
    for (pugi::xml_node f : root.child("footprints").children("footprint"))
        s.footprints.push_back(readFootprintXml(f, s.warnings));
    for (pugi::xml_node e : root.child("traces").children("trace")) {
        Trace t;
        t.id = attrInt(e, "id", 0);
        t.net = attrText(e, "net");
        t.width = attrFloat(e, "width", 0);
        t.layer = attrInt(e, "layer", 0);
        t.net_class = attrText(e, "net_class", "Default");
        bool curved = false;
        for (pugi::xml_node pt : e.children("pt")) {
            t.points.push_back({attrFloat(pt, "x", 0), attrFloat(pt, "y", 0)});
            float b = attrFloat(pt, "bulge", 0);
            if (std::fabs(b) >= 1e-4f) curved = true;
            t.bulges.push_back(b);
        }
        if (curved) t.bulges.pop_back();
        else t.bulges.clear();
        s.traces.push_back(std::move(t));
    }
    for (pugi::xml_node e : root.child("vias").children("via")) {
        PcbVia v;
        v.id = attrInt(e, "id", 0);
        v.net = attrText(e, "net");
        v.x = attrFloat(e, "x", 0);
        v.y = attrFloat(e, "y", 0);
        v.diameter = attrFloat(e, "diameter", 0);
        v.drill = attrFloat(e, "drill", 0);
        v.start_layer = attrInt(e, "start_layer", 0);
        v.end_layer = attrInt(e, "end_layer", LayerBCu);
        v.type = attrInt(e, "type", 0);
        v.locked = attrBool(e, "locked", false);
        v.remove_unused_layers = attrBool(e, "remove_unused_layers", false);
        v.keep_end_layers = attrBool(e, "keep_end_layers", false);
        s.vias.push_back(std::move(v));
    }
    readDesignVariantsXml(root, s.variants);
    for (pugi::xml_node e : root.child("tuning_patterns").children("pattern")) {
        TuningPattern p;
        p.name = attrText(e, "name");
        p.net = attrText(e, "net");
        p.layer = attrInt(e, "layer", 0);
        p.source = e.child("source").text().get();
        for (pugi::xml_node m : e.children("member"))
            p.members.push_back({attrFloat(m, "x0", 0), attrFloat(m, "y0", 0), attrFloat(m, "x1", 0), attrFloat(m, "y1", 0)});
        s.patterns.push_back(std::move(p));
    }
    for (pugi::xml_node e : root.child("holes").children("hole")) {
        PcbHole h;
        h.id = attrInt(e, "id", 0);
        h.x = attrFloat(e, "x", 0);
        h.y = attrFloat(e, "y", 0);
        h.diameter = attrFloat(e, "diameter", 0);
        h.plated = attrBool(e, "plated", false);
        if (h.plated) h.net = attrText(e, "net");
        s.holes.push_back(std::move(h));
    }
    if (pugi::xml_node gr = root.child("graphics")) readGraphics(gr, s.graphics, path);
    for (pugi::xml_node e : root.child("zones").children("zone")) {
        PcbZone z;
        z.id = attrInt(e, "id", 0);
        z.layer = attrInt(e, "layer", 0);
        z.net = attrText(e, "net");
        z.name = attrText(e, "name");
        z.isTeardrop = attrBool(e, "is_teardrop", false);
        z.fixedFill = attrBool(e, "fixed_fill", false);
        z.priority = attrInt(e, "priority", 0);
        z.minClearance = attrFloat(e, "min_clearance", 10);
        z.minThickness = attrFloat(e, "min_thickness", 10);
        z.spokeWidth = attrFloat(e, "spoke_width", 15);
        z.useThermal = attrBool(e, "use_thermal", z.net == "GND");
        if (pugi::xml_node k = e.child("keepout")) {
            z.keepout = true;
            z.tracks = attrBool(k, "tracks", false);
            z.vias = attrBool(k, "vias", false);
            z.pads = attrBool(k, "pads", false);
            z.copperpour = attrBool(k, "copperpour", false);
            z.footprints = attrBool(k, "footprints", false);
        }
        for (pugi::xml_node pt : e.child("outline").children("pt")) z.outline.push_back({attrFloat(pt, "x", 0), attrFloat(pt, "y", 0)});
        for (pugi::xml_node c : e.child("cutouts").children("cutout")) {
            ZoneCutout cut;
            cut.type = attrInt(c, "type", 0);
            cut.cx = attrFloat(c, "cx", 0);
            cut.cy = attrFloat(c, "cy", 0);
            cut.sx = attrFloat(c, "sx", 0);
            cut.sy = attrFloat(c, "sy", 0);
            cut.rot = attrFloat(c, "rot", 0);
            for (pugi::xml_node pt : c.children("pt")) cut.points.push_back({attrFloat(pt, "x", 0), attrFloat(pt, "y", 0)});
            z.cutouts.push_back(std::move(cut));
        }
        s.zones.push_back(std::move(z));
    }
}

void clearStores(const PcbBoardStores& b) {
    b.footprints.clear();
    b.traces.clear();
    b.connectivity.clearNets();
    b.zones.clear();
}

} // namespace

void buildPcbXml(pugi::xml_document& doc, const PcbBoardStores& b, bool outlineEnabled, const std::string& boardPath) {
    pugi::xml_node root = doc.append_child("pcb_design");
    putInt(root, "copper_layers", b.layers.copperLayerCount());
    pugi::xml_node outline = root.append_child("board_outline");
    putBool(outline, "enabled", outlineEnabled);
    putFloat(outline, "min_x", b.outlineMin.x);
    putFloat(outline, "min_y", b.outlineMin.y);
    putFloat(outline, "max_x", b.outlineMax.x);
    putFloat(outline, "max_y", b.outlineMax.y);
    if (b.boardDefinition.hasShape()) writeShape(outline, b.boardDefinition);
    writeDesignSettingsXml(root, b.settings);
    pugi::xml_node layers = root.append_child("layers");
    for (const auto& [id, l] : b.layers.layers) {
        pugi::xml_node e = layers.append_child("layer");
        putInt(e, "id", id);
        putBool(e, "visible", l.isVisible);
        putInt(e, "color", l.color);
    }
    pugi::xml_node fps = root.append_child("footprints");
    for (const auto& [name, fp] : b.footprints.footprints) writeFootprintXml(fps, fp, &b.connectivity);
    pugi::xml_node traces = root.append_child("traces");
    for (const auto& [id, t] : b.traces.traces) {
        if (t.points.empty()) continue;
        pugi::xml_node e = traces.append_child("trace");
        putInt(e, "id", t.id);
        putText(e, "net", t.net);
        putFloat(e, "width", t.width);
        putInt(e, "layer", t.layer);
        putText(e, "net_class", t.net_class);
        for (size_t i = 0; i < t.points.size(); ++i) {
            pugi::xml_node pt = e.append_child("pt");
            putFloat(pt, "x", t.points[i].x);
            putFloat(pt, "y", t.points[i].y);
            float bulge = i + 1 < t.points.size() ? t.bulge(i) : 0.0f;
            if (std::fabs(bulge) >= 1e-4f) putFloat(pt, "bulge", bulge);
        }
    }
    pugi::xml_node vias = root.append_child("vias");
    for (const auto& [id, v] : b.traces.vias) {
        pugi::xml_node e = vias.append_child("via");
        putInt(e, "id", v.id);
        putText(e, "net", v.net);
        putFloat(e, "x", v.x);
        putFloat(e, "y", v.y);
        putFloat(e, "diameter", v.diameter);
        putFloat(e, "drill", v.drill);
        putInt(e, "start_layer", v.start_layer);
        putInt(e, "end_layer", v.end_layer);
        putInt(e, "type", v.type);
        if (v.locked) putBool(e, "locked", true);
        if (v.remove_unused_layers) putBool(e, "remove_unused_layers", true);
        if (v.keep_end_layers) putBool(e, "keep_end_layers", true);
    }
    writeDesignVariantsXml(root, b.footprints.designVariants);
    if (!b.traces.tuningPatterns.empty()) {
        pugi::xml_node tp = root.append_child("tuning_patterns");
        for (const TuningPattern& p : b.traces.tuningPatterns) {
            pugi::xml_node e = tp.append_child("pattern");
            putText(e, "name", p.name);
            putText(e, "net", p.net);
            putInt(e, "layer", p.layer);
            if (!p.source.empty()) e.append_child("source").text().set(p.source.c_str());
            for (const TuningSegment& m : p.members) {
                pugi::xml_node me = e.append_child("member");
                putFloat(me, "x0", m.x0);
                putFloat(me, "y0", m.y0);
                putFloat(me, "x1", m.x1);
                putFloat(me, "y1", m.y1);
            }
        }
    }
    pugi::xml_node holes = root.append_child("holes");
    for (const auto& [id, h] : b.traces.holes) {
        pugi::xml_node e = holes.append_child("hole");
        putInt(e, "id", h.id);
        putFloat(e, "x", h.x);
        putFloat(e, "y", h.y);
        putFloat(e, "diameter", h.diameter);
        putBool(e, "plated", h.plated);
        if (h.plated) putText(e, "net", h.net);
    }
    writeGraphics(root, b.graphics, boardPath);
    pugi::xml_node zones = root.append_child("zones");
    for (const PcbZone& z : b.zones.zones) {
        pugi::xml_node e = zones.append_child("zone");
        putInt(e, "id", z.id);
        putInt(e, "layer", z.layer);
        putText(e, "net", z.net);
        putText(e, "name", z.name);
        putBool(e, "is_teardrop", z.isTeardrop);
        if (z.fixedFill) putBool(e, "fixed_fill", true);
        putInt(e, "priority", z.priority);
        putFloat(e, "min_clearance", z.minClearance);
        putFloat(e, "min_thickness", z.minThickness);
        putFloat(e, "spoke_width", z.spokeWidth);
        putBool(e, "use_thermal", z.useThermal);
        if (z.keepout) {
            pugi::xml_node k = e.append_child("keepout");
            putBool(k, "tracks", z.tracks);
            putBool(k, "vias", z.vias);
            putBool(k, "pads", z.pads);
            putBool(k, "copperpour", z.copperpour);
            putBool(k, "footprints", z.footprints);
        }
        pugi::xml_node o = e.append_child("outline");
        for (Vec2f p : z.outline) putPoint(o, p);
        if (!z.cutouts.empty()) {
            pugi::xml_node cs = e.append_child("cutouts");
            for (const ZoneCutout& c : z.cutouts) {
                pugi::xml_node ce = cs.append_child("cutout");
                putInt(ce, "type", c.type);
                putFloat(ce, "cx", c.cx);
                putFloat(ce, "cy", c.cy);
                putFloat(ce, "sx", c.sx);
                putFloat(ce, "sy", c.sy);
                putFloat(ce, "rot", c.rot);
                // A polygon cut-out keeps its vertices as "pt" children.
                if (c.type == 3)
                    for (Vec2f p : c.points) putPoint(ce, p);
            }
        }
    }
}

bool writePcbXml(const std::string& path, const PcbBoardStores& board, bool outlineEnabled) {
    pugi::xml_document doc;
    buildPcbXml(doc, board, outlineEnabled, path);
    std::string error;
    if (!writeXmlFileAtomically(fs::path(path), doc, &error)) {
        std::fprintf(stderr, "[PCB] %s\n", error.c_str());
        Notifications::instance().push("Failed to save PCB: " + path, 3);
        return false;
    }
    Notifications::instance().push("Saved PCB: " + fileNameOf(path), 1);
    return true;
}

bool readPcbXml(const std::string& path, const PcbBoardStores& b) {
    pugi::xml_document doc;
    std::string error;
    if (!loadXmlFile(fs::path(path), doc, &error)) {
        Notifications::instance().push("XML parse error: " + error, 3);
        return false;
    }
    pugi::xml_node root = doc.child("pcb_design");
    if (!root) {
        clearStores(b);
        return false;
    }
    StagedBoard s;
    s.settings = b.settings;
    try {
        stage(root, path, s);
    } catch (const NonFiniteValueError& e) {
        Notifications::instance().push("Failed to load PCB: " + fileNameOf(path) + ": " + e.what(), 3);
        return false;
    }

    clearStores(b);
    b.layers.setCopperLayerCount(s.copperLayers);
    if (s.hasOutline) {
        b.outlineEnabled = s.outlineEnabled;
        b.outlineMin = s.outlineMin;
        b.outlineMax = s.outlineMax;
        if (s.hasShape) b.boardDefinition = s.definition;
    }
    b.settings = s.settings;
    b.traces.designSettings = b.settings;
    for (const auto& u : s.layers) {
        if (BoardLayer* l = b.layers.find(u.id)) {
            l->isVisible = u.visible;
            l->color = u.color;
        }
    }
    for (PlacedFootprint& fp : s.footprints) {
        fp.updateBounds();
        b.footprints.put(fp);
    }
    for (const Trace& t : s.traces) b.traces.putTrace(t);
    for (const PcbVia& v : s.vias) b.traces.putVia(v);
    b.footprints.designVariants = std::move(s.variants);
    b.traces.setTuningPatterns(std::move(s.patterns));
    for (const PcbHole& h : s.holes) b.traces.putHole(h);
    // The drawing is replaced as a whole, so a reload never mixes the items
    // of the previous content with the file's.
    b.graphics = std::move(s.graphics);
    std::map<std::string, BoardNetRecord> nets;
    for (const auto& [name, fp] : b.footprints.footprints) {
        for (const FootprintPad& pad : fp.pads) {
            if (pad.net.empty()) continue;
            BoardNetRecord& rec = nets[pad.net];
            rec.name = pad.net;
            rec.members.insert({name, pad.number});
        }
    }
    for (const auto& [name, rec] : nets) b.connectivity.putNet(rec);
    for (PcbZone& z : s.zones) b.zones.add(std::move(z));
    for (const std::string& w : s.warnings) Notifications::instance().push(w, 2);
    Notifications::instance().push("Loaded PCB: " + fileNameOf(path), 0);
    return true;
}
