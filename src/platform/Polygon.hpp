#pragma once
// The one polygon library of the program: offsetting, boolean operations,
// areas and point tests, with the names and conventions of Clipper2
// (namespace Clipper2Lib), computed by Clipper 1 (libpolyclipping) underneath.
//
// Conventions, as in Clipper2:
// - Path64/Paths64 hold 64-bit integer points; PathD/PathsD hold doubles and
//   are scaled by 10^precision (precision = decimal places, default 2, range
//   -8..8) to integers for the work, then scaled back.
// - Area is half the shoelace sum; it is positive for a path that turns
//   counter-clockwise with y pointing up. Boolean and offset results have outer
//   paths of positive area and holes of negative area.
// - Coordinates must stay within +-MAX_COORD (about 2.3e18 after scaling);
//   values beyond that, NaN or infinity throw Clipper2Exception, as do an
//   offset's delta beyond that range and a precision outside -8..8.
// - A round join or end takes at most 32768 points for a full turn, whatever
//   the offset: for huge offsets the arc tolerance grows to match.
//
// Differences from Clipper2 that callers may notice: JoinType::Bevel is done
// as a square join; open paths come back split where they leave the fill;
// the default arc tolerance follows Clipper2's formula but the underlying
// library caps it at a quarter of the offset.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Clipper2Lib {

