#include "pcb/TrackGeometry.hpp"

#include "pcb/FootprintStore.hpp"
#include "pcb/TraceStore.hpp"
#include "pcb/routing/GridRoute.hpp"
#include "pcb/zones/BoardConnectivity.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

float dist2(Vec2f a, Vec2f b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool finitePoint(Vec2f p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Box {
    float minX, minY, maxX, maxY;
    bool overlaps(float x0, float y0, float x1, float y1) const {
        return !(x1 < minX || x0 > maxX || y1 < minY || y0 > maxY);
    }
};

} // namespace

bool bulgeArcGeometry(Vec2f a, Vec2f b, float bulge, Vec2f& centre, float& radius, float& theta) {
    if (!(std::fabs(bulge) >= 1e-4f)) return false; // NaN counts as straight
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double chord = std::sqrt(dx * dx + dy * dy);
    if (!(chord >= 1e-6)) return false;
    double th = 4.0 * std::atan(double(bulge));
    double s = std::sin(th / 2);
    if (std::fabs(s) < 1e-6) return false;
    radius = static_cast<float>(std::fabs(chord / (2 * s)));
    theta = static_cast<float>(th);
    double mx = (double(a.x) + b.x) / 2, my = (double(a.y) + b.y) / 2;
    double t = std::tan(th / 2);
    if (std::fabs(t) <= 1e-6) {
        centre = {static_cast<float>(mx), static_cast<float>(my)};
    } else {
        double nx = -dy / chord, ny = dx / chord;
        double k = (chord / 2) / t;
        centre = {static_cast<float>(mx + nx * k), static_cast<float>(my + ny * k)};
    }
    return true;
}

float segmentArcLength(Vec2f a, Vec2f b, float bulge) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double chord = std::sqrt(dx * dx + dy * dy);
    if (!(std::fabs(bulge) >= 1e-4f) || chord < 1e-6) return static_cast<float>(chord);
    double th = 4.0 * std::atan(double(bulge));
    double s = std::sin(th / 2);
    if (std::fabs(s) < 1e-6) return static_cast<float>(chord);
    return static_cast<float>(std::fabs(chord / (2 * s) * th));
}

float bulgeSagitta(Vec2f a, Vec2f b, float bulge) {
    if (!(std::fabs(bulge) >= 1e-4f)) return 0;
    return std::sqrt(dist2(a, b)) * std::fabs(bulge) / 2;
}

float pathLength(const std::vector<Vec2f>& points, const std::vector<float>& bulges) {
    if (points.size() < 2) return 0;
    float sum = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        sum += segmentArcLength(points[i], points[i + 1], i < bulges.size() ? bulges[i] : 0.0f);
    return sum;
}

void appendArcPoints(Vec2f a, Vec2f b, float bulge, float tolerance, std::vector<Vec2f>& out) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double c = std::sqrt(dx * dx + dy * dy);
    if (!(std::fabs(bulge) >= 1e-4f) || !(c >= 1e-6) || !finitePoint(a) || !finitePoint(b)) {
        out.push_back(b);
        return;
    }
    double th = 4.0 * std::atan(double(bulge));
    if (std::fabs(std::sin(th / 2)) < 1e-6) {
        out.push_back(b);
        return;
    }
    Vec2f centre;
    float radius = 0, theta = 0;
    if (!bulgeArcGeometry(a, b, bulge, centre, radius, theta)) {
        out.push_back(b);
        return;
    }
    double r = radius;
    double t = tolerance;
    if (!(t >= 0.001)) t = 0.001; // NaN tolerance too
    // The chord count is bounded whatever the inputs: a huge radius, a tiny
    // tolerance or a value that is no number never asks for more than 256.
    double count = 8;
    if (r > t) {
        double alpha = std::acos(std::max(1.0 - t / r, -1.0));
        if (2 * alpha > 1e-4) count = std::ceil(std::fabs(th) / (2 * alpha));
    }
    int n;
    if (!std::isfinite(count) || count >= 257) n = 256;
    else if (count <= 1) n = 2;
    else n = static_cast<int>(count);
    double phi0 = std::atan2(double(a.y) - centre.y, double(a.x) - centre.x);
    for (int i = 1; i <= n; ++i) {
        double phi = phi0 + (double(i) / n) * th;
        out.push_back({static_cast<float>(centre.x + r * std::cos(phi)), static_cast<float>(centre.y + r * std::sin(phi))});
    }
    out.back() = b;
}

