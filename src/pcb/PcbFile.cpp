#include "pcb/PcbFile.hpp"

#include "core/Notifications.hpp"
#include "pcb/BoardLayers.hpp"
#include "pcb/DesignSettings.hpp"
#include "pcb/FootprintStore.hpp"
#include "design/XmlValues.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "platform/PathContainment.hpp"
#include "pcb/BoardSetup.hpp"
#include "design/DocumentRecordsXml.hpp"
#include "design/BoardDefinitionXml.hpp"
#include "design/GraphicItems.hpp"
#include "design/GraphicItemsXml.hpp"
#include "schematic/ProjectLibrary.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

using namespace PcbXml;
namespace fs = std::filesystem;

namespace {

std::string fileNameOf(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

void putPoint(pugi::xml_node parent, Vec2f p) {
    pugi::xml_node pt = parent.append_child("pt");
    putFloat(pt, "x", p.x);
    putFloat(pt, "y", p.y);
}

// Pictures are kept with the board; a picture inside the board's folder is
// written relative to it so the folder can move as a whole, and a relative
// path read is taken from the board's folder.
PicturePathMapping boardPicturePaths(const std::string& boardPath) {
    const fs::path folder = boardPath.empty() ? fs::path() : fs::path(boardPath).parent_path();
    return {[folder](const std::string& path) {
                const fs::path p(path);
                if (!folder.empty() && p.is_absolute() && platform::isInside(p, folder))
                    return p.lexically_normal().lexically_relative(folder.lexically_normal()).generic_string();
                return path;
            },
            [folder](const std::string& text) {
                std::string path = platform::normaliseSeparators(text);
                if (!path.empty() && !folder.empty() && !isAbsoluteReference(path))
                    path = (folder / path).lexically_normal().string();
                return path;
            }};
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
        s.outlineMin = {attrLength(o, "min_x", 0), attrLength(o, "min_y", 0)};
        s.outlineMax = {attrLength(o, "max_x", 0), attrLength(o, "max_y", 0)};
        if (pugi::xml_node sh = o.child("shape")) {
            s.hasShape = true;
            s.definition = readBoardDefinitionXml(sh, kBoardFileDefinition);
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
        t.width = attrLength(e, "width", 0);
        t.layer = attrInt(e, "layer", 0);
        t.net_class = attrText(e, "net_class", "Default");
        bool curved = false;
        for (pugi::xml_node pt : e.children("pt")) {
            t.points.push_back({attrLength(pt, "x", 0), attrLength(pt, "y", 0)});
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
        v.x = attrLength(e, "x", 0);
        v.y = attrLength(e, "y", 0);
        v.diameter = attrLength(e, "diameter", 0);
        v.drill = attrLength(e, "drill", 0);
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
            p.members.push_back({attrLength(m, "x0", 0), attrLength(m, "y0", 0), attrLength(m, "x1", 0), attrLength(m, "y1", 0)});
        s.patterns.push_back(std::move(p));
    }
    for (pugi::xml_node e : root.child("holes").children("hole")) {
        PcbHole h;
        h.id = attrInt(e, "id", 0);
        h.x = attrLength(e, "x", 0);
        h.y = attrLength(e, "y", 0);
        h.diameter = attrLength(e, "diameter", 0);
        h.plated = attrBool(e, "plated", false);
        if (h.plated) h.net = attrText(e, "net");
        s.holes.push_back(std::move(h));
    }
    if (pugi::xml_node gr = root.child("graphics"))
        readGraphicItemsXml(gr, s.graphics, kBoardFileGraphics, boardPicturePaths(path));
    for (pugi::xml_node e : root.child("zones").children("zone")) {
        PcbZone z;
        z.id = attrInt(e, "id", 0);
        z.layer = attrInt(e, "layer", 0);
        z.net = attrText(e, "net");
        z.name = attrText(e, "name");
        z.isTeardrop = attrBool(e, "is_teardrop", false);
        z.fixedFill = attrBool(e, "fixed_fill", false);
        z.priority = attrInt(e, "priority", 0);
        z.minClearance = attrLength(e, "min_clearance", 10);
        z.minThickness = attrLength(e, "min_thickness", 10);
        z.spokeWidth = attrLength(e, "spoke_width", 15);
        z.useThermal = attrBool(e, "use_thermal", z.net == "GND");
        if (pugi::xml_node k = e.child("keepout")) {
            z.keepout = true;
            z.tracks = attrBool(k, "tracks", false);
            z.vias = attrBool(k, "vias", false);
            z.pads = attrBool(k, "pads", false);
            z.copperpour = attrBool(k, "copperpour", false);
            z.footprints = attrBool(k, "footprints", false);
        }
        for (pugi::xml_node pt : e.child("outline").children("pt")) z.outline.push_back({attrLength(pt, "x", 0), attrLength(pt, "y", 0)});
        for (pugi::xml_node c : e.child("cutouts").children("cutout")) {
            ZoneCutout cut;
            cut.type = attrInt(c, "type", 0);
            cut.cx = attrLength(c, "cx", 0);
            cut.cy = attrLength(c, "cy", 0);
            cut.sx = attrLength(c, "sx", 0);
            cut.sy = attrLength(c, "sy", 0);
            cut.rot = attrFloat(c, "rot", 0);
            for (pugi::xml_node pt : c.children("pt")) cut.points.push_back({attrLength(pt, "x", 0), attrLength(pt, "y", 0)});
            z.cutouts.push_back(std::move(cut));
        }
        s.zones.push_back(std::move(z));
    }
}

// Puts the items of one kind into their store: first every item whose id is
// positive and not taken by an earlier one of the kind, then the others under
// fresh ids, which one warning lists.
template <class Item, class Put, class Take>
void putWithUsableIds(std::vector<Item>& items, const char* kind, const std::string& file, Put put, Take take,
                      std::vector<std::string>& warnings) {
    std::set<int32_t> seen;
    std::vector<Item*> renumber;
    for (Item& item : items) {
        if (item.id > 0 && seen.insert(item.id).second) put(item);
        else renumber.push_back(&item);
    }
    if (renumber.empty()) return;
    std::string list;
    for (size_t k = 0; k < renumber.size(); ++k) {
        Item& item = *renumber[k];
        const int32_t was = item.id;
        item.id = take();
        put(item);
        if (k < 5) list += (k ? ", " : "") + std::string(kind) + " " + formatInt(was) + " is now " + formatInt(item.id);
    }
    if (renumber.size() > 5) list += " and " + formatInt(static_cast<int64_t>(renumber.size() - 5)) + " more";
    warnings.push_back(file + ": " + formatInt(static_cast<int64_t>(renumber.size())) + " " + kind +
                       (renumber.size() == 1 ? "" : "s") + " had an id that was not positive or repeated another's: " +
                       list);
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
    if (b.boardDefinition.hasShape())
        writeBoardDefinitionXml(outline.append_child("shape"), b.boardDefinition, kBoardFileDefinition);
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
    writeGraphicItemsXml(root, b.graphics, kBoardFileGraphics, boardPicturePaths(boardPath));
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
    } catch (const UnusableValueError& e) {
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
    const std::string file = fileNameOf(path);
    putWithUsableIds(s.traces, "track", file, [&](const Trace& t) { b.traces.putTrace(t); },
                     [&] { return b.traces.takeTrackId(); }, s.warnings);
    putWithUsableIds(s.vias, "via", file, [&](const PcbVia& v) { b.traces.putVia(v); },
                     [&] { return b.traces.takeViaId(); }, s.warnings);
    b.footprints.designVariants = std::move(s.variants);
    b.traces.setTuningPatterns(std::move(s.patterns));
    putWithUsableIds(s.holes, "hole", file, [&](const PcbHole& h) { b.traces.putHole(h); },
                     [&] { return b.traces.takeHoleId(); }, s.warnings);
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
