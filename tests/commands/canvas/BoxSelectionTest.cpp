// Box selection: the click threshold, the window and crossing rules, the
// shape each item kind is tested with on the schematic and the board, the
// attribute-label band, and the band tests themselves checked against
// shapely over a generated table.
#include "CanvasTestSheet.hpp"

#include "commands/canvas/BoxSelection.hpp"
#include "commands/canvas/SelectionMove.hpp"
#include "pcb/PcbDocument.hpp"
#include "platform/Process.hpp"
#include "schematic/CanvasEditor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>

namespace {

const MeasureTextAt kMeasure = canvastest::fakeMeasure;

// Presses at `from` and releases at `to` (world = screen at zoom 1).
void band(CanvasEditor& editor, SchematicDocument& doc, PointF from, PointF to, bool ctrl = false,
          const CanvasView& view = CanvasView{}) {
    editor.editMode = CanvasEditor::ModeBoxSelect;
    editor.dragStart = from;
    editor.boxAdditive = ctrl;
    finishSchematicBoxSelection(editor, doc.sheet, doc.wires, doc.graphics, view, {to, false, ctrl}, kMeasure);
    ASSERT_EQ(editor.editMode, CanvasEditor::ModeBoxSelect) << "nothing happens before the release";
    finishSchematicBoxSelection(editor, doc.sheet, doc.wires, doc.graphics, view, {to, true, ctrl}, kMeasure);
    EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
}

TEST(SchematicBoxSelection, FivePixelsOrLessIsAClickThatSelectsNothing) {
    auto doc = canvastest::makeSheet();
    CanvasView view;
    view.zoom = 0.5f;  // 5 px = 10 world units
    CanvasEditor editor;
    editor.selectedComponents = {"R3"};
    band(editor, *doc, {8, 8}, {-2, -2}, false, view);
    EXPECT_TRUE(editor.selectedComponents.empty()) << "the click clears without Ctrl and selects nothing";
    band(editor, *doc, {9, 9}, {-2, -2}, false, view);
    EXPECT_TRUE(editor.selectedComponents.count("R1")) << "5.5 px is a band";
}

TEST(SchematicBoxSelection, LeftwardsDragOverHalfAWireSelectsItRightwardsDoesNot) {
    auto doc = canvastest::makeSheet();
    const int32_t loose = doc->wires.wires[1].id;  // (0, 100)-(50, 100)
    CanvasEditor editor;
    band(editor, *doc, {-10, 90}, {25, 110});
    EXPECT_FALSE(editor.selectedWires.count(loose));
    band(editor, *doc, {25, 110}, {-10, 90});
    EXPECT_TRUE(editor.selectedWires.count(loose));
    band(editor, *doc, {-10, 90}, {60, 110});
    EXPECT_TRUE(editor.selectedWires.count(loose)) << "wholly enclosed under the window rule";
}

TEST(SchematicBoxSelection, BandInsideABodySelectsItByCrossingButNotAPolygonItem) {
    auto doc = canvastest::makeSheet();
    // A part with a body rectangle from (-20, -10) to (20, 10), at (0, 400).
    PlacedComponent part;
    part.id = "U9";
    SymbolShape body;
    body.kind = SymbolShape::Rectangle;
    body.x1 = -20, body.y1 = -10, body.x2 = 20, body.y2 = 10;
    part.shapes = {body};
    part.x = 0, part.y = 400;
    doc->sheet.components.push_back(part);
    GraphicItems::Polygon poly;
    poly.points = {{200, 380}, {260, 380}, {260, 440}, {200, 440}};
    const int32_t polyId = doc->graphics.addPolygon(poly);
    CanvasEditor editor;
    band(editor, *doc, {10, 405}, {-10, 395});
    EXPECT_EQ(editor.selectedComponents, (std::set<std::string>{"U9"}));
    band(editor, *doc, {250, 420}, {210, 390});
    EXPECT_FALSE(editor.selectedGraphics.count(polyId)) << "drawn polygons use the outline test";
    band(editor, *doc, {-10, 395}, {10, 405});
    EXPECT_TRUE(editor.selectedComponents.empty()) << "the window rule needs the whole body";
}

TEST(SchematicBoxSelection, RotatedBodyIsTestedInItsTurnedBox) {
    auto doc = canvastest::makeSheet();
    PlacedComponent part;
    part.id = "U9";
    SymbolShape body;
    body.kind = SymbolShape::Rectangle;
    body.x1 = 0, body.y1 = -5, body.x2 = 100, body.y2 = 5;
    part.shapes = {body};
    part.x = 0, part.y = 400;
    part.rotation = 90;  // the body now runs down from (0, 400) to (0, 500)
    doc->sheet.components.push_back(part);
    CanvasEditor editor;
    band(editor, *doc, {10, 480}, {-10, 470});
    EXPECT_TRUE(editor.selectedComponents.count("U9"));
    band(editor, *doc, {90, 410}, {70, 390});
    EXPECT_FALSE(editor.selectedComponents.count("U9"));
}

TEST(SchematicBoxSelection, CtrlBandAddsToTheSelection) {
    auto doc = canvastest::makeSheet();
    CanvasEditor editor;
    editor.selectedComponents = {"R1"};
    band(editor, *doc, {420, 120}, {380, 80}, true);
    EXPECT_EQ(editor.selectedComponents, (std::set<std::string>{"R1", "R3"}));
}

TEST(SchematicBoxSelection, DrawingItemsOfEveryBoxableKind) {
    auto doc = canvastest::makeSheet();
    GraphicItems& g = doc->graphics;
    GraphicItems::Rectangle r;
    r.x1 = 1000, r.y1 = 1000, r.x2 = 1040, r.y2 = 1020;
    GraphicItems::Circle c;
    c.x = 1100, c.y = 1010, c.r = 10;
    GraphicItems::Text t;
    t.x = 1200, t.y = 1000, t.content = "AB", t.size = 13;  // box 15.6 × 13
    GraphicItems::Junction j;
    j.x = 1300, j.y = 1010;
    GraphicItems::Arc a;
    a.x1 = 1400, a.y1 = 1010, a.x2 = 1410, a.y2 = 1000, a.x3 = 1420, a.y3 = 1010;
    GraphicItems::Image im;
    im.x = 1500, im.y = 1010, im.w = 20, im.h = 20;
    GraphicItems::Dimension d;
    d.x1 = 1600, d.y1 = 1010, d.x2 = 1620, d.y2 = 1010;
    const std::set<int32_t> boxable = {g.addRectangle(r), g.addCircle(c), g.addText(t), g.addJunction(j),
                                       g.addArc(a), g.addImage(im)};
    g.addDimension(d);
    CanvasEditor editor;
    band(editor, *doc, {990, 980}, {1700, 1030});
    EXPECT_EQ(editor.selectedGraphics, boxable) << "dimensions are not box-selectable on a schematic";
}

TEST(SchematicBoxSelection, EmptyTextHasAZeroWidthBoxOneLineHigh) {
    GraphicItems::Text t;
    t.x = 10, t.y = 20, t.size = 26;
    const auto box = textBoxOutline(t, CanvasView{}, false, kMeasure);
    EXPECT_FLOAT_EQ(box[0].x, box[1].x);
    EXPECT_FLOAT_EQ(box[2].y - box[1].y, 26.f);
    const auto board = textBoxOutline(t, CanvasView{}, true, kMeasure);
    EXPECT_GT(board[1].x - board[0].x, 0.f) << "a board text measures \"[EMPTY]\"";
}

// Attribute edit mode: labels in screen space.
struct AttributeFixture {
    std::shared_ptr<SchematicDocument> doc = canvastest::makeSheet();
    CanvasEditor editor;
    PlacedComponent* part = nullptr;
    AttributeFixture() {
        PlacedComponent c;
        c.id = "U9";
        c.x = 500, c.y = 500;
        c.designatorAttribute = TextAttribute("U9", 0, -20);
        c.valueAttribute = TextAttribute("LM358", 0, 20);
        for (float angle : {0.f, 180.f}) {
            ComponentPin pin;
            pin.number = angle == 0.f ? "1" : "2";
            pin.angle = angle;
            pin.length = 5.f;  // the label anchor is the pin point
            pin.x = angle == 0.f ? -50.f : 50.f;
            pin.nameAttribute = TextAttribute(angle == 0.f ? "IN" : "OUT", 0, 0);
            c.pins.push_back(pin);
        }
        doc->sheet.components.push_back(c);
        part = doc->sheet.findComponent("U9");
        editor.attributeEditMode = true;
        editor.attributeEditComponent = "U9";
    }
    void drag(PointF from, PointF to, bool ctrl) {
        editor.editMode = CanvasEditor::ModeBoxSelect;
        editor.dragStart = from;
        finishSchematicBoxSelection(editor, doc->sheet, doc->wires, doc->graphics, CanvasView{}, {to, true, ctrl},
                                    kMeasure);
    }
};

TEST(SchematicBoxSelection, AttributeModeSelectsLabelsAndCtrlAdds) {
    AttributeFixture f;
    f.drag({490, 470}, {510, 485}, false);  // the designator text around (500, 480)
    EXPECT_EQ(f.editor.selectedAttributes, (std::set<AttributeKey>{{"U9", "CompName", ""}}));
    f.drag({490, 515}, {510, 525}, true);
    EXPECT_EQ(f.editor.selectedAttributes.size(), 2u);
    f.drag({490, 515}, {510, 525}, false);
    EXPECT_EQ(f.editor.selectedAttributes, (std::set<AttributeKey>{{"U9", "CompValue", ""}}));
    EXPECT_TRUE(f.editor.selectedComponents.empty()) << "nothing else is selected in attribute mode";
}

TEST(SchematicBoxSelection, PinLabelsExtendAwayFromTheirPointByDirection) {
    AttributeFixture f;
    // Pin 1 (angle 0) at x = 450: its label ends at its point. Pin 2 (180)
    // at x = 550: its label starts there.
    f.drag({440, 495}, {445, 505}, false);
    EXPECT_EQ(f.editor.selectedAttributes, (std::set<AttributeKey>{{"U9", "PinName", "1"}}));
    f.drag({455, 495}, {460, 505}, false);
    EXPECT_TRUE(f.editor.selectedAttributes.empty());
    f.drag({555, 495}, {560, 505}, false);
    EXPECT_EQ(f.editor.selectedAttributes, (std::set<AttributeKey>{{"U9", "PinName", "2"}}));
}

// ---------------------------------------------------------------------------
// Board

struct BoardFixture {
    std::unique_ptr<PcbDocument> doc;
    CanvasEditor editor;
    BoardFixture() {
        cmdtest::registerFootprints();
        doc = std::make_unique<PcbDocument>("board", true);
    }
    PlacedFootprint& footprint(const std::string& name, PointF at, std::array<float, 4> bounds) {
        PlacedFootprint* fp = doc->footprints.placeFromLibrary("Test:R0805", name, at);
        fp->localBounds = bounds;
        return *fp;
    }
    void drag(PointF from, PointF to) {
        editor.editMode = CanvasEditor::ModeBoxSelect;
        editor.dragStart = from;
        finishBoardBoxSelection(editor, doc->footprints, doc->traces, doc->graphics, doc->zones, CanvasView{},
                                doc.get(), {to, true, false}, kMeasure);
        EXPECT_EQ(editor.editMode, CanvasEditor::ModeIdle);
    }
};

TEST(BoardBoxSelection, LargeFootprintNeedsAPadOrGraphicSmallOneOnlyItsBox) {
    BoardFixture f;
    // Pads at x = ±40 (40 × 50), silk line at y = -30 from x = -60 to 60.
    f.footprint("BIG", {0, 0}, {-400, -200, 400, 200});
    f.footprint("SMALL", {2000, 0}, {-100, -100, 100, 100});
    f.drag({-300, 150}, {-350, 100});  // inside BIG's box, clear of its copper and silk
    EXPECT_TRUE(f.editor.selectedComponents.empty());
    f.drag({2090, 90}, {2080, 80});
    EXPECT_EQ(f.editor.selectedComponents, (std::set<std::string>{"SMALL"}));
    f.drag({50, 10}, {30, -10});  // over pad 2 of BIG
    EXPECT_EQ(f.editor.selectedComponents, (std::set<std::string>{"BIG"}));
    f.drag({10, -20}, {-10, -40});  // over the silk line only
    EXPECT_EQ(f.editor.selectedComponents, (std::set<std::string>{"BIG"}));
}

TEST(BoardBoxSelection, CourtyardGraphicsNeverSelectAFootprint) {
    BoardFixture f;
    PlacedFootprint& fp = f.footprint("BIG", {0, 0}, {-400, -200, 400, 200});
    FootprintGraphic yard;
    yard.type = FootprintGraphic::Line;
    yard.layer = LayerFCrtYd;
    yard.start = {-390, 190};
    yard.end = {390, 190};
    fp.graphics.push_back(yard);
    f.drag({10, 195}, {-10, 185});
    EXPECT_TRUE(f.editor.selectedComponents.empty());
    EXPECT_TRUE(footprintTouchesBand({bandFromCorners({-10, 185}, {10, 195}), nullptr}, fp) == false);
}

TEST(BoardBoxSelection, ViasFollowTheirLayerAndOtherKindsTheirOwn) {
    BoardFixture f;
    f.doc->traces.addVia({100, 100}, "N1", 0.f, 0.f);  // unset diameter: 24
    f.drag({115, 115}, {108, 108});  // 11.3 from the centre: inside the radius of 12
    EXPECT_EQ(f.editor.selectedVias.size(), 1u);
    f.doc->layers.find(LayerVias)->isVisible = false;
    f.drag({115, 115}, {90, 90});
    EXPECT_TRUE(f.editor.selectedVias.empty()) << "the Vias layer is hidden";
    f.doc->layers.find(LayerVias)->isVisible = true;
    f.doc->layers.find(LayerVias)->isLocked = true;
    f.drag({115, 115}, {90, 90});
    EXPECT_TRUE(f.editor.selectedVias.empty()) << "the Vias layer is locked";

    PcbZone zone;
    zone.id = 7;
    zone.layer = 0;
    zone.outline = {{500, 500}, {600, 500}, {600, 600}, {500, 600}};
    f.doc->zones.zones.push_back(zone);
    GraphicItems::Dimension dim;
    dim.x1 = 800, dim.y1 = 800, dim.x2 = 900, dim.y2 = 800, dim.offset = 50;  // offset line at y = 850
    dim.layer = 44;
    const int32_t dimId = f.doc->graphics.addDimension(dim);
    f.drag({620, 560}, {590, 540});
    EXPECT_EQ(f.editor.selectedZones, (std::set<int32_t>{7}));
    f.drag({860, 855}, {840, 845});
    EXPECT_EQ(f.editor.selectedGraphics, (std::set<int32_t>{dimId}));
}

// ---------------------------------------------------------------------------
// The band tests against shapely.

// Reads one line per case and answers the window and crossing results
// (polyline, polygon, circle) or the even-odd result; 2 marks a case that a
// band grown or shrunk by 1e-4 would decide the other way.
const char* kShapelyScript = R"PY(
import sys
try:
    import shapely
    from shapely.geometry import LineString, LinearRing, Point, Polygon, box
except Exception:
    sys.exit(3)
def decide(f):
    a, b, c = f(0.0), f(1e-4), f(-1e-4)
    return str(int(a)) if a == b == c else "2"
out = []
for line in sys.stdin:
    v = line.split()
    if not v: continue
    kind, nums = v[0], [float(x) for x in v[1:]]
    if kind == "E":
        px, py, pts = nums[0], nums[1], list(zip(nums[2::2], nums[3::2]))
        poly = Polygon(pts)
        out.append(decide(lambda e: poly.buffer(e).contains(Point(px, py))) + " 0")
        continue
    x0, y0, x1, y1 = nums[:4]
    band = lambda e: box(x0 - e, y0 - e, x1 + e, y1 + e)
    rest = nums[4:]
    if kind == "C":
        cx, cy, r, filled = rest
        p = Point(cx, cy)
        win = decide(lambda e: band(e).covers(p.buffer(r, 64)))
        if filled:
            cross = decide(lambda e: band(e).distance(p) <= r)
        else:
            cross = decide(lambda e: band(e).distance(p) <= r <= p.hausdorff_distance(band(e)))
    else:
        closed = rest[0] > 0.5
        pts = list(zip(rest[1::2], rest[2::2]))
        if len(pts) == 1:
            geom = Point(pts[0])
        elif kind == "G":
            geom = Polygon(pts)
        elif closed and len(pts) >= 3:
            geom = LinearRing(pts)
        else:
            geom = LineString(pts)
        win = decide(lambda e: band(e).covers(geom))
        cross = decide(lambda e: band(e).intersects(geom))
    out.append(win + " " + cross)
print("\n".join(out))
)PY";