std::vector<Vec2f> flattenBulgePath(const std::vector<Vec2f>& points, const std::vector<float>& bulges,
                                    float tolerance) {
    std::vector<Vec2f> out;
    if (points.empty()) return out;
    out.push_back(points[0]);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        appendArcPoints(points[i], points[i + 1], i < bulges.size() ? bulges[i] : 0.0f, tolerance, out);
    return out;
}

float segmentSegmentDistanceSquared(Vec2f p1, Vec2f p2, Vec2f q1, Vec2f q2) {
    Vec2f d1 = q2 - q1, d2 = p2 - p1, r = p1 - q1;
    float a = d1.x * d1.x + d1.y * d1.y;
    float e = d2.x * d2.x + d2.y * d2.y;
    float b = d1.x * d2.x + d1.y * d2.y;
    float c1 = r.x * d1.x + r.y * d1.y;
    float c2 = r.x * d2.x + r.y * d2.y;
    float den = a * e - b * b;
    auto ratio = [](float num, float den2) {
        if (std::fabs(num) < 1e-6f || den2 == 0.0f) return 0.0f;
        return num / den2;
    };
    float t = 0;
    int clampedT = 0; // -1 at 0, +1 at 1, 0 free
    if (den < 1e-6f) {
        t = 0;
        clampedT = -1;
    } else {
        t = ratio(c1 * b - c2 * a, den);
        if (t <= 0) { t = 0; clampedT = -1; }
        else if (t >= 1) { t = 1; clampedT = 1; }
    }
    float s;
    if (clampedT < 0) s = ratio(c1, a);
    else if (clampedT > 0) s = ratio(c1 + b, a);
    else s = ratio(c1 * e - c2 * b, den);
    if (s < 0 || s > 1) {
        s = std::clamp(s, 0.0f, 1.0f);
        t = s == 0 ? ratio(-c2, e) : ratio(b - c2, e);
        t = std::clamp(t, 0.0f, 1.0f);
    }
    Vec2f pp = p1 + d2 * t, qq = q1 + d1 * s;
    return dist2(pp, qq);
}

float segmentRectDistance(Vec2f a, Vec2f b, float hw, float hh, Vec2f* segPoint, Vec2f* rectPoint) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float t0 = 0, t1 = 1;
    bool hit = true;
    const float ps[4] = {-dx, dx, -dy, dy};
    const float qs[4] = {a.x + hw, hw - a.x, a.y + hh, hh - a.y};
    for (int i = 0; i < 4 && hit; ++i) {
        float p = ps[i], q = qs[i];
        if (std::fabs(p) < 1e-9f) {
            if (q < 0) hit = false;
        } else {
            float r = q / p;
            if (p < 0) t0 = std::max(t0, r);
            else t1 = std::min(t1, r);
            if (t0 > t1) hit = false;
        }
    }
    if (hit) {
        Vec2f m = a + (b - a) * ((t0 + t1) / 2);
        if (segPoint) *segPoint = m;
        if (rectPoint) *rectPoint = m;
        return 0;
    }
    float best = 1e30f;
    Vec2f bestSeg{}, bestRect{};
    auto consider = [&](float d, Vec2f s, Vec2f r) {
        if (d < best) {
            best = d;
            bestSeg = s;
            bestRect = r;
        }
    };
    for (Vec2f e : {a, b}) {
        Vec2f c{std::clamp(e.x, -hw, hw), std::clamp(e.y, -hh, hh)};
        consider(std::sqrt(dist2(e, c)), e, c);
    }
    const Vec2f corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (Vec2f c : corners) {
        Vec2f nearest;
        float d = distancePointToSegment(c, a, b, &nearest);
        consider(d, nearest, c);
    }
    if (segPoint) *segPoint = bestSeg;
    if (rectPoint) *rectPoint = bestRect;
    return best;
}

PadCopperModel padCopperModel(const FootprintPad& pad) {
    PadCopperModel m;
    float w = pad.w, h = pad.h, mn = std::min(w, h);
    switch (pad.shape) {
    case FootprintPad::Circle:
        m.radius = mn / 2;
        break;
    case FootprintPad::Oval:
        m.innerHalfW = std::max(w - mn, 0.0f) / 2;
        m.innerHalfH = std::max(h - mn, 0.0f) / 2;
        m.radius = mn / 2;
        break;
    case FootprintPad::RoundRect:
        m.radius = mn * pad.rratio;
        m.innerHalfW = std::max(w - 2 * m.radius, 0.0f) / 2;
        m.innerHalfH = std::max(h - 2 * m.radius, 0.0f) / 2;
        break;
    default:
        m.innerHalfW = w / 2;
        m.innerHalfH = h / 2;
        break;
    }
    return m;
}

