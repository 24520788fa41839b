#include "AI/BlockPlacementOrder.hpp"

#include "commands/schematic/SchematicComponentCommands.hpp"
#include "library/KicadLibraryStore.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

PendingConnection connection(const std::string& net, float x1, float y1, float x2, float y2) {
    return PendingConnection{net, net + ".a", net + ".b", x1, y1, x2, y2};
}

TEST(BlockPlacementOrder, ConnectionsAreWiredShortestFirst) {
    std::vector<PendingConnection> list{connection("long", 0, 0, 20, 10),   // 30
                                        connection("short", 5, 5, 5, 17),   // 12
                                        connection("mid", 0, 0, -10, -10)}; // 20
    sortForWiring(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].net, "short");
    EXPECT_EQ(list[1].net, "mid");
    EXPECT_EQ(list[2].net, "long");
    EXPECT_FLOAT_EQ(list[0].manhattanLength(), 12.f);
    EXPECT_FLOAT_EQ(list[2].manhattanLength(), 30.f);
}

struct SlotCase {
    const char* what;
    std::vector<ColumnSlot> slots;
    std::vector<std::string> expected;  // part names in order
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.what; }

class ColumnOrder : public ::testing::TestWithParam<SlotCase> {};

TEST_P(ColumnOrder, SlotsComeOutInColumnOrder) {
    std::vector<ColumnSlot> slots = GetParam().slots;
    sortColumnSlots(slots);
    std::vector<std::string> names;
    for (const auto& s : slots) names.push_back(s.part);
    EXPECT_EQ(names, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnOrder,
    ::testing::Values(
        SlotCase{"left column before right",
                 {{"right", +1, 10.f, 0}, {"left", -1, 50.f, 1}},
                 {"left", "right"}},
        SlotCase{"positions within 0.001 are equal, so the number decides",
                 {{"n3", +1, 20.0005f, 3}, {"n2", +1, 20.0000f, 2}},
                 {"n2", "n3"}},
        SlotCase{"a difference above 0.001 decides by position",
                 {{"far", -1, 20.01f, 0}, {"near", -1, 20.0f, 5}},
                 {"near", "far"}},
        SlotCase{"side, then position, then number over a mixed list",
                 {{"r30", +1, 30.f, 0}, {"l10b", -1, 10.f, 4}, {"r5", +1, 5.f, 1}, {"l10a", -1, 10.f, 2},
                  {"l0", -1, 0.f, 3}},
                 {"l0", "l10a", "l10b", "r5", "r30"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BlockPlacementOrder, MovesEnterAsOneMoveCommandThenOneTurnPerPart) {
    SchematicSheet sheet(KicadLibraryStore::instance());
    WireList wires;
    PlacedComponent a, b, c;
    a.id = "A1", b.id = "B1", c.id = "C1";
    a.x = 10, b.rotation = 90;
    sheet.components = {a, b, c};

    // Nothing moves or turns: no command at all.
    EXPECT_TRUE(partPlacementCommands(sheet, wires, {{"C1", {0, 0}, {0, 0}, 0, 0}}).empty());

    const std::vector<PartPlacementChange> changes{{"A1", {10, 0}, {40, 5}, 0, 0},
                                                   {"B1", {0, 0}, {0, 0}, 90, 180},
                                                   {"C1", {0, 0}, {-5, 0}, 0, 270}};
    const auto commands = partPlacementCommands(sheet, wires, changes);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_NE(dynamic_cast<MoveCommand*>(commands[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ChangeComponentRotationCommand*>(commands[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<ChangeComponentRotationCommand*>(commands[2].get()), nullptr);
    for (const auto& command : commands) command->execute();
    EXPECT_FLOAT_EQ(sheet.findComponent("A1")->x, 40.f);
    EXPECT_FLOAT_EQ(sheet.findComponent("A1")->y, 5.f);
    EXPECT_FLOAT_EQ(sheet.findComponent("B1")->rotation, 180.f);
    EXPECT_FLOAT_EQ(sheet.findComponent("C1")->x, -5.f);
    EXPECT_FLOAT_EQ(sheet.findComponent("C1")->rotation, 270.f);
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) (*it)->undo();
    EXPECT_FLOAT_EQ(sheet.findComponent("A1")->x, 10.f);
    EXPECT_FLOAT_EQ(sheet.findComponent("B1")->rotation, 90.f);
    EXPECT_FLOAT_EQ(sheet.findComponent("C1")->x, 0.f);
    EXPECT_FLOAT_EQ(sheet.findComponent("C1")->rotation, 0.f);
}

} // namespace
