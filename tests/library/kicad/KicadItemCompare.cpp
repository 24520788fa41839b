#include "library/kicad/KicadItemCompare.hpp"

#include "core/Units.hpp"
#include "library/kicad/KicadFootprintReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

using namespace KicadData;

namespace kicadtest {

namespace {

// Collects differences under a dotted path.
class Diff {
public:
    Diff(float length, float angle) : length_(length), angle_(angle) {}

    std::vector<std::string> lines;

    // Each check names the item by a prefix and a field; the name is put
    // together only for a difference.
    template <class T>
    void exact(const std::string& prefix, std::string_view field, const T& a, const T& b) {
        if (a == b) return;
        std::ostringstream s;
        s << prefix << field << ": " << show(a) << " vs " << show(b);
        lines.push_back(s.str());
    }
    template <class T>
    void exact(const std::string& what, const T& a, const T& b) {
        exact(what, "", a, b);
    }
    void length(const std::string& prefix, std::string_view field, float a, float b) {
        near(prefix, field, a, b, length_);
    }
    // A distance that may be `scale` times the length tolerance.
    void distance(const std::string& prefix, std::string_view field, float value, float scale) {
        near(prefix, field, 0, value, length_ * scale);
    }
    void angle(const std::string& prefix, std::string_view field, float a, float b) {
        near(prefix, field, a, b, angle_);
    }
    void point(const std::string& prefix, std::string_view field, Vec2f a, Vec2f b, float scale = 1) {
        if (std::fabs(a.x - b.x) <= length_ * scale && std::fabs(a.y - b.y) <= length_ * scale) return;
        std::ostringstream s;
        s.precision(9);
        s << prefix << field << ": (" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
        lines.push_back(s.str());
    }
    void points(const std::string& prefix, std::string_view field, const std::vector<Vec2f>& a,
                const std::vector<Vec2f>& b) {
        exact(prefix, std::string(field) + ".size", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > length_ || std::fabs(a[i].y - b[i].y) > length_)
                point(prefix, std::string(field) + "[" + std::to_string(i) + "]", a[i], b[i]);
    }
    template <class T>
    void optionalLength(const std::string& prefix, std::string_view field, const std::optional<T>& a,
                        const std::optional<T>& b) {
        exact(prefix, std::string(field) + ".present", a.has_value(), b.has_value());
        if (a && b) length(prefix, field, *a, *b);
    }
    template <class List, class Fn>
    void list(const std::string& prefix, std::string_view field, const List& a, const List& b, Fn each) {
        exact(prefix, std::string(field) + ".size", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            each(prefix + std::string(field) + "[" + std::to_string(i) + "]", a[i], b[i]);
    }
    template <class List, class Fn>
    void list(const std::string& what, const List& a, const List& b, Fn each) {
        list(what, "", a, b, each);
    }

    void near(const std::string& prefix, std::string_view field, float a, float b, float tolerance) {
        if (a == b || std::fabs(a - b) <= tolerance) return;
        std::ostringstream s;
        s.precision(9);
        s << prefix << field << ": " << a << " vs " << b;
        lines.push_back(s.str());
    }

private:
    template <class T>
    static std::string show(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            return "\"" + v + "\"";
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            std::string out = "{";
            for (const std::string& s : v) out += "\"" + s + "\" ";
            return out + "}";
        } else if constexpr (std::is_same_v<T, std::vector<std::vector<std::string>>>) {
            std::string out = "{";
            for (const auto& g : v) out += show(g);
            return out + "}";
        } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
            std::string out = "{";
            for (int32_t i : v) out += std::to_string(i) + " ";
            return out + "}";
        } else if constexpr (std::is_same_v<T, std::map<int32_t, int32_t>>) {
            std::string out = "{";
            for (const auto& [k, x] : v) out += std::to_string(k) + ":" + std::to_string(x) + " ";
            return out + "}";
        } else if constexpr (std::is_same_v<T, std::optional<int32_t>>) {
            return v ? std::to_string(*v) : std::string("none");
        } else {
            std::ostringstream s;
            s << v;
            return s.str();
        }
    }

