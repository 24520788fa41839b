#include "PcbTestBoards.hpp"

#include "core/Notifications.hpp"
#include "design/XmlValues.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sys/stat.h>

namespace {


bool notified(const std::string& part) {
    for (const auto& e : Notifications::instance().entries())
        if (e.message.find(part) != std::string::npos) return true;
    return false;
}

std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    size_t p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) text.replace(p, from.size(), to);
    return text;
}

TEST(BoardFile, WrittenReadAndWrittenAgainIsByteIdentical) {
    dvtest::TempDir dir;
    PcbDocument first((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(first);
    ASSERT_TRUE(first.save());
    PcbDocument second((dir / "a.pcbxml").string(), false);
    ASSERT_TRUE(second.load());
    ASSERT_TRUE(second.saveCopy((dir / "b.pcbxml").string()));
    std::string a = dvtest::readFile(dir / "a.pcbxml");
    EXPECT_EQ(a, dvtest::readFile(dir / "b.pcbxml"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.pcbxml.saving"));
    // The number formats of the file.
    EXPECT_NE(a.find("bulge=\"0.414213568\""), std::string::npos);
    EXPECT_NE(a.find("maskMargin=\"2.5\""), std::string::npos);
}

TEST(BoardFile, PicturesAndPolygonCutoutsSurviveSaveAndReload) {
    dvtest::TempDir dir;
    PcbDocument first((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(first);
    GraphicItems::Image local;
    local.path = (dir / "art" / "mark.png").string();
    local.w = 40;
    first.graphics.addImage(local);
    ASSERT_TRUE(first.save());
    EXPECT_NE(dvtest::readFile(dir / "a.pcbxml").find("<path>art/mark.png</path>"), std::string::npos);

    PcbDocument second((dir / "a.pcbxml").string(), false);
    ASSERT_TRUE(second.load());
    ASSERT_EQ(second.graphics.images.size(), 2u);
    const auto& img = second.graphics.images.begin()->second;
    EXPECT_EQ(img.path, "/pictures/logo.png");
    EXPECT_FLOAT_EQ(img.w, 250);
    EXPECT_TRUE(img.fab);
    EXPECT_EQ(img.fabThreshold, 90);
    EXPECT_EQ(std::next(second.graphics.images.begin())->second.path, (dir / "art" / "mark.png").string());
    ASSERT_EQ(second.zones.zones.size(), 1u);
    const auto& cuts = second.zones.zones[0].cutouts;
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[1].type, 3);
    ASSERT_EQ(cuts[1].points.size(), 3u);
    EXPECT_FLOAT_EQ(cuts[1].points[2].x, 850);
    EXPECT_FLOAT_EQ(cuts[1].points[2].y, 900);
}

TEST(BoardFile, PictureWrittenOnWindowsReadsWithForwardSlashes) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "w.pcbxml",
                      "<pcb_design><graphics><images><image id=\"4\"><path>art\\logo.png</path></image></images>"
                      "</graphics></pcb_design>");
    PcbDocument doc((dir / "w.pcbxml").string(), false);
    ASSERT_TRUE(doc.load());
    ASSERT_EQ(doc.graphics.images.count(4), 1u);
    EXPECT_EQ(doc.graphics.images[4].path, (dir / "art" / "logo.png").string());
}

TEST(BoardFile, ReloadReplacesDrawingItemsInsteadOfMixing) {
    dvtest::TempDir dir;
    PcbDocument doc((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(doc);
    ASSERT_TRUE(doc.save());
    dvtest::writeFile(dir / "b.pcbxml",
                      "<pcb_design><graphics><lines><line id=\"40\" x2=\"5\"/></lines></graphics></pcb_design>");
    doc.path = (dir / "b.pcbxml").string();
    ASSERT_TRUE(doc.load());
    EXPECT_EQ(doc.graphics.lines.size(), 1u);
    EXPECT_EQ(doc.graphics.lines.count(40), 1u);
    EXPECT_TRUE(doc.graphics.polygons.empty());
    EXPECT_TRUE(doc.graphics.images.empty());
    EXPECT_TRUE(doc.footprints.footprints.empty());
}

TEST(BoardFile, NonFiniteNumbersAreRefusedAndLeaveTheBoardAlone) {
    dvtest::TempDir dir;
    PcbDocument doc((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(doc);
    ASSERT_TRUE(doc.save());
    std::string good = dvtest::readFile(dir / "a.pcbxml");
    const std::string bad[] = {"x=\"nan\"", "x=\"inf\"", "x=\"-1e999\""};
    for (const std::string& value : bad) {
        dvtest::writeFile(dir / "bad.pcbxml", replaceOnce(good, "x=\"1040\"", value));
        doc.path = (dir / "bad.pcbxml").string();
        Notifications::instance().clear();
        EXPECT_FALSE(doc.load()) << value;
        EXPECT_TRUE(notified("which is not a finite number")) << value;
        EXPECT_EQ(doc.traces.traces.size(), 1u);
        EXPECT_EQ(doc.footprints.footprints.size(), 2u);
    }
}

TEST(BoardFile, ZonesAreNumberedAnewAndThermalsFollowTheNet) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "z.pcbxml",
                      "<pcb_design><zones><zone id=\"7\" net=\"GND\"><outline/></zone>"
                      "<zone id=\"3\" net=\"gnd\"><outline/></zone></zones>"
                      "<vias><via id=\"9\"/></vias></pcb_design>");
    PcbDocument doc((dir / "z.pcbxml").string(), false);
    ASSERT_TRUE(doc.load());
    ASSERT_EQ(doc.zones.zones.size(), 2u);
    EXPECT_EQ(doc.zones.zones[0].id, 1);
    EXPECT_EQ(doc.zones.zones[1].id, 2);
    EXPECT_TRUE(doc.zones.zones[0].useThermal);
    EXPECT_FALSE(doc.zones.zones[1].useThermal);
    EXPECT_EQ(doc.traces.vias.at(9).end_layer, 31);
    ASSERT_TRUE(doc.load());
    EXPECT_EQ(doc.zones.zones[0].id, 3);
}

TEST(BoardFile, IntegersReadTheirLeadingDecimalOrHexadecimalNumber) {
    const struct {
        const char* text;
        int32_t value;
    } ints[] = {{"42", 42},     {" -12abc", -12}, {"+7", 7}, {"0x1F", 31}, {"0XfF", 255},
                {"-0x10", -16}, {"0x", 0},        {"abc", 0}, {"0x7fffffff", INT32_MAX},
                {"99999999999", INT32_MAX},       {"-99999999999", INT32_MIN}};
    for (const auto& c : ints) EXPECT_EQ(PcbXml::parseLeadingInt(c.text), c.value) << c.text;

    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("layer");
    const struct {
        const char* text;
        uint32_t value;
    } uints[] = {{"4294967295", 4294967295u}, {"0xFFFFFFFF", 4294967295u}, {"0x1ffffffff", UINT32_MAX},
                 {" 12z", 12u},               {"0xg", 0u}};
    for (const auto& c : uints) {
        e.remove_attribute("color");
        e.append_attribute("color") = c.text;
        EXPECT_EQ(PcbXml::attrUInt(e, "color", 5), c.value) << c.text;
    }
    EXPECT_EQ(PcbXml::attrUInt(doc.append_child("none"), "color", 5), 5u);
}

TEST(BoardFile, MissingRootAndBrokenXml) {
    dvtest::TempDir dir;
    PcbDocument doc((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(doc);
    ASSERT_TRUE(doc.save());
    dvtest::writeFile(dir / "broken.pcbxml", "<pcb_design><traces>");
    doc.path = (dir / "broken.pcbxml").string();
    Notifications::instance().clear();
    EXPECT_FALSE(doc.load());
    EXPECT_TRUE(notified("XML parse error: "));
    EXPECT_EQ(doc.footprints.footprints.size(), 2u);
    dvtest::writeFile(dir / "other.pcbxml", "<something/>");
    doc.path = (dir / "other.pcbxml").string();
    EXPECT_FALSE(doc.load());
    EXPECT_TRUE(doc.footprints.footprints.empty());
    EXPECT_TRUE(doc.traces.traces.empty());
}

TEST(BoardFile, FolderOrPipeInPlaceOfTheFileIsRefused) {
    dvtest::TempDir dir;
    PcbDocument doc((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(doc);
    std::filesystem::create_directories(dir / "folder.pcbxml");
    ASSERT_EQ(::mkfifo((dir / "pipe.pcbxml").c_str(), 0600), 0);
    for (const char* name : {"folder.pcbxml", "pipe.pcbxml"}) {
        doc.path = (dir / name).string();
        Notifications::instance().clear();
        EXPECT_FALSE(doc.load()) << name;
        EXPECT_TRUE(notified("XML parse error: could not read " + doc.path)) << name;
        EXPECT_EQ(doc.footprints.footprints.size(), 2u);
    }
}

TEST(BoardFile, CoordinatesAndSizesBeyondTheBoardsRangeAreRefusedAndNamed) {
    dvtest::TempDir dir;
    PcbDocument doc((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(doc);
    ASSERT_TRUE(doc.save());
    const std::string good = dvtest::readFile(dir / "a.pcbxml");
    const struct {
        const char* from;
        const char* to;
        const char* named;  // the element and attribute the message names
    } refused[] = {
        {"diameter=\"24\"", "diameter=\"3.4e38\"", "<via id=\"3\"> attribute \"diameter\" holds \"3.4e38\""},
        {"net=\"SIG\" width=\"12\"", "net=\"SIG\" width=\"-2e6\"", "<trace id=\"5\"> attribute \"width\""},
        {"<pt x=\"1040\"", "<pt x=\"1000001\"", "<pt> attribute \"x\""},
        {"<pad n=\"2\" net=\"SIG\" x=\"40\" y=\"0\" w=\"40\"", "<pad n=\"2\" net=\"SIG\" x=\"40\" y=\"0\" w=\"1e7\"",
         "<pad n=\"2\"> attribute \"w\""},
        {"<footprint id=\"R1\" libName=\"Test:R0805\" x=\"1000\"", "<footprint id=\"R1\" libName=\"Test:R0805\" x=\"1e30\"",
         "<footprint id=\"R1\"> attribute \"x\""},
        {"diameter=\"126\"", "diameter=\"1e9\"", "<hole id=\"1\"> attribute \"diameter\""},
        {"<pt x=\"2000\" y=\"0\" />", "<pt x=\"2000\" y=\"-5e6\" />", "<pt> attribute \"y\""},
        {"cx=\"500\"", "cx=\"1e38\"", "<cutout> attribute \"cx\""},
        {"x2=\"100\"", "x2=\"1e20\"", "<line id=\"1\"> attribute \"x2\""},
        {"via_dia=\"24\"", "via_dia=\"3e38\"", "<class name=\"Default\"> attribute \"via_dia\""},
    };
    for (const auto& c : refused) {
        dvtest::writeFile(dir / "bad.pcbxml", replaceOnce(good, c.from, c.to));
        doc.path = (dir / "bad.pcbxml").string();
        Notifications::instance().clear();
        EXPECT_FALSE(doc.load()) << c.to;
        EXPECT_TRUE(notified(std::string("Failed to load PCB: bad.pcbxml: ") + c.named)) << c.to;
        EXPECT_TRUE(notified("beyond the board's range of +-1000000 mils")) << c.to;
        EXPECT_EQ(doc.traces.traces.size(), 1u);
        EXPECT_EQ(doc.footprints.footprints.size(), 2u);
    }
    // The limit itself is a usable value.
    dvtest::writeFile(dir / "edge.pcbxml", replaceOnce(good, "diameter=\"24\"", "diameter=\"1000000\""));
    doc.path = (dir / "edge.pcbxml").string();
    ASSERT_TRUE(doc.load());
    EXPECT_EQ(doc.traces.findVia(3)->diameter, 1e6f);
}

TEST(BoardFile, IdsAtTheTopOfTheRangeRoundTripAndNewItemsTakeFreeIds) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    dvtest::TempDir dir;
    PcbDocument first((dir / "a.pcbxml").string(), false);
    pcbtest::fillBoard(first);
    Trace t = *first.traces.findTrace(5);
    t.id = top;
    first.traces.putTrace(t);
    PcbVia v = *first.traces.findVia(3);
    v.id = top;
    first.traces.putVia(v);
    PcbHole h = *first.traces.findHole(1);
    h.id = top;
    first.traces.putHole(h);
    ASSERT_TRUE(first.save());

    PcbDocument second((dir / "a.pcbxml").string(), false);
    ASSERT_TRUE(second.load());
    ASSERT_TRUE(second.saveCopy((dir / "b.pcbxml").string()));
    EXPECT_EQ(dvtest::readFile(dir / "a.pcbxml"), dvtest::readFile(dir / "b.pcbxml"));
    const int32_t track = second.traces.appendPoint(-1, {0, 0}, "N", 10, 0).id;
    const int32_t via = second.traces.addVia({0, 0}, "N", 24, 12).id;
    const int32_t hole = second.traces.addHole({0, 0}, 100, false).id;
    EXPECT_EQ(second.traces.traces.size(), 3u);
    EXPECT_EQ(second.traces.vias.size(), 3u);
    EXPECT_EQ(second.traces.holes.size(), 3u);
    for (int32_t id : {track, via, hole}) EXPECT_GT(id, 0);
}

TEST(BoardFile, MissingRepeatedOrNonPositiveIdsAreNumberedAnewWithAWarning) {
    dvtest::TempDir dir;
    dvtest::writeFile(dir / "ids.pcbxml",
                      "<pcb_design><traces>"
                      "<trace id=\"5\"><pt x=\"0\" y=\"0\"/><pt x=\"10\" y=\"0\"/></trace>"
                      "<trace id=\"5\"><pt x=\"0\" y=\"5\"/><pt x=\"10\" y=\"5\"/></trace>"
                      "<trace><pt x=\"0\" y=\"9\"/><pt x=\"10\" y=\"9\"/></trace>"
                      "<trace id=\"-3\"><pt x=\"0\" y=\"12\"/><pt x=\"10\" y=\"12\"/></trace></traces>"
                      "<vias><via id=\"2\" x=\"1\"/><via id=\"2\" x=\"2\"/></vias>"
                      "<holes><hole id=\"0\"/><hole id=\"4\"/></holes></pcb_design>");
    PcbDocument doc((dir / "ids.pcbxml").string(), false);
    Notifications::instance().clear();
    ASSERT_TRUE(doc.load());
    auto keys = [](const auto& map) {
        std::set<int32_t> ids;
        for (const auto& entry : map) ids.insert(entry.first);
        return ids;
    };
    const struct {
        std::set<int32_t> ids, expected;
        const char* warning;
    } kinds[] = {
        {keys(doc.traces.traces), {5, 6, 7, 8},
         "ids.pcbxml: 3 tracks had an id that was not positive or repeated another's: track 5 is now 6, track 0 is now "
         "7, track -3 is now 8"},
        {keys(doc.traces.vias), {2, 3}, "ids.pcbxml: 1 via had an id that was not positive or repeated another's: via 2 is now 3"},
        {keys(doc.traces.holes), {4, 5}, "ids.pcbxml: 1 hole had an id that was not positive or repeated another's: hole 0 is now 5"},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(k.ids, k.expected) << k.warning;
        bool posted = false;
        for (const auto& e : Notifications::instance().entries()) posted = posted || (e.message == k.warning && e.level == 2);
        EXPECT_TRUE(posted) << k.warning;
    }
    EXPECT_FLOAT_EQ(doc.traces.findVia(3)->x, 2);
    EXPECT_FLOAT_EQ(doc.traces.findTrace(6)->points[0].y, 5);

    // Written and read again, the new ids stand and nothing is renumbered.
    ASSERT_TRUE(doc.save());
    Notifications::instance().clear();
    ASSERT_TRUE(doc.load());
    EXPECT_FALSE(notified("had an id"));
    EXPECT_EQ(keys(doc.traces.traces), (std::set<int32_t>{5, 6, 7, 8}));
}

// Inputs the board file's fuzz target found (tests/fixtures/fuzz/pcbxml/):
// each overflowed an id counter, left Fit to Screen with an infinite pan,
// sent the pour fill into unbounded allocation, or was saved as a file that
// could not be read again ("inf"). Each now reads, or is refused with a
// message naming the element and attribute; a board that reads keeps its
// ids, takes new items and fits the view.
TEST(BoardFile, FuzzFindingsReadOrAreRefusedWithAMessage) {
    const struct {
        const char* file;
        const char* message;  // what the read posts
        bool reads;
    } cases[] = {
        {"track-id-at-the-top.pcbxml", "Loaded PCB: track-id-at-the-top.pcbxml", true},
        {"via-id-at-the-top.pcbxml", "Loaded PCB: via-id-at-the-top.pcbxml", true},
        {"hole-id-beyond-32-bits.pcbxml", "Loaded PCB: hole-id-beyond-32-bits.pcbxml", true},
        {"vias-near-the-float-limit.pcbxml",
         "Failed to load PCB: vias-near-the-float-limit.pcbxml: <via id=\"1\"> attribute \"x\" holds \"2e38\", beyond "
         "the board's range of +-1000000 mils",
         false},
        {"via-diameter-1e17.pcbxml",
         "Failed to load PCB: via-diameter-1e17.pcbxml: <via id=\"3\"> attribute \"diameter\" holds \"1e17\", beyond "
         "the board's range of +-1000000 mils",
         false},
        {"standoff-near-the-double-limit.pcbxml",
         "Failed to load PCB: standoff-near-the-double-limit.pcbxml: <shape> attribute \"standoff_mm\" holds \"1.7e308\", "
         "beyond the board's range of +-25400 mm",
         false},
    };
    for (const auto& c : cases) {
        PcbDocument doc(dvtest::fixture(std::string("fuzz/pcbxml/") + c.file).string(), false);
        Notifications::instance().clear();
        EXPECT_EQ(doc.load(), c.reads) << c.file;
        bool posted = false;
        for (const auto& e : Notifications::instance().entries()) posted = posted || e.message == c.message;
        EXPECT_TRUE(posted) << c.message;
        if (!c.reads) continue;
        EXPECT_EQ(doc.traces.traces.size() + doc.traces.vias.size() + doc.traces.holes.size(), 1u) << c.file;
        EXPECT_EQ(doc.traces.traces.count(INT32_MAX) + doc.traces.vias.count(INT32_MAX) + doc.traces.holes.count(INT32_MAX),
                  1u)
            << c.file << ": the id read is kept";
        const int32_t track = doc.traces.appendPoint(-1, {0, 0}, "N", 10, 0).id;
        const int32_t via = doc.traces.addVia({0, 0}, "N", 24, 12).id;
        const int32_t hole = doc.traces.addHole({0, 0}, 100, false).id;
        EXPECT_EQ(doc.traces.traces.size() + doc.traces.vias.size() + doc.traces.holes.size(), 4u) << c.file;
        for (int32_t id : {track, via, hole}) EXPECT_GT(id, 0) << c.file;
        const BoardBox box = doc.contentBox();
        doc.view.setViewport({0, 0}, {1600, 1000});
        doc.view.fitRect(BoxF{box[0], box[1], box[2], box[3]}, 0.05f);
        EXPECT_TRUE(std::isfinite(doc.view.zoom) && std::isfinite(doc.view.pan.x) && std::isfinite(doc.view.pan.y));
    }
}

// A custom pad with every field a library pad can carry.
KicadData::PadData customLibraryPad() {
    KicadData::PadData p;
    p.number = "1";
    p.x = 10;
    p.y = -5;
    p.w = 30;
    p.h = 20;
    p.rot = 45;
    p.shape = FootprintPad::Custom;
    p.rratio = 0.1f;
    p.drill = 12;
    p.drillShape = 1;
    p.drillSizeX = 12;
    p.drillSizeY = 18;
    p.drillOffsetX = 1;
    p.drillOffsetY = -2;
    p.layers = {0, 31, 33};
    p.outline = {{-15, -10}, {15, -10}, {15, 10}};
    p.polygons = {{{-5, -5}, {5, -5}, {0, 5}}};
    FootprintGraphic prim;
    prim.type = FootprintGraphic::Circle;
    prim.center = {2, 3};
    prim.radius = 4;
    p.primitives = {prim};
    p.anchorRect = true;
    p.sizeByLayer = {{31, {25.f, 15.f}}};
    p.shapeByLayer = {{31, FootprintPad::Oval}};
    p.maskMargin = 1.5f;
    p.pasteMargin = -0.5f;
    p.clearance = 3;
    p.zoneConnect = 2;
    return p;
}

void expectLibraryPad(const FootprintPad& got, const FootprintPad& want) {
    EXPECT_EQ(got.number, want.number);
    EXPECT_EQ(std::vector<float>({got.x, got.y, got.w, got.h, got.rot, got.rratio}),
              std::vector<float>({want.x, want.y, want.w, want.h, want.rot, want.rratio}));
    EXPECT_EQ(got.shape, want.shape);
    EXPECT_EQ(std::vector<float>({got.drill, got.drillSizeX, got.drillSizeY, got.drillOffsetX, got.drillOffsetY}),
              std::vector<float>({want.drill, want.drillSizeX, want.drillSizeY, want.drillOffsetX, want.drillOffsetY}));
    EXPECT_EQ(got.drillShape, want.drillShape);
    EXPECT_EQ(got.plated, want.plated);
    EXPECT_EQ(got.layers, want.layers);
    EXPECT_EQ(got.outline.size(), want.outline.size());
    EXPECT_EQ(got.polygons.size(), want.polygons.size());
    EXPECT_EQ(got.primitives, want.primitives);
    EXPECT_EQ(got.anchorRect, want.anchorRect);
    EXPECT_EQ(got.sizeByLayer, want.sizeByLayer);
    EXPECT_EQ(got.shapeByLayer, want.shapeByLayer);
    EXPECT_EQ(got.maskMargin, want.maskMargin);
    EXPECT_EQ(got.pasteMargin, want.pasteMargin);
    EXPECT_EQ(got.clearance, want.clearance);
    EXPECT_EQ(got.zoneConnect, want.zoneConnect);
}

// Placing a library footprint and reading it back from the board file both
// give the library's pads whole.
TEST(BoardFile, LibraryPadsReachPlacedAndReloadedFootprintsWhole) {
    KicadData::FootprintData lib;
    lib.name = "Custom";
    lib.sourcePath = "/libs/Test.pretty/Custom.kicad_mod";
    lib.pads = {customLibraryPad()};
    addTestFootprint(KicadLibraryStore::instance(), "Test:Custom", lib);

    dvtest::TempDir dir;
    PcbDocument first((dir / "c.pcbxml").string(), false);
    PlacedFootprint* placed = first.footprints.placeFromLibrary("Test:Custom", "U1", {500, 500});
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->pads.size(), 1u);
    expectLibraryPad(placed->pads[0], lib.pads[0]);
    placed->pads[0].net = "VCC";
    ASSERT_TRUE(first.save());

    PcbDocument second((dir / "c.pcbxml").string(), false);
    ASSERT_TRUE(second.load());
    const PlacedFootprint* reloaded = second.footprints.find("U1");
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->pads.size(), 1u);
    expectLibraryPad(reloaded->pads[0], lib.pads[0]);
    EXPECT_EQ(reloaded->pads[0].net, "VCC");
}

class LibraryMerge : public ::testing::Test {
protected:
    void SetUp() override {
        pcbtest::registerLibrary();
        doc = std::make_unique<PcbDocument>((dir / "m.pcbxml").string(), false);
        pcbtest::fillBoard(*doc);
        ASSERT_TRUE(doc->save());
        text = dvtest::readFile(dir / "m.pcbxml");
    }
    PcbDocument& reload(const std::string& newText) {
        dvtest::writeFile(dir / "m2.pcbxml", newText);
        loaded = std::make_unique<PcbDocument>((dir / "m2.pcbxml").string(), false);
        Notifications::instance().clear();
        EXPECT_TRUE(loaded->load());
        return *loaded;
    }
    dvtest::TempDir dir;
    std::unique_ptr<PcbDocument> doc, loaded;
    std::string text;
};

TEST_F(LibraryMerge, MatchingPadsTakeTheLibraryShapesAndKeepStoredOverrides) {
    // A stored position change under 0.5 is not kept.
    PcbDocument& b = reload(replaceOnce(text, "x=\"-40\" y=\"0\" w=\"40\"", "x=\"-39.7\" y=\"0\" w=\"40\""));
    const PlacedFootprint* r1 = b.footprints.find("R1");
    ASSERT_NE(r1, nullptr);
    EXPECT_FLOAT_EQ(r1->pads[0].x, -40);
    ASSERT_TRUE(r1->pads[0].maskMargin.has_value());
    EXPECT_FLOAT_EQ(*r1->pads[0].maskMargin, 2.5f);
    EXPECT_EQ(r1->pads[0].net, "GND");
    EXPECT_FALSE(notified("whose pads are not where this board has them"));
    ASSERT_EQ(r1->graphics.size(), 2u);
    EXPECT_EQ(r1->graphics[1].text, "%R");
    EXPECT_EQ(r1->models.size(), 1u);
}

TEST_F(LibraryMerge, PadsThatDifferFromTheLibraryKeepTheBoardsPadsAndWarnOnce) {
    PcbDocument& b = reload(replaceOnce(text, "x=\"-40\" y=\"0\" w=\"40\"", "x=\"-39\" y=\"0\" w=\"40\""));
    const PlacedFootprint* r1 = b.footprints.find("R1");
    ASSERT_NE(r1, nullptr);
    ASSERT_EQ(r1->pads.size(), 2u);
    EXPECT_FLOAT_EQ(r1->pads[0].x, -39);
    EXPECT_EQ(r1->pads[0].net, "GND");
    EXPECT_EQ(r1->pads[1].net, "SIG");
    int warnings = 0;
    for (const auto& e : Notifications::instance().entries())
        if (e.message == "R1: the library's \"Test:R0805\" came from /libs/Test.pretty/R0805.kicad_mod, whose pads "
                         "are not where this board has them. Kept the board's own pads, with the library's artwork.") {
            ++warnings;
            EXPECT_EQ(e.level, 2);
        }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(r1->graphics.size(), 2u); // the library's artwork stays
}

TEST_F(LibraryMerge, DeletedUserTextsAndEmptyAttributesAreKept) {
    PlacedFootprint* r1 = doc->footprints.find("R1");
    r1->graphics.erase(r1->graphics.begin() + 1);
    r1->attributes.clear();
    ASSERT_TRUE(doc->save());
    std::string saved = dvtest::readFile(dir / "m.pcbxml");
    EXPECT_NE(saved.find("<fp_texts />"), std::string::npos);
    PcbDocument& b = reload(saved);
    const PlacedFootprint* again = b.footprints.find("R1");
    ASSERT_EQ(again->graphics.size(), 1u);
    EXPECT_TRUE(again->attributes.empty());
    EXPECT_EQ(b.footprints.find("R2")->attributes, std::vector<std::string>{"smd"});
}

TEST_F(LibraryMerge, MissingLibraryKeepsStoredPadsSortedAndModels) {
    std::string t = text;
    for (size_t p; (p = t.find("Test:R0805")) != std::string::npos;) t.replace(p, 10, "Gone:R0805");
    t = replaceOnce(t, "<pads>", "<model3D path=\"x/R.step\" show=\"false\"/><pads>");
    t = replaceOnce(t, "<pad n=\"1\"", "<pad n=\"10\" x=\"5\"/><pad n=\"1\"");
    PcbDocument& b = reload(t);
    const PlacedFootprint* r1 = b.footprints.find("R1");
    ASSERT_EQ(r1->pads.size(), 3u);
    EXPECT_EQ(r1->pads[0].number, "1");
    EXPECT_EQ(r1->pads[1].number, "10");
    EXPECT_EQ(r1->pads[2].number, "2");
    ASSERT_EQ(r1->models.size(), 1u);
    EXPECT_FALSE(r1->models[0].show);
    EXPECT_FLOAT_EQ(r1->models[0].scale[0], 39.37008f);
    EXPECT_TRUE(r1->graphics.empty());
}

} // namespace
