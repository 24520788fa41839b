#include "schematic/SheetDrawing.hpp"

#include "platform/CNumbers.hpp"
#include "schematic/BuiltinSymbols.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/VoltageOverlay.hpp"
#include "schematic/WireList.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDefaultPinLength = 2.54f;

float degToRad(float degrees) { return degrees * kPi / 180.f; }

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

} // namespace

// ---------------------------------------------------------------------------
// Classification

std::string toUpperCopy(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isNetLabelComponent(const PlacedComponent& component) {
    return component.type == "NetLabel" || component.name == "NetLabel";
}

bool isGroundComponent(const PlacedComponent& component) {
    if (!component.isPowerKind()) return false;
    const std::string id = toUpperCopy(component.id);
    return isGroundMarkerName(toUpperCopy(component.name)) || isGroundMarkerName(toUpperCopy(component.value)) ||
           id == "0" || isGroundMarkerName(id) || isGroundMarkerName(toUpperCopy(component.type));
}

bool isSupplyComponent(const PlacedComponent& component) {
    if (!component.isPowerKind() || isGroundComponent(component)) return false;
    return isSupplyMarkerName(toUpperCopy(component.name)) || isSupplyMarkerName(toUpperCopy(component.value)) ||
           isSupplyMarkerName(toUpperCopy(component.type)) || component.type == "Power";
}

SheetItemKind classifySheetComponent(const PlacedComponent& component) {
    if (isNetLabelComponent(component)) return SheetItemKind::NetLabel;
    if (isSupplyComponent(component)) return SheetItemKind::Supply;
    if (isGroundComponent(component)) return SheetItemKind::Ground;
    if (component.type == "Probe") return SheetItemKind::Probe;
    if (component.type == "NoConnect") return SheetItemKind::NoConnect;
    return SheetItemKind::Symbol;
}

// ---------------------------------------------------------------------------
// Local to screen

PointF SheetTransform::apply(PointF local) const {
    const PointF turned = rotateAboutOrigin(local, rotation);
    return {screenPosition.x + turned.x * zoom, screenPosition.y + turned.y * zoom};
}

PointF componentScreenPosition(const PlacedComponent& component, PointF sheetOrigin, float zoom) {
    return {sheetOrigin.x + zoom * component.x, sheetOrigin.y + zoom * component.y};
}

SheetTransform componentTransform(const PlacedComponent& component, PointF sheetOrigin, float zoom) {
    return {componentScreenPosition(component, sheetOrigin, zoom), component.rotation, zoom};
}

// ---------------------------------------------------------------------------
// Designator and value

bool usesAutomaticAttributePlacement(const PlacedComponent& component) {
    const std::string id = toUpperCopy(component.id);
    const bool candidate = (!id.empty() && id[0] == 'U') || component.pins.size() >= 6;
    if (!candidate) return false;
    if (isGroundComponent(component) || isSupplyComponent(component)) return false;
    if (isNetLabelComponent(component)) return false;
    return component.type != "Probe" && component.type != "HierarchicalSheet";
}

PointF attributeCentre(const PlacedComponent& component) {
    LocalBounds bounds;
    for (const SymbolShape& shape : component.shapes) {
        if (shape.kind == SymbolShape::Rectangle) {
            bounds.add({shape.x1, shape.y1});
            bounds.add({shape.x2, shape.y2});
        } else if (shape.kind == SymbolShape::Polyline) {
            for (const PointF& p : shape.points) bounds.add(p);
        }
    }
    if (bounds.empty()) return {};
    return {(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f};
}

AutomaticAttributePoints automaticAttributePoints(const PlacedComponent& component) {
    const PointF c = attributeCentre(component);
    AutomaticAttributePoints points{c, c};
    if (component.designatorAttribute.visible && component.valueAttribute.visible) {
        points.designator.y = c.y - 0.7f * component.designatorAttribute.fontSize;
        points.value.y = c.y + 0.7f * component.valueAttribute.fontSize;
    }
    return points;
}

float uprightTextAngle(float angle) {
    float a = normalizeAngle360(angle);
    if (a > 89.f && a < 271.f) {
        if (near(a, 180.f, 1.f))
            a = 0.f;
        else if (near(a, 90.f, 1.f) || near(a, 270.f, 1.f))
            a = -90.f;
        else
            a -= 180.f;
    }
    return a;
}

float attributeTextAngle(float baseAngle, float componentRotation) {
    const float sum = baseAngle + componentRotation;
    const float quarter = std::isfinite(sum) ? std::round(sum / 90.f) * 90.f : 0.f;
    return uprightTextAngle(quarter);
}

std::optional<AttributeTextPlacement> placeAttributeText(const TextAttribute& attribute,
                                                         const SheetTransform& transform, bool autoPlace,
                                                         PointF autoPosition) {
    const float pixelSize = attribute.fontSize * transform.zoom;
    if (!attribute.visible || attribute.content.empty() || !(pixelSize >= 4.f)) return std::nullopt;
    const bool automatic = autoPlace && !attribute.moved;
    const PointF place = automatic ? autoPosition : PointF{attribute.x, attribute.y};
    const float baseAngle = automatic ? 0.f : attribute.rotation;
    return AttributeTextPlacement{transform.apply(place), attributeTextAngle(baseAngle, transform.rotation), pixelSize};
}

PointF rotatedTextOrigin(PointF centre, PointF size, float angleDegrees) {
    const PointF half = rotateVector({size.x * 0.5f, size.y * 0.5f}, angleDegrees);
    return {centre.x - half.x, centre.y - half.y};
}

// ---------------------------------------------------------------------------
// Symbol shapes

float symbolTextAngle(float textAngle, float componentRotation) {
    const float a = textAngle - componentRotation;
    if (!std::isfinite(a)) return 0.f;
    float r = std::fmod(a, 180.f);  // (−180, 180)
    if (r > 90.f) r -= 180.f;
    if (r <= -90.f) r += 180.f;
    return r;
}

std::vector<PointF> polylineDrawPoints(const std::vector<PointF>& points, bool closed) {
    std::vector<PointF> out = points;
    if (closed && out.size() >= 4 && out.front() == out.back()) out.pop_back();
    return out;
}

// ---------------------------------------------------------------------------
// Pins

float pinDrawAngle(float storedAngle) {
    if (near(storedAngle, 0.f, 0.001f)) return 180.f;
    if (near(storedAngle, 180.f, 0.001f)) return 0.f;
    return storedAngle;
}

float pinDrawLength(float length) { return length > 0.f ? length : kDefaultPinLength; }

PointF pinBodyEnd(const ComponentPin& pin) {
    const float a = degToRad(pinDrawAngle(pin.angle));
    const float length = pinDrawLength(pin.length);
    return {pin.x - length * std::cos(a), pin.y + length * std::sin(a)};
}

std::string shownPinName(const ComponentPin& pin) {
    return pin.nameAttribute.content.empty() ? pin.name : pin.nameAttribute.content;
}

std::string shownPinNumber(const ComponentPin& pin) {
    return pin.numberAttribute.content.empty() ? pin.number : pin.numberAttribute.content;
}

// ---------------------------------------------------------------------------
// Hierarchical sheet entries

PointF sheetEntryBoxSize(const PlacedComponent& component) {
    PointF size = component.sheetSize;
    if (size.x <= 1.f || size.y <= 1.f) {
        size = {};
        for (const SymbolShape& shape : component.shapes) {
            if (shape.kind != SymbolShape::Rectangle) continue;
            size = {std::max(shape.x1, shape.x2), std::max(shape.y1, shape.y2)};
            break;
        }
    }
    return size;
}

SheetEntryGeometry sheetEntryGeometry(PointF p, PointF box) {
    const float distances[4] = {std::fabs(p.x), std::fabs(p.x - box.x), std::fabs(p.y), std::fabs(p.y - box.y)};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (distances[i] < distances[best]) best = i;
    static const PointF inwards[4] = {{1.f, 0.f}, {-1.f, 0.f}, {0.f, 1.f}, {0.f, -1.f}};
    SheetEntryGeometry g;
    g.edge = static_cast<SheetEdge>(best);
    const PointF n = inwards[best];
    const PointF m{-n.y, n.x};
    g.inward = n;
    g.tag = {p, p + n * 8.f + m * 5.f, p + n * 16.f + m * 5.f, p + n * 16.f - m * 5.f, p + n * 8.f - m * 5.f, p};
    g.nameAnchor = p + n * 22.f;
    return g;
}

SheetEntryText sheetEntryTextPlacement(PointF anchor, PointF inward, PointF textSize) {
    if (std::fabs(inward.x) > 0.5f) {
        const float x = inward.x > 0.f ? anchor.x : anchor.x - textSize.x;
        return {{x, anchor.y - textSize.y * 0.5f}, 0.f};
    }
    const float y = inward.y > 0.f ? anchor.y + textSize.x : anchor.y;
    return {{anchor.x - textSize.y * 0.5f, y}, -90.f};
}

// ---------------------------------------------------------------------------
// Selection highlight

void LocalBounds::add(PointF p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

void extendBoundsByShape(LocalBounds& bounds, const SymbolShape& shape) {
    switch (shape.kind) {
    case SymbolShape::Rectangle:
        bounds.add({shape.x1, shape.y1});
        bounds.add({shape.x2, shape.y2});
        break;
    case SymbolShape::Circle:
        bounds.add({shape.cx - shape.r, shape.cy - shape.r});
        bounds.add({shape.cx + shape.r, shape.cy + shape.r});
        break;
    case SymbolShape::Polyline:
        for (const PointF& p : shape.points) bounds.add(p);
        break;
    case SymbolShape::Arc:
        bounds.add({shape.x1, shape.y1});
        bounds.add({shape.x2, shape.y2});
        bounds.add({shape.x3, shape.y3});
        break;
    default:
        break;
    }
}

std::optional<std::array<PointF, 4>> selectionHighlightCorners(const PlacedComponent& component) {
    if (component.pins.empty() && component.shapes.empty()) return std::nullopt;
    LocalBounds bounds;
    for (const SymbolShape& shape : component.shapes) extendBoundsByShape(bounds, shape);
    for (const ComponentPin& pin : component.pins) bounds.add({pin.x, pin.y});
    if (bounds.empty()) bounds = {{-10.f, -10.f}, {10.f, 10.f}};
    const PointF lo{bounds.min.x - 5.f, bounds.min.y - 5.f};
    const PointF hi{bounds.max.x + 5.f, bounds.max.y + 5.f};
    return std::array<PointF, 4>{lo, PointF{hi.x, lo.y}, hi, PointF{lo.x, hi.y}};
}

// ---------------------------------------------------------------------------
// Markers

std::string netOfPin(const SchematicNetTable& netTable, const PlacedComponent& component,
                     const std::string& pinNumber) {
    const std::string& name =
        component.designatorAttribute.content.empty() ? component.id : component.designatorAttribute.content;
    for (const auto& [netName, net] : netTable.nets)
        for (const SchematicPinRef& member : net.pins)
            if ((member.reference == name || member.reference == component.id) && member.pin == pinNumber)
                return netName;
    return {};
}

int orientationOfDirection(float dx, float dy) {
    if (std::fabs(dx) >= std::fabs(dy)) return dx >= 0.f ? 0 : 180;
    return dy >= 0.f ? 90 : 270;
}

namespace {

bool ignoredForNearestPin(const PlacedComponent& other) {
    return other.type == "NetLabel" || other.type == "Probe" || other.name == "NetLabel";
}

int pinOrientation(const PlacedComponent& other, const ComponentPin& pin) {
    const float a = degToRad(pinDrawAngle(pin.angle));
    const PointF d = rotateVector({std::cos(a), -std::sin(a)}, other.rotation);
    return orientationOfDirection(d.x, d.y);
}

} // namespace

PinOrientation orientationFromNearestPin(const PlacedComponent& label, const std::vector<PlacedComponent>& components) {
    PinOrientation result;
    float best = 36.f;
    const PointF at{label.x, label.y};
    for (const PlacedComponent& other : components) {
        if (other.id == label.id || ignoredForNearestPin(other)) continue;
        for (const ComponentPin& pin : other.pins) {
            const PointF p = other.localToSheet({pin.x, pin.y});
            const float dx = p.x - at.x, dy = p.y - at.y;
            const float distance = dx * dx + dy * dy;
            if (!(distance < best)) continue;
            result = {true, pinOrientation(other, pin)};
            best = distance;
        }
    }
    return result;
}

float netLabelWireOrientation(const PlacedComponent& label, const std::vector<const Wire*>& attached) {
    const float o = label.rotation;
    if (label.oriented) return o;
    const PointF at{label.x, label.y};
    for (const Wire* wire : attached) {
        if (wire->points.size() < 2) continue;
        const size_t last = wire->points.size() - 1;
        std::optional<PointF> neighbour;
        for (size_t i = 0; i < wire->points.size() && !neighbour; ++i) {
            const PointF& p = wire->points[i];
            if (std::fabs(p.x - at.x) > 0.1f || std::fabs(p.y - at.y) > 0.1f) continue;
            if (i == 0)
                neighbour = wire->points[1];
            else if (i == last)
                neighbour = wire->points[last - 1];
        }
        if (!neighbour) continue;
        const float u = at.x - neighbour->x, v = at.y - neighbour->y;
        if (u * u + v * v > 1.f) return static_cast<float>(orientationOfDirection(u, v));
    }
    return o;
}

float netLabelWireOrientation(const PlacedComponent& label, const WireList* wires) {
    if (!wires || label.oriented) return label.rotation;
    std::vector<const Wire*> attached;
    for (const Wire& wire : wires->wires)
        if (std::any_of(wire.connections.begin(), wire.connections.end(),
                        [&](const auto& c) { return c.second.comp_id == label.id; }))
            attached.push_back(&wire);
    return netLabelWireOrientation(label, attached);
}

namespace {

constexpr float kNearestPinCell = 6.f;  // the search radius of orientationFromNearestPin

bool cellOf(PointF p, int64_t& cx, int64_t& cy) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const double fx = std::floor(static_cast<double>(p.x) / kNearestPinCell);
    const double fy = std::floor(static_cast<double>(p.y) / kNearestPinCell);
    if (std::fabs(fx) > 1e9 || std::fabs(fy) > 1e9) return false;
    cx = static_cast<int64_t>(fx);
    cy = static_cast<int64_t>(fy);
    return true;
}

uint64_t cellKey(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

} // namespace

SheetDrawingIndex::SheetDrawingIndex(const std::vector<PlacedComponent>& components, const WireList* wires)
    : components_(components), haveWires_(wires != nullptr) {
    for (uint32_t c = 0; c < components.size(); ++c) {
        const PlacedComponent& other = components[c];
        if (ignoredForNearestPin(other)) continue;
        for (uint32_t i = 0; i < other.pins.size(); ++i) {
            const PointF p = other.localToSheet({other.pins[i].x, other.pins[i].y});
            int64_t cx = 0, cy = 0;
            if (cellOf(p, cx, cy)) cells_[cellKey(cx, cy)].push_back({p, c, i});
        }
    }
    if (wires)
        for (const Wire& wire : wires->wires) {
            const std::string* previous = nullptr;
            for (const auto& [index, connection] : wire.connections) {
                if (previous && *previous == connection.comp_id) continue;
                auto& list = wiresByComponent_[connection.comp_id];
                if (list.empty() || list.back() != &wire) list.push_back(&wire);
                previous = &connection.comp_id;
            }
        }
}

PinOrientation SheetDrawingIndex::orientationFromNearestPin(const PlacedComponent& label) const {
    PinOrientation result;
    int64_t cx = 0, cy = 0;
    const PointF at{label.x, label.y};
    if (!cellOf(at, cx, cy)) return ::orientationFromNearestPin(label, components_);
    float best = 36.f;
    uint64_t bestOrder = ~uint64_t{0};
    const PinEntry* found = nullptr;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
            const auto it = cells_.find(cellKey(cx + dx, cy + dy));
            if (it == cells_.end()) continue;
            for (const PinEntry& e : it->second) {
                if (components_[e.component].id == label.id) continue;
                const float ex = e.at.x - at.x, ey = e.at.y - at.y;
                const float distance = ex * ex + ey * ey;
                // The nearest pin; of equally near ones the earliest in sheet order.
                const uint64_t order = (static_cast<uint64_t>(e.component) << 32) | e.pin;
                if (distance < best || (found && distance == best && order < bestOrder)) {
                    best = distance;
                    bestOrder = order;
                    found = &e;
                }
            }
        }
    if (found) {
        const PlacedComponent& other = components_[found->component];
        result = {true, pinOrientation(other, other.pins[found->pin])};
    }
    return result;
}

float SheetDrawingIndex::netLabelWireOrientation(const PlacedComponent& label) const {
    if (!haveWires_ || label.oriented) return label.rotation;
    static const std::vector<const Wire*> kNone;
    const auto it = wiresByComponent_.find(label.id);
    return ::netLabelWireOrientation(label, it == wiresByComponent_.end() ? kNone : it->second);
}

float netLabelTextAngle(float orientation) { return uprightTextAngle(orientation); }

float netLabelFlagLength(float textWidth) { return std::max(textWidth * 1.15f + 18.f + 15.f, 50.f); }

uint32_t markerVoltageColour(float volts) {
    auto pack = [](uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16) | (255u << 24); };
    if (volts > 4.5f) return pack(255, 80, 80);
    if (volts > 2.f) return pack(255, 220, 0);
    return pack(0, 255, 180);
}

std::string formatVoltage(float volts) { return platform::formatFixed(volts, 2) + "V"; }

std::string voltageLabel(const std::string& name, float volts) {
    std::string text = name + " (" + formatVoltage(volts) + ")";
    if (text.size() > 63) text.resize(63);
    return text;
}

namespace {

// netOfPin of the first pin, or empty when the component has none.
std::string firstPinNet(const PlacedComponent& component, const SchematicNetTable& netTable) {
    if (component.pins.empty()) return {};
    return netOfPin(netTable, component, component.pins.front().number);
}

std::string orFallback(std::string name, const std::string& fallback) { return name.empty() ? fallback : name; }

} // namespace

NetLabelText netLabelText(const PlacedComponent& label, const SchematicNetTable& netTable, bool voltageOverlay) {
    NetLabelText out;
    const TextAttribute& value = label.valueAttribute;
    if (voltageOverlay) {
        const std::string net = orFallback(firstPinNet(label, netTable), value.content);
        out.overlay = true;
        out.volts = simulatedNodeVoltage(net);
        out.text = formatVoltage(out.volts);
        out.size = 8.5f;
        return out;
    }
    out.text = value.content;
    out.size = value.fontSize;
    out.drawn = value.visible && !value.content.empty();
    return out;
}

std::string supplyMarkerLabel(const PlacedComponent& marker, const SchematicNetTable& netTable, bool voltageOverlay) {
    if (!voltageOverlay) return marker.value;
    const std::string net = orFallback(firstPinNet(marker, netTable), marker.value);
    return voltageLabel(marker.value, simulatedNodeVoltage(net));
}

std::string groundMarkerLabel(const PlacedComponent& marker, const SchematicNetTable& netTable, bool voltageOverlay) {
    const std::string label = marker.value.empty() ? std::string("GND") : marker.value;
    if (!voltageOverlay) return label;
    const std::string net = orFallback(firstPinNet(marker, netTable), label);
    return voltageLabel(label, simulatedNodeVoltage(net));
}

std::string probeLabel(const PlacedComponent& probe, const SchematicNetTable& netTable, bool voltageOverlay) {
    const std::string label = orFallback(firstPinNet(probe, netTable), probe.value);
    if (!voltageOverlay) return label;
    return voltageLabel(label, simulatedNodeVoltage(label));
}

bool probeLabelShown(float zoom) { return 12.f * zoom >= 4.f; }

namespace {

float length(PointF p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// A text of the size, centred or starting anywhere within its own length of
// its anchor: each character taken as wide as the size.
float textReach(const std::string& text, float size) {
    return (static_cast<float>(text.size()) + 2.f) * std::max(size, 1.f);
}

float attributeReach(const TextAttribute& a) {
    if (!a.visible || a.content.empty()) return 0.f;
    return length({a.x, a.y}) + textReach(a.content, a.fontSize);
}

} // namespace

float componentReach(const PlacedComponent& c) {
    float r = 60.f;  // marker figures (ground bars, supply chevron, probe head)
    for (const SymbolShape& s : c.shapes) {
        r = std::max({r, length({s.x1, s.y1}), length({s.x2, s.y2}), length({s.x3, s.y3})});
        r = std::max(r, length({s.cx, s.cy}) + std::fabs(s.r));
        for (const PointF& p : s.points) r = std::max(r, length(p));
        if (s.kind == SymbolShape::Text) r = std::max(r, length({s.x, s.y}) + textReach(s.content, s.size));
    }
    r = std::max(r, length(c.sheetSize));
    for (const ComponentPin& pin : c.pins) {
        const float labels = std::max(textReach(shownPinName(pin), pin.nameAttribute.fontSize),
                                      textReach(shownPinNumber(pin), pin.numberAttribute.fontSize));
        // Pin line, its labels beside it, and a sheet entry's tag and name.
        r = std::max(r, length({pin.x, pin.y}) + std::fabs(pinDrawLength(pin.length)) + c.pinNameOffset + labels + 30.f);
    }
    r = std::max({r, attributeReach(c.designatorAttribute), attributeReach(c.valueAttribute)});
    // A marker's label: the net name or value, with a voltage after it.
    r = std::max(r, 60.f + textReach(c.value + " (00.00V)", std::max(c.valueAttribute.fontSize, 12.f)));
    return std::isfinite(r) ? r : std::numeric_limits<float>::infinity();
}