    float length_;
    float angle_;
};

// The point of an arc turned from its start by the given share of its sweep.
Vec2f arcPoint(const GraphicData& arc, double share) {
    const double sweep = double(arc.angle) * share * 0.017453292519943295;
    const double dx = double(arc.start.x) - arc.center.x, dy = double(arc.start.y) - arc.center.y;
    return {static_cast<float>(arc.center.x + dx * std::cos(sweep) - dy * std::sin(sweep)),
            static_cast<float>(arc.center.y + dx * std::sin(sweep) + dy * std::cos(sweep))};
}
Vec2f arcMiddle(const GraphicData& arc) { return arcPoint(arc, 0.5); }

// How far a point lies from an arc's circle.
float offCircle(Vec2f p, const GraphicData& arc) {
    const double r = std::hypot(double(arc.start.x) - arc.center.x, double(arc.start.y) - arc.center.y);
    return static_cast<float>(std::fabs(std::hypot(double(p.x) - arc.center.x, double(p.y) - arc.center.y) - r));
}

void compareGraphic(Diff& d, const std::string& at, const GraphicData& a, const GraphicData& b) {
    d.exact(at, ".type", a.type, b.type);
    d.exact(at, ".role", a.role, b.role);
    d.point(at, ".start", a.start, b.start);
    d.point(at, ".end", a.end, b.end);
    d.point(at, ".pos", a.pos, b.pos);
    d.points(at, ".points", a.points, b.points);
    d.exact(at, ".filled", a.filled, b.filled);
    d.exact(at, ".closed", a.closed, b.closed);
    d.exact(at, ".stroked", a.stroked, b.stroked);
    if (a.type == GraphicData::Arc && b.type == GraphicData::Arc) {
        // An arc goes into the file as three points, each rounded to four
        // decimals, and its centre, radius and sweep are found again from
        // them; for an arc whose ends stand close together that is less
        // exact than the points themselves. So beside its start and end
        // points (compared as fields) the arc is compared by its circle:
        // each arc's middle point lies on the other's circle, and the sweeps
        // agree to a degree (same direction, same part of the circle).
        d.distance(at, ".middle point off the other circle", offCircle(arcMiddle(a), b), 2);
        d.distance(at, ".middle point off this circle", offCircle(arcMiddle(b), a), 2);
        d.near(at, ".angle", a.angle, b.angle, 1.0f);
    } else {
        d.length(at, ".radius", a.radius, b.radius);
        d.point(at, ".center", a.center, b.center);
        d.angle(at, ".angle", a.angle, b.angle);
    }
    d.length(at, ".thickness", a.thickness, b.thickness);
    d.length(at, ".w", a.w, b.w);
    d.length(at, ".h", a.h, b.h);
    d.exact(at, ".layer", a.layer, b.layer);
    d.exact(at, ".text", a.text, b.text);
    d.exact(at, ".hide", a.hide, b.hide);
}

void compareOptionalGraphic(Diff& d, const std::string& at, const std::optional<GraphicData>& a,
                            const std::optional<GraphicData>& b) {
    d.exact(at, ".present", a.has_value(), b.has_value());
    if (a && b) compareGraphic(d, at, *a, *b);
}

void comparePad(Diff& d, const std::string& at, const PadData& a, const PadData& b) {
    d.exact(at, ".number", a.number, b.number);
    d.length(at, ".x", a.x, b.x);
    d.length(at, ".y", a.y, b.y);
    d.length(at, ".w", a.w, b.w);
    d.length(at, ".h", a.h, b.h);
    d.angle(at, ".rot", a.rot, b.rot);
    d.exact(at, ".net", a.net, b.net);
    d.exact(at, ".layers", a.layers, b.layers);
    d.exact(at, ".shape", a.shape, b.shape);
    d.angle(at, ".rratio", a.rratio, b.rratio);
    d.length(at, ".drill", a.drill, b.drill);
    d.exact(at, ".drillShape", a.drillShape, b.drillShape);
    d.length(at, ".drillSizeX", a.drillSizeX, b.drillSizeX);
    d.length(at, ".drillSizeY", a.drillSizeY, b.drillSizeY);
    d.length(at, ".drillOffsetX", a.drillOffsetX, b.drillOffsetX);
    d.length(at, ".drillOffsetY", a.drillOffsetY, b.drillOffsetY);
    d.exact(at, ".plated", a.plated, b.plated);
    d.points(at, ".outline", a.outline, b.outline);
    d.list(at, ".polygons", a.polygons, b.polygons,
           [&](const std::string& w, const std::vector<Vec2f>& p, const std::vector<Vec2f>& q) {
               d.points(w, "", p, q);
           });
    d.list(at, ".primitives", a.primitives, b.primitives,
           [&](const std::string& w, const GraphicData& p, const GraphicData& q) { compareGraphic(d, w, p, q); });
    d.exact(at, ".anchorRect", a.anchorRect, b.anchorRect);
    d.exact(at, ".sizeByLayer.size", a.sizeByLayer.size(), b.sizeByLayer.size());
    for (const auto& [id, size] : a.sizeByLayer) {
        const auto it = b.sizeByLayer.find(id);
        const std::string w = at + ".sizeByLayer[" + std::to_string(id) + "]";
        d.exact(w, ".present", true, it != b.sizeByLayer.end());
        if (it == b.sizeByLayer.end()) continue;
        d.length(w, ".w", size.first, it->second.first);
        d.length(w, ".h", size.second, it->second.second);
    }
    d.exact(at, ".shapeByLayer", a.shapeByLayer, b.shapeByLayer);
    d.optionalLength(at, ".maskMargin", a.maskMargin, b.maskMargin);
    d.optionalLength(at, ".pasteMargin", a.pasteMargin, b.pasteMargin);
    d.optionalLength(at, ".clearance", a.clearance, b.clearance);
    d.exact(at, ".zoneConnect", a.zoneConnect, b.zoneConnect);
}

void compareModel(Diff& d, const std::string& at, const ModelData& a, const ModelData& b) {
    d.exact(at, ".path", a.path, b.path);
    for (int i = 0; i < 3; ++i) {
        const std::string k = "[" + std::to_string(i) + "]";
        d.length(at, ".offset" + k, a.offset[i], b.offset[i]);
        d.angle(at, ".scale" + k, a.scale[i], b.scale[i]);
        d.angle(at, ".rotation" + k, a.rotation[i], b.rotation[i]);
    }
    d.exact(at, ".show", a.show, b.show);
}

template <class Item>
void compareStyle(Diff& d, const std::string& at, const Item& a, const Item& b) {
    d.exact(at, ".unit", a.unit, b.unit);
    d.exact(at, ".fillType", a.fillType, b.fillType);
    d.length(at, ".strokeWidth", a.strokeWidth, b.strokeWidth);
    d.exact(at, ".strokeColour", a.strokeColour, b.strokeColour);
    d.exact(at, ".fillColour", a.fillColour, b.fillColour);
}

GraphicData fixedText(GraphicData::Role role, std::string text, float y, int32_t layer) {
    GraphicData t;
    t.type = GraphicData::Text;
    t.role = role;
    t.text = std::move(text);
    t.pos = {0, y * kMilPerMm};
    t.start = t.pos;
    t.h = t.w = kMilPerMm;
    t.thickness = 0.15f * kMilPerMm;
    t.layer = layer;
    return t;
}

// A circle, arc or other drawn item as it reads back.
GraphicData graphicAfterWriting(GraphicData g) {
    if (g.type == GraphicData::Circle) {
        g.end = {g.center.x + g.radius, g.center.y};
    } else if (g.type == GraphicData::Arc) {
        const double sweep = double(g.angle) * 0.017453292519943295;
        const double dx = double(g.start.x) - g.center.x, dy = double(g.start.y) - g.center.y;
        g.end = {static_cast<float>(g.center.x + dx * std::cos(sweep) - dy * std::sin(sweep)),
                 static_cast<float>(g.center.y + dx * std::sin(sweep) + dy * std::cos(sweep))};
        g.filled = false;
    } else if (g.type == GraphicData::Line) {
        g.filled = false;
    } else if (g.type == GraphicData::Polygon) {
        g.closed = true;
        g.start = g.end = {};
    }
    if (g.type != GraphicData::Text) g.hide = false;
    g.stroked = true;
    return g;
}

bool isCopper(int32_t id) { return id >= 0 && id <= 31; }

// Known board layer ids (the ones a KiCad file can name).
bool hasLayerName(int32_t id) { return (id >= 0 && id <= 31) || (id >= 33 && id <= 47); }

PadData padAfterWriting(PadData p) {
    // Layers: those with a name; a pad on every copper layer gets them as
    // "*.Cu" where its first copper layer stood.
    std::vector<int32_t> layers;
    std::set<int32_t> copper;
    for (int32_t id : p.layers)
        if (isCopper(id)) copper.insert(id);
    bool copperDone = false;
    for (int32_t id : p.layers) {
        if (!hasLayerName(id)) continue;
        if (copper.size() == 32 && isCopper(id)) {
            if (!copperDone)
                for (int32_t c = 0; c <= 31; ++c) layers.push_back(c);
            copperDone = true;
            continue;
        }
        layers.push_back(id);
    }
    p.layers = layers;
    p.net.clear();
    if (p.drill > 0) {
        if (p.drillShape == PadData::Oval) {
            p.drill = std::min(p.drillSizeX, p.drillSizeY);
        } else {
            p.drillShape = 0;
            p.drillSizeX = p.drillSizeY = p.drill;
        }
    } else {
        // No hole; an offset of the copper stays.
        p.drill = 0;
        p.drillShape = 0;
        p.drillSizeX = p.drillSizeY = 0;
        p.plated = true;
    }
    if (p.shape < 0 || p.shape > PadData::Custom) p.shape = PadData::Circle;
    if (p.shape != PadData::RoundRect) p.rratio = 0.25f;

    const bool custom = p.shape == PadData::Custom &&
                        (!p.polygons.empty() || !p.primitives.empty() || p.outline.size() >= 3);
    if (!custom) {
        p.outline.clear();
        p.polygons.clear();
        p.primitives.clear();
        p.anchorRect = false;
    } else {
        std::vector<std::vector<Vec2f>> polygons;
        for (const auto& poly : p.polygons)
            if (poly.size() >= 3) polygons.push_back(poly);
        if (p.polygons.empty() && p.outline.size() >= 3) polygons.push_back(p.outline);
        std::vector<GraphicData> primitives;
        for (const GraphicData& g : p.primitives) {
            if (g.type == GraphicData::Polygon) {
                // Comes back as a pad polygon; one drawn with a width grows by it.
                if (g.points.size() >= 3) polygons.push_back(g.points);
            } else if (g.type == GraphicData::Line || g.type == GraphicData::Circle || g.type == GraphicData::Arc) {
                GraphicData back = graphicAfterWriting(g);
                back.role = GraphicData::NoRole;
                primitives.push_back(back);
            }
        }
        p.outline.clear();
        for (const auto& poly : polygons) p.outline.insert(p.outline.end(), poly.begin(), poly.end());
        p.polygons = std::move(polygons);
        p.primitives = std::move(primitives);
    }
    for (auto it = p.sizeByLayer.begin(); it != p.sizeByLayer.end();)
        it = isCopper(it->first) ? std::next(it) : p.sizeByLayer.erase(it);
    for (auto it = p.shapeByLayer.begin(); it != p.shapeByLayer.end();) {
        if (!isCopper(it->first)) {
            it = p.shapeByLayer.erase(it);
            continue;
        }
        if (it->second < 0 || it->second > PadData::RoundRect) it->second = PadData::Custom;
        ++it;
    }
    if (p.clearance && !(*p.clearance > 0)) p.clearance.reset();
    return p;
}

bool plainWord(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// A colour as the symbol reader gives it back: a colour whose alpha is 0
// reads as opaque.
uint32_t colourAsRead(uint32_t colour) {
    if (colour != 0 && (colour >> 24) == 0) return colour | 0xff000000u;
    return colour;
}

// The stroke and fill of a symbol item as read back: the fill word written
// for the type (background for a filled item of another type), a colour fill
// without a colour as background, the fill colour only with a colour fill,
// and no negative stroke width.
template <class Item>
void settleStyle(Item& item, bool filled) {
    int32_t type = item.fillType;
    if (type != 1 && type != 2 && type != 3) type = filled ? 2 : 0;
    if (type == 3 && item.fillColour == 0) type = 2;
    if (type != 3) item.fillColour = 0;
    item.fillType = type;
    if constexpr (requires { item.filled; }) item.filled = type != 0;
    item.strokeWidth = item.strokeWidth > 0 ? item.strokeWidth : 0.0f;
    item.strokeColour = colourAsRead(item.strokeColour);
    item.fillColour = colourAsRead(item.fillColour);
}

} // namespace

const std::vector<InstalledFootprint>& installedFootprints() {
    static const std::vector<InstalledFootprint> all = [] {
        namespace fs = std::filesystem;
        std::vector<InstalledFootprint> out;
        std::error_code ec;
        if (!fs::is_directory(kFootprintRoot, ec)) return out;
        std::vector<fs::path> folders;
        for (const auto& e : fs::directory_iterator(kFootprintRoot))
            if (e.is_directory() && e.path().extension() == ".pretty") folders.push_back(e.path());
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(folder))
                if (e.is_regular_file() && e.path().extension() == ".kicad_mod") files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                InstalledFootprint item;
                item.library = folder.stem().string();
                item.file = file.string();
                std::vector<FootprintData> read;
                item.read = loadFootprintFile(item.file, read) && read.size() == 1;
                if (item.read) item.footprint = std::move(read.front());
                out.push_back(std::move(item));
            }
        }
        return out;
    }();
    return all;
}

