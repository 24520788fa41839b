#include "design/BoardStackXml.hpp"

#include <string>

#include "platform/CNumbers.hpp"

using AIBoardDefinition::Pt;

namespace {

std::string num(double v) { return platform::formatDouble(v); }

double readNumber(const pugi::xml_node& n, const char* name, double fallback = 0) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    const auto v = platform::parseDouble(a.value(), {.allowNonFinite = false, .allowSurroundingSpace = true});
    return v ? *v : fallback;
}

int readInt(const pugi::xml_node& n, const char* name) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a) return 0;
    const auto v = platform::parseInteger(a.value(), true);
    return v ? static_cast<int>(*v) : 0;
}

bool readBool(const pugi::xml_node& n, const char* name) {
    const std::string v = n.attribute(name).value();
    return v == "1" || v == "true";
}

std::string readText(const pugi::xml_node& n, const char* name) { return n.attribute(name).value(); }

void set(pugi::xml_node n, const char* name, const std::string& value) { n.append_attribute(name) = value.c_str(); }
void setNum(pugi::xml_node n, const char* name, double value) { set(n, name, num(value)); }
void setBool(pugi::xml_node n, const char* name, bool value) { set(n, name, value ? "1" : "0"); }

std::vector<Pt> readRing(const pugi::xml_node& n) {
    std::vector<Pt> ring;
    for (const pugi::xml_node& p : n.children("Pt")) ring.push_back({readNumber(p, "x"), readNumber(p, "y")});
    return ring;
}

void writeRing(pugi::xml_node n, const std::vector<Pt>& ring) {
    for (const Pt& p : ring) {
        pugi::xml_node e = n.append_child("Pt");
        setNum(e, "x", p.x);
        setNum(e, "y", p.y);
    }
}

AIBoardStack::AttributeList readAttributes(const pugi::xml_node& n) {
    AIBoardStack::AttributeList list;
    for (const pugi::xml_attribute& a : n.attributes()) list.emplace_back(a.name(), a.value());
    return list;
}

void writeAttributes(pugi::xml_node n, const AIBoardStack::AttributeList& list) {
    for (const auto& [name, value] : list)
        if (!name.empty()) set(n, name.c_str(), value);
}

} // namespace

AIBoardDefinition::Definition readBoardDefinitionXml(const pugi::xml_node& e) {
    AIBoardDefinition::Definition d;
    if (!e) return d;
    d.inForce = readBool(e, "enabled");
    d.thickness_mm = readNumber(e, "thickness_mm");
    d.standoff_mm = readNumber(e, "standoff_mm");
    d.interior_height_mm = readNumber(e, "interior_height_mm");
    d.source = readText(e, "source");
    d.unit = readText(e, "unit");
    d.from_project = readBool(e, "from_project");
    d.outer = readRing(e.child("Outline"));
    for (const pugi::xml_node& c : e.children("Cutout"))
        d.cutouts.push_back({readText(c, "id"), readRing(c), readText(c, "why")});
    for (const pugi::xml_node& h : e.children("Hole")) {
        AIBoardDefinition::MountingHole hole;
        hole.id = readText(h, "id");
        hole.x = readNumber(h, "x");
        hole.y = readNumber(h, "y");
        hole.d = readNumber(h, "d");
        hole.plated = readBool(h, "plated");
        hole.keep_out = readNumber(h, "keep_out");
        d.holes.push_back(hole);
    }
    for (const pugi::xml_node& k : e.children("Keepout")) {
        AIBoardDefinition::Keepout keepout;
        keepout.id = readText(k, "id");
        keepout.ring = readRing(k);
        for (const pugi::xml_node& l : k.children("Layer")) keepout.layers.push_back(readInt(l, "id"));
        keepout.no_copper = readBool(k, "no_copper");
        keepout.no_parts = readBool(k, "no_parts");
        keepout.max_height_mm = readNumber(k, "max_height_mm");
        keepout.what = readText(k, "what");
        d.keepouts.push_back(keepout);
    }
    for (const pugi::xml_node& f : e.children("Fixed")) {
        AIBoardDefinition::FixedPart part;
        part.ref = readText(f, "ref");
        part.x = readNumber(f, "x");
        part.y = readNumber(f, "y");
        part.rot = readNumber(f, "rot");
        part.why = readText(f, "why");
        part.side = f.attribute("side") ? readInt(f, "side") : -1;
        for (const pugi::xml_node& p : f.children("Pad"))
            part.pads.push_back({readText(p, "n"), readNumber(p, "x"), readNumber(p, "y")});
        d.fixed.push_back(part);
    }
    for (const pugi::xml_node& o : e.children("Opening"))
        d.openings.push_back({readText(o, "id"), readRing(o), readText(o, "what")});
    return d;
}

