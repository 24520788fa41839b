// Turning library and built-in symbols into placed components.
#include "schematic/SchematicSheet.hpp"

#include "library/KicadLibraryStore.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

constexpr float kScale = 10.f;  // library millimetres -> sheet units

struct Box {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    void add(float x, float y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

// A library shape's stroke and fill on a sheet shape. A shape marked only
// "filled" (fill kind 0) takes fill kind 2; arcs carry no such mark.
template <class LibShape>
void takeStyle(SymbolShape& s, const LibShape& l) {
    s.fill = l.fillType;
    if constexpr (requires { l.filled; })
        if (l.fillType == 0 && l.filled) s.fill = 2;
    s.stroke = l.strokeColour;
    s.fillColor = l.fillColour;
    s.width = l.strokeWidth * kScale;
}

// Direction folded into (-90, 89]: texts along a pin axis read upright.
float foldTextAngle(float deg) {
    if (!std::isfinite(deg)) return 0.f;
    deg = std::fmod(deg, 360.f);
    while (deg > 89.f) deg -= 180.f;
    while (deg <= -90.f) deg += 180.f;
    return deg;
}

bool containsText(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

std::string prefixFromName(const std::string& symbolName, const std::string& prefix) {
    if (containsText(symbolName, "Resistor")) return "R";
    if (containsText(symbolName, "Capacitor")) return "C";
    if (containsText(symbolName, "Inductor")) return "L";
    if (containsText(symbolName, "Diode")) return "D";
    return prefix;
}

template <class T>
void keepUnit(std::vector<T>& items, int32_t unit) {
    std::erase_if(items, [unit](const T& t) { return t.unit != unit && t.unit != 0; });
}

} // namespace

int32_t symbolUnitCount(const KicadData::SymbolData& symbol) {
    int32_t n = 1;
    for (const auto& p : symbol.pins) n = std::max(n, static_cast<int32_t>(p.unit));
    return n;
}

KicadData::SymbolData extractSymbolUnit(const KicadData::SymbolData& symbol, int32_t unit) {
    if (unit < 1 || symbol.pins.empty() || symbolUnitCount(symbol) == 1) return symbol;
    KicadData::SymbolData out = symbol;
    keepUnit(out.pins, unit);
    if (out.pins.empty()) return symbol;
    keepUnit(out.rectangles, unit);
    keepUnit(out.polylines, unit);
    keepUnit(out.circles, unit);
    keepUnit(out.arcs, unit);
    keepUnit(out.texts, unit);
    return out;
}

void PlacedComponent::applySymbol(const KicadData::SymbolData& symbol) {
    if (footprint.empty()) footprint = symbol.footprint;
    sourceFolderPath = symbol.sourcePath;
    designatorPrefix = symbol.referencePrefix;
    if (!symbol.name.empty()) name = symbol.name;
    if (symbol.isPower) {
        type = "Power";
        designatorAttribute.visible = false;
        valueAttribute.visible = false;
    }

    pins.clear();
    for (const auto& lp : symbol.pins) {
        ComponentPin p;
        p.x = lp.x * kScale;
        p.y = lp.y * kScale;
        p.name = lp.name;
        p.number = lp.number;
        p.electrical_type = lp.electricalType;
        p.angle = lp.orientation;
        const float L = lp.length * kScale;
        p.length = L;
        p.hidden = lp.hidden;
        const float A = lp.orientation;
        PointF nameAt, numberAt;
        if (A > 315.f || A <= 45.f) {
            nameAt = {L + 5.f, -5.f};
            numberAt = {5.f, -15.f};
        } else if (A <= 135.f) {
            nameAt = {-5.f, L + 5.f};
            numberAt = {-15.f, 5.f};
        } else if (A <= 225.f) {
            nameAt = {-L - 20.f, -5.f};
            numberAt = {-15.f, -15.f};
        } else {
            nameAt = {-5.f, -L - 20.f};
            numberAt = {-15.f, -15.f};
        }
        p.nameAttribute = TextAttribute(lp.name, nameAt.x, nameAt.y);
        p.nameAttribute.fontSize = lp.nameSize * kScale;
        p.nameAttribute.visible = !symbol.pinNamesHidden;
        p.numberAttribute = TextAttribute(lp.number, numberAt.x, numberAt.y);
        p.numberAttribute.fontSize = lp.numberSize * kScale;
        p.numberAttribute.visible = !symbol.pinNumbersHidden;
        pins.push_back(std::move(p));
    }
    pinNameOffset = symbol.pinNameOffset * kScale;
    styled = true;

    shapes.clear();
    Box box;
    for (const auto& r : symbol.rectangles) {
        SymbolShape s;
        s.kind = SymbolShape::Rectangle;
        s.x1 = r.x1 * kScale;
        s.y1 = r.y1 * kScale;
        s.x2 = r.x2 * kScale;
        s.y2 = r.y2 * kScale;
        takeStyle(s, r);
        s.closed = true;
        box.add(s.x1, s.y1);
        box.add(s.x2, s.y2);
        shapes.push_back(std::move(s));
    }
    for (const auto& pl : symbol.polylines) {
        SymbolShape s;
        s.kind = SymbolShape::Polyline;
        for (const auto& pt : pl.points) {
            s.points.push_back({pt.x * kScale, pt.y * kScale});
            box.add(pt.x * kScale, pt.y * kScale);
        }
        takeStyle(s, pl);
        bool ringClosed = pl.points.size() >= 3 &&
                          std::fabs(pl.points.front().x - pl.points.back().x) < 0.0001f &&
                          std::fabs(pl.points.front().y - pl.points.back().y) < 0.0001f;
        s.closed = ringClosed || pl.fillType != 0 || pl.filled;
        shapes.push_back(std::move(s));
    }
    for (const auto& c : symbol.circles) {
        SymbolShape s;
        s.kind = SymbolShape::Circle;
        s.cx = c.centerX * kScale;
        s.cy = c.centerY * kScale;
        s.r = c.radius * kScale;
        takeStyle(s, c);
        s.closed = true;
        box.add(s.cx - s.r, s.cy - s.r);
        box.add(s.cx + s.r, s.cy + s.r);
        shapes.push_back(std::move(s));
    }
    for (const auto& a : symbol.arcs) {
        SymbolShape s;
        s.kind = SymbolShape::Arc;
        s.x1 = a.startX * kScale;
        s.y1 = a.startY * kScale;
        s.x2 = a.midX * kScale;
        s.y2 = a.midY * kScale;
        s.x3 = a.endX * kScale;
        s.y3 = a.endY * kScale;
        takeStyle(s, a);
        s.closed = false;
        box.add(s.x1, s.y1);
        box.add(s.x3, s.y3);
        shapes.push_back(std::move(s));
    }
    for (const auto& t : symbol.texts) {
        SymbolShape s;
        s.kind = SymbolShape::Text;
        s.content = t.text;
        s.x = t.x * kScale;
        s.y = t.y * kScale;
        s.angle = t.angle;
        s.size = t.size * kScale;
        s.stroke = t.colour;
        s.fill = 0;
        s.closed = false;
        box.add(s.x, s.y);
        shapes.push_back(std::move(s));
    }

    const float w = box.maxX - box.minX, h = box.maxY - box.minY;
    if (!(w > 0.f) && !(h > 0.f)) {
        designatorAttribute.x = 0.f;
        designatorAttribute.y = -20.f;
        valueAttribute.x = 0.f;
        valueAttribute.y = 0.f;
        return;
    }
    bool vertical = false;
    if (pins.size() >= 2) {
        const float dx = pins.back().x - pins.front().x;
        const float dy = pins.back().y - pins.front().y;
        const float rot = foldTextAngle(std::atan2(dy, dx) * 180.f / 3.14159265f);
        designatorAttribute.rotation = rot;
        valueAttribute.rotation = rot;
        vertical = std::fabs(dy) > std::fabs(dx);
    } else if (h > w) {
        vertical = true;
        designatorAttribute.rotation = -90.f;
        valueAttribute.rotation = -90.f;
    } else {
        designatorAttribute.rotation = 0.f;
        valueAttribute.rotation = 0.f;
    }
    const float midX = (box.minX + box.maxX) / 2.f, midY = (box.minY + box.maxY) / 2.f;
    if (vertical) {
        designatorAttribute.x = box.minX - 8.f;
        designatorAttribute.y = midY;
        valueAttribute.x = box.maxX + 8.f;
        valueAttribute.y = midY;
    } else {
        designatorAttribute.x = midX;
        designatorAttribute.y = box.minY - 8.f;
        valueAttribute.x = midX;
        valueAttribute.y = box.maxY + 8.f;
    }
}

bool PlacedComponent::restyleFromSymbol(const KicadData::SymbolData& symbol) {
    PlacedComponent scratch;
    scratch.applySymbol(extractSymbolUnit(symbol, part));
    if (scratch.shapes.size() != shapes.size()) return false;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (scratch.shapes[i].kind != shapes[i].kind) return false;
    for (size_t i = 0; i < shapes.size(); ++i) {
        shapes[i].fill = scratch.shapes[i].fill;
        shapes[i].stroke = scratch.shapes[i].stroke;
        shapes[i].fillColor = scratch.shapes[i].fillColor;
        shapes[i].width = scratch.shapes[i].width;
        shapes[i].closed = scratch.shapes[i].closed;
    }
    for (auto& pin : pins) {
        for (const auto& sp : scratch.pins) {
            if (sp.number != pin.number) continue;
            pin.hidden = sp.hidden;
            pin.nameAttribute.fontSize = sp.nameAttribute.fontSize;
            pin.numberAttribute.fontSize = sp.numberAttribute.fontSize;
            if (!sp.nameAttribute.visible) pin.nameAttribute.visible = false;
            if (!sp.numberAttribute.visible) pin.numberAttribute.visible = false;
            break;
        }
    }
    pinNameOffset = scratch.pinNameOffset;
    styled = true;
    return true;
}

std::optional<PlacedComponent> SchematicSheet::placeSymbol(const std::string& symbolName, float x, float y,
                                                           const std::string& request, int32_t requestedUnit) {
    PlacedComponent c;
    c.x = x;
    c.y = y;
    c.name = symbolName;
    c.type = symbolName;
    c.value = symbolName;
    c.sourceSymbol = symbolName;

    const BuiltinKindDef* builtin = findBuiltinKind(builtinKinds, symbolName);
    bool libraryPower = false;
    if (builtin) {
        for (const BuiltinPinDef& bp : builtin->pins) {
            ComponentPin p;
            p.x = bp.x;
            p.y = bp.y;
            p.name = bp.name;
            p.number = bp.number;
            p.length = bp.length;
            p.angle = bp.angle;
            c.pins.push_back(std::move(p));
        }
        auto setPinType = [&](const char* t) {
            for (auto& p : c.pins) p.electrical_type = t;
        };
        if (symbolName == "NetLabel") {
            c.designatorAttribute.visible = false;
            c.valueAttribute = TextAttribute("NET", 5.f, 0.f);
            setPinType("passive");
        } else if (symbolName == "VCC" || symbolName == "GND") {
            c.type = "Power";
            setPinType("power_in");
            c.designatorAttribute.visible = false;
            c.valueAttribute.visible = false;
        } else if (symbolName == "Probe") {
            setPinType("passive");
            c.designatorAttribute.visible = false;
            c.valueAttribute.visible = false;
        }
    } else {
        std::shared_ptr<const KicadData::SymbolData> symbol =
            libraryStore ? libraryStore->findSymbol(symbolName) : nullptr;
        if (!symbol) {
            std::cerr << "Error: Symbol '" << symbolName << "' not found in library.\n";
            return std::nullopt;
        }
        c.parts = symbolUnitCount(*symbol);
        c.part = std::clamp(requestedUnit, 1, c.parts);
        c.applySymbol(extractSymbolUnit(*symbol, c.part));
        for (const auto& [key, value] : symbol->properties)
            if (key.rfind("Sim.", 0) == 0) c.parameters.emplace(key, value);
        c.designatorAttribute.content = "ID?";
        c.valueAttribute.content = c.value;
        libraryPower = symbol->isPower;
    }

    if (symbolName == "NetLabel") {
        std::string label = request.empty() ? std::string("NET") : request;
        c.name = label;
        c.value = label;
        c.valueAttribute.content = label;
        c.id = request.empty() ? nextDesignator("NetLabel") : request;
    } else if (symbolName == "Probe") {
        c.id = request.empty() ? nextDesignator("Probe") : request;
        c.name = "Probe";
        c.value = "Probe";
    } else if (symbolName == "VCC" || symbolName == "GND" || c.type == "Power") {
        c.id = request.empty() ? nextDesignator(symbolName) : request;
        // A library power symbol shows no designator, but its reference must
        // still be its own: a shared placeholder would join every rail.
        if (libraryPower || c.designatorAttribute.content == "ID?") c.designatorAttribute.content = c.id;
    } else {
        std::string prefix = prefixFromName(symbolName, c.designatorPrefix);
        c.id = request.empty() ? nextDesignator(prefix) : request;
        c.designatorAttribute.content = c.id;
        if (c.part >= 2 && c.part <= 26 && c.id.size() >= 2 && c.id.back() == static_cast<char>('A' + c.part - 1))
            c.designatorAttribute.content = c.id.substr(0, c.id.size() - 1);
    }

    components.push_back(c);
    return c;
}
