#include "PcbTestBoards.hpp"

#include "core/Notifications.hpp"
#include "design/XmlValues.hpp"
#include "schematic/ProjectLibrary.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
    lib.sourceFile = "/libs/Test.pretty/Custom.kicad_mod";
    lib.pads = {customLibraryPad()};
    KicadFootprintLibrary::instance().addFootprint("Test:Custom", lib);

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
