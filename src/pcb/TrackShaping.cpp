#include "pcb/TrackShaping.hpp"

#include "pcb/TrackGeometry.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/routing/GridRoute.hpp"

#include <algorithm>
#include <cmath>

namespace {

float length(Vec2f v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2f unit(Vec2f v) {
    float l = length(v);
    return l > 0 ? Vec2f{v.x / l, v.y / l} : Vec2f{0, 0};
}

} // namespace

void filletTrackCorners(Trace& track, float d) {
    const auto& pts = track.points;
    size_t n = pts.size();
    if (n < 3 || !(d > 0)) return;
    std::vector<Vec2f> out{pts[0]};
    std::vector<float> bul;
    for (size_t i = 1; i + 1 < n; ++i) {
        Vec2f P = pts[i - 1], V = pts[i], N = pts[i + 1];
        float l1 = length(V - P), l2 = length(N - V);
        float s = d;
        if (0.49f * l1 < s) s = 0.49f * l1;
        if (0.49f * l2 < s) s = 0.49f * l2;
        Vec2f din = V - P, dout = N - V;
        float phi = std::atan2(din.x * dout.y - din.y * dout.x, din.x * dout.x + din.y * dout.y);
        bool straight = std::fabs(track.bulge(i - 1)) < 1e-4f && std::fabs(track.bulge(i)) < 1e-4f;
        if (straight && s >= 0.05f && std::fabs(phi) >= 0.001f) {
            Vec2f u1 = unit(P - V), u2 = unit(N - V);
            out.push_back(V + u1 * s);
            bul.push_back(0);
            out.push_back(V + u2 * s);
            bul.push_back(std::tan(phi / 4));
        } else {
            out.push_back(V);
            bul.push_back(track.bulge(i - 1));
        }
    }
    out.push_back(pts[n - 1]);
    bul.push_back(track.bulge(n - 2));
    track.points = std::move(out);
    track.bulges = std::move(bul);
    track.markStale();
}

void chamferTrackCorners(Trace& track, float c) {
    auto& pts = track.points;
    if (pts.size() < 3 || !(c > 0.05f)) return;
    bool hasBulges = !track.bulges.empty();
    if (hasBulges && track.bulges.size() < pts.size() - 1) track.bulges.resize(pts.size() - 1, 0.0f);
    for (size_t i = pts.size() - 2; i >= 1; --i) {
        if (hasBulges && (track.bulges[i - 1] != 0.0f || track.bulges[i] != 0.0f)) continue;
        Vec2f V = pts[i];
        float l1 = length(pts[i - 1] - V), l2 = length(pts[i + 1] - V);
        float o = 0.49f * std::min(l1, l2);
        Vec2f u1 = unit(pts[i - 1] - V), u2 = unit(pts[i + 1] - V);
        if (o >= 0.05f && std::fabs(u1.x * u2.x + u1.y * u2.y) < 0.35f) {
            o = std::min(o, c);
            pts[i] = V + u1 * o;
            pts.insert(pts.begin() + static_cast<long>(i) + 1, V + u2 * o);
            if (hasBulges) track.bulges.insert(track.bulges.begin() + static_cast<long>(i), 0.0f);
        }
        if (i == 1) break;
    }
    track.markStale();
}

std::vector<Vec2f> offsetPolyline(const std::vector<Vec2f>& points, float d) {
    if (points.size() < 2 || std::fabs(d) < 0.001f) return points;
    struct Seg {
        Vec2f a, b, dir;
    };
    std::vector<Seg> segs;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2f v = points[i + 1] - points[i];
        float l = length(v);
        if (l < 0.001f) continue;
        Vec2f u{v.x / l, v.y / l};
        Vec2f nrm{-u.y, u.x};
        segs.push_back({points[i] + nrm * d, points[i + 1] + nrm * d, v});
    }
    if (segs.empty()) return points;
    std::vector<Vec2f> out{segs.front().a};
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
        Vec2f hit;
        if (intersectLines(segs[i].a, segs[i].dir, segs[i + 1].a, segs[i + 1].dir, hit)) out.push_back(hit);
        else out.push_back(segs[i].b);
    }
    out.push_back(segs.back().b);
    return out;
}

