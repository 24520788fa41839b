#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/WireList.hpp"

#include "library/KicadLibraryStore.hpp"
#include "support/LibraryTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

TEST(CanvasViewTest, MapsWorldToScreen) {
    CanvasView v;
    EXPECT_EQ(v.worldToScreen({3, 4}), (PointF{3, 4}));
    v.setViewport({100, 50}, {800, 600});
    EXPECT_EQ(v.worldToScreen({3, 4}), (PointF{103, 54}));
    v.zoom = 2;
    v.pan = {10, 0};
    PointF w = v.screenToWorld(v.worldToScreen({7, -3}));
    EXPECT_FLOAT_EQ(w.x, 7.f);
    EXPECT_FLOAT_EQ(w.y, -3.f);
    EXPECT_EQ(v.screenOrigin(), (PointF{110, 50}));
}

TEST(CanvasViewTest, SetZoomClampsButNeverJumpsBackInside) {
    CanvasView v;
    v.setZoom(100);
    EXPECT_EQ(v.zoom, 50.f);
    v.setZoom(0.01f);
    EXPECT_FLOAT_EQ(v.zoom, 0.1f);
    v.zoom = 0.06f;
    v.setZoom(0.01f);
    EXPECT_FLOAT_EQ(v.zoom, 0.06f);
    v.setZoom(0.07f);
    EXPECT_FLOAT_EQ(v.zoom, 0.07f);
}

TEST(CanvasViewTest, SetZoomKeepsTheCentreAndZoomAtKeepsThePoint) {
    CanvasView v;
    v.setViewport({0, 0}, {1000, 800});
    v.setZoom(2);
    EXPECT_EQ(v.pan, (PointF{-500, -400}));
    CanvasView u;
    u.setViewport({20, 20}, {400, 400});
    PointF before = u.screenToWorld({120, 70});
    u.zoomAt(4, {120, 70});
    PointF after = u.screenToWorld({120, 70});
    EXPECT_FLOAT_EQ(before.x, after.x);
    EXPECT_FLOAT_EQ(before.y, after.y);
}

TEST(CanvasViewTest, WheelStepsZoomByAFixedFactorWithoutCtrl) {
    CanvasView v;
    CanvasMouseInput in;
    in.wheel = 10;
    v.handleInput(true, in);
    EXPECT_FLOAT_EQ(v.zoom, 1.1f);
    CanvasView c;
    in.ctrl = true;
    c.handleInput(true, in);
    EXPECT_FLOAT_EQ(c.zoom, 1.8f);
    CanvasView h;
    CanvasMouseInput side;
    side.wheelH = -2;
    side.middleDragging = true;
    side.delta = {5, 6};
    h.handleInput(true, side);
    EXPECT_EQ(h.pan, (PointF{-35, 6}));
    h.handleInput(false, side);
    EXPECT_EQ(h.pan, (PointF{-35, 6}));
}

TEST(CanvasViewTest, ZoomToFitUsesMarginsOfAtLeast45) {
    CanvasView v;
    v.setViewport({0, 0}, {1000, 1000});
    v.zoomToFit({0, 0}, {100, 50});
    EXPECT_FLOAT_EQ(v.zoom, 1000.f / 190.f);
    v.zoomToFit({0, 0}, {1000, 1000});
    EXPECT_FLOAT_EQ(v.zoom, 1000.f / 1280.f);
    EXPECT_FLOAT_EQ(v.pan.x, 500.f - v.zoom * 500.f);
}

TEST(CanvasViewTest, FitSheetOnAnEmptySheetAndAOneComponentSheet) {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet(store);
    WireList wires;
    CanvasView v;
    v.setViewport({0, 0}, {400, 400});
    v.fitSheet(sheet, wires);
    EXPECT_NEAR(v.zoom, 400.f / 600.f, 1e-6);
    EXPECT_EQ(v.pan, (PointF{200, 200}));
    PlacedComponent c;
    c.x = 5;
    sheet.components.push_back(c);
    CanvasView u;
    u.setViewport({0, 0}, {400, 400});
    u.fitSheet(sheet, wires);
    EXPECT_EQ(u.zoom, 1.f);
}

TEST(CanvasViewTest, ZoomToSelectionAndSelectionCentre) {
    KicadLibraryStore store{testStoreSetup()};
    SchematicSheet sheet(store);
    WireList wires;
    PlacedComponent c;
    c.id = "R1";
    c.x = 40;
    c.y = 40;
    sheet.components.push_back(c);
    Wire w;
    w.points = {{0, 100}, {200, 100}};
    int wid = wires.add(w);
    CanvasEditor ed;
    CanvasView v;
    v.setViewport({0, 0}, {1000, 1000});
    ed.selectedComponents.insert("R1");
    v.zoomToSelection(ed, sheet, wires);
    EXPECT_EQ(v.zoom, 1.f);
    EXPECT_EQ(selectionCenter(ed, sheet, wires), (PointF{40, 40}));
    ed.selectedComponents.clear();
    ed.selectedWires.insert(wid);
    v.zoomToSelection(ed, sheet, wires);
    EXPECT_FLOAT_EQ(v.zoom, std::min(1000.f / 100.f, 1000.f / 300.f));  // 50 above and below
    ed.selectedWires = {999};
    EXPECT_EQ(selectionCenter(ed, sheet, wires), (PointF{0, 0}));
    BoxF b = selectionBounds(ed, sheet, wires);
    EXPECT_EQ(b.maxX, 0.f);
}

