#include "platform/Polygon.hpp"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <queue>

namespace Clipper2Lib {

namespace CL = ClipperLib;

namespace {

const char* const kRangeError = "Values exceed permitted range";
const char* const kPrecisionError = "Precision exceeds the permitted range";

void checkPrecision(int precision) {
    if (precision < -8 || precision > 8) throw Clipper2Exception(kPrecisionError);
}

double scaleFor(int precision) {
    checkPrecision(precision);
    return std::pow(10.0, precision);
}

int64_t toInt(double v) {
    if (!std::isfinite(v)) throw Clipper2Exception(kRangeError);
    const double r = std::round(v);
    if (r > static_cast<double>(MAX_COORD) || r < static_cast<double>(MIN_COORD)) throw Clipper2Exception(kRangeError);
    return static_cast<int64_t>(r);
}

CL::Path toClipper(const Path64& path) {
    CL::Path out;
    out.reserve(path.size());
    for (const Point64& p : path) {
        if (p.x > MAX_COORD || p.x < MIN_COORD || p.y > MAX_COORD || p.y < MIN_COORD)
            throw Clipper2Exception(kRangeError);
        out.emplace_back(p.x, p.y);
    }
    return out;
}

CL::Paths toClipper(const Paths64& paths) {
    CL::Paths out;
    out.reserve(paths.size());
    for (const Path64& p : paths) out.push_back(toClipper(p));
    return out;
}

Path64 fromClipper(const CL::Path& path) {
    Path64 out;
    out.reserve(path.size());
    for (const CL::IntPoint& p : path) out.emplace_back(static_cast<int64_t>(p.X), static_cast<int64_t>(p.Y));
    return out;
}

Paths64 fromClipper(const CL::Paths& paths) {
    Paths64 out;
    out.reserve(paths.size());
    for (const CL::Path& p : paths) out.push_back(fromClipper(p));
    return out;
}

CL::PolyFillType toClipper(FillRule fr) {
    switch (fr) {
    case FillRule::EvenOdd: return CL::pftEvenOdd;
    case FillRule::NonZero: return CL::pftNonZero;
    case FillRule::Positive: return CL::pftPositive;
    case FillRule::Negative: return CL::pftNegative;
    }
    return CL::pftNonZero;
}

CL::ClipType toClipper(ClipType ct) {
    switch (ct) {
    case ClipType::Intersection: return CL::ctIntersection;
    case ClipType::Union: return CL::ctUnion;
    case ClipType::Difference: return CL::ctDifference;
    case ClipType::Xor: return CL::ctXor;
    case ClipType::None: break;
    }
    return CL::ctUnion;
}

CL::JoinType toClipper(JoinType jt) {
    switch (jt) {
    case JoinType::Square:
    case JoinType::Bevel: return CL::jtSquare;
    case JoinType::Round: return CL::jtRound;
    case JoinType::Miter: return CL::jtMiter;
    }
    return CL::jtRound;
}

CL::EndType toClipper(EndType et) {
    switch (et) {
    case EndType::Polygon: return CL::etClosedPolygon;
    case EndType::Joined: return CL::etClosedLine;
    case EndType::Butt: return CL::etOpenButt;
    case EndType::Square: return CL::etOpenSquare;
    case EndType::Round: return CL::etOpenRound;
    }
    return CL::etClosedPolygon;
}

// Copies a Clipper 1 tree below `from` into `to`; open paths go to `open`.
void copyTree(const CL::PolyNode& from, PolyTree64& to, Paths64* open) {
    for (const CL::PolyNode* child : from.Childs) {
        if (child->IsOpen()) {
            if (open) open->push_back(fromClipper(child->Contour));
            continue;
        }
        PolyTree64* node = to.AddChild(fromClipper(child->Contour));
        copyTree(*child, *node, open);
    }
}

void scaleTree(const PolyTree64& from, PolyTreeD& to, int precision) {
    for (const auto& child : from) {
        PolyTreeD* node = to.AddChild(ScalePathToDouble(child->Polygon(), precision));
        scaleTree(*child, *node, precision);
    }
}

template <typename PathT>
double shoelace(const PathT& path) {
    const size_t n = path.size();
    if (n < 3) return 0.0;
    double a = 0.0;
    for (size_t i = 0, prev = n - 1; i < n; prev = i++)
        a += (static_cast<double>(path[prev].y) + static_cast<double>(path[i].y)) *
             (static_cast<double>(path[prev].x) - static_cast<double>(path[i].x));
    return a * 0.5;
}

template <typename PointT, typename Wide>
PointInPolygonResult pointInPolygon(const PointT& pt, const std::vector<PointT>& poly) {
    const size_t n = poly.size();
    if (n < 3) return PointInPolygonResult::IsOutside;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const PointT& a = poly[j];
        const PointT& b = poly[i];
        const Wide cross = (Wide(b.x) - Wide(a.x)) * (Wide(pt.y) - Wide(a.y)) -
                           (Wide(b.y) - Wide(a.y)) * (Wide(pt.x) - Wide(a.x));
        if (cross == 0 && pt.x >= std::min(a.x, b.x) && pt.x <= std::max(a.x, b.x) && pt.y >= std::min(a.y, b.y) &&
            pt.y <= std::max(a.y, b.y))
            return PointInPolygonResult::IsOn;
        if ((a.y > pt.y) != (b.y > pt.y)) {
            // The edge crosses the horizontal through pt; count it when the
            // crossing lies to the right of pt.
            const Wide dy = Wide(b.y) - Wide(a.y);
            if ((cross > 0) == (dy > 0)) inside = !inside;
        }
    }
    return inside ? PointInPolygonResult::IsInside : PointInPolygonResult::IsOutside;
}

template <typename PointT>
double perpendicularDistSq(const PointT& p, const PointT& a, const PointT& b) {
    const double ax = static_cast<double>(a.x), ay = static_cast<double>(a.y);
    const double dx = static_cast<double>(b.x) - ax, dy = static_cast<double>(b.y) - ay;
    const double px = static_cast<double>(p.x) - ax, py = static_cast<double>(p.y) - ay;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0) return px * px + py * py;
    const double c = px * dy - py * dx;
    return c * c / len2;
}

