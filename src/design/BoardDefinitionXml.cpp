#include "design/BoardDefinitionXml.hpp"

#include "design/XmlValues.hpp"

#include <string>
#include <vector>

using AIBoardDefinition::Pt;
using XmlValues::attrText;
using XmlValues::putText;

namespace {

// The project file writes integers as it writes any number.
void putProjectInteger(pugi::xml_node n, const char* name, int64_t v) {
    ProjectXml::putNumber(n, name, static_cast<double>(v));
}

} // namespace

const BoardDefinitionXmlForm kBoardFileDefinition{
    .outline = "outer",
    .point = "pt",
    .cutout = "cutout",
    .hole = "mount_hole",
    .keepout = "keepout",
    .fixed = "fixed",
    .pad = "pad",
    .opening = "opening",
    .keepoutLayerList = "layers",
    .keepoutLayer = nullptr,
    .putNumber = &XmlValues::putMillimetres,
    .putInteger = &XmlValues::putInt,
    .putFlag = &XmlValues::putBool,
    .readNumber = &PcbXml::attrMillimetres,
    .parseInteger = &PcbXml::parseLeadingInt,
    .readFlag = &XmlValues::attrBool,
    .inForceAttribute = nullptr,
    .textsFirst = true,
    .writeUnset = true,
    .sideFirstWhenSet = true,
    .keepoutRulesWhenAbsent = true,
};

const BoardDefinitionXmlForm kProjectFileDefinition{
    .outline = "Outline",
    .point = "Pt",
    .cutout = "Cutout",
    .hole = "Hole",
    .keepout = "Keepout",
    .fixed = "Fixed",
    .pad = "Pad",
    .opening = "Opening",
    .keepoutLayerList = nullptr,
    .keepoutLayer = "Layer",
    .putNumber = &ProjectXml::putNumber,
    .putInteger = &putProjectInteger,
    .putFlag = &ProjectXml::putFlag,
    .readNumber = &ProjectXml::attrNumber,
    .parseInteger = &ProjectXml::parseInteger,
    .readFlag = &ProjectXml::attrFlag,
    .inForceAttribute = "enabled",
    .textsFirst = false,
    .writeUnset = false,
    .sideFirstWhenSet = false,
    .keepoutRulesWhenAbsent = false,
};

namespace {

using Form = BoardDefinitionXmlForm;

void putRing(pugi::xml_node parent, const std::vector<Pt>& ring, const Form& f) {
    for (const Pt& p : ring) {
        pugi::xml_node e = parent.append_child(f.point);
        f.putNumber(e, "x", p.x);
        f.putNumber(e, "y", p.y);
    }
}

std::vector<Pt> readRing(const pugi::xml_node& parent, const Form& f) {
    std::vector<Pt> ring;
    for (pugi::xml_node p : parent.children(f.point))
        ring.push_back({f.readNumber(p, "x", 0), f.readNumber(p, "y", 0)});
    return ring;
}

int32_t readInteger(const pugi::xml_node& n, const char* name, int32_t def, const Form& f) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? f.parseInteger(a.value()) : def;
}

std::string joinLayers(const std::vector<int32_t>& layers) {
    std::string joined;
    for (size_t i = 0; i < layers.size(); ++i) joined += (i ? "," : "") + XmlValues::formatInt(layers[i]);
    return joined;
}

std::vector<int32_t> splitLayers(const std::string& layers, const Form& f) {
    std::vector<int32_t> out;
    size_t start = 0;
    while (start <= layers.size()) {
        size_t comma = layers.find(',', start);
        std::string item = layers.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) out.push_back(f.parseInteger(item));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

} // namespace