TEST(CanvasViewTest, CenterOnAndFitRect) {
    CanvasView v;
    v.setViewport({0, 0}, {100, 100});
    v.zoom = 0.0001f;
    v.centerOn({5, 5});
    EXPECT_EQ(v.pan, (PointF{0, 0}));
    v.zoom = 2;
    v.centerOn({5, 5});
    EXPECT_EQ(v.pan, (PointF{40, 40}));
    v.fitRect({0, 0, 1e7f, 1e7f}, 0.f);
    EXPECT_FLOAT_EQ(v.zoom, 0.0001f);
}

TEST(CanvasViewTest, FitBoxInViewIsFiniteForEveryFiniteBoxAndRefusesTheRest) {
    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PointF view{1000, 500};
    const struct {
        const char* name;
        BoxF box;
        bool fits;
        float zoom;  // when it fits
    } cases[] = {
        {"ordinary", {0, 0, 100, 50}, true, 10.f},
        {"clamped to the largest zoom", {0, 0, 1, 1}, true, 50.f},
        {"whole float range", {-big, -big, big, big}, true, 0.0001f},
        {"far off centre", {big / 2, big / 2, big, big}, true, 0.0001f},
        {"infinite side", {0, 0, inf, 10}, false, 0},
        {"not a number", {nan, 0, 10, 10}, false, 0},
        {"no width", {5, 0, 5, 10}, false, 0},
        {"inverted", {10, 10, 0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        const std::optional<ViewFit> fit = fitBoxInView(c.box, 0.f, view, 50.f);
        ASSERT_EQ(fit.has_value(), c.fits) << c.name;
        if (!fit) continue;
        EXPECT_FLOAT_EQ(fit->zoom, c.zoom) << c.name;
        EXPECT_TRUE(std::isfinite(fit->pan.x) && std::isfinite(fit->pan.y)) << c.name;
        // The box's centre lands in the middle of the view.
        const double cx = (double(c.box.minX) + c.box.maxX) / 2, cy = (double(c.box.minY) + c.box.maxY) / 2;
        EXPECT_NEAR(fit->pan.x + fit->zoom * cx, 500.0, 1e-3 * std::max(1.0, std::fabs(double(fit->pan.x)))) << c.name;
        EXPECT_NEAR(fit->pan.y + fit->zoom * cy, 250.0, 1e-3 * std::max(1.0, std::fabs(double(fit->pan.y)))) << c.name;
    }
    // The margin grows the box on each side.
    EXPECT_FLOAT_EQ(fitBoxInView({0, 0, 100, 50}, 0.25f, view, 50.f)->zoom, 1000.f / 150.f);
    EXPECT_FALSE(fitBoxInView({0, 0, 100, 50}, 0.f, {0, 500}, 50.f));
}

TEST(CanvasViewTest, FitRectNeverLeavesAViewThatIsNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CanvasView v;
    v.setViewport({0, 0}, {400, 300});
    v.zoom = 2;
    v.pan = {10, 20};
    v.fitRect({0, 0, std::numeric_limits<float>::infinity(), 5}, 0.05f);
    EXPECT_EQ(v.zoom, 2.f);  // an unusable box leaves a sound view alone
    EXPECT_EQ(v.pan, (PointF{10, 20}));
    v.pan = {nan, nan};
    v.fitRect({nan, nan, nan, nan}, 0.05f);
    EXPECT_EQ(v.zoom, 1.f);  // and puts a broken one back
    EXPECT_EQ(v.pan, (PointF{0, 0}));
    v.pan = {nan, 0};
    v.fitRect({0, 0, 100, 100}, 0.f);
    EXPECT_FLOAT_EQ(v.zoom, 3.f);
    EXPECT_EQ(v.pan, (PointF{50, 0}));
    v.zoomToFit({0, 0}, {std::numeric_limits<float>::max(), 1e30f});
    EXPECT_TRUE(std::isfinite(v.zoom) && std::isfinite(v.pan.x) && std::isfinite(v.pan.y));
}

TEST(CanvasViewTest, SnapToGridFollowsThePreferences) {
    GridSnapSettings saved = gridSnapSettings();
    gridSnapSettings() = {true, 10.f, false};
    EXPECT_EQ(snapToGrid({14, 16}), (PointF{10, 20}));
    gridSnapSettings().altHeld = true;
    EXPECT_EQ(snapToGrid({14, 16}), (PointF{14, 16}));
    gridSnapSettings() = {true, 0.001f, false};
    EXPECT_EQ(snapToGrid({14.3f, 16}), (PointF{14.3f, 16}));
    gridSnapSettings() = saved;
}

} // namespace
