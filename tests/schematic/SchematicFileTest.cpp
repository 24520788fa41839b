#include "design/GraphicItems.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "schematic/SchematicFile.hpp"
#include "schematic/SchematicNetlist.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include "core/Notifications.hpp"
#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>
#include <cmath>

namespace fs = std::filesystem;

namespace {

struct Records {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet{store};
    WireList wires;
    GraphicItems graphics;
    SheetSetup setup;
    SimulationSettings sim;

    bool read(const fs::path& p, SchXml::ReadIssues* issues = nullptr) {
        return readSchematicXml(p.string(), sheet, wires, graphics, setup, sim, issues);
    }
    bool write(const fs::path& p) { return writeSchematicXml(p.string(), sheet, wires, graphics, setup, sim, false); }
};

struct FileTest : ::testing::Test {
    dvtest::TempDir dir;
    void SetUp() override {
        resetProjectLibraryHooks();
        setProjectLibraryHooks({[] { return std::string(); }, [] { return fs::path(); }, nullptr, nullptr});
        Notifications::instance().clear();
    }
    void TearDown() override { resetProjectLibraryHooks(); }

    static std::vector<Notifications::Entry> notes() { return Notifications::instance().entries(); }
    fs::path file(const std::string& name, const std::string& text) {
        dvtest::writeFile(dir / name, text);
        return dir / name;
    }
};

// A sheet that uses every element and attribute of the format.
void fillRich(Records& r) {
    r.setup.paper_size = 3;
    r.setup.custom_width = 2000.5f;
    r.setup.title = "Power <stage> & \"filter\"";
    r.setup.date = "2024-01-02";
    r.setup.logo_base64 = "iVBORw0KGgo=";
    r.setup.border_color = 4281479860u;
    r.sim.analysis = 2;
    r.sim.ac_ptsDec = 20;
    r.sim.tran_stopTime = 0.1;
    SimRailSource rail;
    rail.type = 2;
    rail.sineAmp = 0.33;
    r.sim.power_rails["VCC"] = rail;
    r.sim.power_rails[""] = {};

    PlacedComponent u;
    u.id = "U3B";
    u.type = "LM358";
    u.name = "LM358";
    u.x = 0.1f;
    u.y = -12.5f;
    u.rotation = 270;
    u.oriented = true;
    u.styled = true;
    u.pinNameOffset = 5.08f;
    u.part = 2;
    u.parts = 3;
    u.value = "LM358";
    u.comment = "second unit";
    u.footprint = "Package_SO:SOIC-8";
    u.sourceFolderPath = "/parts/LM358/LM358.kicad_sym";
    u.designatorAttribute = TextAttribute("U3", -5, 7);
    u.designatorAttribute.rotation = 90;
    u.valueAttribute = TextAttribute("LM358", 1e-5f, 3);
    u.valueAttribute.visible = false;
    ComponentPin p;
    p.number = "5";
    p.name = "+";
    p.x = -20;
    p.angle = 180;
    p.electrical_type = "input";
    p.hidden = true;
    p.nameAttribute = TextAttribute("+", 1, 2);
    p.numberAttribute = TextAttribute("5", 3, 4);
    p.numberAttribute.fontSize = 9.5f;
    u.pins.push_back(p);
    SymbolShape rect;
    rect.kind = SymbolShape::Rectangle;
    rect.x2 = 10;
    rect.y2 = 20;
    rect.fill = 1;
    rect.stroke = 0xFF0000FFu;
    rect.width = 0.254f;
    rect.closed = true;
    SymbolShape circle;
    circle.kind = SymbolShape::Circle;
    circle.r = 3;
    circle.closed = true;
    SymbolShape poly;
    poly.kind = SymbolShape::Polyline;
    poly.points = {{0, 0}, {5, 5}, {0, 5}};
    poly.fillColor = 0x80FFFFFFu;
    SymbolShape arc;
    arc.kind = SymbolShape::Arc;
    arc.x1 = 1;
    arc.y2 = 2;
    arc.x3 = 3;
    SymbolShape text;
    text.kind = SymbolShape::Text;
    text.content = "V+ & more";
    text.size = 15;
    text.angle = 45;
    u.shapes = {rect, circle, poly, arc, text};
    u.parameters["Sim.Device"] = "SUBCKT";
    u.parameters["ExcludeFromPCB"] = "false";
    VariantOverride vo;
    vo.dnp = false;
    vo.fields["Value"] = "LM2904";
    u.variants["Lite"] = vo;
    r.sheet.components.push_back(u);

    PlacedComponent l;
    l.id = "NetLabel1";
    l.type = "NetLabel";
    l.value = "OUT";
    l.pins.push_back({});
    r.sheet.components.push_back(l);

    Wire w;
    w.points = {{0.1f, 0.2f}, {100, 0.2f}, {100, 50}};
    w.net = "OUT";
    w.connections[0] = {"U3B", "5", 0.5f, 0};
    w.connections[2] = {"NetLabel1", "1", 0, 0};
    r.wires.add(w);
    Wire w2;
    w2.points = {{-1e5f, 3}};
    r.wires.add(w2);

    using GI = GraphicItems;
    GI::Line line;
    line.x2 = 50;
    line.name = "AI Ratsnest|A";
    r.graphics.addLine(line);
    GI::Rectangle rc;
    rc.cornerRadius = 2;
    rc.fillStyle = 2;
    rc.fillColor = 0x11223344u;
    r.graphics.addRectangle(rc);
    GI::Circle ci;
    ci.r = 9;
    r.graphics.addCircle(ci);
    GI::Text tx;
    tx.content = "Note: 5 V <max>";
    tx.justifyH = 0;
    tx.angle = 90;
    r.graphics.addText(tx);
    GI::Arc ar;
    ar.y3 = 7;
    r.graphics.addArc(ar);
    GI::Polygon pg;
    pg.points = {{0, 0}, {1, 0}, {1, 1}};
    pg.closed = false;
    r.graphics.addPolygon(pg);
    GI::Junction jn;
    jn.x = 100;
    jn.y = 0.2f;
    r.graphics.addJunction(jn);
    GI::Harness hn;
    hn.points = {{0, 0}, {10, 10}};
    r.graphics.addHarness(hn);
    GI::Image im;
    im.path = "/abs/logo.png";
    im.fab = true;
    im.fabThreshold = 64;
    r.graphics.addImage(im);
    r.graphics.bus_aliases["DATA"] = {"D0", "D1"};
}

TEST_F(FileTest, WrittenSheetReadsBackToTheSameModelAndTheSameText) {
    Records a;
    fillRich(a);
    ASSERT_TRUE(a.write(dir / "a.schxml"));
    Records b;
    ASSERT_TRUE(b.read(dir / "a.schxml"));
    ASSERT_TRUE(b.write(dir / "b.schxml"));
    const std::string first = dvtest::readFile(dir / "a.schxml");
    EXPECT_EQ(first, dvtest::readFile(dir / "b.schxml"));
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\"?>\n<schematic>\n\t<page_settings", 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "a.schxml.saving"));

    ASSERT_EQ(b.sheet.components.size(), 2u);
    const PlacedComponent& u = b.sheet.components[0];
    const PlacedComponent& src = a.sheet.components[0];
    EXPECT_EQ(u.id, "U3B");
    EXPECT_EQ(u.name, "LM358");
    EXPECT_EQ(u.x, src.x);
    EXPECT_EQ(u.rotation, 270.f);
    EXPECT_TRUE(u.oriented);
    EXPECT_EQ(u.part, 2);
    EXPECT_EQ(u.parts, 3);
    EXPECT_EQ(u.comment, "second unit");
    EXPECT_EQ(u.designatorAttribute.content, "U3");
    EXPECT_EQ(u.valueAttribute.x, 1e-5f);
    EXPECT_FALSE(u.valueAttribute.visible);
    ASSERT_EQ(u.pins.size(), 1u);
    EXPECT_TRUE(u.pins[0].hidden);
    EXPECT_EQ(u.pins[0].numberAttribute.fontSize, 9.5f);
    ASSERT_EQ(u.shapes.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(u.shapes[i].kind, src.shapes[i].kind);
    EXPECT_EQ(u.shapes[0].stroke, 0xFF0000FFu);
    EXPECT_EQ(u.shapes[2].points.size(), 3u);
    EXPECT_FALSE(u.shapes[2].closed);
    EXPECT_EQ(u.shapes[4].content, "V+ & more");
    EXPECT_EQ(u.parameters, src.parameters);
    EXPECT_EQ(u.variants, src.variants);
    EXPECT_EQ(b.wires.wires[0].connections, a.wires.wires[0].connections);
    EXPECT_EQ(b.wires.wires[0].net, "OUT");
    EXPECT_EQ(b.wires.nextId, 3);
    EXPECT_EQ(b.graphics.texts.begin()->second.content, "Note: 5 V <max>");
    EXPECT_EQ(b.graphics.images.begin()->second.fabThreshold, 64);
    EXPECT_FALSE(b.graphics.polygons.begin()->second.closed);
    EXPECT_EQ(b.graphics.bus_aliases, a.graphics.bus_aliases);
    EXPECT_EQ(b.setup.title, a.setup.title);
    EXPECT_EQ(b.setup.custom_width, 2000.5f);
    EXPECT_EQ(b.sim.power_rails.size(), 2u);
    EXPECT_EQ(b.sim.power_rails.at("VCC").sineAmp, 0.33);
}