template <typename PathT>
PathT simplify(const PathT& path, double epsilon, bool closed) {
    const size_t n = path.size();
    if (n < (closed ? 4u : 3u)) return path;
    const double epsSq = epsilon * epsilon;
    const size_t minKeep = closed ? 3 : 2;
    std::vector<size_t> prev(n), next(n);
    std::vector<bool> removed(n, false);
    std::vector<unsigned> version(n, 0);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto eligible = [&](size_t i) { return closed || (i != 0 && i != n - 1); };
    using Entry = std::tuple<double, size_t, unsigned>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    auto push = [&](size_t i) {
        if (!eligible(i)) return;
        heap.emplace(perpendicularDistSq(path[i], path[prev[i]], path[next[i]]), i, ++version[i]);
    };
    for (size_t i = 0; i < n; ++i) push(i);
    size_t remaining = n;
    while (!heap.empty() && remaining > minKeep) {
        auto [d, i, ver] = heap.top();
        heap.pop();
        if (removed[i] || ver != version[i]) continue;
        if (d > epsSq) break;
        removed[i] = true;
        --remaining;
        const size_t p = prev[i], q = next[i];
        next[p] = q;
        prev[q] = p;
        push(p);
        push(q);
    }
    PathT out;
    out.reserve(remaining);
    for (size_t i = 0; i < n; ++i)
        if (!removed[i]) out.push_back(path[i]);
    return out;
}

template <typename PathT>
PathT reversed(const PathT& path) {
    return PathT(path.rbegin(), path.rend());
}

} // namespace

Point64::Point64(double x_, double y_)
    : x(static_cast<int64_t>(std::round(x_))), y(static_cast<int64_t>(std::round(y_))) {}

// ---- helpers --------------------------------------------------------------

double Area(const Path64& path) { return shoelace(path); }
double Area(const PathD& path) { return shoelace(path); }
double Area(const Paths64& paths) {
    double a = 0;
    for (const auto& p : paths) a += shoelace(p);
    return a;
}
double Area(const PathsD& paths) {
    double a = 0;
    for (const auto& p : paths) a += shoelace(p);
    return a;
}

