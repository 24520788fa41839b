// Board edit commands: item-state edits, flips and zone lists, placement,
// deletion, moves, rotation and alignment, designators, vias and holes. Each
// command's do, undo and redo restore the whole board (its file text plus the
// unplaced list, zone fills and footprint poses).
#include "CommandTestSupport.hpp"

#include "commands/pcb/PcbDeletionCommands.hpp"
#include "commands/pcb/PcbDesignatorCommands.hpp"
#include "commands/pcb/PcbItemStateCommands.hpp"
#include "commands/pcb/PcbMoveCommand.hpp"
#include "commands/pcb/PcbPlacementCommands.hpp"
#include "commands/pcb/PcbRotateAlignCommands.hpp"
#include "commands/pcb/PlaceBoardItemCommand.hpp"
#include "core/Notifications.hpp"
#include "documents/CommandJournal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using cmdtest::boardText;
using cmdtest::roundTrip;

PcbZone squareZone(int32_t id, float x, const std::string& net) {
    PcbZone z;
    z.id = id;
    z.net = net;
    z.outline = {{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}};
    z.fillPolygons = {{{x + 5, 5}, {x + 95, 5}, {x + 95, 95}}};
    return z;
}

// R1 at (0, 0) and R2 at (300, 0) (pads at x = -40 and 40); track 1 from
// R1 pad 2 to R2 pad 1 (net N1); track 2 A-B-C-D (net N2); via 1 at
// (100, 250) with track 3 ending on it and track 4 ending 0.2 beside it;
// hole 1; one zone; a text and a line.
std::unique_ptr<PcbDocument> makeBoard() {
    cmdtest::registerFootprints();
    auto doc = std::make_unique<PcbDocument>("board", true);
    doc->footprints.placeFromLibrary("Test:R0805", "R1", {0, 0});
    doc->footprints.placeFromLibrary("Test:R0805", "R2", {300, 0});
    for (auto& [name, fp] : doc->footprints.footprints) {
        fp.pads[0].net = name == "R1" ? "N0" : "N1";
        fp.pads[1].net = name == "R1" ? "N1" : "N3";
    }
    Trace t1;
    t1.id = 1;
    t1.net = "N1";
    t1.points = {{40, 0}, {260, 0}};
    doc->traces.putTrace(t1);
    Trace t2;
    t2.id = 2;
    t2.net = "N2";
    t2.points = {{0, 500}, {100, 500}, {200, 500}, {300, 500}};
    doc->traces.putTrace(t2);
    Trace t3;
    t3.id = 3;
    t3.net = "N2";
    t3.points = {{100, 250}, {100, 400}};
    doc->traces.putTrace(t3);
    Trace t4;
    t4.id = 4;
    t4.net = "N2";
    t4.points = {{100.2f, 250}, {300, 250}};
    doc->traces.putTrace(t4);
    PcbVia v;
    v.id = 1;
    v.x = 100;
    v.y = 250;
    v.net = "N2";
    doc->traces.putVia(v);
    doc->traces.addHole({600, 600}, 120, false);
    doc->zones.zones.push_back(squareZone(1, 1000, "GND"));
    doc->zones.nextZoneId = 2;
    GraphicItems::Text text;
    text.x = 10, text.y = 20, text.content = "LOGO", text.layer = 35;
    doc->graphics.addText(text);
    GraphicItems::Line line;
    line.x2 = 50, line.layer = 44;
    doc->graphics.addLine(line);
    return doc;
}

// `make` builds the command as its creator does, changing the live board
// first where the creator does (property edits, zone lists).
struct BoardCase {
    const char* name;
    std::function<std::shared_ptr<ICommand>(PcbDocument&)> make;
    std::function<void(PcbDocument&)> checkAfter;
    std::function<void(PcbDocument&)> setup = {};
};

class BoardCommandTable : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardCommandTable, DoUndoRedoRestoreTheWholeBoard) {
    auto doc = makeBoard();
    if (GetParam().setup) GetParam().setup(*doc);
    const std::string before = boardText(*doc);
    auto cmd = GetParam().make(*doc);
    roundTrip(doc->history, cmd, [&] { return boardText(*doc); }, before);
    GetParam().checkAfter(*doc);
    cmdtest::settleConnectivity(*doc);
}

