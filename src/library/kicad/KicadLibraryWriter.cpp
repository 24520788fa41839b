#include "library/kicad/KicadLibraryWriter.hpp"

#include "core/Units.hpp"
#include "design/BoardLayerId.hpp"
#include "platform/CNumbers.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>

namespace KicadData {

namespace {

// Footprint lengths are multiplied by this in single precision (0.0254f).
constexpr float kMmPerMil = 1.0f / kMilPerMm;

// The format versions written. Symbol libraries are KiCad 6's format. The
// footprint layout carries its reference and value as property blocks,
// which KiCad reads as shown texts only from version 20230620 on (with an
// older version number KiCad hides both), so footprints say KiCad 8's
// version.
constexpr std::string_view kSymbolFileVersion = "20211014";
constexpr std::string_view kFootprintFileVersion = "20240108";

// Four decimals, C form. A negative value that rounds to zero keeps its sign
// ("-0.0000", as printf writes it); a value that is not a number or infinite
// is written as 0 so that the file stays readable.
std::string fixed(double value, int decimals = 4) {
    if (!std::isfinite(value)) value = 0;
    std::string text = platform::formatFixed(value, decimals);
    if (std::signbit(value) && text.front() != '-') text.insert(0, 1, '-');
    return text;
}

std::string num(float value) { return fixed(value); }

// Mils as millimetres with four (or `decimals`) decimals.
std::string mm(float mils, int decimals = 4) { return fixed(mils * kMmPerMil, decimals); }

std::string mmPoint(Vec2f p) { return mm(p.x) + " " + mm(p.y); }

std::string_view yesNo(bool b) { return b ? "yes" : "no"; }

// Names of the board layers a KiCad file knows; nothing for other ids.
std::optional<std::string> boardLayerName(int32_t id) {
    if (id >= 1 && id <= 30) return "In" + std::to_string(id) + ".Cu";
    switch (id) {
    case LayerFCu: return "F.Cu";
    case LayerBCu: return "B.Cu";
    case LayerFPaste: return "F.Paste";
    case LayerBPaste: return "B.Paste";
    case LayerFSilkS: return "F.SilkS";
    case LayerBSilkS: return "B.SilkS";
    case LayerFMask: return "F.Mask";
    case LayerBMask: return "B.Mask";
    case LayerFFab: return "F.Fab";
    case LayerBFab: return "B.Fab";
    case LayerFCrtYd: return "F.CrtYd";
    case LayerBCrtYd: return "B.CrtYd";
    case LayerDwgsUser: return "Dwgs.User";
    case LayerEdgeCuts: return "Edge.Cuts";
    case LayerEco1User: return "Eco1.User";
    case LayerEco2User: return "Eco2.User";
    case LayerCmtsUser: return "Cmts.User";
    default: return std::nullopt;
    }
}

// A drawn item on a layer without a name goes to the front silkscreen.
std::string graphicLayerName(int32_t id) { return boardLayerName(id).value_or("F.SilkS"); }

std::string referenceLayerName(int32_t id) {
    switch (id) {
    case LayerFFab: return "F.Fab";
    case LayerBFab: return "B.Fab";
    case LayerBSilkS: return "B.SilkS";
    default: return "F.SilkS";
    }
}

bool isCopper(int32_t id) { return id >= LayerFCu && id <= LayerBCu; }

// The pad's layers in stored order. A pad on every copper layer names them
// "*.Cu" where its first copper layer stands; ids without a name are left out.
std::string padLayers(const PadData& pad) {
    std::set<int32_t> copper;
    for (int32_t id : pad.layers)
        if (isCopper(id)) copper.insert(id);
    const bool allCopper = copper.size() == 32;
    std::string out;
    bool copperWritten = false;
    for (int32_t id : pad.layers) {
        if (allCopper && isCopper(id)) {
            if (!copperWritten) out += " \"*.Cu\"";
            copperWritten = true;
            continue;
        }
        if (auto name = boardLayerName(id)) out += " " + quoteKicadText(*name);
    }
    return out;
}

std::optional<std::string> padstackLayerName(int32_t id) {
    if (!isCopper(id)) return std::nullopt;
    return boardLayerName(id);
}

std::string_view padShapeWord(int32_t shape) {
    switch (shape) {
    case FootprintPad::Rect: return "rect";
    case FootprintPad::Oval: return "oval";
    case FootprintPad::Trapezoid: return "trapezoid";
    case FootprintPad::RoundRect: return "roundrect";
    case FootprintPad::Custom: return "custom";
    default: return "circle";
    }
}

std::string_view padstackShapeWord(int32_t shape) {
    switch (shape) {
    case FootprintPad::Circle: return "circle";
    case FootprintPad::Rect: return "rect";
    case FootprintPad::Oval: return "oval";
    case FootprintPad::Trapezoid: return "trapezoid";
    case FootprintPad::RoundRect: return "roundrect";
    default: return "custom";
    }
}

std::string_view padTypeWord(const PadData& pad) {
    if (pad.drill == 0) return "smd";
    return pad.plated ? "thru_hole" : "np_thru_hole";
}

bool isPlainWord(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The footprint's attribute words (its attribute text, or the words read
// from its file when that is empty). Only plain words are written: the list
// stands unquoted in the file, where anything else would change its structure.
std::vector<std::string> attributeWords(const FootprintData& fp) {
    std::vector<std::string> source;
    if (!fp.attribute.empty()) {
        size_t from = 0;
        while (from < fp.attribute.size()) {
            const size_t start = fp.attribute.find_first_not_of(" \t\r\n", from);
            if (start == std::string::npos) break;
            size_t end = fp.attribute.find_first_of(" \t\r\n", start);
            if (end == std::string::npos) end = fp.attribute.size();
            source.push_back(fp.attribute.substr(start, end - start));
            from = end;
        }
    } else {
        source = fp.attributeWords;
    }
    std::vector<std::string> words;
    for (std::string& w : source)
        if (isPlainWord(w)) words.push_back(std::move(w));
    return words;
}

// Start, middle and end point of an arc held as centre, start point and
// sweep (degrees, turning the way the drawing code turns: from +x towards +y).
struct ArcPoints {
    Vec2f start, mid, end;
};

ArcPoints arcPoints(const GraphicData& arc) {
    const double cx = arc.center.x, cy = arc.center.y;
    const double dx = double(arc.start.x) - cx, dy = double(arc.start.y) - cy;
    const double sweep = double(arc.angle) * 0.017453292519943295;
    auto turned = [&](double t) {
        return Vec2f{static_cast<float>(cx + dx * std::cos(t) - dy * std::sin(t)),
                     static_cast<float>(cy + dx * std::sin(t) + dy * std::cos(t))};
    };
    return {arc.start, turned(sweep / 2), turned(sweep)};
}

std::string arcGeometry(const GraphicData& arc) {
    const ArcPoints p = arcPoints(arc);
    return "(start " + mmPoint(p.start) + ") (mid " + mmPoint(p.mid) + ") (end " + mmPoint(p.end) + ")";
}

// The effects line of a footprint text.
std::string textEffects(const GraphicData& text) {
    return "    (effects (font (size " + mm(text.h) + " " + mm(text.w) + ") (thickness " + mm(text.thickness) +
           ")))\n";
}

// A text's "at": its position and its angle in the file's sense (the held
// angle turns the other way). A text turned outside [-90, 90) degrees is one
// that is not kept upright (readers turn a kept-upright text into that
// range), so it is marked "unlocked" to keep its angle.
std::string textAt(const GraphicData& text) {
    const bool upright = text.angle >= -90.0f && text.angle < 90.0f;
    return "(at " + mmPoint(text.pos) + " " + num(-text.angle) + (upright ? ")" : " unlocked)");
}

void writeProperties(std::string& out, const FootprintData& fp) {
    out += "  (property \"Reference\" ";
    if (fp.referenceText) {
        const GraphicData& ref = *fp.referenceText;
        out += quoteKicadText(ref.text.empty() ? "REF**" : ref.text) + " " + textAt(ref) + "\n";
        out += "    (layer " + quoteKicadText(referenceLayerName(ref.layer)) + ")";
        if (ref.hide) out += " (hide yes)";
        out += "\n" + textEffects(ref) + "  )\n";
    } else {
        out += "\"REF**\" (at 0 -2 0)\n"
               "    (layer \"F.SilkS\")\n"
               "    (effects (font (size 1 1) (thickness 0.15)))\n"
               "  )\n";
    }
    out += "  (property \"Value\" ";
    if (fp.valueText) {
        const GraphicData& value = *fp.valueText;
        out += quoteKicadText(value.text.empty() ? "VAL**" : value.text) + " " + textAt(value) + "\n";
        out += "    (layer \"F.Fab\")\n" + textEffects(value) + "  )\n";
    } else {
        out += quoteKicadText(fp.name) + " (at 0 2 0)\n"
               "    (layer \"F.Fab\")\n"
               "    (effects (font (size 1 1) (thickness 0.15)))\n"
               "  )\n";
    }
}

void writeGraphic(std::string& out, const GraphicData& g) {
    const std::string layer = "    (layer " + quoteKicadText(graphicLayerName(g.layer)) + ")";
    const std::string stroke = " (stroke (width " + mm(g.thickness) + ") (type solid))";
    const std::string fill = std::string(" (fill ") + (g.filled ? "solid" : "none") + ")";
    switch (g.type) {
    case FootprintGraphic::Line:
        out += "  (fp_line (start " + mmPoint(g.start) + ") (end " + mmPoint(g.end) + ")\n";
        out += layer + stroke + "\n  )\n";
        break;
    case FootprintGraphic::Circle:
        out += "  (fp_circle (center " + mmPoint(g.center) + ") (end " + mm(g.center.x + g.radius) + " " +
               mm(g.center.y) + ")\n";
        out += layer + stroke + fill + "\n  )\n";
        break;
    case FootprintGraphic::Arc:
        out += "  (fp_arc " + arcGeometry(g) + "\n";
        out += layer + stroke + " (fill none)\n  )\n";
        break;
    case FootprintGraphic::Text:
        out += "  (fp_text user " + quoteKicadText(g.text) + " " + textAt(g) + "\n";
        out += layer + (g.hide ? " (hide yes)" : "") + "\n";
        out += textEffects(g) + "  )\n";
        break;
    case FootprintGraphic::Polygon:
        out += "  (fp_poly (pts\n";
        for (const Vec2f& p : g.points) out += "      (xy " + mmPoint(p) + ")\n";
        out += "    )\n";
        out += layer + stroke + fill + "\n  )\n";
        break;
    default:
        break;
    }
}

std::string inlinePoints(const std::vector<Vec2f>& points) {
    std::string out = "(pts";
    for (const Vec2f& p : points) out += " (xy " + mmPoint(p) + ")";
    return out + ")";
}

void writeCustomShape(std::string& out, const PadData& pad) {
    out += std::string("    (options (clearance outline) (anchor ") + (pad.anchorRect ? "rect" : "circle") + "))\n";
    out += "    (primitives\n";
    for (const std::vector<Vec2f>& polygon : pad.polygons)
        if (polygon.size() >= 3) out += "      (gr_poly " + inlinePoints(polygon) + " (width 0) (fill yes))\n";
    if (pad.polygons.empty() && pad.outline.size() >= 3)
        out += "      (gr_poly " + inlinePoints(pad.outline) + " (width 0) (fill yes))\n";
    for (const GraphicData& p : pad.primitives) {
        const std::string width = "(width " + mm(p.thickness) + ")";
        const std::string_view fill = p.filled ? "yes" : "none";
        switch (p.type) {
        case FootprintGraphic::Line:
            out += "      (gr_line (start " + mmPoint(p.start) + ") (end " + mmPoint(p.end) + ") " + width + ")\n";
            break;
        case FootprintGraphic::Circle:
            out += "      (gr_circle (center " + mmPoint(p.center) + ") (end " + mm(p.center.x + p.radius) + " " +
                   mm(p.center.y) + ") " + width + " (fill " + std::string(fill) + "))\n";
            break;
        case FootprintGraphic::Arc:
            out += "      (gr_arc " + arcGeometry(p) + " " + width + ")\n";
            break;
        case FootprintGraphic::Polygon:
            if (p.points.size() >= 3)
                out += "      (gr_poly " + inlinePoints(p.points) + " " + width + " (fill " + std::string(fill) +
                       "))\n";
            break;
        default:
            break;
        }
    }
    out += "    )\n";
}

void writePad(std::string& out, const PadData& pad) {
    out += "  (pad " + quoteKicadText(pad.number) + " " + std::string(padTypeWord(pad)) + " " +
           std::string(padShapeWord(pad.shape)) + " (at " + mm(pad.x) + " " + mm(pad.y) + " " + num(-pad.rot) + ")\n";
    out += "    (size " + mm(pad.w) + " " + mm(pad.h) + ")\n";
    const bool offset = pad.drillOffsetX != 0 || pad.drillOffsetY != 0;
    if (pad.drill <= 0 && offset) {
        // A pad without a hole whose copper stands off its position.
        out += "    (drill (offset " + mm(pad.drillOffsetX) + " " + mm(pad.drillOffsetY) + "))\n";
    } else if (pad.drill > 0) {
        if (pad.drillShape == FootprintPad::Oval) {
            out += "    (drill oval " + mm(pad.drillSizeX) + " " + mm(pad.drillSizeY);
            if (offset) out += " (offset " + mm(pad.drillOffsetX, 6) + " " + mm(pad.drillOffsetY, 6) + ")";
        } else {
            out += "    (drill " + mm(pad.drill);
            if (offset) out += " (offset " + mm(pad.drillOffsetX) + " " + mm(pad.drillOffsetY) + ")";
        }
        out += ")\n";
    }
    out += "    (layers" + padLayers(pad) + ")\n";
    if (pad.shape == FootprintPad::RoundRect) out += "    (roundrect_rratio " + num(pad.rratio) + ")\n";
    if (pad.maskMargin) out += "    (solder_mask_margin " + mm(*pad.maskMargin) + ")\n";
    if (pad.pasteMargin) out += "    (solder_paste_margin " + mm(*pad.pasteMargin) + ")\n";
    if (pad.clearance) out += "    (clearance " + mm(*pad.clearance) + ")\n";
    if (pad.zoneConnect) out += "    (zone_connect " + platform::formatInteger(*pad.zoneConnect) + ")\n";
    if (pad.shape == FootprintPad::Custom &&
        (!pad.polygons.empty() || !pad.primitives.empty() || pad.outline.size() >= 3))
        writeCustomShape(out, pad);
    if (!pad.sizeByLayer.empty() || !pad.shapeByLayer.empty()) {
        std::set<int32_t> ids;
        for (const auto& [id, size] : pad.sizeByLayer) ids.insert(id);
        for (const auto& [id, shape] : pad.shapeByLayer) ids.insert(id);
        out += "    (padstack\n";
        for (int32_t id : ids) {
            const auto name = padstackLayerName(id);
            if (!name) continue;
            out += "      (layer " + quoteKicadText(*name);
            if (auto it = pad.sizeByLayer.find(id); it != pad.sizeByLayer.end())
                out += " (size " + mm(it->second.first) + " " + mm(it->second.second) + ")";
            if (auto it = pad.shapeByLayer.find(id); it != pad.shapeByLayer.end())
                out += " (shape " + std::string(padstackShapeWord(it->second)) + ")";
            out += ")\n";
        }
        out += "    )\n";
    }
    out += "  )\n";
}

std::string xyz(const std::array<float, 3>& v, bool lengths) {
    if (lengths) return "(xyz " + mm(v[0]) + " " + mm(v[1]) + " " + mm(v[2]) + ")";
    return "(xyz " + num(v[0]) + " " + num(v[1]) + " " + num(v[2]) + ")";
}

void writeModel(std::string& out, const ModelData& model) {
    out += "  (model " + quoteKicadText(model.path) + "\n";
    if (!model.show) out += "    (hide yes)\n";
    out += "    (offset " + xyz(model.offset, true) + ")\n";
    out += "    (scale " + xyz(model.scale, false) + ")\n";
    out += "    (rotate " + xyz(model.rotation, false) + ")\n";
    out += "  )\n";
}

// ---- Symbols ----

std::string yUp(float y) { return num(-y); }

// A word written without quotes: as held when it is a plain word, else the
// fallback (an empty or odd word would break the line's structure).
std::string_view plainWordOr(const std::string& word, std::string_view fallback) {
    return isPlainWord(word) ? std::string_view(word) : fallback;
}

// Tenths of a degree, nearest integer, halves away from zero; the product in
// single precision.
long long angleTenths(float degrees) {
    const float tenths = degrees * 10.0f;
    if (!std::isfinite(tenths) || std::fabs(tenths) > 1e15f) return 0;
    return std::llround(tenths);
}

void writeProperty(std::string& out, std::string_view name, std::string_view value, int id, std::string_view at,
                   bool hidden) {
    out += "    (property " + quoteKicadText(name) + " " + quoteKicadText(value) + " (id " +
           platform::formatInteger(id) + ") (at " + std::string(at) + ")\n";
    out += hidden ? "      (effects (font (size 1.27 1.27)) hide)\n" : "      (effects (font (size 1.27 1.27)))\n";
    out += "    )\n";
}

void writeUnit(std::string& out, const SymbolData& s, int32_t unit, bool everyUnit) {
    auto inUnit = [&](int32_t u) { return everyUnit || u == unit; };
    out += "    (symbol " + quoteKicadText(s.name + "_" + std::to_string(unit) + "_1") + "\n";
    for (const RectData& r : s.rectangles) {
        if (!inUnit(r.unit)) continue;
        out += "      (rectangle (start " + num(r.x1) + " " + yUp(r.y1) + ") (end " + num(r.x2) + " " + yUp(r.y2) +
               ")\n";
        out += formatStrokeFill(r.strokeWidth, r.fillType, r.filled, r.strokeColour, r.fillColour);
        out += "      )\n";
    }
    for (const PolylineData& p : s.polylines) {
        if (!inUnit(p.unit) || p.points.empty()) continue;
        out += "      (polyline\n        (pts\n";
        for (const Point2f& pt : p.points) out += "          (xy " + num(pt.x) + " " + yUp(pt.y) + ")\n";
        out += "        )\n";
        out += formatStrokeFill(p.strokeWidth, p.fillType, p.filled, p.strokeColour, p.fillColour);
        out += "      )\n";
    }
    for (const CircleData& c : s.circles) {
        if (!inUnit(c.unit)) continue;
        out += "      (circle (center " + num(c.centerX) + " " + yUp(c.centerY) + ") (radius " + num(c.radius) + ")\n";
        out += formatStrokeFill(c.strokeWidth, c.fillType, c.filled, c.strokeColour, c.fillColour);
        out += "      )\n";
    }
    for (const ArcData& a : s.arcs) {
        if (!inUnit(a.unit)) continue;
        out += "      (arc (start " + num(a.startX) + " " + yUp(a.startY) + ") (mid " + num(a.midX) + " " +
               yUp(a.midY) + ") (end " + num(a.endX) + " " + yUp(a.endY) + ")\n";
        out += formatStrokeFill(a.strokeWidth, a.fillType, a.fillType != 0, a.strokeColour, a.fillColour);
        out += "      )\n";
    }
    for (const TextData& t : s.texts) {
        if (!inUnit(t.unit)) continue;
        out += "      (text " + quoteKicadText(t.text) + " (at " + num(t.x) + " " + yUp(t.y) + " " +
               platform::formatInteger(angleTenths(t.angle)) + ")\n";
        out += "        (effects (font (size " + num(t.size) + " " + num(t.size) + ")" + formatColor(t.colour) + "))\n";
        out += "      )\n";
    }
    for (const PinData& p : s.pins) {
        if (!inUnit(p.unit)) continue;
        out += "      (pin " + std::string(plainWordOr(p.electricalType, "unspecified")) + " " +
               std::string(plainWordOr(p.graphicStyle, "line")) + " (at " + num(p.x) + " " + yUp(p.y) + " " +
               num(std::fmod(360.0f - p.orientation, 360.0f)) + ")\n";
        out += "        (length " + num(p.length) + ")\n";
        if (p.hidden) out += "        hide\n";
        out += "        (name " + quoteKicadText(p.name) + " (effects (font (size " + num(p.nameSize) + " " +
               num(p.nameSize) + "))))\n";
        out += "        (number " + quoteKicadText(p.number) + " (effects (font (size " + num(p.numberSize) + " " +
               num(p.numberSize) + "))))\n";
        out += "      )\n";
    }
    out += "    )\n";
}

void writeUnits(std::string& out, const SymbolData& s) {
    std::set<int32_t> units;
    for (const auto& i : s.rectangles) units.insert(i.unit);
    for (const auto& i : s.polylines) units.insert(i.unit);
    for (const auto& i : s.circles) units.insert(i.unit);
    for (const auto& i : s.arcs) units.insert(i.unit);
    for (const auto& i : s.texts) units.insert(i.unit);
    for (const auto& i : s.pins) units.insert(i.unit);
    if (!units.empty() && *units.rbegin() >= 2) {
        for (int32_t unit : units) writeUnit(out, s, unit, false);
    } else {
        writeUnit(out, s, 1, true);
    }
}

} // namespace

std::string quoteKicadText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    out += '"';
    return out;
}

std::string formatColor(uint32_t colour) {
    if (colour == 0) return {};
    const uint32_t r = colour & 0xff, g = (colour >> 8) & 0xff, b = (colour >> 16) & 0xff, a = colour >> 24;
    char alpha[32];
    const auto end = std::to_chars(alpha, alpha + sizeof alpha, a / 255.0, std::chars_format::general, 3).ptr;
    return " (color " + platform::formatInteger(r) + " " + platform::formatInteger(g) + " " +
           platform::formatInteger(b) + " " + std::string(alpha, end) + ")";
}

std::string formatStrokeFill(float strokeWidth, int32_t fillType, bool filled, uint32_t strokeColour,
                             uint32_t fillColour) {
    const float width = strokeWidth >= 0 ? strokeWidth : 0.0f; // also 0 for a width that is not a number
    std::string out = "        (stroke (width " + num(width) + ") (type default)" + formatColor(strokeColour) + ")\n";
    out += "        (fill (type ";
    switch (fillType) {
    case 1: out += "outline)"; break;
    case 2: out += "background)"; break;
    case 3: out += "color)" + formatColor(fillColour); break;
    default: out += filled ? "background)" : "none)"; break;
    }
    return out + ")\n";
}

std::string formatFootprint(const FootprintData& fp) {
    std::string out = "(footprint " + quoteKicadText(fp.name) + " (version " + std::string(kFootprintFileVersion) +
                      ") (generator kicad_pcb_editor)\n";
    if (!fp.description.empty()) out += "  (descr " + quoteKicadText(fp.description) + ")\n";
    if (!fp.tags.empty()) {
        // KiCad keeps a footprint's keywords as one text, separated by spaces.
        std::string joined;
        for (const std::string& tag : fp.tags) {
            if (!joined.empty()) joined += ' ';
            joined += tag;
        }
        out += "  (tags " + quoteKicadText(joined) + ")\n";
    }
    const std::vector<std::string> attributes = attributeWords(fp);
    if (!attributes.empty()) {
        out += "  (attr";
        for (const std::string& w : attributes) out += " " + w;
        out += ")\n";
    }
    if (!fp.netTieGroups.empty()) {
        out += "  (net_tie_pad_groups";
        for (const std::vector<std::string>& group : fp.netTieGroups) {
            std::string joined;
            for (const std::string& pad : group) {
                if (!joined.empty()) joined += ", ";
                joined += pad;
            }
            out += " " + quoteKicadText(joined);
        }
        out += ")\n";
    }
    writeProperties(out, fp);
    for (const GraphicData& g : fp.graphics) writeGraphic(out, g);
    for (const PadData& pad : fp.pads) writePad(out, pad);
    for (const ModelData& model : fp.models) writeModel(out, model);
    out += ")\n";
    return out;
}

std::string formatSymbol(const SymbolData& s) {
    const bool derived = !s.extends.empty();
    std::string out = "  (symbol " + quoteKicadText(s.name);
    if (derived) out += " (extends " + quoteKicadText(s.extends) + ")";
    else out += " (in_bom " + std::string(yesNo(s.inBom)) + ") (on_board " + std::string(yesNo(s.onBoard)) + ")";
    out += "\n";
    if (!derived) {
        if (s.isPower) out += "    (power)\n";
        if (s.pinNumbersHidden) out += "    (pin_numbers hide)\n";
        if (s.pinNamesHidden || std::fabs(s.pinNameOffset - 0.508f) > 0.0001f)
            out += "    (pin_names (offset " + num(s.pinNameOffset) + ")" + (s.pinNamesHidden ? " hide" : "") + ")\n";
    }
    const auto datasheet = s.properties.find("Datasheet");
    writeProperty(out, "Reference", s.referencePrefix.empty() ? "U" : s.referencePrefix, 0, "0 5.08 0", false);
    writeProperty(out, "Value", s.name, 1, "0 -5.08 0", false);
    writeProperty(out, "Footprint", s.footprint, 2, "0 0 0", true);
    writeProperty(out, "Datasheet", datasheet == s.properties.end() ? std::string() : datasheet->second, 3, "0 0 0",
                  true);
    int id = 4;
    for (const auto& [name, value] : s.properties) {
        if (name == "Reference" || name == "Value" || name == "Footprint" || name == "Datasheet") continue;
        writeProperty(out, name, value, id++, "0 0 0", true);
    }
    if (!derived) writeUnits(out, s);
    out += "  )\n";
    return out;
}

std::string formatSymbolLibrary(const std::vector<SymbolData>& symbols) {
    std::string out =
        "(kicad_symbol_lib (version " + std::string(kSymbolFileVersion) + ") (generator kicad_symbol_editor)\n";
    for (const SymbolData& s : symbols) out += formatSymbol(s);
    out += ")\n";
    return out;
}

} // namespace KicadData
