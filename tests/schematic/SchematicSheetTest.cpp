#include "schematic/CanvasEditor.hpp"
#include "schematic/SchematicSheet.hpp"

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

PlacedComponent part(const std::string& id, const std::string& shown = {}) {
    PlacedComponent c;
    c.id = id;
    c.designatorAttribute.content = shown;
    return c;
}

struct SheetTest : ::testing::Test {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet{store};
};

TEST_F(SheetTest, BuiltinTableHoldsTheFiveKindsInNameOrder) {
    struct Row {
        const char* kind;
        const char* pin;
        float length;
    };
    // The net label's pin is 15 long; "VDD" keeps its default entry.
    const Row expect[] = {{"GND", "gnd", 5.f},
                          {"NetLabel", "net", 15.f},
                          {"Probe", "probe", 5.f},
                          {"VCC", "vcc", 5.f},
                          {"VDD", "vdd", 5.f}};
    ASSERT_EQ(sheet.builtinKinds.size(), std::size(expect));
    auto it = sheet.builtinKinds.begin();
    for (const Row& row : expect) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(it->first, row.kind);
        const BuiltinKindDef& def = it->second;
        EXPECT_EQ(def.name, row.kind);
        ASSERT_EQ(def.pins.size(), 1u);
        const BuiltinPinDef& pin = def.pins[0];
        EXPECT_EQ(pin.number, "1");
        EXPECT_EQ(pin.name, row.pin);
        EXPECT_EQ(pin.length, row.length);
        EXPECT_EQ(pin.x, 0.f);
        EXPECT_EQ(pin.y, 0.f);
        EXPECT_EQ(pin.angle, 0.f);
        ++it;
    }
    EXPECT_EQ(findBuiltinKind(sheet.builtinKinds, "netlabel"), nullptr) << "names are exact";
}

TEST_F(SheetTest, ACollidingIdGetsTheNextDesignatorAndItsShownTextFollows) {
    sheet.addPlacedComponent(part("R1", "R1"));
    sheet.addPlacedComponent(part("R2", "R2"));
    sheet.designatorCounters["R"] = 2;
    testing::internal::CaptureStderr();
    sheet.addPlacedComponent(part("R1", "R1"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Warning: ID Collision in addPlacedComponent: R1 -> Renamed to R3\n");
    ASSERT_EQ(sheet.components.size(), 3u);
    EXPECT_EQ(sheet.components[2].id, "R3");
    // Two parts showing "R1" would have their pins joined in the netlist.
    EXPECT_EQ(sheet.components[2].designatorAttribute.content, "R3");
}

TEST_F(SheetTest, CollisionPrefixComesFromThePatternOrIsU) {
    const std::pair<const char*, const char*> cases[] = {{"R_7", "R1"}, {"+5V", "U1"}, {"1A", "U1"}, {"", "U1"}, {"AB_12", "AB1"}};
    for (const auto& [id, expected] : cases) {
        KicadLibraryStore s{testStoreSetup()};
        SchematicSheet sh(s);
        sh.addPlacedComponent(part(id));
        testing::internal::CaptureStderr();
        sh.addPlacedComponent(part(id));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(sh.components.back().id, expected) << "id '" << id << "'";
        EXPECT_EQ(sh.components.back().designatorAttribute.content, "") << "an empty shown text stays empty";
    }
}

TEST_F(SheetTest, ReindexKeepsTheFirstHolderAndCountsEveryNumber) {
    for (const char* id : {"R1", "R1", "R5", "C2"}) sheet.components.push_back(part(id, id));
    sheet.reindexDesignators();
    EXPECT_EQ(sheet.components[0].id, "R1");
    EXPECT_EQ(sheet.components[1].id, "R6");
    EXPECT_EQ(sheet.components[1].designatorAttribute.content, "R6");
    EXPECT_EQ(sheet.designatorCounters.at("R"), 6);
    EXPECT_EQ(sheet.designatorCounters.at("C"), 2);

    sheet.removeComponent("R6");
    EXPECT_EQ(sheet.nextDesignator("R"), "R7");
    sheet.reindexDesignators();
    EXPECT_EQ(sheet.designatorCounters.at("R"), 5);
}

TEST_F(SheetTest, DesignatorNumbersBeyondTheCounterRangeAreNotCounted) {
    for (const char* id : {"R99999999999999", "R2147483647", "R3"}) sheet.components.push_back(part(id));
    sheet.reindexDesignators();
    EXPECT_EQ(sheet.designatorCounters.at("R"), 3);
    EXPECT_EQ(sheet.nextDesignator("R"), "R4");
    sheet.designatorCounters["Q"] = 2147483647;
    sheet.components.push_back(part("Q2147483647_1"));
    EXPECT_EQ(sheet.nextDesignator("Q"), "Q2147483647_2");
}

TEST_F(SheetTest, NextDesignatorSkipsNumbersInUse) {
    sheet.components.push_back(part("C1"));
    sheet.components.push_back(part("C2"));
    EXPECT_EQ(sheet.nextDesignator("C"), "C3");
    EXPECT_EQ(sheet.designatorCounters.at("C"), 3);
}

TEST_F(SheetTest, FindByRefTestsShownTextAndIdOnEachComponentInTurn) {
    sheet.components.push_back(part("U1A", "U1"));
    EXPECT_EQ(sheet.findComponentByRef("U1"), &sheet.components[0]);
    sheet.components.insert(sheet.components.begin(), part("U1", ""));
    EXPECT_EQ(sheet.findComponentByRef("U1")->id, "U1");
    EXPECT_EQ(sheet.findComponentByRef("nope"), nullptr);
    EXPECT_EQ(sheet.findComponent("U1A")->designatorAttribute.content, "U1");
}

TEST_F(SheetTest, RemoveTakesEveryHolderOfTheId) {
    for (const char* id : {"R1", "X", "R1", "Y"}) sheet.components.push_back(part(id));
    sheet.removeComponent("R1");
    ASSERT_EQ(sheet.components.size(), 2u);
    EXPECT_EQ(sheet.components[0].id, "X");
    EXPECT_EQ(sheet.components[1].id, "Y");
    sheet.removeComponent("absent");
    EXPECT_EQ(sheet.components.size(), 2u);
}

TEST_F(SheetTest, ClipboardRecordsAreNumberedByTheirKind) {
    ClipboardComponent label;
    label.type = "NetLabel";
    label.designatorAttribute.content = "keep";
    PlacedComponent* a = sheet.addFromClipboard(label, {10, 20});
    EXPECT_EQ(a->id, "NetLabel1");
    EXPECT_EQ(a->designatorAttribute.content, "keep");
    EXPECT_EQ(a->x, 10.f);

    ClipboardComponent res;
    res.type = "Device:Resistor_Small";
    res.designatorPrefix = "X";
    PlacedComponent* b = sheet.addFromClipboard(res, {0, 0});
    EXPECT_EQ(b->id, "R1");
    EXPECT_EQ(b->designatorAttribute.content, "R1");
    EXPECT_TRUE(b->pins.empty());
}

TEST(PlacedComponentTest, LocalToSheetTurnsThenMoves) {
    PlacedComponent c;
    c.x = 100;
    c.y = 50;
    c.rotation = 90;
    PointF p = c.localToSheet({10, 0});
    EXPECT_NEAR(p.x, 100.f, 1e-4);
    EXPECT_NEAR(p.y, 60.f, 1e-4);
    PlacedComponent copy = c;
    copy.pins.push_back({});
    EXPECT_EQ(c.pinCount(), 0u);
    EXPECT_EQ(copy.pinCount(), 1u);
}

} // namespace