TEST_F(FileTest, NumbersAreWrittenInTheCLocaleWhateverTheUserLocale) {
    Records a;
    fillRich(a);
    ASSERT_TRUE(a.write(dir / "c.schxml"));
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german) german = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    Records b;
    bool ok = b.read(dir / "c.schxml");
    bool wrote = b.write(dir / "d.schxml");
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(ok && wrote);
    EXPECT_EQ(b.sheet.components[0].x, 0.1f);
    EXPECT_EQ(dvtest::readFile(dir / "c.schxml"), dvtest::readFile(dir / "d.schxml"));
    EXPECT_NE(dvtest::readFile(dir / "c.schxml").find("x=\"0.100000001\""), std::string::npos);
}

TEST_F(FileTest, OptionalItemsAreLeftOutWhenTheyHoldTheirDefaults) {
    Records r;
    PlacedComponent c;
    c.id = "R1";
    c.type = "Resistor";
    SymbolShape s;
    s.kind = SymbolShape::Arc;
    c.shapes.push_back(s);
    r.sheet.components.push_back(c);
    Wire w;
    w.points = {{0, 0}};
    w.connections[0] = {"R1", "1", 0, 0};
    r.wires.add(w);
    ASSERT_TRUE(r.write(dir / "m.schxml"));
    const std::string text = dvtest::readFile(dir / "m.schxml");
    EXPECT_NE(text.find("<component id=\"R1\" type=\"Resistor\" x=\"0\" y=\"0\" rotation=\"0\" sourceFolderPath=\"\" footprint=\"\">"),
              std::string::npos);
    EXPECT_NE(text.find("<arc x1=\"0\" y1=\"0\" x2=\"0\" y2=\"0\" x3=\"0\" y3=\"0\" />"), std::string::npos);
    EXPECT_NE(text.find("<connection point_index=\"0\" comp_id=\"R1\" pin_num=\"1\" />"), std::string::npos);
    EXPECT_NE(text.find("<value />"), std::string::npos);
    EXPECT_EQ(text.find("<comment>"), std::string::npos);
    EXPECT_EQ(text.find("<comment />"), std::string::npos);
    EXPECT_EQ(text.find("bus_aliases"), std::string::npos);
    EXPECT_EQ(text.find("<variants"), std::string::npos);
    EXPECT_NE(text.find("<harnesses />"), std::string::npos);
}

