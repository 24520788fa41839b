// Writes the example project the program opens on its first start
// (examples/Blinky): a connector feeding an LED through a resistor, as a
// schematic and a routed two-layer board, saved by the program's own
// writers into a project made the way File > New Project makes one.
// Run by hand: bench_example_blinky [folder]   (default: examples/Blinky)
// Only Blinky.prjxml, Blinky.schxml and Blinky.pcbxml in the folder are replaced.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "documents/ProjectManager.hpp"
#include "documents/ProjectOpening.hpp"
#include "library/KicadLibraryStore.hpp"
#include "pcb/PcbDocument.hpp"
#include "schematic/SchematicDocument.hpp"

namespace fs = std::filesystem;

namespace {

ComponentPin pin(const std::string& number, const std::string& name, float x, float y, float angle) {
    ComponentPin p;
    p.number = number;
    p.name = name;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.length = 10.f;
    p.electrical_type = "passive";
    p.numberAttribute = TextAttribute(number, 0, -6);
    p.nameAttribute = TextAttribute(name, 0, 6);
    p.nameAttribute.visible = false;
    return p;
}

SymbolShape rect(float x1, float y1, float x2, float y2) {
    SymbolShape s;
    s.kind = SymbolShape::Rectangle;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.width = 1.f;
    return s;
}

SymbolShape polyline(std::vector<PointF> points, bool closed) {
    SymbolShape s;
    s.kind = SymbolShape::Polyline;
    s.points = std::move(points);
    s.closed = closed;
    s.width = 1.f;
    return s;
}

PlacedComponent part(const std::string& id, const std::string& prefix, const std::string& value,
                     const std::string& footprint, float x, float y) {
    PlacedComponent c;
    c.id = id;
    c.name = id;
    c.type = "Standard";
    c.designatorPrefix = prefix;
    c.value = value;
    c.footprint = footprint;
    c.x = x;
    c.y = y;
    c.designatorAttribute = TextAttribute(id, 0, -30);
    c.valueAttribute = TextAttribute(value, 0, 30);
    return c;
}

PlacedComponent label(const std::string& id, const std::string& net, float x, float y) {
    PlacedComponent l;
    l.id = id;
    l.name = "NetLabel";
    l.type = "NetLabel";
    l.value = net;
    l.x = x;
    l.y = y;
    l.designatorAttribute = TextAttribute(net, 0, -10);
    l.pins.push_back(pin("1", net, 0, 0, 0));
    return l;
}

// A wire through the points; the listed point indexes attach to pins.
Wire wire(std::vector<PointF> points, std::map<int32_t, WireConnection> connections) {
    Wire w;
    w.points = std::move(points);
    w.connections = std::move(connections);
    return w;
}

void drawSchematic(SchematicDocument& doc) {
    SchematicSheet& sheet = doc.sheet;

    PlacedComponent j1 = part("J1", "J", "Conn_01x02", "Blinky:PinHeader_1x02_P2.54mm", 100, 200);
    j1.pins = {pin("1", "VIN", 20, -10, 180), pin("2", "GND", 20, 10, 180)};
    j1.shapes = {rect(-10, -20, 10, 20)};
    j1.parameters["Description"] = "Supply input, 5 V";

    PlacedComponent r1 = part("R1", "R", "330", "Blinky:R_0805", 250, 190);
    r1.pins = {pin("1", "~", -20, 0, 0), pin("2", "~", 20, 0, 180)};
    r1.shapes = {rect(-12, -5, 12, 5)};

    PlacedComponent d1 = part("D1", "D", "LED red", "Blinky:LED_0805", 400, 190);
    d1.pins = {pin("1", "A", -20, 0, 0), pin("2", "K", 20, 0, 180)};
    d1.shapes = {polyline({{-8, -8}, {-8, 8}, {8, 0}}, true), polyline({{8, -8}, {8, 8}}, false),
                 polyline({{2, -12}, {8, -18}}, false), polyline({{6, -10}, {12, -16}}, false)};

    for (const PlacedComponent& c : {j1, r1, d1, label("NetLabel1", "VIN", 170, 190), label("NetLabel2", "GND", 280, 260)})
        sheet.addPlacedComponent(c);
    sheet.reindexDesignators();

    doc.wires.add(wire({{120, 190}, {170, 190}, {230, 190}},
                       {{0, {"J1", "1"}}, {1, {"NetLabel1", "1"}}, {2, {"R1", "1"}}}));
    doc.wires.add(wire({{270, 190}, {380, 190}}, {{0, {"R1", "2"}}, {1, {"D1", "1"}}}));
    doc.wires.add(wire({{420, 190}, {440, 190}, {440, 260}, {280, 260}, {140, 260}, {140, 210}, {120, 210}},
                       {{0, {"D1", "2"}}, {3, {"NetLabel2", "1"}}, {6, {"J1", "2"}}}));

    doc.sheetSetup.title = "Blinky";
    doc.sheetSetup.revision = "1";
    doc.sheetSetup.date = "2026-12-17";  // fixed, so that writing the example again changes nothing
    doc.sheetSetup.comment1 = "A connector feeds an LED through a 330 ohm resistor.";
}

KicadData::PadData smdPad(const std::string& number, float x) {
    KicadData::PadData p;
    p.number = number;
    p.x = x;
    p.w = 40;
    p.h = 50;
    p.shape = 4;
    p.layers = {0, 33, 37};
    return p;
}

KicadData::PadData thtPad(const std::string& number, float y, bool square) {
    KicadData::PadData p;
    p.number = number;
    p.y = y;
    p.w = 68;
    p.h = 68;
    p.shape = square ? 1 : 0;
    p.drill = 40;
    p.drillSizeX = 40;
    p.drillSizeY = 40;
    p.layers = {0, 31, 37, 38};
    return p;
}

FootprintGraphic silkLine(Vec2f a, Vec2f b) {
    FootprintGraphic g;
    g.type = FootprintGraphic::Line;
    g.layer = 35;
    g.start = a;
    g.end = b;
    return g;
}

FootprintGraphic referenceText(float y) {
    FootprintGraphic t;
    t.type = FootprintGraphic::Text;
    t.role = FootprintGraphic::Reference;
    t.layer = 35;
    t.pos = {0, y};
    t.w = t.h = 40;
    return t;
}

void registerFootprints() {
    KicadData::FootprintData r;
    r.name = "R_0805";
    r.pads = {smdPad("1", -40), smdPad("2", 40)};
    r.graphics = {silkLine({-15, -40}, {15, -40}), silkLine({-15, 40}, {15, 40})};
    r.referenceText = referenceText(-80);
    r.attributeWords = {"smd"};

    KicadData::FootprintData led = r;
    led.name = "LED_0805";
    led.graphics.push_back(silkLine({-85, -40}, {-85, 40}));  // cathode mark on the pad-1 side is pad 2 here

    KicadData::FootprintData j;
    j.name = "PinHeader_1x02_P2.54mm";
    j.pads = {thtPad("1", -50, true), thtPad("2", 50, false)};
    j.graphics = {silkLine({-50, -100}, {50, -100}), silkLine({50, -100}, {50, 100}), silkLine({50, 100}, {-50, 100}),
                  silkLine({-50, 100}, {-50, -100})};
    j.referenceText = referenceText(-140);
    j.attributeWords = {"through_hole"};

    KicadLibraryStore::instance().registerFootprints(
        {{"Blinky:R_0805", r}, {"Blinky:LED_0805", led}, {"Blinky:PinHeader_1x02_P2.54mm", j}});
}

bool drawBoard(PcbDocument& doc) {
    registerFootprints();
    doc.layers.setCopperLayerCount(2);
    PlacedFootprint* j1 = doc.footprints.placeFromLibrary("Blinky:PinHeader_1x02_P2.54mm", "J1", {150, 300});
    PlacedFootprint* r1 = doc.footprints.placeFromLibrary("Blinky:R_0805", "R1", {450, 250});
    PlacedFootprint* d1 = doc.footprints.placeFromLibrary("Blinky:LED_0805", "D1", {700, 250});
    if (!j1 || !r1 || !d1) return false;
    j1->value = "Conn_01x02";
    r1->value = "330";
    d1->value = "LED red";
    j1->pads[0].net = "VIN";
    j1->pads[1].net = "GND";
    r1->pads[0].net = "VIN";
    r1->pads[1].net = "Net-(D1-Pad1)";
    d1->pads[0].net = "Net-(D1-Pad1)";
    d1->pads[1].net = "GND";
    for (const auto& [name, fp] : doc.footprints.footprints)
        for (const auto& pad : fp.pads) {
            BoardNetRecord rec = doc.connectivity.findNet(pad.net).value_or(BoardNetRecord{pad.net, {}});
            rec.members.insert({name, pad.number});
            doc.connectivity.putNet(rec);
        }

    auto track = [&](int32_t id, const std::string& net, std::vector<Vec2f> points) {
        Trace t;
        t.id = id;
        t.net = net;
        t.width = 15;
        t.layer = 0;
        t.points = std::move(points);
        doc.traces.putTrace(t);
    };
    track(1, "VIN", {{150, 250}, {410, 250}});
    track(2, "Net-(D1-Pad1)", {{490, 250}, {660, 250}});
    track(3, "GND", {{740, 250}, {800, 250}, {800, 420}, {200, 420}, {150, 350}});

    doc.outlineEnabled = true;
    doc.outlineMin = {0, 0};
    doc.outlineMax = {1000, 600};
    return true;
}

bool removeOld(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) std::fprintf(stderr, "could not remove %s: %s\n", file.c_str(), ec.message().c_str());
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(DV_SOURCE_DIR) / "examples" / "Blinky";
    for (const char* name : {"Blinky.prjxml", "Blinky.schxml", "Blinky.pcbxml"})
        if (!removeOld(folder / name)) return 1;

