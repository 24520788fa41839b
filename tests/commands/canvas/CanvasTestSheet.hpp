#pragma once
// A small schematic for the canvas gesture tests: R1 at (0, 0), R2 at
// (200, 0), R3 at (400, 100), a wire from R1 pin 2 to R2 pin 1 and a loose
// wire; the grid snaps to 10 while a test runs.
#include "../CommandTestSupport.hpp"

#include "schematic/CanvasView.hpp"

#include <memory>
#include <string>

namespace canvastest {

inline PointF pinAt(SchematicDocument& d, const std::string& id, int pin) {
    const PlacedComponent& c = *d.sheet.findComponent(id);
    return c.localToSheet({c.pins[pin].x, c.pins[pin].y});
}

inline std::shared_ptr<SchematicDocument> makeSheet() {
    cmdtest::registerSymbols();
    static dvtest::TempDir dir;
    auto doc = std::make_shared<SchematicDocument>((dir / "canvas.schxml").string());
    doc->sheet.placeSymbol("R", 0, 0, "R1");
    doc->sheet.placeSymbol("R", 200, 0, "R2");
    doc->sheet.placeSymbol("R", 400, 100, "R3");
    Wire w;
    w.points = {pinAt(*doc, "R1", 1), {100, 0}, pinAt(*doc, "R2", 0)};
    w.connections[0] = WireConnection{"R1", "2", 0, 0};
    w.connections[2] = WireConnection{"R2", "1", 0, 0};
    w.net = "N1";
    doc->wires.add(w);
    Wire loose;
    loose.points = {{0, 100}, {50, 100}};
    doc->wires.add(loose);
    return doc;
}

// Grid snapping on at a step of 10 for the life of the guard.
struct GridGuard {
    GridSnapSettings saved = gridSnapSettings();
    GridGuard() { gridSnapSettings() = GridSnapSettings{true, 10.f, false}; }
    ~GridGuard() { gridSnapSettings() = saved; }
};

// Width 0.6 × size per character, height = size.
inline PointF fakeMeasure(const std::string& text, float size) {
    return {0.6f * size * static_cast<float>(text.size()), size};
}

} // namespace canvastest