void writeBoardDefinitionXml(pugi::xml_node e, const AIBoardDefinition::Definition& d, const Form& f) {
    if (f.inForceAttribute) f.putFlag(e, f.inForceAttribute, d.inForce);
    auto putTexts = [&] {
        if (f.writeUnset || !d.source.empty()) putText(e, "source", d.source);
        if (f.writeUnset || !d.unit.empty()) putText(e, "unit", d.unit);
    };
    if (f.textsFirst) putTexts();
    f.putNumber(e, "thickness_mm", d.thickness_mm);
    f.putNumber(e, "standoff_mm", d.standoff_mm);
    f.putNumber(e, "interior_height_mm", d.interior_height_mm);
    if (!f.textsFirst) putTexts();
    if (f.writeUnset || d.from_project) f.putFlag(e, "from_project", d.from_project);
    if (f.writeUnset || !d.outer.empty()) putRing(e.append_child(f.outline), d.outer, f);
    for (const auto& c : d.cutouts) {
        pugi::xml_node n = e.append_child(f.cutout);
        putText(n, "id", c.id);
        putText(n, "why", c.why);
        putRing(n, c.ring, f);
    }
    for (const auto& h : d.holes) {
        pugi::xml_node n = e.append_child(f.hole);
        putText(n, "id", h.id);
        f.putNumber(n, "x", h.x);
        f.putNumber(n, "y", h.y);
        f.putNumber(n, "d", h.d);
        f.putFlag(n, "plated", h.plated);
        f.putNumber(n, "keep_out", h.keep_out);
    }
    for (const auto& k : d.keepouts) {
        pugi::xml_node n = e.append_child(f.keepout);
        putText(n, "id", k.id);
        if (f.textsFirst) putText(n, "what", k.what);
        f.putFlag(n, "no_copper", k.no_copper);
        f.putFlag(n, "no_parts", k.no_parts);
        if (f.keepoutLayerList && !k.layers.empty()) putText(n, f.keepoutLayerList, joinLayers(k.layers));
        f.putNumber(n, "max_height_mm", k.max_height_mm);
        if (!f.textsFirst) putText(n, "what", k.what);
        if (!f.keepoutLayerList)
            for (int32_t layer : k.layers) f.putInteger(n.append_child(f.keepoutLayer), "id", layer);
        putRing(n, k.ring, f);
    }
    for (const auto& p : d.fixed) {
        pugi::xml_node n = e.append_child(f.fixed);
        if (f.sideFirstWhenSet && p.side >= 0) f.putInteger(n, "side", p.side);
        putText(n, "ref", p.ref);
        f.putNumber(n, "x", p.x);
        f.putNumber(n, "y", p.y);
        f.putNumber(n, "rot", p.rot);
        putText(n, "why", p.why);
        if (!f.sideFirstWhenSet) f.putInteger(n, "side", p.side);
        for (const auto& pad : p.pads) {
            pugi::xml_node pe = n.append_child(f.pad);
            putText(pe, "n", pad.n);
            f.putNumber(pe, "x", pad.x);
            f.putNumber(pe, "y", pad.y);
        }
    }
    for (const auto& o : d.openings) {
        pugi::xml_node n = e.append_child(f.opening);
        putText(n, "id", o.id);
        putText(n, "what", o.what);
        putRing(n, o.ring, f);
    }
}

AIBoardDefinition::Definition readBoardDefinitionXml(const pugi::xml_node& e, const Form& f) {
    AIBoardDefinition::Definition d;
    if (!e) return d;
    if (f.inForceAttribute) d.inForce = f.readFlag(e, f.inForceAttribute, false);
    d.source = attrText(e, "source");
    d.unit = attrText(e, "unit");
    d.thickness_mm = f.readNumber(e, "thickness_mm", 0);
    d.standoff_mm = f.readNumber(e, "standoff_mm", 0);
    d.interior_height_mm = f.readNumber(e, "interior_height_mm", 0);
    d.from_project = f.readFlag(e, "from_project", false);
    d.outer = readRing(e.child(f.outline), f);
    for (pugi::xml_node n : e.children(f.cutout))
        d.cutouts.push_back({attrText(n, "id"), readRing(n, f), attrText(n, "why")});
    for (pugi::xml_node n : e.children(f.hole)) {
        AIBoardDefinition::MountingHole h;
        h.id = attrText(n, "id");
        h.x = f.readNumber(n, "x", 0);
        h.y = f.readNumber(n, "y", 0);
        h.d = f.readNumber(n, "d", 0);
        h.plated = f.readFlag(n, "plated", false);
        h.keep_out = f.readNumber(n, "keep_out", 0);
        d.holes.push_back(h);
    }
    for (pugi::xml_node n : e.children(f.keepout)) {
        AIBoardDefinition::Keepout k;
        k.id = attrText(n, "id");
        k.what = attrText(n, "what");
        k.no_copper = f.readFlag(n, "no_copper", f.keepoutRulesWhenAbsent);
        k.no_parts = f.readFlag(n, "no_parts", f.keepoutRulesWhenAbsent);
        if (f.keepoutLayerList) k.layers = splitLayers(attrText(n, f.keepoutLayerList), f);
        else
            for (pugi::xml_node l : n.children(f.keepoutLayer)) k.layers.push_back(readInteger(l, "id", 0, f));
        k.max_height_mm = f.readNumber(n, "max_height_mm", 0);
        k.ring = readRing(n, f);
        d.keepouts.push_back(std::move(k));
    }
    for (pugi::xml_node n : e.children(f.fixed)) {
        AIBoardDefinition::FixedPart p;
        p.ref = attrText(n, "ref");
        p.x = f.readNumber(n, "x", 0);
        p.y = f.readNumber(n, "y", 0);
        p.rot = f.readNumber(n, "rot", 0);
        p.why = attrText(n, "why");
        for (pugi::xml_node pad : n.children(f.pad))
            p.pads.push_back({attrText(pad, "n"), f.readNumber(pad, "x", 0), f.readNumber(pad, "y", 0)});
        p.side = readInteger(n, "side", -1, f);
        d.fixed.push_back(std::move(p));
    }
    for (pugi::xml_node n : e.children(f.opening))
        d.openings.push_back({attrText(n, "id"), readRing(n, f), attrText(n, "what")});
    if (!f.inForceAttribute) d.inForce = d.outer.size() >= 3;
    return d;
}
