#include "schematic/ui/GraphicItemsView.hpp"

#include "design/GraphicItems.hpp"
#include "pcb/BoardLayers.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/GraphicDrawing.hpp"
#include "schematic/ui/SchematicPrimitives.hpp"
#include "uikit/ui/CanvasTextFont.hpp"
#include "uikit/ui/PictureTextureCache.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

namespace {

ImVec2 iv(PointF p) { return {p.x, p.y}; }

// Polygon fills stay between frames; entries nobody drew for this many
// frames are dropped.
constexpr uint64_t kFillCacheIdleFrames = 600;

PolygonFillCache<PolygonTriangles>& fillCache() {
    static PolygonFillCache<PolygonTriangles> cache([](const std::vector<PointF>& points, platform::WindingRule rule) {
        PolygonTriangles out;
        const std::vector<PointF> tris = tessellateFill(points, rule, &out.ok);
        out.points.reserve(tris.size());
        for (PointF p : tris) out.points.push_back(ImVec2(p.x, p.y));
        return out;
    });
    return cache;
}

uint64_t currentFrame() { return static_cast<uint64_t>(ImGui::GetFrameCount()) + 1u; }

ImFont* textFace() {
    ImFont* f = canvasTextFont();
    return f ? f : ImGui::GetFont();
}

PointF measureInFace(const std::string& text, float px) {
    ImFont* f = textFace();
    if (!f) return {};
    const ImVec2 s = f->CalcTextSizeA(px, FLT_MAX, 0.f, text.c_str());
    return {s.x, s.y};
}

// The polygon (world units) filled in the colour with its cached triangles.
void fillWorldPolygon(ImDrawList* dl, const CanvasView& view, const void* owner, int32_t id,
                      const std::vector<PointF>& points, platform::WindingRule rule, ImU32 colour) {
    if (points.size() < 3 || (colour >> 24) == 0u) return;
    const PolygonTriangles& tris = fillCache().get(owner, id, points, rule, currentFrame());
    std::vector<ImVec2> world;
    world.reserve(points.size());
    for (PointF p : points) world.push_back(iv(p));
    fillPolygon(dl, world.data(), static_cast<int>(world.size()), tris, colour, iv(view.screenOrigin()), view.zoom);
}

void strokeSegments(ImDrawList* dl, const std::vector<ScreenSegment>& segs, ImU32 colour, float width) {
    for (const ScreenSegment& s : segs) dl->AddLine(iv(s.a), iv(s.b), colour, width);
}

void strokeQuad(ImDrawList* dl, const std::array<PointF, 4>& q, ImU32 colour, float width) {
    const ImVec2 pts[4] = {iv(q[0]), iv(q[1]), iv(q[2]), iv(q[3])};
    dl->AddPolyline(pts, 4, colour, ImDrawFlags_Closed, width);
}

// Resolves an item's colour against the layer table.
class Painter {
public:
    Painter(ImDrawList* dl, const CanvasView& view, const BoardLayers* layers, int32_t filter,
            const std::set<int32_t>& selected)
        : dl_(dl), view_(view), layers_(layers), filter_(filter), selected_(selected) {}

    bool passesFilter(int32_t layer) const { return filter_ == -1 || filter_ == layer; }
    bool isSelected(int32_t id) const { return selected_.count(id) != 0; }
    bool hasTable() const { return layers_ != nullptr; }

    std::optional<uint32_t> colour(uint32_t own, int32_t layer, bool selected) const {
        if (!layers_ || layer == -2) return graphicStrokeColour(own, nullptr, selected);
        const LayerLook look = lookOf(layer);
        return graphicStrokeColour(own, &look, selected);
    }
    // Junctions and harnesses: the copper colour of the front layer on a board.
    std::optional<uint32_t> connectionColour(uint32_t own, bool selected) const {
        if (!layers_) return graphicStrokeColour(own, nullptr, selected);
        const LayerLook look = lookOf(kBoardFrontCopper);
        return graphicStrokeColour(own, &look, selected);
    }

