// Writes the example project the program opens on its first start
// (examples/Blinky): a connector feeding an LED through a resistor, as a
// schematic and a routed two-layer board, saved by the program's own
// writers into a project made the way File > New Project makes one. Its
// parts come from a KiCad library of its own (lib_Blinky: Blinky.kicad_sym
// and Blinky.pretty), written by the library writer and read back through
// the library store before anything is placed.
// Run by hand: bench_example_blinky [folder]   (default: examples/Blinky)
// Only Blinky.prjxml, Blinky.schxml, Blinky.pcbxml and the files of
// lib_Blinky are replaced.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "documents/ProjectManager.hpp"
#include "documents/ProjectOpening.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/kicad/KicadLibraryWriter.hpp"
#include "platform/AtomicFile.hpp"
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
    // The flag shows the net name (the value text); the designator stays hidden.
    l.valueAttribute = TextAttribute(net, 0, 0);
    l.designatorAttribute = TextAttribute(net, 0, -10);
    l.designatorAttribute.visible = false;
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

// A library pin: position in library millimetres (y down) and the sheet
// angle, which the library keeps clockwise.
KicadData::PinData libPin(const std::string& number, const std::string& name, float x, float y, float angle) {
    KicadData::PinData p;
    p.number = number;
    p.name = name;
    p.x = x;
    p.y = y;
    p.orientation = angle;
    p.length = 1.f;
    p.electricalType = "passive";
    return p;
}

KicadData::PolylineData libLine(std::vector<KicadData::Point2f> points) {
    KicadData::PolylineData l;
    l.points = std::move(points);
    l.strokeWidth = 0.1f;
    return l;
}

KicadData::SymbolData libSymbol(const std::string& name, const std::string& reference, const std::string& value,
                                const std::string& footprint) {
    KicadData::SymbolData s;
    s.name = name;
    s.referencePrefix = reference;
    s.footprint = footprint;
    s.footprintName = footprint.substr(footprint.find(':') + 1);
    s.properties = {{"Reference", reference}, {"Value", value}, {"Footprint", footprint}, {"Datasheet", "~"}};
    s.pinNamesHidden = true;
    return s;
}

std::vector<KicadData::SymbolData> librarySymbols() {
    KicadData::SymbolData j = libSymbol("Conn_01x02", "J", "Conn_01x02", "Blinky:PinHeader_1x02_P2.54mm");
    j.pins = {libPin("1", "VIN", 2.f, -1.f, 180), libPin("2", "GND", 2.f, 1.f, 180)};
    KicadData::RectData box;
    box.x1 = -1.f, box.y1 = -2.f, box.x2 = 1.f, box.y2 = 2.f;
    box.strokeWidth = 0.1f;
    j.rectangles = {box};

    KicadData::SymbolData r = libSymbol("R", "R", "R", "Blinky:R_0805");
    r.pins = {libPin("1", "~", -2.f, 0.f, 0), libPin("2", "~", 2.f, 0.f, 180)};
    KicadData::RectData body;
    body.x1 = -1.2f, body.y1 = -0.5f, body.x2 = 1.2f, body.y2 = 0.5f;
    body.strokeWidth = 0.1f;
    r.rectangles = {body};

    KicadData::SymbolData d = libSymbol("LED", "D", "LED", "Blinky:LED_0805");
    d.pins = {libPin("1", "A", -2.f, 0.f, 0), libPin("2", "K", 2.f, 0.f, 180)};
    d.polylines = {libLine({{-0.8f, -0.8f}, {-0.8f, 0.8f}, {0.8f, 0.f}, {-0.8f, -0.8f}}), libLine({{0.8f, -0.8f}, {0.8f, 0.8f}}),
                   libLine({{0.2f, -1.2f}, {0.8f, -1.8f}}), libLine({{0.6f, -1.0f}, {1.2f, -1.6f}})};
    return {j, r, d};
}

// A part placed from the library symbol, with its texts where the sheet wants them.
PlacedComponent placed(KicadLibraryStore& store, const std::string& symbol, const std::string& id,
                       const std::string& prefix, const std::string& value, float x, float y) {
    PlacedComponent c = part(id, prefix, value, "", x, y);
    const auto lib = store.findSymbol(symbol);
    if (!lib) {
        std::fprintf(stderr, "the library symbol %s was not found\n", symbol.c_str());
        std::exit(1);
    }
    c.applySymbol(*lib);
    // The project's own library, named from the project folder so that the
    // example opens wherever it is copied.
    c.sourceFolderPath = "lib_Blinky/Blinky.kicad_sym";
    c.id = id;
    c.designatorAttribute = TextAttribute(id, 0, -30);
    c.valueAttribute = TextAttribute(value, 0, 30);
    return c;
}

void drawSchematic(SchematicDocument& doc, KicadLibraryStore& store) {
    SchematicSheet& sheet = doc.sheet;

    PlacedComponent j1 = placed(store, "Conn_01x02", "J1", "J", "Conn_01x02", 100, 200);
    j1.parameters["Description"] = "Supply input, 5 V";
    PlacedComponent r1 = placed(store, "R", "R1", "R", "330", 250, 190);
    PlacedComponent d1 = placed(store, "LED", "D1", "D", "LED red", 400, 190);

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
    g.thickness = 6;  // mils
    return g;
}

FootprintGraphic referenceText(float y) {
    FootprintGraphic t;
    t.type = FootprintGraphic::Text;
    t.role = FootprintGraphic::Reference;
    t.layer = 35;
    t.pos = {0, y};
    t.w = t.h = 40;
    t.thickness = 6;
    return t;
}

std::vector<KicadData::FootprintData> libraryFootprints() {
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

    return {r, led, j};
}

// Writes lib_Blinky and loads it into the store; false with a message when
// a file cannot be written or read back.
bool writeLibrary(const fs::path& folder, KicadLibraryStore& store) {
    const fs::path lib = folder / "lib_Blinky";
    const fs::path pretty = lib / "Blinky.pretty";
    std::error_code ec;
    fs::create_directories(pretty, ec);
    auto write = [](const fs::path& file, const std::string& text) {
        const platform::FileWriteResult r = platform::writeFileAtomic(file, text, ".saving");
        if (!r.ok) std::fprintf(stderr, "could not write %s: %s\n", file.c_str(), r.message.c_str());
        return r.ok;
    };
    if (!write(lib / "Blinky.kicad_sym", KicadData::formatSymbolLibrary(librarySymbols()))) return false;
    for (const KicadData::FootprintData& fp : libraryFootprints())
        if (!write(pretty / (fp.name + ".kicad_mod"), KicadData::formatFootprint(fp))) return false;
    store.scanFolder(lib.string(), true);
    return store.findSymbol("R") && store.findFootprint("Blinky:R_0805");
}

bool drawBoard(PcbDocument& doc) {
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

    KicadLibraryStore& store = KicadLibraryStore::instance();
    if (!writeLibrary(folder, store)) {
        std::fprintf(stderr, "the example's library could not be written and read back\n");
        return 1;
    }
    SchematicDocument schematic("Blinky", SchematicDocument::Untitled{});
    drawSchematic(schematic, store);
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