Path64 ReversePath(const Path64& path) { return reversed(path); }
PathD ReversePath(const PathD& path) { return reversed(path); }
Paths64 ReversePaths(const Paths64& paths) {
    Paths64 out;
    for (const auto& p : paths) out.push_back(reversed(p));
    return out;
}
PathsD ReversePaths(const PathsD& paths) {
    PathsD out;
    for (const auto& p : paths) out.push_back(reversed(p));
    return out;
}

Path64 TranslatePath(const Path64& path, int64_t dx, int64_t dy) {
    Path64 out = path;
    for (auto& p : out) {
        p.x += dx;
        p.y += dy;
    }
    return out;
}
PathD TranslatePath(const PathD& path, double dx, double dy) {
    PathD out = path;
    for (auto& p : out) {
        p.x += dx;
        p.y += dy;
    }
    return out;
}
Paths64 TranslatePaths(const Paths64& paths, int64_t dx, int64_t dy) {
    Paths64 out;
    for (const auto& p : paths) out.push_back(TranslatePath(p, dx, dy));
    return out;
}
PathsD TranslatePaths(const PathsD& paths, double dx, double dy) {
    PathsD out;
    for (const auto& p : paths) out.push_back(TranslatePath(p, dx, dy));
    return out;
}

Path64 MakePath(std::initializer_list<int64_t> coords) {
    Path64 out;
    for (auto it = coords.begin(); it != coords.end() && std::next(it) != coords.end(); it += 2)
        out.emplace_back(*it, *std::next(it));
    return out;
}

PathD MakePathD(std::initializer_list<double> coords) {
    PathD out;
    for (auto it = coords.begin(); it != coords.end() && std::next(it) != coords.end(); it += 2)
        out.emplace_back(*it, *std::next(it));
    return out;
}

namespace {

// The box around every point of `paths`, grown from `r` (a box turned inside
// out); an empty rectangle when there is no point.
template <typename RectT, typename PathsT>
RectT boundsOf(const PathsT& paths, RectT r) {
    bool any = false;
    for (const auto& path : paths)
        for (const auto& p : path) {
            any = true;
            r.left = std::min(r.left, p.x);
            r.right = std::max(r.right, p.x);
            r.top = std::min(r.top, p.y);
            r.bottom = std::max(r.bottom, p.y);
        }
    return any ? r : RectT();
}

} // namespace

Rect64 GetBounds(const Path64& path) { return GetBounds(Paths64{path}); }
Rect64 GetBounds(const Paths64& paths) {
    return boundsOf(paths, Rect64(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
                                  std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()));
}
RectD GetBounds(const PathD& path) { return GetBounds(PathsD{path}); }
RectD GetBounds(const PathsD& paths) {
    const double inf = std::numeric_limits<double>::infinity();
    return boundsOf(paths, RectD(inf, inf, -inf, -inf));
}

PointInPolygonResult PointInPolygon(const Point64& pt, const Path64& polygon) {
    return pointInPolygon<Point64, __int128>(pt, polygon);
}
PointInPolygonResult PointInPolygon(const PointD& pt, const PathD& polygon) {
    return pointInPolygon<PointD, double>(pt, polygon);
}

Path64 SimplifyPath(const Path64& path, double epsilon, bool isClosedPath) { return simplify(path, epsilon, isClosedPath); }
PathD SimplifyPath(const PathD& path, double epsilon, bool isClosedPath) { return simplify(path, epsilon, isClosedPath); }
Paths64 SimplifyPaths(const Paths64& paths, double epsilon, bool isClosedPaths) {
    Paths64 out;
    for (const auto& p : paths) out.push_back(simplify(p, epsilon, isClosedPaths));
    return out;
}
PathsD SimplifyPaths(const PathsD& paths, double epsilon, bool isClosedPaths) {
    PathsD out;
    for (const auto& p : paths) out.push_back(simplify(p, epsilon, isClosedPaths));
    return out;
}