namespace {

bool ignored(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Everything both clash tests share.
struct ClashScan {
    Vec2f a, b;
    float h;
    int32_t layer;
    const std::string& net;
    FootprintStore& footprints;
    TraceStore& traces;
    const BoardConnectivity* connectivity;
    const DesignSettings& settings;
    const std::vector<int32_t>& ignore;
    Box box;

    ClashScan(Vec2f a_, Vec2f b_, float width, int32_t layer_, const std::string& net_, FootprintStore& fps,
              TraceStore& ts, const BoardConnectivity* conn, const DesignSettings& ds,
              const std::vector<int32_t>& ign)
        : a(a_), b(b_), h(width / 2), layer(layer_), net(net_), footprints(fps), traces(ts), connectivity(conn),
          settings(ds), ignore(ign) {
        float g = h + 20;
        box = {std::min(a.x, b.x) - g, std::min(a.y, b.y) - g, std::max(a.x, b.x) + g, std::max(a.y, b.y) + g};
    }

    std::string padNet(const PlacedFootprint& fp, const FootprintPad& pad) const {
        if (connectivity) return connectivity->padNet(fp.name, pad.number);
        return pad.net;
    }

    // Calls onPad(fp, pad, C, phi, A', B', v, c, model) for every pad that clashes.
    template <class F>
    bool scanPads(F&& onClash) {
        for (auto& [name, fp] : footprints.footprints) {
            if (fp.pads.empty()) continue;
            float ext = std::max(fp.localBounds[2] - fp.localBounds[0], fp.localBounds[3] - fp.localBounds[1]) / 2 + 50;
            if (!box.overlaps(fp.x - ext, fp.y - ext, fp.x + ext, fp.y + ext)) continue;
            for (const FootprintPad& pad : fp.pads) {
                if (!pad.layers.empty() &&
                    std::find(pad.layers.begin(), pad.layers.end(), layer) == pad.layers.end() &&
                    std::find(pad.layers.begin(), pad.layers.end(), -1) == pad.layers.end())
                    continue;
                Vec2f c = Vec2f{fp.x, fp.y} + rotatePointAround(Vec2f{pad.x, pad.y}, fp.rotation, Vec2f{0, 0});
                float half = std::max(pad.w, pad.h) / 2;
                if (!box.overlaps(c.x - half, c.y - half, c.x + half, c.y + half)) continue;
                double phi = (double(pad.rot) + fp.rotation) * kPi / 180.0;
                float cs = static_cast<float>(std::cos(-phi)), sn = static_cast<float>(std::sin(-phi));
                auto toPad = [&](Vec2f p) {
                    Vec2f d = p - c;
                    return Vec2f{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
                };
                Vec2f ap = toPad(a), bp = toPad(b);
                if (std::fabs(ap.x) <= pad.w / 2 + 1 && std::fabs(ap.y) <= pad.h / 2 + 1) continue;
                std::string pn = padNet(fp, pad);
                if (!net.empty() && net == pn) continue;
                float cl = settings.clearanceBetween(net, pn);
                if (cl < 0.1f) cl = 6;
                float v = cl + h;
                float U = pad.w / 2 + v, V = pad.h / 2 + v;
                bool candidate = (std::fabs(ap.x) <= U && std::fabs(ap.y) <= V) ||
                                 (std::fabs(bp.x) <= U && std::fabs(bp.y) <= V);
                bool sameSide = (ap.x < -U && bp.x < -U) || (ap.x > U && bp.x > U) || (ap.y < -V && bp.y < -V) ||
                                (ap.y > V && bp.y > V);
                if (!candidate && !sameSide) {
                    float ddx = bp.x - ap.x, ddy = bp.y - ap.y;
                    if (std::fabs(ddx) > 1e-4f) {
                        for (float ex : {-U, U}) {
                            float t = (ex - ap.x) / ddx;
                            float yy = ap.y + t * ddy;
                            if (t >= 0 && t <= 1 && std::fabs(yy) <= V) candidate = true;
                        }
                    }
                    if (!candidate && std::fabs(ddy) > 1e-4f) {
                        for (float ey : {-V, V}) {
                            float t = (ey - ap.y) / ddy;
                            float xx = ap.x + t * ddx;
                            if (t >= 0 && t <= 1 && std::fabs(xx) <= U) candidate = true;
                        }
                    }
                }
                if (!candidate || sameSide) continue;
                PadCopperModel m = padCopperModel(pad);
                Vec2f sp, rp;
                float d = segmentRectDistance(ap, bp, m.innerHalfW, m.innerHalfH, &sp, &rp);
                if (d - m.radius < v - 0.1f) {
                    if (onClash(fp, pad, pn, cl, d, m, sp, rp, c, phi)) return true;
                }
            }
        }
        return false;
    }

    // Calls onSegment(track, k, q1, q2, bulge, clearance, reach) for every
    // segment of another track on the layer that comes near enough to matter:
    // the segment clashes where it lies closer than `reach` to the centre
    // line. Every track, or only those of `onlyTracks` when given.
    template <class F>
    bool scanTrackSegments(const std::vector<int32_t>* onlyTracks, F&& onSegment) {
        float M = std::max(6.0f, settings.largestClearance());
        auto scanTrack = [&](Trace& t) {
            if (ignored(ignore, t.id) || t.layer != layer || (!net.empty() && net == t.net) || t.points.empty())
                return false;
            if (t.boundsStale()) t.updateBounds();
            float g = t.width / 2 + h + M;
            if (!box.overlaps(t.minX - g, t.minY - g, t.maxX + g, t.maxY + g)) return false;
            float c = settings.clearanceBetween(net, t.net);
            float o = h + t.width / 2 + c - 0.1f;
            for (size_t k = 0; k + 1 < t.points.size(); ++k) {
                Vec2f q1 = t.points[k], q2 = t.points[k + 1];
                float beta = t.bulge(k);
                float grow = bulgeSagitta(q1, q2, beta) + o;
                if (!box.overlaps(std::min(q1.x, q2.x) - grow, std::min(q1.y, q2.y) - grow,
                                  std::max(q1.x, q2.x) + grow, std::max(q1.y, q2.y) + grow))
                    continue;
                if (dist2(a, q1) < 0.1f || dist2(a, q2) < 0.1f) continue;
                if (onSegment(t, k, q1, q2, beta, c, o)) return true;
            }
            return false;
        };
        if (onlyTracks) {
            for (int32_t id : *onlyTracks)
                if (Trace* t = traces.findTrace(id); t && scanTrack(*t)) return true;
        } else {
            for (auto& [id, t] : traces.traces)
                if (scanTrack(t)) return true;
        }
        return false;
    }

    // Calls onVia(via, radius, clearance, distance, nearest) for every via of
    // another net spanning the layer that clashes: `distance` from its centre
    // to the segment, `nearest` the segment point closest to it.
    template <class F>
    bool scanVias(F&& onVia) {
        float M = std::max(6.0f, settings.largestClearance());
        for (auto& [id, v] : traces.vias) {
            if (!net.empty() && net == v.net) continue;
            int32_t lo = std::min(v.start_layer, v.end_layer), hi = std::max(v.start_layer, v.end_layer);
            if (layer >= 0 && (layer < lo || layer > hi)) continue;
            Vec2f c{v.x, v.y};
            if (dist2(c, a) < 0.1f || dist2(c, b) < 0.1f) continue;
            float r = v.diameter / 2;
            if (r < 6) r = 12;
            Vec2f nearest;
            float D = distancePointToSegment(c, a, b, &nearest);
            if (!(D < r + h + M)) continue;
            float k = settings.clearanceBetween(net, v.net);
            if (k < 0.1f) k = 6;
            if (!(D < r + h + k - 0.1f)) continue;
            if (onVia(v, r, k, D, nearest)) return true;
        }
        return false;
    }
};

} // namespace

bool findSegmentClashes(Vec2f a, Vec2f b, float width, int32_t layer, const std::string& net,
                        FootprintStore& footprints, TraceStore& traces, const BoardConnectivity* connectivity,
                        const DesignSettings& settings, const std::vector<int32_t>& ignoreTracks, bool testTracks,
                        const std::vector<int32_t>* onlyTracks) {
    ClashScan scan(a, b, width, layer, net, footprints, traces, connectivity, settings, ignoreTracks);
    if (scan.scanPads([](auto&&...) { return true; })) return true;
    // A straight segment is measured as it is, an arc by its chords.
    auto segmentClashes = [&](const Trace&, size_t, Vec2f q1, Vec2f q2, float beta, float, float reach) {
        if (!(std::fabs(beta) >= 1e-4f)) return reach * reach > segmentSegmentDistanceSquared(a, b, q1, q2);
        std::vector<Vec2f> chord{q1};
        appendArcPoints(q1, q2, beta, 0.5f, chord);
        for (size_t j = 0; j + 1 < chord.size(); ++j)
            if (reach * reach > segmentSegmentDistanceSquared(a, b, chord[j], chord[j + 1])) return true;
        return false;
    };
    if (testTracks && scan.scanTrackSegments(onlyTracks, segmentClashes)) return true;
    return scan.scanVias([](auto&&...) { return true; });
}

int collectSegmentClashes(Vec2f a, Vec2f b, float width, int32_t layer, const std::string& net,
                          FootprintStore& footprints, TraceStore& traces, const BoardConnectivity* connectivity,
                          const DesignSettings& settings, const std::vector<int32_t>& ignoreTracks,
                          std::vector<ClashRecord>& out) {
    ClashScan scan(a, b, width, layer, net, footprints, traces, connectivity, settings, ignoreTracks);
    int appended = 0;
    bool lastWasTrack = false;
    auto append = [&](const ClashRecord& rec) {
        if (rec.kind == 1 && appended > 0 && lastWasTrack && out.back().trackId == rec.trackId) {
            if (rec.gap < out.back().gap) out.back() = rec;
            return;
        }
        out.push_back(rec);
        ++appended;
        lastWasTrack = rec.kind == 1;
    };
    float h = scan.h;
    scan.scanPads([&](const PlacedFootprint& fp, const FootprintPad& pad, const std::string& pn, float cl, float d,
                      const PadCopperModel& m, Vec2f sp, Vec2f rp, Vec2f c, double phi) {
        if (m.radius > 0 && d > 1e-4f) rp = rp + (sp - rp) * (std::min(d, m.radius) / d);
        auto toBoard = [&](Vec2f p) {
            float cs = static_cast<float>(std::cos(phi)), sn = static_cast<float>(std::sin(phi));
            return c + Vec2f{p.x * cs - p.y * sn, p.x * sn + p.y * cs};
        };
        ClashRecord rec;
        rec.kind = 0;
        rec.clearance = cl;
        rec.net = pn;
        rec.reference = fp.name;
        rec.pad = pad.number;
        rec.segmentPoint = toBoard(sp);
        rec.obstaclePoint = toBoard(rp);
        rec.gap = d - m.radius - h;
        append(rec);
        return false;
    });
    scan.scanTrackSegments(nullptr, [&](const Trace& t, size_t k, Vec2f q1, Vec2f q2, float beta, float c, float o) {
        std::vector<Vec2f> chord{q1};
        appendArcPoints(q1, q2, beta, 0.5f, chord);
        for (size_t j = 0; j + 1 < chord.size(); ++j) {
            Vec2f c1 = chord[j], c2 = chord[j + 1];
            if (!(o * o > segmentSegmentDistanceSquared(a, b, c1, c2))) continue;
            ClashRecord rec;
            rec.kind = 1;
            rec.clearance = c;
            rec.net = t.net;
            rec.trackId = t.id;
            rec.segmentIndex = static_cast<int32_t>(k);
            Vec2f r = b - a, s = c2 - c1;
            float cross = r.x * s.y - r.y * s.x;
            bool crossing = false;
            if (std::fabs(cross) > 1e-9f) {
                Vec2f qp = c1 - a;
                float u = (qp.x * s.y - qp.y * s.x) / cross;
                float w = (qp.x * r.y - qp.y * r.x) / cross;
                if (u >= 0 && u <= 1 && w >= 0 && w <= 1) {
                    rec.segmentPoint = rec.obstaclePoint = a + r * u;
                    crossing = true;
                }
            }
            if (!crossing) {
                float best = 1e30f;
                Vec2f n;
                float d = distancePointToSegment(a, c1, c2, &n);
                if (d < best) { best = d; rec.segmentPoint = a; rec.obstaclePoint = n; }
                d = distancePointToSegment(b, c1, c2, &n);
                if (d < best) { best = d; rec.segmentPoint = b; rec.obstaclePoint = n; }
                d = distancePointToSegment(c1, a, b, &n);
                if (d < best) { best = d; rec.segmentPoint = n; rec.obstaclePoint = c1; }
                d = distancePointToSegment(c2, a, b, &n);
                if (d < best) { best = d; rec.segmentPoint = n; rec.obstaclePoint = c2; }
            }
            rec.gap = std::sqrt(dist2(rec.segmentPoint, rec.obstaclePoint)) - h - t.width / 2;
            if (crossing) rec.gap = -h - t.width / 2;
            append(rec);
            break; // one record per segment of the other track
        }
        return false;
    });
    scan.scanVias([&](const PcbVia& v, float r, float k, float D, Vec2f nearest) {
        Vec2f c{v.x, v.y};
        ClashRecord rec;
        rec.kind = 2;
        rec.clearance = k;
        rec.net = v.net;
        rec.viaId = v.id;
        rec.segmentPoint = nearest;
        rec.obstaclePoint = D > 1e-4f ? c + (nearest - c) * (r / D) : c;
        rec.gap = D - h - r;
        out.push_back(rec);
        ++appended;
        lastWasTrack = false;
        return false;
    });
    return appended;
}

std::vector<Vec2f> route45Leg(Vec2f a, Vec2f b, bool straightFirst) {
    float dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dx) < 5 && std::fabs(dy) < 5) return {b};
    float sx = dx > 0 ? 1.0f : -1.0f, sy = dy > 0 ? 1.0f : -1.0f;
    float adx = std::fabs(dx), ady = std::fabs(dy);
    Vec2f bend;
    if (!straightFirst) {
        float m = std::min(adx, ady);
        bend = {a.x + m * sx, a.y + m * sy};
    } else if (adx >= ady) {
        bend = {a.x + (adx - ady) * sx, a.y};
    } else {
        bend = {a.x, a.y + (ady - adx) * sy};
    }
    if (dist2(bend, a) <= 1 || dist2(bend, b) <= 1) return {b};
    return {bend, b};
}

