#include "commands/canvas/ClipboardOperations.hpp"

#include "commands/DrawingItemCommands.hpp"
#include "commands/pcb/PcbDeletionCommands.hpp"
#include "commands/pcb/PcbPlacementCommands.hpp"
#include "commands/schematic/PasteCommand.hpp"
#include "commands/schematic/SchematicComponentCommands.hpp"
#include "documents/CommandHistory.hpp"
#include "documents/CompositeCommand.hpp"
#include "pcb/LibraryLookup.hpp"
#include "pcb/PcbDocument.hpp"
#include "pcb/PcbUpdateTracesCommand.hpp"
#include "schematic/CanvasEditor.hpp"
#include "schematic/CanvasView.hpp"
#include "schematic/SchematicDocument.hpp"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>

namespace {

// The box of the points handed to add(); empty until the first point.
struct PointBox {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    void add(PointF p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool empty() const { return maxX < minX; }
    PointF centre() const { return empty() ? PointF{0.f, 0.f} : PointF{(minX + maxX) / 2.f, (minY + maxY) / 2.f}; }
};

// Calls `f` on every point of a drawing item (by reference, so that it may
// move them).
template <class F>
void forEachPoint(DrawingItemCopy::Item& item, F&& f) {
    std::visit(
        [&](auto& i) {
            using T = std::decay_t<decltype(i)>;
            auto pair = [&](float& x, float& y) {
                PointF p{x, y};
                f(p);
                x = p.x;
                y = p.y;
            };
            if constexpr (std::is_same_v<T, GraphicItems::Line> || std::is_same_v<T, GraphicItems::Rectangle> ||
                          std::is_same_v<T, GraphicItems::Dimension>) {
                pair(i.x1, i.y1);
                pair(i.x2, i.y2);
            } else if constexpr (std::is_same_v<T, GraphicItems::Arc>) {
                pair(i.x1, i.y1);
                pair(i.x2, i.y2);
                pair(i.x3, i.y3);
            } else if constexpr (std::is_same_v<T, GraphicItems::Polygon> || std::is_same_v<T, GraphicItems::Harness>) {
                for (PointF& p : i.points) f(p);
            } else {
                pair(i.x, i.y);  // circle, text, junction, image
            }
        },
        item);
}

void moveItem(DrawingItemCopy::Item& item, PointF by) {
    forEachPoint(item, [&](PointF& p) {
        p.x += by.x;
        p.y += by.y;
    });
}

// The wires attached to a component, ascending ids.
void addAttachedWires(const WireList& wires, const std::string& designator, std::set<int32_t>& out) {
    for (const Wire& w : wires.wires)
        for (const auto& [index, conn] : w.connections)
            if (conn.comp_id == designator) {
                out.insert(w.id);
                break;
            }
}

// The wires a copy takes: the selected ones, those joining two selected
// components and, when asked, every wire attached to a selected component.
std::set<int32_t> wiresToCopy(const CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires,
                              bool withAttachedWires) {
    std::set<int32_t> ids;
    for (int32_t id : editor.selectedWires)
        if (wires.find(id)) ids.insert(id);
    for (const Wire& w : wires.wires) {
        std::set<std::string> selectedEnds;
        for (const auto& [index, conn] : w.connections)
            if (editor.selectedComponents.count(conn.comp_id) && sheet.findComponent(conn.comp_id))
                selectedEnds.insert(conn.comp_id);
        if (selectedEnds.size() >= 2 || (withAttachedWires && !selectedEnds.empty())) ids.insert(w.id);
    }
    return ids;
}

void markSheetChanged(SchematicDocument& doc) {
    doc.nets.netsDirty = true;
    doc.refreshPending = true;
}

std::string designatorPrefixOf(const std::string& reference) {
    std::string prefix;
    for (char ch : reference) {
        if (std::isdigit(static_cast<unsigned char>(ch))) break;
        prefix += ch;
    }
    return prefix.empty() ? std::string("FP") : prefix;
}

// On the board the footprints and tracks may still be selected in the older
// sets; both count.
std::set<std::string> selectedFootprintNames(const CanvasEditor& editor) {
    std::set<std::string> names = editor.selectedComponents;
    names.insert(editor.selectedFootprints.begin(), editor.selectedFootprints.end());
    return names;
}

std::set<int32_t> selectedTrackIds(const CanvasEditor& editor) {
    std::set<int32_t> ids = editor.selectedWires;
    ids.insert(editor.selectedTracks.begin(), editor.selectedTracks.end());
    return ids;
}

} // namespace

// ---- schematic ----

bool copySelection(CanvasEditor& editor, const SchematicSheet& sheet, const WireList& wires,
                   GraphicItems* graphics, bool withAttachedWires) {
    std::vector<const PlacedComponent*> components;
    for (const std::string& d : editor.selectedComponents)
        if (const PlacedComponent* c = sheet.findComponent(d)) components.push_back(c);
    const std::set<int32_t> wireIds = wiresToCopy(editor, sheet, wires, withAttachedWires);
    std::vector<GraphicItemCopy> items;
    if (graphics)
        for (int32_t id : editor.selectedGraphics)
            if (GraphicItems::ItemRef ref = graphics->find(id)) items.push_back(GraphicItemCopy::of(ref));
    if (components.empty() && wireIds.empty() && items.empty()) return false;

    PointBox box;
    for (const PlacedComponent* c : components) box.add({c->x, c->y});
    for (int32_t id : wireIds)
        for (PointF p : wires.find(id)->points) box.add(p);
    for (GraphicItemCopy& g : items) forEachPoint(g.item, [&](PointF& p) { box.add(p); });
    const PointF ref = box.centre();

    editor.clipboardComponents.clear();
    editor.clipboardWires.clear();
    editor.clipboardGraphics.clear();
    for (const PlacedComponent* c : components) {
        ClipboardComponent e;
        e.id = c->id;
        e.type = c->type;
        e.x = c->x - ref.x;
        e.y = c->y - ref.y;
        e.rotation = c->rotation;
        e.footprint = c->footprint;
        e.sourceSymbol = c->sourceSymbol;
        e.designatorPrefix = c->designatorPrefix;
        e.value = c->value;
        e.pins = c->pins;
        e.shapes = c->shapes;
        e.designatorAttribute = c->designatorAttribute;
        e.valueAttribute = c->valueAttribute;
        e.parameters = c->parameters;
        editor.clipboardComponents.push_back(std::move(e));
    }
    for (int32_t id : wireIds) {
        const Wire& w = *wires.find(id);
        ClipboardWire e;
        for (PointF p : w.points) e.points.push_back({p.x - ref.x, p.y - ref.y});
        for (const auto& [index, conn] : w.connections) e.attachments[index] = conn.comp_id + ":" + conn.pin_num;
        editor.clipboardWires.push_back(std::move(e));
    }
    for (GraphicItemCopy& g : items) {
        moveItem(g.item, {-ref.x, -ref.y});
        editor.clipboardGraphics.push_back(std::move(g));
    }
    return true;
}

bool deleteSelection(CanvasEditor& editor, const Document* document, CommandHistory& history, SchematicSheet* sheet,
                     WireList* wires, GraphicItems* graphics) {
    if (editor.selectedComponents.empty() && editor.selectedWires.empty() && editor.selectedGraphics.empty() &&
        editor.selectedSegments.empty())
        return false;
    auto step = std::make_shared<CompositeCommand>();
    if (graphics && !editor.selectedGraphics.empty()) {
        std::set<int32_t> present;
        for (int32_t id : editor.selectedGraphics)
            if (graphics->find(id)) present.insert(id);
        if (!present.empty()) step->add(std::make_shared<DeleteGraphicsCommand>(*graphics, std::move(present)));
    }
    if (document && document->documentType() == 1 && sheet && wires) {
        std::vector<PlacedComponent> components;
        std::set<int32_t> wireIds;
        for (const std::string& d : editor.selectedComponents)
            if (const PlacedComponent* c = sheet->findComponent(d)) {
                components.push_back(*c);
                addAttachedWires(*wires, c->id, wireIds);
            }
        for (int32_t id : editor.selectedWires) wireIds.insert(id);
        std::vector<Wire> wireCopies;
        for (int32_t id : wireIds)
            if (const Wire* w = wires->find(id)) wireCopies.push_back(*w);
        if (!components.empty() || !wireCopies.empty())
            step->add(std::make_shared<DeleteCommand>(*sheet, *wires, std::move(components), std::move(wireCopies)));
    }
    const bool recorded = !step->empty();
    if (recorded) history.execute(step);
    editor.clearSelection();
    return recorded;
}

bool cutSelection(CanvasEditor& editor, const Document* document, SchematicSheet& sheet, WireList& wires,
                  GraphicItems* graphics, CommandHistory& history) {
    // Whatever the delete removes is on the clipboard first; a selection of
    // which nothing could be copied deletes nothing.
    if (!copySelection(editor, sheet, wires, graphics, true)) return false;
    return deleteSelection(editor, document, history, &sheet, &wires, graphics);
}

bool pasteAt(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems* graphics, PointF at,
             CommandHistory& history) {
    const bool parts = !editor.clipboardComponents.empty() || !editor.clipboardWires.empty();
    const bool items = graphics && !editor.clipboardGraphics.empty();
    if (!parts && !items) return false;
    auto step = std::make_shared<CompositeCommand>();
    if (parts)
        step->add(std::make_shared<PasteCommand>(sheet, wires, editor.clipboardComponents, editor.clipboardWires, at));
    if (items)
        for (const GraphicItemCopy& g : editor.clipboardGraphics) {
            DrawingItemCopy copy{g.item};
            moveItem(copy.item, at);
            copy.setId(0);  // a new id from the store
            step->add(std::make_shared<AddGraphicsCommand>(*graphics, std::move(copy)));
        }
    history.execute(step);
    return true;
}

bool paste(CanvasEditor& editor, SchematicSheet& sheet, WireList& wires, GraphicItems* graphics,
           const CanvasView& view, CommandHistory& history) {
    return pasteAt(editor, sheet, wires, graphics, view.mouseWorld(), history);
}

bool copySelection(SchematicDocument& doc) { return copySelection(doc.editor, doc.sheet, doc.wires, &doc.graphics); }

bool cutSelection(SchematicDocument& doc) {
    if (!cutSelection(doc.editor, &doc, doc.sheet, doc.wires, &doc.graphics, doc.history)) return false;
    markSheetChanged(doc);
    return true;
}

bool paste(SchematicDocument& doc) {
    if (!paste(doc.editor, doc.sheet, doc.wires, &doc.graphics, doc.view, doc.history)) return false;
    markSheetChanged(doc);
    return true;
}

bool deleteSelection(SchematicDocument& doc) {
    if (!deleteSelection(doc.editor, &doc, doc.history, &doc.sheet, &doc.wires, &doc.graphics)) return false;
    markSheetChanged(doc);
    return true;
}

// ---- board ----

bool copyBoardSelection(CanvasEditor& editor, FootprintStore& footprints, const TraceStore& traces) {
    editor.boardClipboard.clear();
    std::vector<PlacedFootprint> fps;
    {
        std::lock_guard<std::recursive_mutex> lock(footprints.mutex());
        for (const std::string& name : selectedFootprintNames(editor))
            if (const PlacedFootprint* fp = footprints.find(name)) fps.push_back(*fp);
    }
    std::vector<const Trace*> tracks;
    for (int32_t id : selectedTrackIds(editor))
        if (const Trace* t = traces.findTrace(id)) tracks.push_back(t);
    std::vector<const PcbVia*> vias;
    for (int32_t id : editor.selectedVias)
        if (const PcbVia* v = traces.findVia(id)) vias.push_back(v);

    PointBox box;
    for (const PlacedFootprint& fp : fps) box.add({fp.x, fp.y});
    for (const Trace* t : tracks)
        for (Vec2f p : t->points) box.add({p.x, p.y});
    for (const PcbVia* v : vias) box.add({v->x, v->y});
    if (box.empty()) return false;
    const PointF ref = box.centre();

    for (const PlacedFootprint& fp : fps) {
        BoardClipboardEntry e;
        e.kind = BoardClipboardEntry::Footprint;
        e.offsetX = fp.x - ref.x;
        e.offsetY = fp.y - ref.y;
        e.name = fp.libName;
        e.reference = fp.name;
        e.rotation = fp.rotation;
        editor.boardClipboard.push_back(std::move(e));
    }
    for (const Trace* t : tracks) {
        BoardClipboardEntry e;
        e.kind = BoardClipboardEntry::Track;
        for (Vec2f p : t->points) e.points.push_back({p.x - ref.x, p.y - ref.y});
        e.net = t->net;
        e.width = t->width;
        e.layer = t->layer;
        editor.boardClipboard.push_back(std::move(e));
    }
    for (const PcbVia* v : vias) {
        BoardClipboardEntry e;
        e.kind = BoardClipboardEntry::Via;
        e.offsetX = v->x - ref.x;
        e.offsetY = v->y - ref.y;
        e.net = v->net;
        e.diameter = v->diameter;
        e.drill = v->drill;
        editor.boardClipboard.push_back(std::move(e));
    }
    return true;
}

bool pasteBoardAt(CanvasEditor& editor, FootprintStore& footprints, TraceStore& traces, PointF at,
                  CommandHistory& history, BoardConnectivity* connectivity, PcbZoneList* zones) {
    if (editor.boardClipboard.empty()) return false;
    auto step = std::make_shared<CompositeCommand>();
    std::vector<Trace> newTracks;
    std::vector<PcbVia> newVias;
    std::set<std::string> nets;
    int32_t nextTrack = traces.nextTrackId;
    int32_t nextVia = traces.nextViaId;
    for (const BoardClipboardEntry& e : editor.boardClipboard) {
        if (e.kind == BoardClipboardEntry::Footprint) {
            auto lib = findLibraryFootprint(e.name);
            if (!lib) continue;  // its library footprint is gone: nothing to make it from
            // The store's counter moves on every call, so two footprints of
            // one paste never receive the same reference.
            const std::string name = footprints.uniqueName(designatorPrefixOf(e.reference));
            PlacedFootprint fp;
            fp.name = name;
            fp.libName = e.name;
            fp.x = at.x + e.offsetX;
            fp.y = at.y + e.offsetY;
            fp.layer = lib->onBottom ? LayerBCu : LayerFCu;
            fp.loadFromLibrary(*lib);
            fp.rotation = e.rotation;
            step->add(std::make_shared<AddCustomFootprintCommand>(footprints, fp));
        } else if (e.kind == BoardClipboardEntry::Track) {
            if (e.points.size() < 2) continue;
            Trace t;
            t.id = nextTrack++;
            t.net = e.net;
            t.layer = e.layer;
            t.width = e.width;
            for (PointF p : e.points) t.points.push_back(Vec2f{p.x + at.x, p.y + at.y});
            nets.insert(t.net);
            newTracks.push_back(std::move(t));
        } else if (e.kind == BoardClipboardEntry::Via) {
            PcbVia v;
            v.id = nextVia++;
            v.x = at.x + e.offsetX;
            v.y = at.y + e.offsetY;
            v.net = e.net;
            v.diameter = e.diameter;
            v.drill = e.drill;
            nets.insert(v.net);
            newVias.push_back(std::move(v));
        }
    }
    if (!newTracks.empty() || !newVias.empty())
        step->add(std::make_shared<PcbUpdateTracesCommand>(traces, connectivity, &footprints, zones, std::move(nets),
                                                           std::vector<Trace>{}, std::move(newTracks),
                                                           std::vector<PcbVia>{}, std::move(newVias)));
    if (step->empty()) return false;
    history.execute(step);
    return true;
}

bool pasteBoard(PcbDocument& board) {
    return pasteBoardAt(board.editor, board.footprints, board.traces, board.view.mouseWorld(), board.history,
                        &board.connectivity, &board.zones);
}

std::shared_ptr<ICommand> makeUnplaceFootprintCommand(FootprintStore& footprints, TraceStore& traces,
                                                      PcbDocument& board, const CanvasEditor& editor) {
    // The command takes the footprints to unplace from the editor it is given.
    CanvasEditor picked;
    picked.selectedFootprints = selectedFootprintNames(editor);
    return std::make_shared<Unplace_Footprint_Command>(footprints, traces, board, picked);
}

std::shared_ptr<ICommand> makeDeleteTraceCommand(TraceStore& traces, PcbDocument* board,
                                                 std::vector<int32_t> trackIds,
                                                 std::vector<std::pair<int32_t, int32_t>> segments) {
    return std::make_shared<DeleteTraceCommand>(traces, board, std::move(trackIds), std::move(segments));
}