TEST_F(FileTest, HandWrittenSheetLoadsWithTheDefaults) {
    Records r;
    r.setup.title = "kept";
    r.sim.ac_ptsDec = 77;
    r.graphics.dimensions[4].id = 4;  // dimensions are not part of the file
    ASSERT_TRUE(r.read(dvtest::fixture("schematic/divider.schxml")));
    EXPECT_EQ(r.setup.title, "kept");
    EXPECT_EQ(r.sim.ac_ptsDec, 77);
    EXPECT_EQ(r.graphics.dimensions.size(), 1u);
    ASSERT_EQ(r.sheet.components.size(), 8u);
    const PlacedComponent& r1 = r.sheet.components[0];
    EXPECT_EQ(r1.name, "Resistor");
    EXPECT_EQ(r1.part, 1);
    EXPECT_EQ(r1.pins[0].length, 0.f);
    EXPECT_EQ(r1.pins[0].electrical_type, "unspecified");
    EXPECT_EQ(r1.pinNameOffset, 5.08f);
    EXPECT_EQ(r1.valueAttribute.fontSize, 12.f);
    EXPECT_TRUE(r.sheet.components[3].pins[0].hidden);
    EXPECT_EQ(r.wires.wires.size(), 8u);
    EXPECT_EQ(r.wires.nextId, 9);
    EXPECT_EQ(r.sheet.designatorCounters.at("R"), 2);
}