std::vector<std::vector<Vec2f>> candidateRoutes(Vec2f a, Vec2f b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dx) < 5 && std::fabs(dy) < 5) return {{b}};
    float sx = dx >= 0 ? 1.0f : -1.0f, sy = dy >= 0 ? 1.0f : -1.0f;
    float adx = std::fabs(dx), ady = std::fabs(dy), m = std::min(adx, ady);
    std::vector<Vec2f> bends;
    if (adx >= ady) {
        bends = {{a.x + (adx - ady) * sx, a.y}, {a.x + m * sx, a.y + m * sy}, {b.x, a.y}, {a.x, b.y}};
    } else {
        bends = {{a.x, a.y + (ady - adx) * sy}, {a.x + m * sx, a.y + m * sy}, {a.x, b.y}, {b.x, a.y}};
    }
    std::vector<std::vector<Vec2f>> out;
    for (Vec2f bend : bends) {
        if (dist2(bend, a) <= 1 || dist2(bend, b) <= 1) out.push_back({b});
        else out.push_back({bend, b});
    }
    return out;
}

std::vector<Vec2f> routeLegAvoiding(TraceStore& store, Vec2f a, Vec2f b, float width, int32_t layer,
                                    const std::string& net, FootprintStore& footprints,
                                    const BoardConnectivity* connectivity, const DesignSettings& settings) {
    auto candidates = candidateRoutes(a, b);
    for (const auto& cand : candidates) {
        Vec2f from = a;
        bool clash = false;
        for (Vec2f p : cand) {
            if (findSegmentClashes(from, p, width, layer, net, footprints, store, connectivity, settings)) {
                clash = true;
                break;
            }
            from = p;
        }
        if (!clash) {
            store.routeFeedback = RouteFeedback{};
            return cand;
        }
    }
    std::vector<Vec2f> grid = gridRouteLeg(a, b, width, layer, net, footprints, store, connectivity, settings);
    if (!grid.empty()) {
        store.routeFeedback = RouteFeedback{};
        return grid;
    }
    store.routeFeedback.blocked = true;
    store.routeFeedback.blockedAt = b;
    store.routeFeedback.blockedWidth = width;
    const NetClass& cls = settings.netClassByName(settings.netClassOf(net));
    if (cls.routing_violation_severity == 2) return {};
    return candidates.front();
}
