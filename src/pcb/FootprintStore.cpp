#include "pcb/FootprintStore.hpp"
#include "design/BoardLayerId.hpp"

#include "core/StrokeFont.hpp"
#include "design/GraphicItems.hpp"
#include "pcb/LibraryLookup.hpp"

#include <algorithm>
#include <cmath>

using Lock = std::lock_guard<std::recursive_mutex>;

FootprintStore::FootprintStore(const FootprintStore& other) {
    Lock lock(other.mutex_);
    footprints = other.footprints;
    designVariants = other.designVariants;
    nextNumber = other.nextNumber;
}

PlacedFootprint* FootprintStore::find(const std::string& name) {
    if (name.empty()) return nullptr;
    Lock lock(mutex_);
    auto it = footprints.find(name);
    return it == footprints.end() ? nullptr : &it->second;
}

void FootprintStore::put(const PlacedFootprint& fp) {
    Lock lock(mutex_);
    auto it = footprints.find(fp.name);
    if (it == footprints.end()) footprints.emplace(fp.name, fp);
    else it->second = fp;
}

void FootprintStore::remove(const std::string& name) {
    Lock lock(mutex_);
    footprints.erase(name);
}

void FootprintStore::clear() { footprints.clear(); }

std::map<std::string, PlacedFootprint> FootprintStore::snapshot() const {
    Lock lock(mutex_);
    return footprints;
}

std::string FootprintStore::uniqueName(const std::string& prefix) {
    Lock lock(mutex_);
    for (;;) {
        int32_t n = nextNumber++;
        std::string candidate = prefix + std::to_string(n);
        if (!footprints.count(candidate)) return candidate;
    }
}

PlacedFootprint* FootprintStore::placeFromLibrary(const std::string& libraryName, const std::string& name,
                                                  Vec2f position) {
    Lock lock(mutex_);
    auto lib = findLibraryFootprint(libraryName);
    if (!lib) return nullptr;
    if (PlacedFootprint* existing = find(name)) return existing;
    PlacedFootprint fp;
    fp.name = name;
    fp.libName = libraryName;
    fp.x = position.x;
    fp.y = position.y;
    fp.rotation = 0;
    fp.layer = lib->onBottom ? LayerBCu : LayerFCu;
    fp.loadFromLibrary(*lib);
    auto [it, inserted] = footprints.emplace(name, std::move(fp));
    (void)inserted;
    return &it->second;
}

void mirrorFootprintGraphic(FootprintGraphic& g) {
    g.layer = mirrorLayerId(g.layer);
    g.start.y = -g.start.y;
    g.end.y = -g.end.y;
    g.center.y = -g.center.y;
    g.pos.y = -g.pos.y;
    for (Vec2f& p : g.points) p.y = -p.y;
    std::reverse(g.points.begin(), g.points.end());
    g.angle = -g.angle;
}

void FootprintStore::flipFootprints(const std::set<std::string>& names) {
    Lock lock(mutex_);
    for (const std::string& name : names) {
        PlacedFootprint* fp = find(name);
        if (!fp) continue;
        fp->layer = fp->layer == LayerFCu ? LayerBCu : LayerFCu;
        for (FootprintPad& pad : fp->pads) {
            for (int32_t& l : pad.layers) l = mirrorLayerId(l);
            pad.y = -pad.y;
            pad.rot = -pad.rot;
            pad.drillOffsetY = -pad.drillOffsetY;
            for (Vec2f& p : pad.outline) p.y = -p.y;
            for (auto& poly : pad.polygons)
                for (Vec2f& p : poly) p.y = -p.y;
        }
        for (FootprintGraphic& g : fp->graphics) mirrorFootprintGraphic(g);
        if (fp->designator) mirrorFootprintGraphic(*fp->designator);
        if (fp->valueText) {
            fp->valueText->layer = mirrorLayerId(fp->valueText->layer);
            fp->valueText->pos.y = -fp->valueText->pos.y;
            fp->valueText->angle = -fp->valueText->angle;
        }
        fp->updateBounds();
    }
}

namespace {

std::string shownDesignatorText(const PlacedFootprint& fp) {
    std::string s = fp.shownReference();
    return s.empty() ? std::string("U?") : s;
}

} // namespace