    ImDrawList* dl() const { return dl_; }
    const CanvasView& view() const { return view_; }
    PointF screen(PointF w) const { return view_.worldToScreen(w); }
    ScreenClip clip() const {
        const ImVec2 lo = dl_->GetClipRectMin(), hi = dl_->GetClipRectMax();
        return {{lo.x, lo.y}, {hi.x, hi.y}};
    }

private:
    LayerLook lookOf(int32_t layer) const {
        LayerLook look;
        if (const BoardLayer* l = layers_->find(layer)) {
            look.present = true;
            look.visible = l->isVisible;
            look.colour = layers_->displayColor(layer);
        }
        return look;
    }

    ImDrawList* dl_;
    const CanvasView& view_;
    const BoardLayers* layers_;
    int32_t filter_;
    const std::set<int32_t>& selected_;
};

void drawLines(const Painter& p, const GraphicItems& items) {
    for (const auto& [id, x] : items.lines) {
        if (!p.passesFilter(x.layer)) continue;
        const bool sel = p.isSelected(id);
        const auto c = p.colour(x.color, x.layer, sel);
        if (!c) continue;
        const float w = graphicLineWidth(x.thickness, p.view().zoom, sel);
        const PointF a = p.screen({x.x1, x.y1}), b = p.screen({x.x2, x.y2});
        if (isRatsnestLineName(x.name))
            dashLine(p.dl(), a, b, *c, w, 8.f, 6.f);
        else
            p.dl()->AddLine(iv(a), iv(b), *c, w);
        if (sel) {
            drawHandle(p.dl(), a);
            drawHandle(p.dl(), b);
        }
    }
}

void drawRectangles(const Painter& p, const GraphicItems& items) {
    for (const auto& [id, x] : items.rects) {
        if (!p.passesFilter(x.layer)) continue;
        const bool sel = p.isSelected(id);
        const auto c = p.colour(x.color, x.layer, sel);
        if (!c) continue;
        const float w = graphicLineWidth(x.thickness, p.view().zoom, sel);
        const PointF a = p.screen({x.x1, x.y1}), b = p.screen({x.x2, x.y2});
        const PointF lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        const float radius = std::max(0.f, x.cornerRadius * p.view().zoom);
        const uint32_t fill = graphicFillColour(x.fillColor, *c, p.hasTable());
        if (x.fillStyle == 1 || (x.fillStyle == 0 && fillStyleZeroFills(x.fillColor, p.hasTable())))
            p.dl()->AddRectFilled(iv(lo), iv(hi), fill, radius);
        else if (x.fillStyle == 2)
            {
            const ScreenClip clip = p.clip();
            strokeSegments(p.dl(), rectangleHatch(lo, hi, kGraphicHatchSpacing, &clip), *c, w);
        }
        p.dl()->AddRect(iv(lo), iv(hi), *c, radius, 0, w);
        if (sel)
            for (PointF corner : rectangleCornersOf(a, b)) drawHandle(p.dl(), corner);
    }
}

void drawCircles(const Painter& p, const GraphicItems& items) {
    for (const auto& [id, x] : items.circles) {
        if (!p.passesFilter(x.layer)) continue;
        const bool sel = p.isSelected(id);
        const auto c = p.colour(x.color, x.layer, sel);
        if (!c) continue;
        const float w = graphicLineWidth(x.thickness, p.view().zoom, sel);
        const PointF centre = p.screen({x.x, x.y});
        const float r = x.r * p.view().zoom;
        const uint32_t fill = graphicFillColour(x.fillColor, *c, p.hasTable());
        if (x.fillStyle == 1 || (x.fillStyle == 0 && fillStyleZeroFills(x.fillColor, p.hasTable())))
            p.dl()->AddCircleFilled(iv(centre), r, fill);
        else if (x.fillStyle == 2)
            {
            const ScreenClip clip = p.clip();
            strokeSegments(p.dl(), circleHatch(centre, r, kGraphicHatchSpacing, &clip), *c, w);
        }
        p.dl()->AddCircle(iv(centre), r, *c, 0, w);
        if (sel) {
            drawHandle(p.dl(), centre);
            for (PointF d : {PointF{-r, 0.f}, PointF{r, 0.f}, PointF{0.f, -r}, PointF{0.f, r}})
                drawHandle(p.dl(), centre + d);
        }
    }
}

void drawArcs(const Painter& p, const GraphicItems& items) {
    for (const auto& [id, x] : items.arcs) {
        if (!p.passesFilter(x.layer)) continue;
        const bool sel = p.isSelected(id);
        const auto c = p.colour(x.color, x.layer, sel);
        if (!c) continue;
        const float w = graphicLineWidth(x.thickness, p.view().zoom, sel);
        const std::vector<PointF> pts = arcItemScreenPoints(x, p.view());
        std::vector<ImVec2> im;
        im.reserve(pts.size());
        for (PointF q : pts) im.push_back(iv(q));
        p.dl()->AddPolyline(im.data(), static_cast<int>(im.size()), *c, 0, w);
        if (sel)
            for (PointF q : {PointF{x.x1, x.y1}, PointF{x.x2, x.y2}, PointF{x.x3, x.y3}}) drawHandle(p.dl(), p.screen(q));
    }
}

void drawPolygons(const Painter& p, const GraphicItems& items, const void* owner) {
    std::vector<ImVec2> im;
    std::vector<PointF> screen;
    for (const auto& [id, x] : items.polygons) {
        if (!p.passesFilter(x.layer) || x.points.size() < 2) continue;
        const bool sel = p.isSelected(id);
        const auto c = p.colour(x.color, x.layer, sel);
        if (!c) continue;
        const float w = graphicLineWidth(x.thickness, p.view().zoom, sel);
        screen.clear();
        for (PointF q : x.points) screen.push_back(p.screen(q));
        if (x.closed) {
            const uint32_t fill = graphicFillColour(x.fillColor, *c, p.hasTable());
            if (x.fillStyle == 1)
                fillWorldPolygon(p.dl(), p.view(), owner, id, x.points, platform::WindingRule::Odd, fill);
            else if (x.fillStyle == 2)
                {
                const ScreenClip clip = p.clip();
                strokeSegments(p.dl(), polygonHatch(screen, kGraphicHatchSpacing, &clip), *c, w);
            }
            else if (x.fillStyle == 0 && fillStyleZeroFills(x.fillColor, p.hasTable()))
                fillWorldPolygon(p.dl(), p.view(), owner, id, x.points, platform::WindingRule::NonZero, fill);
        }
        im.clear();
        for (PointF q : screen) im.push_back(iv(q));
        p.dl()->AddPolyline(im.data(), static_cast<int>(im.size()), *c, x.closed ? ImDrawFlags_Closed : 0, w);
        if (sel)
            for (PointF q : screen) drawHandle(p.dl(), q);
    }
}

void drawTexts(const Painter& p, const GraphicItems& items) {
    for (const auto& [id, x] : items.texts) {
        if (!p.passesFilter(x.layer)) continue;
        const bool sel = p.isSelected(id);
        const auto c = p.colour(x.color, x.layer, sel);
        if (!c) continue;
        const float px = x.size * p.view().zoom;
        if (!(px >= kGraphicMinTextPixels)) continue;
        const std::string shown = x.content.empty() ? "[EMPTY]" : x.content;
        const PointF anchor = p.screen({x.x, x.y});
        if (p.hasTable()) {
            const PointF size = measureInFace(shown, px);
            const PointF corner = justifiedTextCorner(anchor, size, x.justifyH, x.justifyV);
            drawTurnedText(p.dl(), corner, *c, shown, x.angle, px);
            if (sel) {
                const PointF centre{corner.x + size.x / 2.f, corner.y + size.y / 2.f};
                strokeQuad(p.dl(), turnedBoxCorners(corner, size, x.angle, centre), *c, 1.5f);
            }
        } else {
            drawTurnedText(p.dl(), anchor, *c, shown, x.angle, px);
            if (sel) {
                const PointF base = measureInFace(shown, kInterfaceFontBaseSize);
                const float k = px / kInterfaceFontBaseSize;
                strokeQuad(p.dl(), turnedBoxCorners(anchor, base * k, x.angle, anchor), *c, 1.5f);
            }
        }
        if (sel) p.dl()->AddCircleFilled(iv(anchor), 3.f, kGraphicSelectionColour);
    }
}

void drawJunctions(const Painter& p, const GraphicItems& items) {
    for (const auto& [id, x] : items.junctions) {
        const auto c = p.connectionColour(x.color, p.isSelected(id));
        if (!c) continue;
        p.dl()->AddCircleFilled(iv(p.screen({x.x, x.y})), 3.f * p.view().zoom, *c);
    }
}

void drawHarnesses(const Painter& p, const GraphicItems& items) {
    std::vector<ImVec2> im;
    for (const auto& [id, x] : items.harnesses) {
        if (x.points.size() < 2) continue;
        const bool sel = p.isSelected(id);
        const auto c = p.connectionColour(x.color, sel);
        if (!c) continue;
        im.clear();
        for (PointF q : x.points) im.push_back(iv(p.screen(q)));
        p.dl()->AddPolyline(im.data(), static_cast<int>(im.size()), *c, 0,
                            graphicLineWidth(x.thickness, p.view().zoom, sel));
        if (sel)
            for (const ImVec2& q : im) drawHandle(p.dl(), {q.x, q.y});
    }
}

// The file an image item shows: a relative path is taken from the folder.
std::string picturePath(const std::string& path, const std::filesystem::path& folder) {
    if (path.empty() || folder.empty()) return path;
    const std::filesystem::path own = std::filesystem::u8path(path);
    if (!own.is_relative()) return path;
    const std::u8string joined = (folder / own).u8string();
    return std::string(joined.begin(), joined.end());
}

void drawImages(const Painter& p, const GraphicItems& items, const void* owner, const std::filesystem::path& folder) {
    for (const auto& [id, x] : items.images) {
        if (!p.passesFilter(x.layer)) continue;
        const bool sel = p.isSelected(id);
        // The tint stays the item's colour when selected; the selection has
        // its own outline and wash below.
        const auto c = p.colour(kGraphicImageColour, x.layer, false);
        if (!c) continue;
        const PictureTexture tex =
            x.path.empty() ? PictureTexture{} : pictureTextures().fileTexture(owner, id, picturePath(x.path, folder));
        const auto quad = imageScreenCorners(x, p.view(), true);
        if (tex) {
            p.dl()->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex.id)), iv(quad[0]), iv(quad[1]),
                                 iv(quad[2]), iv(quad[3]), ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), *c);
        } else {
            const auto box = imageScreenCorners(x, p.view(), false);
            strokeQuad(p.dl(), box, *c, 1.f);
            p.dl()->AddLine(iv(box[0]), iv(box[2]), *c, 1.f);
            p.dl()->AddLine(iv(box[1]), iv(box[3]), *c, 1.f);
        }
        if (sel) {
            p.dl()->AddQuadFilled(iv(quad[0]), iv(quad[1]), iv(quad[2]), iv(quad[3]), kImageSelectionFill);
            strokeQuad(p.dl(), quad, kImageSelectionOutline, 1.6f);
            for (PointF q : quad) {
                p.dl()->AddCircleFilled(iv(q), 4.f, kGraphicHandleFill);
                p.dl()->AddCircle(iv(q), 4.f, kGraphicHandleBorder, 0, 1.f);
            }
        }
    }
}

} // namespace

