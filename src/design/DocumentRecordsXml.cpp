#include "design/DocumentRecordsXml.hpp"

#include "design/XmlValues.hpp"

#include <cmath>
#include <ctime>

using namespace SchXml;

std::string todayLocalDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

void readDesignVariantsXml(const pugi::xml_node& parent, std::vector<DesignVariant>& variants) {
    variants.clear();
    pugi::xml_node list = parent.child("design_variants");
    for (pugi::xml_node v : list.children("variant")) {
        std::string name = attrText(v, "name");
        if (name.empty()) continue;
        variants.push_back({name, attrText(v, "description")});
    }
}

void writeDesignVariantsXml(pugi::xml_node parent, const std::vector<DesignVariant>& variants) {
    if (variants.empty()) return;
    pugi::xml_node list = parent.append_child("design_variants");
    for (const DesignVariant& d : variants) {
        pugi::xml_node v = list.append_child("variant");
        putText(v, "name", d.name);
        if (!d.description.empty()) putText(v, "description", d.description);
    }
}

namespace {
const char* const kOverrideFlags[] = {"dnp", "exclude_from_bom", "exclude_from_pos_files", "exclude_from_sim",
                                      "exclude_from_board"};

std::optional<bool>& overrideFlag(VariantOverride& o, int i) {
    switch (i) {
    case 0: return o.dnp;
    case 1: return o.exclude_from_bom;
    case 2: return o.exclude_from_pos_files;
    case 3: return o.exclude_from_sim;
    default: return o.exclude_from_board;
    }
}
} // namespace

void readVariantOverridesXml(const pugi::xml_node& parent, VariantOverrideMap& overrides) {
    overrides.clear();
    pugi::xml_node list = parent.child("variants");
    for (pugi::xml_node v : list.children("variant")) {
        std::string name = attrText(v, "name");
        if (name.empty()) continue;
        VariantOverride o;
        for (int i = 0; i < 5; ++i)
            if (v.attribute(kOverrideFlags[i])) overrideFlag(o, i) = attrBool(v, kOverrideFlags[i], false);
        for (pugi::xml_node f : v.children("field")) o.fields[attrText(f, "name")] = attrText(f, "value");
        overrides[name] = std::move(o);
    }
}

void writeVariantOverridesXml(pugi::xml_node parent, const VariantOverrideMap& overrides) {
    if (overrides.empty()) return;
    pugi::xml_node list = parent.append_child("variants");
    for (const auto& [name, o] : overrides) {
        pugi::xml_node v = list.append_child("variant");
        putText(v, "name", name);
        VariantOverride copy = o;
        for (int i = 0; i < 5; ++i) {
            const std::optional<bool>& f = overrideFlag(copy, i);
            if (f) putBool(v, kOverrideFlags[i], *f);
        }
        for (const auto& [fname, value] : o.fields) {
            pugi::xml_node f = v.append_child("field");
            putText(f, "name", fname);
            putText(f, "value", value);
        }
    }
}

namespace {
struct PageText {
    const char* name;
    std::string SheetSetup::*field;
};
const PageText kPageTexts[] = {
    {"title", &SheetSetup::title},         {"company", &SheetSetup::company},
    {"revision", &SheetSetup::revision},   {"date", &SheetSetup::date},
    {"drawn_by", &SheetSetup::drawn_by},   {"sheet_num", &SheetSetup::sheet_num},
    {"sheet_total", &SheetSetup::sheet_total}, {"comment1", &SheetSetup::comment1},
    {"comment2", &SheetSetup::comment2},   {"comment3", &SheetSetup::comment3},
    {"comment4", &SheetSetup::comment4},   {"logo_base64", &SheetSetup::logo_base64},
};
} // namespace

void readPageSettingsXml(const pugi::xml_node& parent, SheetSetup& setup) {
    pugi::xml_node ps = parent.child("page_settings");
    if (!ps) return;
    setup.paper_size = attrInt(ps, "paper_size", 0);
    if (ps.attribute("custom_width") && ps.attribute("custom_height")) {
        float w = attrFloat(ps, "custom_width", 0.f);
        float h = attrFloat(ps, "custom_height", 0.f);
        if (w > 0.f && h > 0.f) {
            setup.custom_width = w;
            setup.custom_height = h;
        }
    }
    for (const PageText& t : kPageTexts) {
        std::string text = ps.child(t.name).text().get();
        if (text.empty() && (t.field == &SheetSetup::sheet_num || t.field == &SheetSetup::sheet_total)) text = "1";
        setup.*t.field = std::move(text);
    }
    uint32_t border = 0;
    if (pugi::xml_node b = ps.child("border_color")) border = parseUInt(b.text().get());
    if (border == 4294967295u || border == 4291348680u) border = 0;
    setup.border_color = border;
    float tw = attrFloat(ps, "title_width", 1728.f);
    float th = attrFloat(ps, "title_height", 512.f);
    if (std::fabs(tw - 1143.f) <= 0.5f || std::fabs(tw - 350.f) <= 0.5f) tw = 1728.f;
    if (std::fabs(th - 550.f) <= 0.5f || std::fabs(th - 140.f) <= 0.5f) th = 512.f;
    setup.title_width = tw;
    setup.title_height = th;
}

