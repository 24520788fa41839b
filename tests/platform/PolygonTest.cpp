#include "platform/Polygon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Clipper2Lib;

namespace {

constexpr double kPi = 3.14159265358979323846;

PathD squareD(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
Path64 square64(int64_t x0, int64_t y0, int64_t x1, int64_t y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

} // namespace

TEST(Polygon, AreaSignFollowsClipper2Convention) {
    const PathD ccw = squareD(0, 0, 10, 10);
    EXPECT_DOUBLE_EQ(Area(ccw), 100.0);
    EXPECT_DOUBLE_EQ(Area(ReversePath(ccw)), -100.0);
    EXPECT_TRUE(IsPositive(ccw));
    EXPECT_FALSE(IsPositive(ReversePath(ccw)));
    EXPECT_DOUBLE_EQ(Area(PathD{{0, 0}, {1, 1}}), 0.0);  // fewer than 3 points
    EXPECT_DOUBLE_EQ(Area(Paths64{square64(0, 0, 4, 4), ReversePath(square64(1, 1, 2, 2))}), 15.0);
}

TEST(Polygon, InflateSquareByJoinType) {
    const double s = 10.0;
    const PathsD sq{squareD(0, 0, s, s)};
    // Round joins: the square grows by a band of width 1 with quarter-circle corners.
    const PathsD round = InflatePaths(sq, 1.0, JoinType::Round, EndType::Polygon);
    ASSERT_EQ(round.size(), 1u);
    // Default arc tolerance: log10(2 + 100 units) / 4, about 0.005 here.
    EXPECT_NEAR(Area(round), (s + 2) * (s + 2) - (4 - kPi), 0.03);
    EXPECT_LT(Area(round), (s + 2) * (s + 2) - (4 - kPi));  // chords lie inside the arcs
    const PathsD fine = InflatePaths(sq, 1.0, JoinType::Round, EndType::Polygon, 2.0, 3, 0.0005);
    EXPECT_NEAR(Area(fine), (s + 2) * (s + 2) - (4 - kPi), 0.003);
    // Mitred corners of 90 degrees stay within a limit of 2: the full square.
    EXPECT_NEAR(Area(InflatePaths(sq, 1.0, JoinType::Miter, EndType::Polygon)), 144.0, 1e-9);
    // Square joins cut each corner at distance 1 from the vertex: (sqrt2 - 1)^2 per corner.
    EXPECT_NEAR(Area(InflatePaths(sq, 1.0, JoinType::Square, EndType::Polygon)),
                144.0 - 4 * std::pow(std::sqrt(2.0) - 1, 2), 0.01);
    // Shrinking keeps sharp corners.
    EXPECT_NEAR(Area(InflatePaths(sq, -1.0, JoinType::Round, EndType::Polygon)), 64.0, 1e-9);
    // Shrinking past the middle leaves nothing; a zero offset returns the input.
    EXPECT_TRUE(InflatePaths(sq, -6.0, JoinType::Round, EndType::Polygon).empty());
    EXPECT_EQ(InflatePaths(sq, 0.0, JoinType::Round, EndType::Polygon), sq);
}

TEST(Polygon, InflateOpenPathByEndType) {
    const PathsD line{{{0, 0}, {10, 0}}};
    struct Case {
        EndType end;
        double area;
        double tol;
    };
    for (const Case& c : {Case{EndType::Butt, 20.0, 1e-9}, Case{EndType::Square, 24.0, 1e-9},
                          Case{EndType::Round, 20.0 + kPi, 0.03}}) {
        const PathsD out = InflatePaths(line, 1.0, JoinType::Round, c.end);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(Area(out), c.area, c.tol) << static_cast<int>(c.end);
        const RectD b = GetBounds(out);
        EXPECT_NEAR(b.top, -1.0, 1e-9);
        EXPECT_NEAR(b.bottom, 1.0, 1e-9);
    }
    // A closed line of a square outline is a frame of width 2 around the edges.
    const PathsD frame = InflatePaths(PathsD{squareD(0, 0, 10, 10)}, 1.0, JoinType::Miter, EndType::Joined);
    EXPECT_NEAR(Area(frame), 144.0 - 64.0, 1e-9);
}

TEST(Polygon, InflateIntegerPathsWithArcTolerance) {
    const Paths64 sq{square64(0, 0, 100000, 100000)};
    const Paths64 coarse = InflatePaths(sq, 10000, JoinType::Round, EndType::Polygon, 2.0, 500);
    const Paths64 fine = InflatePaths(sq, 10000, JoinType::Round, EndType::Polygon, 2.0, 5);
    const double exact = 120000.0 * 120000.0 - (4 - kPi) * 1e8;
    EXPECT_LT(coarse.front().size(), fine.front().size());
    EXPECT_LT(exact - Area(fine), exact - Area(coarse));
    EXPECT_NEAR(Area(coarse), exact, exact * 3e-3);
    EXPECT_NEAR(Area(fine), exact, exact * 5e-5);
}

TEST(Polygon, BooleanOperationsOnOverlappingSquares) {
    const PathsD a{squareD(0, 0, 10, 10)};
    const PathsD b{squareD(5.5, 5.5, 15.5, 15.5)};  // overlap 4.5 x 4.5 = 20.25
    EXPECT_NEAR(Area(Union(a, b, FillRule::NonZero)), 179.75, 1e-9);
    EXPECT_NEAR(Area(Intersect(a, b, FillRule::NonZero)), 20.25, 1e-9);
    EXPECT_NEAR(Area(Intersection(a, b, FillRule::NonZero)), 20.25, 1e-9);
    EXPECT_NEAR(Area(Difference(a, b, FillRule::NonZero)), 79.75, 1e-9);
    EXPECT_NEAR(Area(Xor(a, b, FillRule::NonZero)), 159.5, 1e-9);
    EXPECT_NEAR(Area(BooleanOp(ClipType::Union, FillRule::NonZero, a, b, 4)), 179.75, 1e-9);
    // Subjects only, by fill rule.
    const PathsD both{a[0], b[0]};
    EXPECT_NEAR(Area(Union(both, FillRule::NonZero)), 179.75, 1e-9);
    EXPECT_NEAR(Area(Union(both, FillRule::EvenOdd)), 159.5, 1e-9);
    const PathsD mixed{a[0], ReversePath(b[0])};  // windings +1 and -1
    EXPECT_NEAR(Area(Union(mixed, FillRule::Positive)), 79.75, 1e-9);
    EXPECT_NEAR(Area(Union(mixed, FillRule::Negative)), 79.75, 1e-9);
    EXPECT_NEAR(Area(Union(mixed, FillRule::NonZero)), 159.5, 1e-9);
    // Integer version.
    EXPECT_DOUBLE_EQ(Area(Union(Paths64{square64(0, 0, 10, 10)}, Paths64{square64(5, 5, 15, 15)}, FillRule::NonZero)),
                     175.0);
}

TEST(Polygon, PrecisionRoundsCoordinates) {
    // At 0 decimal places 0.4 rounds to 0 and 10.6 to 11.
    const PathsD out = Union(PathsD{squareD(0.4, 0.4, 10.6, 10.6)}, FillRule::NonZero, 0);
    EXPECT_DOUBLE_EQ(Area(out), 121.0);
    EXPECT_NEAR(Area(Union(PathsD{squareD(0.4, 0.4, 10.6, 10.6)}, FillRule::NonZero, 2)), 10.2 * 10.2, 1e-9);
}

TEST(Polygon, HolesComeOutNegativeAndNestInTree) {
    const PathsD frame = Difference(PathsD{squareD(0, 0, 10, 10)}, PathsD{squareD(3, 3, 7, 7)}, FillRule::NonZero);
    ASSERT_EQ(frame.size(), 2u);
    int outer = 0, holes = 0;
    for (const auto& p : frame) (Area(p) > 0 ? outer : holes)++;
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);
    EXPECT_NEAR(Area(frame), 84.0, 1e-9);

    // Outer, hole, island inside the hole.
    Clipper64 c;
    c.AddSubject({square64(0, 0, 100, 100), square64(40, 40, 60, 60)});
    c.AddClip({square64(20, 20, 80, 80)});
    PolyTree64 tree;
    ASSERT_TRUE(c.Execute(ClipType::Xor, FillRule::EvenOdd, tree));
    ASSERT_EQ(tree.Count(), 1u);
    const PolyPath64* outerNode = tree.Child(0);
    EXPECT_FALSE(outerNode->IsHole());
    EXPECT_EQ(outerNode->Level(), 1u);
    ASSERT_EQ(outerNode->Count(), 1u);
    const PolyPath64* hole = (*outerNode)[0];
    EXPECT_TRUE(hole->IsHole());
    EXPECT_LT(Area(hole->Polygon()), 0);
    ASSERT_EQ(hole->Count(), 1u);
    EXPECT_FALSE(hole->Child(0)->IsHole());
    EXPECT_DOUBLE_EQ(Area(hole->Child(0)->Polygon()), 400.0);
    EXPECT_DOUBLE_EQ(tree.Area(), 10000.0 - 3600.0 + 400.0);
    size_t viaIteration = 0;
    for (const auto& child : tree) viaIteration += child->Count();
    EXPECT_EQ(viaIteration, 1u);

    // The same through the double clipper's tree.
    ClipperD cd(3);
    cd.AddSubject({squareD(0, 0, 1, 1)});
    cd.AddClip({squareD(0.25, 0.25, 0.75, 0.75)});
    PolyTreeD treeD;
    ASSERT_TRUE(cd.Execute(ClipType::Difference, FillRule::NonZero, treeD));
    ASSERT_EQ(treeD.Count(), 1u);
    ASSERT_EQ(treeD[0]->Count(), 1u);
    EXPECT_NEAR(Area(treeD[0]->Child(0)->Polygon()), -0.25, 1e-12);
}

TEST(Polygon, OpenSubjectsAreClippedAsLines) {
    Clipper64 c;
    c.AddOpenSubject({{{-5, 5}, {15, 5}}});
    c.AddClip({square64(0, 0, 10, 10)});
    Paths64 closed, open;
    ASSERT_TRUE(c.Execute(ClipType::Intersection, FillRule::NonZero, closed, open));
    EXPECT_TRUE(closed.empty());
    ASSERT_EQ(open.size(), 1u);
    const Rect64 b = GetBounds(open);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.right, 10);