void drawGraphicItems(ImDrawList* drawList, const CanvasView& view, const GraphicItems& items,
                      const std::set<int32_t>& selected, const BoardLayers* layers, int32_t layerFilter,
                      const void* owner, const std::filesystem::path& pictureFolder) {
    if (!drawList) return;
    if (!owner) owner = &items;
    static uint64_t prunedAt = 0;
    const uint64_t frame = currentFrame();
    if (frame != prunedAt) {
        fillCache().prune(frame, kFillCacheIdleFrames);
        prunedAt = frame;
    }
    const Painter p(drawList, view, layers, layerFilter, selected);
    drawLines(p, items);
    drawRectangles(p, items);
    drawCircles(p, items);
    drawArcs(p, items);
    drawPolygons(p, items, owner);
    drawTexts(p, items);
    drawJunctions(p, items);
    drawHarnesses(p, items);
    drawImages(p, items, owner, pictureFolder);
}

void drawHandle(ImDrawList* dl, PointF s) {
    const ImVec2 lo(s.x - 4.f, s.y - 4.f), hi(s.x + 4.f, s.y + 4.f);
    dl->AddRectFilled(lo, hi, kGraphicHandleFill);
    dl->AddRect(lo, hi, kGraphicHandleBorder, 0.f, 0, 1.f);
}