class Clipper2Exception : public std::exception {
public:
    explicit Clipper2Exception(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

constexpr int64_t MAX_COORD = std::numeric_limits<int64_t>::max() >> 2;
constexpr int64_t MIN_COORD = -MAX_COORD;

struct Point64 {
    int64_t x = 0;
    int64_t y = 0;
    Point64() = default;
    Point64(int64_t x_, int64_t y_) : x(x_), y(y_) {}
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    Point64(T x_, T y_) : x(static_cast<int64_t>(x_)), y(static_cast<int64_t>(y_)) {}
    // Rounded to the nearest integer, halves away from zero.
    Point64(double x_, double y_);
    friend bool operator==(const Point64& a, const Point64& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Point64& a, const Point64& b) { return !(a == b); }
};

struct PointD {
    double x = 0;
    double y = 0;
    PointD() = default;
    PointD(double x_, double y_) : x(x_), y(y_) {}
    explicit PointD(const Point64& p) : x(static_cast<double>(p.x)), y(static_cast<double>(p.y)) {}
    friend bool operator==(const PointD& a, const PointD& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const PointD& a, const PointD& b) { return !(a == b); }
};

using Path64 = std::vector<Point64>;
using Paths64 = std::vector<Path64>;
using PathD = std::vector<PointD>;
using PathsD = std::vector<PathD>;

enum class FillRule { EvenOdd, NonZero, Positive, Negative };
enum class ClipType { None, Intersection, Union, Difference, Xor };
enum class JoinType { Square, Bevel, Round, Miter };
// Polygon: closed paths; Joined: closed paths offset as lines (both sides);
// Butt, Square, Round: open paths with that end cap.
enum class EndType { Polygon, Joined, Butt, Square, Round };
enum class PointInPolygonResult { IsOn, IsInside, IsOutside };

struct Rect64 {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    Rect64() = default;
    Rect64(int64_t l, int64_t t, int64_t r, int64_t b) : left(l), top(t), right(r), bottom(b) {}
    int64_t Width() const { return right - left; }
    int64_t Height() const { return bottom - top; }
    bool IsEmpty() const { return bottom <= top || right <= left; }
    bool Contains(const Point64& p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
    Path64 AsPath() const { return {{left, top}, {right, top}, {right, bottom}, {left, bottom}}; }
};

struct RectD {
    double left = 0, top = 0, right = 0, bottom = 0;
    RectD() = default;
    RectD(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    bool IsEmpty() const { return bottom <= top || right <= left; }
    PathD AsPath() const { return {{left, top}, {right, top}, {right, bottom}, {left, bottom}}; }
};

// ---- Polygon tree (results with nesting) -------------------------------

template <typename PathT>
class PolyPathT {
public:
    explicit PolyPathT(PolyPathT* parent = nullptr) : parent_(parent) {}
    PolyPathT(const PolyPathT&) = delete;
    PolyPathT& operator=(const PolyPathT&) = delete;

    PolyPathT* Parent() const { return parent_; }
    // Depth below the root: outer paths are at level 1, their holes at 2, ...
    unsigned Level() const {
        unsigned n = 0;
        for (const PolyPathT* p = parent_; p; p = p->parent_) ++n;
        return n;
    }
    bool IsHole() const {
        const unsigned lvl = Level();
        return lvl && !(lvl & 1);
    }
    size_t Count() const { return children_.size(); }
    PolyPathT* Child(size_t i) const { return children_.at(i).get(); }
    PolyPathT* operator[](size_t i) const { return children_.at(i).get(); }
    auto begin() const { return children_.cbegin(); }
    auto end() const { return children_.cend(); }
    const PathT& Polygon() const { return polygon_; }
    // Signed area of this path and of all paths below it.
    double Area() const;
    PolyPathT* AddChild(PathT path) {
        children_.push_back(std::make_unique<PolyPathT>(this));
        children_.back()->polygon_ = std::move(path);
        return children_.back().get();
    }
    void Clear() { children_.clear(); }

private:
    PolyPathT* parent_;
    PathT polygon_;
    std::vector<std::unique_ptr<PolyPathT>> children_;
};

using PolyPath64 = PolyPathT<Path64>;
using PolyPathD = PolyPathT<PathD>;
using PolyTree64 = PolyPath64;
using PolyTreeD = PolyPathD;

// ---- Small helpers ------------------------------------------------------

double Area(const Path64& path);
double Area(const PathD& path);
double Area(const Paths64& paths);  // sum of signed areas
double Area(const PathsD& paths);
inline bool IsPositive(const Path64& p) { return Area(p) >= 0; }
inline bool IsPositive(const PathD& p) { return Area(p) >= 0; }

template <typename PathT>
double PolyPathT<PathT>::Area() const {
    double a = Clipper2Lib::Area(polygon_);
    for (const auto& c : children_) a += c->Area();
    return a;
}

Path64 ReversePath(const Path64& path);
PathD ReversePath(const PathD& path);
Paths64 ReversePaths(const Paths64& paths);
PathsD ReversePaths(const PathsD& paths);

Path64 TranslatePath(const Path64& path, int64_t dx, int64_t dy);
PathD TranslatePath(const PathD& path, double dx, double dy);
Paths64 TranslatePaths(const Paths64& paths, int64_t dx, int64_t dy);
PathsD TranslatePaths(const PathsD& paths, double dx, double dy);

// MakePath({x0, y0, x1, y1, ...}).
Path64 MakePath(std::initializer_list<int64_t> coords);
PathD MakePathD(std::initializer_list<double> coords);

Rect64 GetBounds(const Path64& path);
Rect64 GetBounds(const Paths64& paths);
RectD GetBounds(const PathD& path);
RectD GetBounds(const PathsD& paths);

// Winding-free point test: on an edge, inside (odd crossings) or outside.
// A path of fewer than 3 points has no inside.
PointInPolygonResult PointInPolygon(const Point64& pt, const Path64& polygon);
PointInPolygonResult PointInPolygon(const PointD& pt, const PathD& polygon);

// Removes vertices that lie closer than epsilon to the line through their
// neighbours, the nearest first, until none is left; closed paths keep at
// least 3 points, open paths keep both ends.
Path64 SimplifyPath(const Path64& path, double epsilon, bool isClosedPath = true);
PathD SimplifyPath(const PathD& path, double epsilon, bool isClosedPath = true);
Paths64 SimplifyPaths(const Paths64& paths, double epsilon, bool isClosedPaths = true);
PathsD SimplifyPaths(const PathsD& paths, double epsilon, bool isClosedPaths = true);

// Scaling between double and integer paths: x * 10^precision, rounded.
// Throws Clipper2Exception on a precision outside -8..8 or a value that does
// not fit within +-MAX_COORD (NaN and infinity included).
Path64 ScalePathToInt(const PathD& path, int precision = 2);
Paths64 ScalePathsToInt(const PathsD& paths, int precision = 2);
PathD ScalePathToDouble(const Path64& path, int precision = 2);
PathsD ScalePathsToDouble(const Paths64& paths, int precision = 2);

// ---- Boolean operations ------------------------------------------------

class Clipper64 {
public:
    Clipper64();
    ~Clipper64();
    Clipper64(const Clipper64&) = delete;
    Clipper64& operator=(const Clipper64&) = delete;

    void AddSubject(const Paths64& paths);
    void AddOpenSubject(const Paths64& paths);
    void AddClip(const Paths64& paths);
    void Clear();
    bool PreserveCollinear() const { return preserveCollinear_; }
    void PreserveCollinear(bool v) { preserveCollinear_ = v; }
    bool ReverseSolution() const { return reverseSolution_; }
    void ReverseSolution(bool v) { reverseSolution_ = v; }

    // False for ClipType::None or when the library failed.
    bool Execute(ClipType ct, FillRule fr, Paths64& closed);
    bool Execute(ClipType ct, FillRule fr, Paths64& closed, Paths64& open);
    bool Execute(ClipType ct, FillRule fr, PolyTree64& tree);
    bool Execute(ClipType ct, FillRule fr, PolyTree64& tree, Paths64& open);

private:
    Paths64 subjects_, openSubjects_, clips_;
    bool preserveCollinear_ = false;
    bool reverseSolution_ = false;
};

class ClipperD {
public:
    explicit ClipperD(int precision = 2);
    void AddSubject(const PathsD& paths);
    void AddOpenSubject(const PathsD& paths);
    void AddClip(const PathsD& paths);
    void Clear() { inner_.Clear(); }
    void PreserveCollinear(bool v) { inner_.PreserveCollinear(v); }
    void ReverseSolution(bool v) { inner_.ReverseSolution(v); }

    bool Execute(ClipType ct, FillRule fr, PathsD& closed);
    bool Execute(ClipType ct, FillRule fr, PathsD& closed, PathsD& open);
    bool Execute(ClipType ct, FillRule fr, PolyTreeD& tree);
    bool Execute(ClipType ct, FillRule fr, PolyTreeD& tree, PathsD& open);

private:
    int precision_;
    Clipper64 inner_;
};

Paths64 BooleanOp(ClipType ct, FillRule fr, const Paths64& subjects, const Paths64& clips);
void BooleanOp(ClipType ct, FillRule fr, const Paths64& subjects, const Paths64& clips, PolyTree64& solution);
PathsD BooleanOp(ClipType ct, FillRule fr, const PathsD& subjects, const PathsD& clips, int precision = 2);

Paths64 Union(const Paths64& subjects, FillRule fr);
Paths64 Union(const Paths64& subjects, const Paths64& clips, FillRule fr);
Paths64 Intersect(const Paths64& subjects, const Paths64& clips, FillRule fr);
Paths64 Difference(const Paths64& subjects, const Paths64& clips, FillRule fr);
Paths64 Xor(const Paths64& subjects, const Paths64& clips, FillRule fr);

PathsD Union(const PathsD& subjects, FillRule fr, int precision = 2);
PathsD Union(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision = 2);
PathsD Intersect(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision = 2);
PathsD Difference(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision = 2);
PathsD Xor(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision = 2);

// Same as Intersect, under the longer name.
inline Paths64 Intersection(const Paths64& s, const Paths64& c, FillRule fr) { return Intersect(s, c, fr); }
inline PathsD Intersection(const PathsD& s, const PathsD& c, FillRule fr, int precision = 2) {
    return Intersect(s, c, fr, precision);
}

// Each path is clipped to the rectangle on its own (paths are not merged with
// each other); a path keeps its orientation.
Paths64 RectClip(const Rect64& rect, const Paths64& paths);
Paths64 RectClipLines(const Rect64& rect, const Paths64& lines);

class RectClip64 {
public:
    explicit RectClip64(const Rect64& rect) : rect_(rect) {}
    Paths64 Execute(const Paths64& paths) const { return RectClip(rect_, paths); }

private:
    Rect64 rect_;
};

class RectClipLines64 {
public:
    explicit RectClipLines64(const Rect64& rect) : rect_(rect) {}
    Paths64 Execute(const Paths64& lines) const { return RectClipLines(rect_, lines); }

private:
    Rect64 rect_;
};

// ---- Offsetting ----------------------------------------------------------

class ClipperOffset {
public:
    // arcTolerance: largest distance a round join may stray from the true arc,
    // in integer units; 0 picks a default from the offset.
    explicit ClipperOffset(double miterLimit = 2.0, double arcTolerance = 0.0);

    void AddPath(const Path64& path, JoinType jt, EndType et);
    void AddPaths(const Paths64& paths, JoinType jt, EndType et);
    void Clear() { groups_.clear(); }
    void Execute(double delta, Paths64& solution);
    void Execute(double delta, PolyTree64& solution);

    double MiterLimit() const { return miterLimit_; }
    void MiterLimit(double v) { miterLimit_ = v; }
    double ArcTolerance() const { return arcTolerance_; }
    void ArcTolerance(double v) { arcTolerance_ = v; }

private:
    struct Group {
        Paths64 paths;
        JoinType jt;
        EndType et;
    };
    std::vector<Group> groups_;
    double miterLimit_;
    double arcTolerance_;
};

// Grows (delta > 0) or shrinks (delta < 0) the paths. A delta of 0 returns
// the paths unchanged.
Paths64 InflatePaths(const Paths64& paths, double delta, JoinType jt, EndType et,
                     double miterLimit = 2.0, double arcTolerance = 0.0);
// Double version: delta and arcTolerance are in the paths' own units.
PathsD InflatePaths(const PathsD& paths, double delta, JoinType jt, EndType et,
                    double miterLimit = 2.0, int precision = 2, double arcTolerance = 0.0);

} // namespace Clipper2Lib