bool corpusTestsRequested() {
    const char* value = std::getenv("DV_KICAD_CORPUS");
    return value && std::string_view(value) == "1";
}

std::vector<std::string> footprintDifferences(const FootprintData& a, const FootprintData& b, float lengthTolerance,
                                              float angleTolerance) {
    Diff d(lengthTolerance, angleTolerance);
    d.exact("name", a.name, b.name);
    d.exact("extraText", a.extraText, b.extraText);
    d.exact("description", a.description, b.description);
    d.exact("sourcePath", a.sourcePath, b.sourcePath);
    d.exact("attribute", a.attribute, b.attribute);
    d.exact("tags", a.tags, b.tags);
    d.exact("onBottom", a.onBottom, b.onBottom);
    compareOptionalGraphic(d, "referenceText", a.referenceText, b.referenceText);
    compareOptionalGraphic(d, "valueText", a.valueText, b.valueText);
    d.list("pads", a.pads, b.pads,
           [&](const std::string& w, const PadData& p, const PadData& q) { comparePad(d, w, p, q); });
    d.list("graphics", a.graphics, b.graphics,
           [&](const std::string& w, const GraphicData& p, const GraphicData& q) { compareGraphic(d, w, p, q); });
    d.list("models", a.models, b.models,
           [&](const std::string& w, const ModelData& p, const ModelData& q) { compareModel(d, w, p, q); });
    d.exact("netTieGroups", a.netTieGroups, b.netTieGroups);
    d.exact("attributeWords", a.attributeWords, b.attributeWords);
    return d.lines;
}