MeanderUnit meanderUnit(float a, float b, int32_t style) {
    MeanderUnit u;
    if (style == 0 || a <= 0.001f) {
        u.start = {0, 0};
        u.points = {{0, a}, {b, a}, {b, 0}};
        u.bulges = {0, 0, 0};
        return u;
    }
    float e = std::min(a / 2, b / 2);
    float f = 0;
    if (style == 1) e *= 0.6f;
    else if (style == 2) f = 0.41421357f;
    u.start = {-e, 0};
    u.points = {{0, e}, {0, a - e}, {e, a}, {b - e, a}, {b, a - e}, {b, e}, {b + e, 0}};
    u.bulges = {f, 0, -f, 0, -f, 0, f};
    return u;
}

float meanderExtraLength(float a, float b, int32_t style) {
    MeanderUnit u = meanderUnit(a, b, style);
    float sum = 0;
    Vec2f prev = u.start;
    for (size_t i = 0; i < u.points.size(); ++i) {
        sum += segmentArcLength(prev, u.points[i], u.bulges[i]);
        prev = u.points[i];
    }
    return sum - (u.points.back().x - u.start.x);
}

MeanderResult addMeanders(const std::vector<Vec2f>& points, const std::vector<float>& bulges, int32_t k, float X,
                          float a, float b, int32_t side, int32_t style) {
    MeanderResult r;
    r.points = points;
    r.bulges = bulges;
    if (k < 0 || static_cast<size_t>(k) + 1 >= points.size() || !(X > 0) || !(a > 0) || !(b > 0)) return r;
    auto bulgeAt = [&](size_t i) { return i < bulges.size() ? bulges[i] : 0.0f; };
    if (std::fabs(bulgeAt(k)) > 1e-4f) return r;
    Vec2f P = points[k], Q = points[k + 1];
    float m = length(Q - P);
    if (!(m >= 0.001f)) return r;
    Vec2f u = unit(Q - P);
    float sigma = side < 0 ? -1.0f : 1.0f;
    float t = 2 * b;
    // Counts are computed in double and bounded, so a huge segment or a tiny
    // pitch never asks for more units than the segment can hold in memory.
    double fit = m > t ? std::floor((double(m) - t + b) / t) : 0.0;
    float v = meanderExtraLength(a, b, style);
    if (!(v > 0)) return r;
    double need = std::ceil(double(X) / v - 1e-4);
    constexpr double kMaxUnits = 100000;
    long long U = static_cast<long long>(std::clamp(fit, 0.0, kMaxUnits));
    long long W = static_cast<long long>(std::clamp(need, 0.0, kMaxUnits));
    long long n = std::min(U, W);
    if (n <= 0) {
        r.shortfall = X;
        return r;
    }
    float lastHeight = a;
    if (W == n) {
        float target = X - static_cast<float>(n - 1) * v;
        float lo = 0, hi = a;
        for (int i = 0; i < 50; ++i) {
            float mid = (lo + hi) / 2;
            if (meanderExtraLength(mid, b, style) < target) lo = mid;
            else hi = mid;
        }
        lastHeight = (lo + hi) / 2;
    }
    std::vector<Vec2f> np;
    std::vector<float> nb;
    for (int32_t i = 0; i <= k; ++i) {
        np.push_back(points[i]);
        if (i > 0) nb.push_back(bulgeAt(i - 1));
    }
    Vec2f normal{-u.y, u.x};
    for (long long j = 0; j < n; ++j) {
        float h = (j == n - 1) ? lastHeight : a;
        MeanderUnit mu = meanderUnit(h, b, style);
        float E = (m - (2 * b * static_cast<float>(n) - b)) / 2 + 2 * b * static_cast<float>(j);
        np.push_back(P + u * (E + mu.start.x));
        nb.push_back(0);
        for (size_t q = 0; q < mu.points.size(); ++q) {
            Vec2f pt = mu.points[q];
            np.push_back(P + u * (E + pt.x) + normal * (sigma * pt.y));
            nb.push_back(mu.bulges[q] * sigma);
        }
    }
    np.push_back(Q);
    nb.push_back(0);
    for (size_t i = k + 2; i < points.size(); ++i) {
        np.push_back(points[i]);
        nb.push_back(bulgeAt(i - 1));
    }
    cleanPath(np, nb);
    bool curved = false;
    for (float x : nb) curved = curved || std::fabs(x) > 1e-4f;
    if (!curved) nb.clear();
    r.addedLength = pathLength(np, nb) - pathLength(points, bulges);
    r.shortfall = std::max(X - r.addedLength, 0.0f);
    r.unitCount = static_cast<int32_t>(n);
    r.applied = true;
    r.points = std::move(np);
    r.bulges = std::move(nb);
    return r;
}
