#include "design/BoardStackXml.hpp"

#include <string>

#include "design/BoardDefinitionXml.hpp"
#include "design/XmlValues.hpp"

using namespace ProjectXml;

namespace {

AIBoardStack::AttributeList readAttributes(const pugi::xml_node& n) {
    AIBoardStack::AttributeList list;
    for (const pugi::xml_attribute& a : n.attributes()) list.emplace_back(a.name(), a.value());
    return list;
}

void writeAttributes(pugi::xml_node n, const AIBoardStack::AttributeList& list) {
    for (const auto& [name, value] : list)
        if (!name.empty()) putText(n, name.c_str(), value);
}

} // namespace

AIBoardStack::Stack readBoardStackXml(const pugi::xml_node& e) {
    AIBoardStack::Stack s;
    if (!e) return s;
    s.ceiling_mm = attrNumber(e, "ceiling_mm");
    s.active = attrText(e, "active");
    s.base_what = attrText(e, "base_what");
    s.base_model_z = attrNumber(e, "base_model_z");
    for (const pugi::xml_node& l : e.children("Level")) {
        AIBoardStack::Level level;
        level.id = attrText(l, "id");
        level.name = attrText(l, "name");
        level.board = attrText(l, "pcb");
        level.standoff_mm = attrNumber(l, "standoff_mm");
        level.thickness_mm = attrNumber(l, "thickness_mm");
        level.height_mm = attrNumber(l, "height_mm");
        level.definition = readBoardDefinitionXml(l.child("Board"), kProjectFileDefinition);
        for (const pugi::xml_node& m : l.children("Mate")) level.mates.push_back({readAttributes(m)});
        for (const pugi::xml_node& p : l.children("Part")) level.parts.push_back({readAttributes(p)});
        s.levels.push_back(std::move(level));
    }
    return s;
}

void writeBoardStackXml(pugi::xml_node e, const AIBoardStack::Stack& s) {
    putNumber(e, "ceiling_mm", s.ceiling_mm);
    if (!s.active.empty()) putText(e, "active", s.active);
    if (!s.base_what.empty()) putText(e, "base_what", s.base_what);
    if (s.base_model_z != 0) putNumber(e, "base_model_z", s.base_model_z);
    for (const AIBoardStack::Level& level : s.levels) {
        pugi::xml_node l = e.append_child("Level");
        putText(l, "id", level.id);
        putText(l, "name", level.name);
        if (!level.board.empty()) putText(l, "pcb", level.board);
        putNumber(l, "standoff_mm", level.standoff_mm);
        putNumber(l, "thickness_mm", level.thickness_mm);
        putNumber(l, "height_mm", level.height_mm);
        writeBoardDefinitionXml(l.append_child("Board"), level.definition, kProjectFileDefinition);
        for (const auto& m : level.mates) writeAttributes(l.append_child("Mate"), m.attributes);
        for (const auto& p : level.parts) writeAttributes(l.append_child("Part"), p.attributes);
    }
}

MechanicalSettings readMechanicalXml(const pugi::xml_node& e) {
    MechanicalSettings m;
    if (!e) return m;
    for (const pugi::xml_node& f : e.children("File"))
        m.files.push_back({attrText(f, "path"), attrText(f, "up"), attrNumber(f, "unit_scale"), attrText(f, "kind")});
    for (const pugi::xml_node& k : e.children("Kind")) m.bodyKinds.push_back(attrText(k, "name"));
    if (const pugi::xml_node c = e.child("Cut")) {
        m.cut.enabled = attrFlag(c, "enabled");
        m.cut.seat = attrNumber(c, "seat");
        m.cut.floor = attrNumber(c, "floor");
        m.cut.lid = attrNumber(c, "lid");
        m.cut.clearance = attrNumber(c, "clearance", m.cut.clearance);
        m.cut.hole = attrNumber(c, "hole");
    }
    if (const pugi::xml_node f = e.child("Fit")) {
        m.fit.packing = attrNumber(f, "packing");
        m.fit.sides = attrInteger(f, "sides");
        m.fit.copperLayers = attrInteger(f, "copper_layers");
    }
    if (const pugi::xml_node o = e.child("Origin")) {
        m.origin.what = attrText(o, "what");
        m.origin.long_mm = attrNumber(o, "long_mm");
        m.origin.short_mm = attrNumber(o, "short_mm");
    }
    return m;
}

void writeMechanicalXml(pugi::xml_node e, const MechanicalSettings& m) {
    for (const auto& f : m.files) {
        pugi::xml_node n = e.append_child("File");
        putText(n, "path", f.path);
        putText(n, "up", f.upAxis);
        putNumber(n, "unit_scale", f.unitScale);
        putText(n, "kind", f.kind);
    }
    for (const auto& k : m.bodyKinds) putText(e.append_child("Kind"), "name", k);
    pugi::xml_node c = e.append_child("Cut");
    putFlag(c, "enabled", m.cut.enabled);
    putNumber(c, "seat", m.cut.seat);
    putNumber(c, "floor", m.cut.floor);
    putNumber(c, "lid", m.cut.lid);
    putNumber(c, "clearance", m.cut.clearance);
    putNumber(c, "hole", m.cut.hole);
    pugi::xml_node f = e.append_child("Fit");
    putNumber(f, "packing", m.fit.packing);
    putNumber(f, "sides", m.fit.sides);
    putNumber(f, "copper_layers", m.fit.copperLayers);
    pugi::xml_node o = e.append_child("Origin");
    putText(o, "what", m.origin.what);
    putNumber(o, "long_mm", m.origin.long_mm);
    putNumber(o, "short_mm", m.origin.short_mm);
}
