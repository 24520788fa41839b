// The pour fill on boards with unusable geometry: the fill refuses it, names
// the item, and the board's owner posts the failure as an error.
#include "PcbTestBoards.hpp"

#include "core/Notifications.hpp"
#include "core/Units.hpp"
#include "pcb/zones/ZoneFill.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace {

// The test board with its pour moved to F.Cu, where the SIG track, the via
// and the resistors' pads all lie.
void pourOnTheFront(PcbDocument& doc) {
    pcbtest::fillBoard(doc);
    doc.zones.zones[0].layer = LayerFCu;
}

std::vector<PcbZone> fill(const PcbDocument& doc) {
    std::atomic<bool> cancel{false};
    return fillZones(doc.zones.zones, doc.footprints.snapshot(), doc.traces, {}, cancel);
}

TEST(ZoneFill, GeometryBeyondTheBoardsRangeLeavesThePourUnfilledAndNamesTheItem) {
    const float big = std::numeric_limits<float>::max();
    const struct {
        const char* problem;  // the start of the reason
        std::function<void(PcbDocument&)> spoil;
    } cases[] = {
        {"the zone's outline: x 1e+17 is beyond", [](PcbDocument& d) { d.zones.zones[0].outline[1].x = 1e17f; }},
        {"the zone: clearance 1e+30 is beyond", [](PcbDocument& d) { d.zones.zones[0].minClearance = 1e30f; }},
        {"a cut-out: width 1e+09 is beyond", [](PcbDocument& d) { d.zones.zones[0].cutouts[0].sx = 1e9f; }},
        {"via 3: diameter 3.4e+38 is beyond", [](PcbDocument& d) { d.traces.findVia(3)->diameter = 3.4e38f; }},
        {"via 3: x inf is beyond", [big](PcbDocument& d) { d.traces.findVia(3)->x = big * 2; }},
        {"track 5: width 2e+38 is beyond", [](PcbDocument& d) { d.traces.findTrace(5)->width = 2e38f; }},
        {"track 5: x -5e+06 is beyond", [](PcbDocument& d) { d.traces.findTrace(5)->points[3].x = -5e6f; }},
        {"pad 2 of R1: width 1e+30 is beyond",
         [](PcbDocument& d) { d.footprints.find("R1")->pads[1].w = 1e30f; }},
        {"pad 1 of R2: footprint x 5e+06 is beyond", [](PcbDocument& d) { d.footprints.find("R2")->x = 5e6f; }},
        {"keep-out zone 2: y 3e+38 is beyond",
         [](PcbDocument& d) {
             PcbZone keepout;
             keepout.keepout = keepout.copperpour = true;
             keepout.layer = LayerFCu;
             keepout.outline = {{0, 0}, {10, 0}, {10, 3e38f}};
             d.zones.add(keepout);
         }},
    };
    {
        PcbDocument sound("sound", true);
        pourOnTheFront(sound);
        const std::vector<PcbZone> filled = fill(sound);
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0].fillProblem, "");
        EXPECT_FALSE(filled[0].fillPolygons.empty());
    }
    for (const auto& c : cases) {
        PcbDocument doc("spoilt", true);
        pourOnTheFront(doc);
        c.spoil(doc);
        const std::vector<PcbZone> filled = fill(doc);
        ASSERT_EQ(filled.size(), 1u) << c.problem;
        EXPECT_TRUE(filled[0].fillPolygons.empty()) << c.problem;
        EXPECT_EQ(filled[0].fillProblem.rfind(c.problem, 0), 0u) << filled[0].fillProblem;
        EXPECT_NE(filled[0].fillProblem.find("the board's range of +-1000000 mils"), std::string::npos)
            << filled[0].fillProblem;
    }
}

TEST(ZoneFill, ItemsThePourDoesNotClearDoNotStopTheFill) {
    PcbDocument doc("other layer", true);
    pcbtest::fillBoard(doc);  // the GND pour lies on B.Cu, the SIG track on F.Cu
    doc.traces.findTrace(5)->width = 3e38f;
    doc.footprints.find("R1")->pads[0].w = 1e30f;  // a GND pad
    const std::vector<PcbZone> filled = fill(doc);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].fillProblem, "");
    EXPECT_FALSE(filled[0].fillPolygons.empty());
}

