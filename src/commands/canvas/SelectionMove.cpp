#include "commands/canvas/SelectionMove.hpp"

#include "commands/DrawingItemCommands.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "design/GraphicItems.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "pcb/FootprintStore.hpp"
#include "pcb/PcbZone.hpp"
#include "pcb/TraceStore.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicSheet.hpp"
#include "schematic/WireList.hpp"

#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace {

bool isNetLabel(const PlacedComponent& c) { return c.type == "NetLabel" || c.name == "NetLabel"; }

struct FrameBox {
    float minX, minY, maxX, maxY;
    bool holds(PointF p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

bool insideSomeBox(const std::vector<FrameBox>& boxes, PointF p) {
    for (const FrameBox& b : boxes)
        if (b.holds(p)) return true;
    return false;
}

// The title lines of a block sit 22 and 42 units above its frame, at its left edge.
bool isBlockTitleOf(const FrameBox& box, PointF p) {
    if (std::fabs(p.x - box.minX) > 1.f) return false;
    return std::fabs(p.y - (box.minY - 42.f)) <= 1.f || std::fabs(p.y - (box.minY - 22.f)) <= 1.f;
}

std::vector<FrameBox> aiBlockFrames(const CanvasEditor& editor, const GraphicItems& items) {
    std::vector<FrameBox> boxes;
    const std::string prefix = kAiBlockFramePrefix;
    for (int32_t id : editor.selectedGraphics) {
        const auto it = items.rects.find(id);
        if (it == items.rects.end()) continue;
        const GraphicItems::Rectangle& r = it->second;
        if (r.name.compare(0, prefix.size(), prefix) != 0) continue;
        boxes.push_back({std::fmin(r.x1, r.x2), std::fmin(r.y1, r.y2), std::fmax(r.x1, r.x2), std::fmax(r.y1, r.y2)});
    }
    return boxes;
}

void collectBlockContents(CanvasEditor& editor, const std::vector<FrameBox>& boxes, SchematicSheet& sheet,
                          WireList* wires, const GraphicItems& items) {
    for (const PlacedComponent& c : sheet.components)
        if (insideSomeBox(boxes, {c.x, c.y}) && !editor.selectedComponents.count(c.id))
            editor.followingComponents.insert(c.id);
    auto follow = [&](int32_t id) {
        if (!editor.selectedGraphics.count(id)) editor.followingGraphics.insert(id);
    };
    for (const auto& [id, l] : items.lines)
        if (insideSomeBox(boxes, {l.x1, l.y1}) && insideSomeBox(boxes, {l.x2, l.y2})) follow(id);
    for (const auto& [id, r] : items.rects)
        if (insideSomeBox(boxes, {r.x1, r.y1}) && insideSomeBox(boxes, {r.x2, r.y2})) follow(id);
    for (const auto& [id, j] : items.junctions)
        if (insideSomeBox(boxes, {j.x, j.y})) follow(id);
    for (const auto& [id, t] : items.texts) {
        bool inside = insideSomeBox(boxes, {t.x, t.y});
        for (const FrameBox& b : boxes) inside = inside || isBlockTitleOf(b, {t.x, t.y});
        if (inside) follow(id);
    }
    if (!wires) return;
    for (const Wire& w : wires->wires) {
        if (w.points.empty() || editor.selectedWires.count(w.id)) continue;
        bool all = true;
        for (PointF p : w.points) all = all && insideSomeBox(boxes, p);
        if (all) editor.followingWires.insert(w.id);
    }
}

// Wires whose every pin attachment is on a moving component: selected when
// all are on selected components, following when one is on a following one.
void collectCarriedWires(CanvasEditor& editor, WireList& wires) {
    for (const Wire& w : wires.wires) {
        if (editor.selectedWires.count(w.id) || editor.followingWires.count(w.id) || w.connections.empty()) continue;
        bool passed = true;
        bool marked = false;
        for (const auto& [index, conn] : w.connections) {
            if (editor.selectedComponents.count(conn.comp_id)) continue;
            if (editor.followingComponents.count(conn.comp_id)) {
                marked = true;
                continue;
            }
            passed = false;
            break;
        }
        if (!passed) continue;
        if (marked) editor.followingWires.insert(w.id);
        else editor.selectedWires.insert(w.id);
    }
}

void beginSchematicMove(CanvasEditor& editor, const MoveStores& stores) {
    SchematicSheet& sheet = *stores.sheet;
    if (stores.graphics) {
        const std::vector<FrameBox> boxes = aiBlockFrames(editor, *stores.graphics);
        if (!boxes.empty()) collectBlockContents(editor, boxes, sheet, stores.wires, *stores.graphics);
    }
    for (const auto* set : {&editor.selectedComponents, &editor.followingComponents})
        for (const std::string& id : *set)
            if (const PlacedComponent* c = sheet.findComponent(id)) {
                editor.componentOrigins[id] = {c->x, c->y};
                if (isNetLabel(*c) && !c->oriented) editor.unorientedLabels.insert(id);
            }
    if (!stores.wires) return;
    collectCarriedWires(editor, *stores.wires);
    for (const auto* set : {&editor.selectedWires, &editor.followingWires})
        for (int32_t id : *set)
            if (const Wire* w = stores.wires->find(id)) editor.wireOrigins[id] = w->points;
}

void recordTrackEndsAt(CanvasEditor& editor, TraceStore& traces, PointF centre, float maxDistSq) {
    for (const auto& [id, t] : traces.traces) {
        if (editor.selectedWires.count(id) || t.points.empty()) continue;
        auto near = [&](PointF p) {
            const float dx = p.x - centre.x, dy = p.y - centre.y;
            return dx * dx + dy * dy < maxDistSq;
        };
        bool any = false;
        const int32_t last = static_cast<int32_t>(t.points.size()) - 1;
        if (near(t.points.front())) {
            editor.attachedTrackEnds.push_back({id, 0, t.points.front().x, t.points.front().y});
            any = true;
        }
        if (near(t.points.back())) {
            editor.attachedTrackEnds.push_back({id, last, t.points.back().x, t.points.back().y});
            any = true;
        }
        if (any) editor.dragStartTrackPoints[id] = t.points;
    }
}

void beginBoardMove(CanvasEditor& editor, FootprintStore& footprints, TraceStore& traces) {
    for (const std::string& name : editor.selectedComponents)
        if (const PlacedFootprint* fp = footprints.find(name)) editor.footprintOrigins[name] = {fp->x, fp->y};
    for (int32_t id : editor.selectedWires)
        if (const Trace* t = traces.findTrace(id)) editor.dragStartTrackPoints[id] = t->points;
    for (const auto& [track, index] : editor.selectedSegments) {
        if (editor.selectedWires.count(track)) continue;
        const Trace* t = traces.findTrace(track);
        if (!t) continue;
        editor.dragStartTrackPoints[track] = t->points;
        editor.movedTrackPoints[track].insert(index);
        editor.movedTrackPoints[track].insert(index + 1);
    }
    for (int32_t id : editor.selectedVias) {
        const auto it = traces.vias.find(id);
        if (it != traces.vias.end()) editor.viaOrigins[id] = {it->second.x, it->second.y};
    }
    for (int32_t id : editor.selectedHoles) {
        const auto it = traces.holes.find(id);
        if (it != traces.holes.end()) editor.holeOrigins[id] = {it->second.x, it->second.y};
    }
    for (const std::string& name : editor.selectedComponents) {
        const PlacedFootprint* fp = footprints.find(name);
        if (!fp) continue;
        const PointF start = editor.footprintOrigins[name];
        for (const FootprintPad& pad : fp->pads) {
            const PointF centre = start + rotatePointAround({pad.x, pad.y}, fp->rotation, {});
            recordTrackEndsAt(editor, traces, centre, 0.05f);
        }
    }
    for (int32_t id : editor.selectedVias) {
        const auto it = editor.viaOrigins.find(id);
        const PointF centre = it != editor.viaOrigins.end() ? it->second : PointF{};
        recordTrackEndsAt(editor, traces, centre, 0.01f);
    }
}

PointF shifted(PointF p, PointF d) { return {p.x + d.x, p.y + d.y}; }

// Puts one drawing item at its start geometry moved by `step` (dimensions by
// the unsnapped `raw` offset).
void placeFromOrigin(GraphicItems& items, GraphicItems& origins, int32_t id, PointF step, PointF raw) {
    const GraphicItems::ItemRef now = items.find(id);
    const GraphicItems::ItemRef from = origins.find(id);
    if (!now || !from || now.kind != from.kind) return;
    if (auto* l = now.as<GraphicItems::Line>()) {
        const auto* o = from.as<GraphicItems::Line>();
        l->x1 = o->x1 + step.x, l->y1 = o->y1 + step.y, l->x2 = o->x2 + step.x, l->y2 = o->y2 + step.y;
    } else if (auto* r = now.as<GraphicItems::Rectangle>()) {
        const auto* o = from.as<GraphicItems::Rectangle>();
        r->x1 = o->x1 + step.x, r->y1 = o->y1 + step.y, r->x2 = o->x2 + step.x, r->y2 = o->y2 + step.y;
    } else if (auto* c = now.as<GraphicItems::Circle>()) {
        const auto* o = from.as<GraphicItems::Circle>();
        c->x = o->x + step.x, c->y = o->y + step.y;
    } else if (auto* t = now.as<GraphicItems::Text>()) {
        const auto* o = from.as<GraphicItems::Text>();
        t->x = o->x + step.x, t->y = o->y + step.y;
    } else if (auto* a = now.as<GraphicItems::Arc>()) {
        const auto* o = from.as<GraphicItems::Arc>();
        a->x1 = o->x1 + step.x, a->y1 = o->y1 + step.y, a->x2 = o->x2 + step.x, a->y2 = o->y2 + step.y;
        a->x3 = o->x3 + step.x, a->y3 = o->y3 + step.y;
    } else if (auto* p = now.as<GraphicItems::Polygon>()) {
        const auto* o = from.as<GraphicItems::Polygon>();
        p->points.clear();
        for (PointF q : o->points) p->points.push_back(shifted(q, step));
    } else if (auto* j = now.as<GraphicItems::Junction>()) {
        const auto* o = from.as<GraphicItems::Junction>();
        j->x = o->x + step.x, j->y = o->y + step.y;
    } else if (auto* h = now.as<GraphicItems::Harness>()) {
        const auto* o = from.as<GraphicItems::Harness>();
        h->points.clear();
        for (PointF q : o->points) h->points.push_back(shifted(q, step));
    } else if (auto* d = now.as<GraphicItems::Dimension>()) {
        const auto* o = from.as<GraphicItems::Dimension>();
        d->x1 = o->x1 + raw.x, d->y1 = o->y1 + raw.y, d->x2 = o->x2 + raw.x, d->y2 = o->y2 + raw.y;
    } else if (auto* im = now.as<GraphicItems::Image>()) {
        const auto* o = from.as<GraphicItems::Image>();
        im->x = o->x + step.x, im->y = o->y + step.y;
    }
}


// A moved net label keeps its rotation from then on (its oriented flag);
// undo takes the flag back from the labels that did not have it.
class OrientMovedLabelsCommand : public ICommand {
public:
    OrientMovedLabelsCommand(SchematicSheet& sheet, std::set<std::string> labels)
        : sheet_(sheet), labels_(std::move(labels)) {}
    void execute() override { apply(true); }
    void undo() override { apply(false); }
    std::string name() const override { return "OrientMovedLabelsCommand"; }

private:
    void apply(bool oriented) {
        for (const std::string& id : labels_)
            if (PlacedComponent* c = sheet_.findComponent(id)) c->oriented = oriented;
    }
    SchematicSheet& sheet_;
    std::set<std::string> labels_;
};

// The release's undo step: the components and wires, the drawing items, and
// the dimension items (which the geometry move does not carry) as whole
// copies. Null when nothing of the move is left to record.
std::shared_ptr<CompositeCommand> buildMoveStep(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires,
                                                GraphicItems& graphics, const std::vector<int32_t>& ids) {
    auto step = std::make_shared<CompositeCommand>();
    MoveCommand::Positions startPos, endPos;
    MoveCommand::WirePoints startWires, endWires;
    for (const auto& [id, start] : editor.componentOrigins)
        if (const PlacedComponent* c = sheet.findComponent(id)) {
            startPos[id] = start;
            endPos[id] = {c->x, c->y};
        }
    for (const auto& [id, start] : editor.wireOrigins)
        if (const Wire* w = wires.find(id)) {
            startWires[id] = start;
            endWires[id] = w->points;
        }
    if (!startPos.empty() || !startWires.empty())
        step->add(std::make_shared<MoveCommand>(sheet, wires, startPos, startWires, endPos, endWires));
    std::set<std::string> oriented;
    for (const std::string& id : editor.unorientedLabels)
        if (const PlacedComponent* c = sheet.findComponent(id); c && c->oriented) oriented.insert(id);
    if (!oriented.empty()) step->add(std::make_shared<OrientMovedLabelsCommand>(sheet, std::move(oriented)));

    std::set<int32_t> moved;
    std::map<int32_t, DrawingItemCopy> dimBefore, dimAfter;
    for (int32_t id : ids) {
        const GraphicItems::ItemRef now = graphics.find(id);
        if (!now) continue;
        if (now.kind == GraphicItems::KindDimension) {
            auto before = DrawingItemCopy::find(editor.graphicOrigins, id);
            auto after = DrawingItemCopy::fromLookup(now);
            if (before && after) {
                dimBefore.emplace(id, *before);
                dimAfter.emplace(id, *after);
            }
            continue;
        }
        moved.insert(id);
    }
    GraphicsGeometry before = GraphicsGeometry::capture(editor.graphicOrigins, moved);
    GraphicsGeometry after = GraphicsGeometry::capture(graphics, moved);
    if (!before.empty()) step->add(std::make_shared<MoveGraphicsCommand>(graphics, before, after));
    if (!dimBefore.empty()) step->add(std::make_shared<ScaleGraphicsCommand>(graphics, dimBefore, dimAfter));
    if (step->empty()) return nullptr;
    return step;
}

} // namespace

std::vector<int32_t> collectMovedGraphicIds(const CanvasEditor& editor) {
    std::vector<int32_t> ids(editor.selectedGraphics.begin(), editor.selectedGraphics.end());
    ids.insert(ids.end(), editor.followingGraphics.begin(), editor.followingGraphics.end());
    return ids;
}

void beginMove(CanvasEditor& editor, PointF pointer, const MoveStores& stores) {
    editor.editMode = CanvasEditor::ModeMoveSelection;
    editor.dragStart = pointer;
    editor.pendingClick = PendingClick{};

    editor.componentOrigins.clear();
    editor.wireOrigins.clear();
    editor.footprintOrigins.clear();
    editor.dragStartTrackPoints.clear();
    editor.movedTrackPoints.clear();
    editor.viaOrigins.clear();
    editor.holeOrigins.clear();
    editor.zoneOutlineOrigins.clear();
    editor.zoneFillOrigins.clear();
    editor.designatorOrigins.clear();
    editor.graphicOrigins.clear();
    editor.attachedTrackEnds.clear();
    editor.followingComponents.clear();
    editor.followingWires.clear();
    editor.followingGraphics.clear();
    editor.unorientedLabels.clear();

    if (stores.sheet) beginSchematicMove(editor, stores);
    if (stores.footprints && stores.traces) beginBoardMove(editor, *stores.footprints, *stores.traces);
    if (stores.graphics)
        for (int32_t id : collectMovedGraphicIds(editor))
            if (auto copy = DrawingItemCopy::find(*stores.graphics, id)) copy->storeInto(editor.graphicOrigins, id);
    if (stores.zones)
        for (int32_t id : editor.selectedZones)
            for (const PcbZone& z : stores.zones->zones)
                if (z.id == id) {
                    editor.zoneOutlineOrigins[id] = z.outline;
                    editor.zoneFillOrigins[id] = z.fillPolygons;
                    break;
                }
    if (stores.footprints)
        for (const std::string& name : editor.selectedDesignators) {
            const PlacedFootprint* fp = stores.footprints->find(name);
            if (fp && fp->designator && !fp->designator->hide) editor.designatorOrigins[name] = fp->designator->pos;
        }
}

bool moveSchematicSelection(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems& graphics,
                            CommandHistory& history, const MovePointerInput& input) {
    const PointF offset = input.world - editor.dragStart;
    const std::vector<int32_t> ids = collectMovedGraphicIds(editor);
    if (input.dragging) {
        const PointF step = snapToGrid(offset);
        for (const auto& [id, start] : editor.componentOrigins)
            if (PlacedComponent* c = sheet.findComponent(id)) {
                c->x = start.x + step.x;
                c->y = start.y + step.y;
                if (isNetLabel(*c)) c->oriented = true;
            }
        for (const auto& [id, start] : editor.wireOrigins)
            if (Wire* w = wires.find(id)) {
                w->points.clear();
                for (PointF p : start) w->points.push_back(shifted(p, step));
            }
        for (const auto& [id, start] : editor.componentOrigins)
            if (const PlacedComponent* c = sheet.findComponent(id)) wires.followComponentPins(*c);
        for (int32_t id : ids) placeFromOrigin(graphics, editor.graphicOrigins, id, step, offset);
    }
    if (!input.released) return false;

    bool recorded = false;
    if (std::fabs(offset.x) > 1.f || std::fabs(offset.y) > 1.f) {
        if (auto step = buildMoveStep(editor, sheet, wires, graphics, ids)) {
            history.execute(step);
            recorded = true;
        }
    }
    if (!input.travelled) editor.commitPendingClick();
    editor.pendingClick = PendingClick{};
    editor.followingComponents.clear();
    editor.followingWires.clear();
    editor.followingGraphics.clear();
    editor.editMode = CanvasEditor::ModeIdle;
    return recorded;
}