std::shared_ptr<ICommand> editTrackWidth(PcbDocument& d) {
    PcbItemsSnapshot keys;
    keys.tracks[1] = {};
    keys.footprints["R1"] = {};
    PcbItemsSnapshot::addDrawing(keys, d.graphics, 1);
    PcbItemsSnapshot before = PcbItemsSnapshot::capture(keys, d.footprints, d.traces, d.graphics);
    d.traces.findTrace(1)->width = 25;
    d.footprints.find("R1")->value = "4k7";
    d.graphics.texts[1].content = "NEW";
    PcbItemsSnapshot after = PcbItemsSnapshot::capture(before, d.footprints, d.traces, d.graphics);
    return std::make_shared<PcbEditItemsCommand>(d.footprints, d.traces, d.graphics, before, after);
}

const BoardCase kBoardCases[] = {
    {"EditItems", editTrackWidth,
     [](PcbDocument& d) {
         EXPECT_FLOAT_EQ(d.traces.findTrace(1)->width, 25.f);
         EXPECT_EQ(d.graphics.texts[1].content, "NEW");
     }},
    {"Flip",
     [](PcbDocument& d) {
         return std::make_shared<PcbFlipItemsCommand>(&d.footprints, &d.traces, &d.graphics,
                                                      std::set<std::string>{"R1"}, std::set<int32_t>{1},
                                                      std::set<int32_t>{1}, std::set<int32_t>{1});
     },
     [](PcbDocument& d) {
         EXPECT_EQ(d.footprints.find("R1")->layer, 31);
         EXPECT_EQ(d.footprints.find("R1")->pads[0].layers[0], 31);
         EXPECT_FLOAT_EQ(d.traces.findVia(1)->y, -250.f);
         EXPECT_EQ(d.graphics.texts[1].layer, 36);
     }},
    {"SetZones",
     [](PcbDocument& d) {
         std::vector<PcbZone> before = d.zones.zones;
         d.zones.zones.push_back(squareZone(2, 2000, "VCC"));
         return std::make_shared<PcbSetZonesCommand>(d.zones.zones, before, d.zones.zones);
     },
     [](PcbDocument& d) { EXPECT_EQ(d.zones.zones.size(), 2u); }},
    {"AutoPlace",
     [](PcbDocument& d) {
         return std::make_shared<PcbAutoPlaceCommand>(
             d.footprints, d.traces, std::vector<FootprintPlacement>{{"R2", 400, 0, 0, 31}, {"R9", 1, 1, 0, 0}});
     },
     [](PcbDocument& d) {
         EXPECT_FLOAT_EQ(d.footprints.find("R2")->x, 400.f);
         EXPECT_EQ(d.footprints.find("R2")->layer, 31);
         EXPECT_EQ(d.traces.findTrace(1)->points[1], (Vec2f{360, 0}));
     }},
    {"PlaceFromUnplaced",
     [](PcbDocument& d) {
         return std::make_shared<PlaceFootprintCommand>(d.footprints, d.unplaced, "R5", "Test:R0805", 700.f, 700.f,
                                                        90.f);
     },
     [](PcbDocument& d) {
         ASSERT_NE(d.footprints.find("R5"), nullptr);
         EXPECT_FLOAT_EQ(d.footprints.find("R5")->rotation, 90.f);
         EXPECT_EQ(d.unplaced.count("R5"), 0u);
     },
     [](PcbDocument& d) { d.unplaced["R5"] = "Test:R0805"; }},
    {"AddCustomFootprint",
     [](PcbDocument& d) {
         PlacedFootprint logo;
         logo.name = "LOGO1";
         logo.x = 50;
         return std::make_shared<AddCustomFootprintCommand>(d.footprints, logo);
     },
     [](PcbDocument& d) { EXPECT_NE(d.footprints.find("LOGO1"), nullptr); }},
    {"DeleteItems",
     [](PcbDocument& d) {
         return std::make_shared<DeletePcbItemsCommand>(&d.footprints, &d.traces, &d.graphics,
                                                        std::set<std::string>{"R2"}, std::set<int32_t>{1},
                                                        std::set<int32_t>{1}, std::set<int32_t>{1},
                                                        std::set<int32_t>{1, 2}, &d.zones, std::set<int32_t>{1},
                                                        &d.connectivity);
     },
     [](PcbDocument& d) {
         EXPECT_EQ(d.footprints.find("R2"), nullptr);
         EXPECT_TRUE(d.traces.vias.empty());
         EXPECT_TRUE(d.zones.zones.empty());
     }},
    {"DeleteTraceSegment",
     [](PcbDocument& d) {
         return std::make_shared<DeleteTraceCommand>(d.traces, &d, std::vector<int32_t>{},
                                                     std::vector<std::pair<int32_t, int32_t>>{{2, 1}});
     },
     [](PcbDocument& d) {
         EXPECT_EQ(d.traces.findTrace(2)->points.size(), 2u);
         ASSERT_NE(d.traces.findTrace(5), nullptr);  // the cut-off part, same id on redo
         EXPECT_EQ(d.traces.findTrace(5)->points.front(), (Vec2f{200, 500}));
     }},
    {"Unplace",
     [](PcbDocument& d) {
         d.editor.selectedFootprints = {"R1"};
         return std::make_shared<Unplace_Footprint_Command>(d.footprints, d.traces, d, d.editor);
     },
     [](PcbDocument& d) {
         EXPECT_EQ(d.footprints.find("R1"), nullptr);
         EXPECT_EQ(d.unplaced.at("R1"), "Test:R0805");
         EXPECT_NE(d.traces.findTrace(1), nullptr);  // tracks stay
     }},
    {"MoveFootprintWithTracks",
     [](PcbDocument& d) {
         PcbMoveState before, after;
         before.footprints["R2"] = {300, 0};
         after.footprints["R2"] = {300, 100};
         before.tracks[1] = d.traces.findTrace(1)->points;
         after.tracks[1] = {{40, 0}, {260, 100}};
         before.zoneOutlines[1] = d.zones.zones[0].outline;
         after.zoneOutlines[1] = before.zoneOutlines[1];
         for (auto& p : after.zoneOutlines[1]) p.y += 50;
         before.texts[1] = {10, 20};
         after.texts[1] = {10, 70};
         return std::make_shared<PcbMoveCommand>(d.footprints, d.traces, d.graphics, before, after, &d.zones,
                                                 &d.connectivity);
     },
     [](PcbDocument& d) {
         EXPECT_FLOAT_EQ(d.footprints.find("R2")->y, 100.f);
         EXPECT_FLOAT_EQ(d.zones.zones[0].fillPolygons[0][0].y, 55.f);  // the fill moved along
         EXPECT_FLOAT_EQ(d.graphics.texts[1].y, 70.f);
     }},
    {"Rotate",
     [](PcbDocument& d) {
         return std::make_shared<PcbRotateCommand>(d.footprints, d.traces, std::set<std::string>{"R1"}, 90.f);
     },
     [](PcbDocument& d) {
         EXPECT_FLOAT_EQ(d.footprints.find("R1")->rotation, 90.f);
         EXPECT_NEAR(d.traces.findTrace(1)->points[0].x, 0.f, 1e-4);
         EXPECT_NEAR(d.traces.findTrace(1)->points[0].y, 40.f, 1e-4);
     }},
    {"RotateGraphic",
     [](PcbDocument& d) {
         return std::make_shared<PcbRotateGraphicCommand>(d.graphics, std::set<int32_t>{1, 2}, 45.f);
     },
     [](PcbDocument& d) { EXPECT_FLOAT_EQ(d.graphics.texts[1].angle, 45.f); }},
    {"Align",
     [](PcbDocument& d) {
         d.editor.selectedFootprints = {"R1", "R2"};
         return std::make_shared<PcbAlignCommand>(d.footprints, d.traces, d.editor, 0);
     },
     [](PcbDocument& d) {
         EXPECT_FLOAT_EQ(d.footprints.find("R1")->y, 30.f);
         EXPECT_FLOAT_EQ(d.footprints.find("R2")->y, 30.f);
         EXPECT_EQ(d.traces.findTrace(1)->points[0], (Vec2f{40, 30}));
     },
     [](PcbDocument& d) { d.footprints.find("R2")->y = 60; }},
    {"MoveDesignator",
     [](PcbDocument& d) {
         return std::make_shared<PcbMoveDesignatorCommand>(d.footprints,
                                                           PcbMoveDesignatorCommand::Offsets{{"R1", {0, -60}}},
                                                           PcbMoveDesignatorCommand::Offsets{{"R1", {30, -90}}});
     },
     [](PcbDocument& d) { EXPECT_EQ(d.footprints.find("R1")->designator->pos, (Vec2f{30, -90})); }},
    {"RotateDesignator",
     [](PcbDocument& d) {
         return std::make_shared<PcbRotateDesignatorCommand>(d.footprints, std::set<std::string>{"R1", "R9"}, 90.f);
     },
     [](PcbDocument& d) { EXPECT_FLOAT_EQ(d.footprints.find("R1")->designator->angle, 80.f); },
     [](PcbDocument& d) { d.footprints.find("R1")->designator->angle = 350; }},
    {"PlaceVia",
     [](PcbDocument& d) {
         PcbVia templ;
         templ.net = "GND";
         templ.diameter = 30;
         return std::make_shared<PlaceBoardItemCommand>(d.traces, Vec2f{5, 5}, templ);
     },
     [](PcbDocument& d) {
         ASSERT_NE(d.traces.findVia(2), nullptr);
         EXPECT_FLOAT_EQ(d.traces.findVia(2)->diameter, 30.f);
     }},
    {"PlaceHole",
     [](PcbDocument& d) { return std::make_shared<PlaceBoardItemCommand>(d.traces, Vec2f{7, 8}, 125.f); },
     [](PcbDocument& d) {
         ASSERT_NE(d.traces.findHole(2), nullptr);
         EXPECT_FALSE(d.traces.findHole(2)->plated);
     }},
};

