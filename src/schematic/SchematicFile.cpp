#include "schematic/SchematicFile.hpp"

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "platform/PathContainment.hpp"
#include "design/DocumentRecordsXml.hpp"
#include "design/GraphicItems.hpp"
#include "design/GraphicItemsXml.hpp"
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
        if (symbol && !symbol->footprint.empty()) c.footprint = symbol->footprint;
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
    if (pugi::xml_node g = root.child("graphics"))
        readGraphicItemsXml(g, newGraphics, kSheetFileGraphics,
                            {nullptr, [&](const std::string& p) { return resolveImagePath(p, projectFolder); }});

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
    // When localizing, pictures are copied into the project library like the components' files.
    writeGraphicItemsXml(root, graphics, kSheetFileGraphics,
                         {[&](const std::string& p) {
                              return localizing && !p.empty() ? localizeToProjectLibrary(p, libFolder) : p;
                          },
                          nullptr});

    if (writeXmlFileAtomically(fs::path(path), doc)) {
        Notifications::instance().push("Saved schematic: " + fileNameOf(path), 1);
        return true;
    }
    Notifications::instance().push("Failed to save schematic: " + path, 3);
    return false;
}