TEST_F(FileTest, ReaderDefaultsOfShapesGraphicsAndUnits) {
    Records r;
    addTestSymbol(r.store, [] {
        KicadData::SymbolData s;
        s.name = "Pot";
        s.footprint = "Lib:Pot";
        return s;
    }());
    auto p = file("d.schxml", R"(<schematic><components>
        <component id="AILABEL_3"/>
        <component id="X_AILABEL" type="Pot"><value>10k</value>
          <generic_shapes><rect/><circle/><polyline><pt x="0" y="0"/><pt x="1" y="0"/><pt x="1" y="1"/><pt x="0" y="0.0005"/></polyline>
          <polyline><pt x="0" y="0"/><pt x="0" y="0"/></polyline><text/><bezier fill="3"/></generic_shapes></component>
        <component id="A" part="0"/><component id="B" part="3" parts="2"/>
        <component id="U2"><designatorAttribute content="U2"/></component>
        <component id="U2B"><designatorAttribute content="U2"/></component>
        <component id="U2D"><designatorAttribute content="U2"/></component>
        <component id="U2A"><designatorAttribute content="U2"/></component>
      </components>
      <wires><wire id="4"><points><point x="1" y="2"/></points><connections>
        <connection point_index="0" comp_id="A" pin_num="1"/><connection point_index="0" comp_id="B" pin_num="2"/></connections></wire></wires>
      <graphics><texts><text id="2">hello</text></texts><junctions><junction x="5"/></junctions></graphics></schematic>)");
    ASSERT_TRUE(r.read(p));
    const auto& cs = r.sheet.components;
    EXPECT_TRUE(cs[0].oriented);
    EXPECT_FALSE(cs[1].oriented);
    EXPECT_EQ(cs[1].footprint, "Lib:Pot");  // from the symbol named by the type
    ASSERT_EQ(cs[1].shapes.size(), 5u);       // the unknown element is skipped
    EXPECT_TRUE(cs[1].shapes[0].closed);
    EXPECT_TRUE(cs[1].shapes[1].closed);
    EXPECT_TRUE(cs[1].shapes[2].closed);
    EXPECT_FALSE(cs[1].shapes[3].closed);
    EXPECT_EQ(cs[1].shapes[4].size, 12.f);
    EXPECT_EQ(cs[2].part, 1);
    EXPECT_EQ(cs[3].part, 3);
    EXPECT_EQ(cs[3].parts, 3);
    EXPECT_EQ(cs[4].part, 1);
    EXPECT_EQ(cs[4].parts, 4);
    EXPECT_EQ(cs[5].part, 2);
    EXPECT_EQ(cs[6].part, 4);
    EXPECT_EQ(cs[6].parts, 4);
    EXPECT_EQ(cs[7].parts, 1);  // "A" is no unit letter
    EXPECT_EQ(r.wires.wires[0].connections.at(0).comp_id, "B");
    const GraphicItems::Text& t = r.graphics.texts.at(2);
    EXPECT_EQ(t.size, 14.f);
    EXPECT_EQ(t.content, "hello");
    EXPECT_EQ(t.color, 0xFFFFFFFFu);
    EXPECT_EQ(r.graphics.junctions.begin()->second.size, 4.f);
    EXPECT_EQ(r.graphics.junctions.begin()->first, 3);  // id 0 takes the next id
}

