// The board file's footprint element: what a placed footprint stores beyond
// its library footprint, and the merge of the two when the file is read.
#include "pcb/FootprintStore.hpp"
#include "design/BoardLayerId.hpp"
#include "core/Units.hpp"
#include "pcb/LibraryLookup.hpp"
#include "pcb/PcbFile.hpp"
#include "design/XmlValues.hpp"
#include "pcb/zones/BoardConnectivity.hpp"
#include "design/DocumentRecordsXml.hpp"
#include "design/GraphicItems.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

using namespace PcbXml;

namespace {


std::string lastComponent(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string lowerStem(const std::string& path) {
    std::string name = lastComponent(path);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isPictureFootprint(const std::string& libName, const std::string& name) {
    return libName == "Imported Image" || name.find("LOGO") != std::string::npos;
}

bool modelsEqualLibrary(const std::vector<FootprintModel>& mine, const KicadData::FootprintData* lib) {
    if (!lib || mine.size() != lib->models.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
        const FootprintModel &a = mine[i], &b = lib->models[i];
        if (lastComponent(a.path) != lastComponent(b.path) || a.offset != b.offset || a.rotation != b.rotation ||
            a.scale != b.scale || a.show != b.show)
            return false;
    }
    return true;
}

std::vector<const FootprintGraphic*> textsOf(const std::vector<FootprintGraphic>& g) {
    std::vector<const FootprintGraphic*> out;
    for (const FootprintGraphic& x : g)
        if (x.type == FootprintGraphic::Text) out.push_back(&x);
    return out;
}

bool textsMatch(const std::vector<const FootprintGraphic*>& u, const std::vector<const FootprintGraphic*>& l) {
    if (u.size() != l.size()) return false;
    auto close = [](float a, float b) { return std::fabs(a - b) <= 0.01f; };
    for (size_t i = 0; i < u.size(); ++i) {
        const FootprintGraphic &a = *u[i], &b = *l[i];
        if (a.text != b.text || a.layer != b.layer || a.hide != b.hide || !close(a.pos.x, b.pos.x) ||
            !close(a.pos.y, b.pos.y) || !close(a.angle, b.angle) || !close(a.w, b.w) || !close(a.h, b.h) ||
            !close(a.thickness, b.thickness))
            return false;
    }
    return true;
}

void putXyz(pugi::xml_node parent, const char* name, const std::array<float, 3>& v) {
    pugi::xml_node e = parent.append_child(name);
    putFloat(e, "x", v[0]);
    putFloat(e, "y", v[1]);
    putFloat(e, "z", v[2]);
}

std::string joinLayers(const std::vector<int32_t>& layers) {
    std::string s;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(layers[i]);
    }
    return s;
}

std::vector<int32_t> splitLayers(const std::string& text) {
    std::vector<int32_t> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) out.push_back(parseLeadingInt(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// A stored pad as read from the file.
struct StoredPad {
    FootprintPad pad;
    bool hasX = false;
    bool hasDrill = false;
};

StoredPad readStoredPad(const pugi::xml_node& e) {
    StoredPad s;
    FootprintPad& p = s.pad;
    p.number = attrText(e, "n");
    p.net = attrText(e, "net");
    s.hasX = static_cast<bool>(e.attribute("x"));
    s.hasDrill = static_cast<bool>(e.attribute("drill"));
    p.x = attrLength(e, "x", 0);
    p.y = attrLength(e, "y", 0);
    p.w = attrLength(e, "w", 0);
    p.h = attrLength(e, "h", 0);
    p.shape = attrInt(e, "shape", 0);
    p.rot = attrFloat(e, "rot", 0);
    if (e.attribute("rratio")) p.rratio = attrFloat(e, "rratio", 0.25f);
    p.layers = splitLayers(attrText(e, "layers"));
    if (s.hasDrill) {
        p.drill = attrLength(e, "drill", 0);
        p.drillShape = attrInt(e, "drillShape", 0);
        p.drillSizeX = attrLength(e, "drillSizeX", 0);
        p.drillSizeY = attrLength(e, "drillSizeY", 0);
        p.drillOffsetX = attrLength(e, "drillOffsetX", 0);
        p.drillOffsetY = attrLength(e, "drillOffsetY", 0);
        p.plated = attrBool(e, "plated", true);
    }
    if (e.attribute("maskMargin")) p.maskMargin = attrLength(e, "maskMargin", 0);
    if (e.attribute("pasteMargin")) p.pasteMargin = attrLength(e, "pasteMargin", 0);
    if (e.attribute("clearance")) p.clearance = attrLength(e, "clearance", 0);
    if (e.attribute("zoneConnect")) p.zoneConnect = attrInt(e, "zoneConnect", 0);
    return s;
}

// The drill of `from` (size, shape, offset, plating) on `to`.
void takeDrill(FootprintPad& to, const FootprintPad& from) {
    to.drill = from.drill;
    to.drillShape = from.drillShape;
    to.drillSizeX = from.drillSizeX;
    to.drillSizeY = from.drillSizeY;
    to.drillOffsetX = from.drillOffsetX;
    to.drillOffsetY = from.drillOffsetY;
    to.plated = from.plated;
}

// A drill-only entry keeps its number, net and drill fields.
FootprintPad drillOnly(const FootprintPad& p) {
    FootprintPad d;
    d.number = p.number;
    d.net = p.net;
    takeDrill(d, p);
    return d;
}

FootprintModel readModel(const pugi::xml_node& e, const std::vector<FootprintModel>* source) {
    FootprintModel m;
    m.path = attrText(e, "path");
    auto readXyz = [&](const char* name, std::array<float, 3>& v, float missing) {
        pugi::xml_node c = e.child(name);
        if (!c) {
            v = {missing, missing, missing};
            return;
        }
        v = {attrFloat(c, "x", 0), attrFloat(c, "y", 0), attrFloat(c, "z", 0)};
    };
    readXyz("offset", m.offset, 0);
    readXyz("rotation", m.rotation, 0);
    readXyz("scale", m.scale, kMilPerMm);
    if (e.attribute("show") || !source) {
        m.show = attrBool(e, "show", true);
    } else {
        m.show = true;
        std::string stem = lowerStem(m.path);
        for (const FootprintModel& s : *source) {
            if (lowerStem(s.path) != stem) continue;
            float od = std::sqrt(std::pow(s.offset[0] - m.offset[0], 2.0f) + std::pow(s.offset[1] - m.offset[1], 2.0f) +
                                 std::pow(s.offset[2] - m.offset[2], 2.0f));
            float rd = std::sqrt(std::pow(s.rotation[0] - m.rotation[0], 2.0f) +
                                 std::pow(s.rotation[1] - m.rotation[1], 2.0f) +
                                 std::pow(s.rotation[2] - m.rotation[2], 2.0f));
            if (od <= 0.5f && rd <= 0.01f) {
                m.show = s.show;
                break;
            }
        }
    }
    return m;
}

void readUserTexts(const pugi::xml_node& texts, std::vector<FootprintGraphic>& graphics) {
    graphics.erase(std::remove_if(graphics.begin(), graphics.end(),
                                  [](const FootprintGraphic& g) { return g.type == FootprintGraphic::Text; }),
                   graphics.end());
    for (pugi::xml_node t : texts.children("text")) {
        FootprintGraphic g;
        g.type = FootprintGraphic::Text;
        g.role = FootprintGraphic::UserText;
        g.text = attrText(t, "s");
        g.pos = {attrLength(t, "rx", 0), attrLength(t, "ry", 0)};
        g.angle = attrFloat(t, "rot", 0);
        g.layer = attrInt(t, "layer", 0);
        g.h = attrLength(t, "h", kMilPerMm);
        g.w = attrLength(t, "w", g.h);
        g.thickness = attrLength(t, "t", 5.905512f);
        g.hide = attrBool(t, "hide", false);
        graphics.push_back(std::move(g));
    }
}

// The value text of step 11 (after the library's copy, if any, is in place).
void readValueText(const pugi::xml_node& element, PlacedFootprint& fp) {
    if (pugi::xml_node vt = element.child("value_text")) {
        if (!fp.valueText) {
            FootprintGraphic g;
            g.type = FootprintGraphic::Text;
            g.role = FootprintGraphic::Value;
            g.w = g.h = kMilPerMm;
            g.thickness = 5.905512f;
            g.layer = 0;
            fp.valueText = g;
        }
        FootprintGraphic& g = *fp.valueText;
        g.pos = {attrLength(vt, "rx", 0), attrLength(vt, "ry", 0)};
        g.angle = attrFloat(vt, "rot", 0);
        g.layer = attrInt(vt, "layer", g.layer);
        g.h = attrLength(vt, "h", g.h);
        g.w = attrLength(vt, "w", g.h);
        g.thickness = attrLength(vt, "t", g.thickness);
        g.hide = attrBool(vt, "hide", false);
    }
    if (fp.valueText) fp.valueText->text = fp.value;
}

void readTail(const pugi::xml_node& element, PlacedFootprint& fp, bool hasAttr, const std::vector<std::string>& words) {
    if (element.attribute("ref")) fp.displayRef = attrText(element, "ref");
    if (hasAttr) fp.attributes = words;
    if (pugi::xml_node v = element.child("variants")) {
        (void)v;
        readVariantOverridesXml(element, fp.variants);
    }
}

} // namespace

void writeFootprintXml(pugi::xml_node parent, const PlacedFootprint& fp, const BoardConnectivity* connectivity) {
    auto lib = findLibraryFootprint(fp.libName);
    pugi::xml_node e = parent.append_child("footprint");
    putText(e, "id", fp.name);
    if (fp.displayRef) putText(e, "ref", *fp.displayRef);
    putText(e, "libName", fp.libName);
    putFloat(e, "x", fp.x);
    putFloat(e, "y", fp.y);
    putFloat(e, "rotation", fp.rotation);
    putInt(e, "layer", fp.layer);
    if (!fp.value.empty()) putText(e, "value", fp.value);
    bool writeAttr = lib ? fp.attributes != lib->attributeWords : !fp.attributes.empty();
    if (writeAttr) {
        std::string joined;
        for (size_t i = 0; i < fp.attributes.size(); ++i) {
            if (i) joined += ' ';
            joined += fp.attributes[i];
        }
        putText(e, "attr", joined);
    }
    if (!fp.variants.empty()) writeVariantOverridesXml(e, fp.variants);
    if (!modelsEqualLibrary(fp.models, lib.get())) {
        for (const FootprintModel& m : fp.models) {
            pugi::xml_node me = e.append_child("model3D");
            putText(me, "path", m.path);
            putBool(me, "show", m.show);
            putXyz(me, "offset", m.offset);
            putXyz(me, "rotation", m.rotation);
            putXyz(me, "scale", m.scale);
        }
    }
    if (fp.designator) {
        const FootprintGraphic& d = *fp.designator;
        pugi::xml_node de = e.append_child("designator");
        putFloat(de, "rx", d.pos.x);
        putFloat(de, "ry", d.pos.y);
        putFloat(de, "rot", d.angle);
        putInt(de, "layer", d.layer);
        putFloat(de, "h", d.h);
        if (d.hide) putBool(de, "hide", true);
    }
    if (fp.valueText) {
        const FootprintGraphic& v = *fp.valueText;
        pugi::xml_node ve = e.append_child("value_text");
        putFloat(ve, "rx", v.pos.x);
        putFloat(ve, "ry", v.pos.y);
        putFloat(ve, "rot", v.angle);
        putInt(ve, "layer", v.layer);
        putFloat(ve, "h", v.h);
        putFloat(ve, "w", v.w);
        putFloat(ve, "t", v.thickness);
        if (v.hide) putBool(ve, "hide", true);
    }
    auto u = textsOf(fp.graphics);
    std::vector<const FootprintGraphic*> l;
    if (lib) l = textsOf(lib->graphics);
    bool skipTexts = fp.layer != LayerBCu && lib && textsMatch(u, l);
    if ((!u.empty() || !l.empty()) && !skipTexts) {
        pugi::xml_node te = e.append_child("fp_texts");
        for (const FootprintGraphic* g : u) {
            pugi::xml_node t = te.append_child("text");
            putText(t, "s", g->text);
            putFloat(t, "rx", g->pos.x);
            putFloat(t, "ry", g->pos.y);
            putFloat(t, "rot", g->angle);
            putInt(t, "layer", g->layer);
            putFloat(t, "h", g->h);
            putFloat(t, "w", g->w);
            putFloat(t, "t", g->thickness);
            if (g->hide) putBool(t, "hide", true);
        }
    }
    pugi::xml_node pads = e.append_child("pads");
    for (const FootprintPad& p : fp.pads) {
        pugi::xml_node pe = pads.append_child("pad");
        putText(pe, "n", p.number);
        std::string net = connectivity ? connectivity->padNet(fp.name, p.number) : std::string();
        if (net.empty()) net = p.net;
        if (!net.empty()) putText(pe, "net", net);
        putFloat(pe, "x", p.x);
        putFloat(pe, "y", p.y);
        putFloat(pe, "w", p.w);
        putFloat(pe, "h", p.h);
        putInt(pe, "shape", p.shape);
        putFloat(pe, "rot", p.rot);
        if (p.shape == FootprintPad::RoundRect) putFloat(pe, "rratio", p.rratio);
        if (!p.layers.empty()) putText(pe, "layers", joinLayers(p.layers));
        if (p.drill > 0 || p.drillSizeX > 0 || p.drillSizeY > 0) {
            putFloat(pe, "drill", p.drill);
            putInt(pe, "drillShape", p.drillShape);
            putFloat(pe, "drillSizeX", p.drillSizeX);
            putFloat(pe, "drillSizeY", p.drillSizeY);
            putFloat(pe, "drillOffsetX", p.drillOffsetX);
            putFloat(pe, "drillOffsetY", p.drillOffsetY);
            putBool(pe, "plated", p.plated);
        }
        if (p.maskMargin) putFloat(pe, "maskMargin", *p.maskMargin);
        if (p.pasteMargin) putFloat(pe, "pasteMargin", *p.pasteMargin);
        if (p.clearance) putFloat(pe, "clearance", *p.clearance);
        if (p.zoneConnect) putInt(pe, "zoneConnect", *p.zoneConnect);
    }
    if (isPictureFootprint(fp.libName, fp.name)) {
        pugi::xml_node cg = e.append_child("custom_graphics");
        for (const FootprintGraphic& g : fp.graphics) {
            pugi::xml_node ge = cg.append_child("graphic");
            putInt(ge, "type", g.type);
            putInt(ge, "layerId", g.layer);
            putBool(ge, "filled", g.filled);
            putFloat(ge, "thickness", g.thickness);
            for (Vec2f p : g.points) {
                pugi::xml_node pt = ge.append_child("pt");
                putFloat(pt, "x", p.x);
                putFloat(pt, "y", p.y);
            }
        }
    }
}

PlacedFootprint readFootprintXml(const pugi::xml_node& element, std::vector<std::string>& warnings) {
    PlacedFootprint fp;
    fp.name = attrText(element, "id");
    fp.libName = attrText(element, "libName");
    bool hasAttr = static_cast<bool>(element.attribute("attr"));
    std::vector<std::string> words = splitWords(attrText(element, "attr"));
    fp.x = attrLength(element, "x", 0);
    fp.y = attrLength(element, "y", 0);
    fp.rotation = attrFloat(element, "rotation", 0);
    fp.layer = attrInt(element, "layer", 0);
    bool bottom = fp.layer == LayerBCu;

    std::map<std::string, std::string> nets;
    std::map<std::string, std::vector<FootprintPad>> full;
    std::map<std::string, std::vector<FootprintPad>> drills;
    std::vector<FootprintPad> fullInOrder;
    for (pugi::xml_node pe : element.child("pads").children("pad")) {
        StoredPad s = readStoredPad(pe);
        if (s.pad.number.empty()) continue;
        if (!s.hasX) {
            if (!s.hasDrill) continue;
            nets[s.pad.number] = s.pad.net;
            drills[s.pad.number].push_back(drillOnly(s.pad));
            continue;
        }
        nets[s.pad.number] = s.pad.net;
        full[s.pad.number].push_back(s.pad);
        fullInOrder.push_back(s.pad);
    }

    auto lib = findLibraryFootprint(fp.libName);
    bool libBottom = endsWith(fp.libName, "_BottomExtracted") || (lib && lib->onBottom);

    if (lib) {
        bool mirror = bottom != libBottom;
        bool mirrorY = false;
        if (mirror && !full.empty()) {
            bool anyCompared = false, allY = true, allX = true;
            for (const KicadData::PadData& lp : lib->pads) {
                auto it = full.find(lp.number);
                if (it == full.end()) continue;
                anyCompared = true;
                bool y = false, x = false;
                for (const FootprintPad& sp : it->second) {
                    if (std::fabs(sp.x - lp.x) <= 0.05f && std::fabs(sp.y + lp.y) <= 0.05f) y = true;
                    if (std::fabs(sp.x + lp.x) <= 0.05f && std::fabs(sp.y - lp.y) <= 0.05f) x = true;
                }
                allY = allY && y;
                allX = allX && x;
            }
            mirrorY = anyCompared && allY && !allX;
        }
        // Mirror a local point on the chosen axis.
        auto flip = [&](Vec2f p) { return mirrorY ? Vec2f{p.x, -p.y} : Vec2f{-p.x, p.y}; };

        bool padCheckFailed = false;
        if (!full.empty()) {
            bool compared = false;
            for (const KicadData::PadData& lp : lib->pads) {
                auto it = full.find(lp.number);
                if (it == full.end()) continue;
                compared = true;
                Vec2f want{lp.x, lp.y};
                if (mirror) want = flip(want);
                bool found = false;
                for (const FootprintPad& sp : it->second)
                    if (std::fabs(sp.x - want.x) <= 0.5f && std::fabs(sp.y - want.y) <= 0.5f) found = true;
                if (!found) padCheckFailed = true;
            }
            padCheckFailed = compared && padCheckFailed;
        }
        if (padCheckFailed) {
            warnings.push_back(fp.name + ": the library's \"" + fp.libName + "\" came from " + lib->sourcePath +
                               ", whose pads are not where this board has them. Kept the board's own pads, with "
                               "the library's artwork.");
        }

        std::map<std::string, size_t> takenFull, takenDrill;
        for (const KicadData::PadData& lp : lib->pads) {
            FootprintPad p = lp;
            const FootprintPad* stored = nullptr;
            if (auto it = full.find(lp.number); it != full.end() && takenFull[lp.number] < it->second.size())
                stored = &it->second[takenFull[lp.number]++];
            else if (auto dt = drills.find(lp.number); dt != drills.end() && takenDrill[lp.number] < dt->second.size())
                stored = &dt->second[takenDrill[lp.number]++];
            bool drillFromStore = false;
            if (stored) {
                if (stored->maskMargin) p.maskMargin = stored->maskMargin;
                if (stored->pasteMargin) p.pasteMargin = stored->pasteMargin;
                if (stored->clearance) p.clearance = stored->clearance;
                if (stored->zoneConnect) p.zoneConnect = stored->zoneConnect;
                if (stored->drill > 0 || stored->drillSizeX > 0) {
                    takeDrill(p, *stored);
                    drillFromStore = true;
                }
            }
            if (mirror) {
                for (int32_t& l : p.layers) l = mirrorLayerId(l);
                Vec2f f = flip(Vec2f{p.x, p.y});
                p.x = f.x;
                p.y = f.y;
                for (Vec2f& q : p.outline) q = flip(q);
                for (auto& poly : p.polygons)
                    for (Vec2f& q : poly) q = flip(q);
                p.rot = -p.rot;
                if (!drillFromStore) {
                    if (mirrorY) p.drillOffsetY = -p.drillOffsetY;
                    else p.drillOffsetX = -p.drillOffsetX;
                }
            }
            if (auto nt = nets.find(p.number); nt != nets.end()) p.net = nt->second;
            fp.pads.push_back(std::move(p));
        }
        if (padCheckFailed) fp.pads = fullInOrder;

        fp.netTieGroups = lib->netTieGroups;
        fp.attributes = lib->attributeWords;
        for (FootprintGraphic g : lib->graphics) {
            if (mirror) {
                g.layer = mirrorLayerId(g.layer);
                for (Vec2f* q : {&g.start, &g.end, &g.center, &g.pos}) *q = flip(*q);
                for (Vec2f& q : g.points) q = flip(q);
                std::reverse(g.points.begin(), g.points.end());
                g.angle = -g.angle;
            }
            fp.graphics.push_back(std::move(g));
        }
        if (pugi::xml_node texts = element.child("fp_texts")) readUserTexts(texts, fp.graphics);

        fp.designator = lib->referenceText ? *lib->referenceText : defaultDesignatorText(bottom ? 36 : 35);
        if (!lib->referenceText) fp.designator->role = FootprintGraphic::NoRole;
        if (pugi::xml_node de = element.child("designator")) {
            FootprintGraphic& d = *fp.designator;
            d.pos = {attrLength(de, "rx", 0), attrLength(de, "ry", 0)};
            d.angle = attrFloat(de, "rot", 0);
            if (de.attribute("layer")) d.layer = attrInt(de, "layer", d.layer);
            else if (mirror) d.layer = mirrorLayerId(d.layer);
            if (de.attribute("h")) d.w = d.h = attrLength(de, "h", d.h);
            d.hide = attrBool(de, "hide", false);
        }

        if (element.attribute("value")) fp.value = attrText(element, "value");
        else if (lib->valueText) fp.value = lib->valueText->text;
        if (lib->valueText) {
            FootprintGraphic v = *lib->valueText;
            if (mirror) {
                v.layer = mirrorLayerId(v.layer);
                v.pos = flip(v.pos);
                v.angle = -v.angle;
            }
            fp.valueText = v;
        }
        readValueText(element, fp);

        const std::vector<FootprintModel>* source = &lib->models;
        std::shared_ptr<const KicadData::FootprintData> alt;
        if (lib->models.empty() && endsWith(fp.libName, "_BottomExtracted")) {
            alt = findLibraryFootprint(fp.libName.substr(0, fp.libName.size() - 16));
            if (alt && !alt->models.empty()) source = &alt->models;
        }
        if (source->empty()) {
            for (pugi::xml_node m : element.children("model3D")) fp.models.push_back(readModel(m, nullptr));
        } else {
            fp.models = *source;
            if (element.child("model3D")) {
                fp.models.clear();
                for (pugi::xml_node m : element.children("model3D")) fp.models.push_back(readModel(m, source));
            }
        }
        readTail(element, fp, hasAttr, words);
        return fp;
    }

    if (isPictureFootprint(fp.libName, fp.name)) {
        for (pugi::xml_node ge : element.child("custom_graphics").children("graphic")) {
            FootprintGraphic g;
            g.type = attrInt(ge, "type", 0);
            g.layer = attrInt(ge, "layerId", 0);
            g.filled = attrBool(ge, "filled", false);
            g.thickness = attrLength(ge, "thickness", 0);
            for (pugi::xml_node pt : ge.children("pt")) g.points.push_back({attrLength(pt, "x", 0), attrLength(pt, "y", 0)});
            fp.graphics.push_back(std::move(g));
        }
        if (pugi::xml_node de = element.child("designator")) {
            FootprintGraphic d;
            d.type = FootprintGraphic::Text;
            d.pos = {attrLength(de, "rx", 0), attrLength(de, "ry", 0)};
            d.angle = attrFloat(de, "rot", 0);
            d.layer = attrInt(de, "layer", LayerFSilkS);
            d.w = d.h = attrLength(de, "h", kMilPerMm);
            d.thickness = 5.905512f;
            d.hide = attrBool(de, "hide", false);
            fp.designator = d;
        }
    } else {
        if (!full.empty()) {
            for (const auto& [number, list] : full) fp.pads.insert(fp.pads.end(), list.begin(), list.end());
        } else {
            for (const auto& [number, list] : drills) fp.pads.insert(fp.pads.end(), list.begin(), list.end());
        }
        if (pugi::xml_node de = element.child("designator")) {
            FootprintGraphic d;
            d.type = FootprintGraphic::Text;
            d.pos = {attrLength(de, "rx", 0), attrLength(de, "ry", 0)};
            d.angle = attrFloat(de, "rot", 0);
            d.layer = attrInt(de, "layer", 0);
            d.w = d.h = attrLength(de, "h", 0);
            d.hide = attrBool(de, "hide", false);
            fp.designator = d;
        }
    }
    fp.value = attrText(element, "value");
    readValueText(element, fp);
    if (pugi::xml_node texts = element.child("fp_texts")) readUserTexts(texts, fp.graphics);
    for (pugi::xml_node m : element.children("model3D")) fp.models.push_back(readModel(m, nullptr));
    readTail(element, fp, hasAttr, words);
    return fp;
}