INSTANTIATE_TEST_SUITE_P(Commands, BoardCommandTable, ::testing::ValuesIn(kBoardCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> refsOf(const ICommand& c) {
    std::vector<std::string> ids;
    c.affectedIds(ids);
    return ids;
}

bool notified(const std::string& part) {
    for (const auto& e : Notifications::instance().entries())
        if (e.message.find(part) != std::string::npos) return true;
    return false;
}

// ---- item state ----

TEST(PcbEditItemsCommand, DeletedTrackComesBackDeletedFootprintDoesNot) {
    auto doc = makeBoard();
    auto cmd = editTrackWidth(*doc);
    doc->history.execute(cmd);
    doc->traces.removeTrace(1);
    doc->footprints.remove("R1");
    doc->history.undo();
    ASSERT_NE(doc->traces.findTrace(1), nullptr);
    EXPECT_FLOAT_EQ(doc->traces.findTrace(1)->width, 10.f);
    EXPECT_EQ(doc->footprints.find("R1"), nullptr);
    auto ids = refsOf(*cmd);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "trace:1"), 2);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "net:N1"), 2);
}

TEST(PcbFlipItemsCommand, AnyNonFrontSideBecomesFrontAndViaMirrors) {
    auto doc = makeBoard();
    doc->footprints.find("R2")->layer = 5;
    PcbFlipItemsCommand flip(&doc->footprints, &doc->traces, nullptr, {"R2"}, {1}, {}, {});
    flip.execute();
    EXPECT_EQ(doc->footprints.find("R2")->layer, 0);
    EXPECT_FLOAT_EQ(doc->traces.findVia(1)->y, -250.f);
    PcbFlipItemsCommand viasOnly(nullptr, &doc->traces, nullptr, {}, {1}, {}, {});
    viasOnly.execute();
    EXPECT_FLOAT_EQ(doc->traces.findVia(1)->y, 250.f);
    EXPECT_EQ(refsOf(flip), (std::vector<std::string>{"fp:R2", "via:1"}));
}

