// The KiCad text of library footprints and symbols: the exact layout of each
// kind of item, escaped texts, and read-back through the footprint and
// symbol readers giving the record that was written.
#include "library/kicad/KicadLibraryWriter.hpp"

#include "core/Units.hpp"
#include "library/kicad/KicadFootprintReader.hpp"
#include "library/kicad/KicadItemCompare.hpp"
#include "library/kicad/KicadSymbolReader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace KicadData;

namespace {

// Millimetres as the mils footprints hold.
float mil(float mm) { return mm * kMilPerMm; }
Vec2f milPoint(float x, float y) { return {mil(x), mil(y)}; }

const std::string kFixedReference = "  (property \"Reference\" \"REF**\" (at 0 -2 0)\n"
                                    "    (layer \"F.SilkS\")\n"
                                    "    (effects (font (size 1 1) (thickness 0.15)))\n"
                                    "  )\n";

std::string fixedValue(const std::string& quotedName) {
    return "  (property \"Value\" " + quotedName + " (at 0 2 0)\n"
           "    (layer \"F.Fab\")\n"
           "    (effects (font (size 1 1) (thickness 0.15)))\n"
           "  )\n";
}

// The text between the two fixed property blocks and the closing ")" of a
// footprint named X without reference and value texts.
std::string body(const std::string& text) {
    const std::string head = kFixedReference + fixedValue("\"X\"");
    const size_t from = text.find(head);
    if (from == std::string::npos || text.size() < from + head.size() + 2) return "<layout changed>\n" + text;
    return text.substr(from + head.size(), text.size() - from - head.size() - 2);
}

FootprintData footprintNamedX() {
    FootprintData fp;
    fp.name = "X";
    return fp;
}

// The footprint read back from the writer's text.
FootprintData readBack(const FootprintData& fp) {
    std::vector<FootprintData> out;
    EXPECT_TRUE(parseFootprints(formatFootprint(fp), out, 0.0f));
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? FootprintData{} : out.front();
}

void expectReadsBack(const FootprintData& fp) {
    const FootprintData back = readBack(fp);
    const FootprintData expected = kicadtest::expectedAfterWriting(fp);
    for (const std::string& d : kicadtest::footprintDifferences(expected, back, 0.003f, 0.0002f)) ADD_FAILURE() << d;
}

struct FootprintCase {
    const char* what;
    std::function<void(FootprintData&)> fill;
    std::string text; // the expected text between the property blocks and ")"
};

class FootprintItems : public ::testing::TestWithParam<FootprintCase> {};

TEST_P(FootprintItems, WrittenInTheFileLayout) {
    FootprintData fp = footprintNamedX();
    GetParam().fill(fp);
    EXPECT_EQ(body(formatFootprint(fp)), GetParam().text);
}

TEST_P(FootprintItems, ReadBackAsWritten) {
    FootprintData fp = footprintNamedX();
    GetParam().fill(fp);
    expectReadsBack(fp);
}

PadData pad(const char* number, float wMm, float hMm, std::vector<int32_t> layers) {
    PadData p;
    p.number = number;
    p.w = mil(wMm);
    p.h = mil(hMm);
    p.layers = std::move(layers);
    return p;
}

std::vector<int32_t> allCopperAndMask() {
    std::vector<int32_t> ids;
    for (int32_t id = 0; id <= 31; ++id) ids.push_back(id);
    ids.push_back(37);
    ids.push_back(38);
    return ids;
}

GraphicData graphic(int32_t type, int32_t layer, float widthMm) {
    GraphicData g;
    g.type = type;
    g.layer = layer;
    g.thickness = mil(widthMm);
    return g;
}

const FootprintCase kPadCases[] = {
    {"surface pad, no rotation",
     [](FootprintData& fp) {
         PadData p = pad("1", 1, 2, {0, 33, 37});
         p.x = mil(1);
         p.y = mil(-2);
         fp.pads.push_back(p);
     },
     "  (pad \"1\" smd rect (at 1.0000 -2.0000 -0.0000)\n"
     "    (size 1.0000 2.0000)\n"
     "    (layers \"F.Cu\" \"F.Paste\" \"F.Mask\")\n"
     "  )\n"},
    {"rotation written negated",
     [](FootprintData& fp) {
         PadData p = pad("2", 1, 1, {0});
         p.shape = PadData::Oval;
         p.rot = 90;
         fp.pads.push_back(p);
     },
     "  (pad \"2\" smd oval (at 0.0000 0.0000 -90.0000)\n"
     "    (size 1.0000 1.0000)\n"
     "    (layers \"F.Cu\")\n"
     "  )\n"},
    {"round drill with offset, every copper layer",
     [](FootprintData& fp) {
         PadData p = pad("3", 1.6f, 1.6f, allCopperAndMask());
         p.shape = PadData::Circle;
         p.drill = p.drillSizeX = p.drillSizeY = mil(0.8f);
         p.drillOffsetX = mil(0.1f);
         fp.pads.push_back(p);
     },
     "  (pad \"3\" thru_hole circle (at 0.0000 0.0000 -0.0000)\n"
     "    (size 1.6000 1.6000)\n"
     "    (drill 0.8000 (offset 0.1000 0.0000))\n"
     "    (layers \"*.Cu\" \"F.Mask\" \"B.Mask\")\n"
     "  )\n"},
    {"oval drill with offset in six decimals",
     [](FootprintData& fp) {
         PadData p = pad("4", 1.2f, 2, {0, 31});
         p.shape = PadData::Oval;
         p.drillShape = PadData::Oval;
         p.drillSizeX = mil(0.6f);
         p.drillSizeY = mil(1.2f);
         p.drill = p.drillSizeX;
         p.drillOffsetX = mil(0.25f);
         fp.pads.push_back(p);
     },
     "  (pad \"4\" thru_hole oval (at 0.0000 0.0000 -0.0000)\n"
     "    (size 1.2000 2.0000)\n"
     "    (drill oval 0.6000 1.2000 (offset 0.250000 0.000000))\n"
     "    (layers \"F.Cu\" \"B.Cu\")\n"
     "  )\n"},
    {"unplated hole; inner layers by name; ids without a name left out",
     [](FootprintData& fp) {
         PadData p = pad("", 3, 3, {0, 2, 31, 32, 100, 39, 37});
         p.shape = PadData::Circle;
         p.plated = false;
         p.drill = p.drillSizeX = p.drillSizeY = mil(3);
         fp.pads.push_back(p);
     },
     "  (pad \"\" np_thru_hole circle (at 0.0000 0.0000 -0.0000)\n"
     "    (size 3.0000 3.0000)\n"
     "    (drill 3.0000)\n"
     "    (layers \"F.Cu\" \"In2.Cu\" \"B.Cu\" \"F.Fab\" \"F.Mask\")\n"
     "  )\n"},
    {"rounded rectangle, margins, clearance and zone connection",
     [](FootprintData& fp) {
         PadData p = pad("5", 1, 0.5f, {31, 34, 38});
         p.shape = PadData::RoundRect;
         p.rratio = 0.15f;
         p.maskMargin = mil(0.05f);
         p.pasteMargin = mil(-0.025f);
         p.clearance = mil(0.2f);
         p.zoneConnect = 2;
         fp.pads.push_back(p);
     },
     "  (pad \"5\" smd roundrect (at 0.0000 0.0000 -0.0000)\n"
     "    (size 1.0000 0.5000)\n"
     "    (layers \"B.Cu\" \"B.Paste\" \"B.Mask\")\n"
     "    (roundrect_rratio 0.1500)\n"
     "    (solder_mask_margin 0.0500)\n"
     "    (solder_paste_margin -0.0250)\n"
     "    (clearance 0.2000)\n"
     "    (zone_connect 2)\n"
     "  )\n"},
    {"unknown shape is a circle; per-layer shapes and sizes",
     [](FootprintData& fp) {
         PadData p = pad("6", 1, 1, {0});
         p.shape = 7;
         p.sizeByLayer[0] = {mil(1), mil(1.5f)};
         p.sizeByLayer[40] = {mil(1), mil(1)};
         p.shapeByLayer[0] = 7;
         p.shapeByLayer[2] = PadData::Oval;
         fp.pads.push_back(p);
     },
     "  (pad \"6\" smd circle (at 0.0000 0.0000 -0.0000)\n"
     "    (size 1.0000 1.0000)\n"
     "    (layers \"F.Cu\")\n"
     "    (padstack\n"
     "      (layer \"F.Cu\" (size 1.0000 1.5000) (shape custom))\n"
     "      (layer \"In2.Cu\" (shape oval))\n"
     "    )\n"
     "  )\n"},
    {"custom pad with a polygon and primitives",
     [](FootprintData& fp) {
         PadData p = pad("7", 0.5f, 0.5f, {0, 37});
         p.shape = PadData::Custom;
         p.anchorRect = true;
         p.polygons = {{milPoint(0, 0), milPoint(1, 0), milPoint(1, 1)}, {milPoint(0, 0), milPoint(1, 0)}};
         p.outline = {milPoint(0, 0), milPoint(1, 0), milPoint(1, 1), milPoint(0, 0), milPoint(1, 0)};
         GraphicData line = graphic(GraphicData::Line, 0, 0.1f);
         line.end = milPoint(1, 0);
         GraphicData circle = graphic(GraphicData::Circle, 0, 0);
         circle.radius = mil(0.5f);
         circle.filled = true;
         GraphicData arc = graphic(GraphicData::Arc, 0, 0.1f);
         arc.start = milPoint(1, 0);
         arc.radius = mil(1);
         arc.angle = 90;
         GraphicData text = graphic(GraphicData::Text, 0, 0.1f);
         p.primitives = {line, circle, arc, text};
         fp.pads.push_back(p);
     },
     "  (pad \"7\" smd custom (at 0.0000 0.0000 -0.0000)\n"
     "    (size 0.5000 0.5000)\n"
     "    (layers \"F.Cu\" \"F.Mask\")\n"
     "    (options (clearance outline) (anchor rect))\n"
     "    (primitives\n"
     "      (gr_poly (pts (xy 0.0000 0.0000) (xy 1.0000 0.0000) (xy 1.0000 1.0000)) (width 0) (fill yes))\n"
     "      (gr_line (start 0.0000 0.0000) (end 1.0000 0.0000) (width 0.1000))\n"
     "      (gr_circle (center 0.0000 0.0000) (end 0.5000 0.0000) (width 0.0000) (fill yes))\n"
     "      (gr_arc (start 1.0000 0.0000) (mid 0.7071 0.7071) (end 0.0000 1.0000) (width 0.1000))\n"
     "    )\n"
     "  )\n"},
    {"custom pad drawn by its outline alone",
     [](FootprintData& fp) {
         PadData p = pad("8", 0.5f, 0.5f, {0});
         p.shape = PadData::Custom;
         p.outline = {milPoint(0, 0), milPoint(-1, 0), milPoint(0, -1)};
         fp.pads.push_back(p);
     },
     "  (pad \"8\" smd custom (at 0.0000 0.0000 -0.0000)\n"
     "    (size 0.5000 0.5000)\n"
     "    (layers \"F.Cu\")\n"
     "    (options (clearance outline) (anchor circle))\n"
     "    (primitives\n"
     "      (gr_poly (pts (xy 0.0000 0.0000) (xy -1.0000 0.0000) (xy 0.0000 -1.0000)) (width 0) (fill yes))\n"
     "    )\n"
     "  )\n"},
    {"copper standing off a pad without a hole",
     [](FootprintData& fp) {
         PadData p = pad("10", 3.8f, 2.2f, {33});
         p.drillOffsetX = mil(-0.8f);
         fp.pads.push_back(p);
     },
     "  (pad \"10\" smd rect (at 0.0000 0.0000 -0.0000)\n"
     "    (size 3.8000 2.2000)\n"
     "    (drill (offset -0.8000 0.0000))\n"
     "    (layers \"F.Paste\")\n"
     "  )\n"},
    {"pad number with a quote and a backslash",
     [](FootprintData& fp) { fp.pads.push_back(pad("A\"1\\", 1, 1, {0})); },
     "  (pad \"A\\\"1\\\\\" smd rect (at 0.0000 0.0000 -0.0000)\n"
     "    (size 1.0000 1.0000)\n"
     "    (layers \"F.Cu\")\n"
     "  )\n"},
};

INSTANTIATE_TEST_SUITE_P(Pads, FootprintItems, ::testing::ValuesIn(kPadCases));

const FootprintCase kGraphicCases[] = {
    {"line",
     [](FootprintData& fp) {
         GraphicData g = graphic(GraphicData::Line, 35, 0.12f);
         g.end = milPoint(1, 0);
         fp.graphics.push_back(g);
     },
     "  (fp_line (start 0.0000 0.0000) (end 1.0000 0.0000)\n"
     "    (layer \"F.SilkS\") (stroke (width 0.1200) (type solid))\n"
     "  )\n"},
    {"filled circle; its end right of the centre",
     [](FootprintData& fp) {
         GraphicData g = graphic(GraphicData::Circle, 41, 0.05f);
         g.center = milPoint(1, 1);
         g.end = milPoint(1, 1.5f);
         g.radius = mil(0.5f);
         g.filled = true;
         fp.graphics.push_back(g);
     },
     "  (fp_circle (center 1.0000 1.0000) (end 1.5000 1.0000)\n"
     "    (layer \"F.CrtYd\") (stroke (width 0.0500) (type solid)) (fill solid)\n"
     "  )\n"},
    {"arc by its start, middle and end",
     [](FootprintData& fp) {
         GraphicData g = graphic(GraphicData::Arc, 39, 0.1f);
         g.start = milPoint(1, 0);
         g.radius = mil(1);
         g.angle = -90;
         fp.graphics.push_back(g);
     },
     "  (fp_arc (start 1.0000 0.0000) (mid 0.7071 -0.7071) (end 0.0000 -1.0000)\n"
     "    (layer \"F.Fab\") (stroke (width 0.1000) (type solid)) (fill none)\n"
     "  )\n"},
    {"hidden text with quotes and backslashes; angle in the file's sense",
     [](FootprintData& fp) {
         GraphicData g = graphic(GraphicData::Text, 40, 0.15f);
         g.role = GraphicData::UserText;
         g.text = "say \"hi\" C:\\x";
         g.pos = g.start = milPoint(1, 2);
         g.angle = 45;
         g.h = mil(1.2f);
         g.w = mil(1);
         g.hide = true;
         fp.graphics.push_back(g);
     },
     "  (fp_text user \"say \\\"hi\\\" C:\\\\x\" (at 1.0000 2.0000 -45.0000)\n"
     "    (layer \"B.Fab\") (hide yes)\n"
     "    (effects (font (size 1.2000 1.0000) (thickness 0.1500)))\n"
     "  )\n"},
    {"text on an inner copper layer; a line break in it",
     [](FootprintData& fp) {
         GraphicData g = graphic(GraphicData::Text, 5, 0.2f);
         g.role = GraphicData::UserText;
         g.text = "a\nb";
         fp.graphics.push_back(g);
     },
     "  (fp_text user \"a\\nb\" (at 0.0000 0.0000 -0.0000)\n"
     "    (layer \"In5.Cu\")\n"
     "    (effects (font (size 0.0254 0.0254) (thickness 0.2000)))\n"
     "  )\n"},
    {"text turned outside [-90, 90) degrees is not kept upright",
     [](FootprintData& fp) {
         GraphicData g = graphic(GraphicData::Text, 39, 0.15f);
         g.role = GraphicData::UserText;
         g.text = "upside down";
         g.angle = 180;
         g.h = g.w = mil(1);
         fp.graphics.push_back(g);
         g.angle = -90;
         fp.graphics.push_back(g);
     },
     "  (fp_text user \"upside down\" (at 0.0000 0.0000 -180.0000 unlocked)\n"
     "    (layer \"F.Fab\")\n"
     "    (effects (font (size 1.0000 1.0000) (thickness 0.1500)))\n"
     "  )\n"
     "  (fp_text user \"upside down\" (at 0.0000 0.0000 90.0000)\n"
     "    (layer \"F.Fab\")\n"
     "    (effects (font (size 1.0000 1.0000) (thickness 0.1500)))\n"
     "  )\n"},
    {"filled polygon; an unknown kind is skipped; a layer without a name is F.SilkS",
     [](FootprintData& fp) {
         GraphicData g = graphic(GraphicData::Polygon, 32, 0);
         g.points = {milPoint(0, 0), milPoint(1, 0), milPoint(0, 1)};
         g.filled = true;
         fp.graphics.push_back(graphic(9, 35, 0.1f));
         fp.graphics.push_back(g);
     },
     "  (fp_poly (pts\n"
     "      (xy 0.0000 0.0000)\n"
     "      (xy 1.0000 0.0000)\n"
     "      (xy 0.0000 1.0000)\n"
     "    )\n"
     "    (layer \"F.SilkS\") (stroke (width 0.0000) (type solid)) (fill solid)\n"
     "  )\n"},
};

INSTANTIATE_TEST_SUITE_P(Graphics, FootprintItems, ::testing::ValuesIn(kGraphicCases));

const FootprintCase kModelCases[] = {
    {"hidden model, escaped path, offset in millimetres",
     [](FootprintData& fp) {
         ModelData m;
         m.path = "${KIPRJMOD}\\3d\\a \"b\".step";
         m.show = false;
         m.offset = {mil(1), 0, mil(-0.5f)};
         m.rotation = {0, 0, 90};
         fp.models.push_back(m);
     },
     "  (model \"${KIPRJMOD}\\\\3d\\\\a \\\"b\\\".step\"\n"
     "    (hide yes)\n"
     "    (offset (xyz 1.0000 0.0000 -0.5000))\n"
     "    (scale (xyz 1.0000 1.0000 1.0000))\n"
     "    (rotate (xyz 0.0000 0.0000 90.0000))\n"
     "  )\n"},
    {"shown model, scale as held",
     [](FootprintData& fp) {
         ModelData m;
         m.path = "a.wrl";
         m.scale = {2, 0.5f, 1};
         fp.models.push_back(m);
     },
     "  (model \"a.wrl\"\n"
     "    (offset (xyz 0.0000 0.0000 0.0000))\n"
     "    (scale (xyz 2.0000 0.5000 1.0000))\n"
     "    (rotate (xyz 0.0000 0.0000 0.0000))\n"
     "  )\n"},
};

INSTANTIATE_TEST_SUITE_P(Models, FootprintItems, ::testing::ValuesIn(kModelCases));

TEST(KicadFootprintWriter, FootprintWithoutItems) {
    EXPECT_EQ(formatFootprint(footprintNamedX()),
              "(footprint \"X\" (version 20240108) (generator kicad_pcb_editor)\n" + kFixedReference +
                  fixedValue("\"X\"") + ")\n");
}

struct HeaderCase {
    const char* what;
    std::function<void(FootprintData&)> fill;
    std::string lines; // after the first line, before the reference block
};

class FootprintHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(FootprintHeader, Lines) {
    FootprintData fp;
    fp.name = "N";
    GetParam().fill(fp);
    const std::string text = formatFootprint(fp);
    const size_t first = text.find('\n') + 1;
    const size_t reference = text.find("  (property \"Reference\"");
    ASSERT_NE(reference, std::string::npos);
    EXPECT_EQ(text.substr(first, reference - first), GetParam().lines);
    expectReadsBack(fp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FootprintHeader,
    ::testing::Values(
        HeaderCase{"description with quotes and backslashes",
                   [](FootprintData& fp) { fp.description = "3/8\" pitch, C:\\lib"; },
                   "  (descr \"3/8\\\" pitch, C:\\\\lib\")\n"},
        HeaderCase{"one tag", [](FootprintData& fp) { fp.tags = {"resistor"}; }, "  (tags \"resistor\")\n"},
        HeaderCase{"several tags make one keyword text",
                   [](FootprintData& fp) { fp.tags = {"resistor", "0603", "say\"x"}; },
                   "  (tags \"resistor 0603 say\\\"x\")\n"},
        HeaderCase{"attribute text", [](FootprintData& fp) { fp.attribute = "through_hole exclude_from_bom"; },
                   "  (attr through_hole exclude_from_bom)\n"},
        HeaderCase{"attribute words read from a file; odd words left out",
                   [](FootprintData& fp) { fp.attributeWords = {"smd", "x) (y", "allow_missing_courtyard"}; },
                   "  (attr smd allow_missing_courtyard)\n"},
        HeaderCase{"attribute text holding nothing usable", [](FootprintData& fp) { fp.attribute = "\") ("; }, ""},
        HeaderCase{"net-tie groups", [](FootprintData& fp) { fp.netTieGroups = {{"1", "2"}, {"3", "4", "5"}}; },
                   "  (net_tie_pad_groups \"1, 2\" \"3, 4, 5\")\n"},
        HeaderCase{"everything in order",
                   [](FootprintData& fp) {
                       fp.description = "d";
                       fp.tags = {"t"};
                       fp.attribute = "smd";
                       fp.netTieGroups = {{"1", "2"}};
                   },
                   "  (descr \"d\")\n  (tags \"t\")\n  (attr smd)\n  (net_tie_pad_groups \"1, 2\")\n"}));

struct PropertyCase {
    const char* what;
    std::function<void(FootprintData&)> fill;
    std::string text; // both property blocks
};

class FootprintProperties : public ::testing::TestWithParam<PropertyCase> {};

GraphicData propertyText(const char* text, int32_t layer) {
    GraphicData t = graphic(GraphicData::Text, layer, 0.15f);
    t.text = text;
    t.h = t.w = mil(1);
    return t;
}

TEST_P(FootprintProperties, Blocks) {
    FootprintData fp = footprintNamedX();
    GetParam().fill(fp);
    const std::string text = formatFootprint(fp);
    const size_t first = text.find('\n') + 1;
    EXPECT_EQ(text.substr(first, text.size() - first - 2), GetParam().text);
    expectReadsBack(fp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FootprintProperties,
    ::testing::Values(
        PropertyCase{"hidden reference on F.Fab, turned; value on F.Fab",
                     [](FootprintData& fp) {
                         GraphicData r = propertyText("R\"1", 39);
                         r.role = GraphicData::Reference;
                         r.pos = r.start = milPoint(0, -1.5f);
                         r.angle = -90;
                         r.hide = true;
                         fp.referenceText = r;
                         GraphicData v = propertyText("10k", 39);
                         v.role = GraphicData::Value;
                         v.pos = v.start = milPoint(0, 1.5f);
                         fp.valueText = v;
                     },
                     "  (property \"Reference\" \"R\\\"1\" (at 0.0000 -1.5000 90.0000)\n"
                     "    (layer \"F.Fab\") (hide yes)\n"
                     "    (effects (font (size 1.0000 1.0000) (thickness 0.1500)))\n"
                     "  )\n"
                     "  (property \"Value\" \"10k\" (at 0.0000 1.5000 -0.0000)\n"
                     "    (layer \"F.Fab\")\n"
                     "    (effects (font (size 1.0000 1.0000) (thickness 0.1500)))\n"
                     "  )\n"},
        PropertyCase{"empty texts; reference on another layer is silkscreen; value always shown on F.Fab",
                     [](FootprintData& fp) {
                         GraphicData r = propertyText("", 47);
                         r.role = GraphicData::Reference;
                         fp.referenceText = r;
                         GraphicData v = propertyText("", 36);
                         v.role = GraphicData::Value;
                         v.hide = true;
                         fp.valueText = v;
                     },
                     "  (property \"Reference\" \"REF**\" (at 0.0000 0.0000 -0.0000)\n"
                     "    (layer \"F.SilkS\")\n"
                     "    (effects (font (size 1.0000 1.0000) (thickness 0.1500)))\n"
                     "  )\n"
                     "  (property \"Value\" \"VAL**\" (at 0.0000 0.0000 -0.0000)\n"
                     "    (layer \"F.Fab\")\n"
                     "    (effects (font (size 1.0000 1.0000) (thickness 0.1500)))\n"
                     "  )\n"},
        PropertyCase{"back silkscreen and back fabrication references",
                     [](FootprintData& fp) {
                         GraphicData r = propertyText("U1", 36);
                         r.role = GraphicData::Reference;
                         fp.referenceText = r;
                         fp.name = "a\\b";
                     },
                     "  (property \"Reference\" \"U1\" (at 0.0000 0.0000 -0.0000)\n"
                     "    (layer \"B.SilkS\")\n"
                     "    (effects (font (size 1.0000 1.0000) (thickness 0.1500)))\n"
                     "  )\n" +
                         fixedValue("\"a\\\\b\"")}));

TEST(KicadFootprintWriter, NumbersInTheCForm) {
    // Four decimals, nothing trimmed, no exponent, and a value that is not a
    // number or infinite written as 0 so the file stays readable.
    FootprintData fp = footprintNamedX();
    PadData p = pad("1", 0, 0, {0});
    p.x = 1e7f;
    p.y = std::numeric_limits<float>::quiet_NaN();
    p.w = std::numeric_limits<float>::infinity();
    p.h = -0.0f;
    p.rot = -0.0f;
    fp.pads.push_back(p);
    EXPECT_EQ(body(formatFootprint(fp)), "  (pad \"1\" smd rect (at 254000.0000 0.0000 0.0000)\n"
                                         "    (size 0.0000 -0.0000)\n"
                                         "    (layers \"F.Cu\")\n"
                                         "  )\n");
}

// ---- Symbols ----

const std::string kSymbolProperties =
    "    (property \"Reference\" \"U\" (id 0) (at 0 5.08 0)\n"
    "      (effects (font (size 1.27 1.27)))\n"
    "    )\n"
    "    (property \"Value\" \"S\" (id 1) (at 0 -5.08 0)\n"
    "      (effects (font (size 1.27 1.27)))\n"
    "    )\n"
    "    (property \"Footprint\" \"\" (id 2) (at 0 0 0)\n"
    "      (effects (font (size 1.27 1.27)) hide)\n"
    "    )\n"
    "    (property \"Datasheet\" \"\" (id 3) (at 0 0 0)\n"
    "      (effects (font (size 1.27 1.27)) hide)\n"
    "    )\n";

SymbolData symbolNamedS() {
    SymbolData s;
    s.name = "S";
    return s;
}

// The text after the four fixed properties, without the closing "  )".
std::string symbolBody(const std::string& text) {
    const size_t at = text.find(kSymbolProperties);
    if (at == std::string::npos || !text.ends_with("  )\n")) return "<layout changed>\n" + text;
    const size_t from = at + kSymbolProperties.size();
    return text.substr(from, text.size() - 4 - from);
}

void expectSymbolReadsBack(const SymbolData& s) {
    std::vector<SymbolData> out;
    readSymbolLibraryText(formatSymbolLibrary({s}), out);
    ASSERT_EQ(out.size(), 1u);
    for (const std::string& d : kicadtest::symbolDifferences(kicadtest::expectedSymbolAfterWriting(s), out[0], 0.0001f,
                                                             0.0001f))
        ADD_FAILURE() << d;
}

TEST(KicadSymbolWriter, SymbolWithoutItems) {
    EXPECT_EQ(formatSymbol(symbolNamedS()),
              "  (symbol \"S\" (in_bom yes) (on_board yes)\n" + kSymbolProperties +
                  "    (symbol \"S_1_1\"\n"
                  "    )\n"
                  "  )\n");
    expectSymbolReadsBack(symbolNamedS());
}

TEST(KicadSymbolWriter, DerivedSymbolHasNoUnitsAndNoPinSettings) {
    SymbolData s = symbolNamedS();
    s.extends = "Base \"1\"";
    s.pinNamesHidden = s.pinNumbersHidden = true;
    s.inBom = false;
    s.pins.push_back({});
    EXPECT_EQ(formatSymbol(s), "  (symbol \"S\" (extends \"Base \\\"1\\\"\")\n" + kSymbolProperties + "  )\n");
}

TEST(KicadSymbolWriter, FlagsPinSettingsAndProperties) {
    SymbolData s = symbolNamedS();
    s.inBom = false;
    s.isPower = true;
    s.pinNumbersHidden = true;
    s.pinNameOffset = 1.016f;
    s.referencePrefix = "#PWR";
    s.footprint = "Lib:FP";
    s.properties = {{"Value", "ignored"},     {"Datasheet", "http://x/\"y\""}, {"ki_keywords", "power"},
                    {"Description", "a\\b"}, {"Reference", "ignored"},        {"Footprint", "ignored"}};
    const std::string text = formatSymbol(s);
    EXPECT_EQ(text.substr(0, text.find("    (property \"Value\"")),
              "  (symbol \"S\" (in_bom no) (on_board yes)\n"
              "    (power)\n"
              "    (pin_numbers hide)\n"
              "    (pin_names (offset 1.0160))\n"
              "    (property \"Reference\" \"#PWR\" (id 0) (at 0 5.08 0)\n"
              "      (effects (font (size 1.27 1.27)))\n"
              "    )\n");
    EXPECT_NE(text.find("    (property \"Footprint\" \"Lib:FP\" (id 2) (at 0 0 0)\n"), std::string::npos);
    EXPECT_NE(text.find("    (property \"Datasheet\" \"http://x/\\\"y\\\"\" (id 3) (at 0 0 0)\n"), std::string::npos);
    // Other properties in byte-wise name order, numbered from 4.
    EXPECT_NE(text.find("    (property \"Description\" \"a\\\\b\" (id 4) (at 0 0 0)\n"
                        "      (effects (font (size 1.27 1.27)) hide)\n"
                        "    )\n"
                        "    (property \"ki_keywords\" \"power\" (id 5) (at 0 0 0)\n"),
              std::string::npos);
    EXPECT_EQ(text.find("ignored"), std::string::npos);

    SymbolData hidden = symbolNamedS();
    hidden.pinNamesHidden = true;
    EXPECT_NE(formatSymbol(hidden).find("    (pin_names (offset 0.5080) hide)\n"), std::string::npos);
    SymbolData nearDefault = symbolNamedS();
    nearDefault.pinNameOffset = 0.50805f;
    EXPECT_EQ(formatSymbol(nearDefault).find("pin_names"), std::string::npos);
}

TEST(KicadSymbolWriter, ItemsOfOneUnitInOrder) {
    SymbolData s = symbolNamedS();
    s.rectangles.push_back({-1, -2, 1, 2, 1, true, 0, 0.254f, 0, 0});
    s.polylines.push_back({{{0, 0}, {1, -1}}, 0, false, 1, -1, 0xff0000ffu, 0});
    s.polylines.push_back({{}, 0, false, 0, 0, 0, 0}); // no points: skipped
    s.circles.push_back({0.5f, 0.5f, 0.25f, 1, false, 3, 0, 0, 0x80ffffffu});
    s.arcs.push_back({1, 0, 0, 1, -1, 0, 1, 2, 0.1f, 0, 0});
    s.texts.push_back({"a\"b", 1, 0, 90, 1, 1.5f, 0xffffffffu});
    s.texts.push_back({"t", 0, 0, 45.04f, 1, 1.27f, 0});
    PinData pin;
    pin.name = "IN\\1";
    pin.number = "1";
    pin.x = -5.08f;
    pin.y = 0;
    pin.orientation = 0;
    pin.electricalType = "input";
    pin.graphicStyle = "inverted";
    pin.unit = 1;
    s.pins.push_back(pin);
    pin.number = "2";
    pin.y = 2.54f;
    pin.orientation = 90;
    pin.hidden = true;
    pin.electricalType = "x) (y";
    pin.graphicStyle = "";
    pin.nameSize = 1;
    pin.numberSize = 0.5f;
    s.pins.push_back(pin);
    EXPECT_EQ(symbolBody(formatSymbol(s)),
              "    (symbol \"S_1_1\"\n"
              "      (rectangle (start -1.0000 2.0000) (end 1.0000 -2.0000)\n"
              "        (stroke (width 0.2540) (type default))\n"
              "        (fill (type background))\n"
              "      )\n"
              "      (polyline\n"
              "        (pts\n"
              "          (xy 0.0000 -0.0000)\n"
              "          (xy 1.0000 1.0000)\n"
              "        )\n"
              "        (stroke (width 0.0000) (type default) (color 255 0 0 1))\n"
              "        (fill (type outline))\n"
              "      )\n"
              "      (circle (center 0.5000 -0.5000) (radius 0.2500)\n"
              "        (stroke (width 0.0000) (type default))\n"
              "        (fill (type color) (color 255 255 255 0.502))\n"
              "      )\n"
              "      (arc (start 1.0000 -0.0000) (mid 0.0000 -1.0000) (end -1.0000 -0.0000)\n"
              "        (stroke (width 0.1000) (type default))\n"
              "        (fill (type background))\n"
              "      )\n"
              "      (text \"a\\\"b\" (at 1.0000 -0.0000 900)\n"
              "        (effects (font (size 1.5000 1.5000) (color 255 255 255 1)))\n"
              "      )\n"
              "      (text \"t\" (at 0.0000 -0.0000 450)\n"
              "        (effects (font (size 1.2700 1.2700)))\n"
              "      )\n"
              "      (pin input inverted (at -5.0800 -0.0000 0.0000)\n"
              "        (length 2.5400)\n"
              "        (name \"IN\\\\1\" (effects (font (size 1.2700 1.2700))))\n"
              "        (number \"1\" (effects (font (size 1.2700 1.2700))))\n"
              "      )\n"
              "      (pin unspecified line (at -5.0800 -2.5400 270.0000)\n"
              "        (length 2.5400)\n"
              "        hide\n"
              "        (name \"IN\\\\1\" (effects (font (size 1.0000 1.0000))))\n"
              "        (number \"2\" (effects (font (size 0.5000 0.5000))))\n"
              "      )\n"
              "    )\n");
}

struct UnitsCase {
    const char* what;
    std::vector<int32_t> itemUnits; // one pin per unit
    std::vector<std::string> subSymbols;
};

class SymbolUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(SymbolUnits, SubSymbols) {
    SymbolData s = symbolNamedS();
    int n = 0;
    for (int32_t unit : GetParam().itemUnits) {
        PinData pin;
        pin.number = std::to_string(++n);
        pin.unit = unit;
        pin.electricalType = "passive";
        s.pins.push_back(pin);
    }
    const std::string text = formatSymbol(s);
    std::vector<std::string> found;
    for (size_t at = text.find("    (symbol \""); at != std::string::npos; at = text.find("    (symbol \"", at + 1))
        found.push_back(text.substr(at + 13, text.find('"', at + 13) - at - 13));
    EXPECT_EQ(found, GetParam().subSymbols);
    expectSymbolReadsBack(s);
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolUnits,
                         ::testing::Values(UnitsCase{"no items", {}, {"S_1_1"}},
                                           UnitsCase{"units 0 and 1 make one unit", {0, 1, 1}, {"S_1_1"}},
                                           UnitsCase{"unit 3 alone", {3}, {"S_3_1"}},
                                           UnitsCase{"units 0 and 2", {2, 0}, {"S_0_1", "S_2_1"}},
                                           UnitsCase{"units 1, 2 and 4", {4, 1, 2, 1}, {"S_1_1", "S_2_1", "S_4_1"}}));

TEST(KicadSymbolWriter, PinAngles) {
    struct Case {
        float orientation;
        const char* angle;
    };
    for (const Case c : {Case{0, "0.0000"}, Case{90, "270.0000"}, Case{180, "180.0000"}, Case{360, "0.0000"},
                         Case{450, "-90.0000"}}) {
        SymbolData s = symbolNamedS();
        PinData pin;
        pin.orientation = c.orientation;
        s.pins.push_back(pin);
        EXPECT_NE(formatSymbol(s).find(std::string("(at 0.0000 -0.0000 ") + c.angle + ")\n"), std::string::npos)
            << c.orientation;
    }
}

TEST(KicadSymbolWriter, ItemsReadBack) {
    SymbolData s = symbolNamedS();
    s.referencePrefix = "R";
    s.footprint = "Resistor_SMD:R_0603";
    s.properties = {{"Datasheet", "~"}, {"ki_keywords", "r res"}, {"Value", "S"}};
    s.pinNameOffset = 0;
    s.rectangles.push_back({-1, -2, 1, 2, 1, true, 2, 0.254f, 0, 0});
    s.polylines.push_back({{{0, 0}, {1, -1}, {2.54f, 1.27f}}, 1, false, 0, 0.1f, 0xff0000ffu, 0});
    s.circles.push_back({0.5f, 0.5f, 0.25f, 2, true, 3, 0, 0, 0x80ffffffu});
    s.arcs.push_back({1, 0, 0, 1, -1, 0, 2, 1, 0.1f, 0, 0});
    s.texts.push_back({"label", 1, 2, 90, 1, 1.5f, 0x40102030u});
    PinData pin;
    pin.name = "A";
    pin.number = "1";
    pin.x = -5.08f;
    pin.y = 1.27f;
    pin.orientation = 270;
    pin.electricalType = "power_in";
    pin.graphicStyle = "clock";
    pin.unit = 1;
    pin.hidden = true;
    pin.nameSize = 1;
    s.pins.push_back(pin);
    pin.number = "2";
    pin.unit = 2;
    pin.hidden = false;
    s.pins.push_back(pin);
    expectSymbolReadsBack(s);
}

struct StrokeFillCase {
    float width;
    int32_t fillType;
    bool filled;
    uint32_t stroke, fill;
    const char* text;
};

class SymbolStrokeFill : public ::testing::TestWithParam<StrokeFillCase> {};

TEST_P(SymbolStrokeFill, TwoLines) {
    const StrokeFillCase& c = GetParam();
    EXPECT_EQ(formatStrokeFill(c.width, c.fillType, c.filled, c.stroke, c.fill), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolStrokeFill,
    ::testing::Values(
        StrokeFillCase{-1, 0, false, 0, 0,
                       "        (stroke (width 0.0000) (type default))\n        (fill (type none))\n"},
        StrokeFillCase{std::numeric_limits<float>::quiet_NaN(), 0, true, 0, 0,
                       "        (stroke (width 0.0000) (type default))\n        (fill (type background))\n"},
        StrokeFillCase{0.254f, 1, false, 0xffffffffu, 0xff00ff00u,
                       "        (stroke (width 0.2540) (type default) (color 255 255 255 1))\n"
                       "        (fill (type outline))\n"},
        StrokeFillCase{0, 2, false, 0, 0xff00ff00u,
                       "        (stroke (width 0.0000) (type default))\n        (fill (type background))\n"},
        StrokeFillCase{0, 3, false, 0, 0x00030201u,
                       "        (stroke (width 0.0000) (type default))\n"
                       "        (fill (type color) (color 1 2 3 0))\n"},
        StrokeFillCase{0, 7, false, 0, 0x11223344u,
                       "        (stroke (width 0.0000) (type default))\n        (fill (type none))\n"}));

TEST(KicadSymbolWriter, Colours) {
    EXPECT_EQ(formatColor(0), "");
    EXPECT_EQ(formatColor(0xffffffffu), " (color 255 255 255 1)");
    EXPECT_EQ(formatColor(0x80000000u | 0x0a0b0cu), " (color 12 11 10 0.502)");
    EXPECT_EQ(formatColor(0x01000000u), " (color 0 0 0 0.00392)");
    EXPECT_EQ(formatColor(0x00000001u), " (color 1 0 0 0)");
}

TEST(KicadSymbolWriter, LibraryText) {
    SymbolData a = symbolNamedS();
    SymbolData b = symbolNamedS();
    b.name = "T";
    const std::string text = formatSymbolLibrary({a, b});
    EXPECT_EQ(text, "(kicad_symbol_lib (version 20211014) (generator kicad_symbol_editor)\n" + formatSymbol(a) +
                        formatSymbol(b) + ")\n");
    EXPECT_EQ(formatSymbolLibrary({}), "(kicad_symbol_lib (version 20211014) (generator kicad_symbol_editor)\n)\n");
}

TEST(KicadLibraryWriter, QuotedTexts) {
    EXPECT_EQ(quoteKicadText(""), "\"\"");
    EXPECT_EQ(quoteKicadText("plain µ text"), "\"plain µ text\"");
    EXPECT_EQ(quoteKicadText("a\"b\\c\nd\re\tf"), "\"a\\\"b\\\\c\\nd\\re\tf\"");
    for (const std::string text : {"a\"b\\c\nd\re", "\\\\\"\"", "\\n", "end\\"})
        EXPECT_EQ(unescapeBackslashes(quoteKicadText(text).substr(1, quoteKicadText(text).size() - 2)), text);
}

} // namespace
