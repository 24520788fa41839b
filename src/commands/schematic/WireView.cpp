#include "commands/schematic/WireView.hpp"

#include "commands/schematic/ComponentQueries.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

Rgba voltageColour(const std::string& net, float volts) {
    if (net == "GND" || net == "0") return {50, 220, 120, 255};
    // Worked in double so that the ends of the scale come out whole (12 V is
    // (255, 30, 30)); components are truncated.
    const double v = volts;
    auto c = [](double x) { return static_cast<int>(x); };
    if (v < -0.05) {
        const double f = std::min(std::fabs(v) / 12.0, 1.0);
        return {c((1.0 - f) * 100.0), c(220.0 - 29.0 * f), 255, 255};
    }
    const double g = std::min(v / 12.0, 1.0);
    if (g < 0.2) {
        const double t = g / 0.2;
        return {c(100.0 + 155.0 * t), 220, c(255.0 - 155.0 * t), 255};
    }
    if (g < 0.6) {
        const double t = (g - 0.2) / 0.4;
        return {255, c(220.0 - 100.0 * t), c(100.0 * (1.0 - t)), 255};
    }
    const double m = (g - 0.6) / 0.4;
    return {255, c(120.0 - 90.0 * m), c(30.0 * m), 255};
}

WireStyle wireStyle(const Wire& wire, bool selected, const WireTheme& theme, const NetVoltageLookup& voltage) {
    if (selected) return {theme.selectedWire, 3.f};
    WireStyle s{theme.wire, 2.f};
    // The wire record keeps no colour of its own (0 and -1 mean none).
    if (voltage) {
        if (std::optional<float> v = voltage(wire.net)) return {voltageColour(wire.net, *v), 2.5f};
    }
    return s;
}

std::vector<PointF> junctionPoints(const WireList& wires, const SchematicSheet& sheet) {
    std::map<std::pair<float, float>, int> count;
    for (const auto& w : wires.wires)
        for (const auto& p : w.points) ++count[{p.x, p.y}];
    for (const auto& c : sheet.components)
        for (const auto& pin : c.pins) {
            PointF p = c.localToSheet({pin.x, pin.y});
            ++count[{p.x, p.y}];
        }
    std::vector<PointF> out;
    for (const auto& [p, n] : count)
        if (n > 2) out.push_back({p.first, p.second});
    return out;
}

namespace {

// Whether a screen box reaches the view (grown by `margin` pixels); a view
// without a size shows everything.
bool inView(const CanvasView& view, PointF a, PointF b, float margin) {
    if (!(view.viewSize.x > 0.f) || !(view.viewSize.y > 0.f)) return true;
    const float minX = view.viewOrigin.x - margin, maxX = view.viewOrigin.x + view.viewSize.x + margin;
    const float minY = view.viewOrigin.y - margin, maxY = view.viewOrigin.y + view.viewSize.y + margin;
    return !(std::max(a.x, b.x) < minX || std::min(a.x, b.x) > maxX || std::max(a.y, b.y) < minY ||
             std::min(a.y, b.y) > maxY);
}

} // namespace

ViewShapes schematicWireShapes(const WireList& wires, const std::set<int32_t>& selected, const CanvasView& view,
                               const WireTheme& theme, const NetVoltageLookup& voltage, const SchematicSheet& sheet) {
    ViewShapes out;
    for (const auto& w : wires.wires) {
        if (w.points.size() < 2) continue;
        const WireStyle style = wireStyle(w, selected.count(w.id) > 0, theme, voltage);
        for (size_t k = 0; k + 1 < w.points.size(); ++k) {
            const PointF a = view.worldToScreen(w.points[k]), b = view.worldToScreen(w.points[k + 1]);
            if (inView(view, a, b, style.thickness + 2.f)) out.lines.push_back({a, b, style.colour, style.thickness});
        }
    }
    const float r = 4.f * view.zoom;
    for (const PointF& p : junctionPoints(wires, sheet)) {
        const PointF s = view.worldToScreen(p);
        if (inView(view, s, s, r + 2.f)) out.circles.push_back({s, r, theme.junction, true, 1.f});
    }
    const float h = 5.f * view.zoom;
    for (const auto& w : wires.wires) {
        if (w.points.size() < 3) continue;
        for (size_t k = 1; k + 1 < w.points.size(); ++k) {
            PointF s = view.worldToScreen(w.points[k]);
            if (!inView(view, s, s, h + 2.f)) continue;
            out.rects.push_back({{s.x - h, s.y - h}, {s.x + h, s.y + h}, {0, 150, 255, 200}, false, 0.f, 1.f});
        }
    }
    return out;
}

