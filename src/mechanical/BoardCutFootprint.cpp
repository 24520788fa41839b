#include "mechanical/BoardCutFootprint.hpp"
#include "design/BoardLayerId.hpp"
#include "core/Units.hpp"

#include <cmath>

namespace {


Vec2f toMil(const AIBoardDefinition::Pt& p) {
    return {static_cast<float>(p.x) * kMilPerMm, static_cast<float>(p.y) * kMilPerMm};
}

FootprintGraphic ringGraphic(const std::vector<AIBoardDefinition::Pt>& ring) {
    FootprintGraphic g;
    g.type = FootprintGraphic::Polygon;
    g.layer = LayerEdgeCuts;
    g.thickness = 5;
    for (const auto& p : ring) g.points.push_back(toMil(p));
    return g;
}

} // namespace

KicadData::FootprintData makeBoardCutFootprint(const AIBoardDefinition::Definition& d, const std::string& footprintName) {
    KicadData::FootprintData fp;
    fp.name = footprintName;
    fp.attributeWords = {"board_only", "exclude_from_bom", "exclude_from_pos_files"};
    if (d.outer.size() >= 3) fp.graphics.push_back(ringGraphic(d.outer));
    for (const auto& c : d.cutouts)
        if (c.ring.size() >= 3) fp.graphics.push_back(ringGraphic(c.ring));
    // Holes become non-plated holes of the footprint, drawn as circles on Edge.Cuts.
    for (const auto& h : d.holes) {
        FootprintGraphic g;
        g.type = FootprintGraphic::Circle;
        g.layer = LayerEdgeCuts;
        g.thickness = 5;
        g.center = toMil({h.x, h.y});
        g.radius = static_cast<float>(h.d / 2) * kMilPerMm;
        g.end = {g.center.x + g.radius, g.center.y};
        fp.graphics.push_back(g);
        KicadData::PadData pad;
        pad.number = "";
        pad.x = g.center.x;
        pad.y = g.center.y;
        pad.w = pad.h = static_cast<float>(h.d) * kMilPerMm;
        pad.shape = 0;
        pad.drill = pad.w;
        pad.plated = h.plated;
        pad.layers = {LayerFCu, LayerBCu, LayerFMask, LayerBMask};
        fp.pads.push_back(pad);
    }
    FootprintGraphic ref;
    ref.type = FootprintGraphic::Text;
    ref.role = FootprintGraphic::Reference;
    ref.layer = LayerFFab;
    ref.hide = true;
    ref.h = ref.w = kMilPerMm;
    fp.referenceText = ref;
    return fp;
}