Path64 ScalePathToInt(const PathD& path, int precision) {
    const double scale = scaleFor(precision);
    Path64 out;
    out.reserve(path.size());
    for (const PointD& p : path) out.emplace_back(toInt(p.x * scale), toInt(p.y * scale));
    return out;
}
Paths64 ScalePathsToInt(const PathsD& paths, int precision) {
    Paths64 out;
    out.reserve(paths.size());
    for (const auto& p : paths) out.push_back(ScalePathToInt(p, precision));
    return out;
}
PathD ScalePathToDouble(const Path64& path, int precision) {
    const double scale = scaleFor(precision);
    PathD out;
    out.reserve(path.size());
    for (const Point64& p : path) out.emplace_back(static_cast<double>(p.x) / scale, static_cast<double>(p.y) / scale);
    return out;
}
PathsD ScalePathsToDouble(const Paths64& paths, int precision) {
    PathsD out;
    out.reserve(paths.size());
    for (const auto& p : paths) out.push_back(ScalePathToDouble(p, precision));
    return out;
}

// ---- Clipper64 ------------------------------------------------------------

Clipper64::Clipper64() = default;
Clipper64::~Clipper64() = default;

void Clipper64::AddSubject(const Paths64& paths) {
    (void)toClipper(paths);  // range check now, as Clipper2 does on adding
    subjects_.insert(subjects_.end(), paths.begin(), paths.end());
}
void Clipper64::AddOpenSubject(const Paths64& paths) {
    (void)toClipper(paths);
    openSubjects_.insert(openSubjects_.end(), paths.begin(), paths.end());
}
void Clipper64::AddClip(const Paths64& paths) {
    (void)toClipper(paths);
    clips_.insert(clips_.end(), paths.begin(), paths.end());
}
void Clipper64::Clear() {
    subjects_.clear();
    openSubjects_.clear();
    clips_.clear();
}

bool Clipper64::Execute(ClipType ct, FillRule fr, Paths64& closed) {
    Paths64 open;
    return Execute(ct, fr, closed, open);
}

bool Clipper64::Execute(ClipType ct, FillRule fr, Paths64& closed, Paths64& open) {
    closed.clear();
    open.clear();
    if (openSubjects_.empty()) {
        if (ct == ClipType::None) return false;
        try {
            int options = (reverseSolution_ ? CL::ioReverseSolution : 0) |
                          (preserveCollinear_ ? CL::ioPreserveCollinear : 0);
            CL::Clipper c(options);
            c.AddPaths(toClipper(subjects_), CL::ptSubject, true);
            c.AddPaths(toClipper(clips_), CL::ptClip, true);
            CL::Paths solution;
            if (!c.Execute(toClipper(ct), solution, toClipper(fr), toClipper(fr))) return false;
            closed = fromClipper(solution);
            return true;
        } catch (const CL::clipperException& e) {
            throw Clipper2Exception(e.what());
        }
    }
    PolyTree64 tree;
    if (!Execute(ct, fr, tree, open)) return false;
    // Flatten the tree in order: each path, then what lies inside it.
    std::vector<const PolyTree64*> stack;
    for (auto it = tree.end(); it != tree.begin();) stack.push_back((--it)->get());
    while (!stack.empty()) {
        const PolyTree64* node = stack.back();
        stack.pop_back();
        closed.push_back(node->Polygon());
        for (auto it = node->end(); it != node->begin();) stack.push_back((--it)->get());
    }
    return true;
}

bool Clipper64::Execute(ClipType ct, FillRule fr, PolyTree64& tree) {
    Paths64 open;
    return Execute(ct, fr, tree, open);
}

bool Clipper64::Execute(ClipType ct, FillRule fr, PolyTree64& tree, Paths64& open) {
    tree.Clear();
    open.clear();
    if (ct == ClipType::None) return false;
    try {
        int options = (reverseSolution_ ? CL::ioReverseSolution : 0) | (preserveCollinear_ ? CL::ioPreserveCollinear : 0);
        CL::Clipper c(options);
        c.AddPaths(toClipper(subjects_), CL::ptSubject, true);
        c.AddPaths(toClipper(openSubjects_), CL::ptSubject, false);
        c.AddPaths(toClipper(clips_), CL::ptClip, true);
        CL::PolyTree solution;
        if (!c.Execute(toClipper(ct), solution, toClipper(fr), toClipper(fr))) return false;
        copyTree(solution, tree, &open);
        return true;
    } catch (const CL::clipperException& e) {
        throw Clipper2Exception(e.what());
    }
}

// ---- ClipperD -------------------------------------------------------------

ClipperD::ClipperD(int precision) : precision_(precision) { checkPrecision(precision); }