std::array<Vec2f, 5> designatorCorners(const PlacedFootprint& fp) {
    std::array<Vec2f, 5> out{};
    if (!fp.designator) return out;
    const FootprintGraphic& d = *fp.designator;
    float h = d.h;
    float textWidth = StrokeFont::measureText(shownDesignatorText(fp), h);
    float half = std::max(d.w, textWidth) / 2;
    Vec2f centre = Vec2f{fp.x, fp.y} + rotatePointAround(d.pos, fp.rotation, Vec2f{0, 0});
    float angle = d.angle + fp.rotation;
    const Vec2f local[4] = {{-half, -1.5f * h}, {half, -1.5f * h}, {half, -0.5f * h}, {-half, -0.5f * h}};
    for (int i = 0; i < 4; ++i) out[i] = centre + rotatePointAround(local[i], angle, Vec2f{0, 0});
    out[4] = centre;
    return out;
}

std::string FootprintStore::designatorAt(Vec2f point, float margin) {
    Lock lock(mutex_);
    for (auto& [name, fp] : footprints) {
        if (!fp.designator) continue;
        const FootprintGraphic& d = *fp.designator;
        if (fp.designatorStale) {
            Vec2f c = Vec2f{fp.x, fp.y} + rotatePointAround(d.pos, fp.rotation, Vec2f{0, 0});
            fp.designatorX = c.x;
            fp.designatorY = c.y;
            float chars = static_cast<float>(shownDesignatorText(fp).size());
            float u = std::max(d.w, 0.7f * d.w * chars);
            fp.designatorRadius = std::sqrt(d.h * d.h + u * u) / 2 + 10;
            fp.designatorStale = false;
        }
        float dx = point.x - fp.designatorX, dy = point.y - fp.designatorY;
        float reach = fp.designatorRadius + margin;
        if (dx * dx + dy * dy > reach * reach) continue;
        std::array<Vec2f, 5> c = designatorCorners(fp);
        Vec2f q[4] = {c[0], c[1], c[2], c[3]};
        if (margin > 0) {
            Vec2f normals[4];
            bool has[4];
            for (int i = 0; i < 4; ++i) {
                Vec2f e = c[(i + 1) % 4] - c[i];
                float len = std::hypot(e.x, e.y);
                has[i] = len >= 0.000001f;
                // The outward normal: the one pointing away from the box's middle.
                Vec2f n = has[i] ? Vec2f{e.y / len, -e.x / len} : Vec2f{0, 0};
                Vec2f mid = (c[i] + c[(i + 1) % 4]) * 0.5f;
                Vec2f boxCentre = (c[0] + c[2]) * 0.5f;
                Vec2f toMid = mid - boxCentre;
                if (n.x * toMid.x + n.y * toMid.y < 0) n = n * -1.0f;
                normals[i] = n;
            }
            for (int i = 0; i < 4; ++i) {
                Vec2f n = normals[(i + 3) % 4] + normals[i];
                q[i] = c[i] + n * margin;
            }
        }
        int positive = 0, negative = 0;
        for (int i = 0; i < 4; ++i) {
            Vec2f a = q[i], b = q[(i + 1) % 4];
            float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
            if (cross > 0) ++positive;
            else if (cross < 0) ++negative;
        }
        if (positive == 0 || negative == 0) return name;
    }
    return {};
}

void FootprintStore::moveDesignatorTo(const std::string& name, Vec2f point) {
    Lock lock(mutex_);
    PlacedFootprint* fp = find(name);
    if (!fp || !fp->designator) return;
    fp->designator->pos = rotatePointAround(point - Vec2f{fp->x, fp->y}, -fp->rotation, Vec2f{0, 0});
    fp->designatorStale = true;
}

void FootprintStore::rotateDesignator(const std::string& name, float angle) {
    Lock lock(mutex_);
    PlacedFootprint* fp = find(name);
    if (!fp || !fp->designator) return;
    // A huge or non-finite angle must not spin a subtraction loop: bring the
    // sum into [0, 360) with one remainder, and ignore angles that are no number.
    if (!std::isfinite(angle)) return;
    float a = std::fmod(fp->designator->angle + angle, 360.0f);
    if (!std::isfinite(a)) return;
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    fp->designator->angle = a;
    fp->designatorStale = true;
}
