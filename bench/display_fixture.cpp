// Writes the schematic the canvas screenshot tests draw
// (tests/fixtures/schematic/display.schxml and the picture it shows): an A3
// page with a filled-in title block and a logo, a two-unit part with an
// overbar pin name, symbol shapes in the four fill modes, a hierarchical
// sheet with an entry on each side, net labels on wire ends in four
// directions, supply, ground, probe and no-connect markers, a wire junction
// and one drawing item of each kind a sheet file stores.
// Run by hand: bench_display_fixture [folder]   (default: tests/fixtures/schematic)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Digest.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/ImageCodec.hpp"
#include "schematic/SchematicDocument.hpp"
#include "schematic/SchematicFile.hpp"

namespace fs = std::filesystem;

namespace {

// Places on the A3 page (tenths of a millimetre) and sizes of symbol bodies.
constexpr float kPlace = 2.5f;
constexpr float kBody = 2.f;

ComponentPin pin(const std::string& number, const std::string& name, float x, float y, float angle, float length) {
    ComponentPin p;
    p.number = number;
    p.name = name;
    p.x = x * kBody;
    p.y = y * kBody;
    p.angle = angle;
    p.length = length * kBody;
    p.electrical_type = "passive";
    p.numberAttribute = TextAttribute(number, 0, -6);
    p.numberAttribute.fontSize = 10.f;
    p.nameAttribute = TextAttribute(name, 0, 6);
    p.nameAttribute.fontSize = 10.f;
    return p;
}

PlacedComponent component(const std::string& id, const std::string& type, const std::string& value, float x, float y) {
    PlacedComponent c;
    c.id = id;
    c.name = type == "Standard" ? id : type;
    c.type = type;
    c.value = value;
    c.x = x * kPlace;
    c.y = y * kPlace;
    c.designatorAttribute = TextAttribute(id, 0, -40 * kBody);
    c.designatorAttribute.fontSize = 20.f;
    c.valueAttribute = TextAttribute(value, 0, 40 * kBody);
    c.valueAttribute.fontSize = 20.f;
    return c;
}

SymbolShape rect(float x1, float y1, float x2, float y2, int32_t fill, uint32_t stroke, uint32_t fillColour) {
    SymbolShape s;
    s.kind = SymbolShape::Rectangle;
    s.x1 = x1 * kBody, s.y1 = y1 * kBody, s.x2 = x2 * kBody, s.y2 = y2 * kBody;
    s.fill = fill;
    s.stroke = stroke;
    s.fillColor = fillColour;
    s.width = 1.f;
    s.closed = true;
    return s;
}

// A 24 x 24 picture: a blue square with a yellow centre.
std::vector<unsigned char> picturePng() {
    std::vector<unsigned char> rgba(24 * 24 * 4);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            unsigned char* p = &rgba[static_cast<size_t>((y * 24 + x) * 4)];
            const bool centre = x >= 8 && x < 16 && y >= 8 && y < 16;
            p[0] = centre ? 255 : 20;
            p[1] = centre ? 220 : 60;
            p[2] = centre ? 0 : 230;
            p[3] = 255;
        }
    return platform::encodePngRgba(rgba.data(), 24, 24);
}

PointF at(float x, float y) { return {x * kPlace, y * kPlace}; }

