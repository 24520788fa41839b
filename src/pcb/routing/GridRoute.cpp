#include "pcb/routing/GridRoute.hpp"

#include "pcb/TrackGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>

namespace {

float dist2(Vec2f a, Vec2f b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

constexpr float kStep = 20;
constexpr float kMargin = 120;
constexpr int kMaxNodes = 40000; // keeps one leg's search bounded whatever the distance

} // namespace

std::vector<Vec2f> gridRouteLeg(Vec2f start, Vec2f end, float width, int32_t layer, const std::string& net,
                                FootprintStore& footprints, TraceStore& traces, const BoardConnectivity* connectivity,
                                const DesignSettings& settings) {
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
        return {};
    float minX = std::min(start.x, end.x) - kMargin, maxX = std::max(start.x, end.x) + kMargin;
    float minY = std::min(start.y, end.y) - kMargin, maxY = std::max(start.y, end.y) + kMargin;
    int nx = static_cast<int>((maxX - minX) / kStep) + 1;
    int ny = static_cast<int>((maxY - minY) / kStep) + 1;
    if (nx <= 0 || ny <= 0 || static_cast<long long>(nx) * ny > kMaxNodes) return {};
    // Grid nodes sit at start + (i, j) * step so the start itself is a node.
    int i0 = static_cast<int>(std::floor((minX - start.x) / kStep)), j0 = static_cast<int>(std::floor((minY - start.y) / kStep));
    int i1 = i0 + nx, j1 = j0 + ny;
    auto pointOf = [&](int i, int j) { return Vec2f{start.x + i * kStep, start.y + j * kStep}; };
    auto clear = [&](Vec2f a, Vec2f b) {
        return !findSegmentClashes(a, b, width, layer, net, footprints, traces, connectivity, settings);
    };
    using Node = std::pair<int, int>;
    std::map<Node, Node> parent;
    std::map<Node, float> cost;
    using Item = std::pair<float, Node>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    auto heuristic = [&](Node n) { return std::sqrt(dist2(pointOf(n.first, n.second), end)); };
    Node s{0, 0};
    cost[s] = 0;
    open.push({heuristic(s), s});
    int expanded = 0;
    while (!open.empty() && expanded < kMaxNodes) {
        auto [f, n] = open.top();
        open.pop();
        float g = cost[n];
        if (f > g + heuristic(n) + 1e-3f) continue;
        ++expanded;
        Vec2f p = pointOf(n.first, n.second);
        if (dist2(p, end) <= kStep * kStep * 2.01f && (dist2(p, end) < 1e-6f || clear(p, end))) {
            std::vector<Vec2f> path;
            if (dist2(p, end) >= 1e-6f) path.push_back(end);
            Node cur = n;
            while (cur != s) {
                path.push_back(pointOf(cur.first, cur.second));
                cur = parent[cur];
            }
            std::reverse(path.begin(), path.end());
            std::vector<Vec2f> full{start};
            full.insert(full.end(), path.begin(), path.end());
            std::vector<float> bulges;
            cleanPath(full, bulges);
            full.erase(full.begin());
            return full;
        }
        for (int di = -1; di <= 1; ++di) {
            for (int dj = -1; dj <= 1; ++dj) {
                if (!di && !dj) continue;
                Node m{n.first + di, n.second + dj};
                if (m.first < i0 || m.first > i1 || m.second < j0 || m.second > j1) continue;
                float step = (di && dj) ? kStep * 1.41421356f : kStep;
                float ng = g + step;
                auto it = cost.find(m);
                if (it != cost.end() && it->second <= ng) continue;
                if (!clear(p, pointOf(m.first, m.second))) continue;
                cost[m] = ng;
                parent[m] = n;
                open.push({ng + heuristic(m), m});
            }
        }
    }
    return {};
}

void cleanPath(std::vector<Vec2f>& points, std::vector<float>& bulges) {
    if (points.empty()) return;
    bool hadBulges = !bulges.empty();
    auto bulgeOf = [&](size_t segment) { return segment < bulges.size() ? bulges[segment] : 0.0f; };
    std::vector<Vec2f> out{points[0]};
    std::vector<float> outB;
    for (size_t i = 1; i < points.size(); ++i) {
        Vec2f p = points[i];
        float b = bulgeOf(i - 1);
        if (dist2(p, out.back()) < 0.04f) {
            if (i + 1 == points.size()) {
                if (out.size() > 1) out.back() = p;
                else {
                    out.push_back(p);
                    outB.push_back(b);
                }
            }
            continue;
        }
        if (out.size() >= 2 && std::fabs(outB.back()) < 1e-4f && std::fabs(b) < 1e-4f) {
            Vec2f prev = out[out.size() - 2], last = out.back();
            Vec2f d1 = last - prev, d2 = p - last;
            float cross = d1.x * d2.y - d1.y * d2.x;
            float dot = d1.x * d2.x + d1.y * d2.y;
            float l1 = std::sqrt(d1.x * d1.x + d1.y * d1.y), l2 = std::sqrt(d2.x * d2.x + d2.y * d2.y);
            if (std::fabs(cross) <= 0.01f * l1 * l2 && dot > 0) {
                out.back() = p;
                continue;
            }
        }
        out.push_back(p);
        outB.push_back(b);
    }
    points = std::move(out);
    if (hadBulges) bulges = std::move(outB);
    else bulges.clear();
}