    const Paths64 lines = RectClipLines(Rect64(0, 0, 10, 10), {{{-5, 5}, {15, 5}}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(GetBounds(lines).Width(), 10);
}

TEST(Polygon, BoundsCoverEveryPathAndAreEmptyWithoutPoints) {
    const Rect64 b = GetBounds(Paths64{square64(0, 0, 10, 10), square64(-5, 20, 5, 30), {}});
    EXPECT_EQ(std::vector<int64_t>({b.left, b.top, b.right, b.bottom}), std::vector<int64_t>({-5, 0, 10, 30}));
    const RectD d = GetBounds(PathsD{{{-1.5, 2.0}, {3.0, -4.25}}});
    EXPECT_EQ(std::vector<double>({d.left, d.top, d.right, d.bottom}), std::vector<double>({-1.5, -4.25, 3.0, 2.0}));
    for (const Rect64& e : {GetBounds(Paths64{}), GetBounds(Paths64{{}})})
        EXPECT_EQ(std::vector<int64_t>({e.left, e.top, e.right, e.bottom}), std::vector<int64_t>({0, 0, 0, 0}));
    const RectD ed = GetBounds(PathD{});
    EXPECT_EQ(std::vector<double>({ed.left, ed.top, ed.right, ed.bottom}), std::vector<double>({0, 0, 0, 0}));
}

TEST(Polygon, RectClipKeepsEachPathAndItsOrientation) {
    const Rect64 r(0, 0, 10, 10);
    const Paths64 out = RectClip(r, {square64(-5, -5, 5, 5), ReversePath(square64(5, 5, 15, 15))});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(Area(out[0]), 25.0);
    EXPECT_DOUBLE_EQ(Area(out[1]), -25.0);
    EXPECT_TRUE(RectClip(r, {square64(20, 20, 30, 30)}).empty());
    EXPECT_EQ(RectClip64(r).Execute({square64(2, 2, 3, 3)}).size(), 1u);
}

TEST(Polygon, PointInPolygonCases) {
    const PathD sq = squareD(0, 0, 10, 10);
    struct Case {
        PointD p;
        PointInPolygonResult expected;
    };
    for (const Case& c : {Case{{5, 5}, PointInPolygonResult::IsInside}, Case{{15, 5}, PointInPolygonResult::IsOutside},
                          Case{{10, 5}, PointInPolygonResult::IsOn}, Case{{0, 0}, PointInPolygonResult::IsOn},
                          Case{{5, 10}, PointInPolygonResult::IsOn}, Case{{-1, 0}, PointInPolygonResult::IsOutside},
                          Case{{5, 0.0001}, PointInPolygonResult::IsInside}})
        EXPECT_EQ(PointInPolygon(c.p, sq), c.expected) << c.p.x << "," << c.p.y;
    // Concave "U": the notch is outside; orientation does not matter.
    const Path64 u = MakePath({0, 0, 30, 0, 30, 30, 20, 30, 20, 10, 10, 10, 10, 30, 0, 30});
    EXPECT_EQ(PointInPolygon(Point64(15, 20), u), PointInPolygonResult::IsOutside);
    EXPECT_EQ(PointInPolygon(Point64(5, 20), u), PointInPolygonResult::IsInside);
    EXPECT_EQ(PointInPolygon(Point64(25, 20), ReversePath(u)), PointInPolygonResult::IsInside);
    EXPECT_EQ(PointInPolygon(Point64(15, 10), u), PointInPolygonResult::IsOn);
    EXPECT_EQ(PointInPolygon(Point64(1, 1), Path64{{0, 0}, {5, 5}}), PointInPolygonResult::IsOutside);
    // Large coordinates do not overflow the test.
    const int64_t big = MAX_COORD / 2;
    EXPECT_EQ(PointInPolygon(Point64(0, 0), square64(-big, -big, big, big)), PointInPolygonResult::IsInside);
}

TEST(Polygon, SimplifyRemovesNearCollinearVertices) {
    const PathD p = {{0, 0}, {5, 0.01}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(SimplifyPath(p, 0.1).size(), 4u);
    EXPECT_EQ(SimplifyPath(p, 0.001).size(), 5u);
    // Open paths keep both ends.
    const PathD line = {{0, 0}, {1, 0.001}, {2, 0}, {3, 0.001}, {4, 0}};
    const PathD s = SimplifyPath(line, 0.01, false);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s.front(), line.front());
    EXPECT_EQ(s.back(), line.back());
    // A closed path never drops below a triangle.
    const Paths64 tiny = SimplifyPaths(Paths64{square64(0, 0, 1, 1)}, 100.0);
    EXPECT_EQ(tiny.front().size(), 3u);
}

TEST(Polygon, ScalingRejectsValuesThatWouldOverflow) {
    const Paths64 scaled = ScalePathsToInt(PathsD{{{1.005, -2.5}}}, 2);
    EXPECT_EQ(scaled[0][0].x, 100);  // 100.49999... rounds down
    EXPECT_EQ(scaled[0][0].y, -250);
    EXPECT_EQ(ScalePathToDouble(Path64{{125, -250}}, 2)[0], PointD(1.25, -2.5));

    EXPECT_THROW(ScalePathsToInt(PathsD{{{1e17, 0}}}, 2), Clipper2Exception);   // 1e19 > MAX_COORD
    EXPECT_NO_THROW(ScalePathsToInt(PathsD{{{1e15, 0}}}, 2));
    EXPECT_THROW(ScalePathsToInt(PathsD{{{std::nan(""), 0}}}, 2), Clipper2Exception);
    EXPECT_THROW(ScalePathsToInt(PathsD{{{1, 0}}}, 9), Clipper2Exception);
    EXPECT_THROW(Union(PathsD{squareD(0, 0, 1e17, 1e17)}, FillRule::NonZero), Clipper2Exception);
    EXPECT_THROW(InflatePaths(PathsD{squareD(0, 0, 1, 1)}, 1.0, JoinType::Round, EndType::Polygon, 2.0, 12),
                 Clipper2Exception);
    Clipper64 c;
    EXPECT_THROW(c.AddSubject({{{MAX_COORD + 1, 0}, {0, 1}, {1, 1}}}), Clipper2Exception);
}

TEST(Polygon, HugeOffsetsAreBoundedOrRefused) {
    // A round end on a point: a circle of at most 32768 points, however
    // large the offset, that still matches the circle's area closely.
    const struct {
        double delta;
        size_t atLeast;
    } rounds[] = {{10.0, 8}, {1e6, 1000}, {1e13, 30000}, {1e16, 30000}};
    for (const auto& c : rounds) {
        const PathsD out = InflatePaths(PathsD{{{0, 0}}}, c.delta, JoinType::Round, EndType::Round);
        ASSERT_EQ(out.size(), 1u) << c.delta;
        EXPECT_GE(out[0].size(), c.atLeast) << c.delta;
        EXPECT_LE(out[0].size(), 32768u + 4u) << c.delta;
        EXPECT_NEAR(Area(out) / (kPi * c.delta * c.delta), 1.0, 5e-3) << c.delta;
    }
    // An offset beyond the coordinate range could only give points outside it.
    for (double delta : {1e17, -1e17, std::numeric_limits<double>::infinity()})
        EXPECT_THROW(InflatePaths(PathsD{{{0, 0}}}, delta, JoinType::Round, EndType::Round), Clipper2Exception)
            << delta;
    ClipperOffset off;
    off.AddPaths(Paths64{{{0, 0}}}, JoinType::Round, EndType::Round);
    Paths64 out;
    EXPECT_THROW(off.Execute(static_cast<double>(MAX_COORD) * 2, out), Clipper2Exception);
}

TEST(Polygon, ExecuteWithoutClipTypeFails) {
    Clipper64 c;
    c.AddSubject({square64(0, 0, 1, 1)});
    Paths64 out{square64(0, 0, 2, 2)};
    EXPECT_FALSE(c.Execute(ClipType::None, FillRule::NonZero, out));
    EXPECT_TRUE(out.empty());
}
