#include "pcb/PlacedFootprint.hpp"
#include "core/Units.hpp"

#include "library/KicadFootprintData.hpp"

#include <algorithm>
#include <cmath>

namespace {

struct BoxGrow {
    std::array<float, 4>& b;
    void add(float x, float y) {
        b[0] = std::min(b[0], x);
        b[1] = std::min(b[1], y);
        b[2] = std::max(b[2], x);
        b[3] = std::max(b[3], y);
    }
};

} // namespace

FootprintGraphic defaultDesignatorText(int32_t layer) {
    FootprintGraphic g;
    g.type = FootprintGraphic::Text;
    g.role = FootprintGraphic::Reference;
    g.pos = {0, -100};
    g.h = kMilPerMm;
    g.w = kMilPerMm;
    g.thickness = 5.905512f;
    g.layer = layer;
    g.angle = 0;
    g.hide = false;
    return g;
}

Vec2f PlacedFootprint::toBoard(Vec2f local) const {
    Vec2f r = rotatePointAround(local, rotation, Vec2f{0, 0});
    return {x + r.x, y + r.y};
}

void PlacedFootprint::updateBounds() {
    localBounds = {1e30f, 1e30f, -1e30f, -1e30f};
    BoxGrow box{localBounds};
    for (const FootprintGraphic& g : graphics) {
        switch (g.type) {
        case FootprintGraphic::Line:
        case FootprintGraphic::Arc:
            box.add(g.start.x, g.start.y);
            box.add(g.end.x, g.end.y);
            break;
        case FootprintGraphic::Circle: {
            float r = g.radius > 0 ? g.radius : std::hypot(g.end.x - g.center.x, g.end.y - g.center.y);
            box.add(g.center.x - r, g.center.y - r);
            box.add(g.center.x + r, g.center.y + r);
            break;
        }
        case FootprintGraphic::Polygon:
            for (Vec2f p : g.points) box.add(p.x, p.y);
            break;
        default: break;
        }
    }
    for (const FootprintPad& p : pads) {
        const std::vector<Vec2f>* shape = nullptr;
        std::vector<Vec2f> flat;
        if (p.shape == FootprintPad::Custom) {
            if (!p.polygons.empty()) {
                for (const auto& poly : p.polygons) flat.insert(flat.end(), poly.begin(), poly.end());
                shape = &flat;
            } else if (!p.outline.empty()) {
                shape = &p.outline;
            }
        }
        if (shape) {
            for (Vec2f q : *shape) {
                Vec2f r = rotatePointAround(q, p.rot, Vec2f{0, 0});
                box.add(p.x + r.x, p.y + r.y);
            }
        } else {
            box.add(p.x - p.w / 2, p.y - p.h / 2);
            box.add(p.x + p.w / 2, p.y + p.h / 2);
        }
    }
    localBounds[0] -= 5;
    localBounds[1] -= 5;
    localBounds[2] += 5;
    localBounds[3] += 5;
    designatorStale = true;
}

void PlacedFootprint::loadFromLibrary(const KicadData::FootprintData& lib) {
    graphics = lib.graphics;
    netTieGroups = lib.netTieGroups;
    attributes = lib.attributeWords;
    designator = lib.referenceText;
    valueText = lib.valueText;
    models = lib.models;
    if (!designator) designator = defaultDesignatorText(35);
    if (lib.valueText) value = lib.valueText->text;
    pads = lib.pads;
    updateBounds();
}