FootprintData expectedAfterWriting(const FootprintData& fp) {
    FootprintData e;
    e.name = fp.name;
    e.description = fp.description;
    // The tags go out as one text of blank-separated words.
    for (const std::string& tag : fp.tags) {
        std::istringstream words(tag);
        for (std::string w; words >> w;) e.tags.push_back(w);
    }
    if (!fp.attribute.empty()) {
        std::istringstream words(fp.attribute);
        for (std::string w; words >> w;)
            if (plainWord(w)) e.attributeWords.push_back(w);
    } else {
        for (const std::string& w : fp.attributeWords)
            if (plainWord(w)) e.attributeWords.push_back(w);
    }
    if (fp.referenceText) {
        GraphicData r = *fp.referenceText;
        r.type = GraphicData::Text;
        r.role = GraphicData::Reference;
        if (r.text.empty()) r.text = "REF**";
        if (r.layer != 39 && r.layer != 40 && r.layer != 36) r.layer = 35;
        r.start = r.pos;
        r.end = {};
        e.referenceText = r;
    } else {
        e.referenceText = fixedText(GraphicData::Reference, "REF**", -2, 35);
    }
    if (fp.valueText) {
        GraphicData v = *fp.valueText;
        v.type = GraphicData::Text;
        v.role = GraphicData::Value;
        if (v.text.empty()) v.text = "VAL**";
        v.layer = 39;
        v.hide = false;
        v.start = v.pos;
        v.end = {};
        e.valueText = v;
    } else {
        e.valueText = fixedText(GraphicData::Value, fp.name, 2, 39);
    }
    for (const GraphicData& g : fp.graphics) {
        if (g.type < GraphicData::Line || g.type > GraphicData::Polygon) continue;
        GraphicData back = graphicAfterWriting(g);
        if (!hasLayerName(back.layer)) back.layer = 35;
        if (back.type == GraphicData::Text) {
            back.role = GraphicData::UserText;
            back.start = back.pos;
        } else {
            back.role = GraphicData::NoRole;
        }
        e.graphics.push_back(back);
    }
    for (const PadData& p : fp.pads) e.pads.push_back(padAfterWriting(p));
    e.models = fp.models;
    e.netTieGroups = fp.netTieGroups;
    return e;
}