void writeBoardDefinitionXml(pugi::xml_node e, const AIBoardDefinition::Definition& d) {
    setBool(e, "enabled", d.inForce);
    setNum(e, "thickness_mm", d.thickness_mm);
    setNum(e, "standoff_mm", d.standoff_mm);
    setNum(e, "interior_height_mm", d.interior_height_mm);
    if (!d.source.empty()) set(e, "source", d.source);
    if (!d.unit.empty()) set(e, "unit", d.unit);
    if (d.from_project) setBool(e, "from_project", true);
    if (!d.outer.empty()) writeRing(e.append_child("Outline"), d.outer);
    for (const auto& c : d.cutouts) {
        pugi::xml_node n = e.append_child("Cutout");
        set(n, "id", c.id);
        set(n, "why", c.why);
        writeRing(n, c.ring);
    }
    for (const auto& h : d.holes) {
        pugi::xml_node n = e.append_child("Hole");
        set(n, "id", h.id);
        setNum(n, "x", h.x);
        setNum(n, "y", h.y);
        setNum(n, "d", h.d);
        setBool(n, "plated", h.plated);
        setNum(n, "keep_out", h.keep_out);
    }
    for (const auto& k : d.keepouts) {
        pugi::xml_node n = e.append_child("Keepout");
        set(n, "id", k.id);
        setBool(n, "no_copper", k.no_copper);
        setBool(n, "no_parts", k.no_parts);
        setNum(n, "max_height_mm", k.max_height_mm);
        set(n, "what", k.what);
        for (int32_t layer : k.layers) setNum(n.append_child("Layer"), "id", layer);
        writeRing(n, k.ring);
    }
    for (const auto& f : d.fixed) {
        pugi::xml_node n = e.append_child("Fixed");
        set(n, "ref", f.ref);
        setNum(n, "x", f.x);
        setNum(n, "y", f.y);
        setNum(n, "rot", f.rot);
        set(n, "why", f.why);
        setNum(n, "side", f.side);
        for (const auto& p : f.pads) {
            pugi::xml_node pad = n.append_child("Pad");
            set(pad, "n", p.n);
            setNum(pad, "x", p.x);
            setNum(pad, "y", p.y);
        }
    }
    for (const auto& o : d.openings) {
        pugi::xml_node n = e.append_child("Opening");
        set(n, "id", o.id);
        set(n, "what", o.what);
        writeRing(n, o.ring);
    }
}

AIBoardStack::Stack readBoardStackXml(const pugi::xml_node& e) {
    AIBoardStack::Stack s;
    if (!e) return s;
    s.ceiling_mm = readNumber(e, "ceiling_mm");
    s.active = readText(e, "active");
    s.base_what = readText(e, "base_what");
    s.base_model_z = readNumber(e, "base_model_z");
    for (const pugi::xml_node& l : e.children("Level")) {
        AIBoardStack::Level level;
        level.id = readText(l, "id");
        level.name = readText(l, "name");
        level.board = readText(l, "pcb");
        level.standoff_mm = readNumber(l, "standoff_mm");
        level.thickness_mm = readNumber(l, "thickness_mm");
        level.height_mm = readNumber(l, "height_mm");
        level.definition = readBoardDefinitionXml(l.child("Board"));
        for (const pugi::xml_node& m : l.children("Mate")) level.mates.push_back({readAttributes(m)});
        for (const pugi::xml_node& p : l.children("Part")) level.parts.push_back({readAttributes(p)});
        s.levels.push_back(std::move(level));
    }
    return s;
}