ViewShapes netProbeShapes(const CanvasView& view, const SchematicSheet& sheet, const WireList& wires,
                          const SchematicNetTable& nets, const std::string& net, PointF mouse,
                          const NetVoltageLookup& voltage, const std::function<float(const std::string&)>& measureText) {
    ViewShapes out;
    if (net.empty()) return out;
    const Rgba glow{255, 255, 0, 100};
    for (const auto& w : wires.wires) {
        if (w.net != net) continue;
        for (size_t k = 0; k + 1 < w.points.size(); ++k)
            out.lines.push_back(
                {view.worldToScreen(w.points[k]), view.worldToScreen(w.points[k + 1]), glow, 4.f * view.zoom});
    }
    auto it = nets.nets.find(net);
    if (it != nets.nets.end()) {
        auto& mutableSheet = const_cast<SchematicSheet&>(sheet);
        for (const auto& pinRef : it->second.pins) {
            const PlacedComponent* c = mutableSheet.findComponentByRef(pinRef.reference);
            if (!c) continue;
            const ComponentPin* pin = findPin(*c, pinRef.pin);
            if (!pin) continue;
            out.circles.push_back(
                {view.worldToScreen(c->localToSheet({pin->x, pin->y})), 5.f * view.zoom, glow, true, 1.f});
        }
    }
    for (const auto& c : sheet.components) {
        if (c.type != "NetLabel" || c.valueAttribute.content != net) continue;
        // The label's highlight box: around its pins, grown by 10 units.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const auto& pin : c.pins) {
            PointF p = view.worldToScreen(c.localToSheet({pin.x, pin.y}));
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
        if (maxX < minX) {
            PointF p = view.worldToScreen({c.x, c.y});
            minX = maxX = p.x, minY = maxY = p.y;
        }
        const float g = 10.f * view.zoom;
        out.rects.push_back({{minX - g, minY - g}, {maxX + g, maxY + g}, {255, 255, 0, 200}, false, 2.f, 2.f});
    }
    if (!voltage) return out;
    std::optional<float> v = voltage(net);
    if (!v) return out;

    char label[512];
    std::snprintf(label, sizeof label, "Probe Net: %s\nVoltage: %.3f V", net.c_str(), *v);
    const float measured = measureText ? measureText(label) : 0.f;
    const PointF corner{mouse.x + 18.f, mouse.y + 18.f};
    const float width = std::max(150.f, measured) + 16.f;
    const PointF far{corner.x + width, corner.y + 44.f};
    const Rgba accent = *v > 4.5f ? Rgba{255, 50, 50, 255} : *v > 2.f ? Rgba{255, 120, 0, 255} : Rgba{0, 229, 255, 255};
    out.rects.push_back({{corner.x + 2.f, corner.y + 2.f}, {far.x + 2.f, far.y + 2.f}, {0, 0, 0, 50}, true, 6.f, 1.f});
    out.rects.push_back({corner, far, {20, 24, 30, 230}, true, 6.f, 1.f});
    out.rects.push_back({corner, far, accent, false, 6.f, 1.5f});
    out.circles.push_back({mouse, 3.5f, accent, true, 1.f});
    out.circles.push_back({mouse, 7.f, {accent.r, accent.g, accent.b, 100}, false, 1.f});
    out.texts.push_back({{corner.x + 8.f, corner.y + 6.f}, {180, 200, 230, 255}, "Probe:"});
    out.texts.push_back({{corner.x + 50.f, corner.y + 6.f}, accent, net});
    char volts[64];
    std::snprintf(volts, sizeof volts, "%.3f V", *v);
    out.texts.push_back({{corner.x + 8.f, corner.y + 22.f}, {255, 255, 255, 255}, volts});
    return out;
}