std::vector<std::string> symbolDifferences(const SymbolData& a, const SymbolData& b, float lengthTolerance,
                                           float angleTolerance) {
    Diff d(lengthTolerance, angleTolerance);
    d.exact("name", a.name, b.name);
    d.exact("extends", a.extends, b.extends);
    d.exact("properties.size", a.properties.size(), b.properties.size());
    for (const auto& [key, value] : a.properties) {
        const auto it = b.properties.find(key);
        d.exact("properties[" + key + "]", "", value, it == b.properties.end() ? std::string("<missing>") : it->second);
    }
    d.exact("footprint", a.footprint, b.footprint);
    d.exact("sourcePath", a.sourcePath, b.sourcePath);
    d.exact("referencePrefix", a.referencePrefix, b.referencePrefix);
    d.exact("isPower", a.isPower, b.isPower);
    d.exact("inBom", a.inBom, b.inBom);
    d.exact("onBoard", a.onBoard, b.onBoard);
    d.exact("extra", a.extra, b.extra);
    d.exact("bodyStyleCount", a.bodyStyleCount, b.bodyStyleCount);
    d.exact("resolved", a.resolved, b.resolved);
    d.exact("pinNamesHidden", a.pinNamesHidden, b.pinNamesHidden);
    d.exact("pinNumbersHidden", a.pinNumbersHidden, b.pinNumbersHidden);
    d.length("pinNameOffset", "", a.pinNameOffset, b.pinNameOffset);
    d.exact("footprintName", a.footprintName, b.footprintName);
    d.list("pins", a.pins, b.pins, [&](const std::string& w, const PinData& p, const PinData& q) {
        d.exact(w, ".name", p.name, q.name);
        d.exact(w, ".number", p.number, q.number);
        d.length(w, ".x", p.x, q.x);
        d.length(w, ".y", p.y, q.y);
        d.angle(w, ".orientation", p.orientation, q.orientation);
        d.length(w, ".length", p.length, q.length);
        d.exact(w, ".electricalType", p.electricalType, q.electricalType);
        d.exact(w, ".graphicStyle", p.graphicStyle, q.graphicStyle);
        d.exact(w, ".hidden", p.hidden, q.hidden);
        d.exact(w, ".unit", p.unit, q.unit);
        d.exact(w, ".alternates", p.alternates, q.alternates);
        d.length(w, ".nameSize", p.nameSize, q.nameSize);
        d.length(w, ".numberSize", p.numberSize, q.numberSize);
    });
    d.list("rectangles", a.rectangles, b.rectangles, [&](const std::string& w, const RectData& p, const RectData& q) {
        d.length(w, ".x1", p.x1, q.x1);
        d.length(w, ".y1", p.y1, q.y1);
        d.length(w, ".x2", p.x2, q.x2);
        d.length(w, ".y2", p.y2, q.y2);
        d.exact(w, ".filled", p.filled, q.filled);
        compareStyle(d, w, p, q);
    });
    d.list("polylines", a.polylines, b.polylines,
           [&](const std::string& w, const PolylineData& p, const PolylineData& q) {
               d.exact(w, ".points.size", p.points.size(), q.points.size());
               for (size_t i = 0; i < p.points.size() && i < q.points.size(); ++i) {
                   d.point(w, ".points[" + std::to_string(i) + "]", {p.points[i].x, p.points[i].y},
                           {q.points[i].x, q.points[i].y});
               }
               d.exact(w, ".filled", p.filled, q.filled);
               compareStyle(d, w, p, q);
           });
    d.list("circles", a.circles, b.circles, [&](const std::string& w, const CircleData& p, const CircleData& q) {
        d.length(w, ".centerX", p.centerX, q.centerX);
        d.length(w, ".centerY", p.centerY, q.centerY);
        d.length(w, ".radius", p.radius, q.radius);
        d.exact(w, ".filled", p.filled, q.filled);
        compareStyle(d, w, p, q);
    });
    d.list("arcs", a.arcs, b.arcs, [&](const std::string& w, const ArcData& p, const ArcData& q) {
        d.length(w, ".startX", p.startX, q.startX);
        d.length(w, ".startY", p.startY, q.startY);
        d.length(w, ".midX", p.midX, q.midX);
        d.length(w, ".midY", p.midY, q.midY);
        d.length(w, ".endX", p.endX, q.endX);
        d.length(w, ".endY", p.endY, q.endY);
        compareStyle(d, w, p, q);
    });
    d.list("texts", a.texts, b.texts, [&](const std::string& w, const TextData& p, const TextData& q) {
        d.exact(w, ".text", p.text, q.text);
        d.length(w, ".x", p.x, q.x);
        d.length(w, ".y", p.y, q.y);
        d.angle(w, ".angle", p.angle, q.angle);
        d.exact(w, ".unit", p.unit, q.unit);
        d.length(w, ".size", p.size, q.size);
        d.exact(w, ".colour", p.colour, q.colour);
    });
    return d.lines;
}