TEST(PcbSetZonesCommand, RepeatedUndoChangesNothingAndEmptyBeforeEmptiesTheList) {
    auto doc = makeBoard();
    std::vector<PcbZone> after = doc->zones.zones;
    auto cmd = std::make_shared<PcbSetZonesCommand>(doc->zones.zones, std::vector<PcbZone>{}, after);
    doc->history.execute(cmd);
    EXPECT_EQ(doc->zones.zones.size(), 1u);
    cmd->undo();
    EXPECT_TRUE(doc->zones.zones.empty());
    doc->zones.zones.push_back(squareZone(7, 0, "X"));
    cmd->undo();  // not applied: nothing
    EXPECT_EQ(doc->zones.zones.size(), 1u);
}

// ---- placement ----

TEST(PcbAutoPlaceCommand, SkipsAbsentPartsAndKeepsOrFlipsSides) {
    auto doc = makeBoard();
    doc->footprints.flipFootprints({"R1"});
    PcbAutoPlaceCommand cmd(doc->footprints, doc->traces,
                            {{"R1", 0, 0, 0, -1}, {"R2", 300, 0, 0, 0}, {"NOPE", 0, 0, 0, 0}});
    EXPECT_EQ(cmd.after().size(), 2u);
    EXPECT_EQ(cmd.after().at("R1").side, 31);
    auto ids = refsOf(cmd);
    EXPECT_EQ(ids, (std::vector<std::string>{"fp:R1", "fp:R2", "fp:R1", "fp:R2"}));

    PcbAutoPlaceCommand toFront(doc->footprints, doc->traces, {{"R1", 0, 0, 0, 0}});
    toFront.execute();
    EXPECT_EQ(doc->footprints.find("R1")->layer, 0);
    toFront.undo();
    EXPECT_EQ(doc->footprints.find("R1")->layer, 31);
}