void drawTurnedText(ImDrawList* dl, PointF pos, uint32_t colour, const std::string& text, float angleDeg,
                    float fontSize) {
    ImFont* face = textFace();
    if (!face || text.empty()) return;
    const int first = dl->VtxBuffer.Size;
    dl->AddText(face, fontSize, iv(pos), colour, text.c_str());
    if (std::abs(angleDeg) < 0.01f) return;
    const ImVec2 size = face->CalcTextSizeA(fontSize, FLT_MAX, 0.f, text.c_str());
    const PointF centre{pos.x + size.x / 2.f, pos.y + size.y / 2.f};
    for (int i = first; i < dl->VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl->VtxBuffer[i];
        const PointF r = rotatePointAround({v.pos.x, v.pos.y}, angleDeg, centre);
        v.pos = iv(r);
    }
}

void drawArrowHead(ImDrawList* dl, PointF tip, PointF dir, uint32_t colour, float size) {
    const PointF base = tip - dir * size;
    const PointF n{-dir.y, dir.x};
    dl->AddTriangleFilled(iv(tip), iv(base + n * (size / 2.f)), iv(base - n * (size / 2.f)), colour);
}

void dashLine(ImDrawList* dl, PointF from, PointF to, uint32_t colour, float thickness, float dash, float gap) {
    const PointF d = to - from;
    if (!(std::sqrt(d.x * d.x + d.y * d.y) > 0.001f)) return;
    strokeSegments(dl, dashPieces(from, to, dash, gap), colour, thickness);
}

void drawDashedLine(ImDrawList* dl, PointF a, PointF b, float dash, float gap, uint32_t colour) {
    const PointF d = b - a;
    if (!(std::sqrt(d.x * d.x + d.y * d.y) >= 0.5f)) return;
    strokeSegments(dl, dashPieces(a, b, dash, gap), colour, 1.f);
}

void drawSelectionBand(ImDrawList* dl, PointF press, PointF current) {
    const ImVec2 lo(std::min(press.x, current.x), std::min(press.y, current.y));
    const ImVec2 hi(std::max(press.x, current.x), std::max(press.y, current.y));
    if (current.x >= press.x) {
        dl->AddRectFilled(lo, hi, 0x32FF6400u);
        dl->AddRect(lo, hi, 0xC8FF6400u, 0.f, 0, 1.f);
        return;
    }
    dl->AddRectFilled(lo, hi, 0x2D5AC800u);
    const PointF c[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) drawDashedLine(dl, c[i], c[(i + 1) % 4], 6.f, 4.f, 0xDC64D200u);
}

uint64_t graphicPolygonTessellations() { return fillCache().builds(); }

MeasureTextAt canvasTextMeasure() {
    return [](const std::string& text, float px) { return measureInFace(text, px); };
}