void ClipperD::AddSubject(const PathsD& paths) { inner_.AddSubject(ScalePathsToInt(paths, precision_)); }
void ClipperD::AddOpenSubject(const PathsD& paths) { inner_.AddOpenSubject(ScalePathsToInt(paths, precision_)); }
void ClipperD::AddClip(const PathsD& paths) { inner_.AddClip(ScalePathsToInt(paths, precision_)); }

bool ClipperD::Execute(ClipType ct, FillRule fr, PathsD& closed) {
    PathsD open;
    return Execute(ct, fr, closed, open);
}

bool ClipperD::Execute(ClipType ct, FillRule fr, PathsD& closed, PathsD& open) {
    Paths64 c, o;
    const bool ok = inner_.Execute(ct, fr, c, o);
    closed = ScalePathsToDouble(c, precision_);
    open = ScalePathsToDouble(o, precision_);
    return ok;
}

bool ClipperD::Execute(ClipType ct, FillRule fr, PolyTreeD& tree) {
    PathsD open;
    return Execute(ct, fr, tree, open);
}

bool ClipperD::Execute(ClipType ct, FillRule fr, PolyTreeD& tree, PathsD& open) {
    PolyTree64 t;
    Paths64 o;
    tree.Clear();
    const bool ok = inner_.Execute(ct, fr, t, o);
    scaleTree(t, tree, precision_);
    open = ScalePathsToDouble(o, precision_);
    return ok;
}

// ---- Free boolean functions ---------------------------------------------

Paths64 BooleanOp(ClipType ct, FillRule fr, const Paths64& subjects, const Paths64& clips) {
    Clipper64 c;
    c.AddSubject(subjects);
    c.AddClip(clips);
    Paths64 out;
    c.Execute(ct, fr, out);
    return out;
}

void BooleanOp(ClipType ct, FillRule fr, const Paths64& subjects, const Paths64& clips, PolyTree64& solution) {
    Clipper64 c;
    c.AddSubject(subjects);
    c.AddClip(clips);
    c.Execute(ct, fr, solution);
}

PathsD BooleanOp(ClipType ct, FillRule fr, const PathsD& subjects, const PathsD& clips, int precision) {
    ClipperD c(precision);
    c.AddSubject(subjects);
    c.AddClip(clips);
    PathsD out;
    c.Execute(ct, fr, out);
    return out;
}

Paths64 Union(const Paths64& subjects, FillRule fr) { return BooleanOp(ClipType::Union, fr, subjects, {}); }
Paths64 Union(const Paths64& subjects, const Paths64& clips, FillRule fr) {
    return BooleanOp(ClipType::Union, fr, subjects, clips);
}
Paths64 Intersect(const Paths64& subjects, const Paths64& clips, FillRule fr) {
    return BooleanOp(ClipType::Intersection, fr, subjects, clips);
}
Paths64 Difference(const Paths64& subjects, const Paths64& clips, FillRule fr) {
    return BooleanOp(ClipType::Difference, fr, subjects, clips);
}
Paths64 Xor(const Paths64& subjects, const Paths64& clips, FillRule fr) {
    return BooleanOp(ClipType::Xor, fr, subjects, clips);
}

PathsD Union(const PathsD& subjects, FillRule fr, int precision) {
    return BooleanOp(ClipType::Union, fr, subjects, {}, precision);
}
PathsD Union(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision) {
    return BooleanOp(ClipType::Union, fr, subjects, clips, precision);
}
PathsD Intersect(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision) {
    return BooleanOp(ClipType::Intersection, fr, subjects, clips, precision);
}
PathsD Difference(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision) {
    return BooleanOp(ClipType::Difference, fr, subjects, clips, precision);
}
PathsD Xor(const PathsD& subjects, const PathsD& clips, FillRule fr, int precision) {
    return BooleanOp(ClipType::Xor, fr, subjects, clips, precision);
}

Paths64 RectClip(const Rect64& rect, const Paths64& paths) {
    Paths64 out;
    if (rect.IsEmpty()) return out;
    const Paths64 box{rect.AsPath()};
    for (const Path64& path : paths) {
        if (path.size() < 3) continue;
        Paths64 part = Intersect({path}, box, FillRule::NonZero);
        const bool negative = !IsPositive(path);
        for (Path64& p : part) out.push_back(negative ? ReversePath(p) : std::move(p));
    }
    return out;
}