void writeBoardStackXml(pugi::xml_node e, const AIBoardStack::Stack& s) {
    setNum(e, "ceiling_mm", s.ceiling_mm);
    if (!s.active.empty()) set(e, "active", s.active);
    if (!s.base_what.empty()) set(e, "base_what", s.base_what);
    if (s.base_model_z != 0) setNum(e, "base_model_z", s.base_model_z);
    for (const AIBoardStack::Level& level : s.levels) {
        pugi::xml_node l = e.append_child("Level");
        set(l, "id", level.id);
        set(l, "name", level.name);
        if (!level.board.empty()) set(l, "pcb", level.board);
        setNum(l, "standoff_mm", level.standoff_mm);
        setNum(l, "thickness_mm", level.thickness_mm);
        setNum(l, "height_mm", level.height_mm);
        writeBoardDefinitionXml(l.append_child("Board"), level.definition);
        for (const auto& m : level.mates) writeAttributes(l.append_child("Mate"), m.attributes);
        for (const auto& p : level.parts) writeAttributes(l.append_child("Part"), p.attributes);
    }
}

MechanicalSettings readMechanicalXml(const pugi::xml_node& e) {
    MechanicalSettings m;
    if (!e) return m;
    for (const pugi::xml_node& f : e.children("File"))
        m.files.push_back({readText(f, "path"), readText(f, "up"), readNumber(f, "unit_scale"), readText(f, "kind")});
    for (const pugi::xml_node& k : e.children("Kind")) m.bodyKinds.push_back(readText(k, "name"));
    if (const pugi::xml_node c = e.child("Cut")) {
        m.cut.enabled = readBool(c, "enabled");
        m.cut.seat = readNumber(c, "seat");
        m.cut.floor = readNumber(c, "floor");
        m.cut.lid = readNumber(c, "lid");
        m.cut.clearance = readNumber(c, "clearance", m.cut.clearance);
        m.cut.hole = readNumber(c, "hole");
    }
    if (const pugi::xml_node f = e.child("Fit")) {
        m.fit.packing = readNumber(f, "packing");
        m.fit.sides = readInt(f, "sides");
        m.fit.copperLayers = readInt(f, "copper_layers");
    }
    if (const pugi::xml_node o = e.child("Origin")) {
        m.origin.what = readText(o, "what");
        m.origin.long_mm = readNumber(o, "long_mm");
        m.origin.short_mm = readNumber(o, "short_mm");
    }
    return m;
}

void writeMechanicalXml(pugi::xml_node e, const MechanicalSettings& m) {
    for (const auto& f : m.files) {
        pugi::xml_node n = e.append_child("File");
        set(n, "path", f.path);
        set(n, "up", f.upAxis);
        setNum(n, "unit_scale", f.unitScale);
        set(n, "kind", f.kind);
    }
    for (const auto& k : m.bodyKinds) set(e.append_child("Kind"), "name", k);
    pugi::xml_node c = e.append_child("Cut");
    setBool(c, "enabled", m.cut.enabled);
    setNum(c, "seat", m.cut.seat);
    setNum(c, "floor", m.cut.floor);
    setNum(c, "lid", m.cut.lid);
    setNum(c, "clearance", m.cut.clearance);
    setNum(c, "hole", m.cut.hole);
    pugi::xml_node f = e.append_child("Fit");
    setNum(f, "packing", m.fit.packing);
    setNum(f, "sides", m.fit.sides);
    setNum(f, "copper_layers", m.fit.copperLayers);
    pugi::xml_node o = e.append_child("Origin");
    set(o, "what", m.origin.what);
    setNum(o, "long_mm", m.origin.long_mm);
    setNum(o, "short_mm", m.origin.short_mm);
}