struct BandCase {
    char kind;  // 'P' polyline, 'G' polygon, 'C' circle, 'E' even-odd
    SelectionBand band;
    std::vector<PointF> points;
    bool closed = false;
    PointF centre;
    float radius = 0.f;
    bool filled = false;
};

std::string exact(float v) {
    std::ostringstream s;
    s << std::setprecision(17) << static_cast<double>(v);
    return s.str();
}

// Star-shaped (so simple) polygons, open and closed polylines, circles and
// points around a 0..100 field, on a 1/8 grid so that touches happen.
std::vector<BandCase> generateCases() {
    std::mt19937 rng(20261218);
    auto coord = [&](int lo, int hi) { return static_cast<float>(std::uniform_int_distribution<int>(lo * 8, hi * 8)(rng)) / 8.f; };
    auto star = [&](PointF c, int n) {
        std::vector<PointF> pts;
        for (int i = 0; i < n; ++i) {
            const float a = (static_cast<float>(i) + 0.1f + 0.8f * coord(0, 1)) * 6.2831853f / static_cast<float>(n);
            const float r = coord(5, 40);
            pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return pts;
    };
    std::vector<BandCase> cases;
    for (int i = 0; i < 1600; ++i) {
        BandCase c;
        c.band = bandFromCorners({coord(0, 100), coord(0, 100)}, {coord(0, 100), coord(0, 100)});
        switch (i % 4) {
        case 0: {
            c.kind = 'P';
            const int n = 1 + i % 5;
            for (int k = 0; k < n; ++k) c.points.push_back({coord(0, 100), coord(0, 100)});
            c.closed = (i / 4) % 2 == 1;
            break;
        }
        case 1:
            c.kind = 'G';
            c.points = star({coord(10, 90), coord(10, 90)}, 3 + i % 6);
            break;
        case 2:
            c.kind = 'C';
            c.centre = {coord(0, 100), coord(0, 100)};
            c.radius = coord(1, 40);
            c.filled = (i / 4) % 2 == 1;
            break;
        default:
            c.kind = 'E';
            c.points = star({coord(20, 80), coord(20, 80)}, 3 + i % 7);
            c.centre = {coord(0, 100), coord(0, 100)};
            break;
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

TEST(BandTests, MatchShapelyOverAGeneratedTable) {
    const std::vector<BandCase> cases = generateCases();
    std::ostringstream in;
    for (const BandCase& c : cases) {
        in << c.kind;
        if (c.kind == 'E') {
            in << ' ' << exact(c.centre.x) << ' ' << exact(c.centre.y);
        } else {
            in << ' ' << exact(c.band.minX) << ' ' << exact(c.band.minY) << ' ' << exact(c.band.maxX) << ' '
               << exact(c.band.maxY);
            if (c.kind == 'C')
                in << ' ' << exact(c.centre.x) << ' ' << exact(c.centre.y) << ' ' << exact(c.radius) << ' '
                   << (c.filled ? 1 : 0);
            else
                in << ' ' << (c.closed ? 1 : 0);
        }
        for (PointF p : c.points) in << ' ' << exact(p.x) << ' ' << exact(p.y);
        in << '\n';
    }
    platform::ProcessOptions options;
    options.stdinText = in.str();
    // The system's python first: shapely comes with its package manager.
    platform::ProcessResult run;
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        run = platform::runProcess({python, "-c", kShapelyScript}, options);
        if (run.started && run.exitCode != 3) break;
    }
    if (!run.started) GTEST_SKIP() << "python3 is not installed: " << run.errorMessage;
    if (run.exitCode == 3) GTEST_SKIP() << "python3 has no shapely module (python3-shapely)";
    ASSERT_TRUE(run.succeeded()) << run.stderrText;

    std::istringstream answers(run.stdoutText);
    size_t checked = 0, total = 0;
    for (const BandCase& c : cases) {
        std::string line;
        ASSERT_TRUE(std::getline(answers, line)) << "shapely answered fewer lines than asked";
        std::istringstream fields(line);
        auto check = [&](const std::string& expected, bool got, const char* what) {
            ++total;
            if (expected == "2") return;
            ++checked;
            EXPECT_EQ(expected == "1", got) << what << " of case " << c.kind << " #" << (&c - cases.data());
        };
        std::string win, cross;
        fields >> win >> cross;
        switch (c.kind) {
        case 'P':
            check(win, polylineMatchesBand(false, c.band, c.points, c.closed), "window");
            check(cross, polylineMatchesBand(true, c.band, c.points, c.closed), "crossing");
            break;
        case 'G':
            check(win, polygonMatchesBand(false, c.band, c.points), "window");
            check(cross, polygonMatchesBand(true, c.band, c.points), "crossing");
            break;
        case 'C':
            check(win, circleMatchesBand(false, c.band, c.centre, c.radius, c.filled), "window");
            check(cross, circleMatchesBand(true, c.band, c.centre, c.radius, c.filled), "crossing");
            break;
        default: check(win, pointInPolygonEvenOdd(c.centre, c.points), "even-odd"); break;
        }
    }
    EXPECT_GT(checked, total * 9 / 10) << "too many cases sit on a boundary to be decided";
}

} // namespace