TEST(PcbAutoPlaceCommand, TrackEndFollowsOnlyWhereThePadWasUnderTheNewRotation) {
    auto doc = makeBoard();
    int calls = 0;
    PcbAutoPlaceCommand cmd(doc->footprints, doc->traces, {{"R1", 100, 0, 90, -1}});
    cmd.followUp = [&] { ++calls; };
    cmd.execute();
    // Pad 2 of R1 at the old place with the new rotation is (0, 40), where no
    // track ends: track 1's end at (40, 0) stays.
    EXPECT_EQ(doc->traces.findTrace(1)->points[0], (Vec2f{40, 0}));
    cmd.undo();
    EXPECT_EQ(calls, 2);
    PcbAutoPlaceCommand straight(doc->footprints, doc->traces, {{"R1", 100, 0, 0, -1}});
    straight.execute();
    EXPECT_EQ(doc->traces.findTrace(1)->points[0], (Vec2f{140, 0}));
    straight.undo();
    EXPECT_EQ(doc->traces.findTrace(1)->points[0], (Vec2f{40, 0}));
}

TEST(PlaceFootprintCommand, MissingLibraryFootprintIsRefusedAndStaysUnplaced) {
    auto doc = makeBoard();
    doc->unplaced["U3"] = "Gone:Nothing";
    const std::string before = boardText(*doc);
    doc->history.execute(
        std::make_shared<PlaceFootprintCommand>(doc->footprints, doc->unplaced, "U3", "Gone:Nothing", 0.f, 0.f, 0.f));
    EXPECT_EQ(boardText(*doc), before);
    EXPECT_TRUE(notified("Cannot place U3"));
    doc->history.undo();
    EXPECT_EQ(boardText(*doc), before);
    EXPECT_FALSE(PlaceFootprintCommand::check(doc->footprints, "R1", "Test:R0805").ok);  // name on the board
}

TEST(PlaceFootprintCommand, NameAlreadyOnTheBoardIsNotRemovedByUndo) {
    auto doc = makeBoard();
    doc->unplaced["R1"] = "Test:R0805";
    auto cmd = std::make_shared<PlaceFootprintCommand>(doc->footprints, doc->unplaced, "R1", "Test:R0805", 9.f, 9.f, 0.f);
    doc->history.execute(cmd);
    EXPECT_FALSE(cmd->placed());
    doc->history.undo();
    EXPECT_NE(doc->footprints.find("R1"), nullptr);
}

TEST(AddCustomFootprintCommand, UndoBeforeExecuteChangesNothingTakenNameComesBack) {
    auto doc = makeBoard();
    PlacedFootprint logo;
    logo.name = "R1";
    AddCustomFootprintCommand cmd(doc->footprints, logo);
    const std::string before = boardText(*doc);
    cmd.undo();
    EXPECT_EQ(boardText(*doc), before);
    cmd.execute();
    EXPECT_TRUE(doc->footprints.find("R1")->pads.empty());
    cmd.undo();
    EXPECT_EQ(boardText(*doc), before);
}

// ---- deletion ----

TEST(DeletePcbItemsCommand, ZonesReturnToTheirPlacesInTheList) {
    auto doc = makeBoard();
    doc->zones.zones.clear();
    for (int i = 0; i < 6; ++i) doc->zones.zones.push_back(squareZone(10 + i, 0, "Z" + std::to_string(i)));
    const std::string before = boardText(*doc);
    doc->history.execute(std::make_shared<DeletePcbItemsCommand>(nullptr, nullptr, nullptr, std::set<std::string>{},
                                                                 std::set<int32_t>{}, std::set<int32_t>{},
                                                                 std::set<int32_t>{}, std::set<int32_t>{}, &doc->zones,
                                                                 std::set<int32_t>{11, 14, 15}, nullptr));
    EXPECT_EQ(doc->zones.zones.size(), 3u);
    doc->history.undo();
    EXPECT_EQ(boardText(*doc), before);
}

