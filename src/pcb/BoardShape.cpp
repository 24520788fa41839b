// The board's shape in its three forms (definition, Edge.Cuts drawings,
// board-cut footprint) kept consistent, and the board's mounting holes.
#include "mechanical/BoardCutFootprint.hpp"
#include "design/BoardLayerId.hpp"
#include "core/Units.hpp"
#include "pcb/PcbDocument.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

const std::string kShapePrefix = "board-shape:";

Vec2f toBoard(const AIBoardDefinition::Pt& p) {
    return {static_cast<float>(p.x) * kMilPerMm, static_cast<float>(p.y) * kMilPerMm};
}

bool isShapeDrawing(const GraphicItems::Polygon& p) { return p.name.rfind(kShapePrefix, 0) == 0; }

bool sameRing(const GraphicItems::Polygon& p, const std::vector<Vec2f>& ring) {
    if (p.points.size() != ring.size()) return false;
    for (size_t i = 0; i < ring.size(); ++i)
        if (std::fabs(p.points[i].x - ring[i].x) > 0.01f || std::fabs(p.points[i].y - ring[i].y) > 0.01f) return false;
    return true;
}

bool removeShapeDrawings(GraphicItems& g) {
    bool removed = false;
    for (auto it = g.polygons.begin(); it != g.polygons.end();) {
        if (isShapeDrawing(it->second)) {
            it = g.polygons.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

std::vector<AIBoardDefinition::HoleRef> holeRefs(const std::vector<BoardMountingHole>& holes) {
    std::vector<AIBoardDefinition::HoleRef> out;
    for (const auto& h : holes) out.push_back({h.id, h.x, h.y, h.diameter});
    return out;
}

} // namespace

std::vector<ShapePolygon> boardShapePolygons(const AIBoardDefinition::Definition& d) {
    std::vector<ShapePolygon> out;
    auto ringOf = [](const std::vector<AIBoardDefinition::Pt>& ring) {
        std::vector<Vec2f> r;
        for (const auto& p : ring) r.push_back(toBoard(p));
        return r;
    };
    if (d.outer.size() >= 3) out.push_back({"outer", ringOf(d.outer)});
    for (const auto& c : d.cutouts)
        if (c.ring.size() >= 3) out.push_back({c.id, ringOf(c.ring)});
    for (const auto& h : d.holes) {
        std::vector<Vec2f> ring;
        for (int i = 0; i < 32; ++i) {
            double a = i * 6.28318530717958 / 32;
            ring.push_back(toBoard({h.x + h.d / 2 * std::cos(a), h.y + h.d / 2 * std::sin(a)}));
        }
        out.push_back({h.id, std::move(ring)});
    }
    return out;
}

void tagBoardShapeDrawings(GraphicItems& items, const AIBoardDefinition::Definition& d) {
    if (!d.hasShape()) return;
    for (const ShapePolygon& s : boardShapePolygons(d)) {
        std::string tag = kShapePrefix + s.name;
        bool tagged = false;
        for (const auto& [id, p] : items.polygons)
            if (p.layer == LayerEdgeCuts && p.name == tag && sameRing(p, s.ring)) tagged = true;
        std::vector<int32_t> remove;
        for (auto& [id, p] : items.polygons) {
            if (p.layer != LayerEdgeCuts || isShapeDrawing(p) || !sameRing(p, s.ring)) continue;
            if (tagged) {
                remove.push_back(id);
            } else {
                p.name = tag;
                tagged = true;
            }
        }
        for (int32_t id : remove) items.polygons.erase(id);
    }
}

std::vector<BoardMountingHole> PcbDocument::mountingHoles() const {
    std::vector<BoardMountingHole> out;
    for (const auto& [name, fp] : footprints.footprints) {
        std::string lib = fp.libName;
        for (char& c : lib) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (lib.find("MOUNTINGHOLE") == std::string::npos && lib.find("MOUNTING_HOLE") == std::string::npos) continue;
        for (const FootprintPad& pad : fp.pads) {
            if (!(pad.drill > 0)) continue;
            if (pad.drillSizeX > 0 && pad.drillSizeY > 0 && std::fabs(pad.drillSizeX - pad.drillSizeY) > 0.01f) continue;
            Vec2f c = Vec2f{fp.x, fp.y} + rotatePointAround(Vec2f{pad.x, pad.y}, fp.rotation, Vec2f{0, 0});
            out.push_back({fp.name, c.x * 0.0254, c.y * 0.0254, pad.drill * 0.0254});
        }
    }
    return out;
}

void PcbDocument::setBoardDefinition(const AIBoardDefinition::Definition& definition) {
    boardDefinition = definition;
    removeShapeDrawings(graphics);
    if (definition.hasShape()) {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const auto& p : definition.outer) {
            Vec2f b = toBoard(p);
            minX = std::min(minX, b.x);
            minY = std::min(minY, b.y);
            maxX = std::max(maxX, b.x);
            maxY = std::max(maxY, b.y);
        }
        outlineMin = {minX, minY};
        outlineMax = {maxX, maxY};
        outlineEnabled = true;
        auto trimmed = AIBoardDefinition::Definition::withoutMatchingHoles(definition, holeRefs(mountingHoles()));
        for (const ShapePolygon& s : boardShapePolygons(trimmed)) {
            GraphicItems::Polygon p;
            p.id = 0;
            p.layer = LayerEdgeCuts;
            for (Vec2f q : s.ring) p.points.push_back({q.x, q.y});
            p.color = packColor(255, 255, 0, 255);
            p.fillStyle = 0;
            p.fillColor = 0;
            p.thickness = 5;
            p.closed = true;
            p.name = kShapePrefix + s.name;
            graphics.addPolygon(p);
        }
        syncBoardCutFootprint();
    } else {
        boardDefinition = AIBoardDefinition::Definition{};
    }
    view3dStale = true;
    ++changeCount;
    modified = true;
}

bool PcbDocument::syncBoardCutFootprint() {
    PlacedFootprint* cut = nullptr;
    for (auto& [name, fp] : footprints.footprints)
        if (isBoardCutName(fp.libName)) {
            cut = &fp;
            break;
        }
    if (!cut) return false;
    if (!boardDefinition.hasShape()) return true;
    bool moved = cut->x != 0 || cut->y != 0 || cut->rotation != 0 || cut->layer != LayerFCu;
    auto trimmed = AIBoardDefinition::Definition::withoutMatchingHoles(boardDefinition, holeRefs(mountingHoles()));
    KicadData::FootprintData lib = makeBoardCutFootprint(trimmed, cut->libName);
    cut->loadFromLibrary(lib);
    cut->x = cut->y = 0;
    cut->rotation = 0;
    cut->layer = LayerFCu;
    bool removed = removeShapeDrawings(graphics);
    if (moved || removed) {
        modified = true;
        ++changeCount;
        view3dStale = true;
    }
    return true;
}