TEST_F(FileTest, AnyOtherRootLoadsAsAnEmptySheet) {
    Records r;
    r.sheet.components.push_back({});
    r.wires.add({});
    r.setup.title = "kept";
    ASSERT_TRUE(r.read(file("x.schxml", "<board><components><component id=\"R1\"/></components></board>")));
    EXPECT_TRUE(r.sheet.components.empty());
    EXPECT_TRUE(r.wires.wires.empty());
    EXPECT_EQ(r.setup.title, "kept");
}

TEST_F(FileTest, AMalformedFileChangesNothingInMemoryOrOnDisk) {
    const std::string bad = "<schematic><components><component id=\"R1\"></schematic>";
    auto p = file("bad.schxml", bad);
    auto stamp = fs::last_write_time(p);
    Records r;
    r.sheet.components.push_back({});
    r.sheet.components[0].id = "KEEP";
    ASSERT_FALSE(r.read(p));
    EXPECT_EQ(r.sheet.components.size(), 1u);
    EXPECT_EQ(r.sheet.components[0].id, "KEEP");
    auto n = notes();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].level, 3);
    EXPECT_EQ(n[0].message.rfind("XML parse error: ", 0), 0u);
    EXPECT_EQ(dvtest::readFile(p), bad);
    EXPECT_EQ(fs::last_write_time(p), stamp);
    // Nothing was written beside it: no backup, no temporary copy.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              std::vector<fs::path>{p});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    Notifications::instance().clear();
    EXPECT_FALSE(r.read(dir / "missing.schxml"));
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0].message, "XML parse error: File was not found");
}

TEST_F(FileTest, FoldersAndPipesAreRefusedWithAClearMessage) {
    fs::create_directories(dir / "sheet.schxml");
    ASSERT_EQ(::mkfifo((dir / "pipe.schxml").c_str(), 0600), 0);
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {dir / "sheet.schxml", "it is a folder"},
        {dir / "pipe.schxml", "it is not a regular file"},
        {fs::path("/dev/zero"), "it is not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        Notifications::instance().clear();
        Records r;
        r.sheet.components.push_back({});
        r.sheet.components[0].id = "KEEP";
        EXPECT_FALSE(r.read(path)) << path;
        ASSERT_EQ(r.sheet.components.size(), 1u);
        EXPECT_EQ(r.sheet.components[0].id, "KEEP");
        ASSERT_EQ(notes().size(), 1u) << path;
        EXPECT_EQ(notes()[0].message, "XML parse error: could not read " + path.string() + ": " + reason);
        EXPECT_EQ(notes()[0].level, 3);
    }
}