TEST(DeletePcbItemsCommand, FootprintNetsAreRefreshedAfterExecuteAndUndo) {
    auto doc = makeBoard();
    cmdtest::settleConnectivity(*doc);
    auto cmd = std::make_shared<DeletePcbItemsCommand>(&doc->footprints, &doc->traces, &doc->graphics,
                                                       std::set<std::string>{"R2"}, std::set<int32_t>{},
                                                       std::set<int32_t>{}, std::set<int32_t>{}, std::set<int32_t>{},
                                                       &doc->zones, std::set<int32_t>{}, &doc->connectivity);
    doc->history.execute(cmd);
    EXPECT_EQ(doc->connectivity.lastTag(), "nets:N1,N3");
    cmdtest::settleConnectivity(*doc);
    doc->history.undo();
    EXPECT_EQ(doc->connectivity.lastTag(), "nets:N1,N3");
    cmdtest::settleConnectivity(*doc);
    EXPECT_EQ(refsOf(*cmd), (std::vector<std::string>{"fp:R2"}));
}

TEST(DeleteTraceCommand, SegmentsZeroAndTwoAndATwoPointTrack) {
    auto doc = makeBoard();
    const std::string before = boardText(*doc);
    doc->history.execute(std::make_shared<DeleteTraceCommand>(
        doc->traces, doc.get(), std::vector<int32_t>{}, std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {2, 2}, {1, 0}}));
    ASSERT_NE(doc->traces.findTrace(2), nullptr);
    EXPECT_EQ(doc->traces.findTrace(2)->points, (std::vector<Vec2f>{{100, 500}, {200, 500}}));
    EXPECT_EQ(doc->traces.findTrace(1), nullptr);
    doc->history.undo();
    EXPECT_EQ(boardText(*doc), before);
}

TEST(DeleteTraceCommand, PairOfAWholeTrackIsIgnoredAndListedTwice) {
    auto doc = makeBoard();
    auto cmd = std::make_shared<DeleteTraceCommand>(doc->traces, doc.get(), std::vector<int32_t>{2},
                                                    std::vector<std::pair<int32_t, int32_t>>{{2, 1}});
    doc->history.execute(cmd);
    EXPECT_EQ(doc->traces.findTrace(2), nullptr);
    EXPECT_TRUE(cmd->splitOffIds().empty());
    auto ids = refsOf(*cmd);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "trace:2"), 2);
}

TEST(Unplace_Footprint_Command, FootprintThatCouldNotBePlacedAgainStaysOnTheBoard) {
    auto doc = makeBoard();
    doc->footprints.find("R1")->libName.clear();
    doc->footprints.find("R2")->libName = "Gone:Missing";
    doc->editor.selectedFootprints = {"R1", "R2"};
    const std::string before = boardText(*doc);
    auto cmd = std::make_shared<Unplace_Footprint_Command>(doc->footprints, doc->traces, *doc, doc->editor);
    doc->history.execute(cmd);
    EXPECT_EQ(boardText(*doc), before);
    EXPECT_EQ(cmd->refused(), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_TRUE(notified("Not unplaced (no library footprint to place it from again): R1, R2"));
}

// ---- move ----

TEST(PcbMoveCommand, NudgedViaDragsTrackEndsWithinATenthOnly) {
    auto doc = makeBoard();
    PcbMoveState before, after;
    before.vias[1] = {100, 250};
    after.vias[1] = {105, 250};
    doc->traces.findVia(1)->x = 105;  // the canvas moved it live
    auto cmd = std::make_shared<PcbMoveCommand>(doc->footprints, doc->traces, doc->graphics, before, after,
                                                &doc->zones, &doc->connectivity);
    doc->traces.findVia(1)->x = 100;  // as if the live move had not dragged the tracks yet
    doc->history.execute(cmd);
    EXPECT_EQ(doc->traces.findTrace(3)->points[0], (Vec2f{105, 250}));
    EXPECT_EQ(doc->traces.findTrace(4)->points[0], (Vec2f{100.2f, 250}));  // 0.2 away: stays
    doc->history.undo();
    EXPECT_EQ(doc->traces.findTrace(3)->points[0], (Vec2f{100, 250}));
    cmdtest::settleConnectivity(*doc);
}

TEST(PcbMoveCommand, NudgeWithoutTrackStatesMovesTheFootprintAloneAndUndoRestoresTracks) {
    auto doc = makeBoard();
    PcbMoveState before, after;
    before.footprints["R2"] = {300, 0};
    after.footprints["R2"] = {305, 0};
    auto cmd = std::make_shared<PcbMoveCommand>(doc->footprints, doc->traces, doc->graphics, before, after,
                                                &doc->zones, &doc->connectivity);
    doc->history.execute(cmd);
    EXPECT_EQ(doc->traces.findTrace(1)->points[1], (Vec2f{260, 0}));
    doc->traces.findTrace(1)->points[1] = {265, 0};  // a later tidy-up of the end
    doc->history.undo();
    EXPECT_EQ(doc->traces.findTrace(1)->points[1], (Vec2f{260, 0}));
    cmdtest::settleConnectivity(*doc);
}

TEST(PcbMoveCommand, UndoRestoresOnlyTheNetsOfWhatItMoved) {
    auto doc = makeBoard();
    PcbMoveState before, after;
    before.tracks[2] = doc->traces.findTrace(2)->points;
    after.tracks[2] = before.tracks[2];
    after.tracks[2][0].y = 510;
    auto cmd = std::make_shared<PcbMoveCommand>(doc->footprints, doc->traces, doc->graphics, before, after,
                                                &doc->zones, &doc->connectivity);
    doc->history.execute(cmd);
    // The nets of other copper change afterwards (a net rename, an update
    // from the schematic): undoing the move must leave them.
    doc->traces.findTrace(1)->net = "RENAMED";
    doc->traces.findVia(1)->net = "RENAMED";
    doc->traces.findTrace(2)->net = "ALSO";
    cmdtest::settleConnectivity(*doc);
    doc->history.undo();
    EXPECT_EQ(doc->traces.findTrace(1)->net, "RENAMED");
    EXPECT_EQ(doc->traces.findVia(1)->net, "RENAMED");
    EXPECT_EQ(doc->traces.findTrace(2)->net, "N2");  // the moved track's net from before
    EXPECT_EQ(cmd->trackNets().size(), 1u);
    // One net reference for the moved track, none for the rest of the board.
    auto ids = refsOf(*cmd);
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](const std::string& s) { return s.rfind("net:", 0) == 0; }), 1);
    cmdtest::settleConnectivity(*doc);
}