void writePageSettingsXml(pugi::xml_node parent, const SheetSetup& setup) {
    pugi::xml_node ps = parent.append_child("page_settings");
    putInt(ps, "paper_size", setup.paper_size);
    if (setup.paper_size == 3) {
        putFloat(ps, "custom_width", setup.custom_width);
        putFloat(ps, "custom_height", setup.custom_height);
    }
    putFloat(ps, "title_width", setup.title_width);
    putFloat(ps, "title_height", setup.title_height);
    for (const PageText& t : kPageTexts) putTextChild(ps, t.name, setup.*t.field);
    putTextChild(ps, "border_color", formatInt(setup.border_color));
}

void readSimConfigXml(const pugi::xml_node& parent, SimulationSettings& sim) {
    pugi::xml_node sc = parent.child("sim_config");
    if (!sc) return;
    sim.analysis = attrInt(sc, "analysis", 0);
    sim.tran_stopTime = attrDouble(sc, "tran_stopTime", 0.005);
    sim.tran_stepTime = attrDouble(sc, "tran_stepTime", 1e-5);
    sim.ac_startFreq = attrDouble(sc, "ac_startFreq", 10.0);
    sim.ac_stopFreq = attrDouble(sc, "ac_stopFreq", 100000.0);
    sim.ac_ptsDec = attrInt(sc, "ac_ptsDec", 50);
    sim.power_rails.clear();
    for (pugi::xml_node r : sc.child("power_rails").children("rail")) {
        SimRailSource src;  // pulse, PWL and raw text take a new source's values
        src.type = attrInt(r, "type", 0);
        src.dcValue = attrDouble(r, "dcValue", 5.0);
        src.acMag = attrDouble(r, "acMag", 1.0);
        src.sineOff = attrDouble(r, "sineOff", 0.0);
        src.sineAmp = attrDouble(r, "sineAmp", 1.0);
        src.sineFreq = attrDouble(r, "sineFreq", 1000.0);
        sim.power_rails[attrText(r, "net")] = src;
    }
}

void writeSimConfigXml(pugi::xml_node parent, const SimulationSettings& sim) {
    pugi::xml_node sc = parent.append_child("sim_config");
    putInt(sc, "analysis", sim.analysis);
    putDouble(sc, "tran_stopTime", sim.tran_stopTime);
    putDouble(sc, "tran_stepTime", sim.tran_stepTime);
    putDouble(sc, "ac_startFreq", sim.ac_startFreq);
    putDouble(sc, "ac_stopFreq", sim.ac_stopFreq);
    putInt(sc, "ac_ptsDec", sim.ac_ptsDec);
    pugi::xml_node rails = sc.append_child("power_rails");
    for (const auto& [net, src] : sim.power_rails) {
        pugi::xml_node r = rails.append_child("rail");
        putText(r, "net", net);
        putInt(r, "type", src.type);
        putDouble(r, "dcValue", src.dcValue);
        putDouble(r, "acMag", src.acMag);
        putDouble(r, "sineOff", src.sineOff);
        putDouble(r, "sineAmp", src.sineAmp);
        putDouble(r, "sineFreq", src.sineFreq);
    }
}

void readTextAttributeXml(const pugi::xml_node& parent, const char* elementName, TextAttribute& attr) {
    pugi::xml_node e = parent.child(elementName);
    if (!e) return;
    if (e.attribute("content")) attr.content = e.attribute("content").value();
    readFloatInto(e, "x", attr.x);
    readFloatInto(e, "y", attr.y);
    readFloatInto(e, "rotation", attr.rotation, FloatKind::Angle);
    readBoolInto(e, "visible", attr.visible);
    readFloatInto(e, "fontSize", attr.fontSize);
}

void writeTextAttributeXml(pugi::xml_node parent, const char* elementName, const TextAttribute& attr) {
    pugi::xml_node e = parent.append_child(elementName);
    putText(e, "content", attr.content);
    putFloat(e, "x", attr.x);
    putFloat(e, "y", attr.y);
    putFloat(e, "rotation", attr.rotation);
    putBool(e, "visible", attr.visible);
    putFloat(e, "fontSize", attr.fontSize);
}
