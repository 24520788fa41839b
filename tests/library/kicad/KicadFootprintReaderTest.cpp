#include "library/kicad/KicadFootprintReader.hpp"

#include "core/Notifications.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace KicadData;

namespace {

std::vector<FootprintData> parse(const std::string& text) {
    std::vector<FootprintData> out;
    parseFootprints(text, out, 0.0f);
    return out;
}

} // namespace

TEST(KicadFootprintReader, TopLevelGroupsInOrder) {
    auto out = parse("(footprint \"A\" (layer F.Cu)) (module B (layer F.Cu))");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, "A");
    EXPECT_EQ(out[1].name, "B");
    EXPECT_TRUE(parse("(kicad_pcb (footprint \"A\"))").empty());
    EXPECT_TRUE(parse("").empty());
}

TEST(KicadFootprintReader, LayerSetsAndClearsBottom) {
    EXPECT_TRUE(parse("(footprint X (layer \"B.Cu\"))")[0].onBottom);
    EXPECT_FALSE(parse("(footprint X (layer B.Cu) (layer F.Cu))")[0].onBottom);
}

TEST(KicadFootprintReader, FootprintClearanceAndZoneConnect) {
    auto out = parse("(footprint X (clearance 0.2) (zone_connect 4)"
                     " (pad 1 smd rect (at 0 0) (size 1 1) (layers F.Cu))"
                     " (pad 2 smd rect (at 1 0) (size 1 1) (layers F.Cu) (clearance 0.1)))");
    ASSERT_EQ(out[0].pads.size(), 2u);
    EXPECT_NEAR(*out[0].pads[0].clearance, 7.874f, 1e-3);
    EXPECT_NEAR(*out[0].pads[1].clearance, 3.937f, 1e-3);
    EXPECT_FALSE(out[0].pads[0].zoneConnect);
    EXPECT_FALSE(parse("(footprint X (zone_connect x) (pad 1 smd rect (at 0 0) (size 1 1)))")[0].pads[0].zoneConnect);
}

TEST(KicadFootprintReader, ReferenceFallbackFromUserText) {
    auto out = parse("(footprint X (fp_text user \"REF**\" (at 0 0) (layer F.SilkS)) (fp_text user Other (at 0 0)))");
    ASSERT_TRUE(out[0].referenceText);
    EXPECT_EQ(out[0].referenceText->role, FootprintGraphic::Reference);
    ASSERT_EQ(out[0].graphics.size(), 1u);
    EXPECT_EQ(out[0].graphics[0].text, "Other");
}

TEST(KicadFootprintReader, Properties) {
    auto out = parse("(footprint X (property \"Reference\" \"R\\\\1\" (at 1 2 90) (layer F.SilkS)"
                     " (effects (font (size 1 1.5) (thickness 0.15)) (hide yes)))"
                     " (property \"Footprint\" \"lib:X\" (at 5 5)) (property Value \"10k\" (at 0 0)))");
    ASSERT_TRUE(out[0].referenceText);
    EXPECT_EQ(out[0].referenceText->text, "R\\1");
    EXPECT_TRUE(out[0].referenceText->hide);
    EXPECT_FLOAT_EQ(out[0].referenceText->angle, -90.0f);
    ASSERT_TRUE(out[0].valueText);
    EXPECT_EQ(out[0].valueText->text, "10k");
    EXPECT_TRUE(out[0].graphics.empty());
}