Paths64 RectClipLines(const Rect64& rect, const Paths64& lines) {
    Paths64 out;
    if (rect.IsEmpty()) return out;
    Clipper64 c;
    c.AddOpenSubject(lines);
    c.AddClip({rect.AsPath()});
    Paths64 closed;
    c.Execute(ClipType::Intersection, FillRule::NonZero, closed, out);
    return out;
}

// ---- Offsetting -----------------------------------------------------------

ClipperOffset::ClipperOffset(double miterLimit, double arcTolerance)
    : miterLimit_(miterLimit), arcTolerance_(arcTolerance) {}

void ClipperOffset::AddPath(const Path64& path, JoinType jt, EndType et) { AddPaths(Paths64{path}, jt, et); }

void ClipperOffset::AddPaths(const Paths64& paths, JoinType jt, EndType et) {
    (void)toClipper(paths);
    groups_.push_back({paths, jt, et});
}

namespace {

// Clipper2's default: log10(2 + |delta|) / 4, and never more than |delta|;
// but never so fine that a full turn of a round join takes more than
// kMaxStepsPerTurn points (the library's step count for a turn is
// pi / acos(1 - tolerance / |delta|)), so that a huge offset cannot ask for
// points without bound.
constexpr double kMaxStepsPerTurn = 32768;

double effectiveArcTolerance(double requested, double delta) {
    const double absDelta = std::fabs(delta);
    const double tolerance = requested > 0.01 ? std::min(absDelta, requested) : std::log10(2.0 + absDelta) * 0.25;
    const double pi = 3.14159265358979323846;
    return std::max(tolerance, absDelta * (1.0 - std::cos(pi / kMaxStepsPerTurn)));
}

// An offset beyond the coordinate range could only give points outside it.
void checkDelta(double delta) {
    if (!std::isfinite(delta) || std::fabs(delta) > static_cast<double>(MAX_COORD))
        throw Clipper2Exception(kRangeError);
}

} // namespace

void ClipperOffset::Execute(double delta, Paths64& solution) {
    solution.clear();
    checkDelta(delta);
    if (delta == 0.0) {
        for (const Group& g : groups_) solution.insert(solution.end(), g.paths.begin(), g.paths.end());
        return;
    }
    try {
        CL::ClipperOffset off(miterLimit_, effectiveArcTolerance(arcTolerance_, delta));
        for (const Group& g : groups_) off.AddPaths(toClipper(g.paths), toClipper(g.jt), toClipper(g.et));
        CL::Paths out;
        off.Execute(out, delta);
        solution = fromClipper(out);
    } catch (const CL::clipperException& e) {
        throw Clipper2Exception(e.what());
    }
}

void ClipperOffset::Execute(double delta, PolyTree64& solution) {
    solution.Clear();
    checkDelta(delta);
    try {
        CL::ClipperOffset off(miterLimit_, effectiveArcTolerance(arcTolerance_, delta));
        for (const Group& g : groups_) off.AddPaths(toClipper(g.paths), toClipper(g.jt), toClipper(g.et));
        CL::PolyTree out;
        off.Execute(out, delta);
        copyTree(out, solution, nullptr);
    } catch (const CL::clipperException& e) {
        throw Clipper2Exception(e.what());
    }
}

Paths64 InflatePaths(const Paths64& paths, double delta, JoinType jt, EndType et, double miterLimit,
                     double arcTolerance) {
    if (delta == 0.0) return paths;
    ClipperOffset off(miterLimit, arcTolerance);
    off.AddPaths(paths, jt, et);
    Paths64 out;
    off.Execute(delta, out);
    return out;
}

PathsD InflatePaths(const PathsD& paths, double delta, JoinType jt, EndType et, double miterLimit, int precision,
                    double arcTolerance) {
    const double scale = scaleFor(precision);
    if (delta == 0.0) return paths;
    ClipperOffset off(miterLimit, arcTolerance * scale);
    off.AddPaths(ScalePathsToInt(paths, precision), jt, et);
    Paths64 out;
    off.Execute(delta * scale, out);
    return ScalePathsToDouble(out, precision);
}

} // namespace Clipper2Lib
