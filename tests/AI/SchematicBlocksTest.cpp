#include "AI/SchematicBlocks.hpp"

#include "AI/BlockStreamTestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct AnchorCase {
    const char* name;
    std::string payload;
    std::vector<std::string> found;
    PointF anchor;
};
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class BlockAnchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(BlockAnchor, MatchesPartsAndAnchorsTheBlock) {
    auto s = blocktest::makeBlockSheet();
    // R3 is also known by a shown reference that differs from its id.
    s.doc->sheet.findComponent("R3")->designatorAttribute.content = "RX";
    std::vector<BlockPlacement> placements;
    PointF anchor;
    const bool ok = matchBlockComponents(parseBlockPayload(GetParam().payload), *s.doc, placements, anchor);
    std::vector<std::string> found;
    for (const auto& p : placements) found.push_back(p.designator);
    EXPECT_EQ(found, GetParam().found);
    EXPECT_EQ(ok, !GetParam().found.empty());
    if (ok) {
        EXPECT_FLOAT_EQ(anchor.x, GetParam().anchor.x);
        EXPECT_FLOAT_EQ(anchor.y, GetParam().anchor.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockAnchor,
    ::testing::Values(
        AnchorCase{"mainPartWithThreePins", R"({"components": [{"id": "R1"}, {"id": "U1"}]})", {"R1", "U1"}, {100, 100}},
        AnchorCase{"meanOfTwoPinParts", R"({"components": [{"id": "R1"}, {"id": "R2"}]})", {"R1", "R2"}, {250, 200}},
        AnchorCase{"bySecondReferenceAndOnce", R"({"components": [{"id": "RX"}, {"id": "R3"}, {"id": "Q9"}]})",
                   {"R3"}, {500, 500}},
        AnchorCase{"noneOnTheSheet", R"({"components": [{"id": "Q9"}]})", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchematicBlocks, ClearingListsTheBlocksWiringLabelsAndMarks) {
    auto s = blocktest::makeBlockSheet();
    const BlockClearing clearing =
        collectBlockClearing(parseBlockPayload(blocktest::kPayload), s.doc->sheet, s.doc->wires, s.doc->graphics);
    EXPECT_EQ(clearing.components, std::vector<std::string>{s.label});
    EXPECT_EQ(clearing.wires, (std::vector<int32_t>{s.blockWire, s.labelWire}));
    EXPECT_EQ(clearing.drawingItems, (std::set<int32_t>{s.frame, s.blockRatsnest}));

    const auto commands = blockClearingCommands(clearing, s.doc->sheet, s.doc->wires, s.doc->graphics);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NE(dynamic_cast<DeleteCommand*>(commands[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<DeleteGraphicsCommand*>(commands[1].get()), nullptr);
    // Nothing is performed by building them.
    EXPECT_TRUE(s.doc->wires.find(s.blockWire));

    // Only what touches the block's own parts is listed.
    const BlockClearing none = collectBlockClearing(parseBlockPayload(R"({"id": "z", "components": [{"id": "R2"}]})"),
                                                    s.doc->sheet, s.doc->wires, s.doc->graphics);
    EXPECT_EQ(none.drawingItems, std::set<int32_t>{s.blockRatsnest});
    EXPECT_TRUE(none.wires.empty());
    const BlockClearing onlyU1 = collectBlockClearing(
        parseBlockPayload(R"({"id": "z", "components": [{"id": "U1"}]})"), s.doc->sheet, s.doc->wires, s.doc->graphics);
    EXPECT_EQ(onlyU1.wires, std::vector<int32_t>{s.blockWire}) << "only the wires at the block's own parts";
    EXPECT_TRUE(onlyU1.components.empty());
    EXPECT_EQ(onlyU1.drawingItems, std::set<int32_t>{s.blockRatsnest});
}

TEST(SchematicBlocks, PlacementIsOneStepThatUndoesExactly) {
    auto s = blocktest::makeBlockSheet();
    const std::string before = cmdtest::sheetText(*s.doc);
    const auto payload = parseBlockPayload(blocktest::kPayload);
    const auto clearing = blockClearingCommands(
        collectBlockClearing(payload, s.doc->sheet, s.doc->wires, s.doc->graphics), s.doc->sheet, s.doc->wires,
        s.doc->graphics);
    PointF boxMin, boxMax;
    ASSERT_TRUE(placeAiBlockOnSheet(blocktest::kPayload, s.doc->sheet, s.doc->wires, s.doc->graphics, s.doc->nets,
                                    s.doc->history, {100, 100}, *s.doc, boxMin, boxMax, clearing));
    EXPECT_EQ(s.doc->history.undoCount(), 1u);
    EXPECT_LT(boxMin.x, 40.f);
    EXPECT_GT(boxMax.x, 140.f);
    int frames = 0;
    for (const auto& [id, rect] : s.doc->graphics.rects) frames += rect.name == "AI Block: Filter";
    EXPECT_EQ(frames, 1);
    // The new wires join the pins they name.
    EXPECT_EQ(s.doc->nets.netOfPin("U1", "3"), s.doc->nets.netOfPin("R1", "1"));
    EXPECT_FALSE(s.doc->nets.netOfPin("U1", "3").empty());
    const std::string after = cmdtest::sheetText(*s.doc);
    ASSERT_TRUE(s.doc->history.undo().ok);
    EXPECT_EQ(cmdtest::sheetText(*s.doc), before);
    ASSERT_TRUE(s.doc->history.redo().ok);
    EXPECT_EQ(cmdtest::sheetText(*s.doc), after);

    // Refused without a change: an invalid payload, a block not on the sheet.
    for (const char* bad : {"nonsense", R"({"components": [{"id": "Q9"}]})"}) {
        EXPECT_FALSE(placeAiBlockOnSheet(bad, s.doc->sheet, s.doc->wires, s.doc->graphics, s.doc->nets,
                                         s.doc->history, {0, 0}, *s.doc, boxMin, boxMax, {}));
        EXPECT_EQ(s.doc->history.undoCount(), 1u);
        EXPECT_EQ(cmdtest::sheetText(*s.doc), after);
    }
}

TEST(SchematicBlocks, RatsnestLinesGoOnceTheirEndsShareANet) {
    auto s = blocktest::makeBlockSheet();
    GraphicItems& g = s.doc->graphics;
    const PlacedComponent& u1 = *s.doc->sheet.findComponent("U1");
    const PlacedComponent& r1 = *s.doc->sheet.findComponent("R1");
    const PlacedComponent& r2 = *s.doc->sheet.findComponent("R2");
    auto pinAt = [](const PlacedComponent& c, int i) { return c.localToSheet({c.pins[i].x, c.pins[i].y}); };
    GraphicItems::Line joined;  // U1.3 - R1.1: the block wire joins them
    joined.name = "AI Ratsnest|U1.3-R1.1";
    joined.x1 = pinAt(u1, 2).x, joined.y1 = pinAt(u1, 2).y, joined.x2 = pinAt(r1, 0).x, joined.y2 = pinAt(r1, 0).y;
    const int32_t joinedId = g.addLine(joined);
    GraphicItems::Line apart = joined;  // U1.1 - R2.1: not wired
    apart.name = "AI Ratsnest|U1.1-R2.1";
    apart.x1 = pinAt(u1, 0).x, apart.y1 = pinAt(u1, 0).y, apart.x2 = pinAt(r2, 0).x, apart.y2 = pinAt(r2, 0).y;
    const int32_t apartId = g.addLine(apart);
    GraphicItems::Line plainJoined = joined;  // not a ratsnest line
    plainJoined.name = "Line";
    const int32_t plainId = g.addLine(plainJoined);

    EXPECT_EQ(pruneAiRatsnest(g, s.doc->sheet, s.doc->wires, s.doc->nets), 1);
    EXPECT_FALSE(g.lines.count(joinedId));
    EXPECT_TRUE(g.lines.count(apartId));
    EXPECT_TRUE(g.lines.count(plainId));
    EXPECT_EQ(pruneAiRatsnest(g, s.doc->sheet, s.doc->wires, s.doc->nets), 0);
}

} // namespace