TEST_F(FileTest, UnusableNumbersAreRepairedAndReported) {
    auto p = file("n.schxml", R"(<schematic><sim_config tran_stopTime="nan" ac_ptsDec="99999999999"/><components>
        <component id="R1" x="nan" y="1e30" rotation="1e30"><pins><pin number="1" x="inf" y="-1e39" angle="-inf" length="1e7"/></pins>
          <generic_shapes><text angle="725" size="1e300"/></generic_shapes></component>
        <component id="R99999999999999999999"/></components>
      <wires><wire id="99999999999"><points><point x="-inf" y="NaN"/><point x="1" y="1"/></points></wire><wire id="2147483647"/></wires>
      <graphics><lines><line id="2147483647" x1="1e31"/></lines><texts><text angle="nan"/></texts></graphics></schematic>)");
    Records r;
    SchXml::ReadIssues issues;
    ASSERT_TRUE(r.read(p, &issues));
    const PlacedComponent& c = r.sheet.components[0];
    EXPECT_EQ(c.x, 0.f);
    EXPECT_EQ(c.y, SchXml::kCoordinateLimit);
    EXPECT_TRUE(std::isfinite(c.rotation) && c.rotation >= 0.f && c.rotation < 360.f);
    EXPECT_EQ(c.pins[0].x, SchXml::kCoordinateLimit);
    EXPECT_EQ(c.pins[0].y, -SchXml::kCoordinateLimit);
    EXPECT_EQ(c.pins[0].angle, 0.f);
    EXPECT_EQ(c.pins[0].length, SchXml::kCoordinateLimit);
    EXPECT_EQ(c.shapes[0].angle, 725.f);  // a plain second turn is kept as written
    EXPECT_EQ(r.sim.tran_stopTime, 0.005);
    EXPECT_EQ(r.sim.ac_ptsDec, 2147483647);
    EXPECT_EQ(r.wires.wires[0].points[0], (PointF{-SchXml::kCoordinateLimit, 0.f}));
    EXPECT_NE(r.wires.wires[0].id, r.wires.wires[1].id);
    EXPECT_EQ(r.graphics.texts.begin()->second.angle, 0.f);
    EXPECT_GE(issues.count, 12u);
    EXPECT_NE(issues.messages[0].find("not a finite number"), std::string::npos) << issues.messages[0];
    auto n = notes();
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back().level, 2);
    EXPECT_EQ(n.back().message.rfind("n.schxml: ", 0), 0u);

    // The repaired sheet nets, saves and reads back without trouble.
    SchematicNetTable table;
    rebuildSchematicNets(table, r.sheet, r.wires);
    ASSERT_TRUE(r.write(dir / "n2.schxml"));
    Records again;
    SchXml::ReadIssues none;
    ASSERT_TRUE(again.read(dir / "n2.schxml", &none));
    EXPECT_EQ(none.count, 0u);
}

TEST_F(FileTest, AFailedSaveReportsAndLeavesTheOldFile) {
    Records r;
    fillRich(r);
    dvtest::writeFile(dir / "blocker", "x");
    EXPECT_FALSE(r.write(dir / "blocker" / "s.schxml"));
    auto n = notes();
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n.back().message, "Failed to save schematic: " + (dir / "blocker" / "s.schxml").string());
    EXPECT_EQ(n.back().level, 3);

    auto target = file("keep.schxml", "old contents");
    fs::create_directory(dir / "keep.schxml.saving");  // the temporary cannot be made
    EXPECT_FALSE(r.write(target));
    EXPECT_EQ(dvtest::readFile(target), "old contents");

    Notifications::instance().clear();
    EXPECT_TRUE(r.write(dir / "ok.schxml"));
    EXPECT_EQ(notes().back().message, "Saved schematic: ok.schxml");
    EXPECT_EQ(notes().back().level, 1);
}

TEST_F(FileTest, UnstyledComponentsTakeTheirStyleFromTheLibrary) {
    Records r;
    KicadData::SymbolData s;
    s.name = "Cap";
    s.rectangles.resize(1);
    s.rectangles[0].fillType = 3;
    s.pins.resize(1);
    s.pins[0].number = "1";
    s.pins[0].nameSize = 2;
    s.pinNamesHidden = true;
    addTestSymbol(r.store, s);
    auto p = file("s.schxml", R"(<schematic><components><component id="C1" type="Cap"><pins><pin number="1"/></pins>
        <generic_shapes><rect x2="5"/></generic_shapes></component></components></schematic>)");
    ASSERT_TRUE(r.read(p));
    const PlacedComponent& c = r.sheet.components[0];
    EXPECT_TRUE(c.styled);
    EXPECT_EQ(c.shapes[0].fill, 3);
    EXPECT_EQ(c.shapes[0].x2, 5.f);
    EXPECT_FALSE(c.pins[0].nameAttribute.visible);
    EXPECT_EQ(c.pins[0].nameAttribute.fontSize, 20.f);
}

} // namespace