SymbolData expectedSymbolAfterWriting(const SymbolData& s) {
    SymbolData e = s;
    const bool derived = !s.extends.empty();
    e.sourcePath.clear();
    e.inBom = e.onBoard = true;
    e.extra = 0;
    e.bodyStyleCount = 0;
    e.resolved = false;
    if (derived) {
        e.isPower = false;
        e.pinNamesHidden = e.pinNumbersHidden = false;
        e.pinNameOffset = 0.508f;
        e.pins.clear();
        e.rectangles.clear();
        e.polylines.clear();
        e.circles.clear();
        e.arcs.clear();
        e.texts.clear();
    } else if (!(e.pinNamesHidden || std::fabs(e.pinNameOffset - 0.508f) > 0.0001f)) {
        e.pinNameOffset = 0.508f;
    } else if (e.pinNameOffset < 0) {
        e.pinNameOffset = 0;
    }
    if (e.referencePrefix.empty()) e.referencePrefix = "U";
    const auto datasheet = s.properties.find("Datasheet");
    e.properties["Reference"] = e.referencePrefix;
    e.properties["Value"] = s.name;
    e.properties["Footprint"] = s.footprint;
    e.properties["Datasheet"] = datasheet == s.properties.end() ? std::string() : datasheet->second;
    const size_t colon = s.footprint.find(':');
    e.footprintName = colon == std::string::npos ? s.footprint : s.footprint.substr(colon + 1);

    // Units: one sub-symbol per unit when there are two or more, else every
    // item in unit 1.
    int32_t maxUnit = INT32_MIN;
    auto see = [&](int32_t u) { maxUnit = std::max(maxUnit, u); };
    for (const auto& i : e.rectangles) see(i.unit);
    for (const auto& i : e.polylines) see(i.unit);
    for (const auto& i : e.circles) see(i.unit);
    for (const auto& i : e.arcs) see(i.unit);
    for (const auto& i : e.texts) see(i.unit);
    for (const auto& i : e.pins) see(i.unit);
    const bool oneUnit = maxUnit < 2;
    auto settle = [&](auto& items) {
        for (auto& i : items)
            if (oneUnit) i.unit = 1;
    };
    settle(e.rectangles);
    settle(e.polylines);
    settle(e.circles);
    settle(e.arcs);
    settle(e.texts);
    settle(e.pins);
    std::erase_if(e.polylines, [](const PolylineData& p) { return p.points.empty(); });
    std::erase_if(e.texts, [](const TextData& t) { return t.text.empty(); });
    for (auto& r : e.rectangles) settleStyle(r, r.filled);
    for (auto& p : e.polylines) settleStyle(p, p.filled);
    for (auto& c : e.circles) settleStyle(c, c.filled);
    for (auto& a : e.arcs) settleStyle(a, a.fillType != 0);
    for (auto& t : e.texts) {
        t.angle = static_cast<float>(std::llround(t.angle * 10.0f)) / 10.0f;
        t.size = t.size > 0 ? t.size : 1.27f;
        t.colour = colourAsRead(t.colour);
    }
    static const std::set<std::string> kElectricalTypes = {
        "input", "output",      "bidirectional", "tri_state", "passive",        "free",
        "unspecified", "power_in", "power_out",  "open_collector", "open_emitter", "no_connect"};
    for (auto& p : e.pins) {
        p.alternates.clear();
        if (!kElectricalTypes.count(p.electricalType)) p.electricalType = "unspecified";
        if (!plainWord(p.graphicStyle)) p.graphicStyle = "line";
        p.orientation = std::fmod(360.0f - std::fmod(360.0f - p.orientation, 360.0f), 360.0f);
        p.nameSize = p.nameSize > 0 ? p.nameSize : 1.27f;
        p.numberSize = p.numberSize > 0 ? p.numberSize : 1.27f;
    }
    // Pins, drawings and texts come back sorted by unit (the sub-symbols in
    // ascending order), each unit's items in stored order.
    auto byUnit = [](auto& items) {
        std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.unit < y.unit; });
    };
    byUnit(e.rectangles);
    byUnit(e.polylines);
    byUnit(e.circles);
    byUnit(e.arcs);
    byUnit(e.texts);
    byUnit(e.pins);
    return e;
}

} // namespace kicadtest