TEST(KicadFootprintReader, DescriptionAttributesNetTies) {
    auto out = parse("(footprint X (descr \"SMD 0805\") (attr smd exclude_from_bom)"
                     " (net_tie_pad_groups \"1,2\" \"3, 4 ,5\" \"6\"))");
    EXPECT_EQ(out[0].description, "SMD 0805");
    EXPECT_EQ(out[0].attributeWords, (std::vector<std::string>{"smd", "exclude_from_bom"}));
    ASSERT_EQ(out[0].netTieGroups.size(), 2u);
    EXPECT_EQ(out[0].netTieGroups[1], (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(parse("(footprint X (descr Resistor))")[0].description, "Resistor");
}

TEST(KicadFootprintReader, QuotedTextsUnescapedAndTagsRead) {
    // KiCad escapes \ and " in every quoted text; a bare word stays as written.
    auto out = parse("(footprint \"A\\\"1\" (descr \"3/8\\\" x \\\\ y\") (tags \"a  b\" c)"
                     " (pad \"P\\\\1\" smd rect (at 0 0) (size 1 1) (layers F.Cu))"
                     " (model \"C:\\\\m\\\\x.wrl\") (model bare\\new.wrl))");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "A\"1");
    EXPECT_EQ(out[0].description, "3/8\" x \\ y");
    EXPECT_EQ(out[0].tags, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(out[0].pads.size(), 1u);
    EXPECT_EQ(out[0].pads[0].number, "P\\1");
    ASSERT_EQ(out[0].models.size(), 2u);
    EXPECT_EQ(out[0].models[0].path, "C:\\m\\x.wrl");
    EXPECT_EQ(out[0].models[1].path, "bare\\new.wrl");
}

TEST(KicadFootprintReader, Models) {
    auto out = parse("(footprint X (model \"a.wrl\" (at (xyz 0.1 0 0)) (scale (xyz 2 2 2)) hide)"
                     " (model b.step (offset (xyz 2.54 0 0)) (hide no) (rotate (xyz 0 0 90))))");
    ASSERT_EQ(out[0].models.size(), 2u);
    EXPECT_EQ(out[0].models[0].path, "a.wrl");
    EXPECT_NEAR(out[0].models[0].offset[0], 100.0f, 1e-3);
    EXPECT_FLOAT_EQ(out[0].models[0].scale[1], 2.0f);
    EXPECT_FALSE(out[0].models[0].show);
    EXPECT_NEAR(out[0].models[1].offset[0], 100.0f, 1e-3);
    EXPECT_TRUE(out[0].models[1].show);
    EXPECT_FLOAT_EQ(out[0].models[1].rotation[2], 90.0f);
}

TEST(KicadFootprintReader, LoadFailures) {
    std::vector<FootprintData> out;
    EXPECT_FALSE(loadFootprintFile("/nonexistent/x.kicad_mod", out));
    ASSERT_FALSE(Notifications::instance().entries().empty());
    EXPECT_EQ(Notifications::instance().entries().back().message,
              "[Error] File does not exist or is not a regular file: /nonexistent/x.kicad_mod");
    EXPECT_FALSE(loadFootprintFile(std::filesystem::temp_directory_path().string(), out));
    auto file = std::filesystem::temp_directory_path() / "dv_reader_bad_angle.kicad_mod";
    {
        std::ofstream f(file);
        f << "(footprint A) (footprint B (fp_line (start 0 0) (end 1 1) (angle x)))";
    }
    EXPECT_FALSE(loadFootprintFile(file.string(), out));
    auto entries = Notifications::instance().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().message, "[Error] Exception while parsing footprint library: invalid stof argument");
    EXPECT_EQ(entries.back().level, 3);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "A");
    std::filesystem::remove(file);
}

TEST(KicadFootprintReader, InstalledLibrary) {
    std::filesystem::path lib = "/usr/share/kicad/footprints/Resistor_SMD.pretty/R_0805_2012Metric.kicad_mod";
    if (!std::filesystem::exists(lib)) GTEST_SKIP() << "KiCad footprint libraries are not installed";
    std::vector<FootprintData> out;
    ASSERT_TRUE(loadFootprintFile(lib.string(), out));
    EXPECT_EQ(out[0].name, "R_0805_2012Metric");
    EXPECT_EQ(out[0].pads.size(), 2u);
}

TEST(KicadFootprintReader, FootprintAngleAffectsOnlyLaterItems) {
    auto out = parse("(footprint X (pad 1 smd rect (at 0 0) (size 1 1))"
                     " (at 10 20 90) (pad 2 smd rect (at 0 0) (size 1 1)))");
    ASSERT_EQ(out[0].pads.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].pads[0].rot, 0.0f);
    EXPECT_FLOAT_EQ(out[0].pads[1].rot, 90.0f);
}