TEST(PcbMoveCommand, ConnectivityIsRebuiltInTheBackgroundNotOnTheCaller) {
    auto doc = makeBoard();
    cmdtest::settleConnectivity(*doc);
    PcbMoveState before, after;
    before.footprints["R1"] = {0, 0};
    after.footprints["R1"] = {0, 5};
    doc->history.execute(std::make_shared<PcbMoveCommand>(doc->footprints, doc->traces, doc->graphics, before, after,
                                                          &doc->zones, &doc->connectivity));
    // A background rebuild was started and is taken in by the next poll.
    EXPECT_TRUE(doc->connectivity.rebuildRunning.load());
    EXPECT_EQ(doc->connectivity.lastTag(), "PcbMoveCommand");
    cmdtest::settleConnectivity(*doc);
    EXPECT_FALSE(doc->connectivity.rebuildRunning.load());
}

TEST(PcbMoveCommand, ZoneWhoseOutlineChangedLosesItsFill) {
    auto doc = makeBoard();
    PcbMoveState before, after;
    before.zoneOutlines[1] = doc->zones.zones[0].outline;
    after.zoneOutlines[1] = before.zoneOutlines[1];
    for (auto& p : after.zoneOutlines[1]) p.x += 10;
    PcbMoveCommand cmd(doc->footprints, doc->traces, doc->graphics, before, after, &doc->zones, nullptr);
    doc->zones.zones[0].outline.push_back({1000, 50});  // edited to five points
    cmd.execute();
    EXPECT_TRUE(doc->zones.zones[0].fillPolygons.empty());
    EXPECT_EQ(doc->zones.zones[0].outline.size(), 4u);
}

// ---- rotate and align ----

TEST(PcbRotateCommand, AnglesWrapIntoZeroTo360) {
    EXPECT_FLOAT_EQ(normalizedAngleSum(300, 90), 30.f);
    EXPECT_FLOAT_EQ(normalizedAngleSum(10, -90), 280.f);
    EXPECT_FLOAT_EQ(normalizedAngleSum(270, 90), 0.f);
    auto doc = makeBoard();
    doc->footprints.find("R1")->rotation = 300;
    doc->footprints.find("R2")->rotation = 10;
    PcbRotateCommand a(doc->footprints, doc->traces, {"R1"}, 90);
    PcbRotateCommand b(doc->footprints, doc->traces, {"R2"}, -90);
    a.execute();
    b.execute();
    EXPECT_FLOAT_EQ(doc->footprints.find("R1")->rotation, 30.f);
    EXPECT_FLOAT_EQ(doc->footprints.find("R2")->rotation, 280.f);
    a.undo();
    b.undo();
    EXPECT_FLOAT_EQ(doc->footprints.find("R1")->rotation, 300.f);
    EXPECT_FLOAT_EQ(doc->footprints.find("R2")->rotation, 10.f);
}