    const ProjectOpening::NewProject made = ProjectOpening::createNewProject(folder.string(), "Blinky");
    if (!made.created) {
        std::fprintf(stderr, "%s\n", made.message.c_str());
        return 1;
    }
    ProjectManager& projects = ProjectManager::instance();
    if (!projects.loadProject(made.projectFile)) return 1;

    SchematicDocument schematic("Blinky", SchematicDocument::Untitled{});
    drawSchematic(schematic);
    const std::string schPath = (folder / "Blinky.schxml").string();
    if (!schematic.saveAs(schPath)) {
        std::fprintf(stderr, "could not write %s\n", schPath.c_str());
        return 1;
    }
    projects.addSchematicFile(schPath, made.projectFile);

    PcbDocument board("Blinky", true);
    if (!drawBoard(board)) {
        std::fprintf(stderr, "the board's footprints could not be placed\n");
        return 1;
    }
    const std::string pcbPath = (folder / "Blinky.pcbxml").string();
    if (!board.saveAs(pcbPath)) {
        std::fprintf(stderr, "could not write %s\n", pcbPath.c_str());
        return 1;
    }
    projects.addPcbFile(pcbPath, schPath, made.projectFile);

    std::printf("wrote %s\n", made.projectFile.c_str());
    return 0;
}