TEST(ZoneFill, FailureTextNamesTheBoardTheZoneItsNetAndLayer) {
    BoardLayers layers;
    const struct {
        ZoneFillFailure failure;
        const char* text;
    } cases[] = {
        {{4, "Ground", "GND", 31, "via 3: diameter 3.4e+38 is beyond"},
         "Zone fill failed on b.pcbxml: zone 4 \"Ground\" (net GND, layer B.Cu) was left unfilled: via 3: diameter "
         "3.4e+38 is beyond"},
        {{2, "", "", 0, "Values exceed permitted range"},
         "Zone fill failed on b.pcbxml: zone 2 (net none, layer F.Cu) was left unfilled: Values exceed permitted range"},
        {{7, "", "N", 999, "x"}, "Zone fill failed on b.pcbxml: zone 7 (net N, layer 999) was left unfilled: x"},
        {{0, "", "", 0, "std::bad_alloc"}, "Zone fill failed on b.pcbxml: std::bad_alloc"},
    };
    for (const auto& c : cases) EXPECT_EQ(zoneFillFailureText("b.pcbxml", c.failure, layers), c.text);
}

TEST(ZoneFill, AFailedRefillIsPostedAsAnErrorNamingTheBoardAndTheZone) {
    dvtest::TempDir dir;
    PcbDocument doc((dir / "board.pcbxml").string(), false);
    pcbtest::fillBoard(doc);
    doc.zones.zones[0].name = "Ground";
    doc.zones.zones[0].outline[2] = {1e17f, 2000};
    Notifications::instance().clear();
    doc.zoneRefillPending = true;
    for (int i = 0; i < 5000 && doc.isBusy(); ++i) {
        doc.pollBackgroundWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(doc.isBusy());
    std::vector<Notifications::Entry> errors;
    for (const auto& e : Notifications::instance().entries())
        if (e.level == 3) errors.push_back(e);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message,
              "Zone fill failed on board.pcbxml: zone 1 \"Ground\" (net GND, layer B.Cu) was left unfilled: the zone's "
              "outline: x 1e+17 is beyond the board's range of +-1000000 mils");
    EXPECT_TRUE(doc.zones.zones[0].fillPolygons.empty());
    EXPECT_EQ(doc.zones.zones[0].fillProblem.rfind("the zone's outline", 0), 0u);
    EXPECT_TRUE(doc.zones.fillFailures.empty());
}

TEST(BoardView, ContentBoxOfItemsNearTheFloatRangeStaysFiniteAndFitToScreenKeepsTheViewFinite) {
    const float big = std::numeric_limits<float>::max();
    PcbDocument doc("far", true);
    pcbtest::fillBoard(doc);
    PcbVia far;
    far.id = 50;
    far.x = big;  // clamped to the board's range
    doc.traces.putVia(far);
    PcbVia lost;
    lost.id = 51;
    lost.y = std::numeric_limits<float>::quiet_NaN();  // not finite: skipped
    doc.traces.putVia(lost);
    Trace wide;
    wide.id = 60;
    wide.width = 10;
    wide.points = {{3e38f, -3e38f}, {-3e38f, 0}};  // finite, clamped to the board's range
    doc.traces.putTrace(wide);
    GraphicItems::Text text;
    text.x = 100;
    text.size = big;  // its extent is not finite: skipped
    text.content = "far";
    doc.graphics.addText(text);

    const BoardBox box = doc.contentBox();
    // The board's own items end at the Edge.Cuts polygon: y 2000 and half its stroke.
    EXPECT_EQ(box, (BoardBox{-kBoardLengthLimit, -kBoardLengthLimit, kBoardLengthLimit, 2000.5f}));

    doc.view.setViewport({0, 0}, {1600, 1000});
    doc.view.fitRect(BoxF{box[0], box[1], box[2], box[3]}, 0.05f);
    EXPECT_TRUE(std::isfinite(doc.view.zoom) && doc.view.zoom > 0);
    EXPECT_TRUE(std::isfinite(doc.view.pan.x) && std::isfinite(doc.view.pan.y));
    // A point of the board shows inside the view.
    const PointF centre = doc.view.worldToScreen({0, -kBoardLengthLimit / 2});
    EXPECT_GE(centre.x, 0.f);
    EXPECT_LE(centre.x, 1600.f);
}

} // namespace