TEST(PcbRotateCommand, TrackBetweenTwoRotatedFootprintsMovesBothEnds) {
    auto doc = makeBoard();
    PcbRotateCommand cmd(doc->footprints, doc->traces, {"R1", "R2"}, 180);
    cmd.execute();
    EXPECT_NEAR(doc->traces.findTrace(1)->points[0].x, -40.f, 1e-3);
    EXPECT_NEAR(doc->traces.findTrace(1)->points[1].x, 340.f, 1e-3);
    EXPECT_EQ(refsOf(cmd), (std::vector<std::string>{"fp:R1", "fp:R2", "trace:1"}));
}

TEST(PcbAlignCommand, ThreeFootprintsOnTheMeanAndAllGoneGivesNothing) {
    auto doc = makeBoard();
    doc->footprints.placeFromLibrary("Test:R0805", "R3", {600, 90});
    doc->footprints.find("R2")->y = 30;
    doc->editor.selectedFootprints = {"R1", "R2", "R3"};
    PcbAlignCommand row(doc->footprints, doc->traces, doc->editor, 0);
    row.execute();
    for (const char* n : {"R1", "R2", "R3"}) EXPECT_FLOAT_EQ(doc->footprints.find(n)->y, 40.f);
    EXPECT_FLOAT_EQ(doc->footprints.find("R3")->x, 600.f);
    row.undo();
    PcbAlignCommand column(doc->footprints, doc->traces, doc->editor, 1);
    column.execute();
    EXPECT_FLOAT_EQ(doc->footprints.find("R1")->x, 300.f);

    doc->editor.selectedFootprints = {"X", "Y"};
    PcbAlignCommand none(doc->footprints, doc->traces, doc->editor, 0);
    EXPECT_TRUE(refsOf(none).empty());
}

// ---- designators ----

TEST(PcbDesignatorCommands, RotationWrapsAndOffsetsLeaveTheChangedMark) {
    auto doc = makeBoard();
    PlacedFootprint& r1 = *doc->footprints.find("R1");
    r1.designator->angle = 10;
    PcbRotateDesignatorCommand rot(doc->footprints, {"R1"}, -90);
    rot.execute();
    EXPECT_FLOAT_EQ(r1.designator->angle, 280.f);
    rot.undo();
    EXPECT_FLOAT_EQ(r1.designator->angle, 10.f);

    r1.designator.reset();
    PcbRotateDesignatorCommand noText(doc->footprints, {"R1"}, 90);
    noText.execute();
    EXPECT_EQ(refsOf(noText), (std::vector<std::string>{"fp:R1"}));

    PlacedFootprint& r2 = *doc->footprints.find("R2");
    r2.designatorStale = false;
    PcbAlignDesignatorCommand align(doc->footprints, {{"R2", {0, 0}}}, {{"R2", {5, 5}}});
    align.execute();
    EXPECT_FALSE(r2.designatorStale);
    EXPECT_EQ(CommandJournal::journalName(align), "PcbAlignDesignatorCommand");
    doc->footprints.remove("R2");
    align.undo();  // gone: nothing happens
    EXPECT_EQ(refsOf(align), (std::vector<std::string>{"fp:R2"}));
}

// ---- vias and holes ----

TEST(PlaceBoardItemCommand, RedoKeepsTheIdAndReferencesNameTheNet) {
    auto doc = makeBoard();
    PcbVia templ;
    templ.net = "VCC";
    auto cmd = std::make_shared<PlaceBoardItemCommand>(doc->traces, Vec2f{1, 2}, templ);
    doc->history.execute(cmd);
    const int32_t id = cmd->placedId();
    doc->history.undo();
    doc->traces.addVia({9, 9}, "X", 20, 10);  // another via placed in between
    doc->history.redo();
    ASSERT_NE(doc->traces.findVia(id), nullptr);
    EXPECT_EQ(doc->traces.findVia(id)->net, "VCC");
    EXPECT_EQ(refsOf(*cmd), (std::vector<std::string>{"via:" + std::to_string(id), "net:VCC"}));

    PcbVia bare;
    PlaceBoardItemCommand noNet(doc->traces, Vec2f{}, bare);
    noNet.execute();
    EXPECT_EQ(refsOf(noNet)[1], "");
    PlaceBoardItemCommand hole(doc->traces, Vec2f{3, 4}, 80.f);
    hole.undo();  // before any execute: nothing
    hole.execute();
    EXPECT_FLOAT_EQ(doc->traces.findHole(hole.placedId())->diameter, 80.f);
    EXPECT_TRUE(refsOf(hole).empty());
}

} // namespace