int32_t addWire(WireList& wires, std::vector<PointF> points) {
    Wire w;
    for (PointF& p : points) p = at(p.x, p.y);
    w.points = std::move(points);
    return wires.add(w);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path("tests/fixtures/schematic");
    const std::vector<unsigned char> png = picturePng();
    const std::string pngText(png.begin(), png.end());
    if (!platform::writeFileAtomic(folder / "display_picture.png", pngText).ok) {
        std::fprintf(stderr, "could not write the picture\n");
        return 1;
    }

    SchematicDocument doc("display", SchematicDocument::Untitled{});
    SheetSetup& page = doc.sheetSetup;
    page.paper_size = 1;  // A3
    page.title = "Display fixture";
    page.company = "Kestrel Instruments";
    page.drawn_by = "M. Ortega";
    page.revision = "B";
    page.date = "2026-12-18";
    page.comment1 = "First comment";
    page.comment2 = "Second comment";
    page.logo_base64 = base64Encode(pngText);

    SchematicSheet& sheet = doc.sheet;
    // A two-unit part: unit A with an overbar pin name, unit B beside it.
    for (int unit = 1; unit <= 2; ++unit) {
        PlacedComponent u = component(unit == 1 ? "U1" : "U1B", "Standard", "74HC00", 250.f + 150.f * (unit - 1), 250.f);
        u.part = unit;
        u.parts = 2;
        u.shapes.push_back(rect(-30, -30, 30, 30, 2, 0, 0));
        u.pins.push_back(pin("1", unit == 1 ? "~{RESET}" : "A", -50, -10, 0, 20));
        u.pins.push_back(pin("2", "B", -50, 10, 0, 20));
        u.pins.push_back(pin("3", "Y", 50, 0, 180, 20));
        u.designatorAttribute.content = "U1";
        sheet.components.push_back(u);
    }
    // Shapes in the four fill modes, each with colours of its own.
    PlacedComponent shapes = component("X1", "Standard", "Shapes", 700.f, 250.f);
    const uint32_t red = packColor(200, 30, 30, 255), blue = packColor(30, 60, 200, 255);
    for (int mode = 0; mode < 4; ++mode) {
        const float x = -90.f + 50.f * mode;
        shapes.shapes.push_back(rect(x, -20, x + 40, 20, mode, red, blue));
    }
    sheet.components.push_back(shapes);
    // A hierarchical sheet with an entry on each side.
    PlacedComponent child = component("S1", "HierarchicalSheet", "power.schxml", 1000.f, 150.f);
    child.sheetSize = {200.f * kBody, 150.f * kBody};
    child.shapes.push_back(rect(0, 0, 200, 150, 0, 0, 0));
    child.pins.push_back(pin("1", "LEFT", 0, 75, 0, 0));
    child.pins.push_back(pin("2", "RIGHT", 200, 75, 0, 0));
    child.pins.push_back(pin("3", "TOP", 100, 0, 0, 0));
    child.pins.push_back(pin("4", "BOTTOM", 100, 150, 0, 0));
    child.designatorAttribute = TextAttribute("S1", 0, -24);
    child.designatorAttribute.fontSize = 20.f;
    child.valueAttribute = TextAttribute("power.schxml", 100 * kBody, 165 * kBody);
    child.valueAttribute.fontSize = 20.f;
    sheet.components.push_back(child);

    // Net labels on the free ends of wires running in four directions.
    struct LabelAt {
        const char* id;
        const char* net;
        PointF end, other;
    };
    const LabelAt labels[] = {
        {"NL1", "EAST", {500, 500}, {400, 500}},
        {"NL2", "WEST", {300, 600}, {400, 600}},
        {"NL3", "NORTH", {600, 400}, {600, 500}},
        {"NL4", "SOUTH", {700, 650}, {700, 550}},
    };
    for (const LabelAt& l : labels) {
        PlacedComponent label = component(l.id, "NetLabel", l.net, l.end.x, l.end.y);
        label.name = "NetLabel";
        label.pins.push_back(pin("1", "net", 0, 0, 0, 15));
        label.designatorAttribute.visible = false;
        sheet.components.push_back(label);
        const int32_t id = addWire(doc.wires, {l.other, l.end});
        doc.wires.find(id)->connections[1] = WireConnection{l.id, "1", 0.f, 0.f};
    }
    // Markers.
    PlacedComponent supply = component("PWR1", "Power", "+3V3", 900.f, 500.f);
    supply.name = "VCC";
    supply.pins.push_back(pin("1", "vcc", 0, 0, 0, 5));
    sheet.components.push_back(supply);
    PlacedComponent ground = component("GND1", "GND", "GND", 900.f, 650.f);
    ground.name = "GND";
    ground.pins.push_back(pin("1", "gnd", 0, 0, 0, 5));
    sheet.components.push_back(ground);
    PlacedComponent probe = component("P1", "Probe", "VOUT", 1050.f, 600.f);
    probe.name = "Probe";
    probe.pins.push_back(pin("1", "probe", 0, 0, 0, 5));
    sheet.components.push_back(probe);
    PlacedComponent noConnect = component("NC1", "NoConnect", "", 1150.f, 650.f);
    noConnect.pins.push_back(pin("1", "nc", 0, 0, 0, 0));
    noConnect.designatorAttribute.visible = false;
    noConnect.valueAttribute.visible = false;
    sheet.components.push_back(noConnect);
    // A tee: three wire ends meet at (900, 575) and make a junction dot.
    addWire(doc.wires, {{900, 500}, {900, 575}});
    addWire(doc.wires, {{900, 575}, {900, 650}});
    addWire(doc.wires, {{900, 575}, {1000, 575}});

    // One drawing item of each kind a sheet stores.
    GraphicItems& g = doc.graphics;
    GraphicItems::Line line;
    line.x1 = 150 * kPlace, line.y1 = 800 * kPlace, line.x2 = 300 * kPlace, line.y2 = 800 * kPlace;
    line.color = packColor(0, 90, 200, 255);
    line.thickness = 3.f;
    g.addLine(line);
    GraphicItems::Rectangle box;
    box.x1 = 350 * kPlace, box.y1 = 760 * kPlace, box.x2 = 450 * kPlace, box.y2 = 840 * kPlace;
    box.color = packColor(120, 0, 160, 255);
    box.thickness = 2.f;
    g.addRectangle(box);
    GraphicItems::Circle circle;
    circle.x = 530 * kPlace, circle.y = 800 * kPlace, circle.r = 40 * kPlace;
    circle.color = packColor(0, 140, 60, 255);
    circle.thickness = 2.f;
    g.addCircle(circle);
    GraphicItems::Text text;
    text.x = 640 * kPlace, text.y = 800 * kPlace;
    text.content = "Note";
    text.color = packColor(160, 60, 0, 255);
    text.size = 40.f;
    g.addText(text);
    GraphicItems::Arc arc;
    arc.x1 = 720 * kPlace, arc.y1 = 800 * kPlace, arc.x2 = 760 * kPlace, arc.y2 = 760 * kPlace;
    arc.x3 = 800 * kPlace, arc.y3 = 800 * kPlace;
    arc.color = packColor(200, 0, 100, 255);
    arc.thickness = 2.f;
    g.addArc(arc);
    // A concave polygon: a U whose notch (860..900, 760..820) stays empty.
    GraphicItems::Polygon poly;
    poly.points = {at(840, 760), at(860, 760), at(860, 820), at(900, 820),
                   at(900, 760), at(920, 760), at(920, 840), at(840, 840)};
    poly.color = packColor(0, 0, 0, 255);
    poly.fillStyle = 1;
    poly.fillColor = packColor(230, 120, 0, 255);
    poly.thickness = 1.f;
    g.addPolygon(poly);
    GraphicItems::Junction junction;
    junction.x = 980 * kPlace, junction.y = 800 * kPlace;
    junction.color = packColor(0, 120, 0, 255);
    junction.size = 12.f;
    g.addJunction(junction);
    GraphicItems::Harness harness;
    harness.points = {at(1020, 780), at(1100, 780), at(1100, 840)};
    g.addHarness(harness);
    GraphicItems::Image image;
    image.x = 1150 * kPlace, image.y = 760 * kPlace;  // the middle of the picture
    image.w = 80 * kPlace, image.h = 80 * kPlace;
    image.path = "display_picture.png";
    g.addImage(image);

    const std::string path = (folder / "display.schxml").string();
    if (!writeSchematicXml(path, doc.sheet, doc.wires, doc.graphics, doc.sheetSetup, doc.simulation, false)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
